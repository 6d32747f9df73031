#pragma once

#include <QIcon>
#include <QWidget>

#include <optional>

namespace veltram::engine {

/// The standard icon set. To add one, name it here and draw it in icons.cpp.
enum class Icons {
    addCircle,
    arrowBack,
    arrowDown,
    arrowForward,
    arrowUp,
    /// A bookmark ribbon, and one with a plus beside it: to mark a place.
    bookmark,
    bookmarkAdd,
    /// A calendar page with its rings: a day.
    calendar,
    check,
    /// A tick in a ring: something done.
    checkCircle,
    chevronDown,
    chevronLeft,
    chevronRight,
    chevronUp,
    /// A clock face: a time, or time that has run out.
    clock,
    close,
    /// A cloud: kept in the account.
    cloudDone,
    /// A cloud struck through: the account could not be reached.
    cloudOff,
    /// A cloud with an arrow up: waiting to be sent.
    cloudUpload,
    copy,
    /// A bin with a lid: takes something away.
    deleteOutline,
    /// Two overlapping squares: two versions that differ.
    difference,
    /// An arrow down onto a line: a file to fetch.
    download,
    /// A pencil over a line: writing.
    edit,
    dropDown,
    /// Four corners pointing out, and pointing in: to fill the screen and to leave it.
    fullscreen,
    fullscreenExit,
    /// Two hands clasped between their cuffs: joining someone.
    handshake,
    /// A framed picture of hills under the sun: a picture that has not arrived.
    image,
    info,
    /// A way out of a bracket and into it: signing out and in.
    logIn,
    logOut,
    link,
    /// Three lines with a dot before each: a list of entries.
    list,
    /// A closed padlock: something that stays as it is.
    lock,
    /// A lock inside a turning arrow: a password made anew.
    lockReset,
    /// Three dots in a row: more of the same.
    moreHorizontal,
    /// A bell: notices from the application.
    notifications,
    /// A box with an arrow leaving it: opens outside the application.
    openInNew,
    pause,
    personAdd,
    /// Pictures stacked in a frame: a gallery.
    photoLibrary,
    playArrow,
    /// A push pin, outlined and filled: to keep something at hand, and kept.
    pushPin,
    pushPinFilled,
    refresh,
    removeCircle,
    /// A turn back to where things started.
    restore,
    search,
    /// A paper dart flying to the right: sends a message.
    send,
    /// Three joined dots: hands something to another program.
    share,
    /// A square: ends what is playing.
    stop,
    /// A device with an arrow down: a new version to install.
    systemUpdate,
    /// Two arrows chasing round a circle: being brought up to date.
    sync,
    /// Sliders: settings to adjust.
    tune,
    visibility,
    visibilityOff,
    /// A magnifier with a plus: shows larger.
    zoomIn,
    /// A loudspeaker with its sound: reads aloud.
    volumeUp,
    /// The loudspeaker struck through: the sound is off.
    volumeOff,
};

/// A standard icon; without a size or colour it takes those of the ambient IconTheme.
class Icon : public QWidget {
    Q_OBJECT

public:
    explicit Icon(Icons icon, std::optional<qreal> size = {}, std::optional<QColor> color = {});

    Icons icon() const { return m_icon; }
    void setIcon(Icons icon);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal side() const;

    Icons m_icon;
    std::optional<qreal> m_size;
    std::optional<QColor> m_color;
};

/// Draws `icon` in the middle of `box`, as large as the box allows.
void paintIcon(QPainter& painter, const QRectF& box, Icons icon, const QColor& color);

/// `icon` as an image for Qt's own controls: `color` when enabled, the disabled colour otherwise.
QIcon iconImage(Icons icon, int size, const QColor& color);

/// A parameter that takes a standard icon, any widget, or nothing. The receiver owns the widget.
struct AnyIcon {
    AnyIcon(QWidget* icon = nullptr) : widget(icon) {}
    AnyIcon(Icons icon) : widget(new Icon(icon)) {}

    QWidget* widget;
};

} // namespace veltram::engine

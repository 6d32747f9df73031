/*
 * Paints a publication as a square PNG and offers it in a dialog for sharing, saving or copying
 * its link. Measuring and drawing of text share one function, so a measured size and end position
 * match what is painted, and the summary is placed from where the title ended. The dialog opens
 * with the picture still a running task and shows progress until it settles; its buttons follow
 * two pieces of state, the picture's progress and whether an action is running. A completed share
 * closes the route with true, which becomes the caller's result.
 */
#include "news/news_share_card.h"

#include "data/text.h"
#include "engine/runtime/async.h"
#include "engine/ui/accessibility.h"
#include "engine/ui/buttons.h"
#include "engine/ui/card.h"
#include "engine/ui/dialog_route.h"
#include "engine/ui/frame_scheduler.h"
#include "engine/ui/progress_indicator.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "engine/ui/theme.h"
#include "platform/clipboard.h"
#include "platform/save_file.h"
#include "platform/service.h"
#include "platform/share.h"
#include "widgets/veltram_avatar.h"

#include <QBuffer>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTextLayout>

namespace veltram {
namespace {

using namespace engine;

constexpr int cardSide = 1080;
// Has no alpha byte; QColor made from such a value is opaque.
constexpr int orange = 0xFF9855;

QFont cardFont(const NewsCardTextStyle& style, int size) {
    QFont font(QStringLiteral("Roboto"));
    // Sized in pixels, not points, so the card comes out the same whatever the screen's
    // resolution.
    font.setPixelSize(size);
    font.setWeight(QFont::Weight(style.weight));
    font.setLetterSpacing(QFont::AbsoluteSpacing, style.letterSpacing);
    return font;
}

/// The lines of the text at one size; `all` is how many it takes without a limit.
struct Laid {
    std::vector<std::pair<int, int>> lines; // start and length of each
    int all = 0;
};

// Goes on counting past `maxLines` while keeping only the lines within it, which is how the caller
// learns that the text did not fit.
Laid layOut(const QString& text, const QFont& font, int width, int maxLines) {
    QTextLayout layout(text, font);
    QTextOption option;
    // A word wider than the line, such as a long address, is broken inside instead of running over
    // the edge.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    Laid laid;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (laid.all < maxLines)
            laid.lines.emplace_back(line.textStart(), line.textLength());
        ++laid.all;
    }
    layout.endLayout();
    return laid;
}

/// Lays out and, with a painter, draws one text of the card.
NewsCardText drawText(QPainter* painter, const QString& text, const NewsCardTextStyle& style,
                      qreal left, QColor color) {
    int size = style.size;
    Laid laid = layOut(text, cardFont(style, size), style.width, style.maxLines);
    // Tries smaller sizes until the text fits: 76, 74, 72 and so on down to 54 for a title.
    // std::max keeps an odd step from passing the limit, so 13 with a limit of 12 gives 12 and not
    // 11. A smallestSize of 0 turns shrinking off, and the text goes straight to being cut short.
    while (laid.all > style.maxLines && style.smallestSize > 0 && size > style.smallestSize) {
        size = std::max(size - 2, style.smallestSize);
        laid = layOut(text, cardFont(style, size), style.width, style.maxLines);
    }
    const QFont font = cardFont(style, size);
    const qreal lineHeight = size * style.lineHeight;
    // Judged after the shrinking, so it is true only when even the smallest size allowed needs too
    // many lines.
    const bool elided = laid.all > style.maxLines;
    // Without a painter everything but the drawing still happens, so the result is the same as for
    // a drawn text.
    if (painter) {
        painter->setFont(font);
        painter->setPen(color);
        const QFontMetricsF metrics(font);
        // The line's own height centred in the line height, as the text engine spaces lines.
        const qreal baseline = (lineHeight - metrics.height()) / 2 + metrics.ascent();
        for (size_t i = 0; i < laid.lines.size(); ++i) {
            const auto [start, length] = laid.lines[i];
            const bool last = elided && i + 1 == laid.lines.size();
            // The last line of a cut text takes all that remains, not just its own part, so that
            // elidedText sees an overflow and adds the ellipsis. Simplifying turns line breaks in
            // that rest into spaces; the other lines only lose the space at which they were
            // wrapped.
            QString line = last ? text.mid(start) : text.mid(start, length);
            line = last ? metrics.elidedText(line.simplified(), Qt::ElideRight, style.width)
                        : line.trimmed();
            painter->drawText(QPointF(left, style.top + i * lineHeight + baseline), line);
        }
    }
    // `lines` counts the lines kept, not those the text would need. A two-line title of size 76
    // from 310 has lines of 76 * 1.13 = 85.88, so its bottom is 481.76.
    return {.size = size,
            .lines = int(laid.lines.size()),
            .elided = elided,
            .bottom = style.top + laid.lines.size() * lineHeight};
}

} // namespace

NewsCardText fitNewsCardText(const QString& text, const NewsCardTextStyle& style) {
    return drawText(nullptr, text, style, 0, {});
}

QImage paintNewsCard(const QString& summary, const QString& title, const QString& url) {
    QImage card(cardSide, cardSide, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&card);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF whole(0, 0, cardSide, cardSide);

    QLinearGradient ground(whole.topLeft(), whole.bottomRight());
    ground.setColorAt(0, QColor(0x252F3B));
    ground.setColorAt(0.5, QColor(0x11161C));
    ground.setColorAt(1, QColor(0x171612));
    // A new QImage holds undefined pixels, so this opaque fill has to cover the whole square
    // before anything translucent goes on top.
    painter.fillRect(whole, ground);
    // Reaches 810 pixels from the top right corner. Both stops have the same colour and differ
    // only in alpha, so the glow fades out without changing its hue.
    QRadialGradient glow(whole.topRight(), 0.75 * cardSide);
    glow.setColorAt(0, QColor(0xF5, 0x78, 0x28, 74));
    glow.setColorAt(1, QColor(0xF5, 0x78, 0x28, 0));
    painter.fillRect(whole, glow);

    const QRectF portrait(70, 64, 130, 130);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(orange));
    // A radius of 68 behind a portrait of radius 65 leaves an orange ring 3 pixels wide.
    painter.drawEllipse(portrait.center(), 68, 68);
    // The clip to the oval must be undone before the rest is painted, or everything after the
    // portrait would be cut to it.
    painter.save();
    QPainterPath oval;
    oval.addEllipse(portrait);
    painter.setClipPath(oval);
    paintVeltramPortrait(painter, portrait);
    painter.restore();

    // The default width of 940 from a left edge of 70 ends at 1010, where the long rules end too.
    const auto write = [&](const QString& text, NewsCardTextStyle style, qreal left, QRgb color) {
        return drawText(&painter, text, style, left, QColor(color));
    };
    // Starting at 230 with a width of 610, the name ends by 840, clear of the stripes that begin
    // at 861.
    write("ВЕЛТРАМ", {.top = 76, .size = 50, .letterSpacing = 3, .weight = 900, .width = 610}, 230,
          0xF5F7FA);
    write("НОВОСТИ", {.top = 143, .size = 28, .letterSpacing = 5, .width = 600}, 232, orange);

    painter.setPen(Qt::NoPen);
    // Three slanted stripes, each 23 wide and 50 to the right of the one before, with alpha rising
    // from 0.28 through 0.64 to 1.
    for (int i = 0; i < 3; ++i) {
        const qreal x = 861 + 50 * i;
        QPainterPath bar;
        bar.moveTo(x, 183);
        bar.lineTo(x + 38, 77);
        bar.lineTo(x + 61, 77);
        bar.lineTo(x + 23, 183);
        bar.closeSubpath();
        QColor color(orange);
        color.setAlphaF(0.28 + 0.36 * i);
        painter.fillPath(bar, color);
    }
    const auto rule = [&](qreal y, qreal right, QRgb color, qreal width) {
        painter.setPen(QPen(QColor(color), width, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(QPointF(70, y), QPointF(right, y));
    };
    rule(250, 1010, 0x424B53, 2);
    // Drawn after the grey rule at the same height, so that the short orange part lies on top of
    // it.
    rule(250, 202, orange, 7);

    const QString shownTitle = collapseWhiteSpace(title);
    const QString shownSummary = collapseWhiteSpace(summary);
    // A summary that is empty or repeats the title is left out, and the title then gets a larger
    // size and a fifth line. Both texts are compared in their collapsed form, the one that is
    // drawn.
    const bool withSummary = !shownSummary.isEmpty() && shownSummary != shownTitle;
    const NewsCardText laidTitle = write(shownTitle,
                                         {.top = 310,
                                          .size = withSummary ? 76 : 88,
                                          .lineHeight = 1.13,
                                          .maxLines = withSummary ? 4 : 5,
                                          .smallestSize = 54,
                                          .weight = 800},
                                         70, 0xF5F7FA);
    if (withSummary) {
        // Fits the summary into the room above the lower rule, counting 50 for a line of 40 * 1.24
        // = 49.6. A title of four lines at 76 ends at 653.52, which gives 206.48 / 50, so 4 lines;
        // one of two lines would give 7, held to 5.
        const int lines = std::clamp(int((860 - laidTitle.bottom) / 50), 2, 5);
        write(shownSummary,
              {.top = laidTitle.bottom + 32, .size = 40, .lineHeight = 1.24, .maxLines = lines}, 70,
              0xCCD5DE);
    }

    rule(905, 1010, 0x424B53, 2);
    write("ЧИТАТЬ В ПРИЛОЖЕНИИ", {.top = 943, .size = 27, .letterSpacing = 2, .weight = 700}, 70,
          orange);
    // The address stays on one line and shrinks from 26 as far as 12 before its end gives way to
    // an ellipsis.
    write(url, {.top = 995, .size = 26, .smallestSize = 12}, 70, 0xF5F7FA);
    // The painter has to let go of the image before it is returned.
    painter.end();
    return card;
}

Task<QByteArray> renderNewsCard(QString summary, QString title, QString url) {
    // The strings are captured by value, as the worker may still need them after this function has
    // returned.
    return runInBackground([=] {
        QImage card = paintNewsCard(summary, title, url);
        QBuffer png;
        png.open(QIODevice::WriteOnly);
        const bool written = card.save(&png, "PNG");
        // Frees the roughly 4.7 MB of pixels as soon as they are encoded.
        card = QImage();
        if (!written || png.data().isEmpty())
            throw StateError("Не удалось создать PNG");
        return png.data();
    });
}

QString newsCardFileName(const QString& url) {
    // An address ending in "id=42" gives "veltram-42.png". Without a "=" lastIndexOf returns -1,
    // so the text is taken from position 0, the whole address.
    return "veltram-" + url.mid(url.lastIndexOf('=') + 1) + ".png";
}

namespace {

constexpr char failedAction[] = "Не удалось выполнить действие. Попробуйте другой способ";

/// The share dialog's content; it closes its route with true after a completed share.
class NewsShareDialog : public Card {
public:
    NewsShareDialog(TypedRoute<bool> route, Task<QByteArray> image, QString title, QString url)
        : Card(nullptr, {}, Theme::current().dialog), m_route(route), m_title(std::move(title)),
          m_url(std::move(url)) {
        setObjectName("newsShareDialog");
        setMaximumWidth(470);
        setAccessibleName("Поделиться новостью");
        setAccessibleRole(this, QAccessible::Dialog);
        auto* heading = new Text("Поделиться новостью", textTheme().titleLarge);
        heading->markAsHeading();
        auto* close = new IconButton(Icons::close, "Закрыть", closing(route));
        close->setObjectName("closeNewsShare");
        m_picture = new Column({new LinearProgressIndicator}, {.align = Align::stretch});
        m_message = new Text({}, textTheme().bodyMedium);
        m_message->setObjectName("newsShareMessage");
        m_message->setVisible(false);
        m_actions = new Wrap({}, {.spacing = 10, .justify = Align::center, .runSpacing = 4});
        auto* body = new Column({new Row({expanded(heading), close}), gap(12), m_picture, gap(12),
                                 m_message, m_actions},
                                {.align = Align::stretch, .padding = {18, 12, 18, 18}});
        add(expanded(new ScrollView(body)));
        buildActions();
        // Started last, because waitForPicture goes on to use m_picture and the three buttons.
        spawn(waitForPicture(std::move(image)));
    }

private:
    // Starts as `rendering` and changes once, to `ready` or `failed`; m_png is filled only for
    // `ready`.
    enum class Picture { rendering, ready, failed };

    Task<> waitForPicture(Task<QByteArray> image) {
        try {
            m_png = co_await guarded(this, image);
            m_state = Picture::ready;
        } catch (const Error&) {
            // A failed picture does not end the dialog: the link can still be shared and copied.
            m_state = Picture::failed;
        }
        // Removes the progress bar in either outcome, to make room for the card or the failure
        // text.
        m_picture->clear();
        updateActions();
        if (m_state == Picture::ready) {
            QPixmap pixmap;
            pixmap.loadFromData(m_png, "PNG");
            auto* card = new QLabel;
            card->setObjectName("newsCard");
            card->setAccessibleName(m_title);
            // The dialog's greatest width of 470 less the body's padding of 18 on each side.
            const int side = 434;
            QPixmap rounded(side, side);
            // What lies outside the rounded clip is not painted, so it has to be transparent from
            // the start.
            rounded.fill(Qt::transparent);
            QPainter painter(&rounded);
            painter.setRenderHint(QPainter::Antialiasing);
            QPainterPath corners;
            corners.addRoundedRect(QRectF(0, 0, side, side), 14, 14);
            painter.setClipPath(corners);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawPixmap(QRect(0, 0, side, side), pixmap);
            painter.end();
            card->setPixmap(rounded);
            card->setAlignment(Qt::AlignCenter);
            m_picture->add(card);
        } else {
            auto* failed = new Text("Картинку создать не удалось. Можно отправить ссылку");
            failed->setObjectName("newsCardFailed");
            m_picture->add(failed);
        }
    }

    void buildActions() {
        // Each button passes a function and not a running task, so a click that `run` turns down
        // starts no work.
        m_share = new FilledButton(Icons::share, "Поделиться",
                                   [this] { run([this] { return shareCard(); }); });
        m_share->setObjectName("shareNewsCard");
        m_save = new OutlinedButton(Icons::download, "Сохранить PNG",
                                    [this] { run([this] { return saveCard(); }); });
        m_save->setObjectName("saveNewsCard");
        m_copy = new OutlinedButton(Icons::link, "Скопировать ссылку",
                                    [this] { run([this] { return copyLink(); }); });
        m_copy->setObjectName("copyNewsLink");
        for (QWidget* action : {m_share, m_save, m_copy})
            m_actions->add(action);
        updateActions();
    }

    // The one place where the state becomes what the buttons show, to be called after each change
    // of m_state or m_busy. Sharing waits for the picture to settle and falls back to the link on
    // failure, saving appears only with a picture, and copying is possible even while it is being
    // drawn.
    void updateActions() {
        const bool failed = m_state == Picture::failed;
        m_share->setLabel(failed ? "Отправить ссылку" : "Поделиться");
        m_share->setEnabled(!m_busy && m_state != Picture::rendering);
        m_save->setVisible(m_state == Picture::ready);
        m_save->setEnabled(!m_busy);
        m_copy->setEnabled(!m_busy);
    }

    // No value hides the line, and only an actual message is announced.
    void showMessage(const std::optional<QString>& message) {
        m_message->setText(message.value_or(QString()));
        m_message->setVisible(message.has_value());
        if (message)
            announce(m_message);
    }

    /// One action at a time; its outcome becomes the message.
    void run(std::function<Task<std::optional<QString>>()> action) {
        if (m_busy)
            return;
        // Set before the action is spawned, so a second click is already refused while the first
        // is starting.
        m_busy = true;
        showMessage(std::nullopt);
        updateActions();
        spawn(runGuarded(std::move(action)));
    }

    // Takes the action by value, so it lives in the coroutine for as long as its task runs. The
    // call itself is inside the try, so an error thrown there gives the same message as one thrown
    // while waiting.
    Task<> runGuarded(std::function<Task<std::optional<QString>>()> action) {
        std::optional<QString> message;
        try {
            Task<std::optional<QString>> running = action();
            message = co_await guarded(this, std::move(running));
        } catch (const Error&) {
            message = QString(failedAction);
        }
        // After a completed share the route is closing, so the message and buttons are left alone
        // and m_busy stays set.
        if (m_closed)
            co_return;
        m_busy = false;
        showMessage(message);
        updateActions();
    }

    Task<std::optional<QString>> copyLink() {
        co_await platform::service<platform::Clipboard>().setText(m_url);
        co_return QString("Ссылка скопирована");
    }

    Task<std::optional<QString>> saveCard() {
        const bool saved = co_await platform::service<platform::SaveFile>().save(
            m_png, "Сохранить карточку новости", newsCardFileName(m_url));
        // A save that reports false gives no message; `run` has already cleared the earlier one.
        co_return saved ? std::optional<QString>("Карточка сохранена") : std::nullopt;
    }

    Task<std::optional<QString>> shareCard() {
        platform::ShareRequest request{.text = m_title + "\n" + m_url, .title = m_title};
        // Title and link go out in any case, the file only when there is a picture.
        if (m_state == Picture::ready)
            request.files.push_back({newsCardFileName(m_url), m_png});
        if (isVisible())
            request.anchor = QRect(mapToGlobal(QPoint()), size());
        const platform::ShareResult result =
            co_await platform::service<platform::Share>().share(std::move(request));
        switch (result) {
        case platform::ShareResult::success:
            // Set before the route closes, so that runGuarded finds it when it continues.
            m_closed = true;
            m_route.close(true);
            co_return std::nullopt;
        case platform::ShareResult::unavailable:
            co_return QString("Сохраните PNG и скопируйте ссылку отдельно");
        // Nothing was shared and nothing went wrong, so there is no message and the buttons become
        // usable again.
        case platform::ShareResult::dismissed:
            break;
        }
        co_return std::nullopt;
    }

    TypedRoute<bool> m_route;
    QString m_title;
    QString m_url;
    QByteArray m_png;
    Picture m_state = Picture::rendering;
    bool m_busy = false;
    bool m_closed = false;
    Column* m_picture;
    Text* m_message;
    Wrap* m_actions;
    Button* m_share = nullptr;
    Button* m_save = nullptr;
    Button* m_copy = nullptr;
};

} // namespace

Task<bool> showNewsShareCard(const QWidget* context, Task<QByteArray> image, QString title,
                             QString url) {
    const auto dialog = showDialog<bool>(context,
                                         [=](const TypedRoute<bool>& route) {
                                             // The builder holds its own copies of the task and
                                             // the texts, and the dialog takes over waiting for
                                             // the picture.
                                             return new NewsShareDialog(route, image, title, url);
                                         },
                                         {.insets = {14, 22, 14, 22}});
    const auto shared = co_await dialog.result();
    // A dialog closed without a result counts as not shared.
    co_return shared.value_or(false);
}

Task<bool> showPublicationCard(const QWidget* context, QString summary, QString title,
                               QString url) {
    // The rendering task goes in unawaited, so the dialog can open while the card is still being
    // painted.
    return showNewsShareCard(context, renderNewsCard(summary, title, url), title, url);
}

} // namespace veltram

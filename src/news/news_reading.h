#pragma once

#include "backend/app_backend.h"
#include "engine/ui/flex.h"
#include "news/news_reading_model.h"

#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace veltram {

namespace engine {
class IconButton;
class LinearProgressIndicator;
class Text;
} // namespace engine

class NewsSpeechButton;

/// What the reading page hands the builder of its page: the pieces the page places.
struct NewsReadingLayout {
    /// Makes the publication's text at a text size factor.
    using TextBuilder = std::function<QWidget*(qreal factor)>;

    /// The vertical scroll bar for the page's scrolling view (`PageLayout` takes it over); the
    /// reading page follows the offset through it.
    QScrollBar* scrollController = nullptr;
    /// For the bottom of the app bar: 3 high, or 0 high and empty while the body is empty.
    QWidget* progressBar = nullptr;
    /// For the top of the page body: the reading time and share with the text size buttons, and
    /// reading aloud once added; an empty box while the body is empty.
    QWidget* toolRow = nullptr;
    /// Places the text, made at the reader's text size and made again when that changes, where
    /// the page measures it. Called once.
    std::function<QWidget*(TextBuilder)> wrap;
};

/// The scrolling frame of one publication: a reading progress bar, the reading time and the read
/// share with three buttons for the text size, and the text itself, which reopens where the
/// reader of this account stopped. The text size and the spot are kept per account.
class NewsReading : public QWidget {
    Q_OBJECT

public:
    using TextBuilder = NewsReadingLayout::TextBuilder;
    /// Makes the whole page from the pieces of the layout.
    using PageBuilder = std::function<QWidget*(const NewsReadingLayout& layout)>;

    NewsReading(AppBackend& backend, QString id, QString body, PageBuilder buildPage);
    /// The usual page: the progress bar over a centred page of `above`, the tools, the text and
    /// `below`.
    NewsReading(AppBackend& backend, QString id, QString body, TextBuilder textBuilder,
                QWidget* below = nullptr, QWidget* above = nullptr);
    ~NewsReading() override;

    int step() const { return m_step; }
    int percentage() const { return m_percentage; }
    int minutes() const { return m_minutes; }
    bool ready() const { return m_ready; }
    /// The page's scrolling view, once the page is built.
    QScrollArea* scrollArea() const { return m_scroll; }

    /// From the three buttons.
    void resizeText(int step);

    /// Reading aloud, between the tool row and the text, 12 above the text. `body` is the text
    /// as the page shows it, without the pieces that link to other issues.
    NewsSpeechButton* addSpeechButton(QString title, QString body);
    NewsSpeechButton* speechButton() const { return m_speech; }

    QSize sizeHint() const override { return {740, 480}; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildText();
    Task<> restore();
    void measure();
    void jumpTo(double fraction);
    void updateProgress();
    void scrolled();
    void save();
    void showReady(bool ready);
    void scopeChanged();
    int offset() const;
    int viewportHeight() const;

    AppBackend* m_backend;
    QString m_id;
    QString m_body;
    TextBuilder m_buildText;
    QString m_scopeHash;
    QString m_bodyHash;

    QWidget* m_page = nullptr;
    QPointer<QScrollBar> m_scrollBar;
    QPointer<QScrollArea> m_scroll;
    QPointer<engine::Column> m_textSlot;
    QPointer<QWidget> m_text;
    QWidget* m_tools = nullptr;
    QWidget* m_toolRow = nullptr;
    engine::Column* m_aboveText = nullptr;
    NewsSpeechButton* m_speech = nullptr;
    QWidget* m_cover = nullptr;
    engine::LinearProgressIndicator* m_progress = nullptr;
    engine::Text* m_estimate = nullptr;
    engine::IconButton* m_smaller = nullptr;
    engine::IconButton* m_normal = nullptr;
    engine::IconButton* m_larger = nullptr;

    int m_percentage = 0;
    int m_step = newsReading::defaultStep;
    /// The step the text shown was made at.
    int m_builtStep = -1;
    int m_generation = 0;
    int m_minutes = 1;
    bool m_ready = false;
    bool m_jumping = false;
    QTimer m_saveTimer;
    std::optional<double> m_pending;
    double m_textTop = 0;
    double m_textHeight = 0;
};

/// Turns to the previous or the next publication of the feed on a horizontal swipe of a finger
/// or a pen, with the arrow keys (alone or with Alt), or with its two buttons under the page; a
/// mouse drag does not turn. It turns once, and only while its page is the top one.
class NewsTurn : public QWidget {
    Q_OBJECT

public:
    using Open = std::function<void(const QString& id)>;

    NewsTurn(QWidget* child, QStringList ids, QString current, Open open);

    bool turned() const { return m_turned; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    /// A touch that moves less than this is a tap.
    static constexpr qreal tapSlop = 8;

    bool offered() const;
    void turn(double distance);
    void tap(const QPointF& global);

    QStringList m_ids;
    QString m_current;
    Open m_open;
    std::optional<qreal> m_start;
    QPointF m_pressedAt;
    bool m_turned = false;
};

} // namespace veltram

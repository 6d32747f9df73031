#pragma once

#include "backend/app_backend.h"
#include "news/news_reading_model.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

class QScrollArea;

namespace veltram {

namespace engine {
class Column;
class IconButton;
class LinearProgressIndicator;
class Text;
} // namespace engine

class NewsSpeechButton;

/// The scrolling frame of one publication: a reading progress bar, the reading time and the read
/// share with three buttons for the text size, and the text itself, which reopens where the
/// reader of this account stopped. The text size and the spot are kept per account.
class NewsReading : public QWidget {
    Q_OBJECT

public:
    /// Makes the publication's text at a text size factor; `below` follows it on the page and
    /// `above` stands over the reading tools.
    using TextBuilder = std::function<QWidget*(qreal factor)>;

    NewsReading(AppBackend& backend, QString id, QString body, TextBuilder textBuilder,
                QWidget* below = nullptr, QWidget* above = nullptr);
    ~NewsReading() override;

    int step() const { return m_step; }
    int percentage() const { return m_percentage; }
    int minutes() const { return m_minutes; }
    bool ready() const { return m_ready; }
    QScrollArea* scrollArea() const { return m_scroll; }

    /// From the three buttons.
    void resizeText(int step);

    /// Reading aloud, between the tool row and the text, 12 above the text. `body` is the text
    /// as the page shows it, without the pieces that link to other issues.
    NewsSpeechButton* addSpeechButton(QString title, QString body);
    NewsSpeechButton* speechButton() const { return m_speech; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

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

    AppBackend* m_backend;
    QString m_id;
    QString m_body;
    TextBuilder m_buildText;
    QString m_scopeHash;
    QString m_bodyHash;

    QScrollArea* m_scroll = nullptr;
    QWidget* m_textSlot = nullptr;
    QWidget* m_text = nullptr;
    QWidget* m_tools = nullptr;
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
/// or a pen, or with Alt and the arrow keys; a mouse drag does not turn.
class NewsTurn : public QWidget {
    Q_OBJECT

public:
    using Open = std::function<void(const QString& id)>;

    NewsTurn(QWidget* child, QStringList ids, QString current, Open open);

    bool turned() const { return m_turned; }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    /// A touch that moves less than this is a tap.
    static constexpr qreal tapSlop = 8;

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

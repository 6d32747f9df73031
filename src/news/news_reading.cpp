#include "news/news_reading.h"

#include "backend/news_engagement.h"
#include "data/identifiers.h"
#include "engine/ui/buttons.h"
#include "engine/ui/flex.h"
#include "engine/ui/frame_scheduler.h"
#include "engine/ui/lifecycle.h"
#include "engine/ui/progress_indicator.h"
#include "engine/ui/text.h"
#include "engine/ui/theme.h"
#include "news/news_speech_button.h"
#include "widgets/page_layout.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineF>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QTouchEvent>
#include <QVBoxLayout>

namespace veltram {

using namespace engine;
using namespace newsReading;

namespace {

/// The letters of the text size buttons.
QWidget* sizeIcon(const QString& letters, qreal size) {
    auto* icon = new Text(letters, textTheme().titleMedium.withSize(size));
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    return icon;
}

/// Covers the page while it is being restored.
class RestoreCover : public QWidget {
public:
    RestoreCover() {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new CircularProgressIndicator, 0, Qt::AlignCenter);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), colorScheme().surface);
    }
};

} // namespace

NewsReading::NewsReading(AppBackend& backend, QString id, QString body, TextBuilder textBuilder,
                         QWidget* below, QWidget* above)
    : m_backend(&backend), m_id(std::move(id)), m_body(std::move(body)),
      m_buildText(std::move(textBuilder)), m_scopeHash(contentKey(newsScope(backend))) {
    setObjectName("newsReading");
    m_progress = new LinearProgressIndicator(0.0, 3);
    m_progress->setAccessibleName("Прогресс чтения");
    m_progress->setObjectName("newsReadingProgress");
    m_estimate = new Text({}, textTheme().bodyMedium.withColor(colorScheme().onSurfaceVariant));
    m_estimate->setObjectName("newsReadingEstimate");
    m_estimate->setToolTip("Оценка времени чтения при скорости 200 слов в минуту");
    m_smaller =
        new IconButton(sizeIcon("A−", 14), "Уменьшить текст", [this] { resizeText(m_step - 1); });
    m_normal = new IconButton(sizeIcon("A", 16), "Обычный размер текста",
                              [this] { resizeText(defaultStep); });
    m_larger =
        new IconButton(sizeIcon("A+", 18), "Увеличить текст", [this] { resizeText(m_step + 1); });
    m_smaller->setObjectName("newsTextSmaller");
    m_normal->setObjectName("newsTextNormal");
    m_larger->setObjectName("newsTextLarger");
    m_tools = new Row({expanded(m_estimate), m_smaller, m_normal, m_larger}, {.spacing = 4});
    m_textSlot = new Column({}, {.align = Align::stretch});
    m_aboveText = new Column({}, {.align = Align::stretch});
    m_aboveText->setVisible(false);
    auto* content = new Column({above, m_tools, m_aboveText, m_textSlot, below},
                               {.spacing = 8, .align = Align::stretch});
    auto* page = new PageLayout(content, 660, Qt::AlignHCenter);
    m_scroll = page;
    m_cover = new RestoreCover;

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->setSpacing(0);
    layout->addWidget(m_progress);
    layout->addWidget(page, 1);
    m_cover->setParent(this);

    m_saveTimer.setSingleShot(true);
    m_saveTimer.setInterval(saveDelay);
    connect(&m_saveTimer, &QTimer::timeout, this, [this] { save(); });
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { scrolled(); });
    connect(&Lifecycle::instance(), &Lifecycle::stateChanged, this, [this](LifecycleState state) {
        if (state != LifecycleState::resumed)
            save();
    });
    backend.addListener(this, [this] { scopeChanged(); });
    // A new width or height moves the text: measured again once the frame is done.
    m_scroll->viewport()->installEventFilter(this);
    content->installEventFilter(this);
    buildText();
    spawn(restore());
}

NewsSpeechButton* NewsReading::addSpeechButton(QString title, QString body) {
    if (!m_speech) {
        m_speech = new NewsSpeechButton(m_id, std::move(title), std::move(body));
        // With the column's 8, 12 to the text.
        m_aboveText->add(padded(m_speech, {0, 0, 0, 4}));
    } else {
        m_speech->setPublication(m_id, std::move(title), std::move(body));
    }
    m_aboveText->setVisible(m_speech->controller().available());
    return m_speech;
}

NewsReading::~NewsReading() {
    save();
}

bool NewsReading::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && m_ready) {
        afterNextFrame(this, [this] {
            if (m_ready)
                measure();
        });
    }
    return QWidget::eventFilter(watched, event);
}

void NewsReading::scopeChanged() {
    const QString scope = contentKey(newsScope(*m_backend));
    if (scope == m_scopeHash)
        return;
    // The spot belongs to the account it was read under.
    save();
    m_scopeHash = scope;
    m_step = defaultStep;
    buildText();
    spawn(restore());
}

void NewsReading::buildText() {
    if (m_text)
        static_cast<Column*>(m_textSlot)->clear();
    m_text = m_body.isEmpty() ? nullptr : m_buildText(textFactors.at(std::size_t(m_step)));
    if (m_text)
        static_cast<Column*>(m_textSlot)->add(m_text);
    m_smaller->setEnabled(m_step != 0);
    m_normal->setEnabled(m_step != defaultStep);
    m_larger->setEnabled(m_step != int(textFactors.size()) - 1);
    const bool empty = m_body.isEmpty();
    m_tools->setVisible(!empty);
    m_progress->setFixedHeight(empty ? 0 : 3);
}

void NewsReading::showReady(bool ready) {
    m_ready = ready;
    m_cover->setVisible(!ready);
    if (!ready) {
        m_cover->setGeometry(m_scroll->geometry());
        m_cover->raise();
    }
}

Task<> NewsReading::restore() {
    const int generation = ++m_generation;
    m_textHeight = 0;
    showReady(m_body.isEmpty());
    if (m_body.isEmpty())
        co_return;
    m_bodyHash = bodyHash(m_body);
    m_minutes = newsReadingMinutes(m_body);
    updateProgress();
    const Saved saved = co_await guarded(
        this, newsReading::restore(fontKey(m_scopeHash), spotKey(m_scopeHash, m_id)));
    if (generation != m_generation)
        co_return;
    const double fraction = savedFraction(saved.spot, m_bodyHash);
    m_step = textStep(saved.font);
    buildText();
    co_await guarded(this, endOfFrame());
    if (generation != m_generation)
        co_return;
    measure();
    if (m_textHeight > 0)
        jumpTo(fraction);
    showReady(true);
}

void NewsReading::measure() {
    if (!m_text || !m_text->isVisible() || m_text->height() <= 0)
        return;
    QWidget* content = m_scroll->widget();
    m_textTop = m_text->mapTo(content, QPoint(0, 0)).y();
    m_textHeight = m_text->height();
    updateProgress();
}

void NewsReading::jumpTo(double fraction) {
    if (m_textHeight <= 0)
        return;
    const double target =
        jumpTarget(fraction, m_textTop, m_textHeight, m_scroll->viewport()->height());
    m_jumping = true;
    QScrollBar* bar = m_scroll->verticalScrollBar();
    bar->setValue(std::clamp(int(std::lround(target)), bar->minimum(), bar->maximum()));
    m_jumping = false;
    updateProgress();
}

void NewsReading::updateProgress() {
    if (m_textHeight > 0) {
        m_percentage = readPercentage(m_scroll->verticalScrollBar()->value(),
                                      m_scroll->viewport()->height(), m_textTop, m_textHeight);
    }
    m_progress->setValue(m_percentage / 100.0);
    m_estimate->setText("≈ " + QString::number(m_minutes) + " мин · "
                        + QString::number(m_percentage) + "%");
}

void NewsReading::scrolled() {
    if (!m_ready || m_jumping || m_textHeight <= 0)
        return;
    updateProgress();
    m_pending = pendingFraction(m_scroll->verticalScrollBar()->value(), m_textTop, m_textHeight,
                                m_percentage);
    m_saveTimer.start();
}

void NewsReading::save() {
    m_saveTimer.stop();
    if (!m_pending)
        return;
    const double fraction = *std::exchange(m_pending, std::nullopt);
    const QString key = spotKey(m_scopeHash, m_id);
    if (fraction > 0)
        write(key, spotValue(m_bodyHash, fraction));
    else
        write(key, std::nullopt);
}

void NewsReading::resizeText(int step) {
    step = std::clamp(step, 0, int(textFactors.size()) - 1);
    if (step == m_step)
        return;
    const double fraction =
        m_textHeight > 0 ? (m_scroll->verticalScrollBar()->value() - m_textTop) / m_textHeight : 0;
    m_step = step;
    buildText();
    write(fontKey(m_scopeHash), QString::number(step));
    afterNextFrame(this, [this, fraction] {
        if (!m_ready)
            return;
        measure();
        if (fraction > 0)
            jumpTo(fraction);
    });
}

NewsTurn::NewsTurn(QWidget* child, QStringList ids, QString current, Open open)
    : m_ids(std::move(ids)), m_current(std::move(current)), m_open(std::move(open)) {
    setObjectName("newsTurn");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(child);
    setFocusPolicy(Qt::StrongFocus);
    // Only fingers and pens send touch events; a mouse drag selects text as before.
    if (m_ids.size() >= 2 && m_ids.contains(m_current))
        setAttribute(Qt::WA_AcceptTouchEvents);
}

bool NewsTurn::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::TouchBegin: {
        auto* touch = static_cast<QTouchEvent*>(event);
        m_start.reset();
        event->accept();
        if (touch->points().isEmpty())
            return true;
        const QPointF at = touch->points().first().globalPosition();
        m_pressedAt = at;
        const QRect screen = window()->geometry();
        if (!m_turned && at.x() - screen.left() >= newsReading::edgeZone
            && screen.right() - at.x() >= newsReading::edgeZone)
            m_start = at.x();
        return true;
    }
    case QEvent::TouchUpdate:
        event->accept();
        return true;
    case QEvent::TouchCancel:
        m_start.reset();
        return true;
    case QEvent::TouchEnd: {
        auto* touch = static_cast<QTouchEvent*>(event);
        const std::optional<qreal> start = std::exchange(m_start, std::nullopt);
        if (touch->points().isEmpty())
            return true;
        const QPointF at = touch->points().first().globalPosition();
        if (start && std::abs(*start - at.x()) >= newsReading::turnDistance)
            turn(*start - at.x());
        else if (QLineF(m_pressedAt, at).length() < tapSlop)
            tap(at);
        return true;
    }
    default:
        return QWidget::event(event);
    }
}

/// A tap goes on to what lies under the finger, as a click.
void NewsTurn::tap(const QPointF& global) {
    QWidget* target = childAt(mapFromGlobal(global).toPoint());
    if (!target)
        return;
    const QPointF local = target->mapFromGlobal(global);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                        {});
    QCoreApplication::sendEvent(target, &release);
}

void NewsTurn::keyPressEvent(QKeyEvent* event) {
    if (event->modifiers() == Qt::AltModifier
        && (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)) {
        turn(event->key() == Qt::Key_Right ? newsReading::turnDistance
                                           : -newsReading::turnDistance);
        return;
    }
    QWidget::keyPressEvent(event);
}

void NewsTurn::turn(double distance) {
    if (m_turned)
        return;
    const auto target = turnTarget(m_ids, m_current, distance);
    if (!target)
        return;
    m_turned = true;
    m_open(*target);
}

} // namespace veltram

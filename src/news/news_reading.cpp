#include "news/news_reading.h"

#include "data/identifiers.h"
#include "engine/ui/buttons.h"
#include "engine/ui/flex.h"
#include "engine/ui/frame_scheduler.h"
#include "engine/ui/lifecycle.h"
#include "engine/ui/progress_indicator.h"
#include "engine/ui/route.h"
#include "engine/ui/text.h"
#include "engine/ui/theme.h"
#include "news/news_engagement.h"
#include "news/news_speech_button.h"
#include "widgets/page_layout.h"

#include <QAbstractScrollArea>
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

/// Left or right without a modifier; Alt and the left arrow go back.
bool sideArrow(const QKeyEvent* key) {
    return (key->key() == Qt::Key_Left || key->key() == Qt::Key_Right)
           && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

/// The progress bar over the page, placed by hand: a layout would ask the page for its height
/// at a width it never gets, and lay a long text out for nothing.
class ReadingFrame : public QWidget {
public:
    ReadingFrame(QWidget* progress, QWidget* page) : m_progress(progress), m_page(page) {
        progress->setParent(this);
        page->setParent(this);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }

    QSize sizeHint() const override { return {740, 480}; }

protected:
    void resizeEvent(QResizeEvent*) override {
        const int bar = m_progress->maximumHeight();
        m_progress->setGeometry(0, 0, width(), bar);
        m_page->setGeometry(0, bar, width(), std::max(0, height() - bar));
    }

private:
    QWidget* m_progress;
    QWidget* m_page;
};

} // namespace

NewsReading::NewsReading(AppBackend& backend, QString id, QString body, PageBuilder buildPage)
    : m_backend(&backend), m_id(std::move(id)), m_body(std::move(body)),
      m_scopeHash(contentKey(newsScope(backend))) {
    setObjectName("newsReading");
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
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
    m_aboveText = new Column({}, {.align = Align::stretch});
    m_aboveText->setVisible(false);
    m_toolRow = new Column({m_tools, m_aboveText}, {.spacing = 8, .align = Align::stretch});
    m_toolRow->setObjectName("newsReadingTools");
    auto* scrollBar = new QScrollBar(Qt::Vertical);
    m_scrollBar = scrollBar;

    const NewsReadingLayout layout{.scrollController = scrollBar,
                                   .progressBar = m_progress,
                                   .toolRow = m_toolRow,
                                   .wrap = [this](TextBuilder textBuilder) -> QWidget* {
                                       m_buildText = std::move(textBuilder);
                                       auto* slot = new Column({}, {.align = Align::stretch});
                                       m_textSlot = slot;
                                       return slot;
                                   }};
    m_page = buildPage(layout);
    m_page->setParent(this);
    for (QObject* above = scrollBar->parent(); above && !m_scroll; above = above->parent())
        m_scroll = qobject_cast<QScrollArea*>(above);
    if (!m_scroll)
        qFatal("The reading page's scroll controller must scroll its page");
    m_cover = new RestoreCover;
    m_cover->setParent(m_scroll);

    m_saveTimer.setSingleShot(true);
    m_saveTimer.setInterval(saveDelay);
    connect(&m_saveTimer, &QTimer::timeout, this, [this] { save(); });
    connect(scrollBar, &QScrollBar::valueChanged, this, [this] { scrolled(); });
    connect(&Lifecycle::instance(), &Lifecycle::stateChanged, this, [this](LifecycleState state) {
        if (state != LifecycleState::resumed)
            save();
    });
    backend.addListener(this, [this] { scopeChanged(); });
    // A new width or height moves the text: measured again once the frame is done.
    m_scroll->viewport()->installEventFilter(this);
    if (QWidget* content = m_scroll->widget())
        content->installEventFilter(this);
    if (m_body.isEmpty())
        buildText();
    spawn(restore());
}

NewsReading::NewsReading(AppBackend& backend, QString id, QString body, TextBuilder textBuilder,
                         QWidget* below, QWidget* above)
    : NewsReading(backend, std::move(id), std::move(body),
                  [=](const NewsReadingLayout& layout) -> QWidget* {
                      // What stands above ends with its own gap to the tool row.
                      auto* reading = new Column({layout.toolRow, layout.wrap(textBuilder), below},
                                                 {.spacing = 8, .align = Align::stretch});
                      auto* content = new Column({above, reading}, {.align = Align::stretch});
                      return new ReadingFrame(
                          layout.progressBar,
                          new PageLayout(content, 660, Qt::AlignHCenter, layout.scrollController));
                  }) {}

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
    // The page goes after this part of the object: what it says as it goes is not heard.
    if (m_scrollBar)
        m_scrollBar->disconnect(this);
    if (m_scroll) {
        m_scroll->viewport()->removeEventFilter(this);
        if (QWidget* content = m_scroll->widget())
            content->removeEventFilter(this);
    }
}

bool NewsReading::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && !m_ready && m_scroll)
        m_cover->setGeometry(m_scroll->rect());
    if (event->type() == QEvent::Resize && m_ready) {
        afterNextFrame(this, [this] {
            if (m_ready)
                measure();
        });
    }
    return QWidget::eventFilter(watched, event);
}

void NewsReading::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_page->setGeometry(rect());
}

void NewsReading::scopeChanged() {
    const QString scope = contentKey(newsScope(*m_backend));
    if (scope == m_scopeHash)
        return;
    // The spot belongs to the account it was read under.
    save();
    m_scopeHash = scope;
    m_step = defaultStep;
    m_percentage = 0;
    spawn(restore());
}

int NewsReading::offset() const {
    return m_scrollBar ? m_scrollBar->value() : 0;
}

int NewsReading::viewportHeight() const {
    return m_scroll ? m_scroll->viewport()->height() : 0;
}

void NewsReading::buildText() {
    const bool empty = m_body.isEmpty();
    // The same text at the same size is kept: a long one is laid out only once.
    if (m_textSlot && m_step != m_builtStep) {
        m_textSlot->clear();
        m_text = nullptr;
        if (!empty && m_buildText) {
            m_text = m_buildText(textFactors.at(std::size_t(m_step)));
            // A new widget is 640 wide until placed, and would lay its text out at that width
            // as it is shown.
            m_text->resize(std::max(1, m_textSlot->width()), m_text->height());
            m_textSlot->add(m_text.data());
        }
        m_builtStep = m_step;
    }
    m_smaller->setEnabled(m_step != 0);
    m_normal->setEnabled(m_step != defaultStep);
    m_larger->setEnabled(m_step != int(textFactors.size()) - 1);
    m_tools->setVisible(!empty);
    m_progress->setFixedHeight(empty ? 0 : 3);
}

void NewsReading::showReady(bool ready) {
    m_ready = ready;
    m_cover->setVisible(!ready);
    if (!ready && m_scroll) {
        m_cover->setGeometry(m_scroll->rect());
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
    // Made once the size is known, so that a long text is laid out at that size only.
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
    if (!m_text || !m_scroll || !m_scroll->widget() || !m_text->isVisible()
        || m_text->height() <= 0)
        return;
    m_textTop = m_text->mapTo(m_scroll->widget(), QPoint(0, 0)).y();
    m_textHeight = m_text->height();
    updateProgress();
}

void NewsReading::jumpTo(double fraction) {
    if (m_textHeight <= 0 || !m_scrollBar)
        return;
    const double target = jumpTarget(fraction, m_textTop, m_textHeight, viewportHeight());
    m_jumping = true;
    m_scrollBar->setValue(
        std::clamp(int(std::lround(target)), m_scrollBar->minimum(), m_scrollBar->maximum()));
    m_jumping = false;
    updateProgress();
}

void NewsReading::updateProgress() {
    if (m_textHeight > 0 && m_scrollBar)
        m_percentage = readPercentage(offset(), viewportHeight(), m_textTop, m_textHeight);
    m_progress->setValue(m_percentage / 100.0);
    m_estimate->setText("≈ " + QString::number(m_minutes) + " мин · "
                        + QString::number(m_percentage) + "%");
}

void NewsReading::scrolled() {
    if (!m_ready || m_jumping || m_textHeight <= 0 || !m_scrollBar)
        return;
    updateProgress();
    m_pending = pendingFraction(offset(), m_textTop, m_textHeight, m_percentage);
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
        m_textHeight > 0 && m_scrollBar ? (offset() - m_textTop) / m_textHeight : 0;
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
    layout->setSpacing(0);
    layout->addWidget(child, 1);
    // The arrows reach it from the controls inside; it is no control itself, which Tab or a
    // screen reader would stop at without a name.
    setFocusPolicy(Qt::NoFocus);
    if (!offered())
        return;
    // Only fingers and pens send touch events; a mouse drag selects text as before.
    setAttribute(Qt::WA_AcceptTouchEvents);
    const qsizetype index = m_ids.indexOf(m_current);
    auto* previous = new TextButton(Icons::chevronLeft, "Предыдущая",
                                    [this] { turn(-newsReading::turnDistance); });
    previous->setObjectName("newsTurnPrevious");
    previous->setToolTip("Предыдущая новость");
    previous->setEnabled(index > 0);
    auto* next = new TextButton(Icons::chevronRight, "Следующая",
                                [this] { turn(newsReading::turnDistance); });
    next->setObjectName("newsTurnNext");
    next->setToolTip("Следующая новость");
    next->setEnabled(index + 1 < m_ids.size());
    layout->addWidget(new Row({previous, expanded(new QWidget), next}, {.padding = {8, 2, 8, 2}}));
    // The page scrolls only up and down: its arrows to the sides turn instead.
    for (auto* area : child->findChildren<QAbstractScrollArea*>())
        area->installEventFilter(this);
}

bool NewsTurn::offered() const {
    return m_ids.size() >= 2 && m_ids.contains(m_current);
}

bool NewsTurn::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && sideArrow(static_cast<QKeyEvent*>(event))) {
        keyPressEvent(static_cast<QKeyEvent*>(event));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void NewsTurn::keyPressEvent(QKeyEvent* event) {
    if (offered() && sideArrow(event)) {
        turn(event->key() == Qt::Key_Right ? newsReading::turnDistance
                                           : -newsReading::turnDistance);
        return;
    }
    QWidget::keyPressEvent(event);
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

void NewsTurn::turn(double distance) {
    // Not while another page covers this one.
    const Route* route = Route::of(this);
    if (m_turned || (route && !route->isCurrent()))
        return;
    const auto target = turnTarget(m_ids, m_current, distance);
    if (!target)
        return;
    m_turned = true;
    m_open(*target);
}

} // namespace veltram

/*
 * Keeps a queue whose front entry is the bar on screen; the rest wait. The timer, the action
 * button and the close icon all end in `hideCurrentSnackBar`, which completes the front entry,
 * drops it and shows the next. The bar stands in no layout: `placeBar` works out its place anew
 * whenever the messenger, a widget it stays above or the subject of the message moves or changes
 * size.
 */
#include "engine/ui/snack_bar.h"

#include "engine/ui/accessibility.h"
#include "engine/ui/ancestor.h"
#include "engine/ui/buttons.h"
#include "engine/ui/card.h"
#include "engine/ui/text.h"

#include <QEvent>

#include <algorithm>

namespace veltram::engine {
namespace {

constexpr int margin = 16;
constexpr int maxBarWidth = 640;

} // namespace

SnackBarMessenger::SnackBarMessenger(QWidget* parent) : SingleChild(parent) {
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &SnackBarMessenger::hideCurrentSnackBar);
}

SnackBarMessenger::~SnackBarMessenger() {
    // Entries still queued, the shown one included, are completed here, so whoever awaits them is
    // not left hanging.
    for (const Entry& entry : m_queue)
        entry.closed.complete();
}

SnackBarMessenger* SnackBarMessenger::of(const QWidget* context) {
    return findAncestor<SnackBarMessenger>(context);
}

Task<> SnackBarMessenger::showSnackBar(SnackBar snackBar) {
    const Completer<> closed;
    m_queue.push_back({std::move(snackBar), closed});
    // While a bar is up the entry just waits; `hideCurrentSnackBar` gets to it in turn.
    if (!m_bar)
        showFirst();
    return closed.task();
}

void SnackBarMessenger::hideCurrentSnackBar() {
    if (!m_bar)
        return;
    watchAbout(nullptr);
    m_timer.stop();
    m_bar->hide();
    // Deleted later because this may run inside a click on one of the bar's own buttons.
    std::exchange(m_bar, nullptr)->deleteLater();
    m_queue.front().closed.complete();
    m_queue.pop_front();
    if (!m_queue.empty())
        showFirst();
}

void SnackBarMessenger::clearSnackBars() {
    // Drops the waiting entries from the back first. With only the front left,
    // `hideCurrentSnackBar` finds the queue empty afterwards and shows nothing more.
    for (; m_queue.size() > 1; m_queue.pop_back())
        m_queue.back().closed.complete();
    hideCurrentSnackBar();
}

void SnackBarMessenger::keepAbove(QWidget* widget) {
    // Widgets deleted since the last call are dropped here; until then their null pointers are
    // skipped in `placeBar`.
    std::erase_if(m_keptClear, [](const QPointer<QWidget>& kept) { return !kept; });
    if (std::ranges::any_of(m_keptClear,
                            [widget](const QPointer<QWidget>& kept) { return kept == widget; }))
        return;
    m_keptClear.emplace_back(widget);
    widget->installEventFilter(this);
    placeBar();
}

bool SnackBarMessenger::event(QEvent* event) {
    if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)
        placeBar();
    return SingleChild::event(event);
}

bool SnackBarMessenger::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize
        || event->type() == QEvent::Show || event->type() == QEvent::Hide)
        placeBar();
    // The filter only observes: false lets the event go on to its widget.
    return false;
}

void SnackBarMessenger::watchAbout(const QWidget* about) {
    for (const QPointer<QWidget>& watched : m_aboutChain) {
        // One filter serves both lists, so a widget that `keepAbove` also registered must keep it,
        // or the bar would stop following it once this message ends.
        if (watched && !std::ranges::count(m_keptClear, watched))
            watched->removeEventFilter(this);
    }
    m_aboutChain.clear();
    // What the message speaks of moves while the bar shows, as a list that builds its rows or
    // scrolls moves it: the bar follows wherever it or one of the widgets that hold it moves.
    for (auto* up = const_cast<QWidget*>(about); up && up != this; up = up->parentWidget()) {
        up->installEventFilter(this);
        m_aboutChain.emplace_back(up);
    }
}

void SnackBarMessenger::showFirst() {
    const SnackBar& snackBar = m_queue.front().snackBar;
    m_bar = buildBar(snackBar);
    m_bar->setParent(this);
    // A subject outside the messenger is not followed, as its position cannot be mapped to the
    // messenger.
    if (snackBar.about && isAncestorOf(snackBar.about))
        watchAbout(snackBar.about);
    placeBar();
    m_bar->show();
    m_timer.start(snackBar.duration);

    announce(m_bar, snackBar.message);
}

QWidget* SnackBarMessenger::buildBar(const SnackBar& snackBar) {
    const SnackBarTheme& theme = Theme::current().snackBar;
    auto* row =
        new Row({expanded(padded(new Text(snackBar.message, theme.content), insets(8, 14)))});
    if (snackBar.onAction) {
        auto* action = new TextButton(snackBar.actionLabel, [this, onAction = snackBar.onAction] {
            // Hiding comes first, so a snack bar queued by the action is not the one hidden. The
            // button holds its own copy of the action, since hiding drops the queue entry that
            // `snackBar` refers to.
            hideCurrentSnackBar();
            onAction();
        });
        action->setObjectName("snackBarAction");
        action->setColors(theme.actionText);
        row->add(action);
    }
    if (snackBar.showCloseIcon) {
        auto* close = new IconButton(Icons::close, "Закрыть", [this] { hideCurrentSnackBar(); });
        close->setObjectName("snackBarClose");
        close->setColor(colorScheme().onSurface);
        row->add(close);
    }
    auto* bar = new Card(row, insets(8, 0), theme.surface);
    bar->setObjectName("snackBar");
    bar->setAccessibleName(snackBar.message);
    // Read out once, through the window's live status: as an alert it would be read again.
    setAccessibleRole(bar, QAccessible::Grouping);
    return bar;
}

void SnackBarMessenger::placeBar() {
    if (!m_bar)
        return;
    int bottom = height();
    for (const QPointer<QWidget>& kept : m_keptClear) {
        // The topmost visible widget wins; hidden, empty or detached ones do not lift the bar.
        if (kept && kept->isVisible() && isAncestorOf(kept) && kept->height() > 0)
            bottom = std::min(bottom, kept->mapTo(this, QPoint()).y());
    }
    // A messenger 1000 wide gives a bar of 640 at x 180; one 400 wide gives 368 at x 16.
    const int barWidth = std::min(width() - 2 * margin, maxBarWidth);
    const int barHeight = heightOf(m_bar, barWidth);
    QRect place((width() - barWidth) / 2, bottom - margin - barHeight, barWidth, barHeight);
    // Over what it speaks of the message would hide it: it moves up above it, where there is room.
    const QPointer<const QWidget>& about = m_queue.front().snackBar.about;
    if (about && about->isVisible() && isAncestorOf(about)) {
        const QRect spoken(about->mapTo(this, QPoint()), about->size());
        // Moves only when the bar would stay within the top edge. With the subject's top at 500
        // and a bar 48 high, the bottom row becomes 483 and the top 436, as QRect counts its
        // bottom row inclusively; that leaves 16 free pixels between them.
        if (place.intersects(spoken) && spoken.top() - margin - barHeight >= 0)
            place.moveBottom(spoken.top() - margin - 1);
    }
    m_bar->setGeometry(place);
}

void showSnackBar(const QWidget* context, const QString& message) {
    if (auto* messenger = SnackBarMessenger::of(context))
        spawn(messenger->showSnackBar({.message = message}));
}

} // namespace veltram::engine

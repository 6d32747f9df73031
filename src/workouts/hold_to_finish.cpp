/*
 * Turns pointer and keyboard input into one of three outcomes: the finish callback, a snack bar
 * that explains the hold, or a confirmation question. A press starts a one-shot timer and a
 * progress animation of equal length; the timer only arms the button, and the release decides what
 * happens. Sliding off the button or the application leaving its resumed state ends the hold
 * through the same reset. Texts, colours and the enabled state are derived again from the callback
 * and the armed flag after each of these steps.
 */
#include "workouts/hold_to_finish.h"

#include "engine/ui/buttons.h"
#include "engine/ui/flex.h"
#include "engine/ui/lifecycle.h"
#include "engine/ui/route.h"
#include "engine/ui/snack_bar.h"
#include "engine/ui/text.h"
#include "widgets/confirm_action.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace veltram {

using namespace engine;

HoldToFinish::HoldToFinish(std::function<void()> onFinish, const QString& label)
    : m_onFinish(std::move(onFinish)), m_label(label),
      m_title(new Text(label, textTheme().labelLarge, {.alignment = Qt::AlignHCenter})),
      m_hint(new Text({}, textTheme().bodySmall.withSize(12).withWeight(500),
                      {.alignment = Qt::AlignHCenter})) {
    setObjectName("gym-finish");
    setContent(new Column({m_title, m_hint}, {.spacing = 2, .padding = insets(24, 10)}));
    setMinimumHeight(48);
    m_progress.setStartValue(0.0);
    m_progress.setEndValue(1.0);
    m_progress.setDuration(holdMilliseconds);
    connect(&m_progress, &QVariantAnimation::valueChanged, this, [this] { update(); });
    m_longPress.setSingleShot(true);
    m_longPress.setInterval(holdMilliseconds);
    // Arming does not finish anything yet: let go after 300 ms and it counts as a tap, after 600
    // ms as a finish.
    connect(&m_longPress, &QTimer::timeout, this, [this] {
        if (m_holding) {
            m_armed = true;
            refresh();
        }
    });
    connect(this, &Tappable::clicked, this, [this] { activate(); });
    // Without this the timer would go on and arm the button while the application is in the
    // background.
    connect(&Lifecycle::instance(), &Lifecycle::stateChanged, this, [this](LifecycleState state) {
        if (state != LifecycleState::resumed && m_holding)
            reset();
    });
    refresh();
}

void HoldToFinish::setState(std::function<void()> onFinish, const QString& label) {
    // Both comparisons need the old callback and label, so they come before the members are
    // overwritten.
    const bool cancel = !onFinish || label != m_label;
    const bool same = bool(onFinish) == bool(m_onFinish) && label == m_label;
    // The new callback is taken even when nothing visible changes, so a hold in progress continues
    // and its release runs the latest one.
    m_onFinish = std::move(onFinish);
    if (same)
        return;
    m_label = label;
    if (cancel && m_holding)
        reset();
    refresh();
}

void HoldToFinish::refresh() {
    setEnabled(bool(m_onFinish));
    setAccessibleName(m_label);
    m_title->setText(m_label);
    m_hint->setVisible(bool(m_onFinish));
    m_hint->setText(m_armed ? "Отпустите" : "Удерживайте");
    stateChanged();
    update();
}

// The colours depend on the enabled state, so refresh calls this after setEnabled.
void HoldToFinish::stateChanged() {
    const ColorScheme& colors = colorScheme();
    const QColor foreground = isEnabled() ? colors.onPrimary : colors.disabledContent();
    m_title->setTextStyle(m_title->textStyle().withColor(foreground));
    m_hint->setTextStyle(m_hint->textStyle().withColor(foreground));
    setSurface({.color = isEnabled() ? colors.primary : colors.disabledContainer(),
                .radius = Theme::current().filledButton.radius});
    Ink ink = Ink::of(colors.onPrimary);
    ink.focusRing.color = colors.onSurface;
    setInk(ink);
}

void HoldToFinish::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (!isEnabled() || m_confirming || event->buttons() != Qt::LeftButton)
        return;
    if (m_holding) {
        reset(); // A second pointer cancels the hold.
        return;
    }
    setFocus(Qt::MouseFocusReason);
    // Tells activate that the coming tap is a pointer's, which gets the hint and not the question.
    m_fromPointer = true;
    m_holding = true;
    m_armed = false;
    m_progress.stop();
    m_progress.start();
    m_longPress.start();
    refresh();
}

// Sliding back onto the button does not resume the hold; it takes a new press.
void HoldToFinish::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    if (m_holding && !rect().contains(event->position().toPoint()))
        reset();
}

void HoldToFinish::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (!m_holding || event->button() != Qt::LeftButton)
        return;
    // The outcome is worked out before reset, which clears the armed flag it depends on.
    const bool inside = rect().contains(event->position().toPoint());
    const Route* route = Route::of(this);
    // A route opened above this one during the hold blocks the finish. A button outside any route
    // counts as being on top.
    const bool onTop = !route || route->isCurrent();
    const bool finish = m_armed && inside && onTop;
    const bool tap = !m_armed && inside;
    // The hold is over before the callback runs, so whatever the callback changes meets a button
    // at rest.
    reset();
    if (finish && m_onFinish)
        m_onFinish();
    else if (tap)
        activate();
}

void HoldToFinish::reset() {
    m_holding = false;
    m_armed = false;
    m_longPress.stop();
    m_progress.stop();
    m_progress.setCurrentTime(0);
    refresh();
    // The tap reported for the same release still sees that it came from a pointer.
    const QPointer<HoldToFinish> self(this);
    // The flag is cleared from the event queue, after the current handler has returned. If a new
    // press has begun by then, the flag belongs to that press and stays.
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (self && !self->m_holding)
                self->m_fromPointer = false;
        },
        Qt::QueuedConnection);
}

// Reached from a short tap in the release handler and from the clicked signal; m_fromPointer tells
// the two apart.
void HoldToFinish::activate() {
    if (!m_onFinish || m_confirming)
        return;
    if (m_fromPointer) {
        if (auto* messenger = SnackBarMessenger::of(this)) {
            messenger->hideCurrentSnackBar();
            spawn(messenger->showSnackBar(
                {.message = "Удерживайте кнопку полсекунды и отпустите. Для отмены сдвиньте палец "
                            "в сторону."}));
        }
        return;
    }
    spawn(confirm());
}

// While the question is open, m_confirming makes presses and further activations do nothing, so no
// second question can appear.
Task<> HoldToFinish::confirm() {
    m_confirming = true;
    const QString title = m_label + "?";
    Task<bool> asking = confirmAction(this, {.title = title,
                                             .action = "Подтвердить",
                                             .confirmKey = "holdConfirm",
                                             .cancelKey = "holdCancel"});
    const bool confirmed = co_await guarded(this, std::move(asking));
    m_confirming = false;
    // The callback is checked again because setState may have taken it away while the question was
    // open.
    if (confirmed && m_onFinish)
        m_onFinish();
}

void HoldToFinish::paintEvent(QPaintEvent* event) {
    Tappable::paintEvent(event);
    if (!m_holding)
        return;
    // The timer and the animation run separately, so an armed button shows a full bar whatever the
    // animation has reached.
    const qreal value = m_armed ? 1.0 : m_progress.currentValue().toReal();
    // A strip 3 high, 4 above the bottom edge and 14 in from either side. On a button 200 by 48 it
    // is 172 wide and starts at y 41; halfway through the hold 86 of it is filled.
    const QRectF track(14, height() - 4 - 3, width() - 28, 3);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor back = colorScheme().onPrimary;
    back.setAlphaF(0.2f);
    painter.fillRect(track, back);
    painter.fillRect(QRectF(track.left(), track.top(), track.width() * value, track.height()),
                     colorScheme().onPrimary);
}

} // namespace veltram

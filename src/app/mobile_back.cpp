#include "app/mobile_back.h"

#include "engine/ui/navigator.h"
#include "engine/ui/theme.h"
#include "engine/ui/view_insets.h"
#include "platform/service.h"

#include <QApplication>
#include <QPointerEvent>
#include <QWindow>

namespace veltram {

using namespace engine;

namespace {

constexpr qreal swipeDistance = 72;

bool isFinger(const QPointerEvent& event) {
    return event.deviceType() == QInputDevice::DeviceType::TouchScreen
           || event.deviceType() == QInputDevice::DeviceType::Unknown;
}

bool isInTextField(const QWidget* target) {
    for (; target; target = target->parentWidget()) {
        if (target->testAttribute(Qt::WA_InputMethodEnabled)
            && target->focusPolicy() != Qt::NoFocus)
            return true;
    }
    return false;
}

} // namespace

bool usesPhoneBackNavigation(const QWidget* context) {
    const QSize screen = context->window()->size();
    return Theme::current().platform == TargetPlatform::android
           && (screen.width() < 760 || std::min(screen.width(), screen.height()) < 600);
}

MobileBackSwipe::MobileBackSwipe(std::function<void()> onBack, QWidget* child, QWidget* parent)
    : SingleChild(parent) {
    setChild(child);
    setOnBack(std::move(onBack));
}

void MobileBackSwipe::setOnBack(std::function<void()> onBack) {
    m_onBack = std::move(onBack);
    if (m_onBack) {
        qApp->installEventFilter(this);
    } else {
        qApp->removeEventFilter(this);
        m_drag.reset();
    }
}

bool MobileBackSwipe::eventFilter(QObject* watched, QEvent* event) {
    // The window sees every pointer event, whichever child goes on to keep it for itself.
    if (event->isPointerEvent() && watched == window()->windowHandle())
        track(*static_cast<QPointerEvent*>(event));
    return false;
}

void MobileBackSwipe::track(const QPointerEvent& event) {
    if (!isFinger(event))
        return;
    if (event.type() == QEvent::TouchCancel || event.pointCount() != 1) {
        m_drag.reset();
        return;
    }
    const QPointF position = event.points().first().position();
    if (event.isBeginEvent())
        start(position);
    else if (event.isEndEvent())
        end(position);
    else
        follow(position);
}

void MobileBackSwipe::start(QPointF position) {
    m_drag.reset();
    const ViewInsets& insets = platform::service<ViewInsets>();
    if (position.x() <= insets.systemGestures.left()
        || position.x() >= window()->width() - insets.systemGestures.right() || insets.keyboard > 0)
        return;
    const QWidget* target = window()->childAt(position.toPoint());
    if (isAncestorOf(target) && !isInTextField(target))
        m_drag = Drag{position};
}

void MobileBackSwipe::follow(QPointF position) {
    if (!m_drag || m_drag->horizontal)
        return;
    const QPointF moved = position - m_drag->start;
    if (moved.manhattanLength() < QApplication::startDragDistance())
        return;
    m_drag->horizontal = std::abs(moved.x()) > std::abs(moved.y());
    if (!m_drag->horizontal)
        m_drag.reset();
}

void MobileBackSwipe::end(QPointF position) {
    follow(position);
    const std::optional<Drag> drag = std::exchange(m_drag, {});
    // Queued, because going back may remove the widget that is about to get this event.
    if (drag && drag->start.x() - position.x() >= swipeDistance)
        QMetaObject::invokeMethod(this, m_onBack, Qt::QueuedConnection);
}

PageTransition MobileBackPageTransitions::buildTransitions(Route& route, QWidget* page) const {
    // Decided at each swipe: the screen turns, and the stack changes under the page.
    const auto back = [&route] {
        if (usesPhoneBackNavigation(&route) && route.isCurrent() && !route.isFirst())
            route.navigator()->maybePop();
    };
    const bool onRoot = route.navigator() == Navigator::rootOf(&route);
    return {new MobileBackSwipe(back, page, &route),
            onRoot ? PageTransitionKind::predictiveBack : PageTransitionKind::fadeForwards};
}

} // namespace veltram

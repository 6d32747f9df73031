#include "engine/ui/navigator.h"

#include "engine/ui/ancestor.h"
#include "engine/ui/text_scaler.h"

#include <QMouseEvent>
#include <QShortcut>

#include <algorithm>

namespace veltram::engine {

Navigator* NavigatorObserver::navigator() const {
    return m_navigator;
}

Navigator::Navigator(QWidget* parent) : QWidget(parent) {
    // Going back is asked of the root; a page that nests a navigator passes it on with a guard.
    if (of(parent))
        return;
    auto* back = new QShortcut(this);
    back->setKeys({Qt::ALT | Qt::Key_Left, Qt::Key_Back});
    connect(back, &QShortcut::activated, this, &Navigator::maybePop);
}

Navigator::~Navigator() {
    // Pages release their bindings as they go, so they go while this is still a navigator.
    for (Route* route : std::exchange(m_routes, {}))
        route->m_navigator = nullptr;
    const auto routes = findChildren<Route*>(Qt::FindDirectChildrenOnly);
    qDeleteAll(routes.rbegin(), routes.rend());
}

Navigator* Navigator::of(const QWidget* context) {
    return findAncestor<Navigator>(context);
}

Navigator* Navigator::rootOf(const QWidget* context) {
    Navigator* root = nullptr;
    for (Navigator* found = of(context); found; found = of(found->parentWidget()))
        root = found;
    return root;
}

void Navigator::addObserver(std::shared_ptr<NavigatorObserver> observer) {
    observer->m_navigator = this;
    m_observers.push_back(std::move(observer));
}

void Navigator::start(RouteGenerator generator) {
    m_generator = std::move(generator);
    pushNamed(QStringLiteral("/"));
}

Route& Navigator::push(std::unique_ptr<Route> route) {
    Route* const previous = topRoute();
    const bool overPicture =
        previous && route->entersOverPicture() && isVisible() && !reducedAnimations();
    // Over a transition still playing, what shows is its picture fading over the page it opened:
    // a picture of that would paint both again, and a transition of its own would start from it.
    // The one playing goes on instead, from where it is, over the new route, and ends on it.
    QWidget* const playing = overPicture ? playingTransition(*this) : nullptr;
    std::optional<QPixmap> covered;
    if (overPicture && !playing)
        covered = picture();
    // A page belongs to no operation, even when one that is bound to a record scope opens it.
    const ScopedContext outside({});
    route->setParent(this);
    route->setGeometry(rect());
    route->m_navigator = this;
    m_routes.push_back(route.get());
    try {
        route->install();
    } catch (...) {
        // Whatever the failure, the route is taken back out before it goes on.
        std::erase(m_routes, route.get());
        throw;
    }
    Route& pushed = *route.release();
    if (playing)
        playing->raise();
    m_pictureBeforeChange = std::move(covered);
    std::optional<Transition> transition =
        previous && !playing ? prepareTransition(pushed, Route::Change::enter) : std::nullopt;
    m_pictureBeforeChange.reset();
    topChanged(previous, std::move(transition));
    return pushed;
}

Route& Navigator::pushNamed(const QString& name) {
    return push(m_generator(name));
}

void Navigator::pop() {
    removeRoute(topRoute());
}

bool Navigator::maybePop() {
    if (topRoute() && topRoute()->interceptsPop())
        return true;
    if (!canPop())
        return false;
    pop();
    return true;
}

void Navigator::removeRoute(Route* route) {
    remove(route, {});
}

void Navigator::remove(Route* route, std::any result) {
    if (!canPop() || route->m_navigator != this)
        return;
    const bool wasCurrent = route->isCurrent();
    auto transition = wasCurrent ? prepareTransition(*route, Route::Change::leave) : std::nullopt;
    std::erase(m_routes, route);
    route->m_navigator = nullptr;
    route->m_closed.complete(std::move(result));
    if (wasCurrent)
        topChanged(route, std::move(transition));
    else
        showUncoveredRoutes();
    route->hide();
    route->deleteLater();
}

std::optional<Transition> Navigator::prepareTransition(Route& route, Route::Change change) const {
    if (!isVisible() || reducedAnimations())
        return std::nullopt;
    return route.transition(change);
}

void Navigator::showUncoveredRoutes() {
    bool covered = false;
    for (auto route = m_routes.rbegin(); route != m_routes.rend(); ++route) {
        (*route)->setVisible(!covered);
        covered = covered || !(*route)->isPopup();
    }
}

void Navigator::topChanged(Route* previous, std::optional<Transition> transition) {
    Route& top = *topRoute();
    // The focus moves before anything is hidden, or Qt would pass it on by itself and the covered
    // page would forget which control had it.
    top.show();
    if (rootOf(this) == this || (previous && isVisible()))
        top.takeFocus();
    showUncoveredRoutes();
    if (transition)
        playTransition(*this, std::move(*transition));
    // An observer may add another while it is told: the list it is told from stays as it was.
    const auto observers = m_observers;
    for (const auto& observer : observers)
        observer->didChangeTop(top, previous);
}

QPixmap Navigator::picture() {
    QPixmap taken =
        pictureOf(*this, DrawWindowBackground | DrawChildren, std::exchange(m_lastPicture, {}));
    m_lastPicture = taken;
    return taken;
}

void Navigator::preparePicture() {
    const QSize size = this->size() * devicePixelRatio();
    if (!isVisible() || reducedAnimations() || size.isEmpty()
        || (m_lastPicture.size() == size && m_lastPicture.isDetached()))
        return;
    QPixmap ready(size);
    ready.fill(Qt::transparent);
    m_lastPicture = std::move(ready);
}

void Navigator::resizeEvent(QResizeEvent*) {
    for (Route* route : m_routes)
        route->setGeometry(rect());
}

void Navigator::mousePressEvent(QMouseEvent* event) {
    event->setAccepted(event->button() == Qt::BackButton && rootOf(this)->maybePop());
}

} // namespace veltram::engine

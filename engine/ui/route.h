#pragma once

#include "engine/runtime/task.h"
#include "engine/ui/focus_handover.h"
#include "engine/ui/transition.h"

#include <QPointer>
#include <QWidget>

#include <any>
#include <functional>
#include <vector>

namespace veltram::engine {

class Navigator;
template <typename T>
class TypedRoute;

/// Makes a widget under `parent`, so that its constructor can already look things up above it.
using WidgetBuilder = std::function<QWidget*(QWidget* parent)>;
/// Makes the content of a route that closes with a `T`. The handle it gets is also the parent.
template <typename T>
using ResultBuilder = std::function<QWidget*(TypedRoute<T> route)>;

/// One layer of a navigator: a page, or a pop-up over the pages. It fills its navigator, which
/// owns it and deletes it after it has closed.
class Route : public QWidget {
    Q_OBJECT

public:
    ~Route() override;

    /// The route that `context` stands in, or null.
    static Route* of(const QWidget* context);

    const QString& name() const { return m_name; }
    /// Null before the route is pushed and after it has closed.
    Navigator* navigator() const { return m_navigator; }
    bool isActive() const { return m_navigator != nullptr; }
    bool isCurrent() const;
    bool isFirst() const;
    /// A pop-up leaves what is under it visible and keeps the keyboard to itself.
    virtual bool isPopup() const = 0;

    /// Closes this very route without a result, whatever has been pushed over it; nothing when it
    /// has closed. Only its `TypedRoute` closes it with one.
    void close();

    /// Finishes when the route has gone, however it went.
    Task<> closed() const;

    /// While `owner` lives, `guard` sees every request to leave the route (back, Esc, a click
    /// outside) and keeps the route open by answering true. `close` does not ask it.
    void addPopGuard(const QObject* owner, std::function<bool()> guard);

protected:
    enum class Change { enter, leave };

    explicit Route(QString name);

    /// Builds the content, once the route stands in its navigator.
    virtual void install() = 0;
    /// Asked just before the change, while the navigator still looks the old way.
    virtual std::optional<Transition> transition(Change change) = 0;
    /// Whether the transition of its entry fades a picture of what it covers. The navigator then
    /// takes that picture before the route is built: a render lays out every hidden widget of
    /// the window first, which the new content, built but not shown yet, would be.
    virtual bool entersOverPicture() const { return false; }
    /// The navigator as it looked just before the change under way, for `transition`.
    QPixmap pictureBeforeChange() const;
    /// Gives the keyboard to whatever in this route had it last (or the control with its key
    /// that replaced it), or else to a pop-up's first control or a page itself; nothing while
    /// the route is not shown.
    void takeFocus();

    bool event(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    friend class Navigator;
    template <typename T>
    friend class TypedRoute;

    struct PopGuard {
        QPointer<const QObject> owner;
        std::function<bool()> intercepts;
    };

    bool interceptsPop() const;
    void closeWith(std::any result);

    QString m_name;
    FocusKey m_focusKey;
    Navigator* m_navigator = nullptr;
    Completer<std::any> m_closed;
    std::vector<PopGuard> m_popGuards;
    /// The key being delivered is an arrow; Qt moves the focus for it just as it does for Tab.
    bool m_arrowKey = false;
};

/// The action of a button that closes the route of `context` without a result.
std::function<void()> closing(const QWidget* context);

/// A route that closes with a `T`, or with none. The builder of its content and whoever opened it
/// hold the same handle, made only as the route is pushed, so what one gives is what the other
/// gets. A handle may outlive its route.
template <typename T>
class TypedRoute {
public:
    /// Null once the route has been deleted.
    Route* get() const { return m_route; }
    Route* operator->() const { return m_route; }
    operator QWidget*() const { return m_route; }

    /// Closes the route with `value`; nothing when it has closed.
    void close(T value) const {
        if (m_route)
            m_route->closeWith(std::move(value));
    }
    /// The action of a button that closes the route with `value`.
    std::function<void()> closing(T value) const {
        return [route = m_route, value = std::move(value)] {
            if (route)
                route->closeWith(value);
        };
    }

    /// Finishes when the route has gone: with the value it was closed with, or none when it was
    /// closed without one, dismissed, removed or destroyed with its navigator.
    Task<std::optional<T>> result() const { return valueOf(m_closed.task()); }

private:
    friend class Navigator;

    explicit TypedRoute(Route& route) : m_route(&route), m_closed(route.m_closed) {}

    static Task<std::optional<T>> valueOf(Task<std::any> closed) {
        const std::any value = co_await closed;
        // Only this handle gives the route a value, so there is no other type it could hold.
        if (const T* given = std::any_cast<T>(&value))
            co_return *given;
        co_return std::nullopt;
    }

    QPointer<Route> m_route;
    Completer<std::any> m_closed;
};

} // namespace veltram::engine

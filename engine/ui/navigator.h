#pragma once

#include "engine/ui/route.h"

#include <memory>
#include <typeindex>
#include <unordered_map>

namespace veltram::engine {

class NavigatorObserver {
public:
    virtual ~NavigatorObserver() = default;

    /// Null until the observer is attached, and after the navigator has gone.
    Navigator* navigator() const;

    /// `previous` is null for the first route.
    virtual void didChangeTop(Route& top, Route* previous) = 0;

private:
    friend class Navigator;

    QPointer<Navigator> m_navigator;
};

/// A stack of routes. Changes take effect at once; transitions are only painted over them.
class Navigator : public QWidget {
    Q_OBJECT

public:
    using RouteGenerator = std::function<std::unique_ptr<Route>(const QString& name)>;

    explicit Navigator(QWidget* parent = nullptr);
    ~Navigator() override;

    /// The nearest navigator at or above `context`, or null.
    static Navigator* of(const QWidget* context);
    /// The outermost one, which dialogs and full-window pages go on.
    static Navigator* rootOf(const QWidget* context);

    void addObserver(std::shared_ptr<NavigatorObserver> observer);
    /// Says what named routes are, and opens the one named "/" as the first.
    void start(RouteGenerator generator);

    Route& push(std::unique_ptr<Route> route);
    Route& pushNamed(const QString& name);
    /// Closes the top route without asking its guards. The first route stays.
    void pop(std::any result = {});
    /// A request to go back: true when a guard took it or a route closed.
    bool maybePop();
    void removeRoute(Route* route, std::any result = {});

    Route* topRoute() const { return m_routes.empty() ? nullptr : m_routes.back(); }
    bool canPop() const { return m_routes.size() > 1; }

    /// Keeps one value of each type for as long as the navigator lives.
    template <typename T>
    void attach(T value) {
        m_attachments[typeid(T)] = std::move(value);
    }

    /// The `T` attached to the root navigator of `context`, or an empty one.
    template <typename T>
    static T rootAttachment(const QWidget* context) {
        const Navigator* root = rootOf(context);
        if (!root || !root->m_attachments.contains(typeid(T)))
            return {};
        return std::any_cast<T>(root->m_attachments.at(typeid(T)));
    }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    friend class Route;

    std::optional<Transition> prepareTransition(Route& route, Route::Change change) const;
    void showUncoveredRoutes();
    void topChanged(Route* previous, std::optional<Transition> transition);

    std::vector<Route*> m_routes;
    std::vector<std::shared_ptr<NavigatorObserver>> m_observers;
    RouteGenerator m_generator;
    std::unordered_map<std::type_index, std::any> m_attachments;
};

} // namespace veltram::engine

#pragma once

#include "engine/ui/route.h"

#include <concepts>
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

/// Names one thing that screens find on the root navigator, and its type. Each lookup declares a
/// key of its own, so two of one value type keep apart:
///     struct LinkHandlerKey : AttachmentKey<std::function<Task<bool>(NewsLink)>> {};
template <typename T>
struct AttachmentKey {
    using Value = T;
};

template <typename Key>
concept AttachmentKeyType = std::derived_from<Key, AttachmentKey<typename Key::Value>>;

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
    /// Pushes a route that closes with a `T`: `makeRoute` makes it around the builder it is
    /// handed, which builds the content with `content`.
    template <typename T>
    TypedRoute<T> push(ResultBuilder<T> content,
                       const std::function<std::unique_ptr<Route>(WidgetBuilder)>& makeRoute) {
        Route& route = push(makeRoute([content = std::move(content)](QWidget* parent) {
            return content(TypedRoute<T>(*Route::of(parent)));
        }));
        return TypedRoute<T>(route);
    }
    Route& pushNamed(const QString& name);
    /// Closes the top route without a result and without asking its guards. The first route stays.
    void pop();
    /// A request to go back: true when a guard took it or a route closed.
    bool maybePop();
    /// Closes the route without a result.
    void removeRoute(Route* route);

    /// Writes the memory of the picture that the next push over a picture draws the window into,
    /// for a caller that knows a push is coming and has a turn to spare: the process's first
    /// picture would otherwise meet megabytes never written within the push.
    void preparePicture();

    Route* topRoute() const { return m_routes.empty() ? nullptr : m_routes.back(); }
    bool canPop() const { return m_routes.size() > 1; }

    /// Keeps one value for each key for as long as the navigator lives.
    template <AttachmentKeyType Key>
    void attach(typename Key::Value value) {
        m_attachments[typeid(Key)] = std::move(value);
    }

    /// What is attached under `Key` to the root navigator of `context`, or an empty value.
    template <AttachmentKeyType Key>
    static typename Key::Value rootAttachment(const QWidget* context) {
        const Navigator* root = rootOf(context);
        if (!root)
            return {};
        const auto found = root->m_attachments.find(typeid(Key));
        if (found == root->m_attachments.end())
            return {};
        // Only `attach<Key>` stores under the key, and only a `Key::Value`.
        return std::any_cast<typename Key::Value>(found->second);
    }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    friend class Route;

    void remove(Route* route, std::any result);
    std::optional<Transition> prepareTransition(Route& route, Route::Change change) const;
    void showUncoveredRoutes();
    void topChanged(Route* previous, std::optional<Transition> transition);
    /// A picture of the routes as they look now, for a change's transition.
    QPixmap picture();

    std::vector<Route*> m_routes;
    std::vector<std::shared_ptr<NavigatorObserver>> m_observers;
    RouteGenerator m_generator;
    std::unordered_map<std::type_index, std::any> m_attachments;
    /// While a route that enters over a picture is asked for its transition: what it covers.
    std::optional<QPixmap> m_pictureBeforeChange;
    /// The last `picture`, drawn over by the next once its transition has let it go: a picture
    /// of the window is megabytes, and memory the process has not written yet costs a fault a
    /// page, 3-4 ms of the push that takes it at 1,280 by 900 pixels.
    QPixmap m_lastPicture;
};

} // namespace veltram::engine

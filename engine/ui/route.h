#pragma once

#include "engine/runtime/task.h"
#include "engine/ui/transition.h"

#include <QPointer>
#include <QWidget>

#include <any>
#include <functional>
#include <vector>

namespace veltram::engine {

class Navigator;

/// Makes a widget under `parent`, so that its constructor can already look things up above it.
using WidgetBuilder = std::function<QWidget*(QWidget* parent)>;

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

    /// Closes this very route, whatever has been pushed over it; nothing when it has closed.
    void close(std::any result = {});

    /// Finishes when the route has gone, with what it was closed with: none when it was
    /// dismissed, removed or destroyed with its navigator.
    template <typename T>
    Task<std::optional<T>> result() const {
        const std::any value = co_await closed();
        if (!value.has_value())
            co_return std::nullopt;
        co_return std::any_cast<T>(value);
    }
    Task<std::any> closed() const { return m_closed.task(); }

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
    /// Gives the keyboard to whatever in this route had it last, or to the route itself.
    void takeFocus();

    bool event(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    friend class Navigator;

    struct PopGuard {
        QPointer<const QObject> owner;
        std::function<bool()> intercepts;
    };

    bool interceptsPop() const;

    QString m_name;
    Navigator* m_navigator = nullptr;
    Completer<std::any> m_closed;
    std::vector<PopGuard> m_popGuards;
    /// The key being delivered is an arrow; Qt moves the focus for it just as it does for Tab.
    bool m_arrowKey = false;
};

/// The action of a button that closes the route of `context` with that result.
std::function<void()> closing(const QWidget* context, std::any result = {});

} // namespace veltram::engine

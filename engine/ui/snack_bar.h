#pragma once

#include "engine/runtime/task.h"
#include "engine/ui/single_child.h"

#include <QPointer>
#include <QTimer>

#include <chrono>
#include <deque>
#include <functional>
#include <vector>

namespace veltram::engine {

/// A short message at the bottom of the window.
struct SnackBar {
    QString message;
    /// Counted from the moment it is shown; it also ends a snack bar that has an action.
    std::chrono::milliseconds duration = std::chrono::seconds(4);
    QString actionLabel;
    std::function<void()> onAction;
    bool showCloseIcon = false;
    /// What the message speaks of, such as the row it brought back: the bar keeps clear of it.
    QPointer<const QWidget> about;
};

/// Shows snack bars over its child, one at a time and in the order they were asked for.
class SnackBarMessenger : public SingleChild {
    Q_OBJECT

public:
    explicit SnackBarMessenger(QWidget* parent = nullptr);
    ~SnackBarMessenger() override;

    /// The nearest messenger above `context`, or null.
    static SnackBarMessenger* of(const QWidget* context);

    /// Finishes when the snack bar has gone, whichever way.
    Task<> showSnackBar(SnackBar snackBar);
    /// Ends the one on screen; the next in the queue follows.
    void hideCurrentSnackBar();
    /// Ends the one on screen and all that wait.
    void clearSnackBars();

    /// Snack bars float above these descendants, such as the bottom bars of the shell and of a
    /// page, whenever they are visible: above the highest of them.
    void keepAbove(QWidget* widget);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry {
        SnackBar snackBar;
        Completer<> closed;
    };

    void showFirst();
    QWidget* buildBar(const SnackBar& snackBar);
    void placeBar();
    /// Follows the moves of what the bar on screen speaks of, or of nothing.
    void watchAbout(const QWidget* about);

    /// The first one is on screen.
    std::deque<Entry> m_queue;
    QWidget* m_bar = nullptr;
    QTimer m_timer;
    std::vector<QPointer<QWidget>> m_keptClear;
    std::vector<QPointer<QWidget>> m_aboutChain;
};

/// Queues the message on the messenger above `context`, if there is one.
void showSnackBar(const QWidget* context, const QString& message);

} // namespace veltram::engine

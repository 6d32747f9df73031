#pragma once

#include <QObject>

#include <optional>

namespace veltram::engine {

enum class LifecycleState {
    /// On screen and receiving input.
    resumed,
    /// On screen while another program receives the input.
    inactive,
    /// Minimised or hidden.
    hidden,
    /// Suspended by the system.
    paused,
    /// The view is being taken down.
    detached,
};

/// Whether the user is looking at the application.
class Lifecycle : public QObject {
    Q_OBJECT

public:
    static Lifecycle& instance();

    /// None until the window has been shown and activated for the first time.
    std::optional<LifecycleState> state() const { return m_state; }

    /// Called by the view, and by tests in its place. Repeating the current state does nothing.
    void report(LifecycleState state);
    /// Back to "not reported yet", without a signal.
    void reset() { m_state.reset(); }

signals:
    void stateChanged(veltram::engine::LifecycleState state);

private:
    Lifecycle() = default;

    std::optional<LifecycleState> m_state;
};

} // namespace veltram::engine

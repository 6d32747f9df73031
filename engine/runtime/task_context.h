#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace veltram::engine {

/// Values that follow an operation into everything it starts and across all of its awaits.
struct TaskContext {
    /// The record scope the operation is bound to; none follows the active one.
    std::optional<QString> scopeOverride;
    /// The operation applies records received from the service.
    bool importing = false;
    /// The names of the record locks that the operation holds, so that it cannot wait for one of
    /// them: that wait would never end.
    QStringList heldRecordLocks;

    bool operator==(const TaskContext&) const = default;

    /// The context of the code that is running now; empty outside any operation.
    static const TaskContext& current();
    /// Installs `context` and returns the one it replaces.
    static TaskContext exchange(TaskContext context);
};

/// Installs a context until the end of the block. Tasks started meanwhile keep it.
class ScopedContext {
public:
    explicit ScopedContext(TaskContext context)
        : m_previous(TaskContext::exchange(std::move(context))) {}
    ~ScopedContext() { TaskContext::exchange(std::move(m_previous)); }
    Q_DISABLE_COPY_MOVE(ScopedContext)

private:
    TaskContext m_previous;
};

} // namespace veltram::engine

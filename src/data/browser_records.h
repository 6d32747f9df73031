#pragma once

// Several accounts may share a device. The record scope names whose records are current and is
// folded into every personal record key and journal folder name.

#include "engine/runtime/notifier.h"
#include "engine/runtime/serial_queue.h"
#include "engine/runtime/task.h"
#include "platform/files.h"

#include <QString>

#include <memory>

namespace veltram {

/// The scope in force: empty for the owner of the workspace, the profile hash of an account kept
/// separate, "guest" without a chosen profile, "locked" while the workspace is unreadable.
QString activeRecordScope();
/// Only the personal workspace changes the scope.
void setActiveRecordScope(QString scope);

/// The scope the running operation is bound to, else the active one.
QString currentRecordScope();
/// False once the account has changed under a bound operation.
bool isCurrentRecordScopeActive();

/// The key of a record, or the name of a journal's folder, under the current scope.
QString browserRecordKey(const QString& name);

namespace detail {

/// The context of the running operation with another scope and importing flag; the record locks
/// it holds stay.
engine::TaskContext withScope(QString scope, bool importing);

} // namespace detail

/// An operation that, whenever it is run, runs the given one under the scope and the importing
/// flag of this moment: work started under one account never touches another's records.
template <engine::AsyncOperation F>
auto bindBrowserRecordScope(F operation) {
    // Shared with every run, which may outlive the bound operation itself.
    return [scope = currentRecordScope(), importing = engine::TaskContext::current().importing,
            shared = std::make_shared<F>(std::move(operation))] {
        return engine::startWithContext(detail::withScope(scope, importing),
                                        [shared] { return (*shared)(); });
    };
}

/// Runs the operation now, bound to the scope that is active now and outside any import.
template <engine::AsyncOperation F>
engine::TaskOf<F> withActiveRecordScope(F operation) {
    return engine::startWithContext(detail::withScope(activeRecordScope(), false),
                                    std::move(operation));
}

/// Runs the operation now as an import: what it writes is no personal write.
template <engine::AsyncOperation F>
engine::TaskOf<F> importingRecords(F operation) {
    engine::TaskContext context = engine::TaskContext::current();
    context.importing = true;
    return engine::startWithContext(std::move(context), std::move(operation));
}

/// Counts the user's own changes of the records that personal sync carries.
engine::ValueNotifier<int>& personalWrites();
/// Counts the times personal sync has applied records received from the service.
engine::ValueNotifier<int>& importedRecords();

/// Raises `personalWrites`, unless the running operation is an import.
void recordChanged();

namespace detail {

/// The queue of a lock name. It is forgotten when the last holder lets go of it.
std::shared_ptr<engine::SerialQueue> recordLockQueue(const QString& name);

/// The context for an operation under the lock `name`; a StateError when it is held already.
engine::TaskContext holdingRecordLock(const QString& name);

/// The lock `name` of this data folder, taken at once when no other process holds it, else
/// waited for on a worker of its own; it holds for as long as the answer lives.
Task<std::unique_ptr<platform::FileLock>> lockAcrossProcesses(const QString& name);

} // namespace detail

/// Runs the operation once those handed in earlier under the same name have ended, however they
/// ended. The lock holds within this process and is not re-entrant: the operation, and whatever it
/// starts, fails at once with a StateError when it asks for the same name again.
template <engine::AsyncOperation F>
engine::TaskOf<F> withRecordLock(QString name, F operation) {
    engine::TaskContext holding = detail::holdingRecordLock(name);
    const auto queue = detail::recordLockQueue(name);
    const auto outcome = engine::startWithContext(std::move(holding),
                                                  [&] { return queue->run(std::move(operation)); });
    co_return co_await outcome;
}

/// `withRecordLock` that also keeps out the other copies of the application that use this data
/// folder: a second start of the program changes the same records. Once its turn has come here,
/// the operation waits for its turn there too, on a worker, so the UI thread never waits. Locks
/// of different names stay independent across processes as they are within one.
template <engine::AsyncOperation F>
engine::TaskOf<F> withSharedRecordLock(QString name, F operation) {
    return withRecordLock(name,
                          [name, operation = std::move(operation)]() mutable -> engine::TaskOf<F> {
                              const std::unique_ptr<platform::FileLock> held =
                                  co_await detail::lockAcrossProcesses(name);
                              co_return co_await operation();
                          });
}

/// `withSharedRecordLock` under the current scope's key of `name`. The operation is bound to that
/// scope, or after a change of account it would work on records whose lock it does not hold.
template <engine::AsyncOperation F>
engine::TaskOf<F> withBrowserRecordLock(const QString& name, F operation) {
    return withSharedRecordLock(browserRecordKey(name),
                                bindBrowserRecordScope(std::move(operation)));
}

} // namespace veltram

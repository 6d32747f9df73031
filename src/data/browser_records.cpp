#include "data/browser_records.h"

#include <map>

namespace veltram {
namespace {

QString activeScope;

} // namespace

QString activeRecordScope() {
    return activeScope;
}

void setActiveRecordScope(QString scope) {
    activeScope = std::move(scope);
}

QString currentRecordScope() {
    return engine::TaskContext::current().scopeOverride.value_or(activeScope);
}

bool isCurrentRecordScopeActive() {
    return currentRecordScope() == activeScope;
}

QString browserRecordKey(const QString& name) {
    const QString scope = currentRecordScope();
    return scope.isEmpty() ? name : "veltram.profile." + scope + '.' + name;
}

engine::ValueNotifier<int>& personalWrites() {
    static engine::ValueNotifier<int> count;
    return count;
}

engine::ValueNotifier<int>& importedRecords() {
    static engine::ValueNotifier<int> count;
    return count;
}

void recordChanged() {
    if (!engine::TaskContext::current().importing)
        personalWrites().setValue(personalWrites().value() + 1);
}

engine::TaskContext detail::withScope(QString scope, bool importing) {
    engine::TaskContext context = engine::TaskContext::current();
    context.scopeOverride = std::move(scope);
    context.importing = importing;
    return context;
}

engine::TaskContext detail::holdingRecordLock(const QString& name) {
    engine::TaskContext context = engine::TaskContext::current();
    if (context.heldRecordLocks.contains(name))
        throw StateError("Запись уже заблокирована этой же операцией");
    context.heldRecordLocks.append(name);
    return context;
}

std::shared_ptr<engine::SerialQueue> detail::recordLockQueue(const QString& name) {
    static std::map<QString, std::weak_ptr<engine::SerialQueue>> queues;
    if (const auto pending = queues.find(name); pending != queues.end())
        return pending->second.lock();

    const auto forget = [name](const engine::SerialQueue* queue) {
        queues.erase(name);
        delete queue;
    };
    std::shared_ptr<engine::SerialQueue> queue(new engine::SerialQueue, forget);
    queues.emplace(name, queue);
    return queue;
}

} // namespace veltram

#include "data/browser_records.h"

#include "engine/runtime/async.h"
#include "platform/app_paths.h"
#include "platform/service.h"

#include <QCryptographicHash>
#include <QtEndian>

#include <map>

namespace veltram {
namespace {

QString activeScope;

/// One file holds the locks of every name, a byte each: a file a name would pile up for good.
constexpr auto sharedLocksFile = "records.lock";

/// The byte of a name: 62 bits of its digest, so that two names meet by chance next to never.
std::uint64_t lockByteOf(const QString& name) {
    const QByteArray digest = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha256);
    return qFromBigEndian<quint64>(digest.constData()) >> 2;
}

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

Task<std::unique_ptr<platform::FileLock>> detail::lockAcrossProcesses(const QString& name) {
    const QString folder = platform::service<platform::AppPaths>().applicationSupport;
    const QString path = folder + '/' + sharedLocksFile;
    const std::uint64_t byte = lockByteOf(name);
    // Nobody else holds it as a rule, and then it is taken at once, as the store answers an idle
    // read; only a wait for another copy goes to a worker.
    platform::createPrivateFolder(folder);
    if (std::unique_ptr<platform::FileLock> free = platform::FileLock::tryByte(path, byte))
        co_return free;
    const auto waiting = engine::runInBackground(
        [path, byte] { return std::make_unique<platform::FileLock>(path, byte); },
        engine::Worker::dedicated);
    co_return co_await waiting;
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

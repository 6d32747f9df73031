#include "platform/encrypted_store/key_store.h"

#include "engine/runtime/async.h"
#include "platform/encrypted_store/store_error.h"
#include "platform/files.h"

#include <qt6keychain/keychain.h>

namespace veltram::platform {
namespace {

constexpr auto serviceName = "Veltram";

/// A job deletes itself when it has finished. It has no owner, because deleting one that is
/// still running crashes in the callback of the system's library.
template <typename Job>
Job* createJob(QUuid id) {
    auto* job = new Job(serviceName);
    job->setKey("secure-store-" + id.toString(QUuid::Id128));
    return job;
}

/// Starts the job; `succeeded` runs before it is deleted and completes `outcome`.
template <typename T, typename F>
Task<T> runJob(QKeychain::Job* job, Completer<T> outcome, F succeeded) {
    QObject::connect(job, &QKeychain::Job::finished, job, [job, outcome, succeeded] {
        // "Not found" is also how a keyring answers that the user has left locked.
        if (job->error() == QKeychain::NoError)
            succeeded();
        else
            outcome.fail(storeError(StoreFault::keyUnavailable));
    });
    job->start();
    return outcome.task();
}

} // namespace

Task<QByteArray> SystemKeyStore::read(QUuid id) {
    auto* job = createJob<QKeychain::ReadPasswordJob>(id);
    const Completer<QByteArray> key;
    return runJob(job, key,
                  [job, key] { key.complete(QByteArray::fromHex(job->textData().toLatin1())); });
}

Task<> SystemKeyStore::write(QUuid id, QByteArray key) {
    auto* job = createJob<QKeychain::WritePasswordJob>(id);
    // As text, which is found with one request; binary entries are only looked for after it.
    job->setTextData(QString::fromLatin1(key.toHex()));
    const Completer<> written;
    return runJob(job, written, [written] { written.complete(); });
}

Task<QByteArray> FileKeyStore::read(QUuid id) {
    return engine::runInBackground([path = pathOf(id)] {
        if (const std::optional<QByteArray> key = readFile(path))
            return *key;
        throw storeError(StoreFault::keyFileMissing);
    });
}

Task<> FileKeyStore::write(QUuid id, QByteArray key) {
    return engine::runInBackground([path = pathOf(id), key] { writeFileAtomically(path, key); });
}

QString FileKeyStore::pathOf(QUuid id) const {
    return m_folder + '/' + id.toString(QUuid::Id128) + ".key";
}

} // namespace veltram::platform

#include "platform/encrypted_store/keychain.h"

#include <qt6keychain/keychain.h>

namespace veltram::platform {
namespace {

constexpr auto serviceName = "Veltram";

/// A job deletes itself when it has finished. It has no owner, because deleting one that is
/// still running crashes in the callback of the system's library.
template <typename Job>
Job* createJob(const QString& key) {
    auto* job = new Job(serviceName);
    job->setKey(key);
    return job;
}

void read(const QString& key, std::function<void(std::optional<QString>)> done) {
    auto* job = createJob<QKeychain::ReadPasswordJob>(key);
    QObject::connect(job, &QKeychain::Job::finished, job, [job, done = std::move(done)] {
        // "Not found" is also how a keyring answers that the user has left locked.
        done(job->error() == QKeychain::NoError ? std::optional(job->textData()) : std::nullopt);
    });
    job->start();
}

void write(const QString& key, const QString& text, std::function<void(bool)> done) {
    auto* job = createJob<QKeychain::WritePasswordJob>(key);
    job->setTextData(text);
    QObject::connect(job, &QKeychain::Job::finished, job,
                     [job, done = std::move(done)] { done(job->error() == QKeychain::NoError); });
    job->start();
}

} // namespace

const Keychain& linkedKeychain() {
    static constexpr Keychain keychain{read, write};
    return keychain;
}

} // namespace veltram::platform

#if defined(VELTRAM_KEYCHAIN_MODULE)
// data/keychain.so: QtKeychain and the libraries it brings, loaded with the store's first key.
extern "C" Q_DECL_EXPORT veltram::platform::KeychainEntry veltramKeychain;

const veltram::platform::Keychain* veltramKeychain() {
    return &veltram::platform::linkedKeychain();
}
#endif

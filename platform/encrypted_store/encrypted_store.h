#pragma once

#include "platform/encrypted_store/key_store.h"
#include "platform/secure_store.h"

#include <QThreadPool>

#include <atomic>

namespace veltram::platform {

class RecordDatabase;

/// The secure store in a folder of its own, which several processes may use at once.
///
/// It is opened, or created, by its first operation. A new store keeps its master key in
/// `systemKeys`, or in a file when they do not answer, and from then on looks only there. What
/// cannot be opened is left as it is, and the next operation tries again. Operations take effect
/// in the order of their calls, and a change is on the disk when its task ends. The work is done
/// on a thread of the store's, except a read of a short record that finds it idle: nothing is ahead
/// of that read, so it is answered at once.
class EncryptedStore final : public QObject, public SecureStore {
public:
    explicit EncryptedStore(
        QString folder, std::shared_ptr<KeyStore> systemKeys = std::make_shared<SystemKeyStore>());

    Task<std::optional<QString>> read(QString key) override;
    Task<> write(QString key, QString value) override;
    Task<> remove(QString key) override;
    Task<> rename(QString key, QString target) override;
    Task<Listing> list(QString prefix) override;
    Task<QByteArray> listPacked(QString prefix) override;

private:
    using Opening = Task<std::shared_ptr<RecordDatabase>>;

    Opening database();

    template <typename F>
    Task<std::invoke_result_t<F, RecordDatabase&>> run(F operation);
    /// The open database while the worker has nothing to do, else null.
    std::shared_ptr<RecordDatabase> idleDatabase() const;

    QString m_folder;
    std::shared_ptr<KeyStore> m_systemKeys;
    std::optional<Opening> m_opening;
    /// The operations handed to the worker that it has not finished.
    std::atomic<int> m_queued = 0;
    /// One thread, which keeps the order. Destroying it finishes the operations it was given.
    QThreadPool m_worker;
};

} // namespace veltram::platform

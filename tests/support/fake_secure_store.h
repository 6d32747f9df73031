#pragma once

#include "platform/secure_store.h"
#include "platform/service.h"

#include <memory>

namespace veltram::test {

/// A store in memory that, like the real one, answers in a later turn; it can fail and stall.
/// Like the real one, which finishes the operations it was given when it goes, it stays alive
/// under an operation that has passed the gate when the test lets go of it.
class FakeSecureStore : public platform::SecureStore,
                        public std::enable_shared_from_this<FakeSecureStore> {
public:
    Task<std::optional<QString>> read(QString key) override;
    Task<> write(QString key, QString value) override;
    Task<> remove(QString key) override;
    Task<> rename(QString key, QString target) override;
    Task<Listing> list(QString prefix) override;

    /// Operations started from now on wait until the returned completer is completed.
    Completer<> hold();
    /// Later operations run freely again; those already waiting keep waiting.
    void stopHolding() { m_gate.reset(); }

    Records records;
    /// Keys of `records` that fail to read and are listed apart.
    QStringList damaged;
    bool failReads = false;
    bool failWrites = false;
    bool failRemovals = false;

private:
    /// Waits at the gate and for the next turn, and gives what keeps the store alive until the
    /// operation ends: null for a store outside a shared_ptr, which its owner keeps.
    Task<std::shared_ptr<FakeSecureStore>> begin(bool fail);

    std::optional<Completer<>> m_gate;
};

using ScopedFakeSecureStore = platform::ScopedService<platform::SecureStore, FakeSecureStore>;

} // namespace veltram::test

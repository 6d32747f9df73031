#pragma once

#include "platform/secure_store.h"
#include "platform/service.h"

namespace veltram::test {

/// A store in memory that, like the real one, answers in a later turn; it can fail and stall.
class FakeSecureStore : public platform::SecureStore {
public:
    Task<std::optional<QString>> read(QString key) override;
    Task<> write(QString key, QString value) override;
    Task<> remove(QString key) override;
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
    Task<> begin(bool fail);

    std::optional<Completer<>> m_gate;
};

using ScopedFakeSecureStore = platform::ScopedService<platform::SecureStore, FakeSecureStore>;

} // namespace veltram::test

#pragma once

#include "backend/app_backend.h"
#include "engine/runtime/notifier.h"
#include "engine/runtime/task.h"

#include <QStringList>

namespace veltram {

/// The profile hash of an account of the service at `origin`.
QString readerHash(const QString& origin, const QString& accountId);

/// Decides whose journals this device shows, and so sets the active record scope. The journals
/// written while nobody owns the device may be claimed by one account; every other account keeps
/// its records in a scope of its own, named by its profile hash. An account that signs in on a
/// device without an owner chooses once, and meanwhile already works in its own scope.
///
/// Its records are device-wide and never go through the record scope. It lives as long as the
/// process.
class PersonalWorkspace : public engine::ChangeNotifier {
public:
    /// How long reading the records may take before the workspace counts as locked.
    static constexpr std::chrono::milliseconds defaultReadLimit = std::chrono::seconds(15);

    explicit PersonalWorkspace(std::chrono::milliseconds readLimit = defaultReadLimit)
        : m_readLimit(readLimit) {}

    /// Reads the workspace's records and the stored session and sets the scope from them; a store
    /// that cannot be read, or a record that is not as written, locks the workspace. Never fails
    /// and does not notify.
    Task<> prepare();
    /// Has finished at least once.
    bool prepared() const { return m_prepared; }

    /// Works out the pending choice, the remembered profile and the scope for the account that
    /// `backend` holds now. Does not notify.
    virtual void select(const AppBackend& backend);
    /// Claims the device's journals for the account, or records that it starts separately, and
    /// notifies. Nothing when the account needs no choice; a StateError when it is not the one
    /// whose choice is pending, or the choice cannot be made now; the store's failure otherwise.
    Task<> choose(const AppBackend& backend, QString accountId, bool claim);
    /// Claims the device's journals for the account, if it still has to choose.
    Task<> bind(const AppBackend& backend, QString accountId) {
        return choose(backend, std::move(accountId), true);
    }
    /// Reads the records again while the workspace is locked, then notifies.
    Task<> retryOpening();

    /// The workspace's own records could not be read.
    virtual bool locked() const { return m_locked; }
    /// Why, in the words of the store, while locked.
    const std::optional<QString>& failure() const { return m_failure; }
    /// The profile that has yet to choose between claiming the journals and starting separately.
    virtual std::optional<QString> pending() const { return m_pending; }
    /// The records of the scope cannot mix with journals that nobody has claimed.
    bool isolated() const;
    /// A choice is being stored or the records are being read again.
    bool busy() const { return m_busy; }

    const std::optional<QString>& owner() const { return m_owner; }
    const QStringList& separate() const { return m_separate; }
    /// The profile of the session held now, as far as the workspace remembers it.
    const std::optional<QString>& lastProfile() const { return m_lastProfile; }

private:
    struct Records;

    Task<Records> readRecords() const;
    Task<Records> readAll() const;
    void adopt(const Records& records);
    void switchTo(const std::optional<QString>& profile);
    void remember(const QString& profile, const QString& fingerprint);

    bool m_prepared = false;
    std::chrono::milliseconds m_readLimit;
    std::optional<QString> m_owner;
    std::optional<QString> m_separateRecord;
    QStringList m_separate;
    std::optional<QString> m_pending;
    bool m_busy = false;
    std::optional<QString> m_lastProfile;
    std::optional<QString> m_sessionFingerprint;
    bool m_locked = false;
    std::optional<QString> m_failure;
    std::optional<QString> m_lastRecord;
};

} // namespace veltram

#pragma once

// One exchange of the profile's records with the account's copy on the service, and the ledger
// that remembers the last agreement.

#include "backend/app_backend.h"
#include "sync/profile_records.h"
#include "sync/sync_merge.h"

#include <QDateTime>

#include <functional>
#include <optional>

namespace veltram {

/// The run is no longer current, or the client now holds another account.
class SyncAccountChanged : public StateError {
public:
    SyncAccountChanged() : StateError("Аккаунт изменился") {}
};

/// The device's records changed while the exchange ran, or may not be changed now.
class SyncBusy : public StateError {
public:
    SyncBusy() : StateError("Записи изменились во время обмена") {}
};

/// The cloud went back behind the last agreement, or a restore no longer fits.
class StaleBackup : public StateError {
public:
    StaleBackup() : StateError("Версия изменилась") {}
};

/// A write would carry too many records or too large a body.
class SyncTooLarge : public StateError {
public:
    SyncTooLarge() : StateError("Объём записей слишком большой") {}
};

/// A value of the service's answer or of the ledger has the wrong type: a revision that is no
/// whole number, a backups list that is missing or malformed, a record or fingerprint that is no
/// text. Unlike a FormatError it tells of an exchange that could not finish, not of records this
/// version cannot read.
class SyncTypeError : public Error {
public:
    using Error::Error;
};

/// An earlier revision the service keeps.
struct SyncBackup {
    qint64 revision = 0;
    /// Local time.
    QDateTime updated;

    bool operator==(const SyncBackup&) const = default;
};

struct SyncResult {
    qint64 revision = 0;
    QList<SyncBackup> backups;
    QList<SyncConflict> conflicts;
    SyncConflictIds ids;
    /// The exchange changed the device's records.
    bool imported = false;
};

/// The memory of the last agreement of one profile on this device, in the device-wide store.
/// Its writes are never personal writes.
class SyncLedger {
public:
    struct State {
        SyncBase hashes;
        qint64 revision = 0;
        std::optional<QDateTime> time;
    };

    explicit SyncLedger(QString profileHash) : m_hash(std::move(profileHash)) {}

    const QString& profileHash() const { return m_hash; }
    QString key() const { return "veltram.sync.v1." + m_hash; }

    /// Nothing stored reads as no hashes at revision 0; a record of another form is a FormatError,
    /// a revision that is no whole number or a fingerprint that is no text a SyncTypeError.
    Task<State> load() const;
    /// Writes the revision, the time now and the fingerprints of `records`.
    Task<> commit(qint64 revision, SyncRecordMap records) const;
    /// The same with the fingerprints of the records already taken, in the map's order.
    Task<> commit(qint64 revision, SyncFingerprints fingerprints) const;

    Task<bool> enabled() const;
    Task<> setEnabled(bool on) const;
    Task<bool> athleteEnabled() const;
    Task<> setAthleteEnabled(bool on) const;

private:
    QString m_hash;
};

/// One run of personal sync, fixed at construction. Every failure goes to the caller: the
/// exchange's own kinds above, FormatErrors and SyncTypeErrors of the ledger and of answers, the
/// client's ApiException and what the record set raises.
class SyncExchange {
public:
    static constexpr qsizetype maxRecords = 50000;
    static constexpr qsizetype maxBodyBytes = maxSyncBodyBytes;
    /// Attempts of one exchange against a cloud that others keep moving.
    static constexpr int attempts = 3;

    SyncExchange(AppBackend& backend, QString accountId, ProfileRecords records, SyncLedger ledger,
                 std::function<bool()> valid, std::function<bool()> canApply = {},
                 bool athleteView = false);

    Task<SyncResult> run(bool quick, std::optional<SyncResult> previous,
                         std::optional<SyncBackup> restore,
                         std::optional<SyncChoices> choices) const;

    /// The body of a request, in the order the service reads it.
    static Json body(const QString& accountId, const QString& action, bool athleteView,
                     std::optional<qint64> revision, const SyncRecordMap* records);
    /// SyncTooLarge when a body with records, encoded as it is sent, exceeds the limits.
    static void checkSize(const QByteArray& encodedBody, qsizetype records);
    /// The fewest bytes the body can take once encoded, worked out from the texts without
    /// encoding them; the very size unless a text holds half of a surrogate pair. A body whose
    /// least size is over the limit is refused without being made.
    static qsizetype leastBodySize(const QString& accountId, const QString& action,
                                   bool athleteView, std::optional<qint64> revision,
                                   const SyncRecordMap& records, const SyncDigests& digests = {});
    /// The backups of an answer; a missing or malformed list is a SyncTypeError.
    static QList<SyncBackup> backups(const Json& reply);

private:
    Task<SyncResult> exchange(std::optional<SyncBackup> restore, std::optional<SyncResult> previous,
                              std::optional<SyncChoices> choices) const;
    Task<Json> call(QString action, std::optional<qint64> revision,
                    const SyncRecordMap* records) const;
    Task<SyncRecordMap> download(qint64 revision) const;
    void guard() const;
    /// Lets go of what the journals and this process keep of the records' texts for the next run.
    Task<> forget() const;

    AppBackend* m_backend;
    QString m_accountId;
    ProfileRecords m_records;
    SyncLedger m_ledger;
    std::function<bool()> m_valid;
    std::function<bool()> m_canApply;
    bool m_athleteView;
};

} // namespace veltram

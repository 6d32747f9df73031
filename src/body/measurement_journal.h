#pragma once

// The user's body measurements: one document in the scoped encrypted store, which the
// measurements screen changes and the diary, the reports, sync and the workout editor read.

#include "body/body_measurement.h"
#include "engine/runtime/notifier.h"
#include "engine/runtime/task.h"
#include "platform/instant.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <utility>

namespace veltram {

/// Where the journal's document is kept: its text, or none before the first write.
class MeasurementStorage {
public:
    virtual ~MeasurementStorage() = default;

    virtual Task<std::optional<QString>> read() = 0;
    virtual Task<> write(QString text) = 0;
    /// Keeps the text apart and leaves no document behind; the text is kept before it goes. The
    /// key it stays under.
    virtual Task<QString> setAside(QString text) = 0;
    /// Moves a document that cannot be opened any more, as it is stored, under a key of its own,
    /// which it gives.
    virtual Task<QString> setAsideSealed() = 0;
};

/// The document under "veltram.body_measurements.v1" of the record scope of the call; every
/// write is a personal write.
class SecureMeasurementStorage final : public MeasurementStorage {
public:
    Task<std::optional<QString>> read() override;
    Task<> write(QString text) override;
    /// Under "veltram.body_measurements.v1.aside." and the first 16 digits of the text's digest.
    Task<QString> setAside(QString text) override;
    /// Under "veltram.body_measurements.v1.aside." and 16 random digits.
    Task<QString> setAsideSealed() override;

    static QString asideKey(const QString& text);
};

/// What `deleteEntry` took away and what is left.
struct MeasurementDeletion {
    /// The removed record's sync identity, which `restoreEntry` puts back.
    QString identity;
    QList<BodyMeasurement> records;
};

/// Records by their sync identity, in an order of their own; each identity at most once.
using MeasurementsByIdentity = QList<std::pair<QString, BodyMeasurement>>;

/// The body measurement journal.
///
/// The application has one, `platform::service<MeasurementJournal>()`, over the encrypted store;
/// a test installs a fresh one with `platform::ScopedService<MeasurementJournal>`. Every operation
/// works on the journal of the record scope in which it was requested, runs after those requested
/// before it on the same instance and holds the record lock "measurement-journal" of that scope,
/// which every instance takes, so changes never interleave. Lists are newest first, and every
/// record carries its sync identity.
///
/// A document that cannot be read, its text or its sealed record, fails every operation with the
/// FormatError "Не удалось прочитать журнал замеров" and is never overwritten; any other failure
/// of the store passes through.
class MeasurementJournal {
public:
    static constexpr auto recordKey = "veltram.body_measurements.v1";
    static constexpr auto lockName = "measurement-journal";

    explicit MeasurementJournal(
        std::shared_ptr<MeasurementStorage> storage = std::make_shared<SecureMeasurementStorage>());
    ~MeasurementJournal();
    Q_DISABLE_COPY_MOVE(MeasurementJournal)

    static std::shared_ptr<MeasurementJournal> createDefault();

    /// Raised after every write of this instance.
    engine::ValueNotifier<int>& changed();

    Task<QList<BodyMeasurement>> load();
    /// Those of `load` dated from `first` to `last`, both included, in its order: what a screen
    /// of some days shows, without handing years of records about.
    Task<QList<BodyMeasurement>> readDays(QDate first, QDate last);

    /// A new record, created now by the clock.
    Task<QList<BodyMeasurement>> add(MeasurementInput input);
    /// Replaces the record as the caller last saw it; it keeps its id, identity and creation
    /// time. A StateError "Запись больше не существует" when it is gone, and "Замер изменился"
    /// when it was changed meanwhile, as by another device's sync.
    Task<QList<BodyMeasurement>> replace(BodyMeasurement seen, MeasurementInput input);

    /// Removes the record as the caller last saw it: a StateError "Замер изменился" otherwise.
    Task<MeasurementDeletion> deleteEntry(BodyMeasurement seen);
    /// Puts a deleted record back with its id and identity; a StateError "Замер уже существует"
    /// when either is taken or could never have been given out.
    Task<QList<BodyMeasurement>> restoreEntry(BodyMeasurement record, QString identity);

    /// Adds the records of a backup that the journal does not hold yet: a record whose identity is
    /// stored is skipped, and each stored record absorbs one incoming record of the same content
    /// that has no identity. Writes only when something was added. One identity twice in the
    /// backup is the FormatError "В копии повторяется один и тот же замер".
    Task<QList<BodyMeasurement>> importRecords(QList<BodyMeasurement> records);

    /// Every record by its identity, oldest first.
    Task<MeasurementsByIdentity> syncRecords();
    /// Makes the journal `next`, provided it is still `previous` by identities, creation times
    /// and contents (else the StateError "Журнал замеров изменился"). A record of `next` keeps the
    /// id of the stored record with its identity, or takes the next free one.
    Task<> applySynced(MeasurementsByIdentity previous, MeasurementsByIdentity next);

    /// At the user's wish, keeps a document that cannot be read apart, so that the journal starts
    /// again: the key, without the scope, that it stays under in the store; none, and nothing
    /// done, when there is none or it reads well.
    Task<std::optional<QString>> setAsideDamaged();

    /// The weight of the newest record with a weight dated on or before the local day of `at`.
    Task<std::optional<double>> weightOn(Instant at);

    /// What an instance's operations share; they hold it until they end.
    struct State;

private:
    std::shared_ptr<State> m_state;
};

namespace measurement_journal {

/// The content of a record without its id and creation time, as a compact JSON array: the day,
/// the body fat, its method, the sex and the seven metrics, whole numbers without a fraction.
QString signature(const BodyMeasurement& record);

/// Gives every record without an identity one that follows from its content and its place
/// alone, so that reading an old document twice gives the same identities. `records` are newest
/// first.
void fillIdentities(QList<BodyMeasurement>& records);

} // namespace measurement_journal

} // namespace veltram

#include "sync/journal_records.h"

#include "engine/runtime/errors.h"
#include "engine/runtime/text_checks.h"
#include "platform/service.h"

#include <QCryptographicHash>
#include <QSet>

namespace veltram {
namespace {

const QString workoutPrefix = QStringLiteral("workout:");
const QString measurePrefix = QStringLiteral("measure:");
const QString planPrefix = QStringLiteral("plan:");
constexpr const char* reminderKeys[] = {"remindOnPlannedDates", "reminderDays", "reminderStart"};

[[noreturn]] void failRecords() {
    throw FormatError(QStringLiteral("Не удалось проверить записи журналов"));
}

QString planKey(qint64 id) {
    return planPrefix + QString::number(id);
}

bool hasUndoneOwnSet(const WorkoutSession& session) {
    for (const WorkoutExercise& exercise : session.exercises()) {
        for (const WorkoutSet& set : exercise.sets()) {
            if (!set.done())
                return true;
        }
    }
    return false;
}

WorkoutSession decodeWorkout(const QString& key, const Json& value, const QString& text) {
    const WorkoutSession session = WorkoutSession::fromJson(value);
    WorkoutJournal::validateArchive(session);
    if (key != JournalRecords::workoutKey(session.id())
        || canonicalSyncJson(session.toJson()) != text || hasUndoneOwnSet(session))
        failRecords();
    return session;
}

BodyMeasurement decodeMeasurement(const QString& key, Json value, const QString& text) {
    value["id"] = 1;
    const BodyMeasurement measurement = BodyMeasurement::fromJson(value);
    if (canonicalSyncJson(JournalRecords::measureValue(measurement)) != text)
        failRecords();
    return measurement.copyWith({.syncId = key.mid(measurePrefix.size())});
}

PeptidePlan decodePlan(const QString& key, const Json& value, const QString& text) {
    for (const char* name : reminderKeys) {
        if (value.contains(name))
            failRecords();
    }
    const PeptidePlan plan = PeptidePlan::fromJson(value);
    plan.validate();
    if (key != planKey(plan.id()) || canonicalSyncJson(plan.syncJson()) != text)
        failRecords();
    return plan;
}

/// The text before the key's first colon.
QString familyOf(const QString& key) {
    return key.left(key.indexOf(u':'));
}

} // namespace

JournalRecords::JournalRecords()
    : JournalRecords(platform::service<WorkoutJournal>(), platform::service<MeasurementJournal>(),
                     platform::service<PeptideJournal>()) {}

JournalRecords::JournalRecords(WorkoutJournal& workouts, MeasurementJournal& measurements,
                               PeptideJournal& plans)
    : m_workouts(&workouts), m_measurements(&measurements), m_plans(&plans) {}

bool JournalRecords::isKey(const QString& key) {
    static const engine::WholeTextPattern pattern(
        QStringLiteral("(?:workout|measure):[0-9a-f]{64}|plan:[1-9][0-9]{0,15}"));
    if (!pattern.matches(key))
        return false;
    // Sixteen digits reach past what a JSON number keeps exactly: refused here, not in the merge.
    return !key.startsWith(planPrefix) || key.mid(planPrefix.size()).toLongLong() <= maxSyncInteger;
}

QString JournalRecords::workoutKey(const QString& workoutId) {
    return workoutPrefix
           + QString::fromLatin1(
               QCryptographicHash::hash(workoutId.toUtf8(), QCryptographicHash::Sha256).toHex());
}

Json JournalRecords::measureValue(const BodyMeasurement& measurement) {
    const Json stored = measurement.toJson();
    Json record = Json::object();
    for (auto member = stored.begin(); member != stored.end(); ++member) {
        if (member.key() == "id")
            continue;
        if (member.key() != "values") {
            record[member.key()] = *member;
            continue;
        }
        Json values = Json::object();
        for (const BodyMetric metric : enumValues<BodyMetric>()) {
            if (const auto value = measurement.values().value(metric))
                values[enumName(metric).toStdString()] = *value;
        }
        record["values"] = values;
    }
    return record;
}

Task<SyncRecordMap> JournalRecords::read() const {
    SyncRecordMap records;
    const WorkoutHistory history = co_await m_workouts->readHistory();
    if (history.unreadable > 0)
        throw FormatError(QStringLiteral("Не удалось прочитать все тренировки"));
    for (const WorkoutSession& session : history.sessions)
        records.insert(workoutKey(session.id()), canonicalSyncJson(session.toJson()));

    const MeasurementsByIdentity measurements = co_await m_measurements->syncRecords();
    for (const auto& [identity, measurement] : measurements)
        records.insert(measurePrefix + identity, canonicalSyncJson(measureValue(measurement)));

    const QList<PeptidePlan> plans = co_await m_plans->load();
    for (const PeptidePlan& plan : plans)
        records.insert(planKey(plan.id()), canonicalSyncJson(plan.syncJson()));
    co_return records;
}

DecodedJournals JournalRecords::decode(const SyncRecordMap& records) {
    DecodedJournals decoded;
    QSet<QString> identities;
    try {
        for (const auto& [key, text] : records) {
            if (!isKey(key))
                failRecords();
            const Json value = decodeJson(text);
            if (!value.is_object())
                failRecords();
            if (key.startsWith(workoutPrefix)) {
                const WorkoutSession session = decodeWorkout(key, value, text);
                decoded.workouts.insert_or_assign(session.id(), session);
            } else if (key.startsWith(measurePrefix)) {
                const QString identity = key.mid(measurePrefix.size());
                decoded.measurements.append({identity, decodeMeasurement(key, value, text)});
            } else {
                const PeptidePlan plan = decodePlan(key, value, text);
                decoded.plans.append({plan.id(), plan});
            }
        }
    } catch (const Error&) {
        failRecords();
    } catch (const nlohmann::json::exception&) {
        failRecords();
    }
    return decoded;
}

Task<> JournalRecords::apply(SyncRecordMap before, SyncRecordMap after) const {
    const DecodedJournals previous = decode(before);
    const DecodedJournals next = decode(after);
    const SyncRecordMap current = co_await read();
    if (!(current == before))
        throw StateError(QStringLiteral("Записи на этом устройстве изменились"));

    QSet<QString> changed;
    for (const QString& key : before.changedIn(after))
        changed.insert(familyOf(key));
    if (changed.contains(QStringLiteral("workout")))
        co_await m_workouts->applySynced(previous.workouts, next.workouts);
    if (changed.contains(QStringLiteral("measure")))
        co_await m_measurements->applySynced(previous.measurements, next.measurements);
    if (changed.contains(QStringLiteral("plan")))
        co_await m_plans->applySynced(previous.plans, next.plans);
}

} // namespace veltram

#include "medications/plan_sync_journal.h"

#include "engine/runtime/text_checks.h"
#include "platform/service.h"

namespace veltram {
namespace {

const QString prefix = QStringLiteral("plan:");
/// What stays on the device: a plan arrives without them.
constexpr const char* reminderKeys[] = {"remindOnPlannedDates", "reminderDays", "reminderStart"};

QString keyOf(qint64 id) {
    return prefix + QString::number(id);
}

} // namespace

bool PlanSyncJournal::owns(const QString& key) const {
    static const engine::WholeTextPattern pattern(QStringLiteral("plan:[1-9][0-9]{0,15}"));
    if (!pattern.matches(key))
        return false;
    // Sixteen digits reach past what a JSON number keeps exactly: refused here, not in the merge.
    return key.mid(prefix.size()).toLongLong() <= maxSyncInteger;
}

PeptideJournal& PlanSyncJournal::journal() const {
    return m_plans ? *m_plans : platform::service<PeptideJournal>();
}

Task<SyncRecordMap> PlanSyncJournal::read() {
    SyncRecordMap records;
    const QList<PeptidePlan> plans = co_await journal().load();
    for (const PeptidePlan& plan : plans)
        records.insert(keyOf(plan.id()), canonicalSyncJson(plan.syncJson()));
    co_return records;
}

PeptidePlansById PlanSyncJournal::decode(const SyncRecordMap& records) {
    return decodeSyncRecords(syncJournalRefused, [&] {
        PeptidePlansById plans;
        for (const auto& [key, text] : records) {
            const Json value = decodeJson(text);
            if (!value.is_object())
                throw FormatError(QString());
            for (const char* name : reminderKeys) {
                if (value.contains(name))
                    throw FormatError(QString());
            }
            const PeptidePlan plan = PeptidePlan::fromJson(value);
            plan.validate();
            if (key != keyOf(plan.id()) || canonicalSyncJson(plan.syncJson()) != text)
                throw FormatError(QString());
            plans.append({plan.id(), plan});
        }
        return plans;
    });
}

void PlanSyncJournal::validate(const SyncRecordMap& records) const {
    decode(records);
}

Task<> PlanSyncJournal::apply(SyncRecordMap before, SyncRecordMap after) {
    const PeptidePlansById previous = decode(before);
    const PeptidePlansById next = decode(after);
    const SyncRecordMap current = co_await read();
    if (!(current == before))
        throw StateError(QString::fromUtf8(syncJournalChanged));
    if (!(before == after))
        co_await journal().applySynced(previous, next);
}

} // namespace veltram

/*
 * Turns the plans of a peptide journal into text records keyed by plan id, and turns changed
 * record sets back into plans for that journal. Reading writes each plan as canonical text;
 * decoding rebuilds the plan and accepts the record only if writing it again gives the same text.
 * Applying a change decodes both states, compares the journal with the expected one and only then
 * passes the plans on. The preview takes a separate path: it reads the record's JSON directly and
 * never builds a plan.
 */
#include "medications/plan_sync_journal.h"

#include "engine/runtime/text_checks.h"
#include "platform/service.h"

namespace veltram {
namespace {

// The pattern in owns() spells this prefix out again, so the two have to change together.
const QString prefix = QStringLiteral("plan:");
/// What stays on the device: a plan arrives without them.
constexpr const char* reminderKeys[] = {"remindOnPlannedDates", "reminderDays", "reminderStart"};

QString keyOf(qint64 id) {
    return prefix + QString::number(id);
}

using namespace sync_format;

// Amount and pen units are looked up independently, so a dose may show both, one or neither. The
// caller names the amount's member because a plan keeps it under "dose" and a taken record under
// "amount".
QString doseText(const Json& object, std::string_view amount) {
    std::optional<QString> value;
    if (const Json& quantity = jsonMember(object, amount); !quantity.is_null()) {
        const Json& unit = jsonMember(object, "unit");
        const QString unitLabel = unit.is_null() ? QString() : label(member<PeptideUnit>(unit));
        // Without a unit the label is empty, and trimming removes the space left after the number.
        value = (number(quantity) + u' ' + unitLabel).trimmed();
    }
    std::optional<QString> pen;
    if (const Json& units = jsonMember(object, "penUnits"); !units.is_null())
        pen = number(units) + QStringLiteral(" ед. ручки");
    return join({value, pen});
}

// Fields are appended in the order they are shown. An absent or null member adds no row, so a
// sparse record gives a shorter list and not an error.
void planFields(const Json& plan, SyncFields& fields) {
    const auto present = [&](std::string_view name) { return !jsonMember(plan, name).is_null(); };
    if (present("kind"))
        fields.append({QStringLiteral("Дневник"), jsonMember(plan, "kind") == Json("medication")
                                                      ? QStringLiteral("Препараты")
                                                      : QStringLiteral("Пептиды")});
    if (present("dose")) {
        // A present dose can still come out as empty text, and then the row is left out.
        if (const QString dose = doseText(plan, "dose"); !dose.isEmpty())
            fields.append({QStringLiteral("Доза"), dose});
    }
    if (present("halfLifeHours"))
        fields.append({QStringLiteral("Полувыведение"),
                       number(jsonMember(plan, "halfLifeHours")) + QStringLiteral(" ч")});
    if (present("intervalDays"))
        fields.append({QStringLiteral("Интервал"),
                       asText(jsonMember(plan, "intervalDays")) + QStringLiteral(" дн.")});
    if (present("start"))
        fields.append({QStringLiteral("Начало"), date(jsonMember(plan, "start"))});
    if (present("scheduleEnabled"))
        fields.append({QStringLiteral("Расписание"), flag(plan, "scheduleEnabled")
                                                         ? QStringLiteral("Включено")
                                                         : QStringLiteral("Выключено")});
    if (const auto label = textOf(plan, "scheduleLabel"))
        fields.append({QStringLiteral("План"), *label});
    if (const Json& records = jsonMember(plan, "records"); records.is_array()) {
        fields.append({QStringLiteral("Записей"), QString::number(records.size())});
        // Counts only the entries that are objects, while the total above is the size of the whole
        // array.
        int k = 0;
        for (const Json& record : records) {
            if (record.is_object())
                fields.append({QStringLiteral("Приём ") + QString::number(++k),
                               join({date(jsonMember(record, "at")), doseText(record, "amount")})});
        }
    }
    if (const Json& planned = jsonMember(plan, "plannedDates"); planned.is_array()) {
        int k = 0;
        for (const Json& item : planned)
            fields.append({QStringLiteral("По плану ") + QString::number(++k), date(item)});
    }
}

} // namespace

// The pattern refuses zero, signs and leading zeros, so an id has a single spelling as a key.
bool PlanSyncJournal::owns(const QString& key) const {
    static const engine::WholeTextPattern pattern(QStringLiteral("plan:[1-9][0-9]{0,15}"));
    if (!pattern.matches(key))
        return false;
    // Sixteen digits reach past what a JSON number keeps exactly: refused here, not in the merge.
    return key.mid(prefix.size()).toLongLong() <= maxSyncInteger;
}

// Resolved at each call; a journal given to the constructor is borrowed and has to outlive this
// object.
PeptideJournal& PlanSyncJournal::journal() const {
    return m_plans ? *m_plans : platform::service<PeptideJournal>();
}

Task<SyncRecordMap> PlanSyncJournal::read() {
    SyncRecordMap records;
    const QList<PeptidePlan> plans = co_await journal().load();
    // The text has to be canonical because apply() and decode() compare records as text, not as
    // plans.
    for (const PeptidePlan& plan : plans)
        records.insert(keyOf(plan.id()), canonicalSyncJson(plan.syncJson()));
    co_return records;
}

PeptidePlansById PlanSyncJournal::decode(const SyncRecordMap& records) {
    // The errors thrown inside carry no text of their own; the message for the caller is the one
    // handed to the wrapper here.
    return decodeSyncRecords(syncJournalRefused, [&] {
        PeptidePlansById plans;
        for (const auto& [key, text] : records) {
            const Json value = decodeJson(text);
            if (!value.is_object())
                throw FormatError(QString());
            // The presence of the key is enough to refuse the record, whatever its value, even
            // null.
            for (const char* name : reminderKeys) {
                if (value.contains(name))
                    throw FormatError(QString());
            }
            const PeptidePlan plan = PeptidePlan::fromJson(value);
            plan.validate();
            // The key must agree with the id inside: a plan with id 8 stored under "plan:7" is
            // refused. The text must also equal what read() would write for this plan, otherwise
            // the comparison in apply() would see a difference where the plans are the same.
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
    // Both states are decoded before the journal is read or changed, so one bad record in either
    // refuses the whole change.
    const PeptidePlansById previous = decode(before);
    const PeptidePlansById next = decode(after);
    const SyncRecordMap current = co_await read();
    if (!(current == before))
        throw StateError(QString::fromUtf8(syncJournalChanged));
    if (!(before == after))
        co_await journal().applySynced(previous, next);
}

QString PlanSyncJournal::label(const QString&) const {
    return QStringLiteral("Схема и записи приёма");
}

SyncPreview PlanSyncJournal::preview(const QString&, const Json& record) const {
    SyncPreview preview;
    planFields(record, preview.fields);
    preview.title = textOf(record, "name").value_or(QString());
    return preview;
}

} // namespace veltram

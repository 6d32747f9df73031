#include "medications/peptide_journal.h"

#include "data/journal_documents_native.h"
#include "engine/runtime/serial_queue.h"
#include "platform/clock.h"

#include <algorithm>
#include <functional>
#include <unordered_map>
#include <unordered_set>

namespace veltram {

struct PeptideJournal::State {
    /// The chain of pending operations.
    engine::SerialQueue tail;
};

namespace {

using Plans = QList<PeptidePlan>;
/// A change of the stored plans, made off the UI thread at the moment given.
using Change = std::function<Plans(Plans, Instant now)>;
using Journal = std::shared_ptr<PeptideJournal::State>;

constexpr auto folderName = "peptides-v1";
constexpr auto documentName = "journal.json";

constexpr auto unreadable = "Не удалось прочитать журнал введений";
constexpr auto planChanged = "Схема изменилась";

[[noreturn]] void conflict(const char* message) {
    throw StateError(QString::fromUtf8(message));
}

[[noreturn]] void refuse(const char* message) {
    throw ArgumentError(QString::fromUtf8(message));
}

JournalDocuments documents() {
    return JournalDocuments(browserRecordKey(folderName), true);
}

/// The plans of a readable document, checked as if each were stored anew.
Plans plansOf(const Json& document) {
    try {
        const Json& list = jsonMember(document, "plans");
        if (!document.is_object() || jsonMember(document, "version") != 1 || !list.is_array())
            throw FormatError(unreadable);
        Plans plans;
        plans.reserve(std::ssize(list));
        std::unordered_set<qint64> ids;
        for (const Json& item : list) {
            if (!item.is_object())
                throw FormatError(unreadable);
            PeptidePlan plan = PeptidePlan::fromJson(item);
            plan.validate();
            if (!ids.insert(plan.id()).second)
                throw FormatError(unreadable);
            plans.append(std::move(plan));
        }
        return plans;
    } catch (const Error&) {
        // Whatever is wrong with it, the user learns one thing: the journal cannot be read.
        throw FormatError(unreadable);
    } catch (const nlohmann::json::exception&) {
        throw FormatError(unreadable);
    }
}

QString documentText(const Plans& plans) {
    Json list = Json::array();
    list.get_ref<Json::array_t&>().reserve(size_t(plans.size()));
    for (const PeptidePlan& plan : plans)
        list.push_back(plan.toJson());
    Json document = Json::object();
    document.emplace("version", 1);
    document.emplace("plans", std::move(list));
    return encodeJson(document);
}

/// None before the first write. File system failures pass unchanged.
Task<Plans> readPlans(JournalDocuments journal) {
    std::optional<Plans> plans;
    try {
        plans = co_await journal.readJson(documentName, plansOf);
    } catch (const FormatError&) {
        // Bytes that are no UTF-8 JSON.
        throw FormatError(unreadable);
    }
    co_return plans.value_or(Plans());
}

/// Reads the plans and, with a change, writes what it gives, in the operation's turn and under
/// the lock of the folder of the scope current now.
Task<Plans> access(Journal journal, std::optional<Change> change) {
    const JournalDocuments folder = documents();
    const auto operation = [folder, change]() -> Task<Plans> {
        Plans plans = co_await readPlans(folder);
        if (!change)
            co_return plans;
        const Instant now = platform::now();
        const auto apply = [&] {
            Plans changed = (*change)(std::move(plans), now);
            QString text = documentText(changed);
            return std::pair(std::move(changed), std::move(text));
        };
        auto [changed, text] = co_await engine::runInBackground(apply);
        co_await folder.write(documentName, std::move(text));
        co_return changed;
    };
    co_return co_await journal->tail.run([&] { return folder.exclusive(operation); });
}

std::optional<qsizetype> indexOf(const Plans& plans, qint64 id) {
    const auto found = std::ranges::find(plans, id, &PeptidePlan::id);
    return found == plans.end() ? std::nullopt : std::optional(found - plans.begin());
}

/// Puts a changed plan in the place of the one it changes, once it is known to be valid.
void replaceAt(Plans& plans, qsizetype index, const PeptidePlan& plan) {
    plan.validate();
    plans[index] = plan;
}

QString textWithoutRecords(const PeptidePlan& plan) {
    return jsonTextOf(plan.withRecords({}));
}

Plans changeDose(Plans plans, qint64 planId, std::optional<Instant> replaced, PeptideDose dose,
                 Instant now) {
    const auto index = indexOf(plans, planId);
    if (!index)
        conflict("Схема уже удалена");
    QList<PeptideDose> records = plans[*index].records();
    if (replaced) {
        const auto record = std::ranges::find(records, *replaced, &PeptideDose::at);
        if (record == records.end())
            conflict("Запись уже изменена или удалена");
        records.erase(record);
    }
    if (dose.at() > now)
        refuse("Дата введения ещё не наступила");
    records.append(dose);
    replaceAt(plans, *index, plans[*index].withRecords(std::move(records)));
    return plans;
}

Plans changePlan(Plans plans, const PeptidePlan& seen, bool restore) {
    const auto index = indexOf(plans, seen.id());
    if (restore) {
        if (index)
            conflict("Схема уже существует");
        seen.validate();
        plans.append(seen);
    } else {
        if (!index || jsonTextOf(plans[*index]) != jsonTextOf(seen))
            conflict(planChanged);
        plans.removeAt(*index);
    }
    return plans;
}

Plans changeRecord(Plans plans, const PeptidePlan& seen, const PeptideDose& dose, bool restore) {
    const auto index = indexOf(plans, seen.id());
    // Records come and go elsewhere; what matters is that the plan itself is the one seen.
    if (!index || textWithoutRecords(plans[*index]) != textWithoutRecords(seen))
        conflict(planChanged);
    QList<PeptideDose> records = plans[*index].records();
    if (restore) {
        // An undo puts back what was taken, whenever that was.
        records.append(dose);
    } else {
        const QString text = jsonTextOf(dose);
        const auto record = std::ranges::find(
            records, text, [](const PeptideDose& stored) { return jsonTextOf(stored); });
        if (record == records.end())
            conflict("Запись уже изменилась");
        records.erase(record);
    }
    replaceAt(plans, *index, plans[*index].withRecords(std::move(records)));
    return plans;
}

Plans storePlan(Plans plans, const PeptidePlan& plan) {
    if (const auto index = indexOf(plans, plan.id())) {
        // A dose recorded while the plan was being edited stays.
        replaceAt(plans, *index, plan.withRecords(plans[*index].records()));
    } else {
        plan.validate();
        plans.append(plan);
    }
    return plans;
}

bool isMedicationSchedule(const PeptidePlan& plan) {
    return plan.kind() == TrackerKind::medication && plan.plannedDates();
}

Plans storeSchedules(Plans plans, const QList<PeptidePlan>& given) {
    std::unordered_set<qint64> ids;
    for (const PeptidePlan& plan : given) {
        if (!isMedicationSchedule(plan) || !ids.insert(plan.id()).second)
            refuse("Проверьте схемы для сохранения");
        const auto index = indexOf(plans, plan.id());
        if (!index) {
            plan.validate();
            plans.append(plan);
            continue;
        }
        const PeptidePlan& stored = plans[*index];
        if (!isMedicationSchedule(stored) || stored.profileId() != plan.profileId())
            conflict("В журнале уже есть другая схема с этим номером");
        replaceAt(plans, *index, plan.withRecords(stored.records(), stored));
    }
    return plans;
}

Plans replaceBySynced(const Plans& stored, const PeptidePlansById& base,
                      const PeptidePlansById& synced) {
    std::unordered_map<qint64, QString> seen;
    for (const auto& [id, plan] : base)
        seen.emplace(id, encodeJson(plan.syncJson()));
    const bool unchanged =
        stored.size() == base.size() && std::ranges::all_of(stored, [&](const PeptidePlan& plan) {
            const auto known = seen.find(plan.id());
            return known != seen.end() && known->second == encodeJson(plan.syncJson());
        });
    if (!unchanged)
        conflict("Журнал изменился");

    // Whatever sync received is checked as any plan from outside: one bad plan must not make
    // the whole journal unreadable.
    std::unordered_map<qint64, const PeptidePlan*> incoming;
    for (const auto& [id, plan] : synced) {
        if (id != plan.id() || !incoming.emplace(id, &plan).second)
            refuse("Схема из синхронизации не совпадает со своим номером");
    }
    Plans next;
    for (const PeptidePlan& plan : stored) {
        if (const auto found = incoming.find(plan.id()); found != incoming.end())
            next.append(preserveReminders(*found->second, plan));
    }
    for (const auto& [id, plan] : synced) {
        if (!indexOf(stored, id))
            next.append(plan);
    }
    for (const PeptidePlan& plan : next)
        plan.validate();
    return next;
}

Task<std::optional<QString>> setAside(Journal journal) {
    const JournalDocuments folder = documents();
    const auto operation = [folder]() -> Task<std::optional<QString>> {
        return folder.setAsideUnreadable(documentName,
                                         [folder]() -> Task<> { co_await readPlans(folder); });
    };
    co_return co_await journal->tail.run([&] { return folder.exclusive(operation); });
}

} // namespace

PeptideJournal::PeptideJournal() : m_state(std::make_shared<State>()) {}

PeptideJournal::~PeptideJournal() = default;

std::shared_ptr<PeptideJournal> PeptideJournal::createDefault() {
    return std::make_shared<PeptideJournal>();
}

Task<QList<PeptidePlan>> PeptideJournal::load() {
    return access(m_state, std::nullopt);
}

Task<QList<PeptidePlan>> PeptideJournal::addDose(qint64 planId, PeptideDose dose) {
    return access(m_state, [=](Plans plans, Instant now) {
        return changeDose(std::move(plans), planId, std::nullopt, dose, now);
    });
}

Task<QList<PeptidePlan>> PeptideJournal::replaceDose(qint64 planId, Instant replaced,
                                                     PeptideDose dose) {
    return access(m_state, [=](Plans plans, Instant now) {
        return changeDose(std::move(plans), planId, replaced, dose, now);
    });
}

Task<QList<PeptidePlan>>
PeptideJournal::changeEntry(PeptidePlan seen, std::optional<PeptideDose> dose, bool restore) {
    return access(m_state, [=](Plans plans, Instant /*now*/) {
        return dose ? changeRecord(std::move(plans), seen, *dose, restore)
                    : changePlan(std::move(plans), seen, restore);
    });
}

Task<QList<PeptidePlan>> PeptideJournal::savePlan(PeptidePlan plan) {
    return access(m_state,
                  [=](Plans plans, Instant /*now*/) { return storePlan(std::move(plans), plan); });
}

Task<QList<PeptidePlan>> PeptideJournal::importSchedules(QList<PeptidePlan> plans) {
    return access(m_state, [given = std::move(plans)](Plans stored, Instant /*now*/) {
        return storeSchedules(std::move(stored), given);
    });
}

Task<QList<PeptidePlan>> PeptideJournal::applySynced(PeptidePlansById base,
                                                     PeptidePlansById synced) {
    return access(m_state, [base = std::move(base), synced = std::move(synced)](const Plans& stored,
                                                                                Instant /*now*/) {
        return replaceBySynced(stored, base, synced);
    });
}

Task<std::optional<QString>> PeptideJournal::setAsideDamaged() {
    return setAside(m_state);
}

PeptidePlan preserveReminders(const PeptidePlan& synced, const PeptidePlan& local) {
    if (!local.reminderDays() && !local.remindOnPlannedDates())
        return synced;
    PeptidePlan::Fields fields = synced.fields();
    // Reminders on dates that changed elsewhere would ring at times the user never chose.
    fields.remindOnPlannedDates = local.remindOnPlannedDates() && synced.scheduleEnabled()
                                  && local.plannedDates() == synced.plannedDates();
    fields.reminderDays = local.reminderDays();
    fields.reminderStart = local.reminderDays()
                               ? std::optional(local.reminderStart().value_or(local.start()))
                               : std::nullopt;
    PeptidePlan kept(std::move(fields));
    kept.validate();
    return kept;
}

Task<> PeptideReminders::syncReminders() const {
    co_return;
}

Task<bool> PeptideReminders::requestPermission() const {
    co_return false;
}

Task<> PeptideReminders::openNotificationSettings() const {
    co_return;
}

} // namespace veltram

#include "energy/daily_energy_journal.h"

#include "data/browser_records_native.h"
#include "data/calendar_dates.h"
#include "data/identifiers.h"
#include "engine/runtime/async.h"
#include "engine/runtime/serial_queue.h"

#include <QMutex>

namespace veltram {

namespace {

/// The canonical text of each record by its key, with the text it was made of; none for a day
/// without entries.
using CanonicalTexts = QHash<QString, std::pair<QString, std::optional<QString>>>;

} // namespace

struct DailyEnergyJournal::State {
    explicit State(std::shared_ptr<EnergyJournalStorage> storage) : storage(std::move(storage)) {}

    std::shared_ptr<EnergyJournalStorage> storage;
    /// What the last listing's records read as. A record's canonical text follows from its key
    /// and text alone, so a record stored in the same text is not decoded again, whoever wrote
    /// it and in whichever scope. Shared with the workers.
    QMutex canonicalLock;
    std::shared_ptr<const CanonicalTexts> canonical;
};

namespace {

using Journal = std::shared_ptr<DailyEnergyJournal::State>;

constexpr auto malformedRecord = "Некорректные данные в дневнике энергии";
constexpr auto malformedDate = "Некорректная дата в дневнике энергии";

/// The shape that personal sync takes for a day's key; whether the date exists is the record's
/// own check.
bool hasDayKeyShape(const QString& key) {
    // Every key of the profile's store is tested when the journal lists its own: by hand, not
    // by a pattern.
    const QLatin1StringView prefix(DailyEnergyJournal::dayKeyPrefix);
    if (key.size() != prefix.size() + 10 || !key.startsWith(prefix))
        return false;
    for (qsizetype at = 0; at < 10; ++at) {
        const QChar c = key[prefix.size() + at];
        if (at == 4 || at == 7 ? c != u'-' : !(c >= u'0' && c <= u'9'))
            return false;
    }
    return true;
}

bool isJournalKey(const QString& key) {
    return key == QLatin1StringView(DailyEnergyJournal::profileKey) || hasDayKeyShape(key);
}

/// The scoped encrypted store: every key named through the record scope, every change a
/// personal write.
class SecureEnergyStorage : public EnergyJournalStorage {
public:
    Task<std::optional<QString>> read(QString key) override { return storage.read(key); }
    Task<> write(QString key, QString text) override { return storage.write(key, text); }
    Task<> remove(QString key) override { return storage.remove(key); }
    Task<> rename(QString key, QString target) override { return storage.rename(key, target); }
    Task<Listing> list() override { return SyncStorage::matching(storage, isJournalKey); }

private:
    static constexpr auto storage = ProfileSecureStorage::scoped();
};

/// One chain for the whole process, however many journals there are.
engine::SerialQueue& chain() {
    static engine::SerialQueue queue;
    return queue;
}

/// Runs after every operation handed in before, whatever became of it, under the scope of the
/// call and the journal's lock of that scope. What fails for another reason than the journal's
/// own is a failure of the storage.
template <engine::AsyncOperation F>
engine::TaskOf<F> queued(F operation) {
    return chain().run(
        bindBrowserRecordScope([operation = std::move(operation)]() -> engine::TaskOf<F> {
            const auto locked = withBrowserRecordLock(DailyEnergyJournal::recordLock, operation);
            try {
                co_return co_await locked;
            } catch (const EnergyJournalException&) {
                throw;
            } catch (const CancelledError&) {
                throw;
            } catch (const PlatformError& failure) {
                // A record the store cannot open is no failure of the store: trying again never
                // opens it.
                if (failure.code() == QLatin1StringView(platform::damagedRecordCode))
                    throw EnergyJournalException::unreadable();
                throw EnergyJournalException::unavailable();
            } catch (...) {
                // The journal's boundary: whatever else the store throws, the day is unavailable.
                throw EnergyJournalException::unavailable();
            }
        }));
}

void checkDate(QDate date) {
    if (!date.isValid() || date.year() < 1 || date.year() > 9999)
        throw ArgumentError(malformedDate);
}

/// The "data" of a stored envelope; a FormatError unless it is {"version":1,"data":{...}}.
Json unwrap(const QString& text) {
    const Json envelope = decodeJson(text);
    const Json& version = jsonMember(envelope, "version");
    const Json& data = jsonMember(envelope, "data");
    if (!envelope.is_object() || !version.is_number_integer() || version != 1 || !data.is_object())
        throw FormatError(malformedRecord);
    return data;
}

EnergyDay decodeDay(const QString& text, QDate date) {
    EnergyDay day = EnergyDay::fromJson(unwrap(text));
    // A day under another date's key is never that date's.
    if (day.date() != date)
        throw FormatError(malformedDate);
    return day;
}

/// The canonical text of a stored or received record under its key; none for a day without
/// entries. A FormatError with the broken rule's sentence otherwise.
std::optional<QString> canonicalRecord(const QString& key, const QString& text) {
    if (key == QLatin1StringView(DailyEnergyJournal::profileKey))
        return DailyEnergyJournal::encodeRecord(EnergyProfile::fromJson(unwrap(text)).toJson());
    const std::optional<QDate> date = DailyEnergyJournal::dateOfKey(key);
    if (!date) {
        if (hasDayKeyShape(key))
            throw FormatError(malformedDate);
        throw FormatError("Неизвестная запись дневника энергии");
    }
    const EnergyDay day = decodeDay(text, *date);
    if (!day.hasEntries())
        return std::nullopt;
    return DailyEnergyJournal::encodeRecord(day.toJson());
}

/// Whatever is wrong with a stored value, the journal says it cannot be read.
template <typename F>
auto readStored(F read) {
    try {
        return read();
    } catch (const Error&) {
        throw EnergyJournalException::unreadable();
    } catch (const nlohmann::json::exception&) {
        throw EnergyJournalException::unreadable();
    }
}

Task<std::optional<EnergyDay>> readStoredDay(Journal journal, QDate date) {
    const std::optional<QString> text =
        co_await journal->storage->read(DailyEnergyJournal::dayKey(date));
    if (!text)
        co_return std::nullopt;
    co_return readStored([&] { return decodeDay(*text, date); });
}

struct StoredRecords {
    /// The readable ones with entries, canonical. Shared: every await up the chain of the queue
    /// and the lock, which keep their tasks, would copy years of days on the UI thread, and the
    /// last holder lets go of them on a worker.
    std::shared_ptr<const EnergyRecords> canonical;
    /// Every key that holds a record.
    QStringList keys;
};

/// What `then` makes, on a worker, of the records and the canonical text of each in their order,
/// by `canonicalRecord` (whose failures pass on) where the journal's last listing did not meet the
/// same text under the key. Years of days take long to decode, write again, copy and let go of:
/// the worker does it all, and lets go there of the records and of what the last listing left.
template <typename Records, typename Then>
Task<std::invoke_result_t<Then&, const Records&, std::vector<std::optional<QString>>>>
canonicalTexts(Journal journal, Records records, Then then) {
    std::shared_ptr<const CanonicalTexts> known;
    {
        const QMutexLocker lock(&journal->canonicalLock);
        known = std::exchange(journal->canonical, nullptr);
    }
    using Made = std::invoke_result_t<Then&, const Records&, std::vector<std::optional<QString>>>;
    using Result = std::pair<Made, std::shared_ptr<CanonicalTexts>>;
    Task<Result> working = engine::runInBackground(
        [given = std::move(records), before = std::move(known), then = std::move(then)]() mutable {
            // Moved out of the function, which is let go of on the UI thread.
            const Records all = std::move(given);
            const std::shared_ptr<const CanonicalTexts> last = std::move(before);
            std::vector<std::optional<QString>> texts;
            texts.reserve(all.size());
            auto cache = std::make_shared<CanonicalTexts>();
            cache->reserve(qsizetype(all.size()));
            for (const auto& [key, text] : all) {
                std::optional<QString> canonical;
                const auto found = last ? last->constFind(key) : CanonicalTexts::const_iterator();
                if (last && found != last->cend() && found->first == text) {
                    canonical = found->second;
                } else {
                    canonical = canonicalRecord(key, text);
                    // Stored records are canonical already: they share the one text.
                    if (canonical == text)
                        canonical = text;
                }
                cache->insert(key, {text, canonical});
                texts.push_back(std::move(canonical));
            }
            return Result(then(all, std::move(texts)), std::move(cache));
        });
    Result result = co_await working;
    {
        const QMutexLocker lock(&journal->canonicalLock);
        journal->canonical = std::move(result.second);
    }
    co_return std::move(result.first);
}

/// The records with entries under their canonical texts, in the records' order.
template <typename Records>
EnergyRecords withEntries(const Records& records,
                          const std::vector<std::optional<QString>>& texts) {
    EnergyRecords canonical;
    std::size_t index = 0;
    for (const auto& record : records) {
        if (const std::optional<QString>& text = texts.at(index++))
            canonical.emplace_hint(canonical.end(), record.first, *text);
    }
    return canonical;
}

Task<StoredRecords> readAllStored(Journal journal) {
    EnergyJournalStorage::Listing listing = co_await journal->storage->list();
    if (!listing.damaged.isEmpty())
        throw EnergyJournalException::unreadable();
    const auto made = [](const EnergyRecords& records,
                         const std::vector<std::optional<QString>>& texts) {
        StoredRecords stored;
        stored.keys.reserve(qsizetype(records.size()));
        for (const auto& record : records)
            stored.keys.append(record.first);
        stored.canonical = engine::freedOnWorker(withEntries(records, texts));
        return stored;
    };
    try {
        co_return co_await canonicalTexts(journal, std::move(listing.records), made);
    } catch (const Error&) {
        // Whatever is wrong with a stored value, the journal says it cannot be read.
        throw EnergyJournalException::unreadable();
    } catch (const nlohmann::json::exception&) {
        throw EnergyJournalException::unreadable();
    }
}

} // namespace

EnergyJournalException EnergyJournalException::unavailable() {
    return EnergyJournalException(
        "Не удалось открыть защищённое хранилище дневника. Попробуйте ещё раз");
}

EnergyJournalException EnergyJournalException::unreadable() {
    EnergyJournalException failure(
        "Не удалось прочитать сохранённые данные дневника. Запись оставлена без изменений");
    failure.m_damaged = true;
    return failure;
}

EnergyDayChanged::EnergyDayChanged() : EnergyJournalException("Запись за день уже изменилась") {}

DailyEnergyJournal::DailyEnergyJournal()
    : DailyEnergyJournal(std::make_shared<SecureEnergyStorage>()) {}

DailyEnergyJournal::DailyEnergyJournal(std::shared_ptr<EnergyJournalStorage> storage)
    : m_state(std::make_shared<State>(std::move(storage))) {}

DailyEnergyJournal::~DailyEnergyJournal() = default;

std::shared_ptr<DailyEnergyJournal> DailyEnergyJournal::createDefault() {
    return std::make_shared<DailyEnergyJournal>();
}

Task<QList<EnergyDay>> DailyEnergyJournal::readDays(QDate from, QDate to) {
    checkDate(from);
    checkDate(to);
    auto operation = [journal = m_state, from, to]() -> Task<QList<EnergyDay>> {
        QList<EnergyDay> days;
        for (QDate date = from; date <= to; date = date.addDays(1)) {
            const std::optional<EnergyDay> day = co_await readStoredDay(journal, date);
            if (day)
                days.append(*day);
        }
        co_return days;
    };
    const auto done = queued(std::move(operation));
    co_return co_await done;
}

Task<std::optional<EnergyDay>> DailyEnergyJournal::readDay(QDate date) {
    checkDate(date);
    auto operation = [journal = m_state, date] { return readStoredDay(journal, date); };
    const auto done = queued(std::move(operation));
    co_return co_await done;
}

Task<std::optional<EnergyProfile>> DailyEnergyJournal::readProfile() {
    auto operation = [journal = m_state]() -> Task<std::optional<EnergyProfile>> {
        const std::optional<QString> text = co_await journal->storage->read(profileKey);
        if (!text)
            co_return std::nullopt;
        co_return readStored([&] { return EnergyProfile::fromJson(unwrap(*text)); });
    };
    const auto done = queued(std::move(operation));
    co_return co_await done;
}

Task<> DailyEnergyJournal::replaceDay(EnergyDay previous, EnergyDay next) {
    if (previous.date() != next.date())
        throw EnergyDayChanged();
    const QDate date = next.date();
    checkDate(date);
    // Both are checked before anything runs, the version the caller started from first.
    const std::optional<QString> expected =
        previous.hasEntries() ? std::optional(encodeRecord(previous.toJson())) : std::nullopt;
    const std::optional<QString> text =
        next.hasEntries() ? std::optional(encodeRecord(next.toJson())) : std::nullopt;

    auto operation = [journal = m_state, date, expected, text]() -> Task<> {
        const QString key = dayKey(date);
        const std::optional<EnergyDay> day = co_await readStoredDay(journal, date);
        // The record's own text could be formatted otherwise, so its content is compared.
        const std::optional<QString> stored =
            day && day->hasEntries() ? std::optional(encodeRecord(day->toJson())) : std::nullopt;
        if (stored != expected)
            throw EnergyDayChanged();
        if (text)
            co_await journal->storage->write(key, *text);
        else if (day)
            co_await journal->storage->remove(key);
    };
    const Task<> done = queued(std::move(operation));
    co_await done;
}

Task<> DailyEnergyJournal::saveProfile(EnergyProfile profile) {
    const QString text = encodeRecord(profile.toJson());
    auto operation = [journal = m_state, text]() -> Task<> {
        const std::optional<QString> stored = co_await journal->storage->read(profileKey);
        // A profile that cannot be read is the user's data all the same: it is never replaced.
        if (stored)
            readStored([&] { return EnergyProfile::fromJson(unwrap(*stored)); });
        co_await journal->storage->write(profileKey, text);
    };
    const Task<> done = queued(std::move(operation));
    co_await done;
}

Task<std::shared_ptr<const EnergyRecords>> DailyEnergyJournal::syncRecords() {
    auto operation = [journal = m_state]() -> Task<std::shared_ptr<const EnergyRecords>> {
        StoredRecords stored = co_await readAllStored(journal);
        co_return std::move(stored.canonical);
    };
    const auto done = queued(std::move(operation));
    co_return co_await done;
}

Task<> DailyEnergyJournal::applySynced(EnergyRecords before, EnergyRecords after) {
    EnergyRecords next =
        co_await canonicalTexts(m_state, std::move(after), withEntries<EnergyRecords>);

    auto operation = [journal = m_state, before = std::move(before),
                      next = std::move(next)]() -> Task<> {
        const StoredRecords stored = co_await readAllStored(journal);
        if (*stored.canonical != before)
            throw EnergyDayChanged();
        for (const auto& [key, text] : next) {
            const auto current = stored.canonical->find(key);
            if (current == stored.canonical->end() || current->second != text)
                co_await journal->storage->write(key, text);
        }
        // What is left out of `next` goes, a stored day without entries included.
        for (const QString& key : stored.keys) {
            if (!next.contains(key))
                co_await journal->storage->remove(key);
        }
    };
    const Task<> done = queued(std::move(operation));
    co_await done;
}

Task<QStringList> DailyEnergyJournal::setAsideDamaged() {
    auto operation = [journal = m_state]() -> Task<QStringList> {
        const EnergyJournalStorage::Listing listing = co_await journal->storage->list();
        QStringList moved;
        const auto asideKey = [](const QString& key) {
            const QLatin1StringView journalPrefix("veltram.energy.v1.");
            return "veltram.energy.v1.aside." + key.sliced(journalPrefix.size()) + '.'
                   + newRecordId().first(16);
        };
        for (const QString& key : listing.damaged) {
            const QString target = asideKey(key);
            co_await journal->storage->rename(key, target);
            moved.append(target);
        }
        for (const auto& [key, text] : listing.records) {
            try {
                canonicalRecord(key, text);
                continue;
            } catch (const Error&) {
                // Set aside below.
            } catch (const nlohmann::json::exception&) {
                // Set aside below.
            }
            const QString target = asideKey(key);
            co_await journal->storage->write(target, text);
            co_await journal->storage->remove(key);
            moved.append(target);
        }
        co_return moved;
    };
    const auto done = queued(std::move(operation));
    co_return co_await done;
}

QString DailyEnergyJournal::dayKey(QDate date) {
    return dayKeyPrefix + isoDay(date);
}

std::optional<QDate> DailyEnergyJournal::dateOfKey(const QString& key) {
    if (!hasDayKeyShape(key))
        return std::nullopt;
    return parseIsoDay(QStringView(key).sliced(QLatin1StringView(dayKeyPrefix).size()));
}

QString DailyEnergyJournal::encodeRecord(const Json& data) {
    Json envelope = Json::object();
    envelope.emplace("version", 1);
    envelope.emplace("data", Json(data));
    return encodeJson(envelope);
}

} // namespace veltram

#include "body/measurement_journal.h"

#include "data/browser_records_native.h"
#include "data/identifiers.h"
#include "data/json_members.h"
#include "engine/runtime/async.h"
#include "engine/runtime/serial_queue.h"
#include "platform/clock.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace veltram {
namespace {

/// The document as read: the records newest first, each with its identity.
struct Document {
    QList<BodyMeasurement> records;
    qint64 nextId = 1;
};

const QString damaged = QStringLiteral("Не удалось прочитать журнал замеров");

constexpr auto entryGone = "Запись больше не существует";
constexpr auto entryChanged = "Замер изменился";
constexpr auto entryExists = "Замер уже существует";
constexpr auto journalChanged = "Журнал замеров изменился";
constexpr auto repeatedInBackup = "В копии повторяется один и тот же замер";
constexpr auto foreignIdentity = "Синхронизация передала замер с недопустимым идентификатором";

bool isIdentity(const QString& text) {
    return text.size() == 64 && std::ranges::all_of(text, [](QChar c) {
               return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
           });
}

/// A whole number without its fraction, as the signature writes it.
Json signatureNumber(std::optional<double> value) {
    if (!value)
        return nullptr;
    if (*value == std::trunc(*value) && std::abs(*value) < 9007199254740992.0)
        return static_cast<qint64>(*value);
    return *value;
}

template <typename Enum>
Json signatureName(std::optional<Enum> value) {
    return value ? Json(enumName(*value)) : Json();
}

bool sameContent(const BodyMeasurement& a, const BodyMeasurement& b) {
    return a.createdMicros() == b.createdMicros()
           && measurement_journal::signature(a) == measurement_journal::signature(b);
}

Json storedForm(const BodyMeasurement& record) {
    Json json = record.toJson();
    json.emplace("syncId", *record.syncId());
    return json;
}

Document parse(const QString& text) {
    Document document;
    try {
        const Json json = decodeJson(text);
        if (!json.is_object() || jsonMember(json, "version") != Json(1))
            throw FormatError(damaged);
        const Json& records = jsonMember(json, "records");
        if (!records.is_array())
            throw FormatError(damaged);
        document.records.reserve(std::ssize(records));
        for (const Json& record : records) {
            if (!record.is_object())
                throw FormatError(damaged);
            document.records.append(BodyMeasurement::fromJson(record));
        }
        const std::optional<qint64> nextId = jsonValue<qint64>(jsonMember(json, "nextId"));
        if (!nextId || *nextId < 1)
            throw FormatError(damaged);
        document.nextId = *nextId;
        QSet<qint64> ids;
        QSet<QString> identities;
        ids.reserve(document.records.size());
        identities.reserve(document.records.size());
        for (const BodyMeasurement& record : std::as_const(document.records)) {
            if (record.id() >= *nextId || ids.contains(record.id()))
                throw FormatError(damaged);
            ids.insert(record.id());
            if (const auto& identity = record.syncId()) {
                if (identities.contains(*identity))
                    throw FormatError(damaged);
                identities.insert(*identity);
            }
        }
    } catch (const Error&) {
        throw FormatError(damaged);
    }
    sortNewestFirst(document.records);
    measurement_journal::fillIdentities(document.records);
    return document;
}

} // namespace

struct MeasurementJournal::State {
    explicit State(std::shared_ptr<MeasurementStorage> storage) : storage(std::move(storage)) {}

    std::shared_ptr<MeasurementStorage> storage;
    /// The chain of pending operations.
    engine::SerialQueue queue;
    engine::ValueNotifier<int> changed;
    /// The last document read or written, with its exact text: reading is a function of the
    /// text alone, so an unchanged text needs no parsing, whoever wrote it and in whichever scope.
    std::optional<std::pair<QString, Document>> cached;
};

namespace {

using Journal = std::shared_ptr<MeasurementJournal::State>;
using Records = QList<BodyMeasurement>;

/// Runs the body in its turn, under the scope of this moment and the journal's lock there.
template <engine::AsyncOperation F>
engine::TaskOf<F> queued(const Journal& journal, F body) {
    return journal->queue.run(bindBrowserRecordScope([body = std::move(body)] {
        return withBrowserRecordLock(MeasurementJournal::lockName, body);
    }));
}

bool isSealedDamage(const PlatformError& failure) {
    return failure.code() == QLatin1StringView(platform::damagedRecordCode);
}

/// The stored text; a record the store cannot open is a damaged document like any other.
Task<std::optional<QString>> readText(const Journal& journal) {
    try {
        co_return co_await journal->storage->read();
    } catch (const PlatformError& failure) {
        if (!isSealedDamage(failure))
            throw;
    }
    throw FormatError(damaged);
}

Task<Document> readDocument(Journal journal) {
    const std::optional<QString> text = co_await readText(journal);
    if (!text)
        co_return Document{};
    if (journal->cached && journal->cached->first == *text)
        co_return journal->cached->second;
    // Years of daily records take a while to parse: a worker does it, the UI thread goes on.
    Document document = co_await engine::runInBackground([&text] { return parse(*text); });
    journal->cached.emplace(*text, document);
    co_return document;
}

/// Gives the records without an identity theirs and writes the document.
Task<Records> writeDocument(Journal journal, Records records, qint64 nextId) {
    measurement_journal::fillIdentities(records);
    Json list = Json::array();
    list.get_ref<Json::array_t&>().reserve(records.size());
    for (const BodyMeasurement& record : std::as_const(records))
        list.push_back(storedForm(record));
    Json document = Json::object();
    document.emplace("version", 1);
    document.emplace("nextId", nextId);
    document.emplace("records", std::move(list));
    const QString text = encodeJson(document);
    co_await journal->storage->write(text);
    journal->cached.emplace(text, Document{records, nextId});
    journal->changed.setValue(journal->changed.value() + 1);
    co_return records;
}

BodyMeasurement recordOf(const MeasurementInput& input, qint64 id,
                         std::optional<qint64> createdMicros, std::optional<QString> syncId) {
    return BodyMeasurement({
        .id = id,
        .syncId = std::move(syncId),
        .date = input.date,
        .createdMicros = createdMicros,
        .values = input.values,
        .bodyFat = input.bodyFat,
        .bodyFatMethod = input.bodyFatMethod,
        .sex = input.sex,
    });
}

qsizetype indexOfId(const Records& records, qint64 id) {
    const auto found = std::ranges::find(records, id, &BodyMeasurement::id);
    return found == records.end() ? -1 : found - records.begin();
}

Task<Records> addRecord(Journal journal, MeasurementInput input) {
    Document document = co_await readDocument(journal);
    const qint64 now = platform::now().sinceEpoch().count();
    document.records.append(
        recordOf(input, document.nextId, std::max<qint64>(now, 1), std::nullopt));
    sortNewestFirst(document.records);
    co_return co_await writeDocument(journal, document.records, document.nextId + 1);
}

Task<Records> replaceRecord(Journal journal, BodyMeasurement seen, MeasurementInput input) {
    Document document = co_await readDocument(journal);
    const qsizetype at = indexOfId(document.records, seen.id());
    if (at < 0)
        throw StateError(entryGone);
    const BodyMeasurement stored = document.records[at];
    if (!sameContent(stored, seen) || (seen.syncId() && seen.syncId() != stored.syncId()))
        throw StateError(entryChanged);
    document.records[at] = recordOf(input, stored.id(), stored.createdMicros(), stored.syncId());
    sortNewestFirst(document.records);
    co_return co_await writeDocument(journal, document.records, document.nextId);
}

Task<MeasurementDeletion> deleteRecord(Journal journal, BodyMeasurement seen) {
    Document document = co_await readDocument(journal);
    const qsizetype at = indexOfId(document.records, seen.id());
    if (at < 0 || !sameContent(document.records[at], seen))
        throw StateError(entryChanged);
    const QString identity = *document.records.takeAt(at).syncId();
    Records left = co_await writeDocument(journal, document.records, document.nextId);
    co_return MeasurementDeletion{.identity = identity, .records = std::move(left)};
}

Task<Records> restoreRecord(Journal journal, BodyMeasurement record, QString identity) {
    Document document = co_await readDocument(journal);
    const bool taken = std::ranges::any_of(document.records, [&](const BodyMeasurement& stored) {
        return stored.id() == record.id() || stored.syncId() == identity;
    });
    if (!isIdentity(identity) || taken || record.id() >= document.nextId)
        throw StateError(entryExists);
    document.records.append(record.copyWith({.syncId = identity}));
    sortNewestFirst(document.records);
    co_return co_await writeDocument(journal, document.records, document.nextId);
}

Task<Records> importBackup(Journal journal, Records incoming) {
    Document document = co_await readDocument(journal);
    QSet<QString> incomingIdentities;
    for (const BodyMeasurement& record : std::as_const(incoming)) {
        if (!record.syncId())
            continue;
        if (incomingIdentities.contains(*record.syncId()))
            throw FormatError(repeatedInBackup);
        incomingIdentities.insert(*record.syncId());
    }

    QSet<QString> storedIdentities;
    QHash<QString, int> unmatched;
    for (const BodyMeasurement& stored : std::as_const(document.records)) {
        storedIdentities.insert(*stored.syncId());
        if (!incomingIdentities.contains(*stored.syncId()))
            ++unmatched[measurement_journal::signature(stored)];
    }

    bool added = false;
    // Oldest first, so that new ids follow the order in which the records were made.
    for (auto record = incoming.crbegin(); record != incoming.crend(); ++record) {
        if (record->syncId()) {
            if (storedIdentities.contains(*record->syncId()))
                continue;
        } else {
            const auto same = unmatched.find(measurement_journal::signature(*record));
            if (same != unmatched.end() && *same > 0) {
                --*same;
                continue;
            }
        }
        document.records.append(record->copyWith({.id = document.nextId++}));
        added = true;
    }
    sortNewestFirst(document.records);
    if (!added)
        co_return document.records;
    co_return co_await writeDocument(journal, document.records, document.nextId);
}

Task<std::optional<QString>> setAsideText(Journal journal) {
    std::optional<QString> text;
    bool sealed = false;
    try {
        text = co_await journal->storage->read();
    } catch (const PlatformError& failure) {
        if (!isSealedDamage(failure))
            throw;
        sealed = true;
    }
    if (!sealed) {
        if (!text)
            co_return std::nullopt;
        try {
            co_await readDocument(journal);
            co_return std::nullopt;
        } catch (const FormatError&) {
        }
    }
    // A record nobody can open any more moves unopened: its bytes stay as they were.
    QString key;
    if (sealed)
        key = co_await journal->storage->setAsideSealed();
    else
        key = co_await journal->storage->setAside(*text);
    journal->cached.reset();
    journal->changed.setValue(journal->changed.value() + 1);
    co_return key;
}

MeasurementsByIdentity indexed(const Records& newestFirst) {
    MeasurementsByIdentity map;
    map.reserve(newestFirst.size());
    for (auto record = newestFirst.crbegin(); record != newestFirst.crend(); ++record)
        map.append({*record->syncId(), *record});
    return map;
}

Task<MeasurementsByIdentity> readIndexed(Journal journal) {
    const Document document = co_await readDocument(journal);
    co_return indexed(document.records);
}

Task<> applyRecords(Journal journal, MeasurementsByIdentity previous, MeasurementsByIdentity next) {
    Document document = co_await readDocument(journal);
    QHash<QString, BodyMeasurement> current;
    current.reserve(document.records.size());
    for (const BodyMeasurement& record : std::as_const(document.records))
        current.insert(*record.syncId(), record);

    QSet<QString> seen;
    bool same = previous.size() == current.size();
    for (const auto& [identity, record] : std::as_const(previous)) {
        const auto stored = current.constFind(identity);
        same = same && !seen.contains(identity) && stored != current.cend()
               && sameContent(*stored, record);
        seen.insert(identity);
    }
    if (!same)
        throw StateError(journalChanged);

    Records records;
    records.reserve(next.size());
    QSet<QString> given;
    for (const auto& [identity, record] : std::as_const(next)) {
        if (!isIdentity(identity) || given.contains(identity))
            throw FormatError(foreignIdentity);
        given.insert(identity);
        const auto stored = current.constFind(identity);
        const qint64 id = stored != current.cend() ? stored->id() : document.nextId++;
        records.append(record.copyWith({.id = id, .syncId = identity}));
    }
    sortNewestFirst(records);
    co_await writeDocument(journal, records, document.nextId);
}

} // namespace

Task<std::optional<QString>> SecureMeasurementStorage::read() {
    return ProfileSecureStorage::scoped().read(MeasurementJournal::recordKey);
}

Task<> SecureMeasurementStorage::write(QString text) {
    return ProfileSecureStorage::scoped().write(MeasurementJournal::recordKey, std::move(text));
}

Task<QString> SecureMeasurementStorage::setAside(QString text) {
    constexpr auto storage = ProfileSecureStorage::scoped();
    const QString key = asideKey(text);
    co_await storage.write(key, text);
    co_await storage.remove(MeasurementJournal::recordKey);
    co_return key;
}

Task<QString> SecureMeasurementStorage::setAsideSealed() {
    constexpr auto storage = ProfileSecureStorage::scoped();
    const QString key =
        QString(MeasurementJournal::recordKey) + ".aside." + newRecordId().first(16);
    co_await storage.rename(MeasurementJournal::recordKey, key);
    co_return key;
}

QString SecureMeasurementStorage::asideKey(const QString& text) {
    return QString(MeasurementJournal::recordKey) + ".aside." + contentKey(text).first(16);
}

MeasurementJournal::MeasurementJournal(std::shared_ptr<MeasurementStorage> storage)
    : m_state(std::make_shared<State>(std::move(storage))) {}

MeasurementJournal::~MeasurementJournal() = default;

std::shared_ptr<MeasurementJournal> MeasurementJournal::createDefault() {
    return std::make_shared<MeasurementJournal>();
}

engine::ValueNotifier<int>& MeasurementJournal::changed() {
    return m_state->changed;
}

Task<QList<BodyMeasurement>> MeasurementJournal::load() {
    return queued(m_state, [journal = m_state]() -> Task<Records> {
        const Document document = co_await readDocument(journal);
        co_return document.records;
    });
}

Task<QList<BodyMeasurement>> MeasurementJournal::add(MeasurementInput input) {
    return queued(m_state, [journal = m_state, input] { return addRecord(journal, input); });
}

Task<QList<BodyMeasurement>> MeasurementJournal::replace(BodyMeasurement seen,
                                                         MeasurementInput input) {
    return queued(m_state,
                  [journal = m_state, seen, input] { return replaceRecord(journal, seen, input); });
}

Task<MeasurementDeletion> MeasurementJournal::deleteEntry(BodyMeasurement seen) {
    return queued(m_state, [journal = m_state, seen] { return deleteRecord(journal, seen); });
}

Task<QList<BodyMeasurement>> MeasurementJournal::restoreEntry(BodyMeasurement record,
                                                              QString identity) {
    return queued(m_state, [journal = m_state, record, identity] {
        return restoreRecord(journal, record, identity);
    });
}

Task<QList<BodyMeasurement>> MeasurementJournal::importRecords(QList<BodyMeasurement> records) {
    return queued(m_state, [journal = m_state, records] { return importBackup(journal, records); });
}

Task<MeasurementsByIdentity> MeasurementJournal::syncRecords() {
    return queued(m_state, [journal = m_state] { return readIndexed(journal); });
}

Task<> MeasurementJournal::applySynced(MeasurementsByIdentity previous,
                                       MeasurementsByIdentity next) {
    return queued(m_state, [journal = m_state, previous, next] {
        return applyRecords(journal, previous, next);
    });
}

Task<std::optional<QString>> MeasurementJournal::setAsideDamaged() {
    return queued(m_state, [journal = m_state] { return setAsideText(journal); });
}

Task<std::optional<double>> MeasurementJournal::weightOn(Instant at) {
    const QDate day = at.localDate();
    const Records records = co_await load();
    for (const BodyMeasurement& record : records) {
        if (const auto weight = record.values().value(BodyMetric::weight);
            weight && record.date() <= day)
            co_return weight;
    }
    co_return std::nullopt;
}

namespace measurement_journal {

QString signature(const BodyMeasurement& record) {
    Json parts = Json::array();
    parts.push_back(measurementDateText(record.date()));
    parts.push_back(signatureNumber(record.bodyFat()));
    parts.push_back(signatureName(record.bodyFatMethod()));
    parts.push_back(signatureName(record.sex()));
    for (const BodyMetric metric : enumValues<BodyMetric>())
        parts.push_back(signatureNumber(record.values().value(metric)));
    return encodeJson(parts);
}

void fillIdentities(QList<BodyMeasurement>& records) {
    QSet<QString> used;
    for (const BodyMeasurement& record : std::as_const(records)) {
        if (record.syncId())
            used.insert(*record.syncId());
    }
    QHash<QString, int> counts;
    for (qsizetype at = records.size() - 1; at >= 0; --at) {
        const BodyMeasurement& record = records[at];
        if (record.syncId())
            continue;
        QString base = signature(record);
        if (const auto created = record.createdMicros())
            base = QString::number(*created) + u':' + base;
        int& count = counts[base];
        QString candidate;
        do
            candidate = contentKey(base + u':' + QString::number(count++));
        while (used.contains(candidate));
        used.insert(candidate);
        records[at] = record.copyWith({.syncId = candidate});
    }
}

} // namespace measurement_journal

} // namespace veltram

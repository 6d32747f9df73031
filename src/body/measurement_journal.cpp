/*
 * Keeps a list of body measurements as one JSON text in a storage and carries out reads, edits,
 * backup imports and synchronisation on it. An operation on the document waits for its turn in a
 * queue, takes a lock, reads and checks the whole document, and an edit then writes the whole
 * document back. Parsing first tries to cut the text into records and read them in pieces, and
 * falls back to a parse of the whole. In memory the list is sorted newest first and its records
 * carry identities; import, indexing and the weight lookup rely on both. The last text and its
 * parsed form stay in shared state, together with a counter that tells listeners of a change.
 */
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
#include <cstring>

namespace veltram {
namespace {

/// The document as read: the records newest first, each with its identity.
struct Document {
    // After `parse` each of them has an id below `nextId`, no two share an id or an identity, and
    // none is without an identity.
    QList<BodyMeasurement> records;
    // The id the next new record gets. It goes up with each new record and is not lowered by a
    // deletion, so a deleted record's id stays free for its restoration.
    qint64 nextId = 1;
};

// One message for whatever makes the document unreadable: a record the store cannot open, broken
// JSON, another version, or ids that contradict each other.
const QString damaged = QStringLiteral("Не удалось прочитать журнал замеров");

// The first four go out as StateError, when what the caller holds no longer fits the document; the
// last two as FormatError, when the records handed in contradict themselves.
constexpr auto entryGone = "Запись больше не существует";
constexpr auto entryChanged = "Замер изменился";
constexpr auto entryExists = "Замер уже существует";
constexpr auto journalChanged = "Журнал замеров изменился";
constexpr auto repeatedInBackup = "В копии повторяется один и тот же замер";
constexpr auto foreignIdentity = "Синхронизация передала замер с недопустимым идентификатором";

// Exactly 64 characters, digits or lowercase a to f. Uppercase is refused, since identities are
// compared as plain text and two spellings of one would count as two.
bool isIdentity(const QString& text) {
    return text.size() == 64 && std::ranges::all_of(text, [](QChar c) {
               return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
           });
}

/// A whole number without its fraction, as the signature writes it.
Json signatureNumber(std::optional<double> value) {
    // An absent value still takes its place as null, so the values after it in the signature do
    // not shift.
    if (!value)
        return nullptr;
    // 80.0 becomes 80 and 80.5 stays 80.5, so a value gives the same signature text whether it was
    // read as a whole number or as a fraction. Below 2^53 a double holds whole numbers exactly and
    // the cast cannot overflow; larger ones stay doubles.
    if (*value == std::trunc(*value) && std::abs(*value) < 9007199254740992.0)
        return static_cast<qint64>(*value);
    return *value;
}

template <typename Enum>
Json signatureName(std::optional<Enum> value) {
    return value ? Json(enumName(*value)) : Json();
}

// Compares the moment of creation separately because the signature leaves it out. Neither id nor
// identity takes part: callers have already matched the two records by one of them.
bool sameContent(const BodyMeasurement& a, const BodyMeasurement& b) {
    return a.createdMicros() == b.createdMicros()
           && measurement_journal::signature(a) == measurement_journal::signature(b);
}

// Needs a record that already has its identity, as the value is taken without a check;
// `writeDocument` fills the identities before it calls this.
Json storedForm(const BodyMeasurement& record) {
    Json json = record.toJson();
    json.emplace("syncId", *record.syncId());
    return json;
}

/// Where the records of the document lie in its UTF-8 text: the text with its "records" array
/// emptied, and where each of that array's elements starts and ends, in shares of about equal
/// length, each the records from one index up to the next share's.
struct SplitDocument {
    // For {"version":1,"records":[{...}],"nextId":3} this is
    // {"version":1,"records":[],"nextId":3}, so it parses as a document in its own right.
    QByteArray head;
    // Offsets in bytes of the UTF-8 text, the start included and the end not.
    std::vector<std::pair<qsizetype, qsizetype>> records;
    // One entry more than there are shares, the last being the number of records: 0, 3, 5 means
    // records 0 to 2 and 3 to 4. An empty array leaves the single entry 0, which is no share at
    // all.
    std::vector<qsizetype> shares;
};

/// Finds the records in a text shaped as the journal writes it: an object with one "records"
/// member, written without escapes in the names of its members, and nothing nested deeper than a
/// record's values. A value's end is found by its brackets alone: what it holds is the parser's to
/// judge, and the pieces, each parsed on its own, make up the whole text. None otherwise.
class RecordSplitter {
public:
    // Keeps a pointer into the caller's bytes, which must outlive the splitter. The result holds
    // offsets and a copy of the head, so it does not depend on the splitter.
    explicit RecordSplitter(const QByteArray& utf8)
        : m_text(utf8.constData()), m_at(0), m_end(utf8.size()) {}

    // Walks the members of the outer object once, noting where the elements of "records" begin and
    // end and stepping over the other values. The position only moves forward, so one splitter
    // serves one call.
    std::optional<SplitDocument> split(int shares) {
        std::optional<std::pair<qsizetype, qsizetype>> array;
        std::vector<qsizetype> starts;
        std::vector<qsizetype> ends;
        skipSpace();
        if (!take('{'))
            return std::nullopt;
        skipSpace();
        if (peek() == '}')
            return std::nullopt;
        for (;;) {
            skipSpace();
            const qsizetype nameStart = m_at;
            bool escaped = false;
            // A name with an escape could spell "records" and not match the bytes compared below,
            // so such a text is left to the whole parse.
            if (!skipString(escaped) || escaped)
                return std::nullopt;
            const bool records = QByteArrayView(m_text + nameStart, m_at - nameStart)
                                 == QByteArrayView("\"records\"");
            skipSpace();
            if (!take(':'))
                return std::nullopt;
            skipSpace();
            if (records) {
                // A second "records" member is refused, because which of the two counts is for the
                // parser to decide.
                if (array || peek() != '[')
                    return std::nullopt;
                const qsizetype open = m_at++;
                skipSpace();
                if (peek() != ']') {
                    for (;;) {
                        skipSpace();
                        starts.push_back(m_at);
                        // A comma before the closing bracket fails here: at ']' there is no value
                        // to step over.
                        if (!skipValue())
                            return std::nullopt;
                        ends.push_back(m_at);
                        skipSpace();
                        if (take(']'))
                            break;
                        if (!take(','))
                            return std::nullopt;
                    }
                } else {
                    ++m_at;
                }
                // Runs from the opening bracket to just past the closing one, the stretch that the
                // head replaces with "[]".
                array.emplace(open, m_at);
            } else if (!skipValue()) {
                return std::nullopt;
            }
            skipSpace();
            if (take('}'))
                break;
            if (!take(','))
                return std::nullopt;
        }
        if (!array)
            return std::nullopt;
        SplitDocument split;
        // Whatever follows the closing brace of the object is kept too, so stray text there makes
        // the parse of the head fail just as it would the whole.
        split.head = QByteArray(m_text, array->first) + "[]"
                     + QByteArray(m_text + array->second, m_end - array->second);
        const auto count = qsizetype(starts.size());
        split.records.reserve(std::size_t(count));
        for (std::size_t record = 0; record < starts.size(); ++record)
            split.records.emplace_back(starts[record], ends[record]);
        // Rounds up, so there are never more shares than asked for: 5 records in 2 shares give 3
        // each, hence the bounds 0, 3 and 5. At least 1 keeps the loop below moving when there are
        // no records.
        const qsizetype per = std::max<qsizetype>(1, (count + shares - 1) / std::max(shares, 1));
        for (qsizetype first = 0; first < count; first += per)
            split.shares.push_back(first);
        split.shares.push_back(count);
        return split;
    }

private:
    /// Deeper than the journal's records ever are; a deeper text is the whole parser's.
    static constexpr int deepest = 16;

    // Gives a zero character at the end, which matches none of the characters the splitter looks
    // for, so callers need no check of their own for a text that stops short.
    char peek() const { return m_at < m_end ? m_text[m_at] : '\0'; }
    bool take(char c) {
        if (peek() != c)
            return false;
        ++m_at;
        return true;
    }
    void skipSpace() {
        while (m_at < m_end
               && (m_text[m_at] == ' ' || m_text[m_at] == '\n' || m_text[m_at] == '\r'
                   || m_text[m_at] == '\t'))
            ++m_at;
    }
    // Stops just past the closing quote and reports whether a backslash was met. A string that
    // never closes is a failure.
    bool skipString(bool& escaped) {
        if (!take('"'))
            return false;
        while (m_at < m_end) {
            const char c = m_text[m_at++];
            if (c == '"')
                return true;
            // The character after the backslash is stepped over unread, so an escaped quote does
            // not end the string. This may move past the end of a text that breaks off here; the
            // loop then stops and the string fails.
            if (c == '\\') {
                escaped = true;
                ++m_at;
            }
        }
        return false;
    }
    // Steps over one value without judging it: a misspelt literal or a '[' closed by '}' passes
    // here and fails when the piece is parsed.
    bool skipValue() {
        const char first = peek();
        bool escaped = false;
        if (first == '"')
            return skipString(escaped);
        if (first != '{' && first != '[') {
            const qsizetype start = m_at;
            // A number or literal runs up to the next separator. `strchr` also finds the
            // terminating zero of its list, so a zero byte in the text ends the value as well.
            while (m_at < m_end && !std::strchr(",}] \n\r\t", m_text[m_at]))
                ++m_at;
            return m_at > start;
        }
        int depth = 0;
        while (m_at < m_end) {
            const char c = m_text[m_at];
            // Strings are stepped over whole, so that brackets inside them do not change the
            // depth.
            if (c == '"') {
                if (!skipString(escaped))
                    return false;
                continue;
            }
            ++m_at;
            if (c == '{' || c == '[') {
                // The value's own bracket counts as the first level, so the seventeenth nested one
                // gives up on splitting.
                if (++depth > deepest)
                    return false;
            } else if ((c == '}' || c == ']') && --depth == 0) {
                return true;
            }
        }
        return false;
    }

    const char* m_text;
    qsizetype m_at;
    qsizetype m_end;
};

/// Below this many records one thread reads the whole document.
constexpr int fewRecords = 1000;

/// The record whose text stands at `span`: as the journal writes it, read as it stands, and in
/// any other form parsed on its own, as the element it is of the array around it.
BodyMeasurement recordAt(const QByteArray& utf8, std::pair<qsizetype, qsizetype> span) {
    const auto [from, to] = span;
    const std::string_view text(utf8.constData() + from, std::size_t(to - from));
    if (std::optional<BodyMeasurement> written = BodyMeasurement::fromWrittenText(text))
        return *std::move(written);
    const Json record = decodeJson(QByteArray(text.data(), to - from));
    // Within `parseInShares` this error only means that the pieces did not work out; the parse of
    // the whole text then gives the verdict.
    if (!record.is_object())
        throw FormatError(damaged);
    return BodyMeasurement::fromJson(record);
}

/// The records of a document, each read on its own (`recordAt`) where the document splits as the
/// journal writes it (`RecordSplitter`), years of them in shares side by side, with the rest of
/// the document; none where it does not split or a record fails, which the parse of the whole
/// text then judges. Pieces that each parse make up a whole that parses to the same, so that
/// whatever the whole parse refuses fails here too.
std::optional<std::pair<Json, QList<BodyMeasurement>>> parseInShares(const QByteArray& utf8) {
    // The threshold takes a record as about 100 bytes, so a text over 100000 bytes is read in two
    // shares. Its length is known before the records are counted.
    std::optional<SplitDocument> split =
        RecordSplitter(utf8).split(utf8.size() > fewRecords * 100 ? 2 : 1);
    if (!split)
        return std::nullopt;
    const auto shares = int(split->shares.size()) - 1;
    std::vector<QList<BodyMeasurement>> parsed(static_cast<std::size_t>(shares));
    // Each share fills a list of its own and otherwise only reads the split and the text, so the
    // threads need no lock between them.
    const auto readShare = [&](int share) {
        const qsizetype first = split->shares[std::size_t(share)];
        const qsizetype end = split->shares[std::size_t(share) + 1];
        QList<BodyMeasurement>& list = parsed[std::size_t(share)];
        list.reserve(end - first);
        for (qsizetype record = first; record < end; ++record)
            list.append(recordAt(utf8, split->records[std::size_t(record)]));
    };
    Json head;
    try {
        if (shares > 1) {
            // One task more than there are shares: task 0 parses the head, and task n reads share
            // n - 1.
            engine::runInParallel(shares + 1, [&](int share) {
                if (share == 0)
                    head = decodeJson(split->head);
                else
                    readShare(share - 1);
            });
        } else {
            // A few records read on this thread sooner than another could start.
            head = decodeJson(split->head);
            if (shares == 1)
                readShare(0);
        }
    } catch (const Error&) {
        return std::nullopt;
    }
    QList<BodyMeasurement> records;
    records.reserve(qsizetype(split->records.size()));
    // Joined by share number, not by which thread finished first, so the records keep their order
    // in the text.
    for (const QList<BodyMeasurement>& share : parsed)
        records.append(share);
    return std::pair(std::move(head), std::move(records));
}

// Turns the text into a checked document or throws one FormatError, whatever the cause. It touches
// no journal state, which lets `readDocument` run it on a worker.
Document parse(const QString& text) {
    Document document;
    try {
        const QByteArray utf8 = text.toUtf8();
        // Years of daily records parse in shares side by side; the checks below are the same.
        std::optional<std::pair<Json, QList<BodyMeasurement>>> shared = parseInShares(utf8);
        const Json json = shared ? std::move(shared->first) : decodeJson(utf8);
        if (!json.is_object() || jsonMember(json, "version") != Json(1))
            throw FormatError(damaged);
        const Json& records = jsonMember(json, "records");
        if (!records.is_array())
            throw FormatError(damaged);
        // When the text was split, the array checked above is the emptied one of the head, and the
        // records were read apart from it.
        if (shared) {
            document.records = std::move(shared->second);
        } else {
            document.records.reserve(std::ssize(records));
            for (const Json& record : records) {
                if (!record.is_object())
                    throw FormatError(damaged);
                document.records.append(BodyMeasurement::fromJson(record));
            }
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
            // An id at or above `nextId` would be handed out a second time later. With `nextId` 5
            // the ids may go up to 4, each used once.
            if (record.id() >= *nextId || ids.contains(record.id()))
                throw FormatError(damaged);
            ids.insert(record.id());
            // Records without an identity are accepted and get one below; two with the same
            // identity are not.
            if (const auto& identity = record.syncId()) {
                if (identities.contains(*identity))
                    throw FormatError(damaged);
                identities.insert(*identity);
            }
        }
    } catch (const Error&) {
        throw FormatError(damaged);
    }
    // The sort has to come first: `fillIdentities` numbers equal records from the end of the list,
    // so their order decides which identity each one gets.
    sortNewestFirst(document.records);
    measurement_journal::fillIdentities(document.records);
    return document;
}

} // namespace

// Held by shared pointer and captured by each queued operation, so work still waiting keeps its
// storage, queue and cache when the journal object itself is gone.
struct MeasurementJournal::State {
    explicit State(std::shared_ptr<MeasurementStorage> storage) : storage(std::move(storage)) {}

    std::shared_ptr<MeasurementStorage> storage;
    /// The chain of pending operations.
    engine::SerialQueue queue;
    // Goes up by one after each successful write and after a damaged document is set aside. The
    // number carries no meaning beyond having changed.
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
    // The scope is bound here, at the call, and not when the turn comes, so an operation that
    // waits still works on the records of the scope it was asked in. The lock is taken inside the
    // turn and spans the body's reading, checking and writing.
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
        // Failures other than a damaged record pass through unchanged, so that a storage that is
        // merely failing is not mistaken for a damaged document.
        co_return co_await journal->storage->read();
    } catch (const PlatformError& failure) {
        if (!isSealedDamage(failure))
            throw;
    }
    throw FormatError(damaged);
}

// Coroutines here take their parameters by value: the frame then owns them across each suspension,
// when the caller's own variables may be gone.
Task<Document> readDocument(Journal journal) {
    const std::optional<QString> text = co_await readText(journal);
    // Nothing stored is an empty journal whose first id will be 1, not an error.
    if (!text)
        co_return Document{};
    // The storage is read even when there is a cached document, so a text written by someone else
    // is noticed; the cache saves the parse, not the read.
    if (journal->cached && journal->cached->first == *text)
        co_return journal->cached->second;
    // Years of daily records take a while to parse: a worker does it, the UI thread goes on.
    Document document = co_await engine::runInBackground([&text] { return parse(*text); });
    // Reached only when the parse succeeded, so a damaged text never enters the cache.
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
    // The cache and the counter follow the write, so a failed write leaves both as they were and
    // listeners hear nothing.
    co_await journal->storage->write(text);
    journal->cached.emplace(text, Document{records, nextId});
    journal->changed.setValue(journal->changed.value() + 1);
    co_return records;
}

// Everything measured comes from the input, while id, creation time and identity come from the
// caller, who decides whether this is a new record or a new state of an old one.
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
    // With `nextId` 7 the record gets id 7 and the document is written with 8. The creation time
    // is held at 1 or more even if the clock reads zero or earlier. The identity is left to
    // `writeDocument`.
    document.records.append(
        recordOf(input, document.nextId, std::max<qint64>(now, 1), std::nullopt));
    sortNewestFirst(document.records);
    co_return co_await writeDocument(journal, document.records, document.nextId + 1);
}

// Replaces a record only if it still is what the caller last saw, so an edit made meanwhile is not
// overwritten unnoticed.
Task<Records> replaceRecord(Journal journal, BodyMeasurement seen, MeasurementInput input) {
    Document document = co_await readDocument(journal);
    const qsizetype at = indexOfId(document.records, seen.id());
    if (at < 0)
        throw StateError(entryGone);
    const BodyMeasurement stored = document.records[at];
    // A caller's record without an identity is accepted on its content alone; one with an identity
    // must match that too.
    if (!sameContent(stored, seen) || (seen.syncId() && seen.syncId() != stored.syncId()))
        throw StateError(entryChanged);
    // Keeps id, creation time and identity although the values change, so the record remains the
    // same one for synchronisation.
    document.records[at] = recordOf(input, stored.id(), stored.createdMicros(), stored.syncId());
    sortNewestFirst(document.records);
    co_return co_await writeDocument(journal, document.records, document.nextId);
}

// Returns the identity along with what is left, since `restoreRecord` needs it to bring the record
// back as the same one. A record that is gone and one that changed give the same error.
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
    // The record returns under its old id and `nextId` is written unchanged. An id at or above it
    // would make the next read refuse the whole document, so such a record is turned away here.
    if (!isIdentity(identity) || taken || record.id() >= document.nextId)
        throw StateError(entryExists);
    document.records.append(record.copyWith({.syncId = identity}));
    sortNewestFirst(document.records);
    co_return co_await writeDocument(journal, document.records, document.nextId);
}

// Adds what the journal lacks and never alters a stored record: where an identity is known
// already, the stored values stay even if the backup's differ. Records without an identity are
// matched by signature.
Task<Records> importBackup(Journal journal, Records incoming) {
    Document document = co_await readDocument(journal);
    QSet<QString> incomingIdentities;
    for (const BodyMeasurement& record : std::as_const(incoming)) {
        if (!record.syncId())
            continue;
        // Checked over the whole backup before anything is added, so a refused backup leaves the
        // journal untouched.
        if (incomingIdentities.contains(*record.syncId()))
            throw FormatError(repeatedInBackup);
        incomingIdentities.insert(*record.syncId());
    }

    QSet<QString> storedIdentities;
    // How many stored records of each signature are still free to match an incoming one without an
    // identity. Those the backup names by identity are left out, as they already have their
    // counterpart.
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
            // Each match uses up one stored record: with two equal ones stored and three in the
            // backup, two are skipped and the third is added.
            if (same != unmatched.end() && *same > 0) {
                --*same;
                continue;
            }
        }
        // The backup's own id is dropped, as it may belong to another record here. An identity it
        // brought is kept; a missing one is filled in on writing.
        document.records.append(record->copyWith({.id = document.nextId++}));
        added = true;
    }
    sortNewestFirst(document.records);
    // A backup that brings nothing new causes no write, so listeners are not notified.
    if (!added)
        co_return document.records;
    co_return co_await writeDocument(journal, document.records, document.nextId);
}

// Moves the document away only if it proves damaged, and returns the key it now lies under; none
// if there is no document or it reads well.
Task<std::optional<QString>> setAsideText(Journal journal) {
    std::optional<QString> text;
    // Remembered in a flag because a coroutine may not await inside a catch block, and moving the
    // record needs an await.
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
            // Reads the document once more as an ordinary operation would. Only a FormatError
            // falls through to the move; another failure leaves the record in its place.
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
    // The cached document no longer has a stored text behind it. Listeners are told after the
    // move, so a reload they start does not meet the damaged record.
    journal->cached.reset();
    journal->changed.setValue(journal->changed.value() + 1);
    co_return key;
}

// Runs through the list from its end, so the result is oldest first. Needs identities on all
// records, which `readDocument` provides.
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

// Replaces the whole document with `next`, provided it still equals `previous`, the state the
// synchronisation started from. Records missing from `next` are thereby deleted.
Task<> applyRecords(Journal journal, MeasurementsByIdentity previous, MeasurementsByIdentity next) {
    Document document = co_await readDocument(journal);
    QHash<QString, BodyMeasurement> current;
    current.reserve(document.records.size());
    for (const BodyMeasurement& record : std::as_const(document.records))
        current.insert(*record.syncId(), record);

    QSet<QString> seen;
    // Equal size, no repeats and each entry found together mean the same set, in whatever order.
    // Without the check for repeats, A and A would pass for a stored A and B.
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
        // A record known here keeps its local id and a new one gets the next free id; the id that
        // came with it is ignored, as ids are counted separately in each journal.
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
    // The copy is written before the original is removed, so a failure between the two leaves the
    // text in both places and not in neither. The key depends on the text, so a repeated attempt
    // uses the same one.
    co_await storage.write(key, text);
    co_await storage.remove(MeasurementJournal::recordKey);
    co_return key;
}

Task<QString> SecureMeasurementStorage::setAsideSealed() {
    constexpr auto storage = ProfileSecureStorage::scoped();
    // The content cannot be read to derive a key from it, so a new id takes its place. Renaming
    // moves the record without opening it.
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

// Both days are included and the result stays newest first; if `first` is after `last` it is
// empty.
Task<QList<BodyMeasurement>> MeasurementJournal::readDays(QDate first, QDate last) {
    return queued(m_state, [journal = m_state, first, last]() -> Task<Records> {
        const Document document = co_await readDocument(journal);
        Records days;
        for (const BodyMeasurement& record : document.records) {
            if (record.date() >= first && record.date() <= last)
                days.append(record);
        }
        co_return days;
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

// The result, oldest first, is what `applySynced` expects back as `previous`, to tell whether the
// journal changed in between.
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

// Takes its turn through `load` and does not queue anything itself.
Task<std::optional<double>> MeasurementJournal::weightOn(Instant at) {
    const QDate day = at.localDate();
    const Records records = co_await load();
    for (const BodyMeasurement& record : records) {
        // The list is newest first, so the first hit is the latest weight up to that day. With
        // 80.4 on 8 May and a record without weight on 9 May, asking for 10 May gives 80.4.
        if (const auto weight = record.values().value(BodyMetric::weight);
            weight && record.date() <= day)
            co_return weight;
    }
    co_return std::nullopt;
}

namespace measurement_journal {

// A text of the measured content in a fixed order, without id, identity or creation time. New
// identities are derived from it, so changing the order, the number format or the set of metrics
// changes the identity a record without one would get.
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

// Derives an identity from a record's content and a running number, not from its id. Identities
// already present are never changed, and none is given twice.
void fillIdentities(QList<BodyMeasurement>& records) {
    // What the journal wrote has its identities: years of them need not be gathered for nothing.
    if (std::ranges::all_of(
            records, [](const BodyMeasurement& record) { return record.syncId().has_value(); }))
        return;
    QSet<QString> used;
    for (const BodyMeasurement& record : std::as_const(records)) {
        if (record.syncId())
            used.insert(*record.syncId());
    }
    QHash<QString, int> counts;
    // From the end, that is oldest first in a sorted list: of two equal records the older takes
    // number 0 and the newer number 1.
    for (qsizetype at = records.size() - 1; at >= 0; --at) {
        const BodyMeasurement& record = records[at];
        if (record.syncId())
            continue;
        QString base = signature(record);
        // A known creation time goes in front, so records with equal values made at different
        // moments do not compete for the same numbers.
        if (const auto created = record.createdMicros())
            base = QString::number(*created) + u':' + base;
        int& count = counts[base];
        QString candidate;
        // The count lives on in `counts`, so the next equal record goes on from there. The loop
        // tries further numbers when a candidate already belongs to another record.
        do
            candidate = contentKey(base + u':' + QString::number(count++));
        while (used.contains(candidate));
        used.insert(candidate);
        records[at] = record.copyWith({.syncId = candidate});
    }
}

} // namespace measurement_journal

} // namespace veltram

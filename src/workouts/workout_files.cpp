#include "workouts/workout_files.h"

#include "data/identifiers.h"
#include "data/json_members.h"
#include "workouts/workout_rules.h"

#include <QDateTime>
#include <QFileInfo>
#include <QStringDecoder>
#include <QThread>

#include <algorithm>
#include <limits>
#include <string_view>

namespace veltram {
namespace {

/// The history is read on every refresh of many screens: a few workers do it, each taking a
/// share of the files, and leave the rest of the machine to the user.
constexpr qsizetype readers = 2;

/// A ranged read's files are those of its period, however long the history, and a screen waits
/// for them: up to half of the machine's cores share them, never more than four, so that the
/// other half stays with the user and with the other journals the screen reads meanwhile.
qsizetype readersOf(WorkoutFiles::Readers wanted) {
    if (wanted == WorkoutFiles::Readers::few)
        return readers;
    static const qsizetype awaited =
        std::clamp<qsizetype>(QThread::idealThreadCount() / 2, readers, 4);
    return awaited;
}

WorkoutSession decodeRecord(const Json& json, const QString& fileName) {
    const auto record = WorkoutSession::fromJson(json);
    workout_rules::validateArchive(record);
    if (WorkoutFiles::recordName(record.id()) != fileName)
        workout_rules::failDamagedRecord();
    return record;
}

/// Finds the start and the end of a record among the members of its outermost object, and stops
/// reading once it has both, which the journal writes before the exercises.
class OrderScan final {
public:
    using Number = Json::number_integer_t;
    using Unsigned = Json::number_unsigned_t;
    using Real = Json::number_float_t;
    using Text = Json::string_t;

    std::optional<WorkoutOrder> order() const {
        if (!m_start || m_failed)
            return std::nullopt;
        return WorkoutOrder(*m_start, m_end);
    }

    bool null() { return value(); }
    bool boolean(bool) { return value(); }
    bool number_integer(Number) { return value(); }
    bool number_unsigned(Unsigned) { return value(); }
    bool number_float(Real, const Text&) { return value(); }
    bool binary(Json::binary_t&) { return value(); }

    bool string(Text& text) {
        if (m_depth == 1 && (m_member == "startedAt" || m_member == "finishedAt")) {
            QStringDecoder decoder(QStringDecoder::Utf8);
            const QString written = decoder(QByteArrayView(text.data(), qsizetype(text.size())));
            const auto at = Instant::fromIso8601(written);
            (m_member == "startedAt" ? m_start : m_end) = at;
            // Whatever does not read plainly is decoded whole, where it fails or finds its place.
            m_failed = !at || decoder.hasError();
            if (m_failed)
                return false;
        }
        m_member.clear();
        return !(m_start && m_end);
    }

    bool start_object(std::size_t) { return enter(); }
    bool start_array(std::size_t) { return enter(); }
    bool end_object() { return leave(); }
    bool end_array() { return leave(); }

    bool key(Text& name) {
        if (m_depth == 1)
            m_member = name;
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
        m_failed = true;
        return false;
    }

private:
    bool value() {
        m_member.clear();
        return true;
    }

    bool enter() {
        m_member.clear();
        return ++m_depth <= 64;
    }

    bool leave() {
        --m_depth;
        return true;
    }

    int m_depth = 0;
    bool m_failed = false;
    Text m_member;
    std::optional<Instant> m_start;
    std::optional<Instant> m_end;
};

std::optional<WorkoutOrder> scanOrder(const QByteArray& content) {
    OrderScan scan;
    Json::sax_parse(content.begin(), content.end(), &scan);
    return scan.order();
}

/// The file's content as `readText` gives it, without the order it names.
RecordText readContent(const QString& path, const QString& name) {
    RecordText text{.fileName = name};
    try {
        text.content = platform::readFile(path);
    } catch (const Error&) {
        text.failure = std::current_exception();
    }
    return text;
}

RecordText readText(const QString& path, const QString& name) {
    RecordText text = readContent(path, name);
    if (text.content)
        text.order = scanOrder(*text.content);
    return text;
}

/// Enough of a record's start for the start and the end it names, which come before the exercises,
/// behind any title of a usual length: a file that names them further on is read whole.
constexpr qint64 orderBytes = 1024;

std::optional<WorkoutOrder> readOrder(const QString& path) {
    try {
        const std::optional<QByteArray> start = platform::readFileStart(path, orderBytes);
        if (!start)
            return std::nullopt;
        if (std::optional<WorkoutOrder> order = scanOrder(*start);
            order || start->size() < orderBytes)
            return order;
        const std::optional<QByteArray> whole = platform::readFile(path);
        return whole ? scanOrder(*whole) : std::nullopt;
    } catch (const Error&) {
        // Whoever decodes the file meets the failure again, and counts it.
        return std::nullopt;
    }
}

ArchivedWorkout decodeText(const RecordText& text) {
    ArchivedWorkout read{.fileName = text.fileName, .failure = text.failure};
    if (!text.content)
        return read;
    try {
        read.session = decodeRecord(decodeJson(*text.content), text.fileName);
    } catch (const Error&) {
        read.failure = std::current_exception();
    }
    return read;
}

/// `work` of every index below `count`, shared out among `sharing` readers, in index order. `work`
/// reads its lists with `at`: the readers share them, and a non-const `[]` of an implicitly
/// shared list detaches it under the others' feet. The readers write straight into the list
/// handed back, through its storage taken once here: the thread that waits for them moves no
/// element, which at thousands of workouts would hold it for milliseconds.
template <typename T, typename Work>
Task<QList<T>> onReaders(qsizetype count, Work work, qsizetype sharing = readers) {
    QList<T> results(count);
    T* const storage = results.data();
    std::vector<Task<>> shares;
    const qsizetype share = std::max<qsizetype>(1, (count + sharing - 1) / sharing);
    for (qsizetype first = 0; first < count; first += share) {
        const qsizetype end = std::min(count, first + share);
        shares.push_back(engine::runInBackground([storage, &work, first, end] {
            for (qsizetype index = first; index < end; ++index)
                storage[index] = work(index);
        }));
    }
    for (const Task<>& running : shares)
        co_await running;
    co_return std::move(results);
}

/// The index of the orders that record files name: a version, then per file its name, its stamp's
/// four numbers and its start and end in microseconds since 1970, the end null when it has none.
constexpr auto indexVersionKey = "recordStarts";
constexpr int indexVersion = 1;
constexpr auto listingKey = "listing";

Json stampJson(const platform::FileStamp& stamp) {
    return Json::array({stamp.identity, stamp.size, stamp.modified, stamp.changed});
}

QByteArray encodeOrders(const LearnedOrders& orders, const std::optional<IndexedListing>& listing) {
    Json files = Json::array();
    for (const auto& [name, learned] : orders) {
        const auto& [stamp, order] = learned;
        Json end = nullptr;
        if (order.second)
            end = order.second->sinceEpoch().count();
        files.push_back(
            Json::array({name.toStdString(), stamp.identity, stamp.size, stamp.modified,
                         stamp.changed, order.first.sinceEpoch().count(), std::move(end)}));
    }
    Json index{{indexVersionKey, indexVersion}, {"files", std::move(files)}};
    // A member of its own: a reader that knows only the files passes it by.
    if (listing) {
        Json others = Json::array();
        for (const auto& [name, stamp] : listing->others)
            others.push_back(
                Json::array({name.toStdString(), stamp ? stampJson(*stamp) : Json(nullptr)}));
        index[listingKey] =
            Json{{"folderModified", listing->folderModified}, {"others", std::move(others)}};
    }
    return encodeJsonUtf8(index);
}

std::optional<Instant> instantOf(const Json& value) {
    const std::optional<qint64> at = jsonWholeNumber(value);
    return at ? std::optional(Instant(Instant::Duration(*at))) : std::nullopt;
}

std::optional<platform::FileStamp> stampOf(const Json& value) {
    if (!value.is_array() || value.size() != 4 || !value[0].is_number_unsigned())
        return std::nullopt;
    const std::optional<qint64> size = jsonWholeNumber(value[1]);
    const std::optional<qint64> modified = jsonWholeNumber(value[2]);
    const std::optional<qint64> changed = jsonWholeNumber(value[3]);
    if (!size || !modified || !changed)
        return std::nullopt;
    return platform::FileStamp{.identity = value[0].get<Json::number_unsigned_t>(),
                               .size = *size,
                               .modified = *modified,
                               .changed = *changed};
}

/// The listing an index names, or none when any of it is not as `encodeOrders` writes it.
std::optional<IndexedListing> decodeListing(const Json& json, const LearnedOrders& orders) {
    const Json& listing = jsonMember(json, listingKey);
    const std::optional<qint64> modified = jsonWholeNumber(jsonMember(listing, "folderModified"));
    const Json& others = jsonMember(listing, "others");
    if (!modified || !others.is_array())
        return std::nullopt;
    IndexedListing decoded{.folderModified = *modified};
    for (const Json& other : others) {
        if (!other.is_array() || other.size() != 2 || !other[0].is_string())
            return std::nullopt;
        const QString name = QString::fromStdString(other[0].get<std::string>());
        const std::optional<platform::FileStamp> stamp = stampOf(other[1]);
        if (!WorkoutFiles::isRecordName(name) || orders.contains(name)
            || (!stamp && !other[1].is_null()))
            return std::nullopt;
        decoded.others.insert_or_assign(name, stamp);
    }
    return decoded;
}

/// What an index holds, or nothing when any of it is not as `encodeOrders` writes it: an index
/// that is damaged in part may be damaged anywhere.
StartsIndex decodeOrdersTree(const QByteArray& content) {
    const Json json = Json::parse(content.begin(), content.end(), nullptr, false);
    const Json& files = jsonMember(json, "files");
    const Json& version = jsonMember(json, indexVersionKey);
    if (!version.is_number_integer() || version.get<Json::number_integer_t>() != indexVersion
        || !files.is_array())
        return {};
    LearnedOrders orders;
    for (const Json& file : files) {
        if (!file.is_array() || file.size() != 7 || !file[0].is_string()
            || !file[1].is_number_unsigned())
            return {};
        const QString name = QString::fromStdString(file[0].get<std::string>());
        const std::optional<qint64> size = jsonWholeNumber(file[2]);
        const std::optional<qint64> modified = jsonWholeNumber(file[3]);
        const std::optional<qint64> changed = jsonWholeNumber(file[4]);
        const std::optional<Instant> start = instantOf(file[5]);
        const std::optional<Instant> end = instantOf(file[6]);
        if (!WorkoutFiles::isRecordName(name) || !size || !modified || !changed || !start
            || (!end && !file[6].is_null()))
            return {};
        const platform::FileStamp stamp{.identity = file[1].get<Json::number_unsigned_t>(),
                                        .size = *size,
                                        .modified = *modified,
                                        .changed = *changed};
        orders.insert_or_assign(name, std::pair(stamp, WorkoutOrder(*start, end)));
    }
    std::optional<IndexedListing> listing = decodeListing(json, orders);
    return StartsIndex{.orders = std::move(orders), .listing = std::move(listing)};
}

/// Reads an index written as `encodeOrders` writes it, straight into what it holds, without the
/// tree of a general reading: years of entries are read at the start of every day's screen. It
/// gives none, and leaves the decision to the general reading, at whatever it is not sure of: an
/// escape or another character than plain ASCII in a text, a number that is not a plain integer or
/// overflows, a member it does not know or meets twice, names out of their written order, a value
/// of another kind or a field that `decodeOrdersTree` would refuse. So it only ever gives what
/// that reading would have given, sooner.
class PlainIndexReader final {
public:
    explicit PlainIndexReader(const QByteArray& content)
        : m_at(content.constData()), m_end(content.constData() + content.size()) {}

    std::optional<StartsIndex> read() {
        StartsIndex index;
        bool version = false;
        bool files = false;
        bool listing = false;
        if (!take('{'))
            return std::nullopt;
        do {
            const std::optional<std::string_view> member = text();
            if (!member || !take(':'))
                return std::nullopt;
            if (*member == indexVersionKey && !version) {
                const std::optional<quint64> number = natural();
                if (number != quint64(indexVersion))
                    return std::nullopt;
                version = true;
            } else if (*member == "files" && !files) {
                if (!readFiles(index.orders))
                    return std::nullopt;
                files = true;
            } else if (*member == listingKey && !listing) {
                index.listing = readListing();
                if (!index.listing)
                    return std::nullopt;
                listing = true;
            } else {
                return std::nullopt;
            }
        } while (take(','));
        if (!take('}') || !version || !files)
            return std::nullopt;
        skipSpace();
        if (m_at != m_end)
            return std::nullopt;
        // The listing may have come first: only now are all the orders known.
        if (index.listing && std::ranges::any_of(index.listing->others, [&](const auto& other) {
                return index.orders.contains(other.first);
            }))
            return std::nullopt;
        return index;
    }

private:
    void skipSpace() {
        while (m_at != m_end && (*m_at == ' ' || *m_at == '\n' || *m_at == '\r' || *m_at == '\t'))
            ++m_at;
    }

    bool take(char wanted) {
        skipSpace();
        if (m_at == m_end || *m_at != wanted)
            return false;
        ++m_at;
        return true;
    }

    bool takeNull() {
        skipSpace();
        if (m_end - m_at < 4 || std::string_view(m_at, 4) != "null")
            return false;
        m_at += 4;
        return true;
    }

    std::optional<std::string_view> text() {
        if (!take('"'))
            return std::nullopt;
        const char* begin = m_at;
        while (m_at != m_end && *m_at != '"') {
            const auto c = static_cast<unsigned char>(*m_at);
            if (c < 0x20 || c >= 0x7f || c == '\\')
                return std::nullopt;
            ++m_at;
        }
        if (m_at == m_end)
            return std::nullopt;
        return std::string_view(begin, m_at++);
    }

    /// The digits of a number that has no sign, no fraction and no exponent.
    std::optional<quint64> digits() {
        const char* begin = m_at;
        quint64 value = 0;
        while (m_at != m_end && *m_at >= '0' && *m_at <= '9') {
            const auto digit = quint64(*m_at - '0');
            if (value > (std::numeric_limits<quint64>::max() - digit) / 10)
                return std::nullopt;
            value = value * 10 + digit;
            ++m_at;
        }
        // JSON has no leading zeros; a fraction or an exponent makes another kind of number.
        if (m_at == begin || (*begin == '0' && m_at - begin > 1)
            || (m_at != m_end && (*m_at == '.' || *m_at == 'e' || *m_at == 'E')))
            return std::nullopt;
        return value;
    }

    std::optional<quint64> natural() {
        skipSpace();
        return digits();
    }

    /// What `signedNumber` takes.
    std::optional<qint64> integer() {
        skipSpace();
        const bool negative = m_at != m_end && *m_at == '-';
        if (negative)
            ++m_at;
        const std::optional<quint64> value = digits();
        if (!value)
            return std::nullopt;
        if (!negative)
            return *value <= quint64(std::numeric_limits<qint64>::max())
                       ? std::optional(qint64(*value))
                       : std::nullopt;
        if (*value > quint64(std::numeric_limits<qint64>::max()) + 1)
            return std::nullopt;
        return qint64(0 - *value);
    }

    /// Whether a text of plain ASCII is a record's name, as `WorkoutFiles::isRecordName` says of
    /// the same characters: checked on the bytes, before a text is made of years of names.
    static bool isRecordText(std::string_view written) {
        constexpr std::string_view prefix("session-");
        constexpr std::string_view suffix(".json");
        constexpr std::size_t digits = 64;
        if (written.size() != prefix.size() + digits + suffix.size() || !written.starts_with(prefix)
            || !written.ends_with(suffix))
            return false;
        return std::ranges::all_of(written.substr(prefix.size(), digits), [](char c) {
            return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
        });
    }

    /// A record's name, after the one before it in the written order (none before the first):
    /// plain ASCII, whose bytes sort as the characters of its text do.
    std::optional<QString> recordName(std::string_view& before) {
        const std::optional<std::string_view> written = text();
        if (!written || !isRecordText(*written) || (!before.empty() && !(before < *written)))
            return std::nullopt;
        before = *written;
        return QString::fromLatin1(written->data(), qsizetype(written->size()));
    }

    std::optional<platform::FileStamp> stamp() {
        platform::FileStamp stamp;
        const std::optional<quint64> identity = natural();
        if (!identity || !take(','))
            return std::nullopt;
        stamp.identity = *identity;
        for (qint64* field : {&stamp.size, &stamp.modified, &stamp.changed}) {
            const std::optional<qint64> value = integer();
            if (!value || (field != &stamp.changed && !take(',')))
                return std::nullopt;
            *field = *value;
        }
        return stamp;
    }

    bool readFiles(LearnedOrders& orders) {
        if (!take('['))
            return false;
        if (take(']'))
            return true;
        std::string_view before;
        do {
            if (!take('['))
                return false;
            std::optional<QString> name = recordName(before);
            if (!name || !take(','))
                return false;
            const std::optional<platform::FileStamp> stamp = this->stamp();
            if (!stamp || !take(','))
                return false;
            const std::optional<qint64> start = integer();
            if (!start || !take(','))
                return false;
            std::optional<Instant> end;
            if (!takeNull()) {
                const std::optional<qint64> at = integer();
                if (!at)
                    return false;
                end = Instant(Instant::Duration(*at));
            }
            if (!take(']'))
                return false;
            orders.emplace_hint(
                orders.end(), std::move(*name),
                std::pair(*stamp, WorkoutOrder(Instant(Instant::Duration(*start)), end)));
        } while (take(','));
        return take(']');
    }

    std::optional<IndexedListing> readListing() {
        if (!take('{'))
            return std::nullopt;
        std::optional<qint64> modified;
        std::optional<std::map<QString, std::optional<platform::FileStamp>>> others;
        do {
            const std::optional<std::string_view> member = text();
            if (!member || !take(':'))
                return std::nullopt;
            if (*member == "folderModified" && !modified) {
                modified = integer();
                if (!modified)
                    return std::nullopt;
            } else if (*member == "others" && !others) {
                others = readOthers();
                if (!others)
                    return std::nullopt;
            } else {
                return std::nullopt;
            }
        } while (take(','));
        if (!take('}') || !modified || !others)
            return std::nullopt;
        return IndexedListing{.folderModified = *modified, .others = std::move(*others)};
    }

    std::optional<std::map<QString, std::optional<platform::FileStamp>>> readOthers() {
        std::map<QString, std::optional<platform::FileStamp>> others;
        if (!take('['))
            return std::nullopt;
        if (take(']'))
            return others;
        std::string_view before;
        do {
            if (!take('['))
                return std::nullopt;
            std::optional<QString> name = recordName(before);
            if (!name || !take(','))
                return std::nullopt;
            std::optional<platform::FileStamp> stamp;
            if (!takeNull()) {
                if (!take('['))
                    return std::nullopt;
                stamp = this->stamp();
                if (!stamp || !take(']'))
                    return std::nullopt;
            }
            if (!take(']'))
                return std::nullopt;
            others.emplace_hint(others.end(), std::move(*name), stamp);
        } while (take(','));
        if (!take(']'))
            return std::nullopt;
        return others;
    }

    const char* m_at;
    const char* m_end;
};

StartsIndex decodeOrders(const QByteArray& content) {
    if (std::optional<StartsIndex> plain = PlainIndexReader(content).read())
        return std::move(*plain);
    return decodeOrdersTree(content);
}

constexpr QLatin1StringView temporarySuffix(".tmp");

/// What the writes of the index that were cut short left: a write under way takes far less than
/// this, and one whose file is removed fails without harm.
void removeStaleWrites(const QString& folder) {
    const QDateTime stale = QDateTime::currentDateTimeUtc().addSecs(-60);
    for (const QString& name : platform::listFiles(folder)) {
        const QString path = folder + '/' + name;
        if (!name.endsWith(temporarySuffix) || QFileInfo(path).lastModified() >= stale)
            continue;
        try {
            platform::removeFile(path);
        } catch (const PlatformError&) {
            // Tried again at the next write.
        }
    }
}

} // namespace

WorkoutOrder orderOf(const WorkoutSession& session) {
    return {session.startedAt(), session.finishedAt()};
}

void sortNewestFirst(QList<WorkoutSession>& sessions) {
    std::ranges::sort(sessions, std::greater(), orderOf);
}

QString WorkoutFiles::recordName(const QString& id) {
    return "session-" + contentKey(id) + ".json";
}

Task<std::optional<StoredDraft>> WorkoutFiles::readDraft() const {
    return m_documents.readJson(draftName, [](const Json& json) {
        StoredDraft draft{WorkoutSession::fromJson(json), flagMember(json, "backdated")};
        // Only an object counts: a follow-up of another shape is dropped, never the workout.
        if (const auto found = json.find("followUp"); found != json.end() && found->is_object())
            draft.followUp = *found;
        return draft;
    });
}

Task<> WorkoutFiles::writeDraft(const StoredDraft& draft) const {
    Json json = draft.session.toJson();
    if (draft.backdated)
        json["backdated"] = true;
    if (draft.followUp)
        json["followUp"] = *draft.followUp;
    return m_documents.write(draftName, encodeJson(json));
}

bool WorkoutFiles::isRecordName(const QString& name) {
    // "session-", 64 lowercase hexadecimal digits, ".json": checked by hand, as it is for every
    // file of the folder on each listing.
    constexpr QLatin1StringView prefix("session-");
    constexpr QLatin1StringView suffix(".json");
    constexpr qsizetype digits = 64;
    if (name.size() != prefix.size() + digits + suffix.size() || !name.startsWith(prefix)
        || !name.endsWith(suffix))
        return false;
    const QStringView key = QStringView(name).sliced(prefix.size(), digits);
    return std::ranges::all_of(
        key, [](QChar c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'); });
}

Task<QStringList> WorkoutFiles::recordNames() const {
    std::pair<QStringList, std::optional<platform::FolderTime>> listed =
        co_await timedRecordNames();
    co_return std::move(listed.first);
}

Task<std::pair<QStringList, std::optional<platform::FolderTime>>>
WorkoutFiles::timedRecordNames() const {
    JournalDocuments::TimedEntries listed = co_await m_documents.timedEntries();
    // A folder in a record's place hides no workout: reading it fails, and so it is counted.
    // Years of names are sorted out on a worker.
    QStringList names = co_await engine::runInBackground([&listed] {
        QStringList records = std::move(listed.files);
        records += listed.others;
        records.removeIf([](const QString& name) { return !isRecordName(name); });
        return records;
    });
    co_return std::pair(std::move(names), listed.time);
}

Task<QList<std::optional<platform::FileStamp>>> WorkoutFiles::stamps(QStringList names) const {
    const QString& folder = m_documents.folder();
    // Each of the readers takes a share of the names; their paths are made on the readers, as
    // the paths of years of files take frames to make.
    std::vector<Task<QList<std::optional<platform::FileStamp>>>> shares;
    const qsizetype share = std::max<qsizetype>(1, (names.size() + readers - 1) / readers);
    for (qsizetype first = 0; first < names.size(); first += share) {
        shares.push_back(engine::runInBackground([&folder, part = names.mid(first, share)] {
            return platform::fileStamps(folder, part);
        }));
    }
    QList<std::optional<platform::FileStamp>> stamps;
    stamps.reserve(names.size());
    for (const Task<QList<std::optional<platform::FileStamp>>>& running : shares)
        stamps += co_await running;
    co_return stamps;
}

Task<WorkoutSession> WorkoutFiles::readArchived(QString name) const {
    const ArchivedWorkout read = co_await tryReadArchived(name);
    if (read.failure)
        std::rethrow_exception(read.failure);
    if (!read.session)
        throw FormatError("Запись тренировки не найдена");
    co_return *read.session;
}

Task<ArchivedWorkout> WorkoutFiles::tryReadArchived(QString name) const {
    ArchivedWorkout read{.fileName = name};
    try {
        read.session = co_await m_documents.readJson(
            name, [&name](const Json& json) { return decodeRecord(json, name); });
    } catch (const Error&) {
        read.failure = std::current_exception();
    }
    co_return read;
}

Task<QStringList> WorkoutFiles::pathsOf(QStringList names) const {
    co_return co_await engine::runInBackground([&] {
        QStringList paths;
        paths.reserve(names.size());
        for (const QString& name : names)
            paths.append(m_documents.pathOf(name));
        return paths;
    });
}

Task<QList<ArchivedWorkout>> WorkoutFiles::tryReadAll(QStringList names, Readers wanted) const {
    const QStringList paths = co_await pathsOf(names);
    // Each file is decoded by the worker that read it, as soon as it is read.
    co_return co_await onReaders<ArchivedWorkout>(
        names.size(),
        [&](qsizetype index) { return decodeText(readContent(paths.at(index), names.at(index))); },
        readersOf(wanted));
}

Task<QList<ArchivedWorkout>>
WorkoutFiles::tryReadKnown(QList<std::pair<QString, WorkoutSession>> known) const {
    QStringList names;
    names.reserve(known.size());
    for (const auto& [name, session] : known)
        names.append(name);
    const QStringList paths = co_await pathsOf(names);
    co_return co_await onReaders<ArchivedWorkout>(known.size(), [&](qsizetype index) {
        const auto& [name, session] = known.at(index);
        RecordText text = readText(paths.at(index), name);
        if (text.content && recordName(session.id()) == name
            && *text.content == encodeJsonUtf8(session.toJson())) {
            try {
                workout_rules::validateArchive(session);
                return ArchivedWorkout{.fileName = name, .session = session};
            } catch (const Error&) {
                // Decoded, the file gives the failure its own reading gives.
            }
        }
        return decodeText(text);
    });
}

Task<QList<RecordText>> WorkoutFiles::readTexts(QStringList names) const {
    const QStringList paths = co_await pathsOf(names);
    co_return co_await onReaders<RecordText>(
        names.size(), [&](qsizetype index) { return readText(paths.at(index), names.at(index)); });
}

Task<QList<std::optional<WorkoutOrder>>> WorkoutFiles::readOrders(QStringList names) const {
    const QStringList paths = co_await pathsOf(names);
    co_return co_await onReaders<std::optional<WorkoutOrder>>(
        names.size(), [&](qsizetype index) { return readOrder(paths.at(index)); });
}

Task<QList<ArchivedWorkout>> WorkoutFiles::decodeAll(QList<RecordText> texts) {
    co_return co_await onReaders<ArchivedWorkout>(
        texts.size(), [&](qsizetype index) { return decodeText(texts.at(index)); });
}

Task<std::shared_ptr<StartsIndex>> WorkoutFiles::readOrdersIndex() const {
    const QString path = m_documents.pathOf(ordersIndexFolder) + '/' + ordersIndexName;
    co_return co_await engine::runInBackground([&] {
        auto orders = std::make_shared<StartsIndex>();
        try {
            if (const std::optional<QByteArray> content = platform::readFile(path))
                *orders = decodeOrders(*content);
        } catch (const Error&) {
            // Whatever stands in its place is written over, or stays and the files are read.
        }
        return orders;
    });
}

Task<> WorkoutFiles::writeOrdersIndex(std::shared_ptr<const LearnedOrders> orders,
                                      std::optional<IndexedListing> listing) const {
    const QString folder = m_documents.pathOf(ordersIndexFolder);
    const QString staged = folder + '/' + newRecordId() + temporarySuffix;
    co_await engine::runInBackground([&] {
        try {
            platform::createPrivateFolder(folder);
            removeStaleWrites(folder);
            platform::writeFileAtomically(folder + '/' + ordersIndexName,
                                          encodeOrders(*orders, listing), staged);
        } catch (const Error&) {
            // Without it the next start reads the files' starts, as it would without an index.
        }
    });
}

Task<> WorkoutFiles::writeRecord(const WorkoutSession& record) const {
    workout_rules::validateDone(record);
    return m_documents.write(recordName(record.id()), encodeJson(record.toJson()));
}

} // namespace veltram

/*
 * Keeps the reading state of an account as one JSON record in the device's secure storage. The
 * store's changing methods hand a mutator to `change()`, which waits its turn in a queue shared by
 * all stores, locks the record, reads and decodes it, applies the mutator and writes the result if
 * needed. A load waits for the changes queued before it and then reads without the lock. Text that
 * cannot be decoded is copied to a key of its own and replaced by a fresh record. Decoding drops
 * invalid entries one by one, so a bad entry does not cost the others.
 */
#include "library/reading_places.h"

#include "backend/service_origin.h"
#include "data/browser_records_native.h"
#include "data/identifiers.h"
#include "data/json_members.h"
#include "engine/runtime/async.h"
#include "engine/runtime/text_checks.h"

#include <QSet>

#include <cmath>

namespace veltram {
namespace {

// Reading state is keyed by the account, never by the record scope.
constexpr auto storage = ProfileSecureStorage::deviceWide();

// Applied by `putMark()` alone, in the units of `characterCount`; reading a stored mark does not
// check it.
constexpr qsizetype noteLimit = 4000;

const QString invalidMark = QStringLiteral("Проверьте текст и место заметки");

/// The change started last by any store: each change, and each load, waits for it.
engine::SerialQueue& pendingChanges() {
    static engine::SerialQueue queue;
    return queue;
}

bool isFraction(double value) {
    return std::isfinite(value) && value >= 0 && value <= 1;
}

// Keeps the order and the first of equal ids: "a", "b", "a", "x y" gives "a", "b", as a space is
// not allowed. Anything but an array gives an empty list.
QStringList syncableIds(const Json& value) {
    QStringList ids;
    if (!value.is_array())
        return ids;
    for (const Json& element : value) {
        const std::optional<QString> id = jsonText(element);
        if (id && isSyncableKeyPart(*id) && !ids.contains(*id))
            ids.append(*id);
    }
    return ids;
}

// The text takes part in the key, so different damaged records of one account do not share a
// place.
QString asideKeyOf(const QString& hash, const QString& text) {
    return QStringLiteral("veltram.reading-aside.v1.") + hash + u'.' + contentKey(text).first(16);
}

/// Records of a thousand marks take milliseconds to read and write, so a worker does it.
std::optional<ReadingPlaces> decodeIfJson(const std::optional<QString>& text) {
    // None means damaged text. An absent record is not damage: it decodes to empty places.
    try {
        return ReadingPlaces::decode(text);
    } catch (const FormatError&) {
        return std::nullopt;
    }
}

} // namespace

bool isSyncableKeyPart(const QString& text) {
    // "a-1_B" matches; an empty text, "a.b" and 97 letters do not.
    static const engine::WholeTextPattern pattern("[A-Za-z0-9_-]{1,96}");
    return pattern.matches(text);
}

std::optional<ReadingMark> ReadingMark::read(const Json& json) {
    const std::optional<QString> key = jsonText(jsonMember(json, "key"));
    const std::optional<QString> id = jsonText(jsonMember(json, "id"));
    const std::optional<double> at = jsonValue<double>(jsonMember(json, "at"));
    // A mark lacking its key, id or a position from 0 to 1 is refused as a whole. The note, block
    // and offset may be absent.
    if (!json.is_object() || !key || !id || !at || !isFraction(*at) || !isSyncableKeyPart(*key)
        || !isSyncableKeyPart(*id))
        return std::nullopt;
    return ReadingMark({
        .key = *key,
        .id = *id,
        .note = jsonText(jsonMember(json, "note")).value_or(QString()),
        .at = *at,
        .block = jsonValue<qint64>(jsonMember(json, "block")),
        .offset = jsonValue<qint64>(jsonMember(json, "offset")),
    });
}

Json ReadingMark::toJson() const {
    return JsonObjectBuilder()
        .add("key", key())
        .add("id", id())
        .add("at", at())
        .addIf(isNote(), "note", note())
        .addIfSet("block", block())
        .addIfSet("offset", offset())
        .build();
}

QString ReadingMark::label() const {
    // 0.426 gives "43%".
    if (at() > 0)
        return QString::number(qint64(std::round(at() * 100))) + u'%';
    return QStringLiteral("Начало");
}

double ReadingPlaces::position(const QString& id) const {
    // An unknown id reads as 0, the same as a stored 0.
    const auto found = std::ranges::find(positions, id, &ReadingPosition::id);
    return found == positions.end() ? 0 : found->at;
}

ReadingPlaces ReadingPlaces::decode(const std::optional<QString>& text) {
    ReadingPlaces places;
    if (!text)
        return places;
    const Json json = decodeJson(*text);
    if (!json.is_object())
        return places;
    const std::optional<QString> last = jsonText(jsonMember(json, "last"));
    if (last && isSyncableKeyPart(*last))
        places.last = last;
    places.history = syncableIds(jsonMember(json, "history"));
    // The newest entries stand first, so the cut removes the oldest.
    if (places.history.size() > historyLimit)
        places.history.resize(historyLimit);
    // A record with a last material but no history gets a history of that one.
    if (places.history.isEmpty() && places.last)
        places.history = {*places.last};
    const Json& marks = jsonMember(json, "marks");
    if (marks.is_array()) {
        for (const Json& element : marks) {
            if (std::optional<ReadingMark> mark = ReadingMark::read(element))
                places.marks.append(*std::move(mark));
        }
    }
    places.bookmarks = syncableIds(jsonMember(json, "bookmarks"));
    const Json& positions = jsonMember(json, "positions");
    if (positions.is_object()) {
        for (const auto& [name, value] : positions.items()) {
            const QString id = QString::fromStdString(name);
            // The type is tested first because `get<double>()` needs a number. A finite value out
            // of range is kept and clamped, 1.2 to 1, unlike a mark's position, which is refused.
            if (!value.is_number() || !std::isfinite(value.get<double>()) || !isSyncableKeyPart(id))
                continue;
            places.positions.append({id, std::clamp(value.get<double>(), 0.0, 1.0)});
        }
    }
    return places;
}

QString ReadingPlaces::encode() const {
    Json marked = Json::array();
    for (const ReadingMark& mark : marks)
        marked.push_back(mark.toJson());
    // Positions become an object keyed by id, which holds one value for each id.
    Json places = Json::object();
    for (const ReadingPosition& position : positions)
        places[position.id.toStdString()] = position.at;
    return encodeJson(JsonObjectBuilder()
                          .add("last", last)
                          .add("history", history)
                          .add("marks", marked)
                          .add("bookmarks", bookmarks)
                          .add("positions", places)
                          .build());
}

ReadingPlaceStore::ReadingPlaceStore(const QString& accountId)
    : m_key(QString::fromLatin1(prefix) + readerHash(accountId)), m_hash(readerHash(accountId)) {}

QString ReadingPlaceStore::asideKey(const QString& text) const {
    return asideKeyOf(m_hash, text);
}

engine::ValueNotifier<int>& ReadingPlaceStore::setAsideRecords() {
    static engine::ValueNotifier<int> count;
    return count;
}

Task<ReadingPlaces> ReadingPlaceStore::load() const {
    // Copied, so that nothing after the first wait reads the store object.
    const QString key = m_key;
    const QString hash = m_hash;
    // An empty turn ends once the changes queued before it are done. It must be over before the
    // repair below queues its own turn, or that turn would wait for this one.
    const Task<> turn = pendingChanges().run([]() -> Task<> { co_return; });
    co_await turn;
    const std::optional<QString> text = co_await storage.read(key);
    std::optional<ReadingPlaces> decoded =
        co_await engine::runInBackground([&text] { return decodeIfJson(text); });
    if (decoded)
        co_return *std::move(decoded);
    // Sets the value aside and starts again, so that nothing blocks the reading state for good.
    const Task<ReadingPlaces> repaired = change(key, hash, [](ReadingPlaces&) { return false; });
    co_return co_await repaired;
}

// `mutate` returns whether it changed the places. The state is returned in either case, and the
// parameters are copies that stay valid across the waits.
Task<ReadingPlaces> ReadingPlaceStore::change(QString key, QString hash, Mutator mutate) {
    const auto body = bindBrowserRecordScope([key, hash, mutate] {
        return withBrowserRecordLock(key, [key, hash, mutate]() -> Task<ReadingPlaces> {
            const std::optional<QString> text = co_await storage.read(key);
            std::optional<ReadingPlaces> decoded =
                co_await engine::runInBackground([&text] { return decodeIfJson(text); });
            const bool damaged = !decoded;
            ReadingPlaces places = std::move(decoded).value_or(ReadingPlaces());
            // Text is present here, since its absence is not damage. The copy goes first: if this
            // write throws, the record still holds the original.
            if (damaged)
                co_await storage.write(asideKeyOf(hash, *text), *text);
            // `mutate` stands first so that it runs for a damaged record too; the other order
            // would skip the requested change. Damage forces the write even when nothing was
            // changed.
            if (mutate(places) || damaged) {
                const QString encoded =
                    co_await engine::runInBackground([&places] { return places.encode(); });
                co_await storage.write(key, encoded);
            }
            // Counted after both writes, so listeners hear of it when the fresh record is in
            // place.
            if (damaged)
                setAsideRecords().setValue(setAsideRecords().value() + 1);
            co_return places;
        });
    });
    const Task<ReadingPlaces> done = pendingChanges().run(body);
    co_return co_await done;
}

Task<ReadingPlaces> ReadingPlaceStore::visit(QString id) const {
    return change(m_key, m_hash, [id](ReadingPlaces& places) {
        // Opening the last material again costs no write.
        if (places.last == id || !isSyncableKeyPart(id))
            return false;
        places.last = id;
        // Moves a known id to the front: "a", "b" becomes "b", "a" after a visit to "b". The list
        // grows by one at most, so removing one entry restores the limit.
        places.history.removeAll(id);
        places.history.prepend(id);
        if (places.history.size() > ReadingPlaces::historyLimit)
            places.history.removeLast();
        return true;
    });
}

Task<ReadingPlaces> ReadingPlaceStore::toggleBookmark(QString id) const {
    return change(m_key, m_hash, [id](ReadingPlaces& places) {
        // Removing nothing means the id was not bookmarked, and only then is it added.
        if (places.bookmarks.removeAll(id) == 0 && isSyncableKeyPart(id))
            places.bookmarks.append(id);
        return true;
    });
}

Task<ReadingPlaces> ReadingPlaceStore::savePosition(QString id, double at) const {
    return change(m_key, m_hash, [id, at](ReadingPlaces& places) {
        if (!std::isfinite(at) || !isSyncableKeyPart(id))
            return false;
        const double clamped = std::clamp(at, 0.0, 1.0);
        // 1.3 is stored as 1. Since an unknown id reads as 0, saving 0 for it adds no entry.
        if (clamped == places.position(id))
            return false;
        const auto found = std::ranges::find(places.positions, id, &ReadingPosition::id);
        if (found == places.positions.end())
            places.positions.append({id, clamped});
        else
            found->at = clamped;
        return true;
    });
}

Task<ReadingPlaces> ReadingPlaceStore::clearHistory() const {
    return change(m_key, m_hash, [](ReadingPlaces& places) {
        // The last material has to go along with the history, because decoding would refill an
        // empty history from it. Bookmarks and marks stay.
        places.last.reset();
        places.history.clear();
        places.positions.clear();
        return true;
    });
}

Task<ReadingPlaces> ReadingPlaceStore::putMark(ReadingMark mark) const {
    // Checked before anything is queued. An invalid key, id or position would make `read()` drop
    // the mark at the next decoding.
    if (!isFraction(mark.at()) || engine::characterCount(mark.note()) > noteLimit
        || !isSyncableKeyPart(mark.key()) || !isSyncableKeyPart(mark.id()))
        throw ArgumentError(invalidMark);
    const Task<ReadingPlaces> stored = change(m_key, m_hash, [mark](ReadingPlaces& places) {
        // Replaces the mark of the same place and puts the new one first, so an edited note moves
        // to the top.
        places.marks.removeIf([&mark](const ReadingMark& kept) { return kept.samePlace(mark); });
        places.marks.prepend(mark);
        return true;
    });
    co_return co_await stored;
}

Task<ReadingPlaces> ReadingPlaceStore::removeMark(ReadingMark mark) const {
    return change(m_key, m_hash, [mark](ReadingPlaces& places) {
        // Uses the same comparison as `putMark()`, so the note's text need not match by itself
        // here.
        places.marks.removeIf(
            [&mark](const ReadingMark& stored) { return stored.samePlace(mark); });
        return true;
    });
}

} // namespace veltram

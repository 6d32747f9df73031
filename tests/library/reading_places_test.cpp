/*
 * Takes JSON text through decode and encode and compares whole strings, so key order and spacing
 * count. A fixture then runs the store against a fake secure store whose records can be read and
 * planted directly, which shows what reaches storage as well as what a call returns. A change
 * works from the record as it stands in storage, and changes of one account follow one another
 * even from two store objects.
 */
#include "backend/service_origin.h"
#include "data/browser_records.h"
#include "library/reading_places.h"
#include "tests/support/fake_secure_store.h"
#include "tests/support/scoped_record_scope.h"
#include "tests/support/testing.h"

#include <QCryptographicHash>

#include <cmath>

namespace veltram::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

const QString empty = R"({"last":null,"history":[],"marks":[],"bookmarks":[],"positions":{}})";

// Builds a mark without checking its values: 1.5, NaN or an empty key pass through here, and it is
// putMark that refuses them.
ReadingMark mark(QString key, QString id, double at, QString note = {}) {
    return ReadingMark(
        {.key = std::move(key), .id = std::move(id), .note = std::move(note), .at = at});
}

TEST(ReadingPlacesFormat, RoundTripsTheExactStoredText) {
    const QString stored =
        R"({"last":"b","history":["b","a"],"marks":[{"key":"1700000000000000","id":"a","at":0.25,)"
        R"("note":"Заметка","block":3,"offset":12},{"key":"17","id":"b","at":0.0}],)"
        R"("bookmarks":["a","c"],"positions":{"a":0.5,"b":1.0}})";
    EXPECT_EQ(ReadingPlaces::decode(stored).encode(), stored);
    EXPECT_EQ(ReadingPlaces().encode(), empty);
    // No record and valid JSON that is not an object both mean empty places. Text that cannot be
    // parsed throws instead, which keeps damage distinguishable from absence.
    EXPECT_EQ(ReadingPlaces::decode(std::nullopt), ReadingPlaces());
    EXPECT_EQ(ReadingPlaces::decode("[1]"), ReadingPlaces());
    EXPECT_NE(failureOf<FormatError>([] { ReadingPlaces::decode("{not json"); }), "(no failure)");
}

TEST(ReadingPlacesFormat, DecodesTolerantly) {
    // Decoding drops only the unusable part. Repeats in history keep their first place, a last
    // outside a non-empty history is left alone, and a last with no history becomes its one entry.
    // A position out of range is clamped, 1.7 to 1.0, while a mark at 1.2 is dropped whole. A mark
    // with a numeric note or a block of 3.0 loses just those fields; a missing id or a numeric key
    // loses the mark.
    const struct {
        const char* stored;
        const char* decoded;
    } cases[] = {
        {R"({"last":"c","history":["a","b","a"]})",
         R"({"last":"c","history":["a","b"],"marks":[],"bookmarks":[],"positions":{}})"},
        {R"({"last":"x"})",
         R"({"last":"x","history":["x"],"marks":[],"bookmarks":[],"positions":{}})"},
        {R"({"positions":{"a":1,"b":1.7,"c":-0.2,"d":"0.5","e":null}})",
         R"({"last":null,"history":[],"marks":[],"bookmarks":[],"positions":{"a":1.0,"b":1.0,"c":0.0}})"},
        {R"({"marks":[{"key":"1","id":"a","at":1.2},{"key":"2","id":"a","at":1,"block":3.0,"note":5},)"
         R"({"key":"3","at":0.5},{"key":4,"id":"a","at":0.5},"x",{"key":"5","id":"a","at":"0.5"}]})",
         R"({"last":null,"history":[],"marks":[{"key":"2","id":"a","at":1.0}],"bookmarks":[],"positions":{}})"},
        {R"({"last":5,"history":"a","bookmarks":["a",1,"a","b"],"positions":[]})",
         R"({"last":null,"history":[],"marks":[],"bookmarks":["a","b"],"positions":{}})"},
        // Ids that personal sync could not carry are left out.
        {R"({"last":"x/../y","history":["a b","ok"],"bookmarks":[""],"positions":{"a?b":0.5},)"
         R"("marks":[{"key":"1","id":"ä","at":0.5}]})",
         R"({"last":null,"history":["ok"],"marks":[],"bookmarks":[],"positions":{}})"},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(ReadingPlaces::decode(QString::fromUtf8(entry.stored)).encode(),
                  QString::fromUtf8(entry.decoded))
            << entry.stored;

    QStringList ids;
    for (int number = 0; number < 70; ++number)
        ids.append(QString::number(number));
    // Of the 70 ids, "0" to "49" stay: the history is newest first, so the cut falls on the
    // oldest.
    const QString many = QStringLiteral(R"({"history":["%1"]})").arg(ids.join(R"(",")"));
    EXPECT_EQ(ReadingPlaces::decode(many).history, ids.first(50));
}

// Only exactly 0 gets the word; 0.004 already reads 0%. The case 0.125 is 12.5 percent and gives
// 13, where rounding half to even would give 12.
TEST(ReadingMarkLabel, RoundsHalfAwayFromZero) {
    const struct {
        double at;
        const char* label;
    } cases[] = {{0, "Начало"},  {0.004, "0%"}, {0.005, "1%"},
                 {0.125, "13%"}, {0.5, "50%"},  {1, "100%"}};
    for (const auto& entry : cases)
        EXPECT_EQ(mark("1", "a", entry.at).label(), QString::fromUtf8(entry.label)) << entry.at;
    EXPECT_FALSE(mark("1", "a", 0).isNote());
    EXPECT_TRUE(mark("1", "a", 0, " ").isNote());
}

class ReadingPlaceStoreTest : public testing::Test {
protected:
    std::optional<QString> stored() const {
        const auto found = store->records.find(places.recordKey());
        return found == store->records.end() ? std::nullopt : std::optional(found->second);
    }
    // Plants a record behind the store's back. Tests do this between calls, which works because
    // the next call starts from the record in storage and not from a remembered value.
    void setStored(const QString& text) { store->records[places.recordKey()] = text; }

    ScopedRecordScope scope{"scope-a"};
    ScopedFakeSecureStore store;
    ReadingPlaceStore places{"acc-1"};
};

TEST_F(ReadingPlaceStoreTest, KeepsOneUnscopedRecordPerAccount) {
    // The hash covers the compact JSON array of origin and account. The active scope is no part of
    // it.
    const QByteArray array = QStringLiteral(R"(["%1","acc-1"])").arg(serviceOrigin()).toUtf8();
    EXPECT_EQ(places.recordKey(),
              "veltram.reading.v1."
                  + QCryptographicHash::hash(array, QCryptographicHash::Sha256).toHex());
    EXPECT_EQ(places.recordKey().sliced(19), readerHash("acc-1"));
    EXPECT_NE(ReadingPlaceStore("acc-2").recordKey(), places.recordKey());

    EXPECT_EQ(await(places.load()), ReadingPlaces());
    EXPECT_EQ(stored(), std::nullopt);
    const int writes = personalWrites().value();
    await(places.visit("a"));
    EXPECT_EQ(stored(), R"({"last":"a","history":["a"],"marks":[],"bookmarks":[],"positions":{}})");
    EXPECT_GT(personalWrites().value(), writes);
}

TEST_F(ReadingPlaceStoreTest, VisitsMoveTheMaterialFirstAndKeepFifty) {
    // Written by hand, so that a rewrite shows.
    setStored(R"({ "last": "b", "history": ["a", "b"] })");
    // b is already the last material, so the visit changes and writes nothing, though b stands
    // second in the history.
    EXPECT_THAT(await(places.visit("b")).history, ElementsAre("a", "b"));
    EXPECT_EQ(stored(), R"({ "last": "b", "history": ["a", "b"] })");
    EXPECT_THAT(await(places.visit("a")).history, ElementsAre("a", "b"));

    QStringList ids;
    for (int number = 0; number < 50; ++number)
        ids.append(QStringLiteral("m") + QString::number(number));
    // m0 to m49 fill the history; the new id goes in front and m49 falls off the end.
    setStored(QStringLiteral(R"({"last":"m0","history":["%1"]})").arg(ids.join(R"(",")")));
    const ReadingPlaces visited = await(places.visit("new"));
    ASSERT_EQ(visited.history.size(), 50);
    EXPECT_EQ(visited.history.first(), "new");
    EXPECT_EQ(visited.history.last(), "m48");
    EXPECT_EQ(await(places.load()), visited);
}

TEST_F(ReadingPlaceStoreTest, SavesPositionsClampedAndOnlyWhenTheyChange) {
    // A position of 0 for a material that has none equals having none, so nothing is written. NaN
    // and infinity are ignored, not clamped, unlike the finite 2.0 that becomes 1.0.
    EXPECT_EQ(await(places.savePosition("a", 0.0)), ReadingPlaces());
    EXPECT_EQ(await(places.savePosition("a", std::nan(""))), ReadingPlaces());
    EXPECT_EQ(await(places.savePosition("a", INFINITY)), ReadingPlaces());
    EXPECT_EQ(stored(), std::nullopt);
    EXPECT_EQ(await(places.savePosition("a", 2.0)).position("a"), 1.0);
    EXPECT_EQ(await(places.savePosition("b", 0.25)).positions,
              (QList<ReadingPosition>{{"a", 1.0}, {"b", 0.25}}));
    // Here a has a position, so the clamped 0.0 is a change and is stored, still ahead of b.
    EXPECT_EQ(await(places.savePosition("a", -1)).position("a"), 0.0);
    EXPECT_EQ(
        stored(),
        R"({"last":null,"history":[],"marks":[],"bookmarks":[],"positions":{"a":0.0,"b":0.25}})");
}

TEST_F(ReadingPlaceStoreTest, TogglesBookmarksAndClearsOnlyTheHistory) {
    await(places.toggleBookmark("a"));
    await(places.toggleBookmark("b"));
    EXPECT_THAT(await(places.toggleBookmark("a")).bookmarks, ElementsAre("b"));
    await(places.visit("b"));
    await(places.savePosition("b", 0.5));
    await(places.putMark(mark("1", "b", 0.5)));
    const ReadingPlaces cleared = await(places.clearHistory());
    EXPECT_EQ(cleared.last, std::nullopt);
    EXPECT_THAT(cleared.history, IsEmpty());
    EXPECT_THAT(cleared.positions, IsEmpty());
    EXPECT_THAT(cleared.bookmarks, ElementsAre("b"));
    EXPECT_THAT(cleared.marks, ElementsAre(mark("1", "b", 0.5)));
}

TEST_F(ReadingPlaceStoreTest, PutsMarksFirstReplacingTheSamePlace) {
    await(places.putMark(mark("1", "a", 0.1)));
    await(places.putMark(mark("1", "b", 0.2)));
    await(places.putMark(mark("2", "a", 0.3)));
    // A mark is identified by key and id together. Before this call the order is 2/a, 1/b, 1/a;
    // the old 1/a is removed and its replacement goes to the front.
    EXPECT_THAT(
        await(places.putMark(mark("1", "a", 0.4, "Новое"))).marks,
        ElementsAre(mark("1", "a", 0.4, "Новое"), mark("2", "a", 0.3), mark("1", "b", 0.2)));

    // The limit of 4000 counts whole characters: an emoji takes two UTF-16 units, so this note has
    // a length of 8000 and still passes, while 4001 plain letters do not.
    const QString emoji = QStringLiteral("😀").repeated(4000);
    EXPECT_EQ(await(places.putMark(mark("3", "a", 1, emoji))).marks.first().note(), emoji);
    for (const ReadingMark& invalid :
         {mark("4", "a", 0.5, QString(4001, u'x')), mark("4", "a", 1.5), mark("4", "a", -0.1),
          mark("4", "a", std::nan("")), mark("", "a", 0.5), mark("4", "", 0.5),
          mark("4", "a/b", 0.5)}) {
        EXPECT_EQ(failureOf<ArgumentError>(places.putMark(invalid)),
                  "Проверьте текст и место заметки");
    }
    EXPECT_EQ(await(places.load()).marks.size(), 4);

    // Removing a mark that is not there still rewrites the record in its full form, unlike a
    // repeated visit.
    setStored(R"({ "marks": [] })");
    EXPECT_THAT(await(places.removeMark(mark("9", "a", 0))).marks, IsEmpty());
    EXPECT_EQ(stored(), empty);
}

TEST_F(ReadingPlaceStoreTest, ChangesOfTwoStoresRunInTurnAndALoadSeesBoth) {
    // A second object for the same account: the order must hold per record, not per object. None
    // of the three tasks is awaited before the next is started.
    const ReadingPlaceStore other("acc-1");
    const Task<ReadingPlaces> first = places.visit("a");
    const Task<ReadingPlaces> second = other.toggleBookmark("b");
    const Task<ReadingPlaces> loaded = places.load();
    const ReadingPlaces both = await(loaded);
    EXPECT_TRUE(first.isDone() && second.isDone());
    EXPECT_EQ(both.last, "a");
    EXPECT_THAT(both.bookmarks, ElementsAre("b"));
    EXPECT_EQ(await(second), both);
}

TEST_F(ReadingPlaceStoreTest, AFailedWriteKeepsTheValueAndBlocksNothing) {
    await(places.visit("a"));
    store->failWrites = true;
    EXPECT_NE(failureOf<Error>(places.visit("b")), "(no failure)");
    store->failWrites = false;
    EXPECT_EQ(stored(), R"({"last":"a","history":["a"],"marks":[],"bookmarks":[],"positions":{}})");
    // b is absent: the failed change was not kept in memory, and later calls still run.
    EXPECT_THAT(await(places.visit("c")).history, ElementsAre("c", "a"));
}

TEST_F(ReadingPlaceStoreTest, SetsADamagedValueAsideAndGoesOn) {
    const QString damaged = R"({"last":"a","history":["a")";
    const int setAside = ReadingPlaceStore::setAsideRecords().value();
    setStored(damaged);
    EXPECT_EQ(await(places.load()), ReadingPlaces());
    // Even a load writes here: the damaged text is kept under a key derived from it, and the
    // record becomes empty places.
    EXPECT_EQ(stored(), empty);
    EXPECT_EQ(store->records[places.asideKey(damaged)], damaged);
    EXPECT_FALSE(places.asideKey(damaged).startsWith("veltram.reading."));
    EXPECT_EQ(ReadingPlaceStore::setAsideRecords().value(), setAside + 1);

    setStored(QStringLiteral("не JSON"));
    // A change sets damage aside as a load does, then applies to empty places. Different damaged
    // texts get different keys, so the second copy does not overwrite the first.
    EXPECT_THAT(await(places.visit("b")).history, ElementsAre("b"));
    EXPECT_EQ(store->records[places.asideKey(QStringLiteral("не JSON"))], "не JSON");
    EXPECT_EQ(store->records[places.asideKey(damaged)], damaged);
    EXPECT_EQ(ReadingPlaceStore::setAsideRecords().value(), setAside + 2);
}

} // namespace
} // namespace veltram::test

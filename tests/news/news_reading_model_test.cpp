/*
 * Checks the calculations behind the reading page, and the storage of the reading spot and the
 * text step. The first tests call pure functions with numbers that sit on their limits. The last
 * two use a fake store, where writes are started without being awaited and later reads have to
 * respect their order.
 */
#include "news/news_reading_model.h"

#include "data/browser_records.h"
#include "tests/support/fake_secure_store.h"
#include "tests/support/testing.h"

namespace veltram::test {
namespace {

using namespace newsReading;

QString words(int count) {
    QStringList list;
    for (int i = 0; i < count; ++i)
        list += "слово";
    return list.join(' ');
}

// Minutes round up and are at least 1: 401 words give 3, 201 give 2 and an empty text gives 1. The
// last row shows that a hyphenated word is one word, since 199 and 1 make 200 and still fit one
// minute.
TEST(NewsReadingModel, ReadingMinutesCountWordsAt200AMinute) {
    for (const auto& [text, minutes] :
         {std::pair{words(401), 3},
          {words(200), 1},
          {words(201), 2},
          {QString(), 1},
          {"https://example.org/a https://example.org/b", 1},
          {words(200) + " научно-популярный Уникальное приложение Divarivu", 2},
          {words(199) + " научно-популярный", 1}})
        EXPECT_EQ(newsReadingMinutes(text), minutes) << text.left(40);
}

TEST(NewsReadingModel, ASpotCountsOnlyForItsOwnText) {
    const QString hash = bodyHash("Текст");
    EXPECT_EQ(spotValue(hash, 0.5), hash + ":0.5");
    // The fraction is written in plain decimals, not as 1e-7.
    EXPECT_EQ(spotValue(hash, 1e-7), hash + ":0.0000001");
    EXPECT_DOUBLE_EQ(savedFraction(spotValue(hash, 0.123456789), hash), 0.123456789);
    // No spot, a spot of another text, one part too many and a fraction that is no number all open
    // the text at its start.
    for (const std::optional<QString>& spot :
         {std::optional<QString>(), std::optional(bodyHash("Другой") + ":0.5"),
          std::optional(hash + ":0.5:1"), std::optional(hash + ":половина")})
        EXPECT_EQ(savedFraction(spot, hash), 0) << spot.value_or("none");
}

TEST(NewsReadingModel, TheTextStepIsAWholeNumberFrom0To4) {
    // Whole numbers outside the range go to its nearer end, 7 to 4 and -3 to 0; a missing or
    // unreadable value gives the middle step 1, not 0.
    for (const auto& [stored, step] : {std::pair<std::optional<QString>, int>{std::nullopt, 1},
                                       {"7", 4},
                                       {"-3", 0},
                                       {"1.5", 1},
                                       {"крупно", 1},
                                       {"0", 0},
                                       {"3", 3}})
        EXPECT_EQ(textStep(stored), step) << stored.value_or("none");
}

// A jump goes to the text's top plus its share, 100 + 5000 for 0.5. For 0.95 that would be 9600,
// but the target stops at 8300, where the viewport's bottom edge still leaves the last 1100
// unseen. Fractions of 0, 1, below 0 or NaN open at the top.
TEST(NewsReadingModel, AJumpLeavesTheLastPartOfTheTextBelow) {
    struct Case {
        double fraction;
        double target;
    };
    // The text starts 100 below the top of the page, is 10000 high and the viewport 700.
    for (const Case& example : {Case{0.95, 100 + 8900 - 700}, Case{0.5, 100 + 5000}, Case{0, 0},
                                Case{1, 0}, Case{std::nan(""), 0}, Case{-0.2, 0}})
        EXPECT_DOUBLE_EQ(jumpTarget(example.fraction, 100, 10000, 700), example.target)
            << example.fraction;
    EXPECT_EQ(jumpTarget(0.5, 100, 700, 700), 0)
        << "a text that the viewport holds opens at the top";
}

TEST(NewsReadingModel, ThePercentageCountsWhatPassedTheBottomEdge) {
    // The bottom edge at 700 has passed 600 of the 10000, so a page at its top already shows 6
    // percent. A text without height gives 0 instead of a division by zero.
    EXPECT_EQ(readPercentage(0, 700, 100, 10000), 6);
    EXPECT_EQ(readPercentage(9400, 700, 100, 10000), 100);
    EXPECT_EQ(readPercentage(0, 700, 100, 0), 0);
    // The spot is measured at the top edge: (5100 - 100) / 10000. The last argument is the
    // percentage read, and at 90 the spot is dropped.
    EXPECT_DOUBLE_EQ(pendingFraction(5100, 100, 10000, 58), 0.5);
    EXPECT_EQ(pendingFraction(8500, 100, 10000, 90), 0)
        << "read nearly to the end: the top next time";
}

TEST(NewsReadingModel, ASwipeTurnsToTheNeighbour) {
    const QStringList ids{"a", "b", "c"};
    // A swipe must exceed 75 to count; a positive distance leads to the next id and a negative one
    // to the previous.
    EXPECT_EQ(turnTarget(ids, "b", 75), std::nullopt);
    EXPECT_EQ(turnTarget(ids, "b", 76), "c");
    EXPECT_EQ(turnTarget(ids, "b", -76), "a");
    EXPECT_EQ(turnTarget(ids, "a", -200), std::nullopt);
    EXPECT_EQ(turnTarget(ids, "a", 200), "b");
    EXPECT_EQ(turnTarget({"a"}, "a", 200), std::nullopt);
    EXPECT_EQ(turnTarget(ids, "x", 200), std::nullopt);
}

TEST(NewsReadingModel, ReadsWaitForTheWritesOfTheirKey) {
    const ScopedFakeSecureStore store;
    const QString spot = spotKey("hash", "id");
    const int writesBefore = personalWrites().value();
    // None of these writes is awaited, so the load below has to wait for both writes of its key
    // and return the later one.
    write(spot, "a:0.5");
    write(fontKey("hash"), "3");
    write(spot, "b:0.25");
    EXPECT_EQ(await(load(spot)), "b:0.25");
    EXPECT_EQ(await(load(fontKey("hash"))), "3");
    EXPECT_EQ(personalWrites().value(), writesBefore + 2) << "only the spots are personal records";
    // Writing no value removes the record.
    write(spot, std::nullopt);
    EXPECT_EQ(await(load(spot)), std::nullopt);
    drainEvents();
}

TEST(NewsReadingModel, ASlowStoreOpensThePageAsNew) {
    const ScopedFakeSecureStore store;
    store->records[fontKey("hash")] = "4";
    const Completer<> gate = store->hold();
    // The store is still held, so the restore has to give up waiting and return empty values;
    // otherwise this await would not end.
    const Saved saved = await(restore(fontKey("hash"), spotKey("hash", "id")));
    EXPECT_EQ(saved.font, std::nullopt);
    // The gate releases the calls already waiting, and the next line lets later ones pass at once.
    // Both are needed before the second restore can find the "4".
    gate.complete();
    store->stopHolding();
    drainEvents();
    EXPECT_EQ(await(restore(fontKey("hash"), spotKey("hash", "id"))).font, "4");
}

} // namespace
} // namespace veltram::test

/*
 * Checks the plate calculator, the helpers for its texts and colours, and the storage of a kit.
 * Weights are whole grams, and weighing a target gives either an exact load or the nearest loads
 * below and above it, from which one is chosen. Tables fix known answers, while a brute-force
 * search supplies the answers for random kits. The storage tests share a fake store and an active
 * record scope: a storage object works for the scope in which it was made, so a test that changes
 * the scope makes a new object or expects a failure.
 */
#include "gym/plate_kit.h"
#include "gym/plate_kit_storage.h"

#include "data/browser_records.h"
#include "tests/support/await.h"
#include "tests/support/fake_secure_store.h"
#include "tests/support/scoped_record_scope.h"
#include "tests/support/testing.h"

#include <gtest/gtest.h>

#include <random>

namespace veltram {

// GoogleTest finds PrintTo by argument-dependent lookup, so both overloads must stay in the
// namespace of the printed types and not move into test. A 45 kg load prints as 45000 g [ 10000x1
// 2500x1 ].
void PrintTo(const PlateLoad& load, std::ostream* out) {
    *out << load.grams << " g [";
    for (const auto& [size, pairs] : load.pairs)
        *out << ' ' << size << 'x' << pairs;
    *out << " ]";
}

void PrintTo(const PlateResult& result, std::ostream* out) {
    // Absent loads are skipped, so a failure message shows only the sides that the result holds.
    const auto one = [out](const char* name, const std::optional<PlateLoad>& load) {
        if (!load)
            return;
        *out << name << ' ';
        PrintTo(*load, out);
        *out << "; ";
    };
    one("exact", result.exact);
    one("below", result.below);
    one("above", result.above);
}

namespace test {
namespace {

using namespace engine;

// The weight is the total with the bar and is taken as given, not added up from the pairs, so a
// table row must state both consistently. Without pairs it stands for the bare bar.
PlateLoad load(int grams, PlatePairs pairs = {}) {
    return {.grams = grams, .pairs = std::move(pairs)};
}

// Turns the outcome into one string, so refusals and successes compare alike. Only FormatError is
// caught; another exception leaves the function and fails the calling test.
QString kitFailure(const std::function<void()>& make) {
    try {
        make();
    } catch (const FormatError& error) {
        return error.message();
    }
    return "(accepted)";
}

TEST(PlateKitTest, TheStandardKitLoadsTheTableWithTheFewestPairs) {
    const PlateKit kit = PlateKit::standard();
    // The bar weighs 20 000 g and each pair puts one plate on either side. For 45 000 the plates
    // make 25 000, so a side needs 12 500 = 10 000 + 2 500. Sides left out of a row must be empty:
    // 15 000 is lighter than the bar and has only a load above, 500 000 exceeds the full kit and
    // has only one below.
    const struct {
        int target;
        PlateResult result;
        // The weight choosePlateLoad must pick: the nearer load, or the lighter one when both are
        // equally far. 22 000 is 500 from 22 500 but 2 000 from 20 000, while 61 250 lies 1 250
        // from either neighbour and gives 60 000.
        int choice;
    } cases[] = {
        {15'000, {.above = load(20'000)}, 20'000},
        {20'000, {.exact = load(20'000)}, 20'000},
        {22'000, {.below = load(20'000), .above = load(22'500, {{1'250, 1}})}, 22'500},
        {45'000, {.exact = load(45'000, {{10'000, 1}, {2'500, 1}})}, 45'000},
        {61'250,
         {.below = load(60'000, {{20'000, 1}}), .above = load(62'500, {{20'000, 1}, {1'250, 1}})},
         60'000},
        // Two pairs either way; 20 × 2 is found first. A greedy loader takes 25 + 15 here.
        {100'000, {.exact = load(100'000, {{20'000, 2}})}, 100'000},
        {102'500, {.exact = load(102'500, {{20'000, 2}, {1'250, 1}})}, 102'500},
        // Greedy would take 25 × 2, 20 × 4 and fail to make the rest; six pairs do it.
        {250'000, {.exact = load(250'000, {{25'000, 1}, {20'000, 3}, {15'000, 2}})}, 250'000},
        {406'250,
         {.below =
              load(405'000,
                   {{25'000, 2}, {20'000, 4}, {15'000, 2}, {10'000, 2}, {5'000, 2}, {2'500, 1}}),
          .above = load(407'500, {{25'000, 2},
                                  {20'000, 4},
                                  {15'000, 2},
                                  {10'000, 2},
                                  {5'000, 2},
                                  {2'500, 1},
                                  {1'250, 1}})},
         405'000},
        {407'500, {.exact = load(407'500, kit.pairs())}, 407'500},
        {500'000, {.below = load(407'500, kit.pairs())}, 407'500},
    };
    for (const auto& [target, expected, choice] : cases) {
        const PlateResult result = kit.weigh(target);
        EXPECT_EQ(result, expected) << target;
        const auto chosen = choosePlateLoad(result, target);
        ASSERT_TRUE(chosen) << target;
        EXPECT_EQ(chosen->grams, choice) << target;
    }
}

TEST(PlateKitTest, OtherKitsFindTheirUnitAndNothingToLoad) {
    // Twice the greatest common divisor of 2 000 and 1 500 gives steps of 1 000 g. For 26 000 a
    // side needs 3 000, which only two plates of 1 500 make, since one of 2 000 would leave 1 000
    // that no size covers.
    const PlateKit small(20'000, {{2'000, 3}, {1'500, 2}});
    EXPECT_EQ(small.weigh(26'000), PlateResult{.exact = load(26'000, {{1'500, 2}})});
    EXPECT_EQ(small.weigh(27'000), PlateResult{.exact = load(27'000, {{2'000, 1}, {1'500, 1}})});
    // A target off the 1 000 g unit is never exact: the nearest either side.
    EXPECT_EQ(small.weigh(26'500), (PlateResult{.below = load(26'000, {{1'500, 2}}),
                                                .above = load(27'000, {{2'000, 1}, {1'500, 1}})}));

    // Sizes with zero pairs are legal but add no weight, so the bare bar is the sole load, on
    // whichever side of the target it falls.
    const PlateKit empty(20'000, {{25'000, 0}, {1'250, 0}});
    EXPECT_EQ(empty.weigh(60'000), PlateResult{.below = load(20'000)});
    EXPECT_EQ(empty.weigh(20'000), PlateResult{.exact = load(20'000)});
    EXPECT_EQ(empty.weigh(10'000), PlateResult{.above = load(20'000)});
    EXPECT_EQ(choosePlateLoad(empty.weigh(60'000), 60'000), load(20'000));

    // Only one pair of each: 21 kg cannot be made from 20 kg + 2 × 0,5 kg twice.
    const PlateKit single(20'000, {{500, 1}, {250, 1}});
    // The full kit weighs 20 000 + 2 × (500 + 250) = 21 500, so 22 000 has no load above it.
    EXPECT_EQ(single.weigh(22'000), PlateResult{.below = load(21'500, {{500, 1}, {250, 1}})});
    EXPECT_EQ(single.weigh(21'000), PlateResult{.exact = load(21'000, {{500, 1}})});
}

/// The fewest pairs that make `plates` grams from the kit, by trying every count of every size.
struct Exhaustive {
    // The number of paths is the product of count + 1 over the sizes. Five sizes of three pairs
    // make 4 × 4 × 4 × 4 × 4 = 1 024, so this suits only small kits like those of the random test.
    explicit Exhaustive(const PlateKit& kit) {
        std::vector<std::pair<int, int>> sizes(kit.pairs().begin(), kit.pairs().end());
        std::function<void(std::size_t, int, int)> walk = [&](std::size_t at, int grams,
                                                              int pairs) {
            // Different counts can reach the same weight, as 20 × 2 and 25 + 15 do, so the smaller
            // number of pairs is kept.
            if (at == sizes.size()) {
                const auto found = fewest.find(grams);
                if (found == fewest.end() || found->second > pairs)
                    fewest[grams] = pairs;
                return;
            }
            for (int count = 0; count <= sizes[at].second; ++count)
                walk(at + 1, grams + 2 * sizes[at].first * count, pairs + count);
        };
        // The path that takes no plates records weight 0 with 0 pairs, so the map is never empty.
        // The random test relies on this for its last key and for std::prev.
        walk(0, 0, 0);
    }

    // Maps the weight of the plates without the bar to the fewest pairs that reach it. Being
    // sorted, it also yields the nearest reachable neighbours of a weight.
    std::map<int, int> fewest;
};

int pairsOf(const PlateLoad& load) {
    int pairs = 0;
    for (const auto& [size, count] : load.pairs)
        pairs += count;
    return pairs;
}

TEST(PlateKitTest, NoLoadingHasMorePairsThanAnExhaustiveSearchFinds) {
    // The seed is fixed and the numbers of std::mt19937 are set by the standard, so a failing
    // round comes back on the next run.
    std::mt19937 random(20'240'229);
    const int sizes[] = {25,    50,    250,   500,   750,    1'000,  1'250,  1'500,
                         2'000, 2'500, 5'000, 7'500, 10'000, 15'000, 20'000, 25'000};
    for (int round = 0; round < 150; ++round) {
        PlatePairs pairs;
        const int kinds = 1 + int(random() % 5);
        // A size drawn twice replaces its count without enlarging the map, so the loop goes on
        // until there are enough different sizes.
        while (int(pairs.size()) < kinds)
            pairs[sizes[random() % std::size(sizes)]] = int(random() % 4);
        const PlateKit kit(1'000 + 1'000 * int(random() % 20), pairs);
        const Exhaustive search(kit);
        const int capacity = search.fewest.rbegin()->first;
        for (int attempt = 0; attempt < 40; ++attempt) {
            // Targets run in steps of 25 g from 2 000 below the bar to 3 975 above the full kit,
            // so weights out of reach at both ends can occur. With a bar of 1 000 the target can
            // even be negative.
            const int target = kit.bar() - 2'000 + int(random() % (capacity + 6'000)) / 25 * 25;
            const PlateResult result = kit.weigh(target);
            const int need = target - kit.bar();
            // Checks a load by itself and then against the search: its pairs are in stock, they
            // add up to its weight and none could be saved. A failed ASSERT leaves only this
            // lambda, not the test.
            const auto check = [&](const PlateLoad& found) {
                int grams = kit.bar();
                for (const auto& [size, count] : found.pairs) {
                    EXPECT_GT(count, 0);
                    EXPECT_LE(count, kit.pairs().at(size)) << "more pairs of " << size;
                    grams += 2 * size * count;
                }
                EXPECT_EQ(grams, found.grams);
                const auto best = search.fewest.find(found.grams - kit.bar());
                ASSERT_NE(best, search.fewest.end());
                EXPECT_EQ(pairsOf(found), best->second) << "at " << found.grams;
            };
            const auto exact = search.fewest.find(need);
            // An exact answer excludes neighbours, so nothing else is left to check. A need of 0
            // also lands here, as the bare bar.
            if (exact != search.fewest.end()) {
                ASSERT_TRUE(result.exact) << target;
                EXPECT_FALSE(result.below || result.above);
                check(*result.exact);
                continue;
            }
            ASSERT_FALSE(result.exact) << target;
            // The nearest weights that can be made at all, either side of the target.
            auto above = search.fewest.upper_bound(need);
            if (need < 0) {
                EXPECT_FALSE(result.below);
            } else {
                // Key 0 is not greater than a need of 0 or more, so upper_bound is past the first
                // entry and std::prev is valid.
                auto below = std::prev(search.fewest.upper_bound(need));
                ASSERT_TRUE(result.below) << target;
                EXPECT_EQ(result.below->grams, kit.bar() + below->first);
                check(*result.below);
            }
            // Two cases share this branch: a target below the bar, whose load above is the bare
            // bar, and one beyond the whole kit, which has no load above.
            if (need < 0 || above == search.fewest.end()) {
                EXPECT_EQ(result.above.has_value(), need < 0) << target;
                if (result.above) {
                    EXPECT_EQ(*result.above, load(kit.bar()));
                }
            } else {
                ASSERT_TRUE(result.above) << target;
                EXPECT_EQ(result.above->grams, kit.bar() + above->first);
                check(*result.above);
            }
        }
    }
}

TEST(PlateKitTest, TheLargestKitStaysExactAndQuick) {
    // 16 sizes up to 100 kg, 20 pairs each and a unit of 50 g: the largest table there can be.
    PlatePairs pairs{{25, 20}};
    // Adds fifteen sizes, 100 000 down to 30 000, beside the 25 already there.
    for (int size = 100'000; pairs.size() < 16; size -= 5'000)
        pairs[size] = 20;
    const PlateKit kit(100'000, pairs);
    // A side needs (1 234 550 − 100 000) / 2 = 567 275 g. The large sizes move in steps of 5 000
    // and leave 2 275, of which twenty plates of 25 cover only 500, so no exact loading exists.
    const PlateResult result = kit.weigh(1'234'550);
    ASSERT_TRUE(result.exact || result.below);
    const PlateLoad chosen = *choosePlateLoad(result, 1'234'550);
    int grams = kit.bar();
    for (const auto& [size, count] : chosen.pairs)
        grams += 2 * size * count;
    EXPECT_EQ(grams, chosen.grams);
}

// The bad rows step past each limit: a bar from 1 to 100 000 g, at most 16 sizes, sizes from 25 to
// 100 000 in steps of 25, and 0 to 20 pairs. The accepted kits at the end sit on those limits.
TEST(PlateKitTest, KitsOutOfLimitsAreRefusedWithOneSentence) {
    const QString refused = "Проверьте вес грифа и доступные пары";
    PlatePairs seventeen;
    for (int i = 1; i <= 17; ++i)
        seventeen[i * 1'000] = 1;
    const std::vector<std::pair<int, PlatePairs>> bad = {
        {0, {}},
        {100'001, {}},
        {20'000, seventeen},
        {20'000, {{30, 1}}},
        {20'000, {{100'025, 1}}},
        {20'000, {{5'000, 21}}},
        {20'000, {{5'000, -1}}},
        {20'000, {{0, 1}}},
    };
    for (const auto& [grams, kit] : bad) {
        // The lambda captures these plain references and not the structured bindings, whose
        // capture C++17 forbids and C++20 allows.
        const auto& bar = grams;
        const auto& pairs = kit;
        EXPECT_EQ(kitFailure([&] { PlateKit(bar, pairs); }), refused) << bar;
    }
    // The order is heaviest first, so 17 000 is dropped and the permitted 16 sizes remain.
    seventeen.erase(seventeen.begin());
    EXPECT_EQ(kitFailure([&] { PlateKit(100'000, seventeen); }), "(accepted)");
    EXPECT_EQ(kitFailure([] { PlateKit(1, {{25, 0}, {100'000, 20}}); }), "(accepted)");
}

// PlatePairs sorts its keys from heavy to light whatever the order of insertion, and the stored
// text inherits that order. A size with no pairs is kept in both.
TEST(PlateKitTest, PairsGivenLightestFirstComeBackHeaviestFirst) {
    PlatePairs pairs;
    pairs.emplace(1'250, 1);
    pairs.emplace(2'500, 0);
    pairs.emplace(20'000, 3);
    const PlateKit kit(15'000, pairs);
    std::vector<int> order;
    for (const auto& [size, count] : kit.pairs())
        order.push_back(size);
    EXPECT_EQ(order, (std::vector{20'000, 2'500, 1'250}));
    EXPECT_EQ(kit.encode(), R"({"bar":15000,"pairs":{"20000":3,"2500":0,"1250":1}})");
}

TEST(PlateKitTest, TheStoredFormSurvivesReadingAndWritingByteForByte) {
    const QString standard =
        R"({"bar":20000,"pairs":{"25000":2,"20000":4,"15000":2,"10000":2,"5000":2,"2500":1,"1250":1}})";
    EXPECT_EQ(PlateKit::standard().encode(), standard);
    EXPECT_EQ(PlateKit::decode(standard), PlateKit::standard());
    EXPECT_EQ(PlateKit::decode(standard).encode(), standard);
    const QString own = R"({"bar":7500,"pairs":{"100000":20,"25":0}})";
    EXPECT_EQ(PlateKit::decode(own).encode(), own);
    // Other members are ignored and the pairs are put in order; the text written is the kit's.
    EXPECT_EQ(PlateKit::decode(R"({"pairs":{"25":1,"500":2},"note":"x","bar":20000})").encode(),
              R"({"bar":20000,"pairs":{"500":2,"25":1}})");
}

// Reading is strict about JSON types: 20000.0 and 2.0 are refused though their values are whole,
// and numbers in strings are not converted. A bar too large for an integer is refused, not wrapped
// round. The keys 500 and 0500 read as the same number and cannot stand together.
TEST(PlateKitTest, AStoredTextThatIsNoKitFailsToRead) {
    const QString refused = "Проверьте вес грифа и доступные пары";
    for (const QString text : {
             R"([20000])",
             R"({"pairs":{}})",
             R"({"bar":20000})",
             R"({"bar":20000.0,"pairs":{}})",
             R"({"bar":"20000","pairs":{}})",
             R"({"bar":20000,"pairs":[]})",
             R"({"bar":20000,"pairs":{"abc":1}})",
             R"({"bar":20000,"pairs":{"2.5":1}})",
             R"({"bar":20000,"pairs":{"25000":2.0}})",
             R"({"bar":20000,"pairs":{"25000":"2"}})",
             R"({"bar":20000,"pairs":{"25000":null}})",
             R"({"bar":20000,"pairs":{"30":1}})",
             R"({"bar":20000,"pairs":{"25000":21}})",
             R"({"bar":0,"pairs":{}})",
             R"({"bar":99999999999999999999,"pairs":{}})",
             R"({"bar":20000,"pairs":{"500":1,"0500":2}})",
         })
        EXPECT_EQ(kitFailure([&] { PlateKit::decode(text); }), refused) << text.toStdString();
    EXPECT_THROW(PlateKit::decode("not json"), FormatError);
    EXPECT_THROW(PlateKit::decode(""), FormatError);
}

TEST(PlateKitTest, WeightsAreReadInKilogramsToTheGram) {
    // Comma and point both separate decimals, outer spaces are dropped, and six whole digits with
    // three decimals still fit: 999 999 999 g is within a 32-bit int. Zero gives no value, and a
    // fourth decimal is refused, not rounded.
    const std::pair<QString, std::optional<int>> cases[] = {
        {"102,5", 102'500},
        {" 20 ", 20'000},
        {"1.", 1'000},
        {".5", 500},
        {",5", 500},
        {"0,025", 25},
        {"999999,999", 999'999'999},
        {"142,5", 142'500},
        {"0", std::nullopt},
        {"0,000", std::nullopt},
        {"", std::nullopt},
        {"-5", std::nullopt},
        {"1e3", std::nullopt},
        {"1 000", std::nullopt},
        {"1234567", std::nullopt},
        {"0,0005", std::nullopt},
        {".", std::nullopt},
        {"+5", std::nullopt},
        {"1,2,3", std::nullopt},
        {"٣", std::nullopt},
    };
    for (const auto& [text, grams] : cases)
        EXPECT_EQ(plateGrams(text), grams) << text.toStdString();
    EXPECT_EQ(plateLabel(20'000), "20 кг");
    EXPECT_EQ(plateLabel(1'250), "1,25 кг");
    EXPECT_EQ(plateLabel(102'500), "102,5 кг");
    EXPECT_EQ(plateBarGrams("100"), 100'000);
    EXPECT_EQ(plateBarGrams("100,001"), std::nullopt);
    EXPECT_EQ(plateBarGrams("0"), std::nullopt);
}

TEST(PlateKitTest, ANewPlateSizeIsJudgedInOrder) {
    // 500 is listed with zero pairs and still counts as present, so 0,5 is refused as a repeat.
    // 0,03 is 30 g, inside the range but off the 25 g step.
    const PlatePairs pairs{{20'000, 1}, {500, 0}};
    const std::pair<QString, std::variant<int, QString>> cases[] = {
        {"0,5", QString("Этот размер уже есть в списке")},
        {"0,03", QString("От 0,025 до 100 кг с шагом 0,025 кг")},
        {"0,025", 25},
        {"100", 100'000},
        {"100,025", QString("От 0,025 до 100 кг с шагом 0,025 кг")},
        {"гриф", QString("Введите вес в килограммах")},
        {"", QString("Введите вес в килограммах")},
    };
    for (const auto& [text, verdict] : cases)
        EXPECT_EQ(judgeNewPlate(text, pairs), verdict) << text.toStdString();
}

// 25 000 and 2 500 share a colour, so a colour alone does not identify a size.
TEST(PlateKitTest, ColoursFollowTheSize) {
    EXPECT_EQ(plateColor(25'000), 0xFFF1746Bu);
    EXPECT_EQ(plateColor(2'500), 0xFFF1746Bu);
    EXPECT_EQ(plateColor(2'000), 0xFF66A9F6u);
    EXPECT_EQ(plateColor(15'000), 0xFFFFCE5Au);
    EXPECT_EQ(plateColor(1'000), 0xFF6ACDADu);
    EXPECT_EQ(plateColor(500), 0xFFDAE4F0u);
    EXPECT_EQ(plateColor(1'250), 0xFFC09CECu);
    EXPECT_EQ(plateColor(750), 0xFFFF9855u);
}

// Members are built in the order declared, and the scope must be active before key is worked out,
// since the key contains it. The key then stays that of the first profile even after a test
// switches to another.
class PlateKitStorageTest : public testing::Test {
protected:
    std::optional<QString> stored(const QString& key) const {
        const auto found = store->records.find(key);
        return found == store->records.end() ? std::nullopt : std::optional(found->second);
    }

    ScopedRecordScope scope{QString(64, 'a')};
    ScopedFakeSecureStore store;
    const QString key = browserRecordKey(PlateKitStorage::recordName);
};

TEST_F(PlateKitStorageTest, NoRecordIsTheStandardKitAndASavedKitReadsBack) {
    const PlateKitStorage storage;
    EXPECT_EQ(await(storage.read()), PlateKit::standard());
    EXPECT_TRUE(key.contains(QString(64, 'a')));

    const int writes = personalWrites().value();
    const PlateKit own(15'000, {{10'000, 3}, {25, 20}});
    await(storage.save(own));
    EXPECT_EQ(stored(key), R"({"bar":15000,"pairs":{"10000":3,"25":20}})");
    EXPECT_GT(personalWrites().value(), writes);
    EXPECT_EQ(await(storage.read()), own);
    // Another profile has a kit of its own.
    setActiveRecordScope("guest");
    // The earlier storage object belongs to the profile that was active when it was made and would
    // fail now, so a new one is needed.
    EXPECT_EQ(await(PlateKitStorage().read()), PlateKit::standard());
}

TEST_F(PlateKitStorageTest, ASaveWritesOnlyWhatThePageChangedIntoTheStoredKit) {
    // Two pages, in two copies of the application, that read the same kit.
    const PlateKitStorage storage;
    // This kit is the common base of both pages. A save that is given it writes only what differs
    // from it over the stored kit.
    const PlateKit read = await(storage.read());
    const PlatePairs pairs = read.pairs();
    PlatePairs morePlates = pairs;
    morePlates[25'000] = 6;
    morePlates.erase(1'250);
    morePlates[500] = 2;

    EXPECT_EQ(await(storage.save(PlateKit(15'000, pairs), read)), PlateKit(15'000, pairs));
    // The bar still equals the base, so the stored 15 000 stays, while the plates that differ are
    // written: 25 000 goes to 6 pairs, 1 250 is removed and 500 is added.
    const PlateKit both = await(storage.save(PlateKit(read.bar(), morePlates), read));
    EXPECT_EQ(both, PlateKit(15'000, morePlates));
    EXPECT_EQ(await(storage.read()), both);

    // A size both changed keeps the later change; one the page left alone keeps the stored one.
    PlatePairs fewer = pairs;
    fewer[25'000] = 1;
    // Only 25 000 differs from the base, so it goes from the stored 6 to 1. 1 250 is listed here
    // just as in the base, so its earlier removal holds, and 500 stays although this page never
    // had it.
    EXPECT_EQ(
        await(storage.save(PlateKit(20'000, fewer), read)).pairs(),
        (PlatePairs{
            {25'000, 1}, {20'000, 4}, {15'000, 2}, {10'000, 2}, {5'000, 2}, {2'500, 1}, {500, 2}}));
    EXPECT_EQ(await(storage.read()).bar(), 15'000);
}

TEST_F(PlateKitStorageTest, ASaveNeverWritesOverAStoredKitThatCannotBeRead) {
    const PlateKit read = PlateKit::standard();
    // A save with a base has to read the stored kit to merge into it. When that text cannot be
    // parsed the save must fail before writing, or the damaged record would be lost.
    store->records[key] = "{";
    EXPECT_THROW(await(PlateKitStorage().save(PlateKit(15'000, read.pairs()), read)), FormatError);
    EXPECT_EQ(stored(key), "{");
}

TEST_F(PlateKitStorageTest, ABadStoredKitFailsInRussianAndStaysAsItIs) {
    // Valid JSON with a value of the wrong type. Reading must neither repair the record nor fall
    // back to the standard kit.
    const QString damaged = R"({"bar":20000,"pairs":{"25000":"два"}})";
    store->records[key] = damaged;
    const PlateKitStorage storage;
    try {
        await(storage.read());
        ADD_FAILURE() << "read a damaged kit";
    } catch (const FormatError& error) {
        EXPECT_EQ(error.message(), "Проверьте вес грифа и доступные пары");
    }
    EXPECT_EQ(stored(key), damaged);
    store->records[key] = "{";
    EXPECT_THROW(await(storage.read()), FormatError);
    EXPECT_EQ(stored(key), "{");
}

TEST_F(PlateKitStorageTest, AChangeOfProfileStopsReadsAndSaves) {
    const PlateKitStorage storage;
    store->records[key] = PlateKit(10'000, {}).encode();
    setActiveRecordScope("guest");
    const auto failure = [](const auto& task) {
        try {
            await(task);
        } catch (const StateError& error) {
            return error.message();
        }
        return QString("(done)");
    };
    EXPECT_EQ(failure(storage.read()), "Профиль изменился");
    EXPECT_EQ(failure(storage.save(PlateKit::standard())), "Профиль изменился");
    // The fixture's key still names the first profile's record, which must be untouched; the key
    // worked out afresh in the next check is the guest's, where nothing may appear.
    EXPECT_EQ(stored(key), PlateKit(10'000, {}).encode());
    EXPECT_FALSE(stored(browserRecordKey(PlateKitStorage::recordName)));

    // A switch while the store is reading also fails the read.
    setActiveRecordScope(QString(64, 'a'));
    // The order matters: the store is held, the read starts and the drained events take it as far
    // as it can go, and only then does the scope change and the gate open. A check of the profile
    // before the store answers would not be enough to pass.
    Completer<> gate = store->hold();
    const Task<PlateKit> reading = storage.read();
    drainEvents();
    setActiveRecordScope("guest");
    gate.complete();
    EXPECT_THROW(await(reading), StateError);
}

TEST_F(PlateKitStorageTest, FailuresOfTheStorePassUnchanged) {
    const PlateKitStorage storage;
    store->failReads = true;
    EXPECT_THROW(await(storage.read()), Error);
    // Reads are still set to fail, so from here both directions do.
    store->failWrites = true;
    EXPECT_THROW(await(storage.save(PlateKit::standard())), Error);
    EXPECT_FALSE(stored(key));
}

} // namespace
} // namespace test
} // namespace veltram

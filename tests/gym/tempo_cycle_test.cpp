/*
 * Checks how an elapsed time maps to the phase, repetition and countdown of a training tempo. A
 * cycle takes four durations in seconds, in the order lower, bottom, lift, top, then whether the
 * lift comes first and an optional number of repetitions. The count starts with a lead-in of 3
 * seconds, so the times in the tables are offset by 3 000 ms. The time is passed in with each
 * question, so no clock is needed.
 */
#include "gym/tempo_cycle.h"

#include "tests/support/testing.h"

namespace veltram::test {
namespace {

using namespace std::chrono;

using enum TempoPhase;

struct MomentCase {
    int ms;
    TempoMoment moment;
};

// Fields are compared one by one, so progress can allow for the rounding of doubles and a failure
// names its field; the trace adds the millisecond.
void expectMoments(const TempoCycle& cycle, const std::vector<MomentCase>& cases) {
    for (const MomentCase& test : cases) {
        SCOPED_TRACE(test.ms);
        const TempoMoment moment = cycle.at(milliseconds(test.ms));
        EXPECT_EQ(moment.phase, test.moment.phase);
        EXPECT_EQ(moment.rep, test.moment.rep);
        EXPECT_EQ(moment.secondsLeft, test.moment.secondsLeft);
        EXPECT_DOUBLE_EQ(moment.progress, test.moment.progress);
        EXPECT_EQ(moment.firstSecond, test.moment.firstSecond);
        EXPECT_EQ(moment.next, test.moment.next);
    }
}

TEST(TempoCycle, TheWorkedExampleRunsThroughTwoRepetitions) {
    const TempoCycle cycle(2, 0, 2, 0, false, 2);
    EXPECT_EQ(cycle.phases(), (QList<TempoCycle::Phase>{{lower, 2}, {lift, 2}}));
    EXPECT_EQ(cycle.repSeconds(), 4);
    // After the lead-in two repetitions of 4 s end at 3 000 + 2 × 4 000 = 11 000 ms, and later
    // times give the same finished moment. Seconds left are rounded up: at 2 500 half a second
    // remains and counts as 1. The start of the lead-in does not set firstSecond.
    expectMoments(cycle, {
                             {0, {ready, 0, 3, 0.0, false, lower}},
                             {999, {ready, 0, 3, 999.0 / 3000, false, lower}},
                             {2500, {ready, 0, 1, 2500.0 / 3000, false, lower}},
                             {2999, {ready, 0, 1, 2999.0 / 3000, false, lower}},
                             {3000, {lower, 1, 2, 0.0, true, lift}},
                             {4000, {lower, 1, 1, 0.5, false, lift}},
                             // The boundary belongs to the later phase.
                             {5000, {lift, 1, 2, 0.0, true, lower}},
                             {6999, {lift, 1, 1, 1999.0 / 2000, false, lower}},
                             {7000, {lower, 2, 2, 0.0, true, lift}},
                             {9000, {lift, 2, 2, 0.0, true, finished}},
                             {10999, {lift, 2, 1, 1999.0 / 2000, false, finished}},
                             {11000, {finished, 2, 0, 1.0, true, std::nullopt}},
                             {3'600'000, {finished, 2, 0, 1.0, true, std::nullopt}},
                         });
}

TEST(TempoCycle, ProgressIsTheShareOfThePhaseInWholeMilliseconds) {
    const TempoCycle cycle(2, 0, 2, 0, false, 2);
    EXPECT_DOUBLE_EQ(cycle.at(milliseconds(999)).progress, 999.0 / 3000);
    // Microseconds below a whole millisecond do not count.
    EXPECT_EQ(cycle.at(microseconds(2'999'999)), cycle.at(milliseconds(2999)));
    EXPECT_EQ(cycle.at(microseconds(3'000'000)).phase, lower);
}

TEST(TempoCycle, WithoutALimitTheCountNeverFinishes) {
    const TempoCycle cycle(2, 0, 2, 0, false);
    EXPECT_EQ(cycle.at(milliseconds(9000)).next, lower);
    EXPECT_EQ(cycle.at(milliseconds(11000)).rep, 3);
    // After one hour (3 600 000 − 3 000) / 4 000 is 899 whole repetitions, so the 900th is
    // running. 1 000 hours are 3 600 000 000 ms, more than a 32-bit int holds, so the product
    // needs qint64.
    for (const qint64 hours : {1, 10, 1000}) {
        // The loop variable hides the chrono type of the same name, so the type has to be
        // qualified.
        const TempoMoment late = cycle.at(duration_cast<microseconds>(std::chrono::hours(hours)));
        EXPECT_NE(late.phase, finished);
        EXPECT_EQ(late.rep, (hours * 3600 * 1000 - 3000) / 4000 + 1);
    }
}

TEST(TempoCycle, ZeroPausesLeaveNoPhaseAndTheLiftCanComeFirst) {
    // The arguments keep their order, lower first, even when the lift starts the repetition. The
    // zero top pause drops out, so the lowering follows the lift directly.
    const TempoCycle liftFirst(3, 1, 1, 0, true);
    EXPECT_EQ(liftFirst.phases(), (QList<TempoCycle::Phase>{{lift, 1}, {lower, 3}, {bottom, 1}}));
    EXPECT_EQ(liftFirst.repSeconds(), 5);
    EXPECT_EQ(liftFirst.at(milliseconds(0)).next, lift);
    expectMoments(liftFirst, {
                                 {3000, {lift, 1, 1, 0.0, true, lower}},
                                 {4000, {lower, 1, 3, 0.0, true, bottom}},
                                 {6500, {lower, 1, 1, 2500.0 / 3000, false, bottom}},
                                 {7000, {bottom, 1, 1, 0.0, true, lift}},
                                 {8000, {lift, 2, 1, 0.0, true, lower}},
                             });
    const TempoCycle all(4, 1, 2, 3, false, 1);
    EXPECT_EQ(all.phases(),
              (QList<TempoCycle::Phase>{{lower, 4}, {bottom, 1}, {lift, 2}, {top, 3}}));
    // The lift starts at 3 000 + 4 000 + 1 000 = 8 000, so 9 000 is halfway through its 2 s. The
    // top pause still belongs to the last repetition, and the finish waits for it.
    expectMoments(all, {
                           {9000, {lift, 1, 1, 0.5, false, top}},
                           {10000, {top, 1, 3, 0.0, true, finished}},
                           {13000, {finished, 1, 0, 1.0, true, std::nullopt}},
                       });
    EXPECT_EQ(TempoCycle(10, 10, 10, 10, false).repSeconds(), 40);
    EXPECT_EQ(TempoCycle(1, 0, 1, 0, false).repSeconds(), 2);
}

TEST(TempoCycle, ImpossibleTemposAreRefused) {
    // Lowering and lift need at least one second, pauses may be zero but not negative, and a limit
    // must be at least 1. Empty braces mean no limit, so in those rows the durations alone are at
    // fault.
    const struct {
        int lower, bottom, lift, top;
        std::optional<int> reps;
    } refused[] = {{0, 0, 2, 0, {}},  {2, 0, 0, 0, {}}, {2, -1, 2, 0, {}},
                   {2, 0, 2, -1, {}}, {2, 0, 2, 0, 0},  {2, 0, 2, 0, -3}};
    for (const auto& tempo : refused)
        EXPECT_EQ(failureOf<ArgumentError>([&] {
                      (void)TempoCycle(tempo.lower, tempo.bottom, tempo.lift, tempo.top, false,
                                       tempo.reps);
                  }),
                  "Проверьте длительность фаз и число повторений");
}

TEST(TempoCycle, EveryPhaseHasItsLabel) {
    QStringList labels;
    // The phases are listed by hand, so a new one must be added here to be covered.
    for (const TempoPhase phase : {ready, lower, bottom, lift, top, finished})
        labels.append(label(phase));
    EXPECT_EQ(labels, (QStringList{"Приготовьтесь", "Опускание", "Пауза внизу", "Подъём",
                                   "Пауза вверху", "Готово"}));
}

} // namespace
} // namespace veltram::test

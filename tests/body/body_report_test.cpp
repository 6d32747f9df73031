#include "body/body_report.h"

#include "data/browser_records.h"
#include "engine/runtime/async.h"
#include "engine/runtime/errors.h"
#include "tests/body/body_samples.h"
#include "tests/support/await.h"
#include "tests/support/scoped_record_scope.h"
#include "tests/support/testing.h"

namespace veltram::test {
namespace {

using namespace std::chrono_literals;

const QDate last(2026, 12, 14);
const BodyWindow fortnight(last.addDays(-13), last);
const Instant evening = Instant::fromLocal(last, QTime(21, 0));

BodyMeasurement withWaist(qint64 id, QDate day, double weight, double waist) {
    return measured(id, day, weight, {.values = {{BodyMetric::waist, waist}}});
}

BodyReport reportOf(QList<BodyMeasurement> records) {
    return BodyReport(fortnight, BodyChanges(records, fortnight), std::nullopt, std::nullopt);
}

TEST(BodyReportHeadline, SaysWhatMovedFirst) {
    const QDate first = fortnight.start();
    EXPECT_EQ(reportOf({withWaist(1, first, 80, 90), withWaist(2, last, 79, 88)}).headline(),
              "Вес ниже, талия меньше");
    EXPECT_EQ(reportOf({withWaist(1, first, 80, 90), withWaist(2, last, 80, 91)}).headline(),
              "Вес тот же, талия больше");
    // The waist measured on other days: only the weight speaks.
    EXPECT_EQ(reportOf({withWaist(1, first, 80, 90), measured(2, first.addDays(1), 80),
                        measured(3, last, 79), withWaist(4, last.addDays(-1), 80, 88)})
                  .headline(),
              "Вес снизился на 1 кг");
    EXPECT_EQ(reportOf({measured(1, first, 80), measured(2, last, 80)}).headline(),
              "Вес не изменился");
    EXPECT_EQ(reportOf({measured(1, first, 80)}).headline(), "Первый замер за период");
    EXPECT_EQ(BodyReport(fortnight, std::nullopt, std::nullopt, std::nullopt).headline(),
              "Не все данные доступны");
    EXPECT_EQ(BodyReport(fortnight, BodyChanges({}, fortnight),
                         BodyTraining::from({}, fortnight.start(), last, evening),
                         BodyEnergy::from({}, fortnight.start(), last, false))
                  .headline(),
              "Пока нет записей");
}

TEST(BodyReportNotes, ExplainTheMeasurements) {
    const QDate first = fortnight.start();
    EXPECT_EQ(reportOf({}).notes(),
              QStringList{"Запишите вес в два разных дня, чтобы увидеть его изменение."});
    EXPECT_EQ(reportOf({measured(1, first, 80)}).notes(),
              QStringList{"Повторите замер в другой день. Дневник сравнит вес и общие обхваты."});
    EXPECT_EQ(reportOf({measured(1, first, 80), measured(2, last, 79)}).notes(),
              QStringList{"Добавляйте талию при взвешивании, чтобы сравнить её с весом за те же "
                          "даты."});
    // Three weighings each week: the weekly means fall while the first and last rise.
    const QList<BodyMeasurement> weeks = {measured(1, first, 79.0),
                                          measured(2, first.addDays(1), 80.8),
                                          measured(3, first.addDays(2), 80.8),
                                          measured(4, last.addDays(-2), 79.2),
                                          measured(5, last.addDays(-1), 79.0),
                                          measured(6, last, 79.1)};
    const QStringList notes = reportOf(weeks).notes();
    ASSERT_EQ(notes.size(), 1);
    EXPECT_TRUE(notes[0].startsWith("По средним за первую и последнюю неделю вес ниже на 1,"))
        << notes[0].toStdString();
}

TEST(BodyReportNotes, ExplainTheFood) {
    QList<EnergyDay> days = {
        EnergyDay(EnergyDay::Fields{.date = last, .intakeKcal = 2000, .isComplete = true})};
    const BodyReport thin(fortnight, std::nullopt, std::nullopt,
                          BodyEnergy::from(days, fortnight.start(), last, false));
    EXPECT_EQ(thin.notes(), QStringList{"Калории указаны менее чем за половину периода. Среднее "
                                        "относится только к заполненным дням."});
    for (int i = 1; i < 7; ++i)
        days << EnergyDay(
            EnergyDay::Fields{.date = last.addDays(-i), .intakeKcal = 2000, .isComplete = true});
    const BodyReport half(fortnight, std::nullopt, std::nullopt,
                          BodyEnergy::from(days, fortnight.start(), last, false));
    EXPECT_TRUE(half.notes().isEmpty()); // 7 of 14 is not less than half
}

TEST(BodyReportShare, NamesWhatCouldNotBeRead) {
    const BodyReport none(fortnight, std::nullopt, std::nullopt, std::nullopt);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(none.shareRecords(),
              QStringList({bodyDates(fortnight.start(), last), "Замеры недоступны",
                           "История тренировок недоступна", "История питания недоступна"}));
    EXPECT_EQ(none.unavailable(), QStringList({"замеры", "тренировки", "питание"}));
}

class BodyReportRead : public testing::Test {
protected:
    ScopedRecordScope scope;
};

TEST_F(BodyReportRead, ReadsTheDiaryInStepsOnlyWhileWanted) {
    const BodyWindow years(QDate(2000, 1, 1), last);
    int steps = 0;
    bool wanted = true;
    const QString asked = currentRecordScope();
    std::optional<ScopedRecordScope> other;
    BodyReportSources sources{
        .measurements = []() -> Task<QList<BodyMeasurement>> { co_return {}; },
        .history = [](QDate, QDate) -> Task<WorkoutHistory> { throw PlatformError("io", "нет"); },
        .energy = [&](QDate from, QDate to) -> Task<QList<EnergyDay>> {
            EXPECT_LE(from.daysTo(to), 89);
            // Another profile signed in meanwhile: the steps still read the one asked for.
            EXPECT_EQ(currentRecordScope(), asked);
            if (++steps == 1)
                other.emplace("b2c3");
            if (steps == 3)
                wanted = false;
            co_await engine::nextTurn();
            co_return {};
        },
    };
    const BodyReport report = await(BodyReport::read(
        evening, [&] { return wanted; }, years, sources));
    EXPECT_EQ(steps, 3); // it stopped as soon as nobody wanted it
    EXPECT_TRUE(report.changes());
    EXPECT_FALSE(report.training());
    EXPECT_EQ(report.unavailable(), QStringList({"тренировки", "питание"}));
}

TEST_F(BodyReportRead, ReadsOnlyTheWorkoutsOfTheWindowAndThePeriodBefore) {
    std::vector<std::pair<QDate, QDate>> asked;
    BodyReportSources sources{
        .measurements = []() -> Task<QList<BodyMeasurement>> { co_return {}; },
        .history = [&](QDate from, QDate to) -> Task<WorkoutHistory> {
            asked.emplace_back(from, to);
            co_return {};
        },
        .energy = [](QDate, QDate) -> Task<QList<EnergyDay>> { co_return {}; },
    };
    const BodyReport report = await(BodyReport::read(
        evening, [] { return true; }, fortnight, sources));
    EXPECT_TRUE(report.training());
    using Range = std::pair<QDate, QDate>;
    EXPECT_EQ(asked, std::vector<Range>({Range(fortnight.start().addDays(-14), last)}));
}

TEST_F(BodyReportRead, EachSourceFailsAlone) {
    BodyReportSources sources{
        .measurements = []() -> Task<QList<BodyMeasurement>> { throw FormatError("повреждён"); },
        .history = [](QDate, QDate) -> Task<WorkoutHistory> { co_return {}; },
        .energy = [](QDate, QDate) -> Task<QList<EnergyDay>> { co_return {}; },
    };
    const BodyReport report = await(BodyReport::read(
        evening, [] { return true; }, fortnight, sources));
    EXPECT_FALSE(report.changes());
    EXPECT_TRUE(report.training());
    EXPECT_TRUE(report.energy());
    EXPECT_EQ(report.unavailable(), QStringList{"замеры"});
}

TEST_F(BodyReportRead, AnEarlierPeriodThatFailsWithholdsOnlyTheComparison) {
    const struct {
        const char* what;
        std::exception_ptr failure;
        bool shown;
    } cases[] = {
        {"unreadable", std::make_exception_ptr(FormatError("повреждён")), true},
        // Given up, not failed: no diary section is made of what was read before.
        {"cancelled", std::make_exception_ptr(CancelledError()), false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        BodyReportSources sources{
            .measurements = []() -> Task<QList<BodyMeasurement>> { co_return {}; },
            .history = [](QDate, QDate) -> Task<WorkoutHistory> { co_return {}; },
            .energy = [&](QDate, QDate to) -> Task<QList<EnergyDay>> {
                if (to < fortnight.start())
                    std::rethrow_exception(test.failure);
                co_return {};
            },
        };
        std::optional<BodyReport> report;
        try {
            report = await(BodyReport::read(
                evening, [] { return true; }, fortnight, sources));
        } catch (const CancelledError&) {
            EXPECT_FALSE(test.shown);
            continue;
        }
        ASSERT_EQ(report->energy().has_value(), test.shown);
        if (test.shown) {
            EXPECT_TRUE(report->energy()->partial());
        }
    }
}

TEST_F(BodyReportRead, AGivenUpSourceGivesTheReportUp) {
    BodyReportSources sources{
        .measurements = []() -> Task<QList<BodyMeasurement>> { co_return {}; },
        .history = [](QDate, QDate) -> Task<WorkoutHistory> { throw engine::CancelledError(); },
        .energy = [](QDate, QDate) -> Task<QList<EnergyDay>> { co_return {}; },
    };
    // Given up is no failure to tell: nothing is shown as unavailable.
    EXPECT_THROW(await(BodyReport::read(
                     evening, [] { return true; }, fortnight, sources)),
                 engine::CancelledError);
}

} // namespace
} // namespace veltram::test

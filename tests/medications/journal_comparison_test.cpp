#include "medications/journal_comparison.h"

#include "tests/medications/peptide_samples.h"
#include "tests/support/testing.h"
#include "tests/support/time_zone.h"

namespace veltram::test {
namespace {

using namespace std::chrono;

class JournalComparisonTest : public testing::Test {
protected:
    static PeptidePlan made(qint64 id, QString name, TrackerKind kind,
                            std::optional<double> halfLife, QList<PeptideDose> records = {},
                            PeptideUnit unit = PeptideUnit::mg, bool scheduled = true) {
        PeptidePlan::Fields fields = planFields(id);
        fields.name = std::move(name);
        fields.kind = kind;
        fields.halfLifeHours = halfLife;
        fields.unit = unit;
        fields.dose = unit == PeptideUnit::mcg ? 250 : 0.25;
        if (unit == PeptideUnit::pen)
            fields.dose = 10;
        fields.scheduleEnabled = scheduled;
        fields.records = std::move(records);
        return PeptidePlan(fields);
    }

    static QSet<QString> ids(std::initializer_list<const char*> list) {
        QSet<QString> set;
        for (const char* id : list)
            set.insert(QString::fromLatin1(id));
        return set;
    }

    ComparisonScenario scenario(int rows) const {
        std::vector<HalfLifeRegimen> regimens;
        QStringList labels;
        QList<qint64> rowIds;
        for (int row = 0; row < rows; ++row) {
            regimens.push_back({.id = QString::number(row),
                                .doseMg = 100,
                                .intervalDays = 7,
                                .startWeek = 1,
                                .endWeek = 1,
                                .halfLifeDays = 5});
            labels.append(QString::number(row + 1) + ". Тестостерон · Энантат");
            rowIds.append(10 + row);
        }
        const ClockTime start = ClockTime::local(local(2026, 3, 2, 9));
        return ComparisonScenario(
            start, calculateHalfLifePlot(halfLifeTimeFrom(start), regimens, 1), labels, rowIds);
    }

    ScopedTimeZone zone{"Europe/Berlin"};
    const Instant now = local(2026, 3, 12, 12);
};

TEST_F(JournalComparisonTest, OffersTheSchemeRowsBeforeTheJournalsPlans) {
    const ComparisonScenario rows = scenario(2);
    const auto sources =
        comparisonSources({made(3, "BPC-157", TrackerKind::peptide, 4),
                           made(5, "Анастрозол", TrackerKind::medication, std::nullopt)},
                          &rows);
    ASSERT_EQ(sources.size(), 4u);
    EXPECT_EQ(sources[0].id, "s-10");
    EXPECT_EQ(sources[1].id, "s-11");
    EXPECT_EQ(sources[1].label, "2. Тестостерон · Энантат");
    EXPECT_EQ(sources[2].id, "j-3");
    EXPECT_EQ(sources[3].id, "j-5");
    const char* kinds[] = {"Расчёт по схеме", "Расчёт по схеме", "Дневник пептидов",
                           "Дневник препаратов"};
    for (size_t i = 0; i < sources.size(); ++i)
        EXPECT_EQ(sources[i].kindLabel(), QString::fromUtf8(kinds[i]));
    EXPECT_TRUE(sources[0].usable());
    EXPECT_TRUE(sources[2].usable());
    EXPECT_FALSE(sources[3].usable());
}

TEST_F(JournalComparisonTest, PreselectsTheFocusPlanAndOneOfTheOtherKind) {
    const ComparisonScenario one = scenario(1);
    const ComparisonScenario two = scenario(2);
    const PeptidePlan peptide = made(1, "BPC-157", TrackerKind::peptide, 4);
    const PeptidePlan other = made(2, "TB-500", TrackerKind::peptide, 4);
    const PeptidePlan medication = made(3, "Анастрозол", TrackerKind::medication, 46);
    const PeptidePlan saved = made(4, "Тестостерон · Энантат", TrackerKind::medication, 120);
    const PeptidePlan noHalfLife = made(5, "Без периода", TrackerKind::medication, std::nullopt);
    struct Case {
        const char* name;
        QList<PeptidePlan> plans;
        const ComparisonScenario* scenario;
        std::optional<qint64> focus;
        bool forecast;
        QSet<QString> expected;
    };
    const Case cases[] = {
        {"tracker: the medication first, the first peptide second",
         {peptide, other, medication},
         nullptr,
         3,
         true,
         ids({"j-3", "j-1"})},
        {"elimination, one row, empty journal", {}, &one, std::nullopt, true, ids({"s-10"})},
        {"elimination, two rows", {}, &two, std::nullopt, true, ids({"s-10", "s-11"})},
        {"a row and a peptide plan",
         {medication, peptide},
         &one,
         std::nullopt,
         true,
         ids({"s-10", "j-1"})},
        {"the saved row is passed over",
         {saved, medication},
         &one,
         std::nullopt,
         true,
         ids({"s-10", "j-3"})},
        {"a look back adds a journal line",
         {saved},
         &two,
         std::nullopt,
         false,
         ids({"s-10", "s-11", "j-4"})},
        {"without a focus: the first usable",
         {noHalfLife, peptide, other},
         nullptr,
         std::nullopt,
         true,
         ids({"j-1", "j-2"})},
        {"nothing usable", {noHalfLife}, nullptr, 5, true, {}},
    };
    for (const Case& each : cases) {
        const auto sources = comparisonSources(each.plans, each.scenario);
        EXPECT_EQ(preselectComparisonLines(sources, {}, false, each.focus, each.forecast),
                  each.expected)
            << each.name;
    }
}

TEST_F(JournalComparisonTest, KeepsAManualChoiceAndDropsWhatCannotBeDrawn) {
    const auto sources = comparisonSources({made(1, "BPC-157", TrackerKind::peptide, 4),
                                            made(2, "Без периода", TrackerKind::peptide, {}),
                                            made(3, "TB-500", TrackerKind::peptide, 4)},
                                           nullptr);
    EXPECT_EQ(preselectComparisonLines(sources, ids({"j-3", "j-2", "j-9"}), true, 1, true),
              ids({"j-3"}));
    EXPECT_EQ(preselectComparisonLines(sources, {}, true, 1, false), QSet<QString>());
}

TEST_F(JournalComparisonTest, ComparesAForecastFromTheStartAndALookBackUpToTheEnd) {
    const ClockTime present = ClockTime::local(now);
    const ClockTime scheme = ClockTime::local(local(2026, 3, 2, 9));
    const ComparisonPeriod forecast = comparisonPeriod(true, std::nullopt, scheme, present, 10);
    EXPECT_EQ(forecast.start, scheme);
    EXPECT_EQ(forecast.end.at, local(2026, 3, 12, 9));
    EXPECT_EQ(forecast.cursor, scheme.at);
    EXPECT_EQ(forecast.scrollFraction, 0);
    // Across the change to summer time on 29 March the period keeps its clock time.
    const ComparisonPeriod fromNow = comparisonPeriod(true, std::nullopt, std::nullopt,
                                                      ClockTime::local(local(2026, 3, 25, 9)), 10);
    EXPECT_EQ(fromNow.end.at, local(2026, 4, 4, 9));
    const ComparisonPeriod back = comparisonPeriod(false, std::nullopt, scheme, present, 30);
    EXPECT_EQ(back.end, present);
    EXPECT_EQ(back.start.at, local(2026, 2, 10, 12));
    EXPECT_EQ(back.cursor, now);
    EXPECT_EQ(back.scrollFraction, 1);
}

TEST_F(JournalComparisonTest, TurnsAPickedDayIntoTheStartOrTheEndOfThePeriod) {
    const ClockTime present = ClockTime::local(now);
    EXPECT_EQ(chosenComparisonDate(true, QDate(2026, 3, 12), present), present);
    EXPECT_EQ(chosenComparisonDate(true, QDate(2026, 3, 20), present).at, local(2026, 3, 20, 0));
    const ClockTime yesterday = chosenComparisonDate(false, QDate(2026, 3, 11), present);
    EXPECT_EQ(yesterday.toDateTime().toString("yyyy-MM-dd HH:mm:ss.zzz"),
              "2026-03-11 23:59:59.999");
    EXPECT_EQ(yesterday.at, local(2026, 3, 12, 0) - microseconds(1));
    EXPECT_EQ(chosenComparisonDate(false, QDate(2026, 3, 12), present), present);
}

TEST_F(JournalComparisonTest, DrawsTheSelectedLinesAndNotesTheOthers) {
    const ComparisonScenario rows = scenario(1);
    const PeptidePlan taken =
        made(1, "BPC-157", TrackerKind::peptide, 4, {dose(local(2026, 3, 10, 9))});
    const PeptidePlan scheduledOnly = made(2, "TB-500", TrackerKind::peptide, 4);
    const PeptidePlan journalOnly =
        made(3, "Журнал", TrackerKind::peptide, 4, {}, PeptideUnit::mg, false);
    PeptidePlan::Fields broken = planFields(4);
    broken.name = "Сломанный";
    broken.halfLifeHours = -1;
    const auto sources =
        comparisonSources({taken, scheduledOnly, journalOnly, PeptidePlan(broken)}, &rows);
    const QSet<QString> all = ids({"s-10", "j-1", "j-2", "j-3", "j-4"});

    const auto forecast =
        comparisonPeriod(true, std::nullopt, rows.start(), ClockTime::local(now), 10);
    const ComparisonLines ahead = computeComparisonLines(sources, all, true, forecast, now, &rows);
    ASSERT_EQ(ahead.traces.size(), 3u);
    EXPECT_EQ(ahead.traces[0].source.id, "s-10");
    EXPECT_EQ(ahead.traces[0].color, comparisonPalette[0]);
    EXPECT_EQ(ahead.traces[1].source.id, "j-1");
    EXPECT_EQ(ahead.traces[1].color, comparisonPalette[1]);
    EXPECT_EQ(ahead.traces[2].source.id, "j-2");
    EXPECT_NEAR(ahead.traces[0].peak, 100, 1e-9);
    EXPECT_EQ(ahead.notes, (QStringList{"Журнал · к выбранной дате нет записанных введений",
                                        "Сломанный · проверьте дозу и период полувыведения"}));

    const auto back =
        comparisonPeriod(false, std::nullopt, rows.start(), ClockTime::local(now), 10);
    const ComparisonLines lookBack = computeComparisonLines(sources, all, false, back, now, &rows);
    ASSERT_EQ(lookBack.traces.size(), 1u);
    EXPECT_EQ(lookBack.traces[0].source.id, "j-1");
    EXPECT_EQ(lookBack.notes,
              (QStringList{"TB-500 · к выбранной дате нет записанных введений",
                           "Журнал · к выбранной дате нет записанных введений",
                           "Сломанный · к выбранной дате нет записанных введений"}));

    // A forecast long after the scheme's week ends has no curve for its row.
    const auto later = comparisonPeriod(true, ClockTime::local(local(2026, 5, 1, 9)), rows.start(),
                                        ClockTime::local(now), 3);
    const ComparisonLines none =
        computeComparisonLines(sources, ids({"s-10"}), true, later, now, &rows);
    EXPECT_EQ(none.notes, QStringList{"1. Тестостерон · Энантат · за выбранные даты нет расчёта"});
}

TEST_F(JournalComparisonTest, PutsMassLinesTogetherAndEveryPenPlanApart) {
    const PeptidePlan mg = made(1, "A", TrackerKind::peptide, 4, {dose(local(2026, 3, 10))});
    const PeptidePlan pen =
        made(2, "Ручка", TrackerKind::peptide, 4, {dose(local(2026, 3, 10), 10, PeptideUnit::pen)},
             PeptideUnit::pen);
    const PeptidePlan mcg =
        made(3, "B", TrackerKind::peptide, 4, {dose(local(2026, 3, 10), 250, PeptideUnit::mcg)},
             PeptideUnit::mcg);
    const PeptidePlan pen2 =
        made(4, "Ручка 2", TrackerKind::peptide, 4, {dose(local(2026, 3, 10), 5, PeptideUnit::pen)},
             PeptideUnit::pen);
    const auto sources = comparisonSources({pen, mg, mcg, pen2}, nullptr);
    const auto period =
        comparisonPeriod(false, std::nullopt, std::nullopt, ClockTime::local(now), 3);
    const ComparisonLines lines = computeComparisonLines(sources, ids({"j-1", "j-2", "j-3", "j-4"}),
                                                         false, period, now, nullptr);
    ASSERT_EQ(lines.traces.size(), 4u);
    const auto groups = comparisonGroups(lines.traces);
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_FALSE(groups[0].pen);
    EXPECT_EQ(groups[0].traces, (std::vector<size_t>{1, 2}));
    EXPECT_DOUBLE_EQ(groups[0].upper, std::max(lines.traces[1].peak, lines.traces[2].peak));
    EXPECT_TRUE(groups[1].pen);
    EXPECT_EQ(groups[1].traces, std::vector<size_t>{0});
    EXPECT_EQ(groups[2].traces, std::vector<size_t>{3});
    EXPECT_TRUE(comparisonGroups({}).empty());

    // 0.25 mg of the mcg plan is listed as 250 мкг; outside the curve "Вне периода".
    const Instant dosed = local(2026, 3, 10);
    EXPECT_EQ(comparisonLineDescription(lines.traces[2], dosed), "B · 250 мкг\nДневник пептидов");
    EXPECT_EQ(comparisonLineDescription(lines.traces[0], dosed),
              "Ручка · 10 ед. ручки\nДневник пептидов");
    EXPECT_EQ(comparisonLineDescription(lines.traces[1], dosed), "A · 0,25 мг\nДневник пептидов");
    EXPECT_EQ(comparisonLineDescription(lines.traces[1], now + hours(1)),
              "A · Вне периода\nДневник пептидов");
    EXPECT_EQ(comparisonCursorLabel(ClockTime::local(local(2026, 3, 5, 7, 5))),
              "05.03.2026 · 07:05");
}

} // namespace
} // namespace veltram::test

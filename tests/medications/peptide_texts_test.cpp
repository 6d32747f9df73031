#include "medications/peptide_texts.h"

#include "tests/support/testing.h"
#include "tests/support/time_zone.h"

namespace veltram::test {
namespace {

TEST(PeptideTexts, WriteNumbersAsTheyReadBack) {
    const struct {
        double value;
        const char* text;
    } cases[] = {{2, "2"},       {1.5, "1,5"},    {1500, "1500"},        {0.25, "0,25"},
                 {1e-7, "1e-7"}, {1e21, "1e+21"}, {0.000001, "0,000001"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(peptideNumber(value), text) << value;
}

TEST(PeptideTexts, ReadOnlyNumbersAboveZero) {
    EXPECT_EQ(positivePeptideNumber("1,5"), 1.5);
    EXPECT_EQ(positivePeptideNumber(" 1.5 "), 1.5);
    EXPECT_EQ(positivePeptideNumber("1e3"), 1000);
    EXPECT_EQ(positivePeptideNumber(".5"), 0.5);
    for (const char* bad : {"1,2,3", "0", "-2", "", "abc", "inf", "nan", "0x10"})
        EXPECT_EQ(positivePeptideNumber(bad), std::nullopt) << bad;
}

TEST(PeptideTexts, NameTheHalfLifeInTheUnitThatSuits) {
    EXPECT_EQ(peptideHalfLife(0.5), "30 мин");
    EXPECT_EQ(peptideHalfLife(1.35), "1,35 ч");
    EXPECT_EQ(peptideHalfLife(25), "1,042 сут");
    EXPECT_EQ(peptideHalfLife(48), "2 сут");
}

TEST(PeptideTexts, ShareAPlanWithItsRecords) {
    const ScopedTimeZone berlin("Europe/Berlin");
    const Instant start = Instant::fromLocal(QDate(2026, 3, 5), QTime(9, 5));
    PeptidePlan plan({.id = 1,
                      .name = "БПК-157",
                      .halfLifeHours = 4,
                      .dose = 250,
                      .unit = PeptideUnit::mcg,
                      .penUnits = 10,
                      .start = start,
                      .intervalDays = 2,
                      .reminderDays = 3});
    const QStringList blocks = peptidePlanText(plan);
    ASSERT_EQ(blocks.size(), 1);
    EXPECT_EQ(blocks[0], "БПК-157\nПериод полувыведения · 4 ч\nПлановая доза · 250 мкг · 10 ед. "
                         "ручки\nНачало схемы · 05.03.2026 · 09:05\nИнтервал · каждые 2 дн.\n"
                         "Напоминания · каждые 3 дн.\nПервое напоминание · 05.03.2026 · 09:05\n"
                         "Фактических записей пока нет");
    plan = plan.withRecords({PeptideDose({.at = start, .amount = 250, .unit = PeptideUnit::mcg})});
    EXPECT_EQ(peptidePlanText(plan).last(),
              "БПК-157 · фактическое введение\n05.03.2026 · 09:05 · 250 мкг");
}

} // namespace
} // namespace veltram::test

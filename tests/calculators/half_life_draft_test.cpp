#include "calculators/half_life_draft.h"

#include "tests/support/testing.h"

namespace veltram::test {
namespace {

TEST(HalfLifeDraft, StartsOnTestosteroneEnanthateEveryThreeAndAHalfDays) {
    const HalfLifeDraft draft(0, 12);
    EXPECT_EQ(draft.label(), "Тестостерон · Энантат");
    EXPECT_EQ(draft.frequency->label, "Каждые 3,5 дня");
    EXPECT_EQ(draft.startWeek, 1);
    EXPECT_EQ(draft.endWeek, 12);
    EXPECT_EQ(draft.halfLifeDays(), 5);
    EXPECT_EQ(draft.halfLifeLabel(), "5 сут");
    EXPECT_EQ(draft.administrationLabel(), "Ягодичная · Чередование");
}

TEST(HalfLifeDraft, ScalesTheHalfLifeBySite) {
    HalfLifeDraft draft(0, 4);
    draft.site = InjectionSite::deltoid;
    EXPECT_DOUBLE_EQ(draft.halfLifeDays(), 4.5);
    EXPECT_EQ(draft.halfLifeLabel(), "4,5 сут");
    draft.site = InjectionSite::abdomen;
    EXPECT_EQ(draft.halfLifeLabel(), "5,5 сут");
}

TEST(HalfLifeDraft, FixesTheFormOfCompoundsTakenByMouth) {
    HalfLifeDraft draft(3, 4);
    draft.setForm("Деканоат");
    draft.site = InjectionSite::deltoid;
    draft.compound = "Оральные стероиды";
    EXPECT_TRUE(draft.isOral());
    EXPECT_EQ(draft.form(), "17α-алкилированные ААС (таблетированные)");
    EXPECT_EQ(draft.halfLifeLabel(), "8 ч");
    EXPECT_EQ(draft.halfLifeDays(), 0.3333333333333333);
    EXPECT_EQ(draft.administrationLabel(), "Приём внутрь");
    draft.compound = "Анастрозол";
    draft.setForm("Пропионат"); // ignored while the form is fixed
    EXPECT_EQ(draft.label(), "Анастрозол · Таблетки");
    EXPECT_EQ(draft.halfLifeLabel(), "46 ч");
    draft.compound = "Тестостерон";
    EXPECT_EQ(draft.form(), "Пропионат");
}

TEST(HalfLifeDraft, BuildsTheModelRow) {
    HalfLifeDraft draft(2, 8);
    draft.dose = " 250,5 ";
    draft.frequency = frequencyOption(u"wed");
    draft.startWeek = 3;
    draft.site = InjectionSite::thigh;
    // A Monday: the first Wednesday is two days later.
    const QDateTime monday(QDate(2026, 3, 2), QTime(8, 0));
    EXPECT_EQ(draft.toRegimen(monday), (HalfLifeRegimen{.id = "2",
                                                        .doseMg = 250.5,
                                                        .intervalDays = 7,
                                                        .startWeek = 3,
                                                        .endWeek = 8,
                                                        .halfLifeDays = 5 * 0.95,
                                                        .weekdayOffset = 2}));
}

} // namespace
} // namespace veltram::test

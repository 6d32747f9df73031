#include "calculators/half_life_catalog.h"

#include "tests/support/testing.h"

namespace veltram::test {
namespace {

TEST(HalfLifeCatalog, SharesTheEsterTableAmongTheInjectableCompounds) {
    const auto* testosterone = referenceFor(u"Тестостерон", u"Энантат");
    ASSERT_TRUE(testosterone);
    EXPECT_EQ(testosterone, referenceFor(u"Тренболон", u"Энантат"));
    EXPECT_EQ(testosterone->days, 5.0);
    EXPECT_EQ(testosterone->range, "4,5–5,5 сут");
    EXPECT_EQ(testosterone->typical, "5 сут");
    EXPECT_FALSE(testosterone->source);
    const auto* suspension = referenceFor(u"Метастерон", u"Суспензия (без эфира)");
    ASSERT_TRUE(suspension);
    EXPECT_DOUBLE_EQ(suspension->days, 55.0 / 24 / 60);
    EXPECT_EQ(suspension->typical, "55 мин");
    EXPECT_TRUE(suspension->note.startsWith("Единая таблица Divarivu: ПП зависит"));
    EXPECT_EQ(referenceFor(u"Нандролон", u"Ундеканоат")->range, "20–35 сут");
}

TEST(HalfLifeCatalog, HasOneFormForEachOralCompound) {
    EXPECT_EQ(fixedFormFor(u"Оральные стероиды"), "17α-алкилированные ААС (таблетированные)");
    EXPECT_EQ(fixedFormFor(u"Анастрозол"), "Таблетки");
    EXPECT_FALSE(fixedFormFor(u"Тестостерон"));
    const auto* oral =
        referenceFor(u"Оральные стероиды", u"17α-алкилированные ААС (таблетированные)");
    ASSERT_TRUE(oral);
    EXPECT_DOUBLE_EQ(oral->days, 8.0 / 24);
    const auto* anastrozole = referenceFor(u"Анастрозол", u"Таблетки");
    ASSERT_TRUE(anastrozole);
    EXPECT_DOUBLE_EQ(anastrozole->days, 46.0 / 24);
    EXPECT_EQ(anastrozole->range, "40–50 ч");
}

TEST(HalfLifeCatalog, ComparesTextsExactly) {
    const std::pair<const char16_t*, const char16_t*> missing[] = {
        {u"Тренболон", u"Таблетки"},   {u"Оральные стероиды", u"Энантат"},
        {u"Анастрозол", u"Энантат"},   {u"тестостерон", u"Энантат"},
        {u"Тестостерон ", u"Энантат"}, {u"Тестостерон", u"энантат"},
        {u"Инсулин", u"Энантат"},
    };
    for (const auto& [compound, form] : missing)
        EXPECT_FALSE(referenceFor(compound, form)) << QString::fromUtf16(compound);
    int pairs = 0;
    for (const QString& compound : halfLifeCompounds) {
        for (const QString& form : halfLifeForms)
            pairs += referenceFor(compound, form) != nullptr;
        if (const auto form = fixedFormFor(compound))
            pairs += referenceFor(compound, *form) != nullptr;
    }
    EXPECT_EQ(pairs, 13 * 9 + 2);
}

} // namespace
} // namespace veltram::test

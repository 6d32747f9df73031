#include "medications/peptide_catalog.h"

#include "calculators/half_life_catalog.h"
#include "tests/support/testing.h"

#include <QSet>

#include <algorithm>

namespace veltram::test {
namespace {

QStringList idsMatching(const QList<PeptideCatalogEntry>& catalog, const QString& query) {
    QStringList ids;
    for (const PeptideCatalogEntry& entry : catalog) {
        if (entry.matches(query))
            ids.append(entry.id);
    }
    return ids;
}

/// The groups in their order; a group that comes back after another fails the test.
QStringList groupsOf(const QList<PeptideCatalogEntry>& catalog) {
    QStringList groups;
    for (const PeptideCatalogEntry& entry : catalog) {
        if (groups.isEmpty() || groups.last() != entry.group) {
            EXPECT_FALSE(groups.contains(entry.group)) << entry.id;
            groups.append(entry.group);
        }
    }
    return groups;
}

TEST(PeptideCatalog, HoldsItsRowsInTheirGroups) {
    const QList<PeptideCatalogEntry>& catalog = catalogFor(TrackerKind::peptide);
    ASSERT_EQ(catalog.size(), 62);
    EXPECT_EQ(catalog.first().id, "somatropin");
    EXPECT_EQ(catalog.last().id, "pe-22-28");
    EXPECT_EQ(groupsOf(catalog),
              (QStringList{"Гормоны и регуляция", "Метаболизм", "Восстановление", "Ноотропы и сон",
                           "Клеточный метаболизм", "Либидо и загар", "Витамины и прочие",
                           "Экспериментальные соединения"}));
    EXPECT_EQ(std::ranges::count_if(
                  catalog, [](const auto& entry) { return entry.halfLifeHours.has_value(); }),
              27);

    QSet<QString> ids;
    for (const PeptideCatalogEntry& entry : catalog) {
        EXPECT_FALSE(ids.contains(entry.id)) << entry.id;
        ids.insert(entry.id);
        EXPECT_FALSE(entry.name.isEmpty()) << entry.id;
        EXPECT_TRUE(entry.note.endsWith(u'.')) << entry.id;
        EXPECT_TRUE(entry.source.isEmpty() || entry.source.startsWith("https://")) << entry.id;
        if (entry.halfLifeHours) {
            EXPECT_GT(*entry.halfLifeHours, 0) << entry.id;
        }
    }
}

TEST(PeptideCatalog, KeepsTheHalfLivesAndNotesItCites) {
    const QList<PeptideCatalogEntry>& catalog = peptideCatalog();
    const auto entry = [&](const QString& id) {
        return *std::ranges::find(catalog, id, &PeptideCatalogEntry::id);
    };
    EXPECT_EQ(entry("gonadorelin").halfLifeHours, 4.0 / 60);
    EXPECT_EQ(entry("tesamorelin").halfLifeHours, 8.0 / 60);
    EXPECT_EQ(entry("tesamorelin-wr").halfLifeHours, 11.0 / 60);
    EXPECT_EQ(entry("cjc-1295-dac").halfLifeHours, 168);
    EXPECT_FALSE(entry("insulin-other").halfLifeHours);
    EXPECT_EQ(entry("insulin-regular").note,
              "Медиана 1,5 ч для Humulin R U-100. Период и действие зависят от формы. График не "
              "оценивает уровень глюкозы.");
    EXPECT_EQ(entry("cagrilintide").note,
              "Ориентир 8 суток. Средние оценки в исследованиях монотерапии около 174–195 ч.");
    EXPECT_EQ(entry("eldervit-m12").note,
              "У витаминной комбинации нет общего периода. Уточните состав по упаковке.");
}

TEST(MedicationCatalog, HasOneRowForEveryCompoundAndFormOfTheHalfLifeTable) {
    const QList<PeptideCatalogEntry>& catalog = catalogFor(TrackerKind::medication);
    ASSERT_EQ(catalog.size(), 119);
    EXPECT_EQ(groupsOf(catalog).size(), 15);

    const PeptideCatalogEntry& first = catalog.first();
    EXPECT_EQ(first.id, "medication:Тестостерон/Суспензия (без эфира)");
    EXPECT_EQ(first.id, medicationProfileId("Тестостерон", "Суспензия (без эфира)"));
    EXPECT_EQ(first.name, "Тестостерон · Суспензия (без эфира)");
    EXPECT_EQ(first.group, "Тестостерон");
    EXPECT_EQ(first.halfLifeHours, 0.9166666666666667);
    EXPECT_TRUE(first.note.startsWith("Параметры модели Divarivu. Период модели — 55 мин. "
                                      "Единая таблица Divarivu"));
    EXPECT_EQ(catalog.last().id, "medication:Анастрозол/Таблетки");
    EXPECT_EQ(catalog.last().halfLifeHours, 46);
    EXPECT_TRUE(catalog.last().source.isEmpty());

    for (const PeptideCatalogEntry& entry : catalog) {
        const HalfLifeReference* reference =
            referenceFor(entry.group, entry.name.mid(entry.group.size() + 3));
        ASSERT_NE(reference, nullptr) << entry.id;
        EXPECT_EQ(entry.halfLifeHours, reference->days * 24) << entry.id;
        if (entry.name.endsWith("Ундеканоат")) {
            EXPECT_EQ(entry.halfLifeHours, 660) << entry.id;
        }
    }
    const auto enanthate = std::ranges::find(catalog, medicationProfileId("Тестостерон", "Энантат"),
                                             &PeptideCatalogEntry::id);
    ASSERT_NE(enanthate, catalog.end());
    EXPECT_EQ(enanthate->halfLifeHours, 120);
}

TEST(PeptideCatalog, FindsRowsByEveryWordOfTheQuery) {
    const QList<PeptideCatalogEntry>& catalog = peptideCatalog();
    EXPECT_EQ(idsMatching(catalog, "инсулин деглудек"), QStringList{"insulin-degludec"});
    // The row without DAC says so in its name.
    EXPECT_EQ(idsMatching(catalog, "cjc\u2013dac"), (QStringList{"cjc-1295-dac", "mod-grf"}));
    EXPECT_EQ(idsMatching(catalog, "  CJC\u2014 \u2011DAC подкожно"), QStringList{"cjc-1295-dac"});
    EXPECT_EQ(idsMatching(catalog, "HCG"), (QStringList{"hcg", "hcg-pregnyl"}));
    EXPECT_EQ(idsMatching(catalog, "гормоны").size(), 22);
    EXPECT_EQ(idsMatching(catalog, "").size(), 62);
    EXPECT_EQ(idsMatching(catalog, " \t ").size(), 62);
    EXPECT_TRUE(idsMatching(catalog, "инсулин кофеин").isEmpty());
    EXPECT_EQ(idsMatching(medicationCatalog(), "тестостерон энантат"),
              QStringList{"medication:Тестостерон/Энантат"});
}

} // namespace
} // namespace veltram::test

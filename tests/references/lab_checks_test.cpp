/*
 * Pins the lab check reference data: five scenarios and a set of general sections, both built from
 * sections that hold checks. Besides the counts it enforces rules across the lists, such as one
 * name per check id, while the explanatory texts may differ between scenarios. The last tests
 * cover the labels and links of sources and the names of marks, which are also the texts
 * LabCheckMarks stores.
 */
#include "references/lab_checks.h"

#include "engine/runtime/text_checks.h"
#include "tests/support/testing.h"

#include <QSet>
#include <QUrl>

namespace veltram::test {
namespace {

std::size_t checksIn(const std::vector<LabSection>& sections) {
    std::size_t count = 0;
    for (const LabSection& section : sections)
        count += section.checks.size();
    return count;
}

TEST(LabChecks, HoldTheScenariosAndGeneralSections) {
    struct Case {
        QString id;
        std::size_t sections;
        std::size_t checks;
    };
    // Rows follow the order of labScenarios(), as they are compared by index; together they make
    // 18 sections and 70 checks.
    const Case cases[] = {
        {"trt", 6, 11},      {"before", 2, 16},      {"during", 3, 15},
        {"afterPct", 3, 16}, {"womenBefore", 4, 12},
    };
    ASSERT_EQ(labScenarios().size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        const LabScenario& scenario = labScenarios()[i];
        EXPECT_EQ(scenario.id, cases[i].id);
        EXPECT_EQ(scenario.sections.size(), cases[i].sections) << scenario.id.toStdString();
        EXPECT_EQ(checksIn(scenario.sections), cases[i].checks) << scenario.id.toStdString();
    }
    EXPECT_EQ(generalLabSections().size(), 8u);
    EXPECT_EQ(checksIn(generalLabSections()), 20u);
    EXPECT_EQ(labScenario("womenBefore")->shortTitle, "Перед курсом (женщины)");
    // An unknown id gives a null pointer, not an empty scenario.
    EXPECT_EQ(labScenario("gym"), nullptr);
}

TEST(LabChecks, KeepTheirInvariants) {
    // Scenario and check ids are joined by dots in the key of a stored mark, as in "before.cbc",
    // so a dot inside a check id would blur where the parts begin.
    const engine::WholeTextPattern ascii("[A-Za-z0-9]+");
    // Lives outside checkList, so names are compared across all scenarios and the general list,
    // while the id sets inside start afresh for each owner.
    std::map<QString, QString> nameOfId;
    QSet<QString> notLabTests;
    const auto checkList = [&](const QString& owner, const std::vector<LabSection>& sections) {
        QSet<QString> sectionIds;
        QSet<QString> checkIds;
        for (const LabSection& section : sections) {
            EXPECT_TRUE(ascii.matches(section.id));
            sectionIds.insert(section.id);
            for (const LabCheck& check : section.checks) {
                SCOPED_TRACE((owner + "/" + check.id).toStdString());
                EXPECT_TRUE(ascii.matches(check.id));
                checkIds.insert(check.id);
                EXPECT_FALSE(check.when.isEmpty());
                EXPECT_FALSE(check.why.isEmpty());
                // emplace keeps an existing entry and returns it, so a first sighting is compared
                // with itself and a later one with the name seen first.
                const auto [known, added] = nameOfId.emplace(check.id, check.name);
                EXPECT_EQ(known->second, check.name);
                if (!check.isLabTest)
                    notLabTests.insert(check.id);
            }
        }
        // A set drops repeats, so equal sizes mean that no id occurs twice within one owner.
        EXPECT_EQ(std::size_t(sectionIds.size()), sections.size()) << owner.toStdString();
        EXPECT_EQ(std::size_t(checkIds.size()), checksIn(sections)) << owner.toStdString();
    };
    for (const LabScenario& scenario : labScenarios())
        checkList(scenario.id, scenario.sections);
    checkList("general", generalLabSections());
    EXPECT_EQ(notLabTests, QSet<QString>({"pressure", "ecg", "echo"}));
    for (const LabSection& section : generalLabSections())
        EXPECT_FALSE(section.inMainList);
}

TEST(LabChecks, RepeatATestsTextWithItsSourceButNotAcrossScenariosThatDiffer) {
    // Gives a copy of the first check with the id, or a blank one if there is none. The scenario
    // itself must exist, as its pointer is dereferenced.
    const auto find = [](const QString& scenario, const QString& id) {
        for (const LabSection& section : labScenario(scenario)->sections)
            for (const LabCheck& check : section.checks)
                if (check.id == id)
                    return check;
        return LabCheck{};
    };
    EXPECT_EQ(find("before", "cbc").why, find("during", "cbc").why);
    EXPECT_EQ(find("trt", "initialTestosterone").when,
              "До начала терапии. При диагностике низкого тестостерона измерение проводят утром "
              "натощак и подтверждают повторно.");
    EXPECT_EQ(find("during", "testosterone").when,
              "Когда результат нужен для конкретного диагностического вопроса");
    EXPECT_EQ(find("before", "testosterone").when,
              "Для исходной оценки или оценки восстановления после отмены ААС");
    EXPECT_EQ(find("afterPct", "testosterone").why, find("before", "testosterone").why);
    // The same check id may carry another reason for women; it is the name that is tied to the id.
    EXPECT_NE(find("womenBefore", "prolactin").why, find("before", "prolactin").why);
}

TEST(LabSources, HaveTheirLabelsAndHttpsLinks) {
    EXPECT_EQ(labelOf(LabSource::asrm), "ASRM, 2024");
    EXPECT_EQ(labelOf(LabSource::jcem), "JCEM, 2019");
    EXPECT_EQ(labelOf(LabSource::echo), "NHS, эхокардиография");
    // The loop runs from 0 to echo, so echo has to stay the last enumerator for all sources to be
    // covered.
    for (int i = 0; i <= int(LabSource::echo); ++i) {
        const QUrl link(linkOf(LabSource(i)));
        EXPECT_EQ(link.scheme(), "https") << i;
        EXPECT_FALSE(link.host().isEmpty()) << i;
        EXPECT_FALSE(labelOf(LabSource(i)).isEmpty()) << i;
    }
}

TEST(LabMarks, AreNamedAndLabelledInOrder) {
    QStringList labels;
    QStringList names;
    for (const LabMark mark : enumValues<LabMark>()) {
        labels.push_back(labelOf(mark));
        names.push_back(enumName(mark));
        // These names are what the store holds, so renaming one would make marks saved under the
        // old name read as none.
        EXPECT_EQ(enumFromName<LabMark>(enumName(mark)), mark);
    }
    EXPECT_EQ(labels,
              QStringList({"Без отметки", "Обсудить", "Назначено", "Готово", "Не требуется"}));
    EXPECT_EQ(names, QStringList({"none", "discuss", "planned", "done", "unnecessary"}));
    EXPECT_EQ(enumFromName<LabMark>(u"DONE"), std::nullopt);
}

} // namespace
} // namespace veltram::test

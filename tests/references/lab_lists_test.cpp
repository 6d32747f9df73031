/*
 * Calls the lab list functions directly, with no window. A scenario id and a treatment stage give
 * the shown sections; from these come the main list, the additional sections, the ticks kept after
 * a stage change and the names of the selected tests. Expected values are literal titles and ids
 * in order, so renaming, adding or moving a check in the scenario data can fail these tests just
 * as a change of logic can.
 */
#include "references/lab_lists.h"

#include "tests/support/testing.h"

namespace veltram::test {
namespace {

// The id must be one that labScenario knows, since its result is dereferenced without a check.
const LabScenario& scenario(const QString& id) {
    return *labScenario(id);
}

QStringList sectionTitles(const std::vector<const LabSection*>& sections) {
    QStringList titles;
    for (const LabSection* section : sections)
        titles.push_back(section->title);
    return titles;
}

TEST(LabLists, GiveEachScenariosMainList) {
    const QStringList trt = {"Тестостерон общий", "Общий анализ крови (ОАК)"};
    const QStringList liver = {"Общий анализ крови (ОАК)",
                               "Липидограмма (общий холестерин, ЛПНП, ЛПВП, триглицериды)",
                               "Аспартатаминотрансфераза (АСТ, АСАТ)",
                               "Аланинаминотрансфераза (АЛТ, АЛАТ)", "Билирубин общий"};
    struct Case {
        QString id;
        bool onTreatment;
        QStringList names;
    };
    // "trt" gives the same two names at both stages although its sections differ. "before" joins
    // four hormones, the five names of liver and glucose into ten, in that order.
    const Case cases[] = {
        {"trt", false, trt},
        {"trt", true, trt},
        {"before", false,
         QStringList{"Тестостерон общий", "Эстрадиол (E2)", "Лютеинизирующий гормон (ЛГ)",
                     "Фолликулостимулирующий гормон (ФСГ)"}
             + liver + QStringList{"Глюкоза крови"}},
        {"during", false,
         liver
             + QStringList{"Креатинин крови с расчётом СКФ (CKD-EPI)", "Мочевина",
                           "Калий, натрий, хлор в сыворотке (электролиты)", "Глюкоза крови",
                           "Эстрадиол (E2)"}},
        {"afterPct",
         false,
         {"Тестостерон общий", "Лютеинизирующий гормон (ЛГ)",
          "Фолликулостимулирующий гормон (ФСГ)"}},
        {"womenBefore", false, liver},
    };
    for (const Case& c : cases)
        EXPECT_EQ(labMainList(labSectionsAt(scenario(c.id), c.onTreatment)), c.names)
            << c.id.toStdString() << c.onTreatment;
    // The names are joined with line breaks, with none after the last.
    EXPECT_EQ(labListText(labMainList(labSectionsAt(scenario("afterPct"), false))),
              "Тестостерон общий\nЛютеинизирующий гормон (ЛГ)\nФолликулостимулирующий гормон "
              "(ФСГ)");
}

TEST(LabLists, TheStageSwitchesTheTreatmentSections) {
    EXPECT_EQ(sectionTitles(labSectionsAt(scenario("trt"), false)),
              QStringList({"Перед началом назначенной терапии", "Перед началом — по показаниям",
                           "По показаниям", "Для расчёта свободного тестостерона"}));
    EXPECT_EQ(sectionTitles(labSectionsAt(scenario("trt"), true)),
              QStringList({"На терапии", "На терапии — по согласованному графику", "По показаниям",
                           "Для расчёта свободного тестостерона"}));
    EXPECT_EQ(labSectionsAt(scenario("during"), true).size(), 3u);

    // One tick belongs to each stage and two survive both: going on treatment drops initialPsa,
    // and the stage before it drops followupCbc.
    const QSet<QString> ticked = {"initialPsa", "prolactin", "cystatinC", "followupCbc"};
    EXPECT_EQ(labTicksAfterStage(scenario("trt"), true, ticked),
              QSet<QString>({"prolactin", "cystatinC", "followupCbc"}));
    EXPECT_EQ(labTicksAfterStage(scenario("trt"), false, ticked),
              QSet<QString>({"initialPsa", "prolactin", "cystatinC"}));
}

TEST(LabLists, GeneralSectionsAddOnlyWhatTheScenarioLacks) {
    const auto additionalOf = [](const QString& id, const QString& section) {
        // Stays empty when no additional section has the given id, so a mistyped id looks the same
        // as a section that adds nothing.
        QStringList ids;
        for (const LabAdditionalSection& entry :
             labAdditionalSections(labSectionsAt(scenario(id), false)))
            if (entry.section->id == section)
                for (const LabCheck* check : entry.checks)
                    ids.push_back(check->id);
        return ids;
    };
    EXPECT_EQ(additionalOf("during", "kidney"), QStringList({"cystatinC"}));
    EXPECT_EQ(additionalOf("womenBefore", "thyroid"), QStringList({"freeT4", "freeT3"}));
    EXPECT_EQ(additionalOf("before", "heart"), QStringList({"ecg", "echo"}));
    EXPECT_EQ(labAdditionalSections(labSectionsAt(scenario("before"), false)).size(), 8u);
}

TEST(LabLists, SelectedTestsFollowTheShownOrderAndLeaveOutExaminations) {
    const auto shown = labSectionsAt(scenario("during"), false);
    const auto additional = labAdditionalSections(shown);
    EXPECT_TRUE(labSelectedList(shown, additional, {}).isEmpty());
    // The ticks are a set and carry no order, so the result takes its order from the sections:
    // cystatinC comes from an additional one and ends up last. Of five ticks three names remain,
    // as pressure and ecg are examinations.
    EXPECT_EQ(labSelectedList(shown, additional, {"cystatinC", "psa", "cbc", "pressure", "ecg"}),
              QStringList({"Общий анализ крови (ОАК)", "ПСА общий", "Цистатин C"}));
    // A tick on a check that is not shown counts for nothing.
    EXPECT_TRUE(labSelectedList(shown, additional, {"initialPsa"}).isEmpty());
}

} // namespace
} // namespace veltram::test

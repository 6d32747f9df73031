/*
 * Drives the lab reference screen by tapping widgets found by object name, then checks the page,
 * the clipboard, the secure store and the calendar file. SetUp opens the list of situations;
 * openScenario goes one route deeper, where the tests tick checks, switch the stage, copy, share,
 * plan a calendar task or mark a row. The fakes and the temporary folder are fixture members, so
 * each test starts with its own. Some widgets exist twice under one name with one of them hidden,
 * which is why the helpers look for the visible one.
 */
#include "references/lab_reference_screen.h"

#include "data/browser_records.h"
#include "day/day_feature.h"
#include "day/day_task.h"
#include "engine/ui/buttons.h"
#include "engine/ui/tappable.h"
#include "engine/ui/text.h"
#include "platform/app_paths.h"
#include "platform/service.h"
#include "references/lab_check_marks.h"
#include "tests/support/await.h"
#include "tests/support/damaged_files.h"
#include "tests/support/fake_clipboard.h"
#include "tests/support/fake_secure_store.h"
#include "tests/support/fake_url_opener.h"
#include "tests/support/scoped_record_scope.h"
#include "tests/support/screens_test.h"
#include "tests/support/temporary_app_paths.h"

#include <QAccessible>
#include <QCalendarWidget>
#include <QPlainTextEdit>
#include <QScrollArea>

namespace veltram::test {
namespace {

using namespace engine;

// A fixed day keeps the date labels and the stored "2026-12-30" independent of the day the tests
// run.
const QDate planned(2026, 12, 30);

class LabReferenceTest : public FormFixture {
protected:
    void SetUp() override {
        openPage([](QWidget*) { return new LabReferenceScreen(planned); }, {1280, 900});
    }

    // Must be called from the list of situations, where the cards are. A failed ASSERT leaves just
    // this helper, and the calling test goes on.
    void openScenario(const QString& id) {
        tap("labScenarioCard:" + id);
        ASSERT_EQ(navigator().topRoute()->name(), "/analyses/" + id);
        settle();
    }

    QWidget* page() const { return navigator().topRoute(); }

    QStringList sectionTitles() const {
        QStringList titles;
        // Keeps the page's own sections: whatever lies under the parent of the additional header
        // is skipped. That header must be visible, because its parent is read without a check. The
        // first text in a section is taken as its title.
        for (const QWidget* section : page()->findChildren<QWidget*>())
            if (section->isVisible() && section->objectName().startsWith("labSection:")
                && !visible("labAdditionalHeader")->parentWidget()->isAncestorOf(section))
                titles.push_back(textsUnder(section).value(0));
        return titles;
    }

    QString status() const {
        // An absent or hidden status line reads as an empty string, since the cast of a null
        // pointer is null.
        auto* line = qobject_cast<Text*>(visible("labStatus"));
        return line ? line->text() : QString();
    }

    bool enabled(const QString& key) const { return visible(key)->isEnabled(); }

    /// The row of a check in the page's own sections or, with `additional`, in the extra card.
    QWidget* row(const QString& checkId) const {
        // Several rows may share this name, and a hidden one may come first in the tree, so each
        // is tried until one is visible. Null means that the check is not on screen, as with
        // cystatinC while the additional card is closed.
        for (QWidget* candidate : page()->findChildren<QWidget*>("labCheck:" + checkId))
            if (candidate->isVisible())
                return candidate;
        return nullptr;
    }

    // The row has to be on screen already, because the pointer from row() is dereferenced at once.
    void openRow(const QString& checkId) const {
        QWidget* header = findVisible(*row(checkId), "labCheckHeader:" + checkId);
        ASSERT_TRUE(header);
        click(header);
        settle();
    }

    // The label and its value share a parent: text 0 is the label and text 1 the mark. A row
    // without a visible label gives an empty string, which the tests read as "no mark".
    QString markShown(const QString& checkId) const {
        QWidget* label = findVisible(*row(checkId), "labMarkLabel");
        return label ? textsUnder(label->parentWidget()).value(1) : QString();
    }

    // Members are built before SetUp opens the page, so the screen meets the fakes from its very
    // first read.
    TemporaryAppPaths paths;
    ScopedFakeSecureStore store;
    ScopedFakeClipboard clipboard;
    ScopedFakeUrlOpener opener;
    ScopedRecordScope scope;
    platform::ScopedService<DayViews, DayWidgets> day;
};

TEST_F(LabReferenceTest, ListsTheFiveSituations) {
    const QStringList texts = textsUnder(visible("labReference"));
    qsizetype at = 0;
    for (const char* text :
         {"Анализы", "Списки анализов",
          "Выберите ситуацию, чтобы посмотреть анализы и обсудить их с врачом", "ГЗТ у мужчин",
          "Перед курсом ААС", "На курсе ААС", "После начала ПКТ", "Перед курсом (женщины)"}) {
        // The search goes on from the previous match, so the texts must stand in this order and
        // not merely be present. After a miss the position is -1, which makes the next search
        // start at the last text; later failures may just follow from the first.
        at = texts.indexOf(text, at);
        EXPECT_GE(at, 0) << text;
    }
    EXPECT_FALSE(visible("labConsultation"));
    saveScreenshot("lab_reference", *window);
}

TEST_F(LabReferenceTest, UnderAShortWindowTheCopyBarFollowsTheList) {
    openScenario("trt");
    // Walks up from the visible bar to find out whether it lies inside a scroll area, that is,
    // whether it scrolls with the list or stays fixed beside it.
    const auto inList = [this] {
        QWidget* bar = visible("labCopyBar");
        EXPECT_TRUE(bar);
        for (QWidget* up = bar; up; up = up->parentWidget())
            if (qobject_cast<QScrollArea*>(up))
                return true;
        return false;
    };
    // The bar joins the list when the window is both narrow and short: 360x560 does it, while
    // 700x560 and 360x760 do not. 360x560 comes twice so that the change is also tested after the
    // bar has gone back.
    const struct {
        int width;
        int height;
        bool atEnd;
    } cases[] = {
        {1280, 900, false}, {360, 900, false}, {360, 560, true},
        {700, 560, false},  {360, 560, true},  {360, 760, false},
    };
    for (const auto& [width, height, atEnd] : cases) {
        resize(width, height);
        saveScreenshot(QString("lab_copy_bar_%1x%2").arg(width).arg(height), *window);
        EXPECT_EQ(inList(), atEnd) << width << "x" << height;
        // Both bars exist at every size and resizing changes which one is shown, so the state has
        // to be kept up in both.
        EXPECT_EQ(window->findChildren<QWidget*>("labCopyBar").size(), 2);
    }
    // Either bar shows the same state.
    resize(360, 560);
    // The tick is made while the bar in the list is shown and read again after the other bar has
    // taken over.
    tap("selectLab:prolactin");
    EXPECT_EQ(status(), "Выбрано 1");
    EXPECT_TRUE(enabled("labCopySelected"));
    resize(360, 900);
    EXPECT_EQ(status(), "Выбрано 1");
    EXPECT_TRUE(enabled("labCopySelected"));
}

TEST_F(LabReferenceTest, TheStageSwitchReplacesSectionsAndDropsTheirTicks) {
    openScenario("trt");
    // The scenario opens at the stage before treatment, with nothing ticked. The plan button then
    // stands for the main list, and its label changes once there is a tick.
    EXPECT_TRUE(visible("labStageBefore")->property("checked").toBool());
    EXPECT_EQ(sectionTitles(),
              QStringList({"Перед началом назначенной терапии", "Перед началом — по показаниям",
                           "По показаниям", "Для расчёта свободного тестостерона"}));
    EXPECT_FALSE(enabled("labCopySelected"));
    EXPECT_EQ(qobject_cast<Button*>(visible("labPlan"))->label(), "Основной список в календарь");

    tap("selectLab:initialPsa");
    tap("selectLab:prolactin");
    EXPECT_EQ(status(), "Выбрано 2");
    EXPECT_TRUE(enabled("labCopySelected"));
    EXPECT_EQ(qobject_cast<Button*>(visible("labPlan"))->label(), "Выбранные в календарь");
    saveScreenshot("lab_scenario", *window);

    // Of two ticks one is left: initialPsa goes with the sections of the old stage, while
    // prolactin is still shown and stays ticked.
    tap("labStageOn");
    EXPECT_EQ(sectionTitles(),
              QStringList({"На терапии", "На терапии — по согласованному графику", "По показаниям",
                           "Для расчёта свободного тестостерона"}));
    EXPECT_EQ(status(), "Выбрано 1");
    EXPECT_TRUE(visible("selectLab:prolactin")->property("checked").toBool());

    // Switching back brings the section back but not its tick, so the tick was dropped and not
    // just hidden.
    tap("labStageBefore");
    EXPECT_FALSE(visible("selectLab:initialPsa")->property("checked").toBool());
}

TEST_F(LabReferenceTest, CopiesTheMainListAndTellsWhenTheClipboardFails) {
    openScenario("afterPct");
    tap("labCopyMain");
    EXPECT_EQ(clipboard->text, "Тестостерон общий\nЛютеинизирующий гормон (ЛГ)\n"
                               "Фолликулостимулирующий гормон (ФСГ)");
    EXPECT_EQ(status(), "Список скопирован");

    // The next tick replaces the message left by the copy, so the status line returns to the
    // count.
    tap("selectLab:cbc");
    EXPECT_EQ(status(), "Выбрано 1");
    tap("labCopySelected");
    EXPECT_EQ(clipboard->text, "Общий анализ крови (ОАК)");

    // The tick is still there, so the button works and the failure comes from the clipboard
    // itself.
    clipboard->fails = true;
    tap("labCopySelected");
    EXPECT_EQ(status(), "Не удалось скопировать список");
}

TEST_F(LabReferenceTest, ExaminationsHaveNoTickAndAdditionalTestsComeLast) {
    openScenario("during");
    ASSERT_TRUE(row("pressure"));
    EXPECT_FALSE(findVisible(*row("pressure"), "selectLab:pressure"));
    // The check belongs to the additional card, whose rows are not visible until its header is
    // tapped.
    EXPECT_FALSE(row("cystatinC"));
    tap("labAdditionalHeader");
    ASSERT_TRUE(row("cystatinC"));
    EXPECT_FALSE(findVisible(*page(), "selectLab:ecg"));
    // Ticked in the reverse of the expected order: the copied text follows the page, not the order
    // of the taps.
    tap("selectLab:cystatinC");
    tap("selectLab:psa");
    tap("labCopySelected");
    EXPECT_EQ(clipboard->text, "ПСА общий\nЦистатин C");
}

TEST_F(LabReferenceTest, ARowTitleIsNamedAndSaysWhetherItIsOpen) {
    openScenario("during");
    ASSERT_TRUE(row("pressure"));
    QWidget* header = findVisible(*row("pressure"), "labCheckHeader:pressure");
    ASSERT_TRUE(header);
    // Goes through the accessibility interface, as a screen reader would: the header must have a
    // name, present itself as a button and report its open state.
    QAccessibleInterface* title = QAccessible::queryAccessibleInterface(header);
    EXPECT_EQ(title->role(), QAccessible::Button);
    EXPECT_FALSE(title->text(QAccessible::Name).isEmpty());
    EXPECT_TRUE(title->state().expandable);
    EXPECT_FALSE(title->state().expanded);
    // The press is sent as an accessibility action and not as a mouse click, so this path has to
    // open the row too.
    title->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    settle();
    EXPECT_TRUE(title->state().expanded);
}

TEST_F(LabReferenceTest, SharesAndPlansTheCurrentList) {
    openScenario("womenBefore");
    // With nothing ticked the shared text is the whole main list.
    tap("labShare");
    const QString mainList = "Общий анализ крови (ОАК)\nЛипидограмма (общий холестерин, ЛПНП, "
                             "ЛПВП, триглицериды)\nАспартатаминотрансфераза (АСТ, АСАТ)\n"
                             "Аланинаминотрансфераза (АЛТ, АЛАТ)\nБилирубин общий";
    EXPECT_EQ(qobject_cast<Text*>(visible("shareMessage"))->text(), mainList);
    tap("closeShare");

    // One tick is enough to narrow the plan: the note of the task then holds this test alone and
    // none of the five main names.
    tap("selectLab:pregnancy");
    tap("labPlan");
    ASSERT_EQ(navigator().topRoute()->name(), "/calendar/task");
    EXPECT_EQ(qobject_cast<TextField*>(visible("taskTitle"))->text(),
              "Анализы · Перед курсом (женщины)");
    EXPECT_EQ(qobject_cast<QPlainTextEdit*>(visible("taskNote"))->toPlainText(),
              "Бета-ХГЧ в крови");
    EXPECT_TRUE(visible("taskKind:lab")->property("checked").toBool());
    EXPECT_EQ(qobject_cast<Button*>(visible("taskDate"))->label(), "30 декабря 2026");
    saveScreenshot("lab_plan_day", *window);
    tap("taskSave");
    settle();
    // A message still on the form means that saving went wrong. Its text goes into the report, as
    // the wait below would fail without giving a reason.
    if (QWidget* message = visible("taskMessage"))
        ADD_FAILURE() << textsUnder(message->parentWidget()).join('|').toStdString();
    ASSERT_TRUE(
        waitUntil([&] { return navigator().topRoute()->name() == "/analyses/womenBefore"; }));
    settle();
    EXPECT_EQ(snackBar(), "В календаре на 30 декабря 2026");
    // Reads the stored file and not the view, to prove that the task was written with its type,
    // day and note.
    const std::optional<QString> file = await(DayTaskStore::readFile());
    ASSERT_TRUE(file);
    const Json tasks = decodeJson(*file)["tasks"];
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks[0]["type"], "lab");
    EXPECT_EQ(tasks[0]["day"], "2026-12-30");
    EXPECT_EQ(tasks[0]["note"], "Бета-ХГЧ в крови");
}

TEST_F(LabReferenceTest, TheTaskFormTakesAnotherDayAndAnEmptyTitleAsItsKind) {
    openScenario("trt");
    tap("labPlan");
    tap("taskDate");
    auto* calendar = qobject_cast<QCalendarWidget*>(visible("taskDatePicker"));
    ASSERT_TRUE(calendar);
    // The picker starts from the planned day, and the form shows the new one after the choice is
    // confirmed.
    EXPECT_EQ(calendar->selectedDate(), planned);
    calendar->setSelectedDate(QDate(2027, 1, 15));
    tap("taskDateChoose");
    EXPECT_EQ(qobject_cast<Button*>(visible("taskDate"))->label(), "15 января 2027");
    // A title of spaces counts as empty and is replaced by the name of the chosen kind, here the
    // one for "note". The note text is not touched by the change of kind and still holds the main
    // list.
    type("taskTitle", "  ");
    tap("taskKind:note");
    tap("taskSave");
    ASSERT_TRUE(waitUntil([&] { return navigator().topRoute()->name() == "/analyses/trt"; }));
    const Json task = decodeJson(*await(DayTaskStore::readFile()))["tasks"][0];
    EXPECT_EQ(task["day"], "2027-01-15");
    EXPECT_EQ(task["type"], "note");
    EXPECT_EQ(task["title"], "Напоминание");
    EXPECT_EQ(task["note"], "Тестостерон общий\nОбщий анализ крови (ОАК)");
}

TEST_F(LabReferenceTest, TheTaskFormNamesADamagedCalendarRecordAndKeepsIt) {
    // The damaged file must lie in the folder the calendar record is kept in, and be there before
    // the form saves; otherwise the save would find no record and succeed.
    const QString folder =
        paths->applicationSupport + '/' + browserRecordKey("athlete-calendar-v1");
    platform::createPrivateFolder(folder);
    putDamage(folder + "/tasks.json", Damage::notJson, {}, {});
    openScenario("trt");
    tap("labPlan");
    tap("taskSave");
    ASSERT_TRUE(waitUntil([&] { return visible("taskMessage") != nullptr; }));
    EXPECT_EQ(qobject_cast<Text*>(visible("taskMessage"))->text(),
              "Не удалось сохранить: запись календаря повреждена. Она оставлена без изменений");
    // The form stays open after the failure, and the file keeps its unreadable content instead of
    // being replaced by a new list.
    EXPECT_EQ(navigator().topRoute()->name(), "/calendar/task");
    EXPECT_EQ(await(DayTaskStore::readFile()), "не JSON {");
}

TEST_F(LabReferenceTest, LeavingTheTaskFormAddsNothing) {
    openScenario("trt");
    tap("labPlan");
    navigator().maybePop();
    settle();
    EXPECT_EQ(navigator().topRoute()->name(), "/analyses/trt");
    // No value means that no file was made at all, which is more than an empty list of tasks.
    EXPECT_EQ(await(DayTaskStore::readFile()), std::nullopt);
    EXPECT_TRUE(snackBar().isEmpty());
}

TEST_F(LabReferenceTest, EachRowKeepsItsOwnMark) {
    // Stored before the page opens, so the row has to show a mark it has read and not one chosen
    // on screen.
    await(LabCheckMarks::write("before", "cbc", LabMark::planned));
    openScenario("before");
    EXPECT_EQ(markShown("cbc"), "Назначено");
    EXPECT_EQ(markShown("lipids"), "");

    openRow("lipids");
    choose("labMark", "Готово");
    // The key ends in the scenario id and the check id. That is why the same check under "during"
    // has no mark further down.
    EXPECT_EQ(store->records.at("veltram.lab_check.v1.before.lipids"), "done");
    EXPECT_EQ(markShown("lipids"), "Готово");

    // When the write fails the row goes on showing the last stored mark, so the screen does not
    // claim a choice that would be lost.
    store->failWrites = true;
    choose("labMark", "Обсудить");
    EXPECT_EQ(snackBar(), "Не удалось сохранить отметку на устройстве");
    EXPECT_EQ(markShown("lipids"), "Готово");
    store->failWrites = false;

    // The page is left and opened anew, so the mark seen at the end has outlived the page it was
    // set on.
    navigator().pop();
    settle();
    openScenario("during");
    EXPECT_EQ(markShown("lipids"), "");
    navigator().pop();
    settle();
    openScenario("before");
    EXPECT_EQ(markShown("lipids"), "Готово");
}

TEST_F(LabReferenceTest, AMarkThatCannotBeReadOffersARetry) {
    // Set before the page opens, so that the first read of the marks fails.
    store->failReads = true;
    openScenario("before");
    openRow("cbc");
    // While the stored mark is unknown the row offers a retry in place of the choice of marks.
    EXPECT_FALSE(findVisible(*row("cbc"), "labMark"));
    ASSERT_TRUE(findVisible(*row("cbc"), "labMarkRetry"));
    saveScreenshot("lab_mark_retry", *window);

    store->failReads = false;
    // The record appears after the failed read, so the mark shown at the end can come from nothing
    // but the second read.
    store->records["veltram.lab_check.v1.before.cbc"] = "unnecessary";
    QWidget* retry = findVisible(*row("cbc"), "labMarkRetry");
    // The click needs the button in view. The vertical margin of 160 pixels asks for room around
    // it, so that it does not end up at the very edge.
    scrollAreaAbove(retry)->ensureWidgetVisible(retry, 0, 160);
    settle();
    click(retry);
    settle();
    ASSERT_TRUE(waitUntil([&] { return findVisible(*row("cbc"), "labMark") != nullptr; }));
    EXPECT_EQ(markShown("cbc"), "Не требуется");
}

} // namespace
} // namespace veltram::test

// "Мой зал" opened from the editor's gym tools, against a machine book in a temporary folder.

#include "gym/machine_picker.h"

#include "data/browser_records.h"
#include "engine/ui/buttons.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "tests/support/await.h"
#include "tests/support/fake_secure_store.h"
#include "tests/support/scoped_record_scope.h"
#include "tests/support/temporary_app_paths.h"
#include "tests/support/window_fixture.h"
#include "tests/workouts/workout_samples.h"
#include "tests/workouts/workout_window_fixture.h"
#include "workouts/workout_editor_screen.h"
#include "workouts/workout_launch.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

namespace veltram::test {
namespace {

using namespace engine;

// Runs the whole path in a real window: launch opens the editor on a session, openMachines goes
// through its gym tools to the picker, and the tests then compare the draft in the editor with the
// text of the book file.
class MachinePickerTest : public WorkoutWindowFixture {
protected:
    void SetUp() override {
        live = std::make_unique<LiveWorkout>(*journal);
        // The page must be open before the binding below, and its "home" widget is what launch
        // later opens the editor from.
        openPage(keyed("home"), {1000, 1600});
        LiveWorkout::bind(navigator(), live.get());
        live->start();
        settle();
    }

    void TearDown() override {
        // The window goes first. The navigator was given a bare pointer to live, which would
        // dangle if live were reset before it.
        WindowFixture::TearDown();
        live.reset();
    }

    void launch(const WorkoutSession& session) {
        // The task is kept in the fixture, so it lives on while the test works with the editor.
        launched = openWorkoutEditor(visible("home"), session, {}, *journal);
        ASSERT_TRUE(waitUntil([this] { return editor() != nullptr; }));
        settle();
    }

    MachinePicker* picker() const {
        // A hidden picker counts as closed, so a wait for its end does not depend on when the
        // widget is deleted.
        auto* found = window->findChild<MachinePicker*>();
        return found && found->isVisible() ? found : nullptr;
    }

    // Needs a field with this key in the window, since the pointer is used without a check.
    QString fieldText(const QString& key) const {
        return window->findChild<TextField*>(key)->text();
    }

    void openMachines(int index = 0) {
        tap("exercise" + QString::number(index) + "_tools");
        tap("tool_machine");
        // Waits for either outcome, the page or a message, because a book that cannot be read
        // opens no page. A failed assertion here leaves just this helper, so tests check picker()
        // again themselves.
        ASSERT_TRUE(waitUntil([this] { return picker() || !snackBar().isEmpty(); }));
        settle();
    }

    QString bookPath() const {
        return JournalDocuments(browserRecordKey(MachineBook::folderName), true)
            .pathOf(MachineBook::fileName);
    }
    QString bookText() const {
        // A missing file becomes a text of its own, so it shows up in a comparison like other
        // content.
        const auto bytes = platform::readFile(bookPath());
        return bytes ? QString::fromUtf8(*bytes) : QString("(none)");
    }

    TemporaryAppPaths paths;
    ScopedRecordScope scope;
    ScopedFakeSecureStore store;
    // Declared after the paths, scope and store and before live, which refers to it. Members are
    // destroyed in reverse order, so the journal outlasts both live and the task.
    platform::ScopedService<WorkoutJournal> journal;
    std::unique_ptr<LiveWorkout> live;
    std::optional<Task<>> launched;
};

TEST_F(MachinePickerTest, ANewMachineIsSavedWithItsSeatAndOfferedNextTime) {
    launch(workout({exercise("Жим ногами", {plannedSet(100, 10)})}));
    openMachines();
    ASSERT_TRUE(picker());
    // No machines known: the form straight away, without the way to a list.
    EXPECT_TRUE(findText(*window, "Новый тренажёр"));
    EXPECT_TRUE(findText(
        *window, "Для каждого тренажёра сохраняются свои настройки, веса и история подходов."));
    EXPECT_EQ(fieldText("machineGym"), "");
    EXPECT_EQ(fieldText("machineName"), "Жим ногами");
    EXPECT_FALSE(visible("machineToList"));
    // The name was filled in from the exercise but the gym is empty, and one blank field is enough
    // for a refusal.
    tap("machineSave");
    EXPECT_EQ(qobject_cast<Text*>(visible("machineError"))->text(),
              "Укажите зал и название тренажёра");
    type("machineGym", "Спорт на Невском");
    type("machineName", "Жим ногами № 2");
    type("machineSeat", "спинка 3 и ещё очень много лишних слов сверх предела");
    // The field cuts the text at 32 characters while typing, so a longer seat does not reach the
    // book.
    EXPECT_EQ(fieldText("machineSeat").size(), 32);
    type("machineSeat", "спинка 3");
    saveScreenshot("machine_form", *window);
    tap("machineSave");
    // A successful save closes the picker, while a refused or failed one keeps it open with an
    // error.
    ASSERT_TRUE(waitUntil([this] { return !picker(); }));
    settle();

    const auto& bound = editor()->draft().exercises()[0].machine();
    ASSERT_TRUE(bound);
    EXPECT_EQ(bound->gym(), "Спорт на Невском");
    EXPECT_EQ(bound->seat(), "спинка 3");
    // The id is generated, so the expected text takes it from the draft. This also proves that the
    // draft and the book hold the same machine.
    EXPECT_EQ(bookText(), R"({"external:жим ногами":[{"id":")" + bound->id()
                              + R"(","gym":"Спорт на Невском","name":"Жим ногами № 2",)"
                                R"("seat":"спинка 3","stop":"","note":""}]})");
    EXPECT_TRUE(findText(*window, "Спорт на Невском · Жим ногами № 2"));

    // Next time the machine is in the list, marked as this record's, and the gym is offered.
    openMachines();
    ASSERT_TRUE(picker());
    EXPECT_TRUE(visible("machine:" + bound->id()));
    EXPECT_TRUE(findText(*window, "Выбран в этой записи"));
    EXPECT_TRUE(findText(*window, "Сиденье / спинка · спинка 3"));
    saveScreenshot("machine_list", *window);
    tap("machineNew");
    // The gym is left as offered, so the respelled name alone makes the new machine equal to the
    // stored one.
    EXPECT_EQ(fieldText("machineGym"), "Спорт на Невском");
    // The same machine under another spelling is refused.
    type("machineName", "жим  НОГАМИ № 2 ");
    tap("machineSave");
    EXPECT_EQ(qobject_cast<Text*>(visible("machineError"))->text(),
              "В этом зале уже есть такой тренажёр. Выберите его или уточните название");
    tap("machineToList");
    // The refusal belongs to the form and must not stay on the page once the list is shown.
    EXPECT_FALSE(visible("machineError"));
    const QString before = bookText();
    tap("machineUnbind");
    ASSERT_TRUE(waitUntil([this] { return !picker(); }));
    EXPECT_FALSE(editor()->draft().exercises()[0].machine());
    // Choosing and unbinding write nothing.
    EXPECT_EQ(bookText(), before);
}

TEST_F(MachinePickerTest, MovingDoneSetsToAnotherMachineAsksFirst) {
    const MachineStamp smith({.id = "s", .gym = "Дом", .name = "Смит"});
    const MachineStamp frame({.id = "f", .gym = "Дом", .name = "Рама"});
    MachineLists stored;
    stored.listOf("external:жим") = {smith, frame};
    QDir().mkpath(QFileInfo(bookPath()).path());
    // The book is written straight to its file before the picker is opened, which then reads it
    // from there.
    platform::writeFileAtomically(bookPath(), encodeJsonUtf8(stored.toJson()));
    // The first set is done, and changing the machine would move it into another history. That is
    // why a question comes before the change.
    launch(workout(
        {exercise("Жим", {doneSet(60, 8), plannedSet(60, 8)}).copyWith({.machine = smith})}));
    openMachines();
    ASSERT_TRUE(picker());
    tap("machine:f");
    EXPECT_TRUE(findText(*window, "Сменить тренажёр?"));
    tap("dialogCancel");
    // Cancelling must leave the old machine bound.
    EXPECT_EQ(editor()->draft().exercises()[0].machine()->id(), "s");
    openMachines();
    tap("machine:f");
    tap("dialogConfirm");
    EXPECT_EQ(editor()->draft().exercises()[0].machine()->id(), "f");
    // The sets go with it: the exercise's history is the new machine's.
    EXPECT_EQ(editor()->draft().exercises()[0].key(), "external:жим|machine=f");
    // The change touches the machine alone: the set is still marked as done.
    EXPECT_TRUE(editor()->draft().exercises()[0].sets()[0].done());
}

TEST_F(MachinePickerTest, ACorrectedMachineKeepsItsIdAndMovesToTheFront) {
    MachineLists stored;
    // The machine to be corrected starts in second place, so its move to the front can be seen.
    stored.listOf("external:жим") = {MachineStamp({.id = "s", .gym = "Дом", .name = "Смит"}),
                                     MachineStamp({.id = "f", .gym = "Дом", .name = "Рама"})};
    QDir().mkpath(QFileInfo(bookPath()).path());
    platform::writeFileAtomically(bookPath(), encodeJsonUtf8(stored.toJson()));
    launch(workout({exercise("Жим", {plannedSet()})}));
    // The card's own "Мой зал" opens the same page as the gym tools.
    tap("exercise0_machine");
    ASSERT_TRUE(waitUntil([this] { return picker() != nullptr; }));
    settle();
    // The exercise has no machine yet, so there is nothing to unbind and the button is absent.
    EXPECT_FALSE(visible("machineUnbind"));
    tap("machineEdit:f");
    EXPECT_TRUE(findText(*window, "Настройки тренажёра"));
    EXPECT_EQ(fieldText("machineName"), "Рама");
    type("machineStop", "7");
    tap("machineSave");
    ASSERT_TRUE(waitUntil([this] { return !picker(); }));
    settle();
    // Saving a correction also binds the machine: the draft had none before.
    ASSERT_TRUE(editor()->draft().exercises()[0].machine());
    EXPECT_EQ(editor()->draft().exercises()[0].machine()->id(), "f");
    EXPECT_EQ(editor()->draft().exercises()[0].machine()->stop(), "7");
    // A separate book object reads the file again, so the check is on what was stored and not on
    // what the page holds.
    const QList<MachineStamp> machines = await(MachineBook().read()).of("external:жим");
    ASSERT_EQ(machines.size(), 2);
    EXPECT_EQ(machines[0].id(), "f");
    EXPECT_EQ(machines[0].stop(), "7");
    EXPECT_EQ(machines[1].id(), "s");
}

TEST_F(MachinePickerTest, AnUnreadableBookOpensNothingAndIsLeftAsItIs) {
    QDir().mkpath(QFileInfo(bookPath()).path());
    // The gym is blank and the name is absent, which makes the book refuse the whole file.
    platform::writeFileAtomically(bookPath(), R"({"external:жим":[{"id":"a","gym":" "}]})");
    launch(workout({exercise("Жим", {plannedSet()})}));
    openMachines();
    EXPECT_FALSE(picker());
    EXPECT_EQ(snackBar(), "Не удалось открыть список тренажёров");
    // A failed opening must not rewrite the file, as its text may still be recovered.
    EXPECT_EQ(bookText(), R"({"external:жим":[{"id":"a","gym":" "}]})");

    // The message's action sets the file aside, and the next opening starts an empty book.
    auto* aside = qobject_cast<engine::Button*>(visible("snackBarAction"));
    ASSERT_TRUE(aside);
    EXPECT_EQ(aside->label(), "Отложить файл");
    click(aside);
    // Setting aside finishes later, so the event loop has to run until the second message replaces
    // the first.
    ASSERT_TRUE(QTest::qWaitFor([this] { return snackBar().startsWith("Файл отложен"); }));
    const QString told = snackBar();
    EXPECT_TRUE(told.startsWith("Файл отложен в папке дневника: machines.json."))
        << told.toStdString();
    // The message ends with the new file name, so everything from "machines.json." on is that
    // name. The file is looked for in the book's own folder.
    QFile kept(QFileInfo(bookPath()).path() + '/' + told.sliced(told.indexOf("machines.json.")));
    ASSERT_TRUE(kept.open(QFile::ReadOnly));
    EXPECT_EQ(kept.readAll(), R"({"external:жим":[{"id":"a","gym":" "}]})");
    // Nothing stands at the book's path any more, and a missing file reads as an empty book.
    EXPECT_FALSE(QFileInfo::exists(bookPath()));
}

TEST_F(MachinePickerTest, AFailedSaveKeepsTheFormAndTheFile) {
    launch(workout({exercise("Жим", {plannedSet()})}));
    openMachines();
    ASSERT_TRUE(picker());
    type("machineGym", "Дом");
    type("machineSeat", "4");
    // Another copy of the application leaves the book damaged meanwhile.
    QDir().mkpath(QFileInfo(bookPath()).path());
    // The picker opened while there was no file. An array is no valid book, so it is the put
    // during the save that fails.
    platform::writeFileAtomically(bookPath(), "[]");
    tap("machineSave");
    ASSERT_TRUE(waitUntil([this] { return visible("machineError") != nullptr; }));
    EXPECT_EQ(qobject_cast<Text*>(visible("machineError"))->text(),
              "Не удалось сохранить. Попробуйте ещё раз");
    EXPECT_TRUE(picker());
    // The saving state must end on a failure as well, otherwise the user could not press the
    // button again.
    EXPECT_FALSE(picker()->saving());
    EXPECT_EQ(fieldText("machineGym"), "Дом");
    EXPECT_EQ(fieldText("machineSeat"), "4");
    EXPECT_TRUE(visible("machineSave")->isEnabled());
    // The failed put did not replace the damaged file with a book holding just the new machine.
    EXPECT_EQ(bookText(), "[]");
    // The editor under the page stays as it was.
    EXPECT_FALSE(window->findChild<WorkoutEditorScreen*>()->draft().exercises()[0].machine());
}

} // namespace
} // namespace veltram::test

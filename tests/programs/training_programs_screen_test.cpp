/*
 * Takes the training programs through their whole use: choosing a goal, pinning, opening a
 * program, editing a day, training it in the diary and planning it in the calendar. Pages fetch
 * the catalogue from a local test service or from the copy saved by OfflinePack, while marks,
 * pins, edits and drafts go through stores that the tests also read directly. State that a page
 * reads on opening is therefore written before openScreen(). The helpers wait for asynchronous
 * steps, so tests can go on from a settled page.
 */
#include "programs/training_day_editor.h"
#include "programs/training_program_detail.h"
#include "programs/training_programs_screen.h"

#include "backend/app_backend.h"
#include "day/day_feature.h"
#include "day/day_task.h"
#include "engine/ui/buttons.h"
#include "engine/ui/list_tile.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "programs/training_plan_store.h"
#include "programs/training_templates.h"
#include "progress/progress_feature.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_secure_store.h"
#include "tests/support/scoped_record_scope.h"
#include "tests/support/screens_test.h"
#include "tests/support/temporary_app_paths.h"
#include "tests/support/test_service.h"
#include "tests/support/themed.h"
#include "tests/support/widgets.h"
#include "widgets/page_layout.h"
#include "widgets/selectable_text.h"
#include "workouts/hold_to_finish.h"
#include "workouts/live_workout.h"
#include "workouts/workout_catalog.h"
#include "workouts/workout_editor_screen.h"
#include "workouts/workout_exercise_guide.h"
#include "workouts/workout_exercise_picker.h"
#include "workouts/workout_format.h"
#include "workouts/workout_journal_screen.h"
#include "workouts/workouts_feature.h"

#include <QScrollBar>

namespace veltram::test {
namespace {

constexpr auto programId = "0b6f3c2e-5d1a-4f7b-9e8c-1a2b3c4d5e6f";

class TrainingProgramsTest : public FormFixture {
protected:
    void TearDown() override {
        FormFixture::TearDown();
        // The requests still under way end before the backend goes.
        service.dropConnections();
        // live was built on journal, so it is released here while journal still exists.
        live.reset();
    }

    // Serves count strength programs, each with one day, under the list path and under its own
    // path. The first has programId; the next ids end in 5e71, 5e72 and so on. The number fills
    // one digit, so the ids keep their length up to a count of 10.
    void serveCatalogue(int count = 1) {
        Json items = Json::array();
        for (int i = 0; i < count; ++i) {
            const QString id = i == 0 ? QString(programId)
                                      : QString("0b6f3c2e-5d1a-4f7b-9e8c-1a2b3c4d5e7%1").arg(i);
            // Titles count from 1, so the first program reads "Сила за 8 недель 1".
            const Json summary = {
                {"id", id.toStdString()},
                {"title", QString("Сила за 8 недель %1").arg(i + 1).toStdString()},
                {"summary", "Тяжёлые базовые"},
                {"goal", "strength"}};
            Json details = summary;
            details["days"] = {{{"title", "День 1"}, {"text", "Присед 3x5 100 кг"}}};
            service.answer("/v1/training/" + id.toUtf8(), details);
            items.push_back(summary);
        }
        service.answer("/v1/training", {{"items", items}});
    }

    // A hidden editor counts as none, so callers can wait for this to become non-null before they
    // use the draft.
    WorkoutEditorScreen* editor() const {
        auto* found = window->findChild<WorkoutEditorScreen*>();
        return found && found->isVisible() ? found : nullptr;
    }

    /// Records the first planned set of the open workout as done, holds the finish and closes the
    /// summary that follows, as the athlete ends a day in the diary.
    void finishFirstSet(const QString& kg, const QString& reps) {
        // The diary opens asynchronously after the start button, so the editor is awaited before
        // its first set is tapped.
        ASSERT_TRUE(waitUntil([this] { return editor() != nullptr; }));
        tap("exercise0_set0");
        type("setWeight", kg);
        type("setReps", reps);
        tap("setPrimary");
        // Entering weight and repetitions is one step and ticking the set is another; the next
        // line makes sure the tick reached the draft.
        tap("exercise0_set0_check");
        ASSERT_TRUE(editor()->draft().exercises()[0].sets()[0].done());
        // The draft's own saves must be through before the workout is finished.
        ASSERT_TRUE(waitUntil([this] { return editor()->pendingSaves() == 0; }));
        QWidget* finish = visible("gym-finish");
        ASSERT_TRUE(finish);
        // An ordinary click would be too short: the button is kept down for the required time plus
        // 150 ms of slack, then released.
        QTest::mousePress(finish, Qt::LeftButton, {}, finish->rect().center());
        QTest::qWait(HoldToFinish::holdMilliseconds + 150);
        QTest::mouseRelease(finish, Qt::LeftButton, {}, finish->rect().center());
        settle();
        // The sets left open are dropped after asking.
        if (visible("dialogConfirm"))
            tap("dialogConfirm");
        // Finishing leads to the summary page, and popping it brings back the page the workout was
        // started from.
        ASSERT_TRUE(waitUntil([this] { return visible("workoutDetail") != nullptr; }));
        navigator().pop();
        settle();
    }

    /// Opens the day editor of the strength plan's first day from the programs screen.
    void editFirstStrengthDay() {
        openScreen();
        tap("goal-strength");
        tap("program-local-goal-strength");
        ASSERT_TRUE(waitUntil([this] { return visible("day-w1-d1") != nullptr; }));
        // Looked up inside the card, because other day cards have buttons with the same object
        // names.
        click(visible("day-w1-d1")->findChild<QWidget*>("editDay"));
        ASSERT_TRUE(waitUntil([this] { return visible("trainingDayEditor") != nullptr; }));
    }

    /// Picks the catalog exercise of that name on the open picker.
    void pickExercise(const QString& name) {
        ASSERT_TRUE(waitUntil([this] { return visible("exercisePicker") != nullptr; }));
        type("exerciseQuery", name);
        // The typed name is resolved to its catalog preset, whose key names the row to tap. An
        // unknown name ends the helper here with the picker still open.
        const WorkoutPreset* preset = matchWorkoutPreset(name);
        ASSERT_TRUE(preset) << name.toStdString();
        tap("pick:" + preset->key());
        ASSERT_TRUE(waitUntil([this] { return !visible("exercisePicker"); }));
    }

    // Builds the programs page and the LiveWorkout that goes with it; a test may call it again
    // after releasing the window and live. With offlineOnly the fetch comes from the saved pack
    // and the service is not asked.
    void openScreen(bool offlineOnly = false, QSize size = {1280, 2000}) {
        live = std::make_unique<LiveWorkout>(*journal);
        openPage(
            [this, offlineOnly](QWidget*) -> QWidget* {
                TrainingProgramsOptions options;
                options.offlineOnly = offlineOnly;
                options.fetch = offlineOnly ? OfflinePack().offlineFetch()
                                            : TrainingFetch([this](QString path) {
                                                  return backend.readPublic(std::move(path));
                                              });
                return new PageLayout(new TrainingProgramsScreen(options));
            },
            size);
        // The navigator is there only after openPage(), so binding comes after it and before
        // start(). The navigator gets a bare pointer, while the fixture stays the owner.
        LiveWorkout::bind(navigator(), live.get());
        live->start();
        settle();
    }

    QStringList texts() const { return textsUnder(window.get()); }

    // The replaced folders, record scope, store and clock stand above the services below, so they
    // are in place when those are built and outlast them.
    TemporaryAppPaths paths;
    ScopedRecordScope scope;
    ScopedFakeSecureStore store;
    ScopedFakeClock clock;
    platform::ScopedService<WorkoutJournal> journal;
    platform::ScopedService<WorkoutViews, WorkoutWidgets> workouts;
    platform::ScopedService<ProgressViews, ProgressWidgets> progress;
    platform::ScopedService<DayViews, DayWidgets> day;
    // Declared after journal, which it is built on, and filled by the test rather than by the
    // fixture's constructor.
    std::unique_ptr<LiveWorkout> live;
    TestService service;
    AppBackend backend{service.endpoint()};
};

TEST_F(TrainingProgramsTest, AGoalShowsItsPlanAndThePublishedPrograms) {
    serveCatalogue();
    await(AthleteGoalPreference().write(TrainingGoal::weightLoss));
    openScreen();
    // The stored goal replaces the first one once it is read.
    ASSERT_TRUE(waitUntil([this] { return visible("program-local-goal-weightLoss") != nullptr; }));
    // The served programs all have the goal "strength", so this goal has its built-in plan but no
    // publication.
    ASSERT_TRUE(
        waitUntil([this] { return findText(*window, "Для этой цели пока нет публикаций"); }));
    tap("goal-strength");
    EXPECT_TRUE(visible("program-local-goal-strength"));
    EXPECT_TRUE(visible(QString("program-") + programId));
    EXPECT_FALSE(texts().contains("Показаны программы на этом устройстве"));
    // Tapping a goal also stores it in place of the one written above.
    EXPECT_EQ(await(AthleteGoalPreference().read()), TrainingGoal::strength);
    saveScreenshot("training_programs", *window);

    // The other view groups the built-in plans by muscle, so the plan of the chosen goal leaves
    // the screen.
    tap("viewByMuscle");
    EXPECT_TRUE(visible("program-local-focus-chest"));
    EXPECT_TRUE(visible("program-local-focus-region-upperChest"));
    EXPECT_FALSE(visible("program-local-goal-strength"));
}

TEST_F(TrainingProgramsTest, APinnedTemplateShowsItsNextWorkoutAndLeavesTheGoalList) {
    await(TrainingProgressStore().pin("local-goal-strength"));
    serveCatalogue();
    openScreen();
    tap("goal-strength");
    ASSERT_TRUE(waitUntil([this] {
        return findText(*window,
                        "Следующая тренировка — Тренировка 1 · Тяжёлый присед и жим с запасом");
    }));
    EXPECT_TRUE(texts().contains("Закреплённая программа"));
    // The pinned plan has its own section and must not stand a second time in the list of its
    // goal.
    EXPECT_FALSE(visible("program-local-goal-strength"));
    EXPECT_FALSE(texts().contains("Готовый план на 2 недели"));
}

TEST_F(TrainingProgramsTest, AProgramNoLongerPublishedCanBeUnpinnedOnline) {
    // An id that serveCatalogue() does not publish, so the pin points to nothing the page can
    // show.
    await(TrainingProgressStore().pin("11111111-2222-4333-8444-555555555555"));
    serveCatalogue();
    openScreen();
    ASSERT_TRUE(waitUntil([this] { return visible("missingPin") != nullptr; }));
    // A tap on the card alone must leave it in place, as the next line still looks for the button
    // inside it.
    tap("missingPin");
    click(visible("missingPin")->findChild<engine::Button*>());
    ASSERT_TRUE(waitUntil([this] { return !visible("missingPin"); }));
    EXPECT_EQ(await(TrainingProgressStore().pinned()), std::nullopt);
}

TEST_F(TrainingProgramsTest, WithoutTheServiceTheSavedCopyAnswers) {
    serveCatalogue();
    // The copy is saved while the service still answers. The 503 set afterwards makes the page
    // fall back to that copy.
    await(OfflinePack().prepare([this](QString path) { return backend.readPublic(path); }));
    service.answer("/v1/training", {{"error", "Сбой"}}, 503);
    openScreen();
    ASSERT_TRUE(
        waitUntil([this] { return texts().contains("Показаны программы на этом устройстве"); }));
    EXPECT_TRUE(findText(*window, "Для этой цели нет сохранённых дополнительных планов"));
    // The refresh stays on offer here, since the page was opened in the normal way and the service
    // may answer again.
    EXPECT_TRUE(visible("refreshPrograms"));
    tap("goal-strength");
    EXPECT_TRUE(visible(QString("program-") + programId));
}

TEST_F(TrainingProgramsTest, OpenedFromTheOfflinePageItOffersNoRefresh) {
    // The service keeps answering throughout this test, so the notice and the missing refresh
    // button come from the offlineOnly option and not from a failed request.
    serveCatalogue();
    await(OfflinePack().prepare([this](QString path) { return backend.readPublic(path); }));
    openScreen(true);
    tap("goal-strength");
    EXPECT_TRUE(texts().contains("Показаны программы на этом устройстве"));
    EXPECT_TRUE(visible(QString("program-") + programId));
    EXPECT_FALSE(visible("refreshPrograms"));
}

TEST_F(TrainingProgramsTest, ADayStartsInTheDiaryAndItsMarkCanBeCleared) {
    openScreen();
    tap("goal-strength");
    tap("program-local-goal-strength");
    ASSERT_TRUE(waitUntil([this] { return visible("day-w1-d1") != nullptr; }));
    ASSERT_TRUE(waitUntil([this] { return visible("doneCount") != nullptr; }));
    // The strength plan has six days in all, and none is marked yet.
    EXPECT_TRUE(texts().contains("Выполнено 0 из 6"));
    saveScreenshot("training_program_detail", *window);

    // The next day is brought to the top of the page.
    QScrollArea* area = scrollAreaAbove(visible("day-w1-d1"));
    ASSERT_TRUE(area);
    // The page is first scrolled to its end, so the button really has to move it.
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    tap("showNextDay");
    // The expected value is the card's top measured inside the scrolled content, which is what the
    // scroll bar counts in.
    EXPECT_EQ(area->verticalScrollBar()->value(),
              visible("day-w1-d1")->mapTo(area->widget(), QPoint(0, 0)).y());
    area->verticalScrollBar()->setValue(0);
    settle();

    click(visible("day-w1-d1")->findChild<QWidget*>("startDay"));
    ASSERT_TRUE(waitUntil([this] {
        auto* editor = window->findChild<WorkoutEditorScreen*>();
        return editor && editor->isVisible();
    }));
    const auto draft = await(journal->draft());
    ASSERT_TRUE(draft);
    EXPECT_EQ(draft->title(), "Неделя 1 · Тренировка 1 · Тяжёлый присед и жим с запасом");
    // The program page stays busy as long as the diary it opened is on top of it.
    EXPECT_TRUE(window->findChild<TrainingProgramDetail*>()->busy());
    // Leaves the diary without finishing, so this visit sets no mark; the mark is written straight
    // to the store below.
    navigator().pop();
    settle();

    // A day finished in the diary reads as done; its mark can be taken off here.
    await(TrainingProgressStore().mark("local-goal-strength", "w1-d1", true));
    // The program page is closed and opened again, so that it reads the mark written behind its
    // back.
    navigator().pop();
    settle();
    tap("program-local-goal-strength");
    ASSERT_TRUE(waitUntil([this] { return visible("doneMark") != nullptr; }));
    EXPECT_TRUE(texts().contains("Выполнено 1 из 6"));
    EXPECT_TRUE(findText(*visible("day-w1-d1"), "Повторить в дневнике"));
    tap("doneMark");
    ASSERT_TRUE(waitUntil([this] { return !visible("doneMark"); }));
    // The mark has to be gone from the store as well as from the card.
    EXPECT_EQ(await(TrainingProgressStore().completed("local-goal-strength")), QStringList{});
}

TEST_F(TrainingProgramsTest, ADayIsEditedSavedAndReturnedToItsOwnPlan) {
    editFirstStrengthDay();
    auto* editor = window->findChild<TrainingDayEditor*>();
    ASSERT_TRUE(editor);
    EXPECT_FALSE(visible("saveDay")->isEnabled()) << "nothing changed yet";

    // A title of nothing but a space counts as empty: the field shows the error and saving is
    // blocked.
    type("dayTitle", " ");
    EXPECT_TRUE(findText(*window, "Введите название"));
    EXPECT_FALSE(visible("saveDay")->isEnabled());
    type("dayTitle", "Мой присед");
    EXPECT_TRUE(visible("saveDay")->isEnabled()) << "a new title alone is a change";

    // The first exercise: four equal sets of 5 at 100 kg in place of its plan.
    click(visible("exercise-0")->findChild<engine::ListTile*>());
    settle();
    // This form sets all sets at once: weight 100, 5 repetitions, 4 times, which gives the four
    // sets counted below.
    tap("sameSets");
    type("setWeight", "100");
    type("setReps", "5");
    type("setCount", "4");
    tap("setPrimary");
    ASSERT_EQ(editor->exercises()[0].sets().size(), 4);
    EXPECT_TRUE(editor->changed());
    saveScreenshot("training_day_editor", *window);
    tap("saveDay");
    ASSERT_TRUE(waitUntil([this] { return !visible("trainingDayEditor"); }));
    ASSERT_TRUE(waitUntil([this] { return visible("resetDay") != nullptr; }));
    EXPECT_TRUE(findText(*visible("day-w1-d1"), "Мой присед"));
    // The edit is stored apart from the built-in plan, under program and day. Its title and its
    // exercises are each optional, hence the double check in the next line.
    const auto edit = await(TrainingPlanStore().readEdit("local-goal-strength", "w1-d1"));
    ASSERT_TRUE(edit && edit->exercises);
    EXPECT_EQ(edit->title, "Мой присед");
    EXPECT_EQ((*edit->exercises)[0].sets().size(), 4);

    tap("resetDay");
    tap("confirmReset");
    // Both conditions are needed: the day card must be there again and its reset button gone,
    // which rules out a moment when neither is shown.
    ASSERT_TRUE(waitUntil([this] { return visible("day-w1-d1") && !visible("resetDay"); }));
    // A reset removes the stored edit altogether instead of saving the plan's own values as a new
    // one.
    EXPECT_FALSE(await(TrainingPlanStore().readEdit("local-goal-strength", "w1-d1")));
}

TEST_F(TrainingProgramsTest, AProgramDayTrainedInTheDiaryReadsAsDone) {
    openScreen();
    tap("goal-strength");
    tap("program-local-goal-strength");
    ASSERT_TRUE(waitUntil([this] { return visible("doneCount") != nullptr; }));
    EXPECT_TRUE(texts().contains("Выполнено 0 из 6"));
    click(visible("day-w1-d1")->findChild<QWidget*>("startDay"));
    // One finished set is enough for the day to count as done, although the sets left open are
    // dropped.
    finishFirstSet("100", "5");

    // Back on the program page, which read its marks again when the diary closed.
    ASSERT_TRUE(waitUntil([this] { return visible("doneMark") != nullptr; }));
    auto* detail = window->findChild<TrainingProgramDetail*>();
    EXPECT_FALSE(detail->busy());
    EXPECT_TRUE(texts().contains("Выполнено 1 из 6"));
    EXPECT_TRUE(findText(*visible("day-w1-d1"), "Повторить в дневнике"));
    // The mark belongs to one day: the second still offers a start, not a repeat.
    EXPECT_TRUE(findText(*visible("day-w1-d2"), "Начать в дневнике"));
    saveScreenshot("training_program_day_done", *window);
    EXPECT_EQ(await(TrainingProgressStore().completed("local-goal-strength")),
              QStringList{"w1-d1"});
    // The same workout must be in the diary's history, with the title made from week, number and
    // day and the weight that was typed.
    const WorkoutHistory history = await(journal->readHistory());
    ASSERT_EQ(history.sessions.size(), 1);
    EXPECT_EQ(history.sessions[0].title(),
              "Неделя 1 · Тренировка 1 · Тяжёлый присед и жим с запасом");
    EXPECT_EQ(history.sessions[0].exercises()[0].sets()[0].kg(), 100);
    // The next workout the page points to is the second day now.
    EXPECT_TRUE(findText(*window, "Следующая тренировка · Тренировка 2 · Тяжёлая становая тяга"));
}

// "В календарь" opens the day's task form with the workout's title and its plan; the task is
// stored on save and carries the workout, which the calendar can start.
TEST_F(TrainingProgramsTest, ADayIsPlannedInTheCalendarWithItsWorkout) {
    openScreen();
    tap("goal-strength");
    tap("program-local-goal-strength");
    ASSERT_TRUE(waitUntil([this] { return visible("day-w1-d1") != nullptr; }));
    click(visible("day-w1-d1")->findChild<QWidget*>("planDay"));
    settle();
    // The form is recognised by its route name, which shows that the button leads to the
    // calendar's own task page.
    ASSERT_EQ(navigator().topRoute()->name(), "/calendar/task");
    const QString title = "Неделя 1 · Тренировка 1 · Тяжёлый присед и жим с запасом";
    EXPECT_EQ(qobject_cast<engine::TextField*>(visible("taskTitle"))->text(), title);
    EXPECT_FALSE(visible("taskKind:workout")); // a planned workout fixes the kind
    ASSERT_TRUE(visible("taskPlan"));
    EXPECT_TRUE(qobject_cast<engine::Text*>(visible("taskPlan"))
                    ->text()
                    .startsWith("План из программы · "));
    tap("taskSave");
    ASSERT_TRUE(waitUntil([this] { return visible("day-w1-d1") != nullptr; }));
    // The task is read from the stored file and not from a page, so a form that closes without
    // saving would fail here.
    const std::optional<QString> file = await(DayTaskStore::readFile());
    ASSERT_TRUE(file);
    const Json tasks = decodeJson(*file)["tasks"];
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks[0]["type"], "workout");
    EXPECT_EQ(tasks[0]["title"], title.toStdString());
    const DayTask task = DayTask::fromJson(tasks[0]);
    ASSERT_TRUE(task.workout());
    // The workout is a plan: it has exercises but no finish time, and its source names the program
    // day it came from.
    EXPECT_FALSE(task.workout()->finishedAt());
    ASSERT_TRUE(task.workout()->source());
    EXPECT_EQ(task.workout()->source()->dayId, "w1-d1");
    EXPECT_FALSE(task.workout()->exercises().isEmpty());
}

TEST_F(TrainingProgramsTest, OfflineASavedProgramOpensAndItsDayIsTrained) {
    serveCatalogue();
    await(OfflinePack().prepare([this](QString path) { return backend.readPublic(path); }));
    service.answer("/v1/training", {{"error", "Сбой"}}, 503);
    // The list and the program's own path both fail, so the page opened later has to take its
    // details from the saved copy as well.
    service.answer(QByteArray("/v1/training/") + programId, {{"error", "Сбой"}}, 503);
    await(TrainingProgressStore().pin("local-goal-strength"));
    openScreen();
    tap("goal-strength");
    ASSERT_TRUE(waitUntil([this] { return visible(QString("program-") + programId) != nullptr; }));
    EXPECT_TRUE(texts().contains("Показаны программы на этом устройстве"));
    // The notice stands above the pinned program.
    ASSERT_TRUE(visible("pinnedProgram"));
    // The two widgets may have different parents, so both positions are mapped to the window
    // before they are compared.
    EXPECT_LT(visible("offlineNotice")->mapTo(window.get(), QPoint()).y(),
              visible("pinnedProgram")->mapTo(window.get(), QPoint()).y());
    tap(QString("program-") + programId);
    ASSERT_TRUE(waitUntil([this] { return visible("doneCount") != nullptr; }));
    EXPECT_TRUE(texts().contains("Показана программа с устройства"));
    EXPECT_TRUE(texts().contains("Сила за 8 недель 1"));
    EXPECT_FALSE(visible("programGuide")) << "only built-in programs carry the guide";
    auto* dayText = qobject_cast<SelectableText*>(visible("dayText"));
    ASSERT_TRUE(dayText);
    EXPECT_EQ(dayText->text(), "Присед 3x5 100 кг");

    // The id of a published day is not fixed in this test. It is worked out from the saved copy:
    // the details go through a TrainingChecklist and the first entry gives the id.
    const QString dayId =
        TrainingChecklist(await(TrainingCatalog(OfflinePack().offlineFetch()).details(programId)),
                          {})
            .entries()[0]
            .id;
    click(visible("day-" + dayId)->findChild<QWidget*>("startDay"));
    ASSERT_TRUE(waitUntil([this] { return editor() != nullptr; }));
    // The day is plain text, "Присед 3x5 100 кг"; the diary turns it into an exercise with 3 sets
    // and the catalog's name.
    const WorkoutExercise planned = editor()->draft().exercises()[0];
    EXPECT_EQ(planned.name(), "Присед со штангой") << "the catalog's name of «Присед»";
    EXPECT_EQ(planned.sets().size(), 3);
    finishFirstSet("100", "5");
    ASSERT_TRUE(waitUntil([this] { return visible("doneMark") != nullptr; }));
    // The served program has a single day, so one finished workout completes all of it.
    EXPECT_TRUE(texts().contains("Выполнено 1 из 1"));
    EXPECT_TRUE(texts().contains("Все тренировки выполнены"));
}

TEST_F(TrainingProgramsTest, TheDayEditorAddsAndReplacesExercisesThroughThePicker) {
    editFirstStrengthDay();
    auto* editor = window->findChild<TrainingDayEditor*>();
    ASSERT_TRUE(editor);
    // A copy taken before any change; the later checks compare keys and set counts with it.
    const QList<WorkoutExercise> before = editor->exercises();
    ASSERT_EQ(before.size(), 6);
    auto* title = qobject_cast<engine::TextField*>(visible("dayTitle"));
    ASSERT_TRUE(title);
    // The counter follows the length of the QString against a limit of 100.
    EXPECT_EQ(qobject_cast<engine::Text*>(visible("dayTitleCounter"))->text(),
              QString::number(title->text().size()) + "/100");

    // Adding: the picker offers nothing already planned, and the new one gets three sets of ten.
    tap("addExercise");
    ASSERT_TRUE(waitUntil([this] { return visible("exercisePicker") != nullptr; }));
    type("exerciseQuery", "Жим лёжа");
    // The second exercise of the plan is found by its key. Its row is still listed but has the
    // property "present" set.
    QWidget* present = visible("pick:" + before[1].key());
    ASSERT_TRUE(present);
    EXPECT_TRUE(present->property("present").toBool());
    navigator().pop();
    settle();
    EXPECT_FALSE(editor->changed()) << "a cancelled picker changes nothing";
    tap("addExercise");
    pickExercise("Подтягивания");
    // The plan had six exercises; the new one makes seven and stands at the end.
    ASSERT_EQ(editor->exercises().size(), 7);
    const WorkoutExercise added = editor->exercises().last();
    EXPECT_EQ(added.sets().size(), 3);
    for (const WorkoutSet& set : added.sets()) {
        EXPECT_EQ(set.reps(), 10);
        EXPECT_EQ(set.kg(), 0);
    }
    EXPECT_TRUE(visible("saveDay")->isEnabled());

    // Replacing the second exercise keeps its number of sets.
    click(visible("exercise-1")->findChild<engine::ListTile*>());
    settle();
    EXPECT_TRUE(visible("exercise-1")->findChild<QWidget*>("guideButton"))
        << "a catalog exercise opens its guide from the card";
    EXPECT_TRUE(visible("rest-" + before[1].key()));
    tap("replaceExercise");
    pickExercise("Жим гантелей лёжа");
    ASSERT_EQ(editor->exercises().size(), 7);
    EXPECT_EQ(editor->exercises()[1].name(), "Жим гантелей лёжа");
    EXPECT_EQ(editor->exercises()[1].sets().size(), before[1].sets().size());
    // The neighbour's key is unchanged, so the replacement touched no other place than its own.
    EXPECT_EQ(editor->exercises()[0].key(), before[0].key());
    saveScreenshot("training_day_editor_picked", *window);

    tap("saveDay");
    ASSERT_TRUE(waitUntil([this] { return !visible("trainingDayEditor"); }));
    const auto edit = await(TrainingPlanStore().readEdit("local-goal-strength", "w1-d1"));
    ASSERT_TRUE(edit && edit->exercises);
    EXPECT_EQ(edit->title, std::nullopt) << "the day's own title is not stored again";
    ASSERT_EQ(edit->exercises->size(), 7);
    EXPECT_EQ((*edit->exercises)[1].name(), "Жим гантелей лёжа");
    // Index 6 is the seventh place, where the added exercise must also be in the stored edit.
    EXPECT_EQ((*edit->exercises)[6].name(), added.name());
    // The card shows the edited plan, the replaced exercise without its old target.
    ASSERT_TRUE(waitUntil([this] { return visible("resetDay") != nullptr; }));
    EXPECT_TRUE(findText(*visible("day-w1-d1"), "Жим гантелей лёжа"));
}

TEST_F(TrainingProgramsTest, TheGuideCardTellsHowToLoadAndProgress) {
    openScreen();
    tap("goal-strength");
    tap("program-local-goal-strength");
    ASSERT_TRUE(waitUntil([this] { return visible("programGuide") != nullptr; }));
    EXPECT_TRUE(texts().contains("Нагрузка и прогрессия"));
    EXPECT_TRUE(texts().contains("3 занятия в неделю · день отдыха между ними"));
    EXPECT_FALSE(texts().contains("Неделя 1 · Подберите нагрузку")) << "collapsed at first";

    // Each exercise of a day has its compact technique button.
    auto* guide = visible("day-w1-d1")->findChild<QWidget*>("guideButton");
    ASSERT_TRUE(guide);
    EXPECT_EQ(guide->toolTip(),
              "Техника · " + workoutExerciseTitle(WorkoutExercise({.name = "Присед со штангой"})));

    tap("programGuideHeader");
    // Dereferenced twice without a check, so this template must exist and have a guide.
    const TrainingGuide expected = *trainingTemplateById("local-goal-strength")->guide();
    const QStringList shown = texts();
    const QStringList headings{"Неделя 1 · Подберите нагрузку", "Неделя 2 · Сверьте результат",
                               "Как повышать нагрузку", "Повторы в запасе"};
    // Checks presence and order together. A missing heading gives -1, which is not greater than
    // last even at its starting value; a heading found at 0 still passes as the first.
    qsizetype last = -1;
    for (const QString& heading : headings) {
        const qsizetype at = shown.indexOf(heading);
        EXPECT_GT(at, last) << heading.toStdString();
        last = at;
    }
    EXPECT_TRUE(shown.contains(expected.firstWeek));
    EXPECT_TRUE(shown.contains(expected.secondWeek));
    EXPECT_TRUE(shown.contains(expected.progression));
    // The notice heading must appear exactly when the guide has a notice, so the check holds for
    // either kind of plan.
    EXPECT_EQ(shown.contains("На что обратить внимание"), expected.notice.has_value());
    saveScreenshot("training_program_guide", *window);

    // The guide stays open while the page is built anew.
    tap("pinProgram");
    ASSERT_TRUE(waitUntil([this] { return findText(*window, "Снять закрепление"); }));
    EXPECT_TRUE(texts().contains("Неделя 1 · Подберите нагрузку"));

    tap("trainingSourcesButton");
    ASSERT_TRUE(waitUntil([this] { return visible("trainingSources") != nullptr; }));
    EXPECT_EQ(visible("trainingSources")->findChildren<engine::TextButton*>().size(), 5);
    EXPECT_TRUE(findText(*window, "Объём и частота тренировок"));
    tap("closeSources");
    EXPECT_FALSE(visible("trainingSources"));

    // A narrow window shortens the bar's title.
    EXPECT_TRUE(findText(*window, "Программа тренировок"));
    resize(240, 2000);
    EXPECT_TRUE(findText(*window, "Программа"));
    EXPECT_FALSE(findText(*window, "Программа тренировок"));
    resize(1280, 2000);
    EXPECT_TRUE(findText(*window, "Программа тренировок"));
}

TEST_F(TrainingProgramsTest, PublishedProgramsStandTwoARowOnAWidePage) {
    // Three programs are needed: two share the first row of a wide page and the third shows that
    // the next row begins.
    serveCatalogue(3);
    const struct {
        QSize window;
        bool twoARow;
    } cases[] = {{{1280, 2000}, true}, {{600, 2000}, false}};
    for (const auto& c : cases) {
        openScreen(false, c.window);
        tap("goal-strength");
        ASSERT_TRUE(waitUntil([this] { return visible("publishedList") != nullptr; }));
        settle();
        const QList<QWidget*> cards = {visible(QString("program-") + programId),
                                       visible("program-0b6f3c2e-5d1a-4f7b-9e8c-1a2b3c4d5e71"),
                                       visible("program-0b6f3c2e-5d1a-4f7b-9e8c-1a2b3c4d5e72")};
        for (QWidget* card : cards)
            ASSERT_TRUE(card);
        const int listWidth = visible("publishedList")->width();
        // Ties the window size to the rule for the layout: a list at least 700 wide gets two
        // columns, a narrower one gets one.
        EXPECT_EQ(listWidth >= 700, c.twoARow) << listWidth;
        EXPECT_EQ(cards[0]->y() == cards[1]->y(), c.twoARow);
        EXPECT_GT(cards[2]->y(), cards[0]->y());
        if (c.twoARow) {
            // Two cards and a gap of 16 fill the list. A list 1000 wide gives (1000 - 16) / 2 =
            // 492 for each card, and 492 + 16 + 492 is 1000 again.
            EXPECT_EQ(cards[0]->width(), (listWidth - 16) / 2);
            EXPECT_EQ(cards[1]->x() - cards[0]->x() - cards[0]->width(), 16);
            saveScreenshot("training_programs_two_columns", *window);
        } else {
            EXPECT_EQ(cards[0]->width(), listWidth);
        }
        // The window goes before live, to which its navigator was bound; openScreen() then builds
        // both anew for the next size.
        window.reset();
        drainEvents();
        live.reset();
    }
}

TEST_F(TrainingProgramsTest, TheDiaryOpensTheProgramsWhereADayIsStarted) {
    serveCatalogue();
    // openScreen() is not used because the first page here is the diary. It is given a function
    // that builds the programs page when its button is tapped.
    live = std::make_unique<LiveWorkout>(*journal);
    openPage(
        [this](QWidget*) -> QWidget* {
            return new WorkoutJournalScreen(*journal, [this] {
                TrainingProgramsOptions options;
                options.fetch = [this](QString path) {
                    return backend.readPublic(std::move(path));
                };
                return new PageLayout(new TrainingProgramsScreen(options));
            });
        },
        {1280, 2000});
    LiveWorkout::bind(navigator(), live.get());
    live->start();
    // The button takes a click once the diary has read the whole history.
    ASSERT_TRUE(waitUntil([this] {
        const QWidget* button = visible("fromProgram");
        return button && button->isEnabled();
    }));
    tap("fromProgram");
    ASSERT_TRUE(waitUntil([this] { return visible("trainingPrograms") != nullptr; }));
    tap("goal-strength");
    ASSERT_TRUE(waitUntil([this] { return visible(QString("program-") + programId) != nullptr; }));
    // Back to the diary, which stayed below the programs page in the navigator.
    navigator().pop();
    settle();
    ASSERT_TRUE(waitUntil([this] { return visible("fromProgram") != nullptr; }));
    // The diary is ready again once the programs page has gone.
    EXPECT_TRUE(waitUntil([this] { return !window->findChild<WorkoutJournalScreen*>()->busy(); }));
    EXPECT_FALSE(visible("trainingPrograms"));
}

TEST(TrainingDaySetSummary, TellsWhatIsLeftToTheDiary) {
    const auto exercise = [](LoadKind kind) {
        return WorkoutExercise({.name = "Жим лёжа", .kind = kind});
    };
    // Zero means "not set" for an external load but not for bodyweight. External with 0 kg and 0
    // repetitions asks for both, and with 8 repetitions asks for the weight alone; bodyweight with
    // 0 kg and 12 repetitions gets the ordinary label.
    const struct {
        LoadKind kind;
        double kg;
        qint64 reps;
        bool warmup;
        QString expected;
    } cases[] = {
        {LoadKind::external, 0, 0, false, "Уточните вес и повторы в дневнике"},
        {LoadKind::external, 0, 8, false, "8 повт · Вес уточните в дневнике"},
        {LoadKind::external, 0, 8, true, "8 повт · Вес уточните в дневнике · разминка"},
        {LoadKind::bodyweight, 0, 12, false,
         workoutSetLabel(WorkoutSet({.reps = 12}), LoadKind::bodyweight)},
        {LoadKind::external, 60, 8, false,
         workoutSetLabel(WorkoutSet({.kg = 60, .reps = 8}), LoadKind::external)},
    };
    // The expected text is added to the failure message, since it tells which row of the table
    // went wrong.
    for (const auto& c : cases) {
        const WorkoutSet set({.kg = c.kg, .reps = c.reps, .warmup = c.warmup});
        EXPECT_EQ(trainingDaySetSummary(exercise(c.kind), set), c.expected)
            << c.expected.toStdString();
    }
}

} // namespace
} // namespace veltram::test

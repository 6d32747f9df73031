/*
 * Follows training programs from the goal list through a program's page to the day editor and the
 * workout diary. Programs come from three places: templates built into the app, the catalogue
 * answered by a local test service, and a saved copy used when that service fails or the page is
 * opened for offline use. Goals, pins, done marks and edited days are stored, so the tests prepare
 * them through the stores before opening a page and read them back after the taps. A separate test
 * checks the one-line summary of a planned set.
 */
#include "screens/training_day_editor.h"
#include "screens/training_program_detail.h"
#include "screens/training_programs_screen.h"

#include "athlete/gym/live_workout.h"
#include "athlete/gym/workout_editor_screen.h"
#include "backend/app_backend.h"
#include "engine/ui/buttons.h"
#include "engine/ui/list_tile.h"
#include "engine/ui/text.h"
#include "tests/screens/screens_test.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_secure_store.h"
#include "tests/support/scoped_record_scope.h"
#include "tests/support/temporary_app_paths.h"
#include "tests/support/test_service.h"
#include "tests/support/themed.h"
#include "tests/support/widgets.h"
#include "training/training_plan_store.h"
#include "training/training_templates.h"
#include "training/workout_format.h"
#include "widgets/page_layout.h"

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
        // Released after the base teardown and before the journal it was built on, which is a
        // member and lives longer.
        live.reset();
    }

    // The list and the program's own page are two requests, so both need an answer. They share one
    // summary, and the days are added just to the details. A test that skips this call has the
    // built-in templates to work with.
    void serveCatalogue() {
        const Json summary = {{"id", programId},
                              {"title", "Сила за 8 недель"},
                              {"summary", "Тяжёлые базовые"},
                              {"goal", "strength"}};
        Json details = summary;
        details["days"] = {{{"title", "День 1"}, {"text", "Присед 3x5 100 кг"}}};
        service.answer("/v1/training", {{"items", {summary}}});
        service.answer(QByteArray("/v1/training/") + programId, details);
    }

    void openScreen(bool offlineOnly = false) {
        // The live workout exists before the page is opened, is then bound to the navigator and is
        // started last, so the page and the diary can find it there.
        live = std::make_unique<LiveWorkout>(*journal);
        openPage(
            [this, offlineOnly](QWidget*) -> QWidget* {
                TrainingProgramsOptions options;
                options.offlineOnly = offlineOnly;
                // Offline the programs are read from the saved pack; otherwise each path is
                // requested from the test service.
                options.fetch = offlineOnly ? OfflinePack().offlineFetch()
                                            : TrainingFetch([this](QString path) {
                                                  return backend.readPublic(std::move(path));
                                              });
                return new PageLayout(new TrainingProgramsScreen(options));
            },
            {1280, 2000});
        LiveWorkout::bind(navigator(), live.get());
        live->start();
        settle();
    }

    QStringList texts() const { return textsUnder(window.get()); }

    TemporaryAppPaths paths;
    ScopedRecordScope scope;
    ScopedFakeSecureStore store;
    ScopedFakeClock clock;
    platform::ScopedService<WorkoutJournal> journal;
    std::unique_ptr<LiveWorkout> live;
    TestService service;
    // Takes its address from service, so it must be declared after it.
    AppBackend backend{service.endpoint()};
};

TEST_F(TrainingProgramsTest, AGoalShowsItsPlanAndThePublishedPrograms) {
    serveCatalogue();
    // The published program has the goal "strength", so opening with another stored goal must show
    // that goal's template and the message that nothing is published for it.
    await(AthleteGoalPreference().write(TrainingGoal::weightLoss));
    openScreen();
    // The stored goal replaces the first one once it is read.
    ASSERT_TRUE(waitUntil([this] { return visible("program-local-goal-weightLoss") != nullptr; }));
    ASSERT_TRUE(
        waitUntil([this] { return findText(*window, "Для этой цели пока нет публикаций"); }));
    tap("goal-strength");
    EXPECT_TRUE(visible("program-local-goal-strength"));
    EXPECT_TRUE(visible(QString("program-") + programId));
    EXPECT_FALSE(texts().contains("Показаны программы на этом устройстве"));
    // Tapping a goal also stores it in place of the earlier one.
    EXPECT_EQ(await(AthleteGoalPreference().read()), TrainingGoal::strength);
    saveScreenshot("training_programs", *window);

    // The two views exclude each other: sorting by muscle takes the goal's template off the page.
    tap("viewByMuscle");
    EXPECT_TRUE(visible("program-local-focus-chest"));
    EXPECT_TRUE(visible("program-local-focus-region-upperChest"));
    EXPECT_FALSE(visible("program-local-goal-strength"));
}

TEST_F(TrainingProgramsTest, APinnedTemplateShowsItsNextWorkoutAndLeavesTheGoalList) {
    // The pin holds the template's id without the "program-" prefix that its card has on the page.
    await(TrainingProgressStore().pin("local-goal-strength"));
    serveCatalogue();
    openScreen();
    tap("goal-strength");
    ASSERT_TRUE(waitUntil([this] {
        return findText(*window,
                        "Следующая тренировка — Тренировка 1 · Тяжёлый присед и жим с запасом");
    }));
    EXPECT_TRUE(texts().contains("Закреплённая программа"));
    // The pinned program has its own place, so it is not listed a second time under its goal.
    EXPECT_FALSE(visible("program-local-goal-strength"));
    EXPECT_FALSE(texts().contains("Готовый план на 2 недели"));
}

TEST_F(TrainingProgramsTest, AProgramNoLongerPublishedCanBeUnpinnedOnline) {
    // This id belongs to neither a template nor the catalogue, which holds a single program. The
    // page must offer a way out of such a pin instead of leaving it stuck.
    await(TrainingProgressStore().pin("11111111-2222-4333-8444-555555555555"));
    serveCatalogue();
    openScreen();
    ASSERT_TRUE(waitUntil([this] { return visible("missingPin") != nullptr; }));
    tap("missingPin");
    // The button is looked up inside the notice and clicked; the stored pin must then be gone, not
    // just the notice.
    click(visible("missingPin")->findChild<engine::Button*>());
    ASSERT_TRUE(waitUntil([this] { return !visible("missingPin"); }));
    EXPECT_EQ(await(TrainingProgressStore().pinned()), std::nullopt);
}

TEST_F(TrainingProgramsTest, WithoutTheServiceTheSavedCopyAnswers) {
    serveCatalogue();
    // The copy has to be made while the service still answers. The 503 set afterwards affects what
    // the screen itself requests.
    await(OfflinePack().prepare([this](QString path) { return backend.readPublic(path); }));
    service.answer("/v1/training", {{"error", "Сбой"}}, 503);
    openScreen();
    ASSERT_TRUE(
        waitUntil([this] { return texts().contains("Показаны программы на этом устройстве"); }));
    // The goal shown first has no program in the copy, while "strength" has the one that was
    // saved.
    EXPECT_TRUE(findText(*window, "Для этой цели нет сохранённых дополнительных планов"));
    // Refreshing makes sense here because the service may come back; the page opened as offline
    // does not offer it.
    EXPECT_TRUE(visible("refreshPrograms"));
    tap("goal-strength");
    EXPECT_TRUE(visible(QString("program-") + programId));
}

TEST_F(TrainingProgramsTest, OpenedFromTheOfflinePageItOffersNoRefresh) {
    serveCatalogue();
    await(OfflinePack().prepare([this](QString path) { return backend.readPublic(path); }));
    openScreen(true);
    tap("goal-strength");
    EXPECT_TRUE(texts().contains("Показаны программы на этом устройстве"));
    EXPECT_TRUE(visible(QString("program-") + programId));
    EXPECT_FALSE(visible("refreshPrograms"));
}

TEST_F(TrainingProgramsTest, ADayStartsInTheDiaryAndItsMarkCanBeCleared) {
    // No catalogue is served, as the built-in template is enough for this test.
    openScreen();
    tap("goal-strength");
    tap("program-local-goal-strength");
    ASSERT_TRUE(waitUntil([this] { return visible("day-w1-d1") != nullptr; }));
    ASSERT_TRUE(waitUntil([this] { return visible("doneCount") != nullptr; }));
    EXPECT_TRUE(texts().contains("Выполнено 0 из 6"));
    saveScreenshot("training_program_detail", *window);

    // The next day is brought to the top of the page.
    QScrollArea* area = scrollAreaAbove(visible("day-w1-d1"));
    ASSERT_TRUE(area);
    // Scrolls to the very end first, so that the button has to move the page and cannot pass by
    // finding it already in place.
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    tap("showNextDay");
    // The expected scroll position is the distance of the day's card from the top of the scrolled
    // content.
    EXPECT_EQ(area->verticalScrollBar()->value(),
              visible("day-w1-d1")->mapTo(area->widget(), QPoint(0, 0)).y());
    area->verticalScrollBar()->setValue(0);
    settle();

    // Looked up inside the card of this day, so that the button of another day cannot be hit.
    click(visible("day-w1-d1")->findChild<QWidget*>("startDay"));
    ASSERT_TRUE(waitUntil([this] {
        auto* editor = window->findChild<WorkoutEditorScreen*>();
        return editor && editor->isVisible();
    }));
    // Starting a day leaves a draft in the journal, whose title joins the week with the day's own
    // title.
    const auto draft = await(journal->draft());
    ASSERT_TRUE(draft);
    EXPECT_EQ(draft->title(), "Неделя 1 · Тренировка 1 · Тяжёлый присед и жим с запасом");
    // The program's page still exists beneath the editor and stays busy while the diary is open.
    EXPECT_TRUE(window->findChild<TrainingProgramDetail*>()->busy());
    navigator().pop();
    settle();

    // A day finished in the diary reads as done; its mark can be taken off here.
    await(TrainingProgressStore().mark("local-goal-strength", "w1-d1", true));
    navigator().pop();
    settle();
    tap("program-local-goal-strength");
    ASSERT_TRUE(waitUntil([this] { return visible("doneMark") != nullptr; }));
    EXPECT_TRUE(texts().contains("Выполнено 1 из 6"));
    EXPECT_TRUE(findText(*visible("day-w1-d1"), "Повторить в дневнике"));
    tap("doneMark");
    ASSERT_TRUE(waitUntil([this] { return !visible("doneMark"); }));
    // Clearing the mark must empty the stored list as well as change the page.
    EXPECT_EQ(await(TrainingProgressStore().completed("local-goal-strength")), QStringList{});
}

TEST_F(TrainingProgramsTest, ADayIsEditedSavedAndReturnedToItsOwnPlan) {
    openScreen();
    tap("goal-strength");
    tap("program-local-goal-strength");
    ASSERT_TRUE(waitUntil([this] { return visible("day-w1-d1") != nullptr; }));
    click(visible("day-w1-d1")->findChild<QWidget*>("editDay"));
    ASSERT_TRUE(waitUntil([this] { return visible("trainingDayEditor") != nullptr; }));
    auto* editor = window->findChild<TrainingDayEditor*>();
    EXPECT_FALSE(visible("saveDay")->isEnabled()) << "nothing changed yet";

    // A blank title is a change too, but an invalid one: a message appears and saving stays off.
    type("dayTitle", " ");
    EXPECT_TRUE(findText(*window, "Введите название"));
    EXPECT_FALSE(visible("saveDay")->isEnabled());
    type("dayTitle", "Мой присед");
    EXPECT_TRUE(visible("saveDay")->isEnabled()) << "a new title alone is a change";

    // The first exercise: four equal sets of 5 at 100 kg in place of its plan.
    click(visible("exercise-0")->findChild<engine::ListTile*>());
    settle();
    // One weight, one number of reps and a count are entered once and expand into that many equal
    // sets, here four.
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
    // The reset button appears once the day has a stored edit, so it also shows that the save
    // reached the page.
    ASSERT_TRUE(waitUntil([this] { return visible("resetDay") != nullptr; }));
    EXPECT_TRUE(findText(*visible("day-w1-d1"), "Мой присед"));
    const auto edit = await(TrainingPlanStore().readEdit("local-goal-strength", "w1-d1"));
    // An edit may lack exercises of its own, so both are checked before they are read.
    ASSERT_TRUE(edit && edit->exercises);
    EXPECT_EQ(edit->title, "Мой присед");
    EXPECT_EQ((*edit->exercises)[0].sets().size(), 4);

    tap("resetDay");
    tap("confirmReset");
    // Waits for the day as well: a page that shows no days has no reset button either, and would
    // end the wait too early.
    ASSERT_TRUE(waitUntil([this] { return visible("day-w1-d1") && !visible("resetDay"); }));
    // Resetting removes the stored edit, so the day falls back to the template.
    EXPECT_FALSE(await(TrainingPlanStore().readEdit("local-goal-strength", "w1-d1")));
}

TEST(TrainingDaySetSummary, TellsWhatIsLeftToTheDiary) {
    const auto exercise = [](LoadKind kind) {
        return WorkoutExercise({.name = "Жим лёжа", .kind = kind});
    };
    // For an external load 0 kg means that the weight is still open, and 0 reps that the reps are
    // too, so 0 kg with 8 reps asks for the weight alone. Bodyweight needs no weight: 12 reps at 0
    // kg is complete and reads like an ordinary diary set, as does 60 kg for 8. The warm-up note
    // is added after the request.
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
    for (const auto& c : cases) {
        const WorkoutSet set({.kg = c.kg, .reps = c.reps, .warmup = c.warmup});
        EXPECT_EQ(trainingDaySetSummary(exercise(c.kind), set), c.expected)
            << c.expected.toStdString();
    }
}

} // namespace
} // namespace veltram::test

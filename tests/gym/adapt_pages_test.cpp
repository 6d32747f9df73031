/*
 * Clicks through the pages that adapt a running workout: shortening it to the minutes left,
 * working around a busy machine and joining exercises into groups. Each page is opened from a
 * "home" page or from the workout editor and returns a task that ends with the change, or with
 * nothing if the user goes back. The tests find widgets by key, compare the shown texts word for
 * word and then look at the result. The last ones go through the editor itself, where a result is
 * applied to the draft, can be undone and is saved to the journal. All of them share one live
 * workout, bound to the navigator during set-up.
 */
#include "engine/ui/buttons.h"
#include "engine/ui/chip.h"
#include "engine/ui/page_route.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "gym/busy_machine.h"
#include "gym/group_editor.h"
#include "gym/time_budget.h"
#include "tests/support/fake_secure_store.h"
#include "tests/support/scoped_record_scope.h"
#include "tests/support/temporary_app_paths.h"
#include "tests/support/widgets.h"
#include "tests/support/window_fixture.h"
#include "tests/workouts/workout_samples.h"
#include "tests/workouts/workout_window_fixture.h"
#include "workouts/workout_editor_screen.h"
#include "workouts/workout_groups.h"
#include "workouts/workout_launch.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

namespace veltram::test {
namespace {

using namespace engine;

// The sets are planned and not done, all of 60 kg × 10, so exercises with equal numbers of sets
// are estimated at equal times.
WorkoutExercise planned(const QString& name, int sets) {
    QList<WorkoutSet> list;
    for (int i = 0; i < sets; ++i)
        list.append(WorkoutSet({.kg = 60, .reps = 10}));
    return exercise(name, list);
}

class GymAdaptTest : public WorkoutWindowFixture {
protected:
    void SetUp() override {
        openPage(keyed("home"), {1280, 2200});
        // The live workout needs the journal, and the binding needs the navigator of the page just
        // opened. It is started before any adapting page is shown.
        live = std::make_unique<LiveWorkout>(*journal);
        LiveWorkout::bind(navigator(), live.get());
        live->start();
        settle();
    }

    void TearDown() override {
        WindowFixture::TearDown();
        // Only after the window is gone, because its navigator is bound to this object.
        live.reset();
    }

    QString textOfKey(const QString& key) const {
        auto* text = qobject_cast<Text*>(visible(key));
        // The marker stands both for a key that is not visible and for a widget that is not a
        // `Text`, so a wrong key fails the comparison with a readable value.
        return text ? text->text() : QString("(none)");
    }

    bool selected(const QString& key) const {
        auto* tappable = qobject_cast<Tappable*>(visible(key));
        // False also when the key is not visible or cannot be tapped. An `EXPECT_FALSE` on it
        // therefore doesn't prove that the widget is there.
        return tappable && tappable->isSelected();
    }

    /// The text of the open confirmation dialog's body.
    bool dialogSays(const QString& text) const { return findText(*window, text) != nullptr; }

    void launch(const WorkoutSession& session) {
        // The task is kept in a member, so it lives on after this method returns.
        launched = openWorkoutEditor(visible("home"), session, {}, *journal);
        ASSERT_TRUE(waitUntil([this] { return editor() != nullptr; }));
        settle();
    }

    /// Two taps at once, as a hurried finger gives them: the second lands before anything else.
    void doubleTap(const QString& key) {
        QWidget* widget = visible(key);
        ASSERT_TRUE(widget) << key.toStdString();
        // Worked out once, before the first click. The second must land on the same spot even if
        // the first has changed what lies there, and nothing settles in between.
        const QPoint at = widget->mapTo(window.get(), widget->rect().center());
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);
        settle();
    }

    TemporaryAppPaths paths;
    ScopedRecordScope scope;
    ScopedFakeSecureStore store;
    // Comes after the paths, the scope and the store, so it is created once they are in place and
    // destroyed before them. `live` refers to it and follows for the same reason.
    platform::ScopedService<WorkoutJournal> journal;
    std::unique_ptr<LiveWorkout> live;
    std::optional<Task<>> launched;
    std::optional<Task<std::optional<WorkoutAdaptation>>> page;
};

// Three equal exercises of three sets. The plan takes 1,125 s, so 375 s each, and the minutes are
// shown rounded up: 18.75 as 19, and 6.25 as 7.
const WorkoutSession abc = workout({planned("A", 3), planned("B", 3), planned("C", 3)});

TEST_F(GymAdaptTest, TheTimeBudgetOpensOnThirtyMinutesAndMoreExercises) {
    page = adaptTimeBudget(visible("home"), abc);
    settle();
    ASSERT_TRUE(visible("timeBudget"));
    EXPECT_EQ(window->findChild<TextField*>("timeMinutes")->text(), "30");
    EXPECT_TRUE(selected("timeChip30"));
    EXPECT_FALSE(selected("timeChip15"));
    EXPECT_TRUE(selected("timeVariety"));
    EXPECT_FALSE(selected("timeOrder"));
    EXPECT_EQ(textOfKey("timeTotal"), "По плану осталось около 19 мин");
    // 19 minutes fit into the 30 preset, so there is nothing to apply and the page offers only the
    // way back.
    EXPECT_EQ(textOfKey("timeResult"), "План помещается целиком");
    EXPECT_TRUE(visible("timeReturn"));
    EXPECT_FALSE(visible("timeRest90"));
    // The choice of rest is hidden until this is opened. It starts at 90 s.
    tap("timeHow");
    EXPECT_TRUE(selected("timeRest90"));
    tap("timeRest180");
    EXPECT_TRUE(selected("timeRest180"));
    // Twice the rest raises the estimate from 19 to 28 minutes. That is 540 s more, or six rests
    // with 90 s added to each.
    EXPECT_EQ(textOfKey("timeTotal"), "По плану осталось около 28 мин");
    saveScreenshot("gym_time_budget", *window);
    tap("timeReturn");
    ASSERT_TRUE(waitUntil([&] { return page->isDone(); }));
    // Going back ends the task without an adaptation, which the caller must tell apart from a
    // changed plan.
    EXPECT_FALSE(page->result());
}

TEST_F(GymAdaptTest, NoMinutesAskForThemAndHideTheResult) {
    page = adaptTimeBudget(visible("home"), abc);
    settle();
    // Zero and an empty field are treated alike: an error under the field, and neither a result
    // nor a button until there is a usable number.
    for (const QString typed : {"0", ""}) {
        type("timeMinutes", typed);
        EXPECT_EQ(window->findChild<TextField*>("timeMinutes")->errorText(),
                  "Укажите время в минутах");
        EXPECT_FALSE(visible("timeResult"));
        EXPECT_FALSE(visible("timeApply"));
        EXPECT_FALSE(visible("timeReturn"));
    }
    // The chip writes its number into the field, which clears the error as typing would. 15
    // minutes are fewer than the 19 planned, so a shortened plan appears.
    tap("timeChip15");
    EXPECT_EQ(window->findChild<TextField*>("timeMinutes")->text(), "15");
    EXPECT_EQ(window->findChild<TextField*>("timeMinutes")->errorText(), "");
    EXPECT_TRUE(selected("timeChip15"));
    EXPECT_EQ(textOfKey("timeResult"), "Короткий план · около 15 мин");
}

TEST_F(GymAdaptTest, PinnedWorkBeyondTheMinutesOnlyOffersTheWayBack) {
    page = adaptTimeBudget(visible("home"), abc);
    settle();
    type("timeMinutes", "10");
    EXPECT_EQ(textOfKey("timeResult"), "Короткий план · около 10 мин");
    EXPECT_EQ(textOfKey("timeRow0_subtitle"), "Подходы · 2 из 3 · ≈ 4 мин");
    tap("timeRow0_pin");
    // Pinning gives the exercise back the set that the 10 minutes had taken from it: 2 of 3
    // becomes 3 of 3.
    EXPECT_EQ(textOfKey("timeRow0_subtitle"), "Подходы · 3 из 3 · ≈ 7 мин");
    // A tap on the row itself pins it too, not only one on its pin.
    tap("timeRow1");
    tap("timeRow2");
    // 1,125 s of pinned work.
    EXPECT_EQ(textOfKey("timeResult"), "Нужно хотя бы 19 мин");
    EXPECT_EQ(qobject_cast<Text*>(visible("timeResult"))->textStyle().color, colorScheme().error);
    EXPECT_TRUE(findText(*window, "Увеличьте время или снимите приоритет. Пока ничего не меняем"));
    EXPECT_TRUE(visible("timeReturn"));
    EXPECT_FALSE(visible("timeApply"));
    tap("timeRow2_pin");
    // Two exercises remain pinned, 2 × 375 = 750 s or 12.5 minutes, shown as 13. That is still
    // over the 10 typed.
    EXPECT_EQ(textOfKey("timeResult"), "Нужно хотя бы 13 мин");
}

TEST_F(GymAdaptTest, APutOffRowIsLockedAndStaysWhole) {
    const WorkoutSession session =
        workout({planned("A", 3).copyWith({.deferred = true}), planned("B", 3)});
    page = adaptTimeBudget(visible("home"), session);
    settle();
    type("timeMinutes", "8");
    // The exercise put off keeps all three sets although only 8 minutes are left, and the other
    // gives up two of its own. Each row rounds its minutes separately, so 7 and 2 may add up to
    // more than the 8.
    EXPECT_EQ(textOfKey("timeRow0_subtitle"), "Отложено · Подходы · 3 из 3 · ≈ 7 мин");
    EXPECT_FALSE(visible("timeRow0_pin"));
    ASSERT_TRUE(visible("timeRow0"));
    // The row is shown but is no `Tappable`, so a tap cannot change it, and there is no pin
    // either.
    EXPECT_FALSE(qobject_cast<Tappable*>(visible("timeRow0")));
    EXPECT_EQ(textOfKey("timeRow1_subtitle"), "Подходы · 1 из 3 · ≈ 2 мин");
}

TEST_F(GymAdaptTest, ApplyingAsksFirstAndCancelLeavesThePage) {
    page = adaptTimeBudget(visible("home"), abc);
    settle();
    type("timeMinutes", "10");
    tap("timeApply");
    EXPECT_TRUE(findText(*window, "Сократить на сегодня?"));
    // Nine sets become five, and the last exercise gives up the most. The dialog has to name each
    // change, because weights and repetitions entered in the removed sets are lost.
    EXPECT_TRUE(dialogSays("Останется около 10 мин работы. Изменения в оставшихся подходах\n\n"
                           "• A · 3 → 2\n\n• B · 3 → 2\n\n• C · 3 → 1\n\n"
                           "Уберём подходы только из текущего занятия. Введённые в них веса и "
                           "повторы будут потеряны. Все выполненные подходы сохранятся."));
    tap("dialogCancel");
    EXPECT_TRUE(visible("timeBudget"));
    // Cancelling closes only the question. The page stays open and its task unfinished, so the
    // same plan can be applied again right after.
    EXPECT_FALSE(page->isDone());
    tap("timeApply");
    tap("dialogConfirm");
    ASSERT_TRUE(waitUntil([&] { return page->isDone(); }));
    const auto adaptation = page->result();
    ASSERT_TRUE(adaptation);
    EXPECT_EQ(adaptation->message, "План на сегодня · около 10 мин");
    // The returned exercises carry the numbers that the dialog announced, here 3 → 1 for C.
    EXPECT_EQ(adaptation->exercises[2].sets().size(), 1);
}

TEST_F(GymAdaptTest, ASupersetMemberMovesWithItsGroupAndIsNotReplaced) {
    const WorkoutSession session = workout(groupExercises(
        {planned("Жим лёжа", 2), planned("Тяга верхнего блока", 2)}, {0, 1}, BlockKind::superset));
    // Only the first member is named, but the action covers its whole group.
    page = adaptBusyMachine(visible("home"), session, 0);
    settle();
    ASSERT_TRUE(visible("busyMachine"));
    auto* defer = qobject_cast<Button*>(visible("busyDefer"));
    ASSERT_TRUE(defer);
    EXPECT_EQ(defer->label(), "Суперсет в конец");
    EXPECT_EQ(textOfKey("busyLimit"),
              "Сохраним всю группу вместе. Для замены сначала уберите объединение");
    // Replacing one member would break the group, so the search and its heading are left out and a
    // note says what to do first.
    EXPECT_FALSE(visible("busyQuery"));
    EXPECT_FALSE(findText(*window, "Заменить на сегодня"));
    tap("busyDefer");
    ASSERT_TRUE(waitUntil([&] { return page->isDone(); }));
    const auto moved = page->result();
    ASSERT_TRUE(moved);
    EXPECT_TRUE(moved->exercises[0].deferred());
    // The second exercise was not the one asked about. It is put off as well, or the superset
    // would be torn apart.
    EXPECT_TRUE(moved->exercises[1].deferred());
}

TEST_F(GymAdaptTest, AnExerciseWithoutMusclesOpensOnTheWholeCatalog) {
    page = adaptBusyMachine(visible("home"), workout({planned("Своё движение", 2)}), 0);
    settle();
    // Without known muscles there is nothing to be similar to, so the choice between similar and
    // all is not offered.
    EXPECT_FALSE(visible("busySimilar"));
    EXPECT_FALSE(visible("busyAll"));
    EXPECT_EQ(textOfKey("busyMuscles"),
              "Выберите движение из каталога. Нажмите на картинку, чтобы посмотреть технику");
    QWidget* list = visible("busyCandidates");
    ASSERT_TRUE(list);
    // Each candidate's object name begins with this prefix. The exercise in the workout is not
    // from the catalogue, so none of the presets is hidden as already present and the numbers
    // match.
    EXPECT_EQ(list->findChildren<Tappable*>(QRegularExpression("^busyCandidate_")).size(),
              workoutPresets().size());
    type("busyQuery", "нет такого движения");
    EXPECT_EQ(textOfKey("busyNone"),
              "Нет новых совпадений. Упражнения, которые уже есть в занятии, скрыты");
}

TEST_F(GymAdaptTest, SimilarOrWholeCatalogAndTheNotesOfAReplacement) {
    // Two sets are done and two are still planned, and a machine is chosen, so each note about a
    // replacement has a reason to appear.
    const WorkoutExercise pressed =
        exercise("Жим лёжа", {doneSet(), doneSet(), plannedSet(), plannedSet()})
            .copyWith({.machine = machine()});
    page = adaptBusyMachine(visible("home"), workout({pressed}), 0);
    settle();
    EXPECT_EQ(textOfKey("busyMuscles"), "Основная нагрузка · Грудь");
    EXPECT_TRUE(selected("busySimilar"));
    // Looks the list up anew on each call, since switching between similar and all may rebuild it.
    const auto count = [&] {
        return visible("busyCandidates")
            ->findChildren<Tappable*>(QRegularExpression("^busyCandidate_"))
            .size();
    };
    const qsizetype similar = count();
    tap("busyAll");
    EXPECT_TRUE(selected("busyAll"));
    EXPECT_GT(count(), similar);
    tap("busySimilar");
    EXPECT_EQ(count(), similar);
    saveScreenshot("gym_busy_machine", *window);

    tap("busyCandidate_Жим гантелей лёжа");
    EXPECT_TRUE(findText(*window, "Заменить на сегодня?"));
    // The new exercise gets the two planned sets as a number only, without their weights,
    // repetitions and rests. The machine is named in the first line because that choice is not
    // carried over.
    EXPECT_TRUE(dialogSays("Жим лёжа · Зал · Смит → Жим гантелей лёжа\n\n"
                           "Выполненные подходы останутся у исходного упражнения.\n\n"
                           "Для нового движения тренажёр выбирается заново.\n\n"
                           "Подходов в новом упражнении · 2\n"
                           "Вес, повторы и паузы из неотмеченных подходов не перенесутся.\n\n"
                           "Укажите вес одной гантели. В тоннаж войдут обе\n\n"
                           "Ваша программа сохранится без изменений."));
    tap("dialogConfirm");
    ASSERT_TRUE(waitUntil([&] { return page->isDone(); }));
    const auto replaced = page->result();
    ASSERT_TRUE(replaced);
    // The exercise with its two done sets stays at index 0, and the replacement follows at 1,
    // which is where the editor should go.
    EXPECT_EQ(replaced->focus, 1);
    EXPECT_EQ(replaced->message, "Замена только на сегодня · Жим гантелей лёжа");
}

TEST_F(GymAdaptTest, TheGroupEditorOfOneExerciseOffersOnlyADropSet) {
    auto chosen = chooseGroup(visible("home"), workout({planned("A", 3)}), 0);
    settle();
    EXPECT_TRUE(selected("groupKind_drop"));
    EXPECT_TRUE(visible("groupSteps3"));
    EXPECT_FALSE(visible("groupSteps2"));
    tap("groupSteps5");
    EXPECT_EQ(textOfKey("groupStepCount"), "Ступеней в дроп-сете · 5");
    EXPECT_TRUE(findText(*window, "Пустые ступени можно заполнить в карточке упражнения."));
    // A superset needs a partner and the workout has a single exercise, so saving is disabled.
    // Nothing is grouped yet, so there is no link to undo either.
    tap("groupKind_superset");
    EXPECT_EQ(textOfKey("groupMissing"), "Сначала добавьте ещё одно упражнение в тренировку.");
    EXPECT_FALSE(visible("groupSave")->isEnabled());
    EXPECT_FALSE(visible("groupUnlink"));
    tap("groupKind_drop");
    tap("groupSteps5");
    tap("groupSave");
    ASSERT_TRUE(waitUntil([&] { return chosen.isDone(); }));
    const auto result = chosen.result();
    ASSERT_TRUE(result);
    // The three planned sets are filled up to the five steps chosen. The added ones are empty
    // until the user fills them in on the card.
    EXPECT_EQ(result->items[0].sets().size(), 5);
    EXPECT_EQ(stationLabel(result->items, 0), "Дроп-сет");
}

TEST_F(GymAdaptTest, AWorkoutIsGroupedTrainedShortenedAndChangedByClicks) {
    launch(workout({planned("Жим лёжа", 5), planned("Тяга верхнего блока", 5),
                    planned("Присед со штангой", 6)}));
    ASSERT_TRUE(editor());
    // Tapped only when closed, as a tap on the header of an open card could close it.
    if (editor()->expanded() != 0)
        tap("exercise0_header");
    ASSERT_EQ(editor()->expanded(), 0);

    // A superset of the first two, made from the card.
    tap("exercise0_group");
    ASSERT_TRUE(visible("groupEditor"));
    EXPECT_TRUE(selected("groupKind_superset"));
    tap("groupRow1");
    saveScreenshot("gym_group_editor", *window);
    tap("groupSave");
    ASSERT_TRUE(waitUntil([&] { return editor() != nullptr; }));
    settle();
    EXPECT_EQ(stationLabel(editor()->draft().exercises(), 0), "Суперсет · 1 из 2");
    EXPECT_EQ(stationLabel(editor()->draft().exercises(), 1), "Суперсет · 2 из 2");
    EXPECT_TRUE(findText(*window, "Суперсет · 1 из 2"));
    // Kept to compare with after the undos further down. It is taken before any set is done.
    const QString grouped = textOf(editor()->draft());

    // Between sets: a quick double tap completes one step, and the superset goes on to its
    // second exercise.
    tap("gym-mode");
    ASSERT_TRUE(editor()->focusMode());
    EXPECT_TRUE(textOfKey("gym-status").startsWith("Суперсет · 1 из 2"));
    doubleTap("gym-complete");
    // Reads the draft on each call, so it counts what the clicks have changed so far.
    const auto done = [&](int index) {
        return std::ranges::count_if(editor()->draft().exercises()[index].sets(),
                                     &WorkoutSet::done);
    };
    EXPECT_EQ(done(0), 1);
    // The second tap falls when the next exercise is already due. Counted, it would complete that
    // set too.
    EXPECT_EQ(done(1), 0);
    EXPECT_EQ(editor()->expanded(), 1);
    EXPECT_TRUE(textOfKey("gym-status").startsWith("Суперсет · 2 из 2"));
    EXPECT_FALSE(live->restUntil()) << "no rest inside the superset";
    saveScreenshot("gym_focus_superset", *window);
    tap("gym-exit");

    // Short of time: 30 minutes keep the superset whole and cut the squats.
    tap("shortOfTimeChip");
    ASSERT_TRUE(visible("timeBudget"));
    EXPECT_EQ(textOfKey("timeResult"), "Короткий план · около 30 мин");
    // One of the five sets is done, so four remain, and the time is planned for those alone. The
    // squats have none done and are cut from six to five.
    EXPECT_EQ(textOfKey("timeRow0_subtitle"), "Суперсет · Подходы · 4 из 4 · ≈ 9 мин");
    EXPECT_EQ(textOfKey("timeRow2_subtitle"), "Подходы · 5 из 6 · ≈ 11 мин");
    // Taken while the time page is still open and before the plan is applied, so it holds the
    // completed set and all six squat sets.
    const QString beforeShort = textOf(window->findChild<WorkoutEditorScreen*>()->draft());
    tap("timeApply");
    tap("dialogConfirm");
    ASSERT_TRUE(waitUntil([&] { return visible("workoutEditor") != nullptr; }));
    settle();
    EXPECT_EQ(snackBar(), "План на сегодня · около 30 мин");
    EXPECT_EQ(editor()->draft().exercises()[2].sets().size(), 5);
    EXPECT_EQ(editor()->expanded(), 0);
    // Taking the change back restores the plan exactly, and then the set before it.
    tap("gymUndo");
    EXPECT_EQ(textOf(editor()->draft()), beforeShort);
    tap("gymUndo");
    EXPECT_EQ(textOf(editor()->draft()), grouped);

    // The squat rack is busy: replaced by the leg press, from the card.
    tap("exercise2_header");
    tap("exercise2_busy");
    ASSERT_TRUE(visible("busyMachine"));
    tap("busyCandidate_Жим ногами");
    tap("dialogConfirm");
    ASSERT_TRUE(waitUntil([&] { return visible("workoutEditor") != nullptr; }));
    settle();
    EXPECT_EQ(snackBar(), "Замена только на сегодня · Жим ногами");
    const WorkoutExercise& replaced = editor()->draft().exercises()[2];
    EXPECT_EQ(replaced.name(), "Жим ногами");
    // No squat set was done, so nothing has to stay with the old exercise: the new one takes its
    // place at index 2 with all six sets.
    EXPECT_EQ(replaced.sets().size(), 6);
    EXPECT_EQ(editor()->expanded(), 2);
    // The editor saves in the background. Read any earlier, the journal could still hold an older
    // draft.
    ASSERT_TRUE(waitUntil([&] { return editor()->pendingSaves() == 0; }));
    const auto stored = await(journal->draft());
    ASSERT_TRUE(stored);
    EXPECT_EQ(textOf(*stored), textOf(editor()->draft()));
}

TEST_F(GymAdaptTest, ADoubleTapCompletesOneDropStep) {
    launch(
        workout({planned("Жим лёжа", 3).copyWith({.block = TrainingBlock{"d", BlockKind::drop}})}));
    tap("gym-mode");
    ASSERT_TRUE(editor()->focusMode());
    EXPECT_TRUE(textOfKey("gym-status").startsWith("Дроп-сет · Подход 1 из 3"));
    doubleTap("gym-complete");
    const QList<WorkoutSet> sets = editor()->draft().exercises()[0].sets();
    EXPECT_TRUE(sets[0].done());
    // The second tap of the pair must not complete the next step, although that step is shown at
    // once on the same button.
    EXPECT_FALSE(sets[1].done());
    EXPECT_TRUE(textOfKey("gym-status").startsWith("Дроп-сет · Подход 2 из 3"));
    EXPECT_FALSE(live->restUntil()) << "the next step follows without rest";
}

} // namespace
} // namespace veltram::test

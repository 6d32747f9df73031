/*
 * Drives the focus view with real clicks and key presses while the fixture holds the session it
 * shows. Each callback the view fires is recorded, and those that change the session or the chosen
 * exercise also store the change and hand it back through setInputs, so the next tap meets the new
 * state. The tests then compare what stands in the draft with what stands on screen. A test has to
 * call show first, since there is no view before that.
 */
#include "workouts/focus_mode.h"

#include "engine/ui/buttons.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "tests/support/widgets.h"
#include "tests/support/window_fixture.h"
#include "tests/workouts/workout_samples.h"

#include <QLineEdit>
#include <QTest>

namespace veltram::test {
namespace {

using namespace engine;

/// The focus view on its own, with an editor stand-in that applies what it is handed.
class GymFocusTest : public WindowFixture {
protected:
    // Starts a scenario on a new page and may be called several times in one test. The session and
    // index are stored before the page opens because the builder reads them through inputs().
    void show(WorkoutSession session, int index = -1, int width = 420) {
        draft = std::move(session);
        expanded = index;
        // Only this record starts over with each page. The turns, selections and counters run on
        // through the whole test.
        advances.clear();
        openPage(
            [this](QWidget*) {
                // The marker is found by its object name, so a test can tell whether the view is
                // offering the finish.
                auto* finish = new Text("Завершить тренировку");
                finish->setObjectName("finishMarker");
                focus = new FocusMode(inputs(), nullptr, finish);
                return focus;
            },
            {width, 1100});
        settle();
    }

    // Built from the current draft and index at each call, so a callback that changes either has
    // to pass a new result to setInputs.
    FocusModeInputs inputs() {
        return {
            .draft = draft,
            .expanded = expanded,
            .onReplace =
                [this](int index, const WorkoutExercise& exercise, bool advance) {
                    // The flag is only written down. The fixture does not move to another exercise
                    // on it, so a test sees the view's request and not its effect.
                    advances.push_back(advance);
                    QList<WorkoutExercise> list = draft.exercises();
                    // The exercise goes through forTurn with the turn of the current draft before
                    // it is stored, so in a paired workout an edit is kept under whoever is
                    // lifting.
                    list[index] = exercise.forTurn(draft.partnerTurn());
                    draft = draft.copyWith({.exercises = list});
                    // Without this the view would go on from the old draft, and a second tap would
                    // be worked out from outdated values.
                    focus->setInputs(inputs());
                },
            .onEditSet = [this](int index, std::optional<int> row,
                                bool) { edits.emplace_back(index, row); },
            .onExit = [this] { ++exits; },
            .onAddExercise = [this] { ++adds; },
            .onSwitchTurn =
                [this](bool partner) {
                    turns.push_back(partner);
                    draft = draft.copyWith({.partnerTurn = partner});
                    focus->setInputs(inputs());
                },
            .onSelect =
                [this](int index) {
                    selections.push_back(index);
                    expanded = index;
                    focus->setInputs(inputs());
                },
            .suggestBodyWeight =
                [this] {
                    ++asked;
                    // The answer stays open until a test completes the suggestion, which lets a
                    // test look at the waiting state first.
                    return suggestion.task();
                },
        };
    }

    // Reads the first text inside the value tile. A missing tile gives "(none)", which differs
    // from the dash of a tile without a value, so a table of cases can expect either.
    QString valueOf(const QString& tag) const {
        QWidget* tile = visible("gym-" + tag + "-value");
        auto* text = tile ? tile->findChild<Text*>() : nullptr;
        return text ? text->text() : QString("(none)");
    }

    // The cast is unchecked, so the key must belong to a Text. A widget that is not visible comes
    // back as null and reads "(none)".
    QString shownText(const QString& key) const {
        auto* text = static_cast<Text*>(visible(key));
        return text ? text->text() : QString("(none)");
    }

    // Both indexes must exist. Tests that expect a set to be added assert the count before they
    // read it.
    const WorkoutSet& setAt(int exercise, int row) const {
        return draft.exercises()[exercise].sets()[row];
    }

    // A failed assertion leaves only this helper, and the calling test goes on with its next line.
    // Settling afterwards lets the view finish its update before anything is checked.
    void tap(const QString& key) {
        QWidget* widget = visible(key);
        ASSERT_TRUE(widget) << key.toStdString();
        click(widget);
        settle();
    }

    /// Types into the number dialog and confirms it.
    void enter(const QString& text) {
        auto* field = dynamic_cast<TextField*>(visible("gym-number"));
        ASSERT_TRUE(field);
        // The field may open with the current value in it, and typed keys would be added to that.
        // After clearing, an empty text confirms an empty field.
        field->editor()->clear();
        QTest::keyClicks(field->editor(), text);
        QTest::keyClick(field->editor(), Qt::Key_Return);
        settle();
    }

    WorkoutSession draft = workout({});
    // With -1 no exercise is chosen by the test and the view settles on one itself.
    int expanded = -1;
    FocusMode* focus = nullptr;
    Completer<std::optional<double>> suggestion;
    int asked = 0;
    // Holds one entry for each onReplace call, so its length also counts the writes.
    std::vector<bool> advances;
    std::vector<std::pair<int, std::optional<int>>> edits;
    std::vector<bool> turns;
    std::vector<int> selections;
    int exits = 0;
    int adds = 0;
};

TEST_F(GymFocusTest, AWorkoutWithoutExercisesAsksForTheFirst) {
    show(workout({}));
    EXPECT_TRUE(findText(*window, "С чего начнём?"));
    tap("gym-add");
    EXPECT_EQ(adds, 1);
    tap("gym-exit");
    EXPECT_EQ(exits, 1);
}

TEST_F(GymFocusTest, TheStationShowsTheFirstOpenSet) {
    struct Case {
        QList<WorkoutSet> sets;
        QString status;
        QString kg;
        QString reps;
    };
    // In the first case set 0 is done, so the set at index 1 is shown as 2 of 3 and 62.5 appears
    // with a decimal comma. A warm-up is counted in the same total as the working sets. An
    // exercise without sets has no total and shows dashes, while a finished one has no value tiles
    // at all.
    const std::vector<Case> cases = {
        {{doneSet(), plannedSet(62.5, 6), plannedSet()}, "Подход 2 из 3", "62,5", "6"},
        {{}, "Подход 1", "—", "—"},
        {{warmup(plannedSet(20, 10)), plannedSet()}, "Разминка 1 из 2", "20", "10"},
        {{doneSet(), doneSet(70, 6)}, "Выполнено 2 из 2", "(none)", "(none)"},
    };
    for (const Case& test : cases) {
        show(workout({exercise("Жим", test.sets)}));
        EXPECT_EQ(shownText("gym-status"), test.status) << test.status.toStdString();
        EXPECT_EQ(valueOf("kg"), test.kg) << test.status.toStdString();
        EXPECT_EQ(valueOf("reps"), test.reps) << test.status.toStdString();
    }
    saveScreenshot("gym_focus_done", *window);
}

// An exercise without sets counts as zero load: minus is off, and the first plus creates the set
// with 2.5 kg. Such an edit leaves the set open and does not ask to advance.
TEST_F(GymFocusTest, PlusAndMinusKeepToTheMinimum) {
    show(workout({exercise("Жим")}));
    EXPECT_FALSE(visible("gym-kg-minus")->isEnabled());
    EXPECT_FALSE(visible("gym-complete")->isEnabled());
    tap("gym-kg-plus");
    ASSERT_EQ(draft.exercises()[0].sets().size(), 1);
    EXPECT_EQ(setAt(0, 0).kg(), 2.5);
    EXPECT_FALSE(setAt(0, 0).done());
    EXPECT_EQ(valueOf("kg"), "2,5");
    EXPECT_EQ(advances, std::vector<bool>{false});

    WorkoutExercise pullUps =
        exercise("Подтягивания", {plannedSet(0, 8).copyWith({.bodyWeightKg = 0.6})})
            .copyWith({.kind = LoadKind::bodyweight});
    show(workout({pullUps}));
    EXPECT_EQ(valueOf("body"), "0,6");
    EXPECT_TRUE(visible("gym-kg-minus") && !visible("gym-kg-minus")->isEnabled());
    tap("gym-body-minus");
    // One tap takes 0.6 to the floor of 0.1, where minus goes off; the added load may stand at 0.
    // The comparison is exact, so a plain 0.6 - 0.5, which is 0.09999999999999998 in doubles,
    // would fail it.
    EXPECT_EQ(setAt(0, 0).bodyWeightKg(), 0.1);
    EXPECT_FALSE(visible("gym-body-minus")->isEnabled());
    saveScreenshot("gym_focus_bodyweight", *window);
}

TEST_F(GymFocusTest, CompletingWritesOneSetEvenWhenTappedTwice) {
    show(workout({exercise("Жим", {plannedSet(), plannedSet()})}));
    saveScreenshot("gym_focus_station", *window);
    QWidget* complete = visible("gym-complete");
    ASSERT_TRUE(complete);
    // The point is worked out once, before the first click, because that click may change what
    // lies there. Both clicks go to the window with no settling between them, as in a fast double
    // tap; tap() would let the view update in between.
    const QPoint at = complete->mapTo(window.get(), complete->rect().center());
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);
    settle();
    EXPECT_TRUE(setAt(0, 0).done());
    EXPECT_FALSE(setAt(0, 1).done());
    // A single entry shows that the second click wrote nothing, neither to this set nor to the
    // next.
    EXPECT_EQ(advances, std::vector<bool>{true});

    // A warm-up is written done without advancing.
    show(workout({exercise("Жим", {warmup(plannedSet(20, 10))})}));
    tap("gym-complete");
    EXPECT_TRUE(setAt(0, 0).done());
    EXPECT_EQ(advances, std::vector<bool>{false});
    // Repeating after a warm-up appends an open working set: the 20 kg are carried over, the
    // warm-up mark is not.
    tap("gym-repeat");
    ASSERT_EQ(draft.exercises()[0].sets().size(), 2);
    EXPECT_FALSE(setAt(0, 1).done());
    EXPECT_FALSE(setAt(0, 1).warmup());
    EXPECT_EQ(setAt(0, 1).kg(), 20);
}

TEST_F(GymFocusTest, TheNumberDialogTakesWhatTheValueAllows) {
    show(workout({exercise("Жим", {plannedSet()})}));
    tap("gym-kg-value");
    enter("12,5");
    EXPECT_EQ(setAt(0, 0).kg(), 12.5);

    // A fraction, a negative number, an empty field and letters are all refused for repetitions,
    // although the weight above took a fraction. The dialog stays open with its error, so it is
    // cancelled before the next round, and the set keeps its 8.
    for (const QString typed : {"12.5", "-3", "", "ab"}) {
        tap("gym-reps-value");
        enter(typed);
        EXPECT_EQ(shownText("gym-number-error"), "Введите целое число от 0") << typed.toStdString();
        tap("gym-number-cancel");
        EXPECT_EQ(setAt(0, 0).reps(), 8);
    }
    tap("gym-reps-value");
    // Spaces around the number are ignored.
    enter(" 10 ");
    EXPECT_EQ(setAt(0, 0).reps(), 10);
}

TEST_F(GymFocusTest, SidesAreEnteredApartAndAMissingOneHolds) {
    struct Case {
        std::optional<qint64> left;
        std::optional<qint64> right;
        QString hint;
        bool completes;
    };
    // Zero and a missing value mean different things: 0 says the side was skipped and lets the set
    // be completed, while an absent value holds it back until something is entered.
    const std::vector<Case> cases = {
        {0, 8, "Одна сторона пропущена", true},
        {8, std::nullopt, "Укажите обе стороны. Если пропустили одну, введите 0", false},
        {8, 7, "Коснитесь числа для ввода", true},
    };
    for (const Case& test : cases) {
        const WorkoutSet set({.kg = 20, .leftReps = test.left, .rightReps = test.right});
        show(workout({exercise("Выпады", {set})}));
        EXPECT_EQ(shownText("gym-hint"), test.hint);
        EXPECT_EQ(visible("gym-complete")->isEnabled(), test.completes) << test.hint.toStdString();
        EXPECT_FALSE(visible("gym-reps-value"));
        EXPECT_TRUE(visible("gym-left-value") && visible("gym-right-value"));
    }
    // Goes on from the last case, 8 left and 7 right. The tap raises only the right side, and the
    // total becomes 8 + 8 = 16.
    tap("gym-right-plus");
    EXPECT_EQ(setAt(0, 0).rightReps(), 8);
    EXPECT_EQ(setAt(0, 0).leftReps(), 8);
    EXPECT_EQ(setAt(0, 0).reps(), 16);
}

TEST_F(GymFocusTest, ABodyweightExerciseWaitsForTheSuggestedWeight) {
    const WorkoutExercise dips = exercise("Отжимания на брусьях", {plannedSet(0, 10)})
                                     .copyWith({.kind = LoadKind::bodyweight});
    show(workout({dips}));
    EXPECT_TRUE(findText(*window, "Ищем замер…"));
    EXPECT_FALSE(visible("gym-complete")->isEnabled());
    // An empty answer means no weight was found. It ends the wait and allows the set to be
    // completed, with a hint about the tonnage instead of a block.
    suggestion.complete(std::nullopt);
    settle();
    EXPECT_TRUE(findText(*window, "Вес тела, кг"));
    EXPECT_EQ(shownText("gym-hint"), "Без веса тела в тоннаж войдёт только отягощение");
    EXPECT_TRUE(visible("gym-complete")->isEnabled());
    // The updates that followed the answer did not ask again.
    EXPECT_EQ(asked, 1);
}

TEST_F(GymFocusTest, APairedWorkoutHandsTheTurnOverThenOffersTheFinish) {
    show(pairedWorkout({exercise("Жим", {doneSet()}, {plannedSet()})}));
    ASSERT_TRUE(visible("gym-turn"));
    EXPECT_TRUE(findText(*window, "Мой ход"));
    EXPECT_FALSE(visible("finishMarker"));
    EXPECT_EQ(static_cast<Button*>(visible("gym-onward"))->label(), "Передать ход");
    // Handing over reports both the turn and a selection: exercise 0 is chosen again because the
    // partner's set in it is still open. Once that set is done nobody has work left, and the
    // finish takes the place of the onward button.
    tap("gym-onward");
    EXPECT_EQ(turns, std::vector<bool>{true});
    EXPECT_EQ(selections, std::vector<int>{0});
    EXPECT_TRUE(findText(*window, "Напарник"));
    tap("gym-complete");
    EXPECT_TRUE(visible("finishMarker"));
    EXPECT_FALSE(visible("gym-onward"));
}

TEST_F(GymFocusTest, TheExerciseListMovesBetweenStations) {
    show(workout({exercise("Жим", {doneSet()}), exercise("Тяга"), exercise("Присед")}), 0);
    EXPECT_FALSE(visible("gym-previous")->isEnabled());
    EXPECT_TRUE(findText(*window, "Упражнение 1 из 3"));
    tap("gym-next-exercise");
    EXPECT_EQ(selections, std::vector<int>{1});
    tap("gym-pick");
    ASSERT_TRUE(visible("gym-pick-sheet"));
    EXPECT_TRUE(findText(*window, "Выполнено 1 из 1"));
    saveScreenshot("gym_focus_list", *window);
    // The keys count from 0, so this is the third and last exercise, where the button to the next
    // one goes off.
    tap("gym-pick-2");
    EXPECT_EQ(selections, (std::vector<int>{1, 2}));
    EXPECT_FALSE(visible("gym-next-exercise")->isEnabled());
    tap("gym-pick");
    tap("gym-pick-add");
    EXPECT_EQ(adds, 1);
}

} // namespace
} // namespace veltram::test

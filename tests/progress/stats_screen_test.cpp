/*
 * Tests the exercise charts page: what it plots for an exercise, metric and period, how its layout
 * follows the window's width, and how it is reached from the journal and from other features. Most
 * tests save a small history, push the page over a plain home page, wait until its worker has
 * answered, and read the result from texts found by key and from the chart's state. Workouts are
 * dated back from the current time, so periods of 30 and 90 days keep their meaning on any day.
 * The last tests look at the page before its charts have landed.
 */
#include "progress/stats_screen.h"

#include "engine/ui/list_tile.h"
#include "engine/ui/text.h"
#include "progress/detail_screen.h"
#include "tests/progress/progress_screen_views.h"
#include "tests/support/await.h"
#include "tests/support/time_zone.h"
#include "tests/support/widgets.h"
#include "tests/support/window_fixture.h"
#include "tests/workouts/live_workout_services.h"
#include "tests/workouts/workout_samples.h"
#include "workouts/workout_format.h"
#include "workouts/workout_journal_screen.h"
#include "workouts/workout_launch.h"
#include "workouts/workouts_feature.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

namespace veltram::test {
namespace {

using namespace std::chrono_literals;

// Holds the services and views one test needs, with the steps for opening the page and reading its
// fields. The history helper must run before the page opens, as the page is given its workouts
// when it is made.
class WorkoutStatsScreenTest : public WindowFixture {
protected:
    const ProgressScreenViews screenViews;

    // Awaits both the save and the finish, so the journal holds the workout on return. It takes an
    // exact start, which lets a test place a workout by its age.
    WorkoutSession finished(const QString& title, Instant start, QList<WorkoutExercise> exercises) {
        const WorkoutSession draft =
            WorkoutSession::start({.title = title, .now = start, .exercises = exercises});
        await(journal->saveDraft(draft));
        return await(journal->finish(draft.copyWith({.finishedAt = start + 1h})));
    }

    /// Three workouts of bench press and one of pull-ups, the newest four days ago.
    QList<WorkoutSession> history() {
        // Read once, so the ages are exact against each other: 10, 7, 5 and 4 days. The braces
        // evaluate their entries from left to right, which makes index 0 the oldest and 3 the
        // newest, and the tests rely on these indexes. Each entry is also written to the journal.
        const Instant now = platform::now();
        return {
            finished("Грудь", now - 240h, {exercise("Жим лёжа", {doneSet(80, 5), doneSet(80, 5)})}),
            finished("Грудь", now - 168h, {exercise("Жим лёжа", {doneSet(85, 5)})}),
            finished("Спина", now - 120h,
                     {WorkoutExercise({.name = "Подтягивания",
                                       .kind = LoadKind::bodyweight,
                                       .sets = {doneSet(0, 8)}})}),
            finished("Грудь", now - 96h,
                     {exercise("Жим лёжа", {doneSet(90, 3), doneSet(82.5, 5)})}),
        };
    }

    // The page goes over a home page and not in its place, so there is something beneath it to
    // return to. The options are copied into the builder.
    void openStats(WorkoutStatsOptions options, QSize size = {1280, 800}) {
        openPage(keyed("home"), size);
        pushPage<bool>(
            [options](const engine::TypedRoute<bool>& route) {
                return new WorkoutStatsScreen(*route.get(), options);
            },
            "/workout/charts");
        // The histories are made on a worker, which answers in its own time.
        ASSERT_TRUE(QTest::qWaitFor([this] { return screen() && screen()->counted(); }));
        settle();
    }

    // Null when there is no window or the page is not open, which lets the waits poll it from the
    // start and lets a test check that the page has closed.
    WorkoutStatsScreen* screen() const {
        return window ? window->findChild<WorkoutStatsScreen*>() : nullptr;
    }

    /// The label of a form field, which it paints and names its input by.
    QString fieldLabel(const QString& key) const {
        QWidget* field = visible(key);
        if (!field)
            return "(hidden)";
        // Takes the first named descendant. A hidden field gives «(hidden)» and a field without a
        // named input gives an empty text, so a failed comparison tells the two apart.
        for (const QWidget* child : field->findChildren<QWidget*>()) {
            if (!child->accessibleName().isEmpty())
                return child->accessibleName();
        }
        return {};
    }

    // Gives «(hidden)» too when the key belongs to a widget that is not a text, so a wrong key
    // fails the comparison instead of crashing the test.
    QString shown(const QString& key) const {
        auto* text = qobject_cast<engine::Text*>(visible(key));
        return text ? text->text() : QString("(hidden)");
    }

    /// Types as a user does, so that the field hears of it.
    static void type(QLineEdit* field, const QString& text) {
        // Clears what the field held, so a second search replaces the first and is not added to
        // it.
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Backspace);
        for (const QChar character : text) {
            // The character travels as the event's text with key 0, so the Cyrillic letters need
            // no key code.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(character));
            QApplication::sendEvent(field, &press);
        }
        settle();
    }

    /// Opens a choice field and picks the entry that reads so.
    void choose(const QString& field, const QString& entry) {
        click(visible(field));
        settle();
        engine::ListTile* found = nullptr;
        // Searches the top route alone, so a tile with the same title on the page beneath cannot
        // be picked. The title must match in full, and the last match is the one clicked.
        for (auto* tile : navigator().topRoute()->findChildren<engine::ListTile*>()) {
            if (tile->title() == entry)
                found = tile;
        }
        ASSERT_TRUE(found) << entry.toStdString();
        click(found);
        settle();
    }

    // Stands before the services, so it takes effect before they are built and is undone after
    // they are destroyed.
    ScopedTimeZone zone{"Europe/Berlin"};
    LiveWorkoutServices services;
    platform::ScopedService<WorkoutJournal>& journal = services.journal;
};

// Walks through one exercise from working weight to estimated maximum, then back one point and
// into that workout, with an editor given so that the workout opened can be edited.
TEST_F(WorkoutStatsScreenTest, TheBenchPressGoesToItsMaximumAndOpensTheChosenWorkout) {
    const QList<WorkoutSession> workouts = history();
    openStats({.workouts = workouts,
               .edit = finishedWorkoutEditor(*journal),
               .exerciseKey = workouts[0].exercises()[0].key()});
    ASSERT_TRUE(screen());
    EXPECT_TRUE(findText(*window, "График упражнений"));
    EXPECT_TRUE(findText(*window, "Жим лёжа"));
    EXPECT_TRUE(findText(*window, "Общий вес"));
    // At 5 repetitions the points are 80, 85 and 82.5 kg. The newest workout's 90 kg was lifted 3
    // times and does not count here, so the value is 82.5 and the change 82.5 − 85 = −2.5 kg.
    EXPECT_EQ(screen()->charts().reps(), 5);
    EXPECT_EQ(shown("chartValue"), "82,5 кг");
    EXPECT_EQ(shown("chartChange"), "−2,5 кг к прошлому результату");
    EXPECT_TRUE(visible("statsShare"));
    EXPECT_TRUE(visible("statsReps"));
    // Settings and chart side by side in a wide window.
    const QRect settings = rectIn(*window, visible("statsSettings"));
    const QRect chart = rectIn(*window, visible("statsChartCard"));
    EXPECT_EQ(settings.width(), 375);
    // QRect::right() is the last column inside the rectangle, so 1 more gives the edge and 20 the
    // gap between the cards.
    EXPECT_EQ(chart.left(), settings.right() + 1 + 20);
    EXPECT_EQ(settings.top(), chart.top());

    choose("statsMetric", "Расчётный 1ПМ");
    EXPECT_EQ(screen()->charts().metric(), WorkoutMetric::oneRepMax);
    // The estimate takes sets of any length into account, so the choice of repetitions goes away
    // with this metric.
    EXPECT_FALSE(visible("statsReps"));
    EXPECT_TRUE(visible("strengthGuide"));
    EXPECT_TRUE(findText(*window, "Примерный вес на одно повторение по лучшему подходу каждой "
                                  "тренировки"));
    // 90 × 3 gives 99, 82,5 × 5 gives 96,25: the stronger set counts.
    EXPECT_EQ(shown("chartValue"), "≈ 99 кг");
    EXPECT_EQ(shown("estimateSource"), "90 кг × 3 повт");
    saveScreenshot("workout_stats_estimate", *window);

    // The keyboard takes the selection back one workout; the plot says so.
    auto* plot = screen()->chart()->plot();
    plot->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Left);
    // The chart has three points, numbered from 0, and starts on the newest, 2. The pull-ups have
    // no point on it, so point 1 is the workout at index 1, whose 85 kg × 5 gives about 99.2.
    EXPECT_EQ(screen()->chart()->selected(), 1);
    EXPECT_EQ(shown("chartValue"), "≈ 99,2 кг");
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(plot);
    EXPECT_EQ(accessible->text(QAccessible::Name), "График по датам");
    EXPECT_EQ(accessible->text(QAccessible::Value),
              workoutDate(workouts[1].startedAt()) + ", 99,2 кг");

    // Opens the workout of the selected point and not the newest one, which is why the selection
    // was moved first.
    click(visible("chartOpen"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return visible("workoutDetail") != nullptr; }));
    auto* detail = window->findChild<WorkoutDetailScreen*>();
    EXPECT_EQ(detail->session().id(), workouts[1].id());
    EXPECT_TRUE(visible("detailEdit")) << "with the journal, the workout can be edited";
    EXPECT_FALSE(visible("detailRepeat"));
}

// Tells a change of data, which must keep the chart widget and its selection, from a change of
// period, which makes a new one.
TEST_F(WorkoutStatsScreenTest, AnEditTakenInKeepsTheChartAndItsSelection) {
    const QList<WorkoutSession> workouts = history();
    openStats({.workouts = workouts});
    WorkoutChart* chart = screen()->chart();
    // Selects a point other than the newest, so that a selection reset by the edit would be
    // noticed.
    chart->select(1);
    screen()->replaceSession(workouts[1].copyWith(
        {.exercises = QList<WorkoutExercise>{exercise("Жим лёжа", {doneSet(87.5, 5)})}}));
    settle();
    EXPECT_EQ(screen()->chart(), chart);
    EXPECT_EQ(chart->selected(), 1);
    EXPECT_EQ(shown("chartValue"), "87,5 кг");

    // Another period is another chart, which starts on the newest point.
    click(visible("statsPeriod30"));
    settle();
    // The old pointer is only compared here and must not be followed, as the page may have let
    // that chart go.
    EXPECT_NE(screen()->chart(), chart);
    // The bench press workouts are 10, 7 and 4 days old, so all three stay within 30 days and the
    // newest is point 2.
    EXPECT_EQ(screen()->chart()->selected(), 2);
    EXPECT_EQ(screen()->charts().period(), 30);
}

TEST_F(WorkoutStatsScreenTest, TheExerciseSheetSearchesAndChoosesABodyWeightExercise) {
    const QList<WorkoutSession> workouts = history();
    openStats({.workouts = workouts, .partialHistory = true});
    EXPECT_TRUE(findText(*window, "График учитывает только прочитанные тренировки"));
    // Chosen before the exercise is changed, so that the page holds a metric the pull-ups cannot
    // have and must move to another by itself.
    choose("statsMetric", "Расчётный 1ПМ");
    click(visible("statsExercise"));
    settle();
    auto* search = visible("exerciseSearch")->findChild<QLineEdit*>();
    ASSERT_TRUE(search);
    // Capitals against a title in small letters: the search takes no notice of case.
    type(search, "ЖИМ");
    QStringList rows;
    // Rows that do not match may remain as hidden widgets, so the visible ones are picked out.
    for (auto* row : window->findChildren<engine::ListTile*>("exerciseRow"))
        if (row->isVisible())
            rows.append(row->title());
    EXPECT_EQ(rows, QStringList{"Жим лёжа"});
    type(search, "штанга");
    EXPECT_TRUE(visible("exerciseNone"));
    type(search, "подтяг");
    click(visible("exerciseRow"));
    settle();
    EXPECT_EQ(screen()->charts().chosen()->exercise.name(), "Подтягивания");
    // The pull-ups were done with 0 kg added, so repetitions are what there is to plot, and the
    // estimate is missing from the metrics offered below.
    EXPECT_EQ(screen()->charts().metric(), WorkoutMetric::reps);
    EXPECT_TRUE(findText(*window, "Дополнительный вес"));
    // Without the estimate on offer for body weight.
    click(visible("statsMetric"));
    settle();
    QStringList offered;
    for (auto* tile : navigator().topRoute()->findChildren<engine::ListTile*>())
        offered.append(tile->title());
    EXPECT_EQ(offered, (QStringList{"Рабочий вес", "Повторы с весом", "Тоннаж"}));
}

// Opens the page in a very narrow window and widens it in place, so the titles and labels have to
// change on a resize and not just when the page is made.
TEST_F(WorkoutStatsScreenTest, ANarrowWindowShortensTheTitleAndTheFields) {
    const QList<WorkoutSession> workouts = history();
    openStats({.workouts = workouts}, {280, 800});
    EXPECT_TRUE(findText(*window, "График"));
    EXPECT_FALSE(findText(*window, "График упражнений"));
    EXPECT_TRUE(findText(*window, "Вес"));
    EXPECT_EQ(fieldLabel("statsReps"), "Повторы");
    const QRect settings = rectIn(*window, visible("statsSettings"));
    const QRect chart = rectIn(*window, visible("statsChartCard"));
    // In one column the chart stands below the settings, while the wide window puts them side by
    // side with equal tops.
    EXPECT_GE(chart.top(), settings.bottom() + 12);
    saveScreenshot("workout_stats_narrow", *window);
    resize(900, 800);
    settle();
    EXPECT_TRUE(findText(*window, "График упражнений"));
    EXPECT_EQ(fieldLabel("statsReps"), "Повторений в подходе");
    EXPECT_LE(rectIn(*window, visible("statsSettings")).width(), 760);
    saveScreenshot("workout_stats_medium", *window);
}

// One workout 60 days old: outside 30 days and inside 90, so moving between the two periods
// removes its point and brings it back.
TEST_F(WorkoutStatsScreenTest, APeriodWithoutPointsHidesTheShareAction) {
    const WorkoutSession old =
        finished("Грудь", platform::now() - 24h * 60, {exercise("Жим лёжа", {doneSet(80, 5)})});
    openStats({.workouts = {old}});
    EXPECT_TRUE(visible("statsShare"));
    click(visible("statsPeriod30"));
    settle();
    EXPECT_FALSE(visible("statsShare"));
    EXPECT_EQ(shown("chartEmpty"), "За выбранный период подходов с такими параметрами нет");
    click(visible("statsPeriod90"));
    settle();
    EXPECT_TRUE(visible("statsShare"));
    EXPECT_EQ(shown("chartValue"), "80 кг");
}

TEST_F(WorkoutStatsScreenTest, WithoutWorkingSetsThereIsOnlyTheEmptyCard) {
    // The workout is finished but its one set was merely planned, so it leaves nothing to plot. It
    // goes to the page directly and is not saved.
    const Instant start = platform::now() - 24h;
    const WorkoutSession planned = workout({exercise("Жим", {plannedSet()})})
                                       .copyWith({.startedAt = start, .finishedAt = start + 1h});
    openStats({.workouts = {planned}});
    EXPECT_TRUE(visible("statsEmpty"));
    EXPECT_TRUE(findText(*window, "График появится после первой тренировки с выполненными "
                                  "рабочими подходами"));
    EXPECT_FALSE(visible("statsShare"));
    EXPECT_FALSE(visible("workoutChart"));
}

// The returned list is dropped on purpose: the journal reads the workouts that the call has saved.
TEST_F(WorkoutStatsScreenTest, TheJournalsTileOpensTheCharts) {
    history();
    openPage([](QWidget*) { return new WorkoutJournalScreen; }, {1000, 800});
    LiveWorkout::bind(navigator(), &services.live);
    services.live.start();
    ASSERT_TRUE(QTest::qWaitFor([this] {
        auto* journalScreen = window->findChild<WorkoutJournalScreen*>();
        return journalScreen && !journalScreen->busy() && visible("charts");
    }));
    settle();
    click(visible("charts"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return screen() && screen()->counted(); }));
    settle();
    // The page gets the whole journal, all 4 workouts, and starts on the bench press because it
    // was done last, 4 days ago against 5 for the pull-ups.
    EXPECT_EQ(screen()->charts().sessions().size(), 4);
    EXPECT_EQ(screen()->charts().chosen()->exercise.name(), "Жим лёжа");
    EXPECT_TRUE(visible("workoutChart"));
}

// Goes through the installed service, as a feature outside the statistics would, and gives no
// editor, so the workout opened from the chart offers no editing.
TEST_F(WorkoutStatsScreenTest, OtherFeaturesOpenTheChartsOfAnExerciseWithoutEditing) {
    const QList<WorkoutSession> workouts = history();
    openPage(keyed("records"), {1280, 800});
    // The call lasts as long as the page, so it is set going without being awaited. The key is
    // that of the pull-ups, which shows that the exercise asked for wins over the one done last.
    spawn(platform::service<ProgressViews>().showStats(
        visible("records"),
        {.workouts = workouts, .exerciseKey = workouts[2].exercises()[0].key()}));
    ASSERT_TRUE(QTest::qWaitFor([this] { return screen() && screen()->counted(); }));
    settle();
    EXPECT_EQ(screen()->charts().chosen()->exercise.name(), "Подтягивания");
    EXPECT_EQ(screen()->charts().metric(), WorkoutMetric::reps);
    click(visible("chartOpen"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return visible("workoutDetail") != nullptr; }));
    EXPECT_FALSE(visible("detailEdit"));
}

TEST_F(WorkoutStatsScreenTest, ThePageShowsBeforeItsHistoriesLandAndMayCloseMeanwhile) {
    const QList<WorkoutSession> workouts = history();
    openPage(keyed("home"));
    // Unlike openStats this does not wait for the count, so the page can be seen, and closed,
    // while its worker is still busy.
    const auto open = [&] {
        pushPage<bool>(
            [workouts](const engine::TypedRoute<bool>& route) {
                return new WorkoutStatsScreen(*route.get(), {.workouts = workouts});
            },
            "/workout/charts");
    };

    // Closed before its worker has answered: what comes back later finds nothing to touch.
    open();
    ASSERT_TRUE(screen());
    EXPECT_FALSE(screen()->counted());
    navigator().pop();
    settle();
    EXPECT_FALSE(screen());

    // The worker's answer reaches the page through the event loop, so until it turns the page
    // has only its bar and the progress card.
    open();
    ASSERT_TRUE(screen());
    EXPECT_FALSE(screen()->counted());
    EXPECT_TRUE(screen()->charts().histories().isEmpty());
    EXPECT_TRUE(screen()->findChild<QWidget*>("statsCounting"));
    EXPECT_FALSE(screen()->findChild<QWidget*>("statsSettings"));
    EXPECT_FALSE(screen()->findChild<QWidget*>("statsEmpty"));
    // The share button exists but is hidden. Asking about visibility relative to the screen gives
    // the button's own state even if the page has not been shown yet; a plain isVisible() would
    // then be false for any widget.
    EXPECT_FALSE(screen()->findChild<QWidget*>("statsShare")->isVisibleTo(screen()));
    saveScreenshot("workout_stats_counting", *window);
    // The worker answers in its own time: wait for it, not for a number of turns.
    ASSERT_TRUE(waitUntil([&] { return screen()->counted(); }));
    settle();
    EXPECT_FALSE(screen()->findChild<QWidget*>("statsCounting"));
    EXPECT_TRUE(visible("statsSettings"));
    EXPECT_TRUE(visible("statsShare"));
    // Four workouts make two histories, one per exercise: the bench press and the pull-ups.
    EXPECT_EQ(screen()->charts().histories().size(), 2);
    EXPECT_EQ(screen()->charts().chosen()->exercise.name(), "Жим лёжа") << "the one done last";

    // An edit is counted on a worker too; the page keeps its chart meanwhile and closes safely.
    screen()->replaceSession(workouts[3].copyWith({.title = "Жим"}));
    EXPECT_TRUE(visible("statsSettings"));
    // Closes the page while the edit may still be on its worker, the second moment at which an
    // answer can come back to a page that is gone.
    navigator().pop();
    settle();
    EXPECT_FALSE(screen());
}

TEST_F(WorkoutStatsScreenTest, TheProgressCardIsReadOutAsItShows) {
    openStats({.workouts = history()});
    // The page is open and its charts landed; what was read out meanwhile is the card's text.
    const auto* status = window->findChild<QWidget*>("veltramLiveStatus");
    // The status belongs to the window and not to the page, so its text outlasts the progress card
    // that it was read from.
    ASSERT_TRUE(status);
    EXPECT_EQ(status->accessibleName(), "Строим графики");
}

} // namespace
} // namespace veltram::test

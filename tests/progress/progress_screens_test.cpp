/*
 * Drives the statistics screens in a real window against a live journal: workouts are saved
 * through the services, a page is opened and tapped by widget key, and the texts, geometry and
 * state it then shows are compared. Sums and records reach a page through the event loop, so a
 * test either waits for the page to say it has counted or checks it before the loop turns. The
 * expected dates and periods rest on the clock and time zone the fixture pins, so a changed date
 * must be weighed against Wednesday 19 March 2025. The last test needs no window and checks the
 * rules for muscle levels, ranking, share text and date ranges directly.
 */
#include "data/calendar_dates.h"
#include "engine/runtime/errors.h"
#include "engine/ui/lazy_list.h"
#include "engine/ui/tappable.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "progress/coach_report_dialog.h"
#include "progress/day_range_picker.h"
#include "progress/detail_screen.h"
#include "progress/muscle_map_screen.h"
#include "progress/review_screen.h"
#include "tests/progress/progress_screen_views.h"
#include "tests/support/await.h"
#include "tests/support/time_zone.h"
#include "tests/support/widgets.h"
#include "tests/support/window_fixture.h"
#include "tests/workouts/live_workout_services.h"
#include "tests/workouts/workout_samples.h"
#include "workouts/journal_program_page.h"
#include "workouts/workout_format.h"
#include "workouts/workout_journal_screen.h"
#include "workouts/workout_launch.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>

namespace veltram::test {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;

// Gives each test its own services, clock and installed views. Workouts must be finished before
// the journal is opened, since openJournal waits for a card to show.
class WorkoutProgressScreensTest : public WindowFixture {
protected:
    const ProgressScreenViews screenViews;

    // Periods are counted back from this day: the last 7 days are 13 to 19 March and the 7 before
    // them 6 to 12 March, which is what the report test expects to read.
    void SetUp() override {
        // Wednesday 19 March 2025.
        services.clock->set(Instant::fromLocal({2025, 3, 19}, {18, 0}));
    }

    // Saves the draft and then finishes it, awaiting both, so the journal already holds the
    // workout when this returns. The start is 10:00 local time on the given day and the end an
    // hour later; two calls for one day would give workouts with the same start.
    WorkoutSession finished(const QString& title, QDate day, QList<WorkoutExercise> exercises) {
        const Instant start = Instant::fromLocal(day, {10, 0});
        const WorkoutSession draft =
            WorkoutSession::start({.title = title, .now = start, .exercises = exercises});
        await(journal->saveDraft(draft));
        return await(journal->finish(draft.copyWith({.finishedAt = start + 1h})));
    }

    // Waits for the journal to be idle and for at least one card, so with an empty journal this
    // would run into the timeout. A failed ASSERT here leaves the helper alone, and the calling
    // test goes on.
    void openJournal() {
        openPage([](QWidget*) { return new WorkoutJournalScreen; }, {1000, 800});
        ASSERT_TRUE(QTest::qWaitFor([this] {
            auto* screen = window->findChild<WorkoutJournalScreen*>();
            return screen && !screen->busy() && visible("journalCardTitle");
        }));
        settle();
    }

    // Looks for a part of the text among labels that are visible in Qt's sense, which includes
    // those scrolled out of view. Because a part is enough, the strings looked for must be long
    // enough not to turn up inside another label.
    bool shows(const QString& part) const {
        for (const engine::Text* text : window->findChildren<engine::Text*>())
            if (text->isVisible() && text->text().contains(part))
                return true;
        return false;
    }

    // Waits for the control, brings it into view and clicks it, then lets the window settle, so
    // the caller can check the result on the next line unless a worker has to answer first.
    void tap(const QString& key) {
        QWidget* target = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (target = visible(key)) != nullptr; })) << key;
        scrollTo(target);
        settle();
        // What the loop did meanwhile may have built the page again (a journal read coming back),
        // so the control is looked for anew, and clicked with no turn of the loop between.
        ASSERT_TRUE(QTest::qWaitFor([&] { return (target = visible(key)) != nullptr; })) << key;
        scrollTo(target);
        click(target);
        settle();
    }

    // Climbs from the target to the nearest scroll area and scrolls that one alone; an outer area
    // around it stays where it is. Without a scroll area above the target nothing happens.
    static void scrollTo(QWidget* target) {
        for (QWidget* up = target; up; up = up->parentWidget()) {
            if (auto* area = qobject_cast<QScrollArea*>(up)) {
                area->ensureWidgetVisible(target);
                break;
            }
        }
    }

    // Declared before the services because members are built in order and destroyed in reverse:
    // the zone is in force while the services are made and until they are gone, and local dates
    // mean the same day on any machine.
    const ScopedTimeZone berlin{"Europe/Berlin"};
    LiveWorkoutServices services;
    platform::ScopedService<WorkoutJournal>& journal = services.journal;
};

// Compares the review tile with the muscle map tool beside it twice, at rest and while the delete
// question is open, so that the two must dim together rather than match a fixed colour at rest.
TEST_F(WorkoutProgressScreensTest, TheReviewStepsBackWithTheToolsWhileTheJournalAsks) {
    for (int day = 2; day >= 1; --day)
        finished("День " + QString::number(day), QDate(2025, 3, 19).addDays(-day),
                 {exercise("Жим лёжа", {doneSet(60, 8)})});
    openJournal();
    // The cast is unchecked, so the key must name a visible Tappable; the assertion on both tiles
    // comes before the first use for that reason.
    const auto border = [this](const QString& key) {
        return static_cast<engine::Tappable*>(visible(key))->surface().border.color;
    };
    // The brightest pixel of the arrow, drawn alone.
    const auto arrow = [this] {
        const QImage drawn = visible("reviewChevron")->grab().toImage();
        int brightest = 0;
        // Weighting the grey by the alpha makes a transparent pixel count as 0 and a half
        // transparent one as half as bright, so dimming by colour and dimming by opacity both
        // lower the result. Opaque white gives 255 × 255 = 65025.
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                brightest =
                    std::max(brightest, qGray(drawn.pixel(x, y)) * qAlpha(drawn.pixel(x, y)));
        return brightest;
    };
    ASSERT_TRUE(visible("reviewTile") && visible("muscleMap"));
    EXPECT_EQ(border("reviewTile"), border("muscleMap"));
    // Measured before the question opens, since the later check is relative: the dimmed arrow must
    // have less than half this brightness.
    const int idleArrow = arrow();

    // The question is left unanswered, because the tools are disabled for as long as the journal
    // asks.
    click(visible("deleteEntry"));
    settle();
    ASSERT_TRUE(findText(*window, "Удалить тренировку?"));
    EXPECT_FALSE(visible("reviewTile")->isEnabled());
    EXPECT_EQ(border("reviewTile"), border("muscleMap")) << "as dim as the tools beside it";
    EXPECT_EQ(border("reviewTile"), engine::colorScheme().outlineVariant);
    EXPECT_LT(arrow(), idleArrow / 2);
}

// Goes through the search, then the filters, then a card. Each step undoes the one before it, as
// the list is narrowed by search and filter together.
TEST_F(WorkoutProgressScreensTest, TheReviewFiltersAndSearchesItsExercises) {
    const QStringList names{"Жим лёжа", "Тяга штанги в наклоне", "Присед", "Подтягивания",
                            "Жим гантелей сидя"};
    // The squat alone grows: day 3 gives 60 + 10 − 3 = 67 kg, day 2 gives 68 and day 1 gives 69,
    // while the other four stay at 60 kg. That is what makes it the exercise the progress filter
    // keeps and the bench press one it drops.
    for (int day = 3; day >= 1; --day) {
        QList<WorkoutExercise> exercises;
        for (const QString& name : names)
            exercises.append(exercise(name, {doneSet(60 + (name == "Присед" ? 10 - day : 0), 8)}));
        finished("День " + QString::number(day), QDate(2025, 3, 19).addDays(-day), exercises);
    }
    openJournal();
    ASSERT_TRUE(visible("reviewTile"));
    EXPECT_TRUE(shows("28 дней · по первым рабочим подходам"));
    tap("reviewTile");
    ASSERT_TRUE(QTest::qWaitFor([this] { return visible("workoutReview") != nullptr; }));
    saveScreenshot("workout_review", *window);
    EXPECT_TRUE(shows("Нагрузка за 7 дней"));
    EXPECT_TRUE(shows("После подхода нажмите «Усилие»"));
    auto* search = qobject_cast<engine::TextField*>(visible("reviewSearch"));
    ASSERT_TRUE(search) << "five exercises bring the search";
    search->editor()->setFocus();
    QInputMethodEvent typed;
    // The spaces around the words, the capitals and the plain Е in place of Ё are deliberate: the
    // search has to find «Жим лёжа» all the same. An input method event delivers the whole text in
    // one piece.
    typed.setCommitString("  ЖИМ ЛЕЖА ");
    QApplication::sendEvent(search->editor(), &typed);
    settle();
    // Counts the visible cards as all cards less the hidden ones, since a card that is filtered
    // out may still exist as a widget.
    EXPECT_EQ(window->findChildren<QWidget*>(QRegularExpression("^movement_")).size()
                  - std::ranges::count_if(
                      window->findChildren<QWidget*>(QRegularExpression("^movement_")),
                      [](QWidget* card) { return !card->isVisible(); }),
              1);
    // The search goes first, or its text would still hold back the squat when the progress filter
    // is chosen.
    tap("reviewSearchClear");
    tap("filter_Прогресс");
    EXPECT_TRUE(visible("movement_" + exercise("Присед").key()));
    EXPECT_FALSE(visible("movement_" + exercise("Жим лёжа").key()));
    // No exercise here is recovering, so this filter empties the list; the next tap returns to all
    // of them, which brings back the card to be opened.
    tap("filter_Восстановление");
    EXPECT_TRUE(shows("Пока нет упражнений с такой динамикой"));
    tap("filter_Все");
    tap("movement_" + exercise("Присед").key());
    // Both the review and the journal have to go out of sight: finding the exercise's name alone
    // would prove little, as the review's own card carries it too.
    ASSERT_TRUE(QTest::qWaitFor([this] { return visible("workoutReview") == nullptr; }));
    EXPECT_TRUE(QTest::qWaitFor([this] { return shows("Присед") && !visible("workoutJournal"); }))
        << "the charts open on the exercise";
}

// Builds the history in memory and hands the review straight to the screen, so no journal read can
// rebuild the page while the list's cards are being counted.
TEST_F(WorkoutProgressScreensTest, TheReviewMakesTheCardsNearTheViewAndReachesTheLast) {
    // Forty exercises in the last days: the page makes the first cards at once and the others as
    // they come near, and the search still finds one that was never made.
    QList<WorkoutSession> history;
    for (int day = 1; day <= 4; ++day) {
        const Instant start = Instant::fromLocal(QDate(2025, 3, 19).addDays(-day), {10, 0});
        QList<WorkoutExercise> exercises;
        for (int number = 0; number < 40; ++number)
            exercises.append(exercise("Упражнение " + QString::number(number), {doneSet(50, 8)}));
        // The loop runs from yesterday backwards and prepends, so the history ends up oldest
        // first: 15, 16, 17 and 18 March.
        history.prepend(WorkoutSession::start({.now = start, .exercises = exercises})
                            .copyWith({.finishedAt = start + 1h}));
    }
    const WorkoutReview review = WorkoutReview::from(history, services.clock->now());
    ASSERT_EQ(review.reviews().size(), 40);
    openPage([review](QWidget*) { return new WorkoutReviewScreen(review, {}, {}); }, {900, 700});
    auto* cards = window->findChild<engine::LazyList*>("reviewCards");
    ASSERT_TRUE(cards);
    ASSERT_TRUE(QTest::qWaitFor([cards] { return !cards->builtEntries().empty(); }));
    settle();
    EXPECT_EQ(cards->count(), 40);
    // A loose bound, as the number made depends on the window and the height of a card. It need
    // only show that the list did not make all 40.
    EXPECT_LT(cards->builtEntries().size(), 20u);
    // The last key is taken from the function that orders the cards, since the card at the end
    // need not be the exercise with the highest number.
    const QString lastKey =
        workoutReviewShown(review, WorkoutReviewFilter::all, {}).last()->history().exercise.key();
    // Looks for the widget itself and not for a visible one: a card that was made and then hidden
    // would have to fail here.
    EXPECT_FALSE(window->findChild<QWidget*>("movement_" + lastKey));
    // Entries are counted from 0, so 39 is the last of the 40.
    EXPECT_TRUE(cards->reveal(39));
    EXPECT_TRUE(QTest::qWaitFor([&] { return visible("movement_" + lastKey) != nullptr; }));

    auto* search = qobject_cast<engine::TextField*>(visible("reviewSearch"));
    ASSERT_TRUE(search);
    search->editor()->setFocus();
    QInputMethodEvent typed;
    // One match among the 40: the text found must hold «упражнение 7» in one piece, and in numbers
    // 17, 27 and 37 another digit stands before the 7.
    typed.setCommitString("упражнение 7");
    QApplication::sendEvent(search->editor(), &typed);
    settle();
    EXPECT_EQ(cards->count(), 1);
    EXPECT_TRUE(QTest::qWaitFor(
        [this] { return visible("movement_" + exercise("Упражнение 7").key()) != nullptr; }));
    EXPECT_FALSE(visible("reviewEmpty"));
    typed.setCommitString("нет такого");
    // A commit replaces the selected text. Without the selection the new words would be added to
    // the earlier search instead of taking its place.
    search->editor()->selectAll();
    QApplication::sendEvent(search->editor(), &typed);
    settle();
    EXPECT_EQ(cards->count(), 0);
    EXPECT_TRUE(visible("reviewEmpty"));
    EXPECT_TRUE(shows("По этому запросу упражнений нет"));
}

// Follows one open report through three periods. The workouts are placed so that one lies in the
// last 7 days, one in the 7 before them, and one over a year back.
TEST_F(WorkoutProgressScreensTest, TheReportChangesItsPeriodAndComparesTheLoad) {
    // Two sets of 85 × 8 make 1360 kg and the single set of 80 × 8 makes 640 kg, hence the
    // comparison further down: one set more and 1360 − 640 = 720 kg more.
    finished("Грудь", {2025, 3, 18}, {exercise("Жим лёжа", {doneSet(85, 8), doneSet(85, 8)})});
    finished("Грудь", {2025, 3, 10}, {exercise("Жим лёжа", {doneSet(80, 8)})});
    // Outside both compared weeks, so it leaves their sums alone; it is there to set the
    // calendar's earliest day and to bring the count over the custom dates to 3.
    finished("Старая", {2024, 1, 10}, {exercise("Присед", {doneSet(100, 5)})});
    openJournal();
    tap("shareWeek");
    ASSERT_TRUE(QTest::qWaitFor([this] { return visible("workoutReport") != nullptr; }));
    EXPECT_TRUE(shows("Неделя тренеру"));
    EXPECT_TRUE(shows("Последние 7 дней"));
    EXPECT_FALSE(visible("reportComparison"));
    tap("compareLoad");
    ASSERT_TRUE(visible("reportComparison"));
    EXPECT_TRUE(shows("Для сравнения · 6 мар — 12 мар 2025"));
    EXPECT_TRUE(shows("Раньше → сейчас"));
    EXPECT_TRUE(shows("К предыдущим 7 дням · +1 подх · +720 кг"));
    saveScreenshot("workout_report", *window);

    // "Эта неделя" on a Wednesday: three days, compared with the same weekdays before.
    tap("reportPeriod");
    tap("period_1");
    // The title changes from the weekly one with the period, which makes it a sign that the report
    // was built again before the comparison is read.
    ASSERT_TRUE(QTest::qWaitFor([this] { return shows("Отчёт тренеру"); }));
    EXPECT_TRUE(visible("reportComparison")) << "the fold stays open";
    // Monday 17 to Wednesday 19 March is set against Monday 10 to Wednesday 12 March, not against
    // the whole week before.
    EXPECT_TRUE(shows("Для сравнения · 10 мар — 12 мар 2025"));

    // "Свои даты" reaches back to the oldest workout, more than a year ago.
    tap("reportPeriod");
    tap("period_5");
    auto* calendar = qobject_cast<QCalendarWidget*>(visible("rangeCalendar"));
    ASSERT_TRUE(calendar);
    EXPECT_EQ(calendar->minimumDate(), QDate(2024, 1, 10));
    EXPECT_EQ(calendar->maximumDate(), QDate(2025, 3, 19));
    // The signal stands in for clicks on day cells, which have no key to tap by. The first day
    // sets the start of the range and the second its end.
    emit calendar->clicked(QDate(2024, 1, 10));
    emit calendar->clicked(QDate(2025, 3, 19));
    tap("rangeConfirm");
    ASSERT_TRUE(QTest::qWaitFor([this] { return shows("10 янв 2024 — 19 мар 2025"); }));
    EXPECT_TRUE(shows("Завершено тренировок — 3"));
    EXPECT_TRUE(shows("Свои даты"));

    // A cancelled range keeps the report.
    tap("reportPeriod");
    tap("period_5");
    tap("rangeCancel");
    EXPECT_TRUE(shows("Завершено тренировок — 3"));
}

// The two workouts are dated around the periods used below: both fall in the month, 18 March alone
// in the week, and neither in 2 to 17 March, which misses each of them by one day.
TEST_F(WorkoutProgressScreensTest, TheMuscleMapRanksSelectsAndCountsThePeriod) {
    finished("Грудь", {2025, 3, 18},
             {exercise("Жим лёжа", {doneSet(), doneSet(), doneSet(), doneSet()})});
    finished("Ноги", {2025, 3, 1}, {exercise("Присед", {doneSet(), doneSet()})});
    openJournal();
    tap("muscleMap");
    ASSERT_TRUE(QTest::qWaitFor([this] { return visible("workoutMuscles") != nullptr; }));
    auto* screen = window->findChild<WorkoutMuscleScreen*>();
    ASSERT_TRUE(screen);
    // The sums come from a worker, so the page can be on screen before its summary is filled;
    // reading it without this wait could find no workouts.
    ASSERT_TRUE(QTest::qWaitFor([screen] { return screen->counted(); }));
    settle();
    EXPECT_EQ(screen->period(), WorkoutMusclePeriod::month);
    EXPECT_EQ(screen->summary().workouts(), 2);
    EXPECT_TRUE(shows("Подходов · 4"));
    EXPECT_TRUE(visible("shareMuscles"));
    saveScreenshot("workout_muscles", *window);

    // Tapping a group in the list opens its details there, and tapping it once more clears the
    // selection.
    tap("group_chest");
    EXPECT_EQ(screen->selected(), MuscleGroup::chest);
    EXPECT_TRUE(screen->detailsInList());
    EXPECT_TRUE(shows("Основная работа · 4 × 1"));
    EXPECT_TRUE(shows("Середина груди · 4"));
    EXPECT_TRUE(visible("region_upperChest"));
    tap("group_chest");
    EXPECT_FALSE(screen->selected());

    // A selection made on the figures shows its details outside the list, unlike the tap above.
    screen->selectOnFigures(MuscleGroup::triceps);
    settle();
    EXPECT_FALSE(screen->detailsInList());
    EXPECT_TRUE(shows("Трицепсы · подходов 2 · упражнений 1"));
    // Four sets of bench press count half each for the triceps, 4 × 0.5 = 2, which is the number
    // of sets in the line before. For the chest the same sets count in full.
    EXPECT_TRUE(shows("Вспомогательная работа · 4 × 0,5"));

    tap("musclePeriod");
    tap("muscles_period_0");
    EXPECT_EQ(screen->period(), WorkoutMusclePeriod::week);
    EXPECT_FALSE(screen->selected()) << "a new period clears the selection";
    // Choosing the period starts another count, so the summary must be waited for again; the 1
    // March workout then drops out.
    ASSERT_TRUE(QTest::qWaitFor([screen] { return screen->counted(); }));
    EXPECT_EQ(screen->summary().workouts(), 1);

    // Cancelling the picker keeps the period.
    tap("musclePeriod");
    tap("muscles_period_4");
    tap("rangeCancel");
    EXPECT_EQ(screen->period(), WorkoutMusclePeriod::week);

    // Set directly rather than through the calendar, since the choice of days is not what is
    // tested here.
    screen->setPeriod(WorkoutMusclePeriod::custom, WorkoutDayRange{{2025, 3, 2}, {2025, 3, 17}});
    ASSERT_TRUE(QTest::qWaitFor([screen] { return screen->counted(); }));
    settle();
    EXPECT_EQ(screen->summary().workouts(), 0);
    EXPECT_TRUE(shows("За этот период нет завершённых тренировок с рабочими подходами"));
    // With no sets in the period there is nothing to share, and the action goes away while the
    // period itself stays readable.
    EXPECT_FALSE(visible("shareMuscles"));
    EXPECT_TRUE(shows("02.03.2025 – 17.03.2025"));
}

// Replaces the page that opens a program with one that records the calls, to check which programs
// the map asks for and on which day.
TEST_F(WorkoutProgressScreensTest, TheMuscleMapOpensTheProgramsOfAGroupOnTheInstalledPage) {
    struct Page final : JournalProgramPage {
        QStringList opened;
        QList<QDate> days;
        // Ends at once and shows nothing, so the map stays on top and the next tap can follow. The
        // program is taken by value, which gives the coroutine its own copy.
        Task<> open(const QWidget*, TrainingProgram program, QDate day) override {
            opened.append(program.id());
            days.append(day);
            co_return;
        }
    };
    // Installed before the journal opens and held until the test ends; the views then reach this
    // page through the service.
    const platform::ScopedService<JournalProgramPage, Page> page;
    finished("Грудь", {2025, 3, 18}, {exercise("Жим лёжа", {doneSet(), doneSet()})});
    openJournal();
    tap("muscleMap");
    ASSERT_TRUE(QTest::qWaitFor([this] { return visible("workoutMuscles") != nullptr; }));
    auto* map = window->findChild<WorkoutMuscleScreen*>();
    ASSERT_TRUE(map);
    ASSERT_TRUE(QTest::qWaitFor([map] { return map->counted(); }));
    settle();
    tap("group_chest");
    tap("groupProgram");
    // Waiting for the first call before tapping the region fixes the order of the recorded ids
    // compared below.
    ASSERT_TRUE(QTest::qWaitFor([&page] { return page->opened.size() == 1; }));
    tap("region_upperChest");
    ASSERT_TRUE(QTest::qWaitFor([&page] { return page->opened.size() == 2; }));
    EXPECT_EQ(page->opened, QStringList({"local-focus-chest", "local-focus-region-upperChest"}));
    EXPECT_EQ(page->days, QList<QDate>(2, QDate(2025, 3, 19))) << "started on the day shown";
    EXPECT_TRUE(visible("workoutMuscles")) << "the map stays under the program's page";
}

// Follows the records of one page through three states: the workout as opened, a save, and a
// second save made before the first one's records have come. The weights make each state's gain
// differ: 65, 70 and 72.5 kg against 60 give +5, +10 and +12.5 kg.
TEST_F(WorkoutProgressScreensTest,
       TheSummaryShowsTheWorkoutBeforeItsRecordsAndOnlyThoseOfTheSaved) {
    const WorkoutSession before =
        finished("Грудь", {2025, 3, 14}, {exercise("Жим лёжа", {doneSet(60, 8)})});
    const WorkoutSession shown =
        finished("Грудь", {2025, 3, 18}, {exercise("Жим лёжа", {doneSet(65, 8)})});
    const QList<WorkoutSession> history{shown, before};
    // Stands for an edit of the same workout: the copy replaces the exercises and leaves the other
    // fields as they were.
    const auto pressing = [&shown](double kg) {
        return shown.copyWith({.exercises = QList{exercise("Жим лёжа", {doneSet(kg, 8)})}});
    };
    openPage(keyed("home"), {1000, 800});
    // The edit action is needed later as the mark whose position must not move; the page is given
    // the editor so that it shows one.
    const FinishedWorkoutEditor editor = finishedWorkoutEditor(*journal);
    pushPage<WorkoutSession>(
        [&](const engine::TypedRoute<WorkoutSession>& route) {
            return new WorkoutDetailScreen(route,
                                           {.workout = shown, .history = history, .edit = editor});
        },
        "/workout/detail");
    auto* screen = window->findChild<WorkoutDetailScreen*>();
    ASSERT_TRUE(screen);

    // The records come from a worker through the event loop: until it turns, the workout shows
    // with its actions, and nothing of a comparison.
    EXPECT_FALSE(screen->highlightsCounted());
    // 65 kg × 8 = 520 kg, the workout's own tonnage, which needs no history and so can show before
    // the comparison.
    EXPECT_TRUE(shows(workoutNumber(520) + " кг"));
    EXPECT_TRUE(visible("detailEdit"));
    EXPECT_FALSE(shows("Личные рекорды"));
    EXPECT_FALSE(visible("detailComparisonsToggle"));
    ASSERT_TRUE(waitUntil([&] { return screen->highlightsCounted(); }));
    settle();
    EXPECT_TRUE(shows("Личные рекорды"));
    EXPECT_TRUE(shows("+5 кг"));
    EXPECT_TRUE(visible("detailComparisonsToggle"));

    // A save shows the saved workout at once, without the records of the one before it, which
    // keep their room meanwhile so that the actions stay where they stood.
    const int actions = rectIn(*window, visible("detailEdit")).top();
    // No turn of the loop may come between this call and the checks after it, or the new records
    // could land first.
    screen->showSaved(pressing(70));
    EXPECT_FALSE(screen->highlightsCounted());
    EXPECT_TRUE(shows(workoutNumber(560) + " кг"));
    EXPECT_FALSE(shows("+5 кг")) << "those of the workout before the save go with it";
    EXPECT_FALSE(shows("Личные рекорды"));
    // Delivers the pending layout requests and no other events. Settling here would also let the
    // worker's answer in, and the state before the records could no longer be measured.
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_EQ(rectIn(*window, visible("detailEdit")).top(), actions);

    // Saved again while the first save's records are counted: only the last saved workout's
    // records ever show.
    screen->showSaved(pressing(72.5));
    // Looked at on each round of the wait, because a stale record might show briefly and be gone
    // by the end. «+12,5 кг» contains neither of the two texts, so the right answer does not trip
    // it.
    bool stale = false;
    ASSERT_TRUE(waitUntil([&] {
        stale = stale || shows("+5 кг") || shows("+10 кг");
        return screen->highlightsCounted();
    }));
    settle();
    EXPECT_FALSE(stale);
    EXPECT_TRUE(shows("+12,5 кг"));
    // 72.5 kg × 8 = 580 kg, so the page holds the workout of the second save and not the 560 kg of
    // the first.
    EXPECT_EQ(screen->session().totals().tonnage, 580);
    EXPECT_EQ(rectIn(*window, visible("detailEdit")).top(), actions) << "one record as before";
}

// Opens and closes each folding section, checking the state a screen reader is told as well as the
// chevron that is drawn.
TEST_F(WorkoutProgressScreensTest, TheSummarysSectionsSayWhetherTheyStandOpen) {
    const WorkoutSession before =
        finished("Грудь", {2025, 3, 14}, {exercise("Жим лёжа", {doneSet(60, 8)})});
    const WorkoutSession shown =
        finished("Грудь", {2025, 3, 18}, {exercise("Жим лёжа", {doneSet(65, 8)})});
    openPage(keyed("home"), {1000, 800});
    pushPage<WorkoutSession>(
        [&](const engine::TypedRoute<WorkoutSession>& route) {
            // The earlier workout is in the history because the comparisons section appears only
            // with something to compare. No editor is given, as the actions play no part here.
            return new WorkoutDetailScreen(route, {.workout = shown, .history = {shown, before}});
        },
        "/workout/detail");
    auto* screen = window->findChild<WorkoutDetailScreen*>();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(waitUntil([&] { return screen->highlightsCounted(); }));
    settle();
    for (const QString name : {"detailMusclesToggle", "detailComparisonsToggle"}) {
        SCOPED_TRACE(name.toStdString());
        // The same pointer is used through both clicks, so the toggle must be updated in place and
        // not be built anew when its section opens.
        QWidget* toggle = visible(name);
        ASSERT_TRUE(toggle);
        EXPECT_EQ(toggle->accessibleDescription(), "Свёрнуто");
        click(toggle);
        settle();
        EXPECT_EQ(toggle->accessibleDescription(), "Развёрнуто");
        const QImage open = toggle->grab().toImage();
        click(toggle);
        settle();
        EXPECT_EQ(toggle->accessibleDescription(), "Свёрнуто");
        // Both grabs under the pointer, after a press: only the chevron tells them apart.
        EXPECT_NE(toggle->grab().toImage(), open) << "the chevron turns";
    }
}

// Over a short history the records are counted at once; over a long one on a worker, before the
// page shows.
class WorkoutSummaryOpening : public WorkoutProgressScreensTest,
                              public testing::WithParamInterface<int> {};

// Calls the function that opens the page instead of making the page itself, since it is this
// function that can wait for the records before pushing.
TEST_P(WorkoutSummaryOpening, ShowsItsRecordsAtOnceSoThatItsActionsNeverMove) {
    // Kept in memory: saving up to 600 workouts through the journal would add nothing to the
    // check.
    const auto held = [](QDate day, double kg) {
        const Instant start = Instant::fromLocal(day, {10, 0});
        return WorkoutSession::start({.title = "Грудь",
                                      .now = start,
                                      .exercises = {exercise("Жим лёжа", {doneSet(kg, 8)})}})
            .copyWith({.finishedAt = start + 1h});
    };
    const WorkoutSession shown = held({2025, 3, 18}, 65);
    QList<WorkoutSession> history{shown};
    // The newest comes first, followed by one workout a day going back: one for a parameter of 2,
    // 599 for 600. All the earlier ones lift 60 kg, so the record is +5 kg for either length.
    for (int day = 1; history.size() < GetParam(); ++day)
        history.append(held(QDate(2025, 3, 18).addDays(-day), 60));
    openPage(keyed("home"), {1000, 800});
    // The task ends with the page, so it is set going and not awaited; awaiting it here would
    // never reach the checks.
    spawn(showWorkoutDetail(
        navigator().topRoute(),
        {.workout = shown, .history = history, .edit = finishedWorkoutEditor(*journal)}));
    ASSERT_TRUE(waitUntil([this] { return visible("detailEdit") != nullptr; }));
    // Lays the page out without running other events, so records that arrived only after the page
    // showed would be missing from the next checks.
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_TRUE(shows("Личные рекорды"));
    EXPECT_TRUE(shows("+5 кг"));
    const int actions = rectIn(*window, visible("detailEdit")).top();
    // Whatever was still to come has now been handled, and the button must stand where it stood
    // before.
    settle();
    EXPECT_EQ(rectIn(*window, visible("detailEdit")).top(), actions);

    // The actions in their order, the energy of the day last.
    QList<QRect> places;
    for (const char* name : {"detailShare", "detailShareFull", "detailEdit", "detailEnergy"}) {
        ASSERT_TRUE(visible(name)) << name;
        places.append(rectIn(*window, visible(name)));
    }
    // A row of the wrap centres buttons of unlike heights: those beside each other overlap.
    for (qsizetype at = 1; at < places.size(); ++at) {
        const QRect& before = places[at - 1];
        const QRect& after = places[at];
        // A button follows its neighbour either by standing wholly below it or by overlapping its
        // height and lying to its right.
        EXPECT_TRUE(after.top() > before.bottom()
                    || (after.top() <= before.bottom() && after.left() > before.right()))
            << at;
    }
    EXPECT_TRUE(visible("workoutExerciseDetails"));

    // The load by muscle group is the workout's own, wherever it was worked out.
    QWidget* muscles = visible("detailMusclesToggle");
    ASSERT_TRUE(muscles);
    click(muscles);
    settle();
    // The expected text is worked out from the shown workout alone, so sums taken over the whole
    // history would not match.
    EXPECT_TRUE(shows(workoutMuscleBreakdown(workoutMuscleSummary(shown))));
}

// Two is the shortest history with an earlier workout to beat.
INSTANTIATE_TEST_SUITE_P(Histories, WorkoutSummaryOpening, testing::Values(2, 600));

// Opens the same workout twice before the loop has turned, as a quick double tap would. The
// history is long so that the first call is still counting when the second one comes.
TEST_F(WorkoutProgressScreensTest, ASecondOpenWhileTheRecordsAreCountedOpensNothingMore) {
    const Instant start = Instant::fromLocal({2025, 3, 18}, {10, 0});
    QList<WorkoutSession> history;
    for (int day = 0; day < 600; ++day) {
        const Instant at = start - std::chrono::days(day);
        history.append(
            WorkoutSession::start({.title = "Грудь",
                                   .now = at,
                                   .exercises = {exercise("Жим лёжа", {doneSet(60, 8)})}})
                .copyWith({.finishedAt = at + 1h}));
    }
    openPage(keyed("home"), {1000, 800});
    // Held in a variable and not awaited, because it ends with its page; the second call can be
    // awaited, since it returns without one.
    const Task<std::optional<WorkoutSession>> first =
        showWorkoutDetail(navigator().topRoute(), {.workout = history.first(), .history = history});
    const Task<std::optional<WorkoutSession>> second =
        showWorkoutDetail(navigator().topRoute(), {.workout = history.first(), .history = history});
    EXPECT_EQ(await(second), std::nullopt) << "closed at once, without a page";
    ASSERT_TRUE(waitUntil([this] { return visible("workoutDetail") != nullptr; }));
    settle();
    EXPECT_EQ(window->findChildren<WorkoutDetailScreen*>().size(), 1);
}

// Gives the screen its sessions directly and looks at it before the loop turns, when the worker's
// answer cannot yet have been taken in.
TEST_F(WorkoutProgressScreensTest, TheMuscleMapShowsItsPeriodBeforeItsSumsAndMayCloseMeanwhile) {
    const QList<WorkoutSession> sessions{
        finished("Грудь", {2025, 3, 18}, {exercise("Жим лёжа", {doneSet(), doneSet()})}),
        finished("Грудь", {2025, 3, 14}, {exercise("Жим лёжа", {doneSet(), doneSet()})})};
    openPage(keyed("home"), {1000, 800});
    // Pushes the page and returns at once without waiting for the count, which leaves the caller
    // in the state to be checked. The result is null if the page was not made.
    const auto open = [&] {
        pushPage([sessions](QWidget*) { return new WorkoutMuscleScreen({.sessions = sessions}); });
        return window->findChild<WorkoutMuscleScreen*>();
    };

    // Closed before the worker has answered: its answer finds nothing to touch.
    ASSERT_TRUE(open());
    navigator().pop();
    settle();
    EXPECT_FALSE(window->findChild<WorkoutMuscleScreen*>());

    // The answer comes through the event loop: until it turns there is the period and the card.
    auto* screen = open();
    ASSERT_TRUE(screen);
    EXPECT_FALSE(screen->counted());
    EXPECT_EQ(screen->summary().workouts(), 0);
    // These look for the widgets themselves and not for visible ones: what matters at this moment
    // is which parts the page has built.
    EXPECT_TRUE(screen->findChild<QWidget*>("musclePeriod"));
    EXPECT_TRUE(screen->findChild<QWidget*>("muscleCounting"));
    EXPECT_FALSE(screen->findChild<QWidget*>("muscleSummary"));
    // The worker answers in its own time: wait for it, not for a number of turns.
    ASSERT_TRUE(waitUntil([&] { return screen->counted(); }));
    settle();
    EXPECT_EQ(screen->summary().workouts(), 2);
    EXPECT_EQ(screen->summary().workingSets(), 4);
    EXPECT_FALSE(screen->findChild<QWidget*>("muscleCounting"));
    EXPECT_TRUE(visible("muscleSummary"));

    // A new period counts again, and only the last one started is kept.
    screen->setPeriod(WorkoutMusclePeriod::custom, WorkoutDayRange{{2025, 3, 2}, {2025, 3, 17}});
    EXPECT_FALSE(screen->counted());
    EXPECT_TRUE(screen->findChild<QWidget*>("muscleCounting"));
    // Started while the custom range is still being counted. That range holds no workouts and the
    // whole time holds 2, so the final number tells which of the two answers was kept.
    screen->setPeriod(WorkoutMusclePeriod::all);
    ASSERT_TRUE(waitUntil([&] { return screen->counted(); }));
    settle();
    EXPECT_EQ(screen->period(), WorkoutMusclePeriod::all);
    EXPECT_EQ(screen->summary().workouts(), 2);
}

// The callback fails on its first use and succeeds on the second, with the same page open, to show
// that a failure leaves the sums as they were and does not block another try.
TEST_F(WorkoutProgressScreensTest, AProgramCallbackCountsAgainOrSaysItFailed) {
    const WorkoutSession chest =
        finished("Грудь", {2025, 3, 18}, {exercise("Жим лёжа", {doneSet(), doneSet()})});
    const WorkoutSession more =
        finished("Грудь", {2025, 3, 19}, {exercise("Жим лёжа", {doneSet(), doneSet()})});
    // Shared, because the callback keeps its own copy inside the screen and must see the change
    // made here between the two taps.
    auto fail = std::make_shared<bool>(true);
    openPage(
        [chest, more, fail](QWidget*) {
            WorkoutMuscleOptions options{.sessions = {chest}};
            options.onOpenGroup = [chest, more, fail](QWidget*,
                                                      MuscleGroup) -> Task<QList<WorkoutSession>> {
                // Thrown inside a coroutine, so it reaches whoever awaits the task and not the
                // code that merely called it. The page turns it into a message.
                if (*fail)
                    throw engine::ArgumentError("нет программы");
                co_return QList<WorkoutSession>{chest, more};
            };
            return new WorkoutMuscleScreen(std::move(options));
        },
        {1000, 800});
    auto* screen = window->findChild<WorkoutMuscleScreen*>();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(QTest::qWaitFor([screen] { return screen->counted(); }));
    settle();
    tap("group_chest");
    tap("groupProgram");
    EXPECT_TRUE(QTest::qWaitFor([this] { return snackBar() == "Не удалось обновить карту мышц"; }));
    EXPECT_EQ(screen->summary().workingSets(), 2);
    *fail = false;
    tap("groupProgram");
    // The returned list takes the place of the first one: 2 sets of the one workout become 2 + 2 =
    // 4. Its second workout is of the same day as the clock, hence still inside the month.
    EXPECT_TRUE(QTest::qWaitFor([screen] { return screen->summary().workingSets() == 4; }));
    EXPECT_EQ(screen->selected(), MuscleGroup::chest) << "the selection stays";
    EXPECT_EQ(screen->period(), WorkoutMusclePeriod::month);
}

// Works on plain values, without a window or services. Loads move in steps of one half because
// supporting work counts 0.5 a set.
TEST(WorkoutMuscleRulesTest, LegendLevelsAndRanking) {
    const struct {
        double maximum;
        QStringList labels;
        QList<int> levels;
    } cases[] = {
        {10, {"0", "0,5–5", "5,5–9,5", "10"}, {0, 1, 2, 3}},
        {1, {"0", "0,5", "1"}, {0, 1, 3}},
        {0, {"0"}, {0}},
        {2.5, {"0", "0,5–1", "1,5–2", "2,5"}, {0, 1, 2, 3}},
    };
    // Level 1 reaches up to half the maximum, level 3 is the maximum itself, and level 2 is what
    // lies between. For 2.5 the half is 1.25, giving 0.5–1, then 1.5–2, then 2.5. For 1 no half
    // step lies between 0.5 and 1, so level 2 is left out.
    for (const auto& test : cases) {
        QStringList labels;
        QList<int> levels;
        for (const MuscleLegendEntry& entry : muscleLegend(test.maximum)) {
            labels.append(entry.label);
            levels.append(entry.level);
        }
        EXPECT_EQ(labels, test.labels) << test.maximum;
        EXPECT_EQ(levels, test.levels) << test.maximum;
    }
    // Exactly half still belongs to level 1; the next half step begins level 2.
    EXPECT_EQ(muscleLevel(5, 10), 1);
    EXPECT_EQ(muscleLevel(5.5, 10), 2);
    EXPECT_EQ(muscleLevel(10, 10), 3);
    EXPECT_EQ(muscleLevelColor(0), QColor::fromRgba(0xFFA95659));
    EXPECT_EQ(muscleLevelColor(3), QColor::fromRgba(0xFFFFAD60));

    // Set before the start is made from a local date, so that the workout's day is the same
    // wherever the test runs.
    const ScopedTimeZone moscow("Europe/Moscow");
    const Instant start = Instant::fromLocal({2025, 3, 18}, {10, 0});
    const WorkoutSession bench =
        WorkoutSession::start(
            {.now = start, .exercises = {exercise("Жим лёжа", {doneSet(), doneSet()})}})
            .copyWith({.finishedAt = start + 1h});
    // Two sets of bench press give the chest 2 and the shoulders and triceps 2 × 0.5 = 1 each.
    const MuscleSummary summary = muscleSummary({bench});
    // Shoulders and triceps tie at 1: the label decides.
    const QList<MuscleGroup> ranking = muscleRanking(summary);
    EXPECT_THAT(ranking.mid(0, 3),
                ElementsAre(MuscleGroup::chest, MuscleGroup::shoulders, MuscleGroup::triceps));
    EXPECT_EQ(label(ranking[3]), "Бицепсы") << "then the groups at 0, by label";
    const std::vector<QString> blocks = muscleShareBlocks(summary, "Всё время");
    ASSERT_EQ(blocks.size(), 18);
    EXPECT_EQ(blocks[1], "Тренировок — 1\nУпражнений — 1\nРабочих подходов — 2");
    EXPECT_EQ(blocks[3], "Грудь — 2 подх · 1 упр\n  Середина груди · 2");

    // The day given is a leap day, and a year back lands on 28 February 2023. The workout lies
    // after that day, so the range is stretched to end on the workout's date.
    EXPECT_EQ(musclePickerBounds({2024, 2, 29}, {bench}),
              (WorkoutDayRange{{2023, 2, 28}, {2025, 3, 18}}));
    // Keeps the overlap of the two ranges: the start is raised from 2020 to 28 February 2023, and
    // the end, already inside, stays at 1 March.
    EXPECT_EQ(
        clampedRange(WorkoutDayRange{{2020, 1, 1}, {2023, 3, 1}}, {{2023, 2, 28}, {2025, 3, 18}}),
        (WorkoutDayRange{{2023, 2, 28}, {2023, 3, 1}}));
    // A range that ends before the bounds begin has no overlap, so the result is empty and not a
    // range squeezed onto the nearest day.
    EXPECT_FALSE(
        clampedRange(WorkoutDayRange{{2020, 1, 1}, {2020, 2, 1}}, {{2023, 2, 28}, {2025, 3, 18}}));
}

} // namespace
} // namespace veltram::test

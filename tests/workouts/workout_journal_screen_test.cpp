/*
 * Drives the workout journal screen in a real window through its widgets, with workouts written by
 * the journal service beforehand and read back from it afterwards. A typical test stores finished
 * sessions, opens the page, waits until the screen is no longer busy, then clicks widgets found by
 * object name and compares what is shown with the stored history. History rows are made lazily and
 * named "entry_" plus the session id, so the helpers tell rows that exist from rows that scrolling
 * would reach. An event filter logs rows as they are made, which lets tests prove that a step made
 * none again.
 */
#include "workouts/workout_journal_screen.h"

#include "body/measurement_journal.h"
#include "data/calendar_dates.h"
#include "data/identifiers.h"
#include "energy/daily_energy_journal.h"
#include "energy/energy_views.h"
#include "engine/ui/lazy_list.h"
#include "engine/ui/text.h"
#include "platform/files.h"
#include "progress/detail_screen.h"
#include "tests/progress/progress_screen_views.h"
#include "tests/support/await.h"
#include "tests/support/damaged_files.h"
#include "tests/support/widgets.h"
#include "tests/support/window_fixture.h"
#include "tests/workouts/live_workout_services.h"
#include "tests/workouts/workout_samples.h"
#include "workouts/workout_format.h"
#include "workouts/workout_launch.h"

#include <QApplication>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <map>

namespace veltram::test {
namespace {

using namespace std::chrono_literals;

// Shared ground for the tests: stored workouts come from finished(), the page from openJournal(),
// and the other helpers look into the open window. Sessions have to be stored before the page
// opens if it is to show them without a refresh.
class WorkoutJournalScreenTest : public WindowFixture {
protected:
    const ProgressScreenViews screenViews;

    // Stores one workout that lasts an hour from `start`, going through the journal's own two
    // steps: the draft is saved first, then finished. Returns what the journal gives back, so
    // tests can use its id and title. Tests set the order of the history by the distance of
    // `start` from now.
    WorkoutSession finished(const QString& title, Instant start, QList<WorkoutExercise> exercises) {
        const WorkoutSession draft =
            WorkoutSession::start({.title = title, .now = start, .exercises = exercises});
        await(journal->saveDraft(draft));
        return await(journal->finish(draft.copyWith({.finishedAt = start + 1h})));
    }

    // Returns void because ASSERT_TRUE can only be used in a void function. The wait needs three
    // things together: the screen exists, it is not busy, and the card title shows. That way a
    // test does not act on a page that is still reading the history.
    void openJournal() {
        openPage([](QWidget*) { return new WorkoutJournalScreen; }, {1000, 800});
        LiveWorkout::bind(navigator(), &services.live);
        services.live.start();
        ASSERT_TRUE(QTest::qWaitFor(
            [this] { return screen() && !screen()->busy() && visible("journalCardTitle"); }));
        settle();
    }

    // Looked up anew on each call, since a test may open the page more than once. Null before
    // there is a window or while the page holds no journal screen, which the polling conditions on
    // opening rely on; the other helpers expect a screen to be there.
    WorkoutJournalScreen* screen() const {
        return window ? window->findChild<WorkoutJournalScreen*>() : nullptr;
    }

    /// Whether a visible text holds `part`, as the lines of a two-line subtitle do.
    bool showsPart(const QString& part) const {
        for (const engine::Text* text : window->findChildren<engine::Text*>()) {
            if (text->isVisible() && text->text().contains(part))
                return true;
        }
        return false;
    }

    // Climbs from the widget to the nearest enclosing scroll area and moves only that one. Needed
    // before a click on something that may lie below the visible part of a page. With no scroll
    // area above the widget it just settles.
    void scrollTo(QWidget* widget) const {
        for (QWidget* up = widget; up; up = up->parentWidget()) {
            if (auto* area = qobject_cast<QScrollArea*>(up)) {
                area->ensureWidgetVisible(widget);
                break;
            }
        }
        settle();
    }

    /// The entries that scrolling through the page shows, in order; none may show twice at once.
    QStringList reachedEntries() const {
        auto* page = screen()->findChild<QScrollArea*>();
        QScrollBar* bar = page->verticalScrollBar();
        QStringList reached;
        // Steps by one viewport height so that no stretch of the page is skipped. The bar clamps a
        // value past its end, so the last step lands on the maximum and the loop stops after
        // looking there. The maximum is read again at each step because it can change as rows are
        // made.
        for (int value = 0;; value += page->viewport()->height()) {
            bar->setValue(value);
            settle();
            QStringList shown;
            for (const QWidget* row : screen()->findChildren<QWidget*>()) {
                // Takes in rows that are made and not hidden, even if they are scrolled out of the
                // viewport. mid(6) drops the six characters of "entry_" and leaves the session id.
                if (row->objectName().startsWith("entry_") && row->isVisible())
                    shown.append(row->objectName().mid(6));
            }
            // removeDuplicates returns how many it removed, so anything above zero means two rows
            // for the same session existed at this scroll position.
            EXPECT_EQ(shown.removeDuplicates(), 0) << "at " << value;
            // Neighbouring steps can show the same row, so an id is added only when first met. The
            // result keeps the order of first sight, which a test compares with the history
            // itself.
            for (const QString& id : shown) {
                if (!reached.contains(id))
                    reached.append(id);
            }
            if (bar->value() >= bar->maximum())
                break;
        }
        // Goes back to the top so that the caller continues from the position the page opened at.
        bar->setValue(0);
        settle();
        return reached;
    }

    // Counts the tiles of rows that exist now, not the workouts in the history: with a long
    // history the number is smaller than the number of sessions.
    int entries() const {
        int count = 0;
        for (QWidget* tile : window->findChildren<QWidget*>("entryTile"))
            count += tile->isVisible();
        return count;
    }

    // For use after an answer in a dialog or another action: the screen stays busy until the
    // action ends, and only then do counts and enabled states hold. Needs an open screen, as it
    // does not check for null.
    void waitIdle() {
        ASSERT_TRUE(QTest::qWaitFor([this] { return !screen()->busy(); }));
        settle();
    }

    LiveWorkoutServices services;
    // Refers to the journal inside `services`, so it has to be declared after it.
    platform::ScopedService<WorkoutJournal>& journal = services.journal;
};

/// Notes every history entry as it is made, and whether it could be opened then.
class EntryLog : public QObject {
public:
    // Installed on the application, so it sees the events of objects all over the window before
    // they do. QObject takes the filter away again on destruction, which is why tests limit what
    // is logged by the scope of the log.
    EntryLog() { QCoreApplication::instance()->installEventFilter(this); }

    // Runs parallel to `enabled`: both grow together, so the same index in each speaks of the same
    // row. An id appears again if its row is made again.
    QStringList ids;
    QList<bool> enabled;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::ChildAdded)
            return false;
        QObject* child = static_cast<QChildEvent*>(event)->child();
        // ChildAdded is delivered at the moment a child gets its parent. The row must by then have
        // its name and hold its "entryTile", or it would go unnoticed here or have no tile to ask.
        if (child->objectName().startsWith("entry_")) {
            ids.append(child->objectName().mid(6));
            enabled.append(child->findChild<QWidget*>("entryTile")->isEnabled());
        }
        // False lets the event go on to its receiver, so logging does not change how the page is
        // built.
        return false;
    }
};

TEST_F(WorkoutJournalScreenTest, AnEmptyJournalOffersTheStartAndTheWayToBegin) {
    openJournal();
    for (const QString text :
         {"Новая тренировка", "Начните с нуля или по готовому плану", "Начать тренировку",
          "Из программы", "Как вести дневник", "Карта мышц", "Графики упражнений", "Неделя тренеру",
          "Завершите первую тренировку, чтобы увидеть итоги и графики"})
        EXPECT_TRUE(findText(*window, text)) << text.toStdString();
    EXPECT_FALSE(visible("reviewTile"));
    EXPECT_FALSE(visible("repeatNewest"));
}

TEST_F(WorkoutJournalScreenTest, TheButtonsTakeTheirFormFromTheWidthAsItChanges) {
    openJournal();
    // Finds the widget again on each call, so a rectangle is never taken from a button of an
    // earlier layout.
    const auto place = [this](const char* key) { return rectIn(*window, visible(key)); };
    const struct {
        int width;
        bool stacked;
        bool startFills;
    } cases[] = {
        {1000, false, false},
        {600, false, true},
        {340, true, true},
        {1000, false, false},
    };
    // Goes 1000, 600, 340 and back to 1000, so the last case shows that the wide layout returns
    // after the narrow ones and does not only hold on first opening.
    for (const auto& [width, stacked, startFills] : cases) {
        resize(width, 800);
        saveScreenshot("workout_journal_" + QString::number(width), *window);
        const QRect muscles = place("muscleMap");
        const QRect charts = place("charts");
        if (stacked) {
            EXPECT_GT(charts.top(), muscles.bottom()) << width << ": one under another";
            EXPECT_EQ(charts.left(), muscles.left()) << width;
        } else {
            EXPECT_EQ(charts.top(), muscles.top()) << width << ": side by side";
            EXPECT_EQ(charts.height(), muscles.height()) << width;
            // Two equal shares of an odd width differ by one pixel, hence the tolerance.
            EXPECT_NEAR(charts.width(), muscles.width(), 1) << width;
        }
        const int card = place("journalCardStatus").width();
        // When `startFills` is false this asks only that the two buttons do not both span the
        // card; when true, both must match its width exactly.
        EXPECT_EQ(place("startWorkout").width() == card && place("fromProgram").width() == card,
                  startFills)
            << width << ": the card's width below 610 px";
    }
}

TEST_F(WorkoutJournalScreenTest, DeletingAWorkoutCanBeUndoneAndRepeatingOpensTheEditor) {
    const Instant now = platform::now();
    finished("Ноги", now - 72h, {exercise("Присед", {doneSet(90, 5)})});
    const WorkoutSession newest =
        finished("Грудь", now - 24h, {exercise("Жим", {doneSet(60, 8), doneSet(60, 8)})});
    openJournal();
    EXPECT_EQ(entries(), 2);
    // Two sets of eight repetitions from the newest workout: 2 × 8 = 16.
    EXPECT_TRUE(showsPart("Подходов: 2 · повторений: 16"));
    EXPECT_TRUE(findText(*window, "Повторить · Грудь"));
    saveScreenshot("workout_journal", *window);

    click(visible("deleteEntry"));
    settle();
    EXPECT_TRUE(findText(*window, "Удалить тренировку?"));
    click(visible("dialogConfirm"));
    waitIdle();
    EXPECT_EQ(entries(), 1);
    EXPECT_EQ(await(journal->readHistory()).sessions.size(), 1);
    EXPECT_EQ(snackBar(), "Тренировка удалена");

    auto* undo = findText(*window, "Вернуть");
    ASSERT_TRUE(undo);
    click(undo);
    // The undo runs on after the click, so the count is polled until both rows are back, and only
    // then is the stored history read.
    ASSERT_TRUE(QTest::qWaitFor([this] { return entries() == 2; }));
    EXPECT_EQ(await(journal->readHistory()).sessions.size(), 2);

    click(visible("repeatNewest"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return visible("workoutEditor") != nullptr; }));
    const auto draft = await(journal->draft());
    ASSERT_TRUE(draft);
    EXPECT_EQ(draft->title(), newest.title());
    // Repeating starts a new session with the old title; the same id would mean that the finished
    // workout itself had become the draft.
    EXPECT_NE(draft->id(), newest.id());
}

TEST_F(WorkoutJournalScreenTest, ALongHistoryShowsEveryEntryOnceAfterEachRebuild) {
    const Instant now = platform::now();
    for (int day = 1; day <= 45; ++day)
        finished("День " + QString::number(day), now - day * 24h,
                 {exercise("Присед", {doneSet(90, 5)})});
    openJournal();
    // Only the rows near the view are made; the rest come as the page scrolls to them.
    EXPECT_LT(entries(), 45);
    EXPECT_EQ(reachedEntries().size(), 45);

    // Deleting rebuilds the page while busy and once with what the journal holds after it.
    click(visible("deleteEntry"));
    settle();
    click(visible("dialogConfirm"));
    waitIdle();
    EXPECT_EQ(reachedEntries().size(), 44);
}

TEST_F(WorkoutJournalScreenTest, DeletingAnEntryOfTheViewLeavesTheOthersWhereTheyStand) {
    const Instant now = platform::now();
    for (int day = 1; day <= 45; ++day)
        finished("День " + QString::number(day), now - day * 24h,
                 {exercise("Присед", {doneSet(90, 5)})});
    openJournal();
    auto* page = screen()->findChild<QScrollArea*>();
    // Days count from 1 and the newest is first, so day 20 is at index 19. The history is read on
    // each call: after a deletion the same number means another session, which is why the row to
    // watch is kept by id in `topId`.
    const auto rowOf = [this](int day) {
        return screen()->findChild<QWidget*>(
            "entry_" + await(journal->readHistory()).sessions.at(day - 1).id());
    };
    const QString topId = await(journal->readHistory()).sessions.at(19).id();
    // Down the page as a person scrolls, until the row is made.
    for (int value = 0; !rowOf(20) && value < page->verticalScrollBar()->maximum(); value += 200) {
        page->verticalScrollBar()->setValue(value);
        settle();
    }
    QWidget* top = rowOf(20);
    ASSERT_TRUE(top);
    // The row's y inside the scrolled content is the scroll value that puts its upper edge at the
    // top of the viewport.
    page->verticalScrollBar()->setValue(top->mapTo(page->widget(), QPoint()).y());
    settle();
    // Gives the row's y within the viewport, or -1 if it is not made or is hidden. The ASSERT_GE
    // below rules out -1 beforehand, so the final comparison cannot pass by matching one missing
    // row with another.
    const auto placeOf = [&](const QString& id) {
        const QWidget* row = screen()->findChild<QWidget*>("entry_" + id);
        return row && row->isVisible() ? row->mapTo(page->viewport(), QPoint()).y() : -1;
    };
    const int before = placeOf(topId);
    ASSERT_GE(before, 0);

    // Two rows below the watched one, so the deletion changes the list under it and the watched
    // row has no reason to move.
    QWidget* gone = rowOf(22);
    ASSERT_TRUE(gone);
    click(gone->findChild<QWidget*>("deleteEntry"));
    settle();
    click(visible("dialogConfirm"));
    waitIdle();
    ASSERT_EQ(await(journal->readHistory()).sessions.size(), 44U);
    EXPECT_EQ(placeOf(topId), before) << "the entry at the top of the view stays there";
}

TEST_F(WorkoutJournalScreenTest, AnActionTurnsTheRowsOffAndOnWithoutMakingThemAgain) {
    const Instant now = platform::now();
    for (int day = 1; day <= 60; ++day)
        finished("День " + QString::number(day), now - day * 24h,
                 {exercise("Присед", {doneSet(90, 5)})});
    const QString id = await(journal->readHistory()).sessions.at(30).id();
    openJournal();
    auto* list = screen()->findChild<engine::LazyList*>("journalEntries");
    ASSERT_TRUE(list);
    // Index 30 is the same session as sessions.at(30) above, as the list follows the history's
    // order. It lies far enough from both ends that the first rows are not made, which the last
    // part of the test depends on.
    ASSERT_TRUE(list->reveal(30));
    settle();
    const QString key = "entry_" + id;
    const QRect before = rectIn(*window, visible(key));
    const std::vector<int> built = list->builtEntries();
    ASSERT_FALSE(built.empty());
    // QPointer turns null when its widget is deleted. A row that was destroyed and replaced is
    // therefore noticed even if the new one got the same address.
    std::map<int, QPointer<QWidget>> rows;
    for (const int index : built)
        rows[index] = list->row(index);
    // What a row offers, and whether each of those is on.
    const auto offered = [](const QWidget* row) {
        QList<bool> enabled;
        for (const char* control : {"entryTile", "deleteEntry"}) {
            const auto* widget = row->findChild<QWidget*>(control);
            EXPECT_TRUE(widget) << control;
            enabled.append(widget && widget->isEnabled());
        }
        return enabled;
    };

    {
        const EntryLog log;
        click(visible(key)->findChild<QWidget*>("deleteEntry"));
        settle();
        // The screen is busy from the moment the question is open, not only once it is answered,
        // so the rows have to be off already here.
        ASSERT_TRUE(screen()->busy());
        for (const auto& [index, row] : rows) {
            ASSERT_TRUE(row) << index;
            EXPECT_EQ(list->row(index), row) << index;
            EXPECT_EQ(offered(row), QList<bool>({false, false})) << index;
        }
        click(visible("dialogCancel"));
        waitIdle();
        EXPECT_THAT(log.ids, testing::IsEmpty()) << "no row was made again either way";
    }
    for (const auto& [index, row] : rows) {
        ASSERT_TRUE(row) << index;
        EXPECT_EQ(list->row(index), row) << index;
        EXPECT_EQ(offered(row), QList<bool>({true, true})) << index;
    }
    ASSERT_TRUE(visible(key));
    EXPECT_EQ(rectIn(*window, visible(key)), before) << "the view stays on the entry";

    // A row first made while an action runs starts off, and turns on with the others.
    ASSERT_GT(rows.begin()->first, 0);
    click(visible(key)->findChild<QWidget*>("deleteEntry"));
    settle();
    ASSERT_TRUE(screen()->busy());
    const QPointer<QWidget> first = list->reveal(0);
    ASSERT_TRUE(first);
    settle();
    EXPECT_EQ(offered(first), QList<bool>({false, false}));
    click(visible("dialogCancel"));
    waitIdle();
    ASSERT_EQ(list->row(0), first.get());
    EXPECT_EQ(offered(first), QList<bool>({true, true}));
}

TEST_F(WorkoutJournalScreenTest, TheKeyboardComesBackToTheRowAfterAnAction) {
    const Instant now = platform::now();
    for (int day = 1; day <= 3; ++day)
        finished("День " + QString::number(day), now - day * 24h,
                 {exercise("Присед", {doneSet(90, 5)})});
    // The page alone, its dialog closed with the mouse; and the page in a section's navigator,
    // as the window shows it, its dialog closed with Esc.
    for (const bool inSection : {false, true}) {
        SCOPED_TRACE(inSection ? "in a section" : "alone");
        if (inSection) {
            openPage(
                [](QWidget* parent) {
                    auto* section = new engine::Navigator(parent);
                    section->push(std::make_unique<engine::PageRoute>(
                        [](QWidget*) { return new WorkoutJournalScreen; }, "/"));
                    return section;
                },
                {1000, 800});
            ASSERT_TRUE(QTest::qWaitFor(
                [this] { return screen() && !screen()->busy() && visible("journalCardTitle"); }));
            settle();
        } else {
            openJournal();
        }
        // A QPointer, so that the check after the action can tell whether this very button
        // survived.
        const QPointer<QWidget> remove = visible("deleteEntry");
        ASSERT_TRUE(remove);
        remove->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), remove.get());
        QTest::keyClick(remove, Qt::Key_Return);
        settle();
        ASSERT_TRUE(findText(*window, "Удалить тренировку?"));
        // Qt moves the focus off a widget that is disabled, so the button loses it here. The focus
        // found on it at the end was given back by the page once the button was on again.
        EXPECT_FALSE(remove->isEnabled());
        if (inSection)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        else
            click(visible("dialogCancel"));
        waitIdle();
        ASSERT_TRUE(remove) << "the row stays";
        EXPECT_TRUE(remove->isEnabled());
        EXPECT_EQ(QApplication::focusWidget(), remove.get());
    }
}

TEST_F(WorkoutJournalScreenTest, AReturnThatChangedNothingMakesNoRowAgain) {
    const Instant now = platform::now();
    for (int day = 1; day <= 3; ++day)
        finished("День " + QString::number(day), now - day * 24h,
                 {exercise("Присед", {doneSet(90, 5)})});
    openJournal();
    const WorkoutSession newest = await(journal->readHistory()).sessions.first();
    {
        // The inner scope ends this log before the rename, so the second log holds only rows made
        // by the second refresh.
        const EntryLog log;
        await(screen()->refresh());
        EXPECT_THAT(log.ids, testing::IsEmpty());
    }
    // Another copy's journal renames the newest workout: its row is made again with it.
    WorkoutJournal other;
    await(other.updateCompleted(newest, newest.copyWith({.title = "Вечерняя"})));
    const EntryLog log;
    await(screen()->refresh());
    EXPECT_THAT(log.ids, testing::Contains(newest.id()));
    EXPECT_TRUE(findText(*window, "Вечерняя"));
}

TEST_F(WorkoutJournalScreenTest, TheRestoredEntryIsNotHiddenByItsMessage) {
    const Instant now = platform::now();
    finished("Грудь", now - 24h, {exercise("Жим", {doneSet(60, 8)})});
    const WorkoutSession oldest =
        finished("Ноги", now - 72h, {exercise("Присед", {doneSet(90, 5)})});
    openJournal();
    const QString key = "entry_" + oldest.id();
    ASSERT_TRUE(visible(key));
    // The oldest entry is the last one: the window ends just under it.
    resize(1000, rectIn(*window, visible(key)).bottom() + 12);
    QWidget* remove = visible(key)->findChild<QWidget*>("deleteEntry");
    ASSERT_TRUE(remove);
    click(remove);
    settle();
    click(visible("dialogConfirm"));
    waitIdle();
    click(findText(*window, "Вернуть"));
    // Waits for the text of the restoring itself, since the message about the deletion may still
    // be showing just before.
    ASSERT_TRUE(QTest::qWaitFor([this] { return snackBar() == "Запись восстановлена"; }));
    // The list brings the restored row into the view over the next turns.
    const auto clearOfTheMessage = [this, &key] {
        QWidget* row = visible(key);
        QWidget* message = visible("snackBar");
        // True only while both the row and the message are visible, so the check cannot pass just
        // because the message has gone.
        return row && message && !rectIn(*window, message).intersects(rectIn(*window, row));
    };
    EXPECT_TRUE(QTest::qWaitFor(clearOfTheMessage));
    saveScreenshot("workout_journal_restored", *window);
}

TEST_F(WorkoutJournalScreenTest, TheDetailShowsTotalsRecordsAndComparison) {
    const Instant now = platform::now();
    finished("Грудь", now - 72h, {exercise("Жим штанги лёжа", {doneSet(60, 8)})});
    // The detail's numbers follow from these sets: 65 × 8 + 60 × 8 = 1000 kg in all, 65 − 60 = +5
    // kg over the earlier best for eight repetitions, and one set before against two now. They fit
    // only this workout, so they also prove that the first tile opened the newest one.
    finished("Грудь", now - 24h, {exercise("Жим штанги лёжа", {doneSet(65, 8), doneSet(60, 8)})});
    openJournal();
    click(window->findChildren<QWidget*>("entryTile").first());
    ASSERT_TRUE(QTest::qWaitFor([this] { return visible("workoutDetail") != nullptr; }));
    settle();
    auto* detail = visible("workoutDetail");
    EXPECT_TRUE(findText(*detail, "Итоги тренировки"));
    EXPECT_TRUE(findText(*detail, workoutNumber(1000) + " кг"));
    EXPECT_TRUE(findText(*detail, "Личные рекорды"));
    EXPECT_TRUE(findText(*detail, "+5 кг"));
    EXPECT_TRUE(findText(*detail, "Общий вес на 8 повт · прежний рекорд 60 кг"));
    EXPECT_TRUE(visible("detailRepeat"));
    EXPECT_TRUE(visible("detailEdit"));
    click(visible("detailComparisonsToggle"));
    settle();
    EXPECT_TRUE(findText(*detail, "Подходы  1 → 2"));
    EXPECT_TRUE(visible("guideButton")) << "a catalog exercise has its guide";
    saveScreenshot("workout_detail", *window);

    scrollTo(visible("guideButton"));
    click(visible("guideButton"));
    settle();
    ASSERT_TRUE(visible("guideDialog"));
    EXPECT_TRUE(findText(*window, "Помогают передние дельты и трицепсы"));
    EXPECT_TRUE(findText(*window, "Гриф у груди"));
    saveScreenshot("workout_guide", *window);
    click(visible("guideClose"));
    settle();

    EXPECT_FALSE(visible("guideDialog"));
    scrollTo(visible("detailRepeat"));
    click(visible("detailRepeat"));
    const bool opened = QTest::qWaitFor([this] { return visible("workoutEditor") != nullptr; });
    // Taken before the assertion, so a picture of the window exists also when the editor did not
    // open.
    saveScreenshot("workout_after_repeat", *window);
    ASSERT_TRUE(opened);
}

TEST_F(WorkoutJournalScreenTest, TheFirstRowsAreTheBeginningOfTheHistoryThatFollows) {
    const Instant now = platform::now();
    // 61 is prime, so day × 7 mod 61 gives each value from 1 to 60 once: day 1 is 7 days ago, day
    // 9 is 63 − 61 = 2 days ago. The workouts get distinct dates but are stored out of order, so
    // the order of storing cannot pass for the order of the history.
    for (int day = 1; day <= 60; ++day)
        finished("День " + QString::number(day), now - std::chrono::hours(24 * ((day * 7) % 61)),
                 {exercise("Присед", {doneSet(90, 5)})});
    QStringList history;
    for (const WorkoutSession& session : await(journal->readHistory()).sessions)
        history.append(session.id());

    // Has to exist before the page opens, as the rows made first are the ones in question.
    const EntryLog log;
    openJournal();

    // The rows of the first forty near the view while the rest is read, which cannot be opened
    // yet; then those of the whole history, from its beginning.
    const qsizetype early = log.enabled.indexOf(true);
    // Besides asking for at least one early row, this stops at -1, which indexOf gives when no row
    // was ever made enabled and which first() must not receive.
    ASSERT_GT(early, 0);
    EXPECT_LE(early, 40);
    EXPECT_EQ(log.ids.first(early), history.first(early));
    EXPECT_FALSE(log.enabled.mid(early).contains(false));
    const QStringList later = log.ids.mid(early);
    // Only rows near the view are made, so `later` is compared with an equally long beginning of
    // the history; reachedEntries() then covers the whole of it.
    EXPECT_EQ(later, history.first(later.size()));
    EXPECT_EQ(reachedEntries(), history);
}

TEST_F(WorkoutJournalScreenTest, ADamagedFileIsCountedAndCanBeSetAside) {
    const Instant now = platform::now();
    finished("Ноги", now - 24h, {exercise("Присед", {doneSet(90, 5)})});
    const QString folder =
        services.paths->applicationSupport + '/' + browserRecordKey("workouts-v1");
    // A record's name, so the journal counts the file as one of its records.
    platform::writeFileAtomically(folder + "/session-" + QString(64, 'a') + ".json", "{");
    openJournal();
    EXPECT_TRUE(findText(*window, "Не удалось прочитать записей: 1. Графики учитывают доступные "
                                  "тренировки"));
    EXPECT_EQ(entries(), 1);
    EXPECT_FALSE(visible("reviewTile"));
    // Repeating is not offered while a record is unreadable, although one good workout is shown;
    // it comes back once the file is set aside.
    EXPECT_FALSE(visible("repeatNewest"));
    scrollTo(visible("setDamagedAside"));
    click(visible("setDamagedAside"));
    waitIdle();
    EXPECT_FALSE(findText(*window, "Не удалось прочитать записей: 1. Графики учитывают доступные "
                                   "тренировки"));
    EXPECT_TRUE(visible("repeatNewest"));
}

TEST_F(WorkoutJournalScreenTest, ADamagedDraftCanBeSetAsideFromTheFailure) {
    const QString folder =
        services.paths->applicationSupport + '/' + browserRecordKey("workouts-v1");
    // No workout is stored in this test, so the folder is made here before the damage is put into
    // it.
    platform::createPrivateFolder(folder);
    for (const Damage damage : {Damage::notJson, Damage::folder}) {
        const QString draft = folder + "/draft.json";
        putDamage(draft, damage, textOf(workout()).toUtf8(), {});
        // What stands at the path is noted before the action and compared afterwards with what
        // stands under the new name, to show that the content was moved and not altered. This
        // works for the damaged file and for the folder in its place.
        const QString before = standing(draft);
        openPage([](QWidget*) { return new WorkoutJournalScreen; }, {1000, 800});
        LiveWorkout::bind(navigator(), &services.live);
        services.live.start();
        // Waits for the button of the failure, where openJournal() would wait for the journal's
        // card.
        ASSERT_TRUE(QTest::qWaitFor([this] { return visible("setDamagedAside") != nullptr; }));
        EXPECT_TRUE(findText(*window, damagedDraftSentence));
        EXPECT_TRUE(findText(*window, "Файл останется в папке дневника под другим именем"));
        await(services.live.refresh());
        EXPECT_TRUE(services.live.draftUnreadable());
        saveScreenshot("workout_journal_damaged_draft", *window);

        click(visible("setDamagedAside"));
        ASSERT_TRUE(QTest::qWaitFor([this] { return visible("startWorkout") != nullptr; }));
        waitIdle();
        const QString message = snackBar();
        const QString prefix = "Файл отложен в папке дневника: ";
        ASSERT_TRUE(message.startsWith(prefix + "draft.json.")) << message.toStdString();
        // The message ends with the new file name, so cutting off the prefix gives the name to
        // look for in the folder.
        EXPECT_EQ(standing(folder + '/' + message.mid(prefix.size())), before);
        // The path must be free again: the screen can then start a draft, and the next pass of the
        // loop puts its own damage there.
        EXPECT_EQ(standing(draft), "(nothing)");
        EXPECT_TRUE(QTest::qWaitFor([this] { return !services.live.draftUnreadable(); }));
    }
}

} // namespace
} // namespace veltram::test

namespace veltram::test {
namespace {

/// Tells which day the diary was asked to open.
class RecordingEnergyViews : public EnergyViews {
public:
    Task<> openDay(const QWidget* /*context*/, std::optional<QDate> day,
                   std::optional<EnergyProfile> /*profile*/) override {
        // Only notes the day and finishes, so no diary opens over the detail and the test can go
        // on to its share button.
        days.append(day);
        co_return;
    }

    // Keeps one entry per call, so comparing the whole list checks both the day and that it was
    // opened just once.
    QList<std::optional<QDate>> days;
};

TEST_F(WorkoutJournalScreenTest, TheDetailOpensTheDaysEnergyAndSharesIt) {
    // The three services are in place before the page opens and last until the test ends, as the
    // detail turns to them when its buttons are clicked.
    const platform::ScopedService<EnergyViews, RecordingEnergyViews> energy;
    const platform::ScopedService<DailyEnergyJournal> diary;
    const platform::ScopedService<MeasurementJournal> measurements;
    const Instant start = platform::now() - 24h;
    const WorkoutSession workout =
        finished("Грудь", start, {exercise("Жим штанги лёжа", {doneSet(60, 8)})});
    // The diary day is derived from the workout's start, so the entry saved below belongs to the
    // same date the detail asks for.
    const QDate day = civil(start);
    await(diary->saveProfile(EnergyProfile(
        {.sex = NutritionSex::female, .ageYears = 35, .heightCm = 168, .weightKg = 64})));
    await(diary->replaceDay(EnergyDay(day),
                            EnergyDay(EnergyDay::Fields{.date = day, .intakeKcal = 2100})));
    openJournal();
    click(window->findChildren<QWidget*>("entryTile").first());
    ASSERT_TRUE(QTest::qWaitFor([this] { return visible("detailEnergy") != nullptr; }));
    settle();
    scrollTo(visible("detailEnergy"));
    click(visible("detailEnergy"));
    settle();
    EXPECT_EQ(energy->days, QList<std::optional<QDate>>({day}));

    click(visible("detailShare"));
    // The option arrives once the diary has been read.
    ASSERT_TRUE(QTest::qWaitFor([this] { return findText(*window, "Сводка энергии за день"); }));
    saveScreenshot("workout_share_energy", *window);
}

} // namespace
} // namespace veltram::test

/*
 * Checks the journal page and the workout detail behind it against workouts that were really
 * stored and finished. Tests first fill the journal with finished(), then call openJournal(),
 * which opens the page and waits for its first load, and from there they click widgets and compare
 * the screen with the journal. Loading and deleting run asynchronously, so an action that changes
 * the records is followed by waitIdle() or by a wait for its visible result.
 */
#include "athlete/gym/workout_journal_screen.h"

#include "athlete/gym/workout_detail_screen.h"
#include "data/identifiers.h"
#include "engine/ui/text.h"
#include "platform/files.h"
#include "tests/athlete/gym/gym_services.h"
#include "tests/support/await.h"
#include "tests/support/widgets.h"
#include "tests/support/window_fixture.h"
#include "tests/training/workout_samples.h"
#include "training/workout_format.h"

#include <QScrollArea>
#include <QTest>

namespace veltram::test {
namespace {

using namespace std::chrono_literals;

// Holds no window of its own making until openJournal() is called, so a test can prepare records
// and files before the page reads them.
class WorkoutJournalScreenTest : public WindowFixture {
protected:
    WorkoutSession finished(const QString& title, Instant start, QList<WorkoutExercise> exercises) {
        // Takes the same way as the application, a saved draft that is then finished, and ends the
        // workout one hour after `start`, so it can lie days in the past. The returned session is
        // the journal's own, and its id names the entry on the page.
        const WorkoutSession draft =
            WorkoutSession::start({.title = title, .now = start, .exercises = exercises});
        await(journal->saveDraft(draft));
        return await(journal->finish(draft.copyWith({.finishedAt = start + 1h})));
    }

    void openJournal() {
        openPage([](QWidget*) { return new WorkoutJournalScreen; }, {1000, 800});
        LiveWorkout::bind(navigator(), &services.live);
        services.live.start();
        // Not being busy is not enough: the card's title must be visible too, so that the layout
        // is there before a test measures or clicks it.
        ASSERT_TRUE(QTest::qWaitFor(
            [this] { return screen() && !screen()->busy() && visible("journalCardTitle"); }));
        settle();
    }

    WorkoutJournalScreen* screen() const {
        // Null without a window or without a journal page in it, which lets the wait in
        // openJournal() poll it at any moment.
        return window ? window->findChild<WorkoutJournalScreen*>() : nullptr;
    }

    /// Whether a visible text holds `part`, as the lines of a two-line subtitle do.
    bool showsPart(const QString& part) const {
        // Matches part of a text, for lines whose other half, such as a date, depends on when the
        // test runs.
        for (const engine::Text* text : window->findChildren<engine::Text*>()) {
            if (text->isVisible() && text->text().contains(part))
                return true;
        }
        return false;
    }

    void scrollTo(QWidget* widget) const {
        // Climbs from the widget to the nearest scroll area around it and scrolls only that one. A
        // widget outside any scroll area is left where it is.
        for (QWidget* up = widget; up; up = up->parentWidget()) {
            if (auto* area = qobject_cast<QScrollArea*>(up)) {
                area->ensureWidgetVisible(widget);
                break;
            }
        }
        settle();
    }

    int entries() const {
        int count = 0;
        // Adds one for each visible tile, so tiles that exist but are hidden do not count as
        // entries.
        for (QWidget* tile : window->findChildren<QWidget*>("entryTile"))
            count += tile->isVisible();
        return count;
    }

    void waitIdle() {
        ASSERT_TRUE(QTest::qWaitFor([this] { return !screen()->busy(); }));
        settle();
    }

    // Declared before the reference below, which is bound to a member of it; members are
    // initialised in the order of declaration.
    GymServices services;
    platform::ScopedService<WorkoutJournal>& journal = services.journal;
};

TEST_F(WorkoutJournalScreenTest, AnEmptyJournalOffersTheStartAndTheWayToBegin) {
    openJournal();
    for (const QString text :
         {"Новая тренировка", "Начните с нуля или по готовому плану", "Начать тренировку",
          "Из программы", "Как вести дневник", "Карта мышц", "Графики упражнений", "Неделя тренеру",
          "Завершите первую тренировку, чтобы увидеть итоги и графики"})
        EXPECT_TRUE(findText(*window, text)) << text.toStdString();
    // Both the review and the repeat button need a finished workout, so neither may show here.
    EXPECT_FALSE(visible("reviewTile"));
    EXPECT_FALSE(visible("repeatNewest"));
}

TEST_F(WorkoutJournalScreenTest, TheButtonsTakeTheirFormFromTheWidthAsItChanges) {
    openJournal();
    // Rectangles are measured in the window's coordinates, so widgets with different parents can
    // be compared directly.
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
    // The width of 1000 comes first and last: the page has to return to its wide form after it has
    // been narrow, not only start in it. At 600 the two tiles are still side by side while the
    // start buttons already fill the card; at 340 the tiles are stacked as well.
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
            // An odd width cannot be halved evenly, so one pixel of difference is allowed.
            EXPECT_NEAR(charts.width(), muscles.width(), 1) << width;
        }
        const int card = place("journalCardStatus").width();
        // The two buttons are tested together and compared with `startFills`, so at 1000 it is
        // enough that one of them is narrower than the card.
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
    // Two sets of 8 repetitions give the 16 in this line.
    EXPECT_TRUE(showsPart("Подходов: 2 · повторений: 16"));
    EXPECT_TRUE(findText(*window, "Повторить · Грудь"));
    saveScreenshot("workout_journal", *window);

    click(visible("deleteEntry"));
    settle();
    EXPECT_TRUE(findText(*window, "Удалить тренировку?"));
    click(visible("dialogConfirm"));
    waitIdle();
    EXPECT_EQ(entries(), 1);
    // The record has left the journal already while the offer to undo is still on the screen, so
    // undoing must put it back on disk, not just show it again.
    EXPECT_EQ(await(journal->readHistory()).sessions.size(), 1);
    EXPECT_EQ(snackBar(), "Тренировка удалена");

    auto* undo = findText(*window, "Вернуть");
    ASSERT_TRUE(undo);
    click(undo);
    ASSERT_TRUE(QTest::qWaitFor([this] { return entries() == 2; }));
    EXPECT_EQ(await(journal->readHistory()).sessions.size(), 2);

    click(visible("repeatNewest"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return visible("workoutEditor") != nullptr; }));
    const auto draft = await(journal->draft());
    ASSERT_TRUE(draft);
    EXPECT_EQ(draft->title(), newest.title());
    // Repeating copies the title into a new draft with an id of its own. With the same id the new
    // draft would pass for the finished workout.
    EXPECT_NE(draft->id(), newest.id());
}

TEST_F(WorkoutJournalScreenTest, TheRestoredEntryIsNotHiddenByItsMessage) {
    const Instant now = platform::now();
    finished("Грудь", now - 24h, {exercise("Жим", {doneSet(60, 8)})});
    const WorkoutSession oldest =
        finished("Ноги", now - 72h, {exercise("Присед", {doneSet(90, 5)})});
    openJournal();
    // Entries are keyed by the workout's id, so the test finds its entry whatever its place in the
    // list.
    const QString key = "entry_" + oldest.id();
    ASSERT_TRUE(visible(key));
    // The oldest entry is the last one: the window ends just under it.
    resize(1000, rectIn(*window, visible(key)).bottom() + 12);
    // Searched inside the entry, because each entry has a delete button with the same name.
    QWidget* remove = visible(key)->findChild<QWidget*>("deleteEntry");
    ASSERT_TRUE(remove);
    click(remove);
    settle();
    click(visible("dialogConfirm"));
    waitIdle();
    click(findText(*window, "Вернуть"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return snackBar() == "Запись восстановлена"; }));
    settle();
    saveScreenshot("workout_journal_restored", *window);
    // Looked up again instead of keeping the earlier pointer: deleting and restoring may have
    // replaced the widget.
    ASSERT_TRUE(visible(key));
    EXPECT_FALSE(rectIn(*window, visible("snackBar")).intersects(rectIn(*window, visible(key))));
}

TEST_F(WorkoutJournalScreenTest, TheDetailShowsTotalsRecordsAndComparison) {
    const Instant now = platform::now();
    finished("Грудь", now - 72h, {exercise("Жим штанги лёжа", {doneSet(60, 8)})});
    finished("Грудь", now - 24h, {exercise("Жим штанги лёжа", {doneSet(65, 8), doneSet(60, 8)})});
    openJournal();
    // The first tile is the newest workout, which is compared with the one two days older.
    click(window->findChildren<QWidget*>("entryTile").first());
    ASSERT_TRUE(QTest::qWaitFor([this] { return visible("workoutDetail") != nullptr; }));
    settle();
    auto* detail = visible("workoutDetail");
    EXPECT_TRUE(findText(*detail, "Итоги тренировки"));
    // The total is 65 × 8 + 60 × 8 = 520 + 480 = 1000 kg. It goes through workoutNumber() so that
    // the digits are grouped as on the screen.
    EXPECT_TRUE(findText(*detail, workoutNumber(1000) + " кг"));
    EXPECT_TRUE(findText(*detail, "Личные рекорды"));
    // The gain is counted at equal repetitions: 65 kg now against 60 kg before, both for 8.
    EXPECT_TRUE(findText(*detail, "+5 кг"));
    EXPECT_TRUE(findText(*detail, "Общий вес на 8 повт · прежний рекорд 60 кг"));
    EXPECT_TRUE(visible("detailRepeat"));
    EXPECT_TRUE(visible("detailEdit"));
    // The comparison is folded at first; its lines and the guide button are looked for only after
    // it is opened.
    click(visible("detailComparisonsToggle"));
    settle();
    EXPECT_TRUE(findText(*detail, "Подходы  1 → 2"));
    EXPECT_TRUE(visible("guideButton")) << "a catalog exercise has its guide";
    saveScreenshot("workout_detail", *window);

    // The button may lie below the visible part of the page, where a click at its position would
    // not reach it.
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
    // The result is kept and asserted only after the screenshot, so a picture exists also when the
    // editor did not open.
    const bool opened = QTest::qWaitFor([this] { return visible("workoutEditor") != nullptr; });
    saveScreenshot("workout_after_repeat", *window);
    ASSERT_TRUE(opened);
}

TEST_F(WorkoutJournalScreenTest, ADamagedFileIsCountedAndCanBeSetAside) {
    const Instant now = platform::now();
    finished("Ноги", now - 24h, {exercise("Присед", {doneSet(90, 5)})});
    // The journal's own folder, built from the application's support path and the key of its
    // records; a file put anywhere else would not be noticed.
    const QString folder =
        services.paths->applicationSupport + '/' + browserRecordKey("workouts-v1");
    // A record's name, so the journal counts the file as one of its records.
    platform::writeFileAtomically(folder + "/session-" + QString(64, 'a') + ".json", "{");
    // Opened after the broken file is in place, since the count comes from this first load. The
    // file holds a lone brace, which is not complete JSON.
    openJournal();
    EXPECT_TRUE(findText(*window, "Не удалось прочитать записей: 1. Графики учитывают доступные "
                                  "тренировки"));
    // The readable workout stays listed, but the review and the repeat button are held back as
    // long as a record cannot be read.
    EXPECT_EQ(entries(), 1);
    EXPECT_FALSE(visible("reviewTile"));
    EXPECT_FALSE(visible("repeatNewest"));
    scrollTo(visible("setDamagedAside"));
    click(visible("setDamagedAside"));
    waitIdle();
    EXPECT_FALSE(findText(*window, "Не удалось прочитать записей: 1. Графики учитывают доступные "
                                   "тренировки"));
    // Its return shows that the page has read the journal again after the file was set aside.
    EXPECT_TRUE(visible("repeatNewest"));
}

} // namespace
} // namespace veltram::test

/*
 * Drives the achievements page the way a user does and checks what it shows, keeps on disk and
 * shares. Most tests write workouts or goals into temporary folders, open the page at a fake noon
 * of 10 March 2025, wait for its book and then find widgets by object name. The book is null while
 * the page counts, so a reload is awaited in two steps: first until the book goes, then until a
 * new one stands. Sync is imitated by writing the files first and then raising importedRecords().
 * The later tests go through the figures kept between starts, and the last two need no page.
 */
#include "day/achievements_screen.h"

#include "data/browser_records.h"
#include "data/journal_documents_native.h"
#include "day/goal_editor.h"
#include "day/kept_achievements.h"
#include "engine/ui/lazy_list.h"
#include "engine/ui/tappable.h"
#include "engine/ui/text.h"
#include "tests/recovery/recovery_samples.h"
#include "tests/support/damaged_files.h"
#include "tests/support/fake_clipboard.h"
#include "tests/support/fake_clock.h"
#include "tests/support/scoped_record_scope.h"
#include "tests/support/screens_test.h"
#include "tests/support/temporary_app_paths.h"
#include "tests/support/widgets.h"
#include "workouts/workout_journal.h"

#include <QScrollBar>
#include <QTest>

#include <filesystem>

namespace veltram::test {
namespace {

using testing::SizeIs;

/// The texts of the tiles of every summary the page showed, as they were when it showed, in
/// sorted order: the tiles stand side by side or one under another by the width.
class ShownTiles : public QObject {
public:
    // Filters the whole application, because the page and its tiles are not made yet when a test
    // starts to watch. Every event of every object passes through eventFilter() until the
    // destructor takes the filter off.
    ShownTiles() { qApp->installEventFilter(this); }
    ~ShownTiles() override { qApp->removeEventFilter(this); }
    Q_DISABLE_COPY_MOVE(ShownTiles)

    static QStringList sorted(QStringList texts) {
        texts.sort();
        return texts;
    }

    // Runs in step with asKept: each showing adds one entry to both, so the same index speaks of
    // the same moment.
    QList<QStringList> shown;
    /// Of each, whether the page drew it from what was kept, before it had read the history.
    QList<bool> asKept;

protected:
    // Reads the texts at the very moment of the Show event. Figures that stand for an instant
    // before the count replaces them are caught, which a look at the settled page would not do.
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Show && object->objectName() == "achievements-tiles") {
            QStringList texts;
            for (const engine::Text* text : object->findChildren<engine::Text*>())
                texts.append(text->text());
            shown.append(sorted(texts));
            QObject* page = object;
            // Climbs from the tiles to the page that owns them. Tiles outside such a page end at
            // null and are noted as not drawn from kept figures.
            while (page && !qobject_cast<AchievementsScreen*>(page))
                page = page->parent();
            const auto* screen = qobject_cast<AchievementsScreen*>(page);
            // A preview with no book yet means the tiles came from what was kept; once the book is
            // there, the count has ended.
            asKept.append(screen && screen->preview() && !screen->book());
        }
        // False lets the event go on to its receiver; true would swallow it and change the page
        // being watched.
        return false;
    }
};

// Holds the temporary folders, the fake clock and the journals, and opens the page over them.
// Several helpers return "(none)" or a one-line message in place of a text they can't find, so a
// failed comparison says what was absent instead of crashing on null.
class AchievementsScreenTest : public FormFixture {
protected:
    // Every date that a test expects is reckoned from this noon: a workout of 07:00 that day
    // counts, one of 11 March does not yet.
    AchievementsScreenTest() { clock->set(instant("2025-03-10T12:00:00")); }

    // Returns once the book is there, so it suits pages that do load. A test that expects a
    // failure or wants to see the page before the count has to push the page itself.
    void openScreen() {
        openPage(keyed("home"), {1200, 900});
        pushPage(
            [this](QWidget*) {
                return new AchievementsScreen(clock->now(), GoalJournal(), *workouts);
            },
            "/achievements");
        waitLoaded();
    }

    // Null before the first page and after window.reset(), which lets the waits below ask again
    // and again without a check of their own.
    AchievementsScreen* screen() const {
        return window ? window->findChild<AchievementsScreen*>() : nullptr;
    }

    void waitLoaded() {
        // A failed ASSERT leaves this helper but not the test that called it, so the test goes on
        // and its own checks fail after it.
        ASSERT_TRUE(QTest::qWaitFor([this] { return screen() && screen()->book(); }, 20000));
        settle();
    }

    // The editor's closing comes first, as the page beneath may still hold its old book or be
    // reading anew. The book found then can be the one from before a save, so tests that need the
    // new goals wait for their card as well.
    void waitEditorClosed() {
        ASSERT_TRUE(QTest::qWaitFor([this] { return !visible("goalEditor"); }, 20000));
        waitLoaded();
    }

    // Turns the narrow no-break space into a plain one, so that expected texts can be typed with
    // ordinary spaces.
    QString textOf(const QString& key) const {
        auto* text = qobject_cast<engine::Text*>(visible(key));
        QString shown = text ? text->text() : "(none)";
        return shown.replace(QChar(0x202F), u' ');
    }

    // Waits for the message to appear, not to change: if an earlier refusal still shows, its text
    // is returned at once. A second refusal in the same editor has to be awaited by its text.
    QString refusal() const {
        if (!QTest::qWaitFor([this] { return visible("goal-error"); }))
            return "(none)";
        return textOf("goal-error");
    }

    // Two bench presses of 80 and 82.5 kg, four days apart, give two workouts and one record, "80
    // → 82,5 кг". The first lift of an exercise has nothing to beat and makes no record.
    void storeBench() {
        storeWorkouts(paths->applicationSupport,
                      {finishedOn("2025-03-03T18:00:00", {lift("Жим лёжа", sets(3, 80, 8))}),
                       finishedOn("2025-03-07T18:00:00", {lift("Жим лёжа", sets(3, 82.5, 8))})});
    }

    /// The page over a journal that has read nothing yet, as after a start.
    void openFresh() {
        // The window goes before emplace(), which destroys the journal of an earlier call: the
        // page in that window was handed this very object.
        window.reset();
        settle();
        fresh.emplace();
        openPage(keyed("home"), {1200, 900});
        pushPage(
            [this](QWidget*) {
                return new AchievementsScreen(clock->now(), GoalJournal(), *fresh);
            },
            "/achievements");
        waitLoaded();
    }

    QString workoutFolder() const {
        return paths->applicationSupport + '/' + browserRecordKey("workouts-v1");
    }

    /// The folder as a history kept for years leaves it, with the folder of what the page keeps:
    /// last changed long before.
    void ageFolder() const {
        // Made before the time is set, because a new entry in a folder renews the folder's own
        // time. With the subfolder in place, the page can later write its figures there without
        // touching the time of the workout folder.
        platform::createPrivateFolder(workoutFolder() + '/' + AchievementsKeeper::folderName);
        // Set back a day by the real clock of the file system; the fake clock has no say over file
        // times. Call it after the last workout is stored, since each new file makes the folder
        // recent again.
        std::filesystem::last_write_time(QFile::encodeName(workoutFolder()).toStdString(),
                                         std::filesystem::file_time_type::clock::now()
                                             - std::chrono::hours(24));
    }

    /// What the page keeps, once it holds the figures of `book`.
    std::shared_ptr<const KeptBook> keptOnceItHolds(const AchievementBook& book) const {
        const QByteArray form = keptForm(book);
        std::shared_ptr<const KeptBook> kept;
        const bool written = QTest::qWaitFor(
            [&] {
                // A new keeper for each try reads what stands on disk at that moment; null or an
                // older form just means another round.
                kept = await(AchievementsKeeper().read());
                return kept && kept->form == form;
            },
            20000);
        return written ? kept : nullptr;
    }

    /// Forty presses, "Жим 01" to "Жим 40", each lifted a little more the second time: a record
    /// change each, all on the second day; and rows of the same day that a search for "жим" skips.
    QList<WorkoutSession> storePresses() {
        QList<WorkoutExercise> first;
        QList<WorkoutExercise> second;
        for (int n = 1; n <= 40; ++n) {
            // Two digits with a leading zero make the order by name the order by number: "Жим 09"
            // comes before "Жим 10".
            const QString name = QString("Жим %1").arg(n, 2, 10, QChar(u'0'));
            // Press 1 goes from 41 to 43.5 kg, press 40 from 80 to 82.5 kg. With the one row
            // exercise that makes 41 histories, the number from which the sync tests reckon
            // theirs.
            first.append(lift(name, sets(3, 40 + n, 8)));
            second.append(lift(name, sets(3, 42.5 + n, 8)));
        }
        const QList<WorkoutSession> workouts = {
            finishedOn("2025-03-03T18:00:00", first), finishedOn("2025-03-05T18:00:00", second),
            finishedOn("2025-03-06T18:00:00", {lift("Тяга", sets(3, 50, 8))}),
            finishedOn("2025-03-07T18:00:00", {lift("Тяга", sets(3, 55, 8))})};
        storeWorkouts(paths->applicationSupport, workouts);
        // Handed back so that a test can store changed copies of the same workouts later.
        return workouts;
    }

    /// The record card of the exercise that shows, or null.
    QWidget* recordCard(const QString& exercise) const {
        for (QWidget* card : window->findChildren<QWidget*>("record-card"))
            if (card->isVisible() && textsUnder(card).contains(exercise))
                return card;
        return nullptr;
    }

    /// The names of every card of the records list, row by row, each row brought into view.
    QStringList listedRecords() const {
        auto* list = qobject_cast<engine::LazyList*>(visible("records-list"));
        QStringList names;
        for (int row = 0; list && row < list->count(); ++row) {
            QWidget* built = list->reveal(row);
            if (!built)
                return {"(row " + QString::number(row) + " not built)"};
            for (QWidget* card : built->findChildren<QWidget*>("record-card"))
                names.append(textsUnder(card).value(1));
        }
        return names;
    }

    QString searchText() const {
        auto* field = qobject_cast<engine::TextField*>(visible("records-search"));
        return field ? field->text() : "(none)";
    }

    /// Whether the window's focus is on that control or inside it; the window keeps its own while
    /// another window is active.
    bool focusIn(const QString& key) const {
        QWidget* control = visible(key);
        // Asks the window, not the application: QApplication::focusWidget() is null while none of
        // its windows is active.
        QWidget* focus = window->focusWidget();
        return control && focus && (control == focus || control->isAncestorOf(focus));
    }

    // A chip that does not show counts as not chosen, so a false result says little by itself; the
    // check for false below stands next to a true one for the other chip.
    bool chosen(const QString& chip) const {
        auto* mode = qobject_cast<engine::Tappable*>(visible(chip));
        return mode && mode->isSelected();
    }

    // Members are built in this order and destroyed in reverse: the journals below come after the
    // folders and the clock and go before them.
    TemporaryAppPaths paths;
    ScopedRecordScope scope;
    ScopedFakeClock clock;
    ScopedFakeClipboard clipboard;
    platform::ScopedService<WorkoutJournal> workouts;
    // Empty until openFresh(). A start is imitated by a second journal object over the same files,
    // one that has read nothing so far.
    std::optional<WorkoutJournal> fresh;
    GoalJournal goals;
};

TEST_F(AchievementsScreenTest, StartsEmptyWithTheGoalsView) {
    openScreen();
    const QStringList tiles = textsUnder(visible("achievements-tiles"));
    // Each value comes before its label, so value(0), value(2) and value(4) of this list are the
    // workouts, the records and the goals in the tests below.
    EXPECT_EQ(tiles, QStringList({"0", "Тренировки", "0", "Рекорды", "0 из 0", "Цели закрыты"}));
    EXPECT_TRUE(findText(*window, "К чему стремитесь?"));
    EXPECT_TRUE(visible("achievements-add-goal"));
    // With no goal to tell of, the page offers nothing to share.
    EXPECT_FALSE(visible("achievements-share"));
}

TEST_F(AchievementsScreenTest, ADamagedGoalIsNamedAndSetAsideFromTheScreen) {
    const QString name = GoalJournal::fileName(QString(32, 'a'));
    const QString path =
        JournalDocuments(browserRecordKey(GoalJournal::folderName), true).pathOf(name);
    // Nothing has saved a goal yet, so the folder has to be made before the damage can be put into
    // it.
    platform::createPrivateFolder(QFileInfo(path).path());
    putDamage(path, Damage::folder, "{}", "[]");
    // Taken before the page sees the damage, to prove later that setting it aside changed its name
    // and not its content.
    const QString before = standing(path);
    // openScreen() would wait for a book, while this page first stops at the failure; the wait is
    // for the button that gets it out of there.
    openPage(keyed("home"), {1200, 900});
    pushPage(
        [this](QWidget*) { return new AchievementsScreen(clock->now(), GoalJournal(), *workouts); },
        "/achievements");
    ASSERT_TRUE(QTest::qWaitFor([this] { return visible("setDamagedAside") != nullptr; }));
    settle();
    EXPECT_TRUE(visible("achievements-failed"));
    EXPECT_TRUE(findText(*window, "Повреждённые файлы целей: " + name
                                      + ". Они останутся в папке дневника под другими именами"));

    tap("setDamagedAside");
    waitLoaded();
    const QString message = snackBar();
    // Asserted, not expected: the slice below starts at indexOf(name), which would be -1 if the
    // message did not hold the name.
    ASSERT_TRUE(message.startsWith("Файл отложен в папке дневника: " + name + '.'))
        << message.toStdString();
    // The message ends with the new name, which is the old one, a dot and more; everything from
    // the old name on is therefore the file to look for.
    EXPECT_EQ(standing(QFileInfo(path).path() + '/' + message.sliced(message.indexOf(name))),
              before);
    EXPECT_TRUE(findText(*window, "К чему стремитесь?"));
}

TEST_F(AchievementsScreenTest, OpenedAgainCountsOnlyWhatTheJournalGaveAnew) {
    storeBench();
    openScreen();
    // Held to the end of the test. While this book lives, its lists keep their memory, so an equal
    // address later can't be a chance reuse of freed space.
    const std::shared_ptr<const AchievementBook> first = screen()->book();
    const QStringList tiles = textsUnder(visible("achievements-tiles"));
    ASSERT_EQ(tiles.value(0), "2");
    ASSERT_NE(tiles.value(2), "0");

    // The very same workouts, as the journal gives them again: what was counted is taken over.
    openScreen();
    ASSERT_NE(screen()->book(), first);
    // Qt's lists share their data when copied, so equal addresses mean the second book took the
    // lists over. Comparing contents would also pass for a full recount.
    EXPECT_EQ(screen()->book()->histories().constData(), first->histories().constData());
    EXPECT_EQ(screen()->book()->records().constData(), first->records().constData());
    EXPECT_EQ(textsUnder(visible("achievements-tiles")), tiles);

    // A workout more, with a heavier press: counted anew, with everything before it.
    storeWorkouts(paths->applicationSupport,
                  {finishedOn("2025-03-09T18:00:00", {lift("Жим лёжа", sets(3, 85, 8))})});
    openScreen();
    EXPECT_NE(screen()->book()->histories().constData(), first->histories().constData());
    const QStringList more = textsUnder(visible("achievements-tiles"));
    EXPECT_EQ(more.value(0), "3");
    EXPECT_GT(more.value(2).toInt(), tiles.value(2).toInt());
    // The press of 85 kg beats 82.5 kg, which makes one record more than before.
    EXPECT_EQ(screen()->book()->records().size(), first->records().size() + 1);
}

TEST_F(AchievementsScreenTest, AViewChosenFromTheKeyboardKeepsItAndLeavesTheFiguresAbove) {
    QList<WorkoutSession> history;
    for (int day = 0; day < 3; ++day)
        history.append(
            finishedOn(QDate(2025, 1, 1).addDays(day).toString(Qt::ISODate) + "T18:00:00",
                       {lift("Жим лёжа", sets(3, 60 + day, 8))}));
    storeWorkouts(paths->applicationSupport, history);
    openScreen();
    // Guarded, so it turns null if the scoreboard is destroyed. A new one built in its place, even
    // at the same address, would then fail the comparison below.
    const QPointer<QWidget> figures = visible("achievementsScoreboard");
    ASSERT_TRUE(figures);
    // The records, the awards and the goals again, each chip pressed with the space bar.
    for (const int view : {1, 2, 0}) {
        const QString chip = "achievements-view-" + QString::number(view);
        visible(chip)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(visible(chip), Qt::Key_Space);
        settle();
        EXPECT_EQ(int(screen()->view()), view);
        // The pressed chip is replaced along with the view, so the page has to hand the focus to
        // its successor; otherwise the keyboard user would have to start over.
        EXPECT_EQ(focused(), chip);
        // Only the chips and the view beneath them are made anew, and painted.
        EXPECT_EQ(visible("achievementsScoreboard"), figures.data()) << view;
    }
    EXPECT_TRUE(visible("achievements-add-goal"));
}

TEST_F(AchievementsScreenTest, RecordsComeTwelveAtATimeAndTheCardsShownStay) {
    // Each workout lifts a kilogram more: 29 records, newest first.
    QList<WorkoutSession> history;
    for (int day = 0; day < 30; ++day)
        history.append(
            finishedOn(QDate(2025, 1, 1).addDays(day).toString(Qt::ISODate) + "T18:00:00",
                       {lift("Жим лёжа", sets(3, 60 + day, 8))}));
    storeWorkouts(paths->applicationSupport, history);
    openScreen();
    tap("achievements-view-1");
    auto* list = qobject_cast<engine::LazyList*>(visible("records-list"));
    ASSERT_TRUE(list);
    // Every card of the list, row by row, each brought into view in turn.
    const auto values = [list] {
        QStringList shown;
        for (int row = 0; row < list->count(); ++row) {
            QWidget* built = list->reveal(row);
            if (!built)
                return QStringList{"(row " + QString::number(row) + " not built)"};
            for (const auto* value : built->findChildren<engine::Text*>("record-value"))
                shown.append(value->text());
        }
        return shown;
    };
    // Two cards to a row at this width.
    EXPECT_EQ(list->count(), 6);
    QStringList shown = values();
    // Checked before front() and back(), which must not be called on an empty list.
    ASSERT_THAT(shown, SizeIs(12));
    EXPECT_EQ(shown.front(), "88 → 89 кг");
    // Twelve records from the top: 89 kg is the first and 89 − 11 = 78 kg the twelfth.
    EXPECT_EQ(shown.back(), "77 → 78 кг");
    QWidget* first = list->reveal(0);
    ASSERT_TRUE(first);
    // Assistive technology hears the place among the rows, not among the cards: twelve cards, two
    // to a row, are six rows.
    EXPECT_EQ(first->parentWidget()->accessibleDescription(), "1 из 6");
    EXPECT_TRUE(first->parentWidget()->accessibleName().startsWith("Жим лёжа, "))
        << first->parentWidget()->accessibleName().toStdString();

    // Turns null if the card is destroyed, so the check after the tap shows that rows were added
    // without rebuilding those above.
    const QPointer<QWidget> kept = first;
    tap("records-more");
    EXPECT_TRUE(kept) << "the cards shown stay as they were";
    EXPECT_EQ(list->count(), 12);
    tap("records-more");
    EXPECT_FALSE(visible("records-more"));
    shown = values();
    // The third batch is short: 12 + 12 + 5 = 29. Two to a row, 29 cards need 15 rows, the last of
    // them half full.
    ASSERT_THAT(shown, SizeIs(29));
    EXPECT_EQ(shown.back(), "60 → 61 кг");
    EXPECT_EQ(list->reveal(14)->parentWidget()->accessibleDescription(), "15 из 15");

    // One card to a row on a narrow page: the same cards, and the list keeps them all.
    window->resize(600, 900);
    settle();
    EXPECT_EQ(list->count(), 29);
    EXPECT_EQ(values(), shown);
}

TEST_F(AchievementsScreenTest, SharesTheRecordsOnceTheirTextIsWritten) {
    storeBench();
    openScreen();
    tap("achievements-view-1");
    ASSERT_TRUE(visible("record-card"));
    tap("achievements-share");
    // The message is written apart from the tap, so its appearance has to be awaited.
    ASSERT_TRUE(QTest::qWaitFor([this] { return visible("shareMessage") != nullptr; }, 20000));
    const QString text = textOf("shareMessage");
    // The date in the heading is that of the fake clock, not of the newest record.
    EXPECT_TRUE(text.startsWith("Рекорды · 10 мар 2025\n\nЛучшие рабочие подходы\n"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("80 → 82,5 кг")) << text.toStdString();
}

TEST_F(AchievementsScreenTest, ARecordBecomesAGoalThatIsEditedDeletedAndBroughtBack) {
    storeBench();
    openScreen();
    tap("achievements-view-1");
    ASSERT_TRUE(visible("record-card"));
    EXPECT_EQ(textOf("record-value"), "80 → 82,5 кг");
    EXPECT_TRUE(visible("achievements-share"));

    tap("record-goal");
    ASSERT_TRUE(visible("goalEditor"));
    EXPECT_EQ(textOf("goal-hint"),
              "Учитывается лучший вес в подходе с указанным числом повторов или больше.");
    // More decimal places than goalNumber() accepts, so the save is refused and the editor stays
    // open for the next try.
    type("goal-target", "12,5555");
    tap("goal-save");
    EXPECT_EQ(refusal(), "Введите вес в кг и целое число повторов больше нуля. Нулевой вес "
                         "допустим для повторов со своим весом.");
    type("goal-target", "90");
    type("goal-minimum", "8");
    tap("goal-save");
    waitEditorClosed();
    // The editor was opened from the records, yet a saved goal leads to the goals view.
    EXPECT_EQ(screen()->view(), AchievementsScreen::View::goals);
    const QList<SportGoal> stored = await(goals.load());
    ASSERT_THAT(stored, SizeIs(1));
    EXPECT_EQ(stored[0].target(), 90);
    // Today and 27 days on: 10 March plus 21 days is 31 March, plus six is 6 April.
    EXPECT_EQ(stored[0].due(), QDate(2025, 4, 6));
    // The goals are read again after the save: wait for the new card, not the old book.
    ASSERT_TRUE(QTest::qWaitFor([this] { return visible("goal-progress") != nullptr; }, 20000));
    settle();
    // Only workouts from the goal's start on count.
    EXPECT_EQ(textOf("goal-progress"), "0 из 90 кг");
    EXPECT_EQ(textOf("goal-state"), "До 6 апр 2025");

    tap("goal-edit");
    tap("goal-delete");
    // Declining the question must leave the editor open and the goal as it was, so the deletion
    // can be asked for again.
    tap("goal-delete-cancel");
    EXPECT_TRUE(visible("goalEditor"));
    tap("goal-delete");
    tap("goal-delete-confirm");
    waitEditorClosed();
    EXPECT_TRUE(QTest::qWaitFor([this] { return snackBar() == "Цель удалена"; }, 20000));
    EXPECT_THAT(await(goals.load()), SizeIs(0));
    click(findText(*window, "Вернуть"));
    // Bringing the goal back writes it to disk again, so the journal is polled first and the card
    // after it.
    ASSERT_TRUE(QTest::qWaitFor([this] { return await(goals.load()).size() == 1; }, 20000));
    ASSERT_TRUE(QTest::qWaitFor([this] { return visible("goal-card") != nullptr; }, 20000));
    // Comparing the whole JSON shows that the very same goal returned, with its id and dates, not
    // a new one with equal numbers.
    EXPECT_EQ(encodeJson(await(goals.load())[0].toJson()), encodeJson(stored[0].toJson()));
}

TEST_F(AchievementsScreenTest, DeletingAGoalOfTheViewLeavesTheOthersWhereTheyStand) {
    // Sixteen goals, the n-th due n days on and aiming at n workouts: "0 из n трен." tells them
    // apart.
    for (int n = 1; n <= 16; ++n)
        await(goals.save(
            SportGoal({.id = QString(30, u'a') + QString("%1").arg(n, 2, 10, QChar(u'0')),
                       .metric = SportMetric::attendance,
                       .target = double(n),
                       .start = QDate(2025, 3, 1),
                       .due = QDate(2025, 3, 10).addDays(n)})));
    openScreen();
    // Looks the card up afresh on each call, as a reload replaces the cards and a stored pointer
    // would dangle. The label is compared whole, so goal 1 is not taken for goal 11.
    const auto cardOf = [this](int target) -> QWidget* {
        const QString label = "0 из " + QString::number(target) + " трен.";
        for (QWidget* card : window->findChildren<QWidget*>("goal-card")) {
            const auto* progress = card->findChild<engine::Text*>("goal-progress");
            if (card->isVisible() && progress && progress->text() == label)
                return card;
        }
        return nullptr;
    };
    const auto placeOf = [&](int target) { return topInView(cardOf(target)); };
    auto* page = scrollAreaAbove(cardOf(1));
    ASSERT_TRUE(page);
    ASSERT_TRUE(scrollToTop(*page, [&] { return cardOf(7); }));
    settle();
    const int before = placeOf(7);
    ASSERT_GE(before, 0);
    // Card 10 is to get the focus after the deletion. As it already shows whole, the focus gives
    // no reason to scroll, and card 7 can be held to its exact place.
    ASSERT_TRUE(wholeInView(cardOf(10)));

    // Reached through its card, because all sixteen cards have a button of this name and a search
    // by name alone could press another one.
    click(cardOf(9)->findChild<QWidget*>("goal-edit"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return visible("goalEditor") != nullptr; }));
    settle();
    tap("goal-delete");
    tap("goal-delete-confirm");
    waitEditorClosed();
    // Card 16 is the last of the list, so once it shows and card 9 is gone, the new list stands to
    // its end and not in part.
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen()->book() && cardOf(16) && !cardOf(9); }));
    settle();
    EXPECT_EQ(placeOf(7), before) << "the goal at the top of the view stays there";
    // The window's own: the page may lose the active window meanwhile, which keeps its focus.
    QWidget* focus = window->focusWidget();
    ASSERT_TRUE(focus);
    EXPECT_EQ(focus->objectName(), "goal-edit");
    EXPECT_TRUE(cardOf(10)->isAncestorOf(focus)) << "the focus goes on to the next goal's button";
    EXPECT_TRUE(wholeInView(focus));

    ASSERT_TRUE(QTest::qWaitFor([this] { return snackBar() == "Цель удалена"; }));
    click(findText(*window, "Вернуть"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen()->book() && cardOf(9); }, 20000));
    settle();
    EXPECT_EQ(placeOf(7), before) << "the goal that comes back leaves the top where it is";
    EXPECT_TRUE(cardOf(10)->isAncestorOf(window->focusWidget()));

    // Records that sync brings make the page anew too, drawn first from the figures kept, whose
    // controls open once the count ends; and the edit of a goal.
    ASSERT_TRUE(keptOnceItHolds(*screen()->book()));
    importedRecords().setValue(importedRecords().value() + 1);
    // The old book still stands right after the signal, and the wait that follows would be met by
    // it at once. Seeing it go first proves that the reload has begun.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !screen()->book(); }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen()->book() && cardOf(16); }, 20000));
    settle();
    EXPECT_EQ(placeOf(7), before) << "an import leaves the view where it is";
    EXPECT_TRUE(cardOf(10)->isAncestorOf(window->focusWidget()));

    click(cardOf(8)->findChild<QWidget*>("goal-edit"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return visible("goalEditor") != nullptr; }));
    settle();
    type("goal-target", "30");
    tap("goal-save");
    waitEditorClosed();
    // 30 lies outside the targets 1 to 16, so the edited card can't be mistaken for another. Its
    // due day is unchanged, which keeps its place among the others.
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen()->book() && cardOf(30) && !cardOf(8); }));
    settle();
    EXPECT_EQ(placeOf(7), before) << "an edit leaves the view where it is";
    EXPECT_TRUE(cardOf(30)->isAncestorOf(window->focusWidget()))
        << "the focus stays with the goal edited";
}

TEST_F(AchievementsScreenTest, AnImportLeavesTheRecordsSearchedPagedAndScrolledAsTheyWere) {
    storePresses();
    openScreen();
    tap("achievements-view-1");
    ASSERT_TRUE(chosen("records-history"));
    tap("records-best");
    type("records-search", "жим");
    // Each tap adds twelve cards: 12, 24, then 36 of the 40 presses that the search lets through.
    tap("records-more");
    tap("records-more");
    auto* page = scrollAreaAbove(visible("records-list"));
    ASSERT_TRUE(page);
    ASSERT_TRUE(scrollToTop(*page, [&] { return recordCard("Жим 21"); }));
    // The row above shows in part.
    page->verticalScrollBar()->setValue(page->verticalScrollBar()->value() - 90);
    settle();
    const int before = topInView(recordCard("Жим 21"));
    ASSERT_EQ(before, 90);
    QWidget* chart = recordCard("Жим 23")->findChild<QWidget*>("record-chart");
    chart->setFocus(Qt::TabFocusReason);
    settle();
    ASSERT_EQ(window->focusWidget(), chart);

    // Sync brings a press that is listed before all the others, and a heavier row.
    storeWorkouts(paths->applicationSupport,
                  {finishedOn("2025-03-08T18:00:00",
                              {lift("Жим 00", sets(3, 30, 8)), lift("Тяга", sets(3, 60, 8))})});
    importedRecords().setValue(importedRecords().value() + 1);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !screen()->book(); }));
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return screen()->book() && screen()->book()->histories().size() == 42; }, 20000));
    settle();
    EXPECT_EQ(searchText(), "жим");
    EXPECT_TRUE(chosen("records-best"));
    EXPECT_FALSE(chosen("records-history"));
    EXPECT_EQ(topInView(recordCard("Жим 21")), before) << "the card at the top stays there";
    QWidget* focus = window->focusWidget();
    ASSERT_TRUE(focus);
    // The controls are made anew, so the focus is checked by the name of the control and by the
    // card around it, not by the old pointer.
    EXPECT_EQ(focus->objectName(), "record-chart");
    EXPECT_TRUE(recordCard("Жим 23") && recordCard("Жим 23")->isAncestorOf(focus))
        << "the focus stays with the same record";
    // Every card shown before still shows, after the one that came first.
    const QStringList listed = listedRecords();
    ASSERT_GE(listed.size(), 37) << listed.join(", ").toStdString();
    EXPECT_EQ(listed.front(), "Жим 00");
    // With "Жим 00" at index 0, press n stands at index n. The 36 cards shown before and the new
    // one need at least 37 entries.
    EXPECT_EQ(listed[36], "Жим 36");
    EXPECT_FALSE(listed.contains("Тяга"));
}

TEST_F(AchievementsScreenTest, RecordsThatSyncTookAwayHandTheViewAndTheFocusToTheNextOnes) {
    const QList<WorkoutSession> stored = storePresses();
    openScreen();
    tap("achievements-view-1");
    tap("records-best");
    // Two batches, 24 cards, so the presses 15 and 17 are both shown before they disappear.
    tap("records-more");
    auto* page = scrollAreaAbove(visible("records-list"));
    ASSERT_TRUE(page);
    ASSERT_TRUE(scrollToTop(*page, [&] { return recordCard("Жим 15"); }));
    settle();
    const int before = topInView(recordCard("Жим 15"));
    ASSERT_GE(before, 0);
    recordCard("Жим 17")->findChild<QWidget*>("record-goal")->setFocus(Qt::TabFocusReason);
    settle();

    // Another device took away the press at the top of the view and the one with the focus.
    QList<WorkoutSession> changed;
    for (const WorkoutSession& workout : stored) {
        QList<WorkoutExercise> kept;
        for (const WorkoutExercise& exercise : workout.exercises())
            if (exercise.name() != "Жим 15" && exercise.name() != "Жим 17")
                kept.append(exercise);
        // A copy with other exercises stays the same workout, so storing it replaces the one on
        // disk instead of adding a second.
        changed.append(workout.copyWith({.exercises = kept}));
    }
    storeWorkouts(paths->applicationSupport, changed);
    importedRecords().setValue(importedRecords().value() + 1);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !screen()->book(); }));
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return screen()->book() && screen()->book()->histories().size() == 39; }, 20000));
    settle();
    EXPECT_TRUE(chosen("records-best"));
    EXPECT_FALSE(recordCard("Жим 15"));
    EXPECT_EQ(topInView(recordCard("Жим 16")), before) << "the next record takes the top";
    QWidget* focus = window->focusWidget();
    ASSERT_TRUE(focus);
    EXPECT_EQ(focus->objectName(), "record-goal");
    EXPECT_TRUE(recordCard("Жим 18") && recordCard("Жим 18")->isAncestorOf(focus))
        << "the focus goes on to the next record's button";
    // As many cards as before the sync: the places of the two that went are filled by the records
    // that follow.
    EXPECT_EQ(listedRecords().size(), 24);
}

TEST_F(AchievementsScreenTest, AFocusOnShowMoreGoesToTheLastRecordWhenSyncLeavesNoMoreToShow) {
    const QList<WorkoutSession> stored = storePresses();
    openScreen();
    tap("achievements-view-1");
    tap("records-best");
    tap("records-more");
    ASSERT_TRUE(visible("records-more"));
    // The focus is on a control that the next reload has no use for, which is the case under test.
    visible("records-more")->setFocus(Qt::TabFocusReason);
    settle();

    // Another device took away all presses but the first eight.
    QList<WorkoutSession> changed;
    for (const WorkoutSession& workout : stored) {
        QList<WorkoutExercise> kept;
        for (const WorkoutExercise& exercise : workout.exercises())
            if (!exercise.name().startsWith("Жим ") || exercise.name().mid(4).toInt() <= 8)
                kept.append(exercise);
        changed.append(workout.copyWith({.exercises = kept}));
    }
    storeWorkouts(paths->applicationSupport, changed);
    importedRecords().setValue(importedRecords().value() + 1);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !screen()->book(); }));
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return screen()->book() && screen()->book()->histories().size() == 9; }, 20000));
    settle();
    EXPECT_FALSE(visible("records-more"));
    const QStringList listed = listedRecords();
    ASSERT_FALSE(listed.isEmpty());
    // Works because listedRecords() has just left the last row built and in view.
    QWidget* last = recordCard(listed.last());
    QWidget* focus = window->focusWidget();
    ASSERT_TRUE(focus);
    EXPECT_TRUE(last && last->isAncestorOf(focus))
        << "the focus is on " << focus->objectName().toStdString() << ", not in the last card";
}

TEST_F(AchievementsScreenTest, TheRecordsStandAsTheyWereOnTheWayBackFromANewGoal) {
    storePresses();
    openScreen();
    tap("achievements-view-1");
    type("records-search", "жим");
    tap("records-more");
    tap("records-more");
    auto* page = scrollAreaAbove(visible("records-list"));
    ASSERT_TRUE(page);
    ASSERT_TRUE(scrollToTop(*page, [&] { return recordCard("Жим 15"); }));
    settle();
    const int before = topInView(recordCard("Жим 15"));
    ASSERT_GE(before, 0);
    QWidget* toGoal = recordCard("Жим 17")->findChild<QWidget*>("record-goal");
    toGoal->setFocus(Qt::TabFocusReason);
    // Pressed by key and not by mouse, so that the button holds the focus when the editor opens
    // and has it to get back.
    QTest::keyClick(toGoal, Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([this] { return visible("goalEditor") != nullptr; }));
    settle();

    // Left with the back button: nothing saved, and the page reloads.
    QWidget* back = nullptr;
    for (QWidget* control : visible("goalEditor")->findChildren<QWidget*>())
        if (control->isVisible() && control->toolTip() == "Назад")
            back = control;
    ASSERT_TRUE(back);
    click(back);
    waitEditorClosed();
    EXPECT_EQ(screen()->view(), AchievementsScreen::View::records);
    EXPECT_EQ(searchText(), "жим");
    EXPECT_TRUE(chosen("records-history"));
    EXPECT_EQ(topInView(recordCard("Жим 15")), before) << "the card at the top stays there";
    QWidget* focus = window->focusWidget();
    ASSERT_TRUE(focus);
    EXPECT_EQ(focus->objectName(), "record-goal");
    EXPECT_TRUE(recordCard("Жим 17") && recordCard("Жим 17")->isAncestorOf(focus))
        << "the focus comes back to the button that opened the editor";
    const QStringList listed = listedRecords();
    // Three batches are 36 of the 40 matches; the four left are why "show more" is still offered.
    EXPECT_EQ(listed.size(), 36) << listed.join(", ").toStdString();
    EXPECT_TRUE(visible("records-more"));

    // The search field keeps the focus over a reload too.
    type("records-search", "жим 3");
    ASSERT_TRUE(focusIn("records-search"));
    importedRecords().setValue(importedRecords().value() + 1);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !screen()->book(); }));
    waitLoaded();
    EXPECT_EQ(searchText(), "жим 3");
    EXPECT_TRUE(focusIn("records-search"));

    // And scrolled away from, it keeps it without taking the view back to it.
    ASSERT_TRUE(scrollToTop(*page, [&] { return recordCard("Жим 33"); }));
    settle();
    const int lower = topInView(recordCard("Жим 33"));
    ASSERT_GE(lower, 0);
    // The focused field has to be out of view here, or a page that scrolls to its focus after a
    // reload would pass unnoticed.
    ASSERT_FALSE(wholeInView(visible("records-search")));
    importedRecords().setValue(importedRecords().value() + 1);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !screen()->book(); }));
    waitLoaded();
    EXPECT_TRUE(focusIn("records-search"));
    EXPECT_EQ(topInView(recordCard("Жим 33")), lower);
}

TEST_F(AchievementsScreenTest, AnEditRefusesAGoalThatSyncChangedMeanwhile) {
    const SportGoal goal({.id = QString(32, u'a'),
                          .metric = SportMetric::attendance,
                          .target = 4,
                          .start = QDate(2025, 3, 1),
                          .due = QDate(2025, 3, 10)});
    await(goals.save(goal));
    openScreen();
    // Due on the very day of the fake clock: the goal still runs, and that day belongs to it.
    EXPECT_EQ(textOf("goal-state"), "Последний день");
    tap("goal-edit");
    // goalNumber() reads this as a number, but attendance is counted in whole workouts, so the
    // refusal comes from the kind of goal.
    type("goal-target", "2.5");
    tap("goal-save");
    EXPECT_EQ(refusal(), "Введите целое число тренировок больше нуля");
    // Another device's version lands before the save.
    const SportGoal synced({.id = goal.id(),
                            .metric = SportMetric::attendance,
                            .target = 6,
                            .start = goal.start(),
                            .due = goal.due()});
    // The second argument is the version being replaced. The open editor still holds that one, so
    // its own save, made against it, comes too late.
    await(goals.save(synced, goal));
    type("goal-target", "5");
    tap("goal-save");
    // Waits for this very text and not for any message, as the refusal of "2.5" may still be
    // standing under the same name.
    EXPECT_TRUE(QTest::qWaitFor([this] {
        return textOf("goal-error") == "Запись изменилась. Вернитесь в список и обновите данные";
    }));
    EXPECT_TRUE(visible("goalEditor"));
    // Neither 4 nor 5: the version from the other device outlives the refused save.
    EXPECT_EQ(await(goals.load())[0].target(), 6);
}

TEST_F(AchievementsScreenTest, KeepsTheFiguresItCountedForTheFilesAndGoalsAsTheyStand) {
    storeBench();
    // Planned ahead: it counts from its own day on.
    storeWorkouts(paths->applicationSupport,
                  {finishedOn("2025-03-12T18:00:00", {lift("Жим лёжа", sets(3, 90, 8))})});
    const SportGoal goal({.id = QString(32, u'b'),
                          .metric = SportMetric::attendance,
                          .target = 2,
                          .start = QDate(2025, 3, 1),
                          .due = QDate(2025, 3, 31)});
    await(goals.save(goal));
    // After the last workout is stored, or that write would make the folder recent again.
    ageFolder();
    openScreen();
    const std::shared_ptr<const KeptBook> kept = keptOnceItHolds(*screen()->book());
    ASSERT_TRUE(kept);
    const AchievementsKeeper keeper;
    EXPECT_TRUE(await(keeper.unchangedSince(kept->listing)));
    // The listing made now is of the files alone: writing the kept figures next to them must not
    // alter the digest they are checked by.
    EXPECT_EQ(await(keeper.listing()).digest, kept->listing.digest);

    // Every figure comes back as it was counted, for the goals as they are.
    const std::optional<AchievementBook> book =
        AchievementBook::fromKept(kept->figures, clock->now(), {goal});
    ASSERT_TRUE(book);
    // Figures read back make a book that is not whole, unlike one counted from the workouts,
    // although both give the same form.
    EXPECT_FALSE(book->whole());
    EXPECT_EQ(book->sessionCount(), 2);
    EXPECT_EQ(keptForm(*book), kept->form);
    EXPECT_EQ(textsUnder(visible("achievements-tiles")),
              QStringList({"2", "Тренировки", "1", "Рекорды", "1 из 1", "Цели закрыты"}));
    // A goal changed or added since was not measured.
    const SportGoal changed({.id = goal.id(),
                             .metric = SportMetric::attendance,
                             .target = 3,
                             .start = goal.start(),
                             .due = goal.due()});
    EXPECT_FALSE(AchievementBook::fromKept(kept->figures, clock->now(), {changed}));
    EXPECT_FALSE(AchievementBook::fromKept(kept->figures, clock->now(), {goal, changed}));
    // The goals have to match as a set: one altered, one too many or one too few each make the
    // kept figures unusable.
    EXPECT_FALSE(AchievementBook::fromKept(kept->figures, clock->now(), {}));

    // The next day counts the same workouts; the day of the one planned ahead, and any day
    // before the kept one, do not.
    const std::optional<AchievementBook> tomorrow =
        AchievementBook::fromKept(kept->figures, instant("2025-03-11T23:30:00"), {goal});
    ASSERT_TRUE(tomorrow);
    EXPECT_EQ(tomorrow->day(), sportDay(instant("2025-03-11T12:00:00")));
    EXPECT_EQ(tomorrow->sessionCount(), 2);
    EXPECT_EQ(tomorrow->records().size(), 1);
    // Refused half an hour into 12 March, although the planned workout ends at 18:00: the day
    // decides, not the hour.
    EXPECT_FALSE(AchievementBook::fromKept(kept->figures, instant("2025-03-12T00:30:00"), {goal}));
    EXPECT_FALSE(AchievementBook::fromKept(kept->figures, instant("2025-03-09T12:00:00"), {goal}));
}

// Each case changes the files behind the kept figures in one way, then starts anew. The tiles must
// be right from their first showing, whether the page goes on from what was kept or counts every
// file.
TEST_F(AchievementsScreenTest, AStartAfterAChangeOfTheFilesShowsTheirFiguresNotTheKeptOnes) {
    struct Case {
        const char* name;
        std::function<void()> change;
        QStringList tiles;
        /// Whether the page goes on from what was kept over the files added alone: only when
        /// every kept file is as it was and each workout added that counts is a later one.
        bool goesOn;
    };
    const SportGoal goal({.id = QString(32, u'c'),
                          .metric = SportMetric::weight,
                          .target = 85,
                          .minimum = 8,
                          .start = QDate(2025, 3, 1),
                          .due = QDate(2025, 3, 31),
                          .exercise = lift("Жим лёжа", {})});
    const QList<Case> cases = {
        {"edit of the newest",
         [this] {
             // Sessions come newest first. Lowered to 80 kg, the press of 7 March equals that of 3
             // March and is no record, and the goal of 85 kg stays open.
             const WorkoutHistory history = await(workouts->readHistory());
             const WorkoutSession newest = history.sessions.at(0);
             await(workouts->updateCompleted(
                 newest, newest.copyWith({.exercises = QList<WorkoutExercise>{
                                              lift("Жим лёжа", sets(3, 80, 8))}})));
         },
         {"2", "Тренировки", "0", "Рекорды", "0 из 1", "Цели закрыты"},
         false},
        {"edit of an older one",
         [this] {
             // Raised to 90 kg, the first press closes the goal, but the 82.5 kg after it no
             // longer beats anything: the record goes while the goal is met.
             const WorkoutHistory history = await(workouts->readHistory());
             const WorkoutSession oldest = history.sessions.at(1);
             await(workouts->updateCompleted(
                 oldest, oldest.copyWith({.exercises = QList<WorkoutExercise>{
                                              lift("Жим лёжа", sets(3, 90, 8))}})));
         },
         {"2", "Тренировки", "0", "Рекорды", "1 из 1", "Цели закрыты"},
         false},
        {"removal",
         [this] {
             // Removes the older press. The one left has nothing before it to beat, so the record
             // goes with the workout.
             const WorkoutHistory history = await(workouts->readHistory());
             await(workouts->deleteEntry(history.sessions.at(1)));
         },
         {"1", "Тренировки", "0", "Рекорды", "0 из 1", "Цели закрыты"},
         false},
        {"import of a later one",
         [this] {
             // Later than both kept workouts: 80, 82.5 and 85 kg make two records, and the last
             // one meets the goal.
             storeWorkouts(paths->applicationSupport,
                           {finishedOn("2025-03-09T18:00:00", {lift("Жим лёжа", sets(3, 85, 8))})});
         },
         {"3", "Тренировки", "2", "Рекорды", "1 из 1", "Цели закрыты"},
         true},
        {"two later ones, one of them after the day",
         [this] {
             // The squat of this morning counts but is the first of its kind, so no record. The 95
             // kg of tomorrow would close the goal, yet must not count today.
             storeWorkouts(paths->applicationSupport,
                           {finishedOn("2025-03-10T07:00:00", {lift("Присед", sets(3, 100, 5))}),
                            finishedOn("2025-03-11T07:00:00", {lift("Жим лёжа", sets(3, 95, 8))})});
         },
         {"3", "Тренировки", "1", "Рекорды", "0 из 1", "Цели закрыты"},
         true},
        {"import of an earlier one",
         [this] {
             // Falls between the kept workouts: 85 kg beats 80 and closes the goal, and the later
             // 82.5 kg is then no record. Figures already summed up to 7 March can't take that in.
             storeWorkouts(paths->applicationSupport,
                           {finishedOn("2025-03-05T18:00:00", {lift("Жим лёжа", sets(3, 85, 8))})});
         },
         {"3", "Тренировки", "1", "Рекорды", "1 из 1", "Цели закрыты"},
         false},
        {"damaged file",
         [this] { storeUnreadableWorkout(paths->applicationSupport); },
         {"2", "Тренировки", "—", "Рекорды", "0 из 1", "Цели закрыты"},
         false},
    };
    await(goals.save(goal));
    for (const Case& change : cases) {
        SCOPED_TRACE(change.name);
        // Clears the workouts and also the figures kept from the case before, whose folder lies
        // inside this one. The goal is stored elsewhere and stays.
        QDir(workoutFolder()).removeRecursively();
        storeBench();
        ageFolder();
        openScreen();
        const std::shared_ptr<const KeptBook> kept = keptOnceItHolds(*screen()->book());
        ASSERT_TRUE(kept);
        change.change();

        // The kept figures no longer hold for the files, by the folder's time or their stamps.
        const AchievementsKeeper keeper;
        EXPECT_FALSE(await(keeper.unchangedSince(kept->listing)));
        EXPECT_NE(await(keeper.listing()).digest, kept->listing.digest);
        // Starts to watch after the first page has been shown, so the showings recorded are those
        // of the new start.
        const ShownTiles tiles;
        openFresh();
        EXPECT_EQ(textsUnder(visible("achievements-tiles")), change.tiles);
        // Nothing else was ever shown: not the kept figures of the files as they were.
        ASSERT_FALSE(tiles.shown.isEmpty());
        for (const QStringList& shown : tiles.shown)
            EXPECT_EQ(shown, ShownTiles::sorted(change.tiles));
        // The first showing tells the two ways apart: true when it came from the kept figures with
        // the added files on top, false when a full count came first.
        EXPECT_EQ(tiles.asKept.value(0), change.goesOn);
        // Of the very figures a count of every file gives.
        const WorkoutHistory history = await(workouts->readHistory());
        // Counted here from every file without any kept figures, as a yardstick for the page's own
        // result.
        EXPECT_EQ(keptForm(*screen()->book()),
                  keptForm(AchievementBook(clock->now(), {goal}, history.unreadable > 0,
                                           history.sessions)));
        // And what is kept now is of the files as they stand.
        EXPECT_TRUE(keptOnceItHolds(*screen()->book()));
        // The same order as in openFresh(): the page goes before the journal it was given.
        window.reset();
        settle();
        fresh.reset();
    }
}

TEST_F(AchievementsScreenTest, TheCountHasTheLastWordOverWhatWasKept) {
    storeBench();
    ageFolder();
    openScreen();
    const std::shared_ptr<const KeptBook> kept = keptOnceItHolds(*screen()->book());
    ASSERT_TRUE(kept);
    const std::shared_ptr<const AchievementBook> counted = screen()->book();
    // Figures kept for these very files that are not theirs all the same.
    KeptAchievements wrong = kept->figures;
    // A number that no count of these two workouts can give, so its source is plain wherever it
    // turns up.
    wrong.sessions = 7;
    const std::optional<AchievementBook> forged =
        AchievementBook::fromKept(wrong, clock->now(), {});
    ASSERT_TRUE(forged);
    const AchievementsKeeper keeper;
    // Stored with the listing of the files as they are. By their stamps the false figures look
    // current, and nothing but the count itself can refute them.
    await(AchievementsKeeper::keep(keeper, keptForm(*forged), await(keeper.listing())));
    ASSERT_EQ(await(keeper.read())->figures.sessions, 7);

    openFresh();
    EXPECT_EQ(textsUnder(visible("achievements-tiles")).value(0), "2");
    EXPECT_EQ(keptForm(*screen()->book()), keptForm(*counted));
    // The false figures are also replaced on disk, or the next start would begin with them again.
    EXPECT_TRUE(keptOnceItHolds(*counted));
}

TEST_F(AchievementsScreenTest, KeptFiguresInDoubtAreNotUsed) {
    storeBench();
    openScreen();
    const std::shared_ptr<const KeptBook> kept = keptOnceItHolds(*screen()->book());
    ASSERT_TRUE(kept);
    const QString path =
        workoutFolder() + '/' + AchievementsKeeper::folderName + '/' + AchievementsKeeper::fileName;
    const QByteArray content = *platform::readFile(path);
    // Each pair is a text in the kept file and what takes its place: another writer or version, a
    // number out of range, another name, a partial count, a cut end, then the keys and counts.
    const QList<std::pair<QByteArray, QByteArray>> damages = {
        {"\"writtenBy\":\"", "\"writtenBy\":\"0.0.1+"},
        {"\"version\":1", "\"version\":2"},
        {"\"sessions\":2", "\"sessions\":-2"},
        {"\"weight\"", "\"oneRepMax\""},
        {"\"partial\":false", "\"partial\":true"},
        {"}", ""},
        // The files' keys and the counts to go on from.
        {"\"stamps\":\"", "\"stamps\":\"!"},
        {"\"files\":\"", "\"files\":\"0"},
        {"\"counts\":[", "\"counts\":[7,"},
        {"\"counts\":[[[[false,8,", "\"counts\":[[[[false,\"8\","},
        {"\"lastStart\":", "\"lastStart\":null,\"was\":"},
    };
    for (const auto& [from, to] : damages) {
        SCOPED_TRACE(to.toStdString());
        QByteArray damaged = content;
        // Without this check, a pair that no longer occurs in the file would change nothing and
        // test nothing.
        ASSERT_TRUE(damaged.contains(from));
        if (from == "}")
            damaged.chop(1);
        else
            damaged.replace(damaged.indexOf(from), from.size(), to);
        platform::writeFileAtomically(path, damaged);
        EXPECT_EQ(await(AchievementsKeeper().read()), nullptr);
    }
    // Kept without the files' keys and the counts, the figures stand for the files as they
    // are, and nothing goes on from them.
    QByteArray plain = content;
    const qsizetype stamps = plain.indexOf(",\"stamps\":\"");
    ASSERT_GT(stamps, 0);
    // The text searched for is 11 characters long, so stamps + 11 is the start of the value and
    // the next quote is its end. Key, value and both quotes go, along with the comma before them.
    plain.remove(stamps, plain.indexOf('"', stamps + 11) + 1 - stamps);
    const qsizetype counting = plain.indexOf(",\"lastStart\":");
    ASSERT_GT(counting, 0);
    // Cuts off everything from the last start on, then closes the two objects that the cut left
    // open.
    plain = plain.first(counting) + "}}";
    platform::writeFileAtomically(path, plain);
    const std::shared_ptr<const KeptBook> older = await(AchievementsKeeper().read());
    ASSERT_TRUE(older);
    EXPECT_EQ(older->listing, kept->listing);
    EXPECT_FALSE(older->keys);
    EXPECT_FALSE(older->figures.counts);
    // These figures can still be shown for unchanged files, but goneOn() needs the counts to add
    // further workouts to them and gives nothing.
    EXPECT_TRUE(AchievementBook::fromKept(older->figures, clock->now(), {}));
    EXPECT_FALSE(AchievementBook::goneOn(older->figures, clock->now(), {}, {}));
    EXPECT_EQ(await(AchievementsKeeper().added(older, await(AchievementsKeeper().listing()))),
              std::nullopt);
    // Whatever stands in its place is counted past, and written over.
    platform::writeFileAtomically(path, "[]");
    openFresh();
    EXPECT_EQ(textsUnder(visible("achievements-tiles")).value(0), "2");
    EXPECT_TRUE(keptOnceItHolds(*screen()->book()));
}

TEST(GoalNumberTest, ReadsOnlyPlainDecimals) {
    // A comma separates the decimals here, while the editor test above types a point: both are
    // read.
    EXPECT_EQ(goalNumber("12,5"), 12.5);
    EXPECT_EQ(goalNumber(" 999999999 "), 999999999);
    // Refused rather than rounded, so a typing slip does not turn into a nearby number. An
    // exponent, a sign or a line break inside is refused as well.
    EXPECT_EQ(goalNumber("12,5555"), std::nullopt);
    EXPECT_EQ(goalNumber("1e3"), std::nullopt);
    EXPECT_EQ(goalNumber("-1"), std::nullopt);
    EXPECT_EQ(goalNumber("12\n3"), std::nullopt);
}

TEST(AchievementsShareTest, WritesTheGoalsView) {
    const SportGoal goal({.id = QString(32, u'a'),
                          .metric = SportMetric::attendance,
                          .target = 3,
                          .start = QDate(2025, 3, 1),
                          .due = QDate(2025, 3, 28)});
    // Built by hand from a time, the goals, the flag for unreadable files and the workouts, so the
    // text can be checked without a window or any file.
    const AchievementBook book(instant("2025-03-10T12:00:00"), {goal}, false,
                               {finishedOn("2025-03-03T18:00:00", {lift("Жим лёжа", sets(1))})});
    const auto [title, blocks] =
        AchievementsScreen::shareText(book, AchievementsScreen::View::goals);
    EXPECT_EQ(title, "Цели · 10 мар 2025");
    // One goal gives one block of three lines: what is counted, its span and its progress. The
    // single workout of 3 March lies within the span, hence "1 из 3".
    EXPECT_EQ(blocks,
              std::vector<QString>({"Количество тренировок · Завершённые занятия\n1 мар 2025 "
                                    "— 28 мар 2025\n1 из 3 трен. · До 28 мар 2025"}));
}

} // namespace
} // namespace veltram::test

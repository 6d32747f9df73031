/*
 * Checks the sport goal as a value and the journal that keeps each goal in a JSON file of its own.
 * The value tests build goals from one good set of fields with a single thing changed, then write
 * them to text and read them back. The journal tests save, load and remove goals under a scratch
 * record scope. A replacement or removal passes along the version the caller last saw, and a
 * mismatch with the stored one is refused. Raw writes and prepared damage put files in the folder
 * that the journal would not write itself.
 */
#include "day/goal_journal.h"

#include "data/browser_records.h"
#include "data/journal_documents_native.h"
#include "tests/support/await.h"
#include "tests/support/damaged_files.h"
#include "tests/support/scoped_record_scope.h"
#include "tests/support/temporary_app_paths.h"
#include "tests/support/testing.h"
#include "tests/support/time_zone.h"

#include <QRegularExpression>

namespace veltram::test {
namespace {

using testing::IsEmpty;
using testing::SizeIs;

const QString goalId = "0123456789abcdef0123456789abcdef";
const QString otherId = "fedcba9876543210fedcba9876543210";

WorkoutExercise exercise(const QString& name = "Жим лёжа", LoadKind kind = LoadKind::external) {
    return WorkoutExercise({.name = name, .kind = kind});
}

// The good goal the cases start from: 12 workouts from 1 to 28 March 2026, with neither a minimum
// nor an exercise.
SportGoal::Fields attendance(double target = 12) {
    return {.id = goalId,
            .metric = SportMetric::attendance,
            .target = target,
            .start = QDate(2026, 3, 1),
            .due = QDate(2026, 3, 28)};
}

// Takes the fields by value and returns the changed copy, so a case can alter one value right
// inside a table.
SportGoal::Fields with(SportGoal::Fields fields,
                       const std::function<void(SportGoal::Fields&)>& change) {
    change(fields);
    return fields;
}

TEST(SportGoalTest, ChecksEveryValue) {
    struct Case {
        const char* name;
        SportGoal::Fields fields;
        bool valid;
    };
    // The largest target, 999999999, is allowed and one more is refused. Workouts are counted
    // whole, so 2.5 fails for attendance, while the same number passes as tonnage.
    const Case cases[] = {
        {"one day", with(attendance(), [](auto& f) { f.due = f.start; }), true},
        {"due before start", with(attendance(), [](auto& f) { f.due = f.start.addDays(-1); }),
         false},
        {"target 0", attendance(0), false},
        {"negative target", attendance(-1), false},
        {"target above the limit", attendance(1000000000), false},
        {"target at the limit", attendance(999999999), true},
        {"fractional workouts", attendance(2.5), false},
        {"infinite target", attendance(std::numeric_limits<double>::infinity()), false},
        {"fractional tonnage",
         with(attendance(2.5), [](auto& f) { f.metric = SportMetric::volume; }), true},
        {"weight minimum 0",
         with(attendance(100),
              [](auto& f) {
                  // For a weight goal the minimum is the repetitions in a set, so it has to be a
                  // whole number above zero: 0 and 2.5 fail, 5 passes.
                  f.metric = SportMetric::weight;
                  f.exercise = exercise();
              }),
         false},
        {"weight minimum 2.5",
         with(attendance(100),
              [](auto& f) {
                  f.metric = SportMetric::weight;
                  f.minimum = 2.5;
                  f.exercise = exercise();
              }),
         false},
        {"weight minimum 5",
         with(attendance(100),
              [](auto& f) {
                  f.metric = SportMetric::weight;
                  f.minimum = 5;
                  f.exercise = exercise();
              }),
         true},
        {"reps with 0 kg on a barbell",
         with(attendance(10),
              [](auto& f) {
                  // For a reps goal the minimum is the load in kilograms. Left at 0, it is refused
                  // for an external load and accepted for the body's own weight.
                  f.metric = SportMetric::reps;
                  f.exercise = exercise();
              }),
         false},
        {"reps with 0 kg on the body",
         with(attendance(10),
              [](auto& f) {
                  f.metric = SportMetric::reps;
                  f.exercise = exercise("Подтягивания", LoadKind::bodyweight);
              }),
         true},
        {"attendance with an exercise",
         with(attendance(), [](auto& f) { f.exercise = exercise(); }), false},
        {"weight without an exercise",
         with(attendance(100),
              [](auto& f) {
                  f.metric = SportMetric::weight;
                  f.minimum = 5;
              }),
         false},
        {"blank exercise name",
         with(attendance(100),
              [](auto& f) {
                  f.metric = SportMetric::weight;
                  f.minimum = 5;
                  f.exercise = exercise("   ");
              }),
         false},
        {"attendance with a minimum", with(attendance(), [](auto& f) { f.minimum = 1; }), false},
        {"upper-case id", with(attendance(), [](auto& f) { f.id = goalId.toUpper(); }), false},
        {"path as id", with(attendance(), [](auto& f) { f.id = "../x"; }), false},
        {"id with a line break", with(attendance(), [](auto& f) { f.id = goalId + "\n"; }), false},
    };
    // The id ending in a line break is worth its own case, since in many pattern engines $ also
    // matches just before a final line break. Refusals share one message, so the trace is what
    // tells which case failed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.valid)
            EXPECT_NO_THROW(SportGoal{c.fields});
        else
            EXPECT_EQ(failureOf<FormatError>([&] { return SportGoal(c.fields); }),
                      "Проверьте параметры цели");
    }
}

TEST(SportGoalTest, WritesItsKeysInOrderAndReadsThemBack) {
    const MachineStamp machine({.id = "m1", .gym = "Атлант", .name = "Хаммер"});
    const SportGoal goal(with(attendance(80), [&](auto& f) {
        f.metric = SportMetric::weight;
        f.minimum = 5;
        f.exercise = exercise().copyWith({.machine = machine});
    }));
    const QString text = encodeJson(goal.toJson());
    // Compared up to the machine, whose text is up to MachineStamp. Whole numbers keep their
    // fraction here, 80.0 and 5.0, while the sync record of a goal writes them as integers, so the
    // two texts are not interchangeable.
    EXPECT_EQ(text.left(text.indexOf(R"(,"machine")")),
              R"({"version":1,"id":")" + goalId
                  + R"(","metric":"weight","target":80.0,"minimum":5.0,"start":"2026-03-01",)"
                    R"("due":"2026-03-28","name":"Жим лёжа","kind":"external")");
    // Writing again after reading must give the same text, which also covers the machine part left
    // out above.
    EXPECT_EQ(encodeJson(SportGoal::fromJson(decodeJson(text)).toJson()), text);
    EXPECT_EQ(goal.title(), "Жим лёжа · " + machine.label());
    EXPECT_EQ(goal.details(), "Общий вес · от 5 повт за подход");
}

TEST(SportGoalTest, RefusesStoredDatesThatAreNoCalendarDay) {
    const QString base = encodeJson(SportGoal(attendance()).toJson());
    struct Case {
        QString start;
        QString message;
    };
    // The first three hold a readable date or nearly one and get the goal's own message. The month
    // with one digit fails earlier, with a message that quotes the text.
    const Case cases[] = {
        {"20260301", "Проверьте дату цели"},
        {"2026-03-01T10:00:00", "Проверьте дату цели"},
        {"2026-02-30", "Проверьте дату цели"},
        {"2026-3-01", "Не удалось прочитать дату «2026-3-01»"},
    };
    for (const Case& c : cases) {
        QString text = base;
        // The due date is 2026-03-28 and does not match, so the start alone turns bad and the
        // message must come from it.
        text.replace("2026-03-01", c.start);
        EXPECT_EQ(failureOf<FormatError>([&] { return SportGoal::fromJson(decodeJson(text)); }),
                  c.message);
    }
    QString version = base;
    version.replace(R"("version":1)", R"("version":2)");
    EXPECT_EQ(failureOf<FormatError>([&] { return SportGoal::fromJson(decodeJson(version)); }),
              "Неизвестный формат цели");
}

TEST(SportGoalTest, SportDayIsLocalMidnight) {
    // The result depends on the local zone, so the test sets one instead of taking the machine's.
    const ScopedTimeZone zone("Europe/Berlin");
    // 23:30 UTC on 28 March is already 29 March in Berlin, the night the clocks go forward.
    const Instant late = *Instant::fromIso8601("2026-03-28T23:30:00Z");
    EXPECT_EQ(sportDay(late), Instant::fromLocal(QDate(2026, 3, 29), QTime(0, 0)));
    // The clocks change at 02:00, so at midnight Berlin is still one hour ahead, and the 29th
    // begins at 23:00 UTC on the 28th.
    EXPECT_EQ(sportDay(late).toIso8601(), "2026-03-28T23:00:00.000Z");
}

class GoalJournalTest : public testing::Test {
protected:
    // Writes past GoalJournal and its checks, so a test can store any text under any name. The
    // strings are taken by value because a coroutine may go on after the caller's temporaries are
    // gone.
    static Task<> writeRaw(QString name, QString text) {
        const JournalDocuments folder(browserRecordKey(GoalJournal::folderName), true);
        // The lambda is a coroutine and reads its captures from the closure object. Keeping it in
        // a named local holds that object alive until exclusive() is done.
        const auto write = [folder, name, text]() -> Task<> { co_await folder.write(name, text); };
        co_await folder.exclusive(write);
    }

    TemporaryAppPaths paths;
    ScopedRecordScope scope;
    GoalJournal journal;
};

TEST_F(GoalJournalTest, SavesLoadsAndDeletesByDueDate) {
    EXPECT_THAT(await(journal.load()), IsEmpty());
    const SportGoal later(attendance());
    // Due on 7 March but saved second, so its first place in the list shows sorting by due date,
    // not by the order of saving.
    const SportGoal sooner(with(attendance(), [](auto& f) {
        f.id = otherId;
        f.due = QDate(2026, 3, 7);
    }));
    await(journal.save(later));
    await(journal.save(sooner));
    // The name does not end in .json, so load() passes over the file, although its text could not
    // be read as JSON.
    await(writeRaw("goal-x.json.tmp", "{"));
    const QList<SportGoal> loaded = await(journal.load());
    ASSERT_THAT(loaded, SizeIs(2));
    EXPECT_EQ(loaded[0].id(), otherId);
    EXPECT_EQ(loaded[1].id(), goalId);
    await(journal.remove(sooner));
    EXPECT_THAT(await(journal.load()), SizeIs(1));
}

TEST_F(GoalJournalTest, RefusesAGoalThatChangedMeanwhile) {
    const SportGoal goal(attendance());
    await(journal.save(goal));
    // A new goal whose file exists already.
    EXPECT_EQ(failureOf<StateError>(journal.save(goal)), GoalJournal::changed);
    // Sync lands another version before the editor saves its own.
    const SportGoal synced(attendance(20));
    // The second argument is the version this save expects to find. It matches here, so 20
    // replaces 12.
    await(journal.save(synced, goal));
    const SportGoal edited(attendance(15));
    // The editor still holds the goal with 12 while 20 is stored, so both its save and its removal
    // are refused and 20 stays.
    EXPECT_EQ(failureOf<StateError>(journal.save(edited, goal)), GoalJournal::changed);
    EXPECT_EQ(failureOf<StateError>(journal.remove(goal)), GoalJournal::changed);
    EXPECT_EQ(await(journal.load()).at(0).target(), 20);
    await(journal.remove(synced));
    // Removing a goal that is already gone is refused as a change too, not passed over as done.
    EXPECT_EQ(failureOf<StateError>(journal.remove(synced)), GoalJournal::changed);
}

TEST_F(GoalJournalTest, NeverBuildsAPathFromAnId) {
    // The id becomes part of a file name, so it is checked before any name is built. With "../x"
    // the path would point outside the goal folder.
    EXPECT_EQ(failureOf<ArgumentError>([] { return GoalJournal::fileName("../x"); }),
              "Недопустимый идентификатор цели");
    EXPECT_EQ(GoalJournal::fileName(goalId), "goal-" + goalId + ".json");
}

TEST_F(GoalJournalTest, FailsWholeOnAFileNamedForAnotherGoal) {
    // The text is a good goal, but its id is not the one in the file name. load() then fails as a
    // whole instead of leaving that goal out of the list.
    await(writeRaw("goal-" + otherId + ".json", encodeJson(SportGoal(attendance()).toJson())));
    EXPECT_EQ(failureOf<FormatError>(journal.load()), GoalJournal::damaged);
}

TEST_F(GoalJournalTest, EveryKindOfDamageFailsTheListIsNamedAndSetsAsideAsItStands) {
    const SportGoal goal(attendance());
    const SportGoal other(with(attendance(), [](auto& f) { f.id = otherId; }));
    const QString name = GoalJournal::fileName(goalId);
    const QString path =
        JournalDocuments(browserRecordKey(GoalJournal::folderName), true).pathOf(name);
    // These messages are for a Russian reader, so a Latin letter would mean that a path or a
    // technical error text had slipped in.
    const QRegularExpression latin("[A-Za-z]");
    for (const auto& [damage, label] : damageCases) {
        // Each round starts without the folder, so the file set aside in the round before cannot
        // count in this one.
        QDir(QFileInfo(path).path()).removeRecursively();
        await(journal.save(other));
        putDamage(path, damage, encodeJson(goal.toJson()).toUtf8(), "[]");
        const QString before = standing(path);

        const QString failure = [&] {
            // Caught as the base Error, since the kinds of damage may raise different types. If
            // nothing is thrown the text stays empty, and the next check reports it.
            try {
                await(journal.load());
            } catch (const Error& error) {
                return error.message();
            }
            return QString();
        }();
        EXPECT_FALSE(failure.isEmpty()) << label;
        EXPECT_FALSE(failure.contains(latin)) << label << ": " << failure;
        EXPECT_EQ(await(journal.damagedFiles()), QStringList{name}) << label;
        // Saving over it is refused as damage, never as another's change.
        EXPECT_EQ(failureOf<FormatError>(journal.save(goal, goal)), GoalJournal::damaged) << label;
        EXPECT_EQ(standing(path), before) << label;

        // The second entry is the id of the healthy goal. One name comes back, and the loads below
        // show that this goal was left in place.
        const QStringList aside = await(journal.setDamagedAside({name, other.id()}));
        ASSERT_EQ(aside.size(), 1) << label;
        EXPECT_TRUE(aside.first().startsWith(name + '.') && aside.first().endsWith(".damaged"));
        // Setting aside gives the damage a new name in the same folder and must not alter what
        // stands there.
        EXPECT_EQ(standing(QFileInfo(path).path() + '/' + aside.first()), before) << label;
        const QList<SportGoal> left = await(journal.load());
        ASSERT_EQ(left.size(), 1) << label;
        EXPECT_EQ(left.first().id(), otherId) << label;
        EXPECT_THAT(await(journal.damagedFiles()), IsEmpty()) << label;
        // A save without an earlier version needs the name to be free, so this shows that the
        // damage no longer blocks the goal.
        await(journal.save(goal));
    }
}

TEST_F(GoalJournalTest, KeepsEachRecordScopeApart) {
    await(journal.save(SportGoal(attendance())));
    const ScopedRecordScope other("other-account");
    // The same journal object finds nothing here, so the scope is looked up at each call and not
    // fixed when the journal is built.
    EXPECT_THAT(await(journal.load()), IsEmpty());
}

} // namespace
} // namespace veltram::test

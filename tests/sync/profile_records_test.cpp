/*
 * Checks that personal records survive the trip between devices, by running several simulated
 * devices against one map that stands for the cloud. A device is a record scope plus an account:
 * it shares the fixture's journals and secure store with the others, and the scope current at a
 * call decides whose records are touched. An exchange reads the local map, validates the cloud's,
 * merges the two against the fingerprints of the last exchange, applies the result and only then
 * updates cloud and base. Tests of races take these steps by hand, to put an edit between read and
 * apply.
 */
#include "sync/profile_records.h"

#include "body/measurement_sync_journal.h"
#include "data/browser_records.h"
#include "day/goal_sync_journal.h"
#include "day/task_sync_journal.h"
#include "energy/energy_sync_journal.h"
#include "engine/runtime/errors.h"
#include "medications/plan_sync_journal.h"
#include "recovery/recovery_sync_journal.h"
#include "sync/sync_merge.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_secure_store.h"
#include "tests/support/reader_sync_states.h"
#include "tests/support/scoped_record_scope.h"
#include "tests/support/temporary_app_paths.h"
#include "tests/support/testing.h"
#include "workouts/workout_sync_journal.h"
#include "workspace/personal_workspace.h"

#include <QCryptographicHash>

namespace veltram::test {
namespace {

const QString origin = "https://api.veltram.app";

// Gives 64 lowercase hex digits. Callers that need a goal or task id take the first 32, which is
// the form isSyncGoalId() accepts; the training plan's key uses all 64.
QString sha256(const QString& text) {
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

// Builds a finished workout: 18:30 local time to 19:20. With `allDone` false only the second set
// is left undone, so a refusal can be traced to that one flag and not to a missing finish or an
// empty exercise.
WorkoutSession workout(const QString& id, QDate day, bool allDone = true) {
    const Instant started = Instant::fromLocal(day, QTime(18, 30));
    QList<WorkoutSet> sets = {WorkoutSet({.kg = 60, .reps = 8, .done = true}),
                              WorkoutSet({.kg = 62.5, .reps = 6, .done = allDone})};
    return WorkoutSession({.id = id,
                           .title = "Ноги",
                           .startedAt = started,
                           .finishedAt = started + std::chrono::minutes(50),
                           .exercises = {WorkoutExercise({.name = "Присед", .sets = sets})}});
}

// The reminder days are set on purpose: they belong to the device, and the travel test checks that
// a plan's record has no trace of them.
PeptidePlan plan(qint64 id) {
    return PeptidePlan({.id = id,
                        .name = "BPC-157",
                        .kind = TrackerKind::peptide,
                        .profileId = "bpc-157",
                        .dose = 0.25,
                        .unit = PeptideUnit::mg,
                        .start = Instant::fromLocal(QDate(2026, 3, 1), QTime(9, 0)),
                        .intervalDays = 1,
                        .reminderDays = 2});
}

// The default target of 12 is the common starting point of the race test, where one device moves
// to 20 and the other to 15. The minimum of 5 stays below all three.
SportGoal goal(const QString& id, double target = 12) {
    return SportGoal({.id = id,
                      .metric = SportMetric::weight,
                      .target = target,
                      .minimum = 5,
                      .start = QDate(2026, 3, 1),
                      .due = QDate(2026, 5, 31),
                      .exercise = WorkoutExercise({.name = "Жим лёжа"})});
}

DayTask task(const QString& id, const QString& title, bool notify = false) {
    return DayTask({.id = id,
                    .day = QDate(2026, 3, 14),
                    .kind = TaskKind::note,
                    .title = title,
                    .minute = 600,
                    .notify = notify});
}

/// The reading state as the library and news features add it.
class AddedStates : public testing::Environment {
public:
    // Runs once before the first test, not once per test, so whatever the tests read as reading,
    // news and video records relies on this registration staying in place for the whole run.
    void SetUp() override { addReaderSyncStates(); }
    void TearDown() override { clearSyncJournals(); }
};

// Registered while statics are initialised, which puts it ahead of the test run as GoogleTest
// requires. GoogleTest owns the object and deletes it; the pointer exists only to make the call
// happen and is never read.
[[maybe_unused]] testing::Environment* const addedStates =
    testing::AddGlobalTestEnvironment(new AddedStates);

/// One device of the account: a record scope of its own in the same scratch folders.
struct Device {
    // Scope and account separate different things: profile settings are stored under the scope's
    // name, reading, news and video state under a hash of origin and account. Two devices
    // therefore need both to differ, or they would share part of their state in the one secure
    // store.
    QString scope;
    QString account;
    // Fingerprints of the cloud as this device last left it. They tell a record deleted here from
    // one that is new in the cloud: both are missing locally, but only the deleted one is in the
    // base.
    SyncBase base;
};

class ProfileRecordsTest : public testing::Test {
protected:
    /// Without `goals` the sport goals are a family this version does not handle.
    ProfileRecords records(const Device& device, bool goals = true) {
        // The third argument switches the athlete sections on. Journal adapters are built anew on
        // each call, but they wrap the fixture's journals, so two objects made here see the same
        // data.
        return ProfileRecords(origin, device.account, true, journals(goals));
    }

    /// Every journal that travels, over the fixture's own; without `goals` the sport goals' is
    /// missing.
    QList<std::shared_ptr<SyncJournal>> journals(bool goals = true) {
        // Position in this list is not the order of the records in the map: goals are appended
        // last, yet the travel test expects "sport" ahead of "task" and "recovery".
        QList<std::shared_ptr<SyncJournal>> all = {
            std::make_shared<EnergySyncJournal>(&energy),
            std::make_shared<WorkoutSyncJournal>(&workouts),
            std::make_shared<MeasurementSyncJournal>(&measurements),
            std::make_shared<PlanSyncJournal>(&plans),
            std::make_shared<TaskSyncJournal>(DayTaskStore(alarms)),
            std::make_shared<RecoverySyncJournal>(&recovery)};
        if (goals)
            all.append(std::make_shared<GoalSyncJournal>());
        return all;
    }

    // The scope has to outlive the await, since the read runs inside it. The local scope hides the
    // fixture's own, which is current again once this returns.
    SyncRecordMap read(const Device& device) {
        const ScopedRecordScope scope(device.scope);
        return await(records(device).read());
    }

    /// One exchange of the device with the cloud, as the controller runs it.
    void sync(Device& device) {
        // Held until the end of the exchange, so that read and apply work on the same device
        // whatever scope the caller is in.
        const ScopedRecordScope scope(device.scope);
        const ProfileRecords profile = records(device);
        const SyncRecordMap local = await(profile.read());
        profile.validate(cloud);
        const SyncMerge merge(device.base, local, cloud);
        // A fatal assertion in a helper leaves only the helper: on a conflict the calling test
        // goes on with cloud and base as they were. Tests that expect a conflict therefore run the
        // merge themselves.
        ASSERT_TRUE(merge.conflicts().isEmpty());
        const SyncRecordMap next = merge.next();
        // `local` goes along as the state the merge was based on, so that apply can refuse if the
        // device has changed since. Cloud and base are updated after this line; if it throws, both
        // still describe the last completed exchange.
        await(importingRecords([&]() -> Task<> { co_await profile.apply(local, next); }));
        cloud = next;
        // Cleared before it is filled, so that keys gone from the cloud leave the base too. A
        // stale fingerprint would make a record that comes back later look like one this device
        // had deleted.
        device.base.clear();
        for (const auto& [key, fingerprint] : syncFingerprints(cloud))
            device.base.insert(key, fingerprint);
    }

    /// What a record of every family the device keeps, one each.
    void fill(const Device& device) {
        // Whatever is keyed by an id gets one derived from the scope, so two filled devices add to
        // each other. The check-in, the energy profile and the settings are the same on both, so
        // meeting under one key is no conflict.
        const ScopedRecordScope scope(device.scope);
        await(workouts.restoreEntry(workout("w-" + device.scope, QDate(2026, 3, 10))));
        MeasurementInput input{.values = {{BodyMetric::weight, 72.0}, {BodyMetric::height, 180}},
                               .date = QDate(2026, 3, 11)};
        await(measurements.add(input));
        // Plan ids are numbers and cannot carry the scope's name, so the two devices get 1 and 2.
        // With equal ids the merge test could not tell whose plan arrived.
        await(plans.savePlan(plan(device.scope == "device-a" ? 1 : 2)));
        await(recovery.replace(std::nullopt, RecoveryEntry(QDate(2026, 3, 12), 4, 420)));
        const DayTaskStore tasks(alarms);
        await(tasks.update(task(sha256(device.scope).left(32), "Растяжка")));
        await(GoalJournal().save(goal(sha256("goal-" + device.scope).left(32))));
        await(energy.saveProfile(
            EnergyProfile({.sex = NutritionSex::female, .ageYears = 40, .heightCm = 165.5})));
        // These settings are written straight into the store, past the code that normally saves
        // them, so keys and values must match the stored format exactly.
        const QString prefix = "veltram.profile." + device.scope + '.';
        secure->records[prefix + "veltram.athlete.goal.v1"] = "strength";
        // A stored list of days travels as "done" records, one key per day such as "done:p1:d1",
        // so that days ticked on different devices can merge. That is why the travel test expects
        // a "done" family and none named after this key.
        secure->records[prefix + "veltram.training.days.v1.p1"] = R"(["d1","d2"])";
        secure->records[prefix + "veltram.training.pinned.v1"] = "p1";
        secure->records[prefix + "veltram.nutrition.useDiary.v1"] = "1";
        secure->records[prefix + "veltram.lab_check.v1.s1.c1"] = "planned";
        const WorkoutExercise squat(
            {.name = "Присед", .sets = {WorkoutSet({.kg = 60, .reps = 8})}});
        secure->records[prefix + "veltram.training.plan.v1." + sha256("p1/d1")] =
            '[' + encodeJson(squat.toJson()) + ']';
        // From here on the keys carry the account's hash and not the scope, so a test that looks
        // them up must build the hash from the same origin and account.
        const QString hash = readerHash(origin, device.account);
        // One stored text feeds several families: history, bookmarks, places and notes. The
        // position 0.25 of "a1", for instance, comes out as the record "place:a1" with the text
        // "0.25", and the mark with key 170 as "note:170".
        secure->records["veltram.reading.v1." + hash] =
            R"({"last":"a1","history":["a1","a2"],"marks":[{"key":"170","id":"a1","at":1,"note":"Важно"}],"bookmarks":["a2"],"positions":{"a1":0.25}})";
        secure->records["veltram.news.marks.v1." + hash] = R"({"read":["n1"],"favorites":["n2"]})";
        secure->records["veltram.news.spot.v1." + hash + ".n1"] = QString(64, u'c') + ":0.5";
        secure->records["veltram.video.v2." + hash + '.' + QString(64, u'f')] =
            R"({"second":90,"marks":[10,20]})";
    }

    // Members are built in this order and destroyed in reverse, so the scratch folders, scope,
    // store and clock are ready before any journal and outlast them all. Keep new journals below
    // them. GoogleTest builds a fresh fixture for each test, so cloud and both bases start empty.
    TemporaryAppPaths paths;
    ScopedRecordScope scope{"device-a"};
    ScopedFakeSecureStore secure;
    ScopedFakeClock clock;
    std::shared_ptr<DayAlarms> alarms = std::make_shared<DayAlarms>();
    WorkoutJournal workouts;
    MeasurementJournal measurements;
    PeptideJournal plans;
    RecoveryJournal recovery;
    DailyEnergyJournal energy;
    SyncRecordMap cloud;
    Device a{"device-a", "account-a", {}};
    Device b{"device-b", "account-b", {}};
};

// Equal values must give equal text, because records are compared as text. So 72.0 becomes 72,
// -0.0 becomes 0, an escaped slash loses its escape and only the control character stays escaped.
TEST(SyncCanonicalTest, WritesWholeNumbersAsIntegersAndRefusesWhatCannotTravel) {
    EXPECT_EQ(canonicalSyncJson(decodeJson(QString(R"({"b":72.0,"a":[72.5,-0.0,"\/é\u0001"]})"))),
              R"({"b":72,"a":[72.5,0,"/é\u0001"]})");
    // This is 2^53 - 1, the last whole number a double can hold without sharing it with a
    // neighbour: 2^53 + 1 rounds to 2^53. The loop below shows that 2^53 is refused with either
    // sign, and that a large number inside an array is found as well.
    EXPECT_EQ(canonicalSyncJson(Json(qint64(9007199254740991))), "9007199254740991");
    // A note cut inside an emoji keeps its half, written as an escape.
    const QString cut = QString("Жим ") + QChar(0xD83D);
    const QString text = canonicalSyncJson(Json{{"note", cut}});
    EXPECT_EQ(text, R"({"note":"Жим \ud83d"})");
    EXPECT_EQ(jsonText(jsonMember(decodeJson(text), "note")), cut);
    // Writing a decoded record again must not change it, otherwise a device that merely passes a
    // record on would appear to have edited it.
    EXPECT_EQ(canonicalSyncJson(decodeJson(text)), text);
    for (const char* text : {"9007199254740992", "-9007199254740992", "1e300", "[1e16]"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(failureOf<FormatError>([&] { canonicalSyncJson(decodeJson(QString(text))); }),
                  "Некорректное число в журнале");
    }
}

// A key must have one spelling for one record. With a leading zero, "plan:01" and "plan:1" would
// be two records of one plan; upper-case hex would do the same to workouts. The cases with "\n"
// matter because a regular expression ending in "$" also matches just before a final newline.
TEST(SyncCanonicalTest, PlanKeysStayWithinWhatNumbersKeep) {
    const PlanSyncJournal plans;
    const WorkoutSyncJournal workouts;
    EXPECT_TRUE(plans.owns("plan:9007199254740991"));
    EXPECT_FALSE(plans.owns("plan:9007199254740992"));
    EXPECT_FALSE(plans.owns("plan:0"));
    EXPECT_FALSE(plans.owns("plan:01"));
    EXPECT_FALSE(plans.owns("plan:12345678901234567"));
    EXPECT_FALSE(plans.owns("plan:1\n"));
    EXPECT_FALSE(isSyncId("a1\n"));
    EXPECT_FALSE(isSyncGoalId("0123456789abcdef0123456789abcdef\n"));
    EXPECT_TRUE(isSyncGoalId("0123456789abcdef0123456789abcdef"));
    EXPECT_TRUE(workouts.owns("workout:" + QString(64, u'0')));
    EXPECT_FALSE(workouts.owns("workout:" + QString(64, u'A')));
}

TEST_F(ProfileRecordsTest, EveryFamilyTravelsToAnotherDeviceUnchanged) {
    fill(a);
    const SyncRecordMap sent = read(a);
    QStringList families;
    for (const auto& [key, text] : sent) {
        // Cuts a key to its family: the part before the first colon, then at most three dotted
        // parts. "place:a1" gives "place", "veltram.lab_check.v1.s1.c1" gives
        // "veltram.lab_check.v1" and "veltram.athlete.goal.v1" gives "veltram.athlete.goal".
        // Families are kept in order of first appearance, which the checks below rely on.
        const QString family = key.section(u':', 0, 0).section(u'.', 0, 2);
        if (!families.contains(family))
            families.append(family);
    }
    // The settings and reading state come first, then the journals, then the athlete sections.
    const QStringList storage = {"read",
                                 "favorite",
                                 "spot",
                                 "veltram.athlete.goal",
                                 "veltram.lab_check.v1",
                                 "veltram.nutrition.useDiary",
                                 "done",
                                 "veltram.training.pinned",
                                 "veltram.training.plan",
                                 "history",
                                 "bookmark",
                                 "place",
                                 "note",
                                 "video",
                                 "cue"};
    const QStringList journals = {"veltram.energy.v1", "workout", "measure", "plan",
                                  "athlete",           "sport",   "task",    "recovery"};
    // The first fifteen may come in any order, but no journal family may stand among them; what
    // follows must match exactly. A new family has to be added to one of the two lists and to
    // fill().
    EXPECT_THAT(families.first(storage.size()), testing::UnorderedElementsAreArray(storage));
    EXPECT_EQ(families.sliced(storage.size()), journals);
    EXPECT_EQ(sent.value("place:a1"), "0.25");
    EXPECT_EQ(sent.value("note:170"), R"({"key":"170","id":"a1","at":1,"note":"Важно"})");
    // Measurements carry whole values as integers, plans no reminder settings, tasks no "notify".
    for (const auto& [key, text] : sent) {
        if (key.startsWith("measure:")) {
            EXPECT_TRUE(text.contains(R"("values":{"weight":72,"height":180})")) << text;
        }
        if (key.startsWith("plan:")) {
            EXPECT_FALSE(text.contains("reminder")) << text;
        }
        if (key.startsWith("task:")) {
            EXPECT_FALSE(text.contains("notify")) << text;
        }
        if (key.startsWith("sport:")) {
            EXPECT_TRUE(text.contains(R"("target":12,"minimum":5,)")) << text;
        }
    }

    // The first exchange fills the empty cloud from device-a, the second brings it to device-b,
    // which has nothing of its own. Equal maps then mean that nothing was lost or rewritten on the
    // way through storage.
    sync(a);
    sync(b);
    EXPECT_EQ(read(b), sent);
    {
        const ScopedRecordScope scope(b.scope);
        // Reads the goal past the sync map, which shows that the journal itself holds all its
        // fields and not just those the record's text mentions.
        const QList<SportGoal> goals = await(GoalJournal().load());
        ASSERT_EQ(goals.size(), 1);
        EXPECT_EQ(encodeJson(goals.first().toJson()),
                  encodeJson(goal(sha256("goal-device-a").left(32)).toJson()));
    }
    // A second exchange has nothing left to do.
    sync(a);
    EXPECT_EQ(read(a), sent);
}

// A journal that did not join (a feature that lost its registration) never drops its records
// silently: a map that carries them is refused, and so never applied or written back without them.
TEST_F(ProfileRecordsTest, AMapWithTheRecordsOfAJournalThatDidNotJoinIsRefused) {
    // One record per family is what gives this test its force: for a journal whose family fill()
    // left out, removing it would leave nothing to refuse.
    fill(a);
    const SyncRecordMap sent = read(a);
    const QList<std::shared_ptr<SyncJournal>> all = journals();
    for (qsizetype index = 0; index < all.size(); ++index) {
        SCOPED_TRACE(all.at(index)->family().toStdString());
        QList<std::shared_ptr<SyncJournal>> missing = all;
        missing.removeAt(index);
        const ProfileRecords profile(origin, a.account, true, missing);
        EXPECT_THROW(profile.validate(sent), FormatError);
    }
}

TEST_F(ProfileRecordsTest, TwoDevicesThatEditedApartComeOutEqual) {
    fill(a);
    fill(b);
    sync(a);
    sync(b);
    // Device-a needs a second turn, since its first exchange took place before device-b had sent
    // anything. After it the cloud holds both sets and both devices have them.
    sync(a);
    const SyncRecordMap merged = read(a);
    EXPECT_EQ(read(b), merged);
    // Both devices' workouts, plans and tasks are there.
    EXPECT_TRUE(merged.contains(WorkoutSyncJournal::key("w-device-a")));
    EXPECT_TRUE(merged.contains(WorkoutSyncJournal::key("w-device-b")));
    EXPECT_TRUE(merged.contains("plan:1"));
    EXPECT_TRUE(merged.contains("plan:2"));
    EXPECT_TRUE(merged.contains("task:" + sha256("device-a").left(32)));
    EXPECT_TRUE(merged.contains("task:" + sha256("device-b").left(32)));
    EXPECT_TRUE(merged.contains("sport:" + sha256("goal-device-a").left(32)));
    EXPECT_TRUE(merged.contains("sport:" + sha256("goal-device-b").left(32)));

    // A deletion on one device reaches the other.
    {
        const ScopedRecordScope scope(b.scope);
        // Replacing an entry with nothing deletes it. Device-b then lacks a key that its base has,
        // so the merge takes it out of the cloud; device-a still has the record unchanged and
        // follows on its next exchange.
        await(recovery.replace(RecoveryEntry(QDate(2026, 3, 12), 4, 420), std::nullopt));
    }
    sync(b);
    sync(a);
    EXPECT_FALSE(read(a).contains("recovery:2026-03-12"));
    EXPECT_EQ(read(a), read(b));
}

TEST_F(ProfileRecordsTest, ABadRemoteRecordIsRefusedInRussianAndNothingStoredChanges) {
    fill(a);
    const SyncRecordMap stored = read(a);
    const ScopedRecordScope scope(a.scope);
    const ProfileRecords profile = records(a);
    const QString workoutKey = WorkoutSyncJournal::key("w-device-a");
    struct Case {
        const char* name;
        QString key;
        QString text;
        const char* failure;
    };
    // Normalised first, so the text is canonical and the undone set alone is what the check can
    // object to.
    QString undone =
        encodeJson(normalizeSyncValue(workout("w-device-a", QDate(2026, 3, 10), false).toJson()));
    const QString reordered = R"({"title":"Ноги","id":"w-device-a"})";
    // The texts tell three kinds of refusal apart. A key that nobody owns asks the user to update
    // the app, and "plan:9007199254740993" lands there because the plan journal does not own ids
    // that large. A key of a known shape with a bad value is an unknown format, or gets the text
    // of its group of journals. The long key counts 21 + 100 + 1 + 39 = 161 characters, one over
    // the limit.
    const Case cases[] = {
        {"an undone set", workoutKey, undone, "Не удалось проверить записи журналов"},
        {"not canonical", workoutKey, reordered, "Не удалось проверить записи журналов"},
        {"a workout under another id's key", WorkoutSyncJournal::key("other"),
         stored.value(workoutKey).value(), "Не удалось проверить записи журналов"},
        {"a plan with a reminder", "plan:1", R"({"id":1,"reminderDays":null})",
         "Не удалось проверить записи журналов"},
        {"a goal id that is a path", "sport:../x", "{}",
         "Проверьте данные календаря, целей и самочувствия"},
        {"a goal under another goal's key", "sport:0123456789abcdef0123456789abcdef",
         stored.value("sport:" + sha256("goal-device-a").left(32)).value(),
         "Проверьте данные календаря, целей и самочувствия"},
        {"a goal that is not canonical", "sport:" + sha256("goal-device-a").left(32),
         encodeJson(goal(sha256("goal-device-a").left(32), 20).toJson()),
         "Проверьте данные календаря, целей и самочувствия"},
        {"a task that carries notify", "task:" + sha256("device-a").left(32), encodeJson([&] {
             Json json = task(sha256("device-a").left(32), "Растяжка").toJson();
             return json;
         }()),
         "Проверьте данные календаря, целей и самочувствия"},
        {"a check-in under another date", "recovery:2026-03-13",
         R"({"version":1,"date":"2026-03-12","wellbeing":4})",
         "Проверьте данные календаря, целей и самочувствия"},
        {"a plan id past 2^53", "plan:9007199254740993", "{}",
         "Обновите приложение для чтения этих записей"},
        {"an energy day of another date", "veltram.energy.v1.day.2026-03-13",
         R"({"version":1,"data":{"date":"2026-03-12","intakeKcal":2000}})",
         "Неизвестный формат личной записи"},
        {"a done day without its program", "done:d3", "1", "Неизвестный формат личной записи"},
        {"a done day with a text other than 1", "done:p1:d3", "2",
         "Неизвестный формат личной записи"},
        {"a done day whose id is a path", "done:p1:..", "1", "Неизвестный формат личной записи"},
        {"an unknown family", "gadget:x", "1", "Обновите приложение для чтения этих записей"},
        {"an unknown family of three parts", "gadget:x:y", "1", "Неизвестный формат личной записи"},
        {"a key of 161 characters",
         "veltram.lab_check.v1." + QString(100, u'a') + '.' + QString(39, u'b'), "done",
         "Неизвестный формат личной записи"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from the good map each time, so the one record inserted or replaced is the only
        // reason to refuse.
        SyncRecordMap remote = stored;
        remote.insert(c.key, c.text);
        EXPECT_EQ(failureOf<FormatError>([&] { profile.validate(remote); }), c.failure);
        // Apply must refuse on its own with the same text, without relying on an earlier
        // validate(). The read after it shows that none of the good records was written before the
        // bad one was found.
        EXPECT_EQ(failureOf<FormatError>(importingRecords(
                      [&]() -> Task<> { co_await profile.apply(stored, remote); })),
                  c.failure);
        EXPECT_EQ(await(profile.read()), stored);
    }
    // Without the goal journal a goal is a family this version does not handle.
    SyncRecordMap remote = stored;
    remote.insert("sport:0123456789abcdef0123456789abcdef", "{}");
    EXPECT_EQ(failureOf<FormatError>([&] { records(a, false).validate(remote); }),
              "Обновите приложение для чтения этих записей");
}

TEST_F(ProfileRecordsTest, ADamagedNewsSpotOfTheDeviceIsLeftOutAndTheSyncGoesOn) {
    fill(a);
    const QString prefix = "veltram.news.spot.v1." + readerHash(origin, a.account) + '.';
    const QString digest(64, u'c');
    const QStringList damages = {"не место", digest + ":1.5", digest + ":0", "abc:0.5",
                                 digest + ":0.5:1"};
    for (qsizetype index = 0; index < damages.size(); ++index) {
        const QString& damaged = damages.at(index);
        SCOPED_TRACE(damaged.toStdString());
        // A new id for each round, because the round before has left a good spot under its own.
        const QString id = "d" + QString::number(index);
        secure->records[prefix + id] = damaged;
        EXPECT_FALSE(read(a).contains("spot:" + id));
        // The damaged spot is missing from the local map and from the base alike, so the merge
        // does not take it for a deletion.
        sync(a);
        EXPECT_FALSE(cloud.contains("spot:" + id));
        EXPECT_TRUE(cloud.contains("spot:n1")) << "the rest travels";
        EXPECT_EQ(secure->records.at(prefix + id), damaged) << "it stays as it is";

        // A good spot of the same publication from another device takes its place.
        cloud.insert("spot:" + id, digest + ":0.25");
        sync(a);
        EXPECT_EQ(secure->records.at(prefix + id), digest + ":0.25");
    }
}

TEST_F(ProfileRecordsTest, AGoalEditedAfterTheReadStaysAndTheUserChoosesLater) {
    const QString id = sha256("goal").left(32);
    const QString key = "sport:" + id;
    {
        const ScopedRecordScope scope(a.scope);
        await(GoalJournal().save(goal(id)));
    }
    sync(a);
    sync(b);
    {
        const ScopedRecordScope scope(a.scope);
        // The second argument is the goal as it was before the edit, here with the target 12.
        await(GoalJournal().save(goal(id, 20), goal(id)));
    }
    sync(a);

    const ScopedRecordScope scope(b.scope);
    const ProfileRecords profile = records(b);
    const SyncRecordMap local = await(profile.read());
    const SyncMerge merge(b.base, local, cloud);
    ASSERT_TRUE(merge.conflicts().isEmpty());
    // Base and device-b agree on 12 and the cloud has 20, so only one side has changed: the merge
    // takes 20 without asking.
    ASSERT_NE(merge.next().value(key), local.value(key));
    // The user raises the target here after the sync read.
    await(GoalJournal().save(goal(id, 15), goal(id)));
    // Apply compares the stored goal with `local`, finds 15 where 12 was read and refuses. Without
    // that check the user's 15 would be overwritten by 20 without a word.
    EXPECT_EQ(failureOf<StateError>(importingRecords(
                  [&]() -> Task<> { co_await profile.apply(local, merge.next()); })),
              "Записи уже изменились");
    EXPECT_EQ(await(GoalJournal().load()).first().target(), 15);

    // The next exchange shows both versions by what differs, and takes the one chosen.
    const SyncRecordMap now = await(profile.read());
    // The base still says 12, because the refused apply did not touch it. Now 15 here and 20 in
    // the cloud both differ from it, which makes a conflict; the expected value names this
    // device's version first.
    const SyncMerge asked(b.base, now, cloud);
    ASSERT_EQ(asked.conflicts().size(), 1);
    EXPECT_EQ(asked.conflicts().first(),
              (SyncConflict{key, "Спортивная цель", "Рабочий вес · Жим лёжа\nЦель · 15 кг",
                            "Рабочий вес · Жим лёжа\nЦель · 20 кг"}));
    // A choice of false takes the cloud's version, true keeps this device's. The ids of the
    // conflicts that were asked go along with the choices.
    const SyncMerge settled(b.base, now, cloud, asked.ids(), SyncChoices{{key, false}});
    await(importingRecords([&]() -> Task<> { co_await profile.apply(now, settled.next()); }));
    EXPECT_EQ(await(GoalJournal().load()).first().target(), 20);
}

TEST_F(ProfileRecordsTest, ChecksTheValuesOfTheReadingAndVideoFamilies) {
    const ProfileRecords profile = records(a);
    const QString digest(64, u'e');
    struct Case {
        QString key;
        QString value;
        bool valid;
    };
    QStringList many;
    // Makes 51 entries, one more than a history may have; its first 50 are the longest list
    // accepted.
    for (int index = 0; index < 51; ++index)
        many.append(QString(R"("a%1")").arg(index));
    // Most cases sit on either side of a limit. A news spot lies strictly between 0 and 1, while a
    // place may be exactly 0 or 1. The note's limit of 4000 counts characters and not bytes, as
    // "я" takes two bytes in UTF-8. A note must also repeat the number of its key.
    const Case cases[] = {
        {"history", "[]", false},
        {"history", '[' + many.join(',') + ']', false},
        {"history", '[' + many.first(50).join(',') + ']', true},
        {"spot:n1", digest + ":0", false},
        {"spot:n1", digest + ":1", false},
        {"spot:n1", digest + ":0.5", true},
        {"place:a", "0", true},
        {"place:a", "1", true},
        {"place:a", "1.5", false},
        {"video:" + digest, "604800", true},
        {"video:" + digest, "604801", false},
        {"cue:" + digest + ":604801", "1", false},
        {"cue:" + digest + ":10", "1", true},
        {"veltram.lab_check.v1." + QString(100, u'a') + '.' + QString(38, u'b'), "done", true},
        {"veltram.lab_check.v1." + QString(100, u'a') + '.' + QString(39, u'b'), "done", false},
        {"note:5", R"({"key":"6","id":"a","at":0.5})", false},
        {"note:5", R"({"key":"5","id":"a","at":0.5,"note":")" + QString(4001, u'я') + "\"}", false},
        {"note:5", R"({"key":"5","id":"a","at":0.5,"note":")" + QString(4000, u'я') + "\"}", true},
        {"veltram.nutrition.useDiary.v1", "2", false},
        {"veltram.training.pinned.v1", "p/1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.left(40) + " = " + c.value.left(40));
        bool valid = true;
        try {
            // The map holds this one record only, so its verdict cannot depend on others: a cue,
            // for example, is accepted without its video.
            profile.validate({{c.key, c.value}});
        } catch (const Error&) {
            valid = false;
        }
        EXPECT_EQ(valid, c.valid);
    }
    // A mark that does not read says why, as every refused record does.
    EXPECT_EQ(failureOf<FormatError>([&] {
                  profile.validate({{"note:5", R"({"key":"5","id":"a","at":2})"}});
              }),
              "Неизвестный формат личной записи");
    // While the athlete sections are off their marker is a family this version does not handle.
    const ProfileRecords withoutAthlete(origin, a.account, false, journals());
    EXPECT_EQ(failureOf<FormatError>([&] {
                  withoutAthlete.validate({{"athlete:v1", "1"}});
              }),
              "Обновите приложение для чтения этих записей");
}

// Takes two races on device-b in turn, one in a journal and one in a plain setting, since each has
// its own check and its own message. Both must leave the user's later edit in place, and a last
// merge must bring everything together.
TEST_F(ProfileRecordsTest, AnApplyRacingALocalEditKeepsBoth) {
    fill(a);
    sync(a);
    fill(b);
    sync(b);
    {
        const ScopedRecordScope scope(a.scope);
        await(recovery.replace(std::nullopt, RecoveryEntry(QDate(2026, 3, 14), 3)));
    }
    sync(a);

    const ScopedRecordScope scope(b.scope);
    const ProfileRecords profile = records(b);
    const SyncRecordMap local = await(profile.read());
    const SyncMerge merge(b.base, local, cloud);
    ASSERT_TRUE(merge.conflicts().isEmpty());
    ASSERT_TRUE(merge.next().contains("recovery:2026-03-14"));
    ASSERT_FALSE(local.contains("recovery:2026-03-14"));
    // The user records a check-in after the sync read.
    await(recovery.replace(std::nullopt, RecoveryEntry(QDate(2026, 3, 13), 5)));
    EXPECT_EQ(failureOf<StateError>(importingRecords(
                  [&]() -> Task<> { co_await profile.apply(local, merge.next()); })),
              "Записи уже изменились");
    EXPECT_TRUE(await(profile.read()).contains("recovery:2026-03-13"));

    // The other device changes a setting, and this one's user changes it too after the read.
    const QString goal = "veltram.athlete.goal.v1";
    secure->records["veltram.profile.device-a." + goal] = "weightLoss";
    // Opens device-a's scope inside device-b's, which is current again when it returns; the read
    // that follows has to be device-b's.
    sync(a);
    const SyncRecordMap edited = await(profile.read());
    const SyncMerge again(b.base, edited, cloud);
    ASSERT_TRUE(again.conflicts().isEmpty());
    // At the read device-b still had "strength", the same as its base, so the merge above took
    // "weightLoss" without a conflict. This later change is what apply has to notice.
    secure->records["veltram.profile.device-b." + goal] = "maintenance";
    EXPECT_EQ(failureOf<StateError>(importingRecords(
                  [&]() -> Task<> { co_await profile.apply(edited, again.next()); })),
              "Запись уже изменилась");
    EXPECT_EQ(secure->records["veltram.profile.device-b." + goal], "maintenance");

    // The next exchange asks which setting to keep and takes the other device's check-in.
    const SyncRecordMap now = await(profile.read());
    // Setting against base "strength": "maintenance" here, "weightLoss" in the cloud, so the user
    // is asked. The check-ins of 13 and 14 March were each added on one side only and merge
    // without a question.
    const SyncMerge asked(b.base, now, cloud);
    ASSERT_EQ(asked.conflicts().size(), 1);
    EXPECT_EQ(asked.conflicts().first(),
              (SyncConflict{goal, "Цель тренировок", "Поддержание веса", "Снижение веса"}));
    const SyncMerge settled(b.base, now, cloud, asked.ids(), SyncChoices{{goal, true}});
    ASSERT_TRUE(settled.conflicts().isEmpty());
    const SyncRecordMap next = settled.next();
    await(importingRecords([&]() -> Task<> { co_await profile.apply(now, next); }));
    EXPECT_TRUE(next.contains("recovery:2026-03-13"));
    EXPECT_TRUE(next.contains("recovery:2026-03-14"));
    EXPECT_EQ(next.value(goal), "maintenance");
    EXPECT_TRUE(await(profile.read()) == next);
}

TEST_F(ProfileRecordsTest, JournalsAreComparedEvenWhenNothingChanges) {
    fill(a);
    const ProfileRecords journal(origin, a.account, false, journals());
    const SyncRecordMap read = await(journal.read());
    // With nothing changed on the device, applying a map to itself passes. This is the contrast to
    // the same call further down, which fails only because of the deleted workout.
    await(journal.apply(read, read));
    // A workout deleted after the read: refused before any journal is touched.
    await(workouts.deleteEntry(workout("w-device-a", QDate(2026, 3, 10))));
    SyncRecordMap more = read;
    // The plan added here is valid by itself, and plans were not edited. The count of one at the
    // end thus shows that the workouts' mismatch was found before the plan could be written.
    more.insert("plan:9", encodeJson(normalizeSyncValue(plan(9).syncJson())));
    EXPECT_EQ(failureOf<StateError>(journal.apply(read, read)),
              "Записи на этом устройстве изменились");
    EXPECT_EQ(failureOf<StateError>(journal.apply(read, more)),
              "Записи на этом устройстве изменились");
    EXPECT_EQ(await(plans.load()).size(), 1);
}

// A stored mark that cannot be read fails the whole read, unlike a damaged news spot, which is
// left out while the rest travels. Keep the two apart when changing how stored state is read.
TEST_F(ProfileRecordsTest, ReadsOnlyTheKeysOfItsOwnScopeAndRefusesAnUnreadableMark) {
    fill(a);
    const QString hash = readerHash(origin, a.account);
    // The owner's plain keys and another scope's are not this scope's.
    secure->records["veltram.athlete.goal.v1"] = "muscleGain";
    secure->records["veltram.profile.other.veltram.training.pinned.v1"] = "p9";
    const SyncRecordMap sent = read(a);
    EXPECT_EQ(sent.value("veltram.athlete.goal.v1"), "strength");
    EXPECT_EQ(sent.value("veltram.training.pinned.v1"), "p1");
    {
        const ScopedRecordScope owner("");
        const SyncRecordMap owned = await(records(a).read());
        EXPECT_EQ(owned.value("veltram.athlete.goal.v1"), "muscleGain");
        EXPECT_FALSE(owned.contains("veltram.training.pinned.v1"));
    }
    // One stored mark that does not read stops the whole read: it would be lost otherwise.
    secure->records["veltram.reading.v1." + hash] = R"({"marks":[{"key":"1","id":"a","at":2}]})";
    const ScopedRecordScope scope(a.scope);
    EXPECT_EQ(failureOf<FormatError>(records(a).read()), "Неизвестный формат личной записи");
}

TEST_F(ProfileRecordsTest, AFinishedWorkoutNeverKeepsAnUndoneSet) {
    // Both ways into the journal are tried, restoring an entry and applying synced ones. If either
    // let an undone set in, the device would hold a workout that its own map check refuses, and
    // its exchanges would fail.
    EXPECT_THROW(await(workouts.restoreEntry(workout("w1", QDate(2026, 3, 10), false))),
                 FormatError);
    await(workouts.restoreEntry(workout("w1", QDate(2026, 3, 10))));
    const WorkoutSession stored = workout("w1", QDate(2026, 3, 10));
    EXPECT_THROW(await(workouts.applySynced({{"w1", stored}},
                                            {{"w1", workout("w1", QDate(2026, 3, 10), false)}})),
                 FormatError);
    // What the journal holds is exactly what the map reads, and the map accepts it.
    WorkoutSyncJournal journal(&workouts);
    const SyncRecordMap read = await(journal.read());
    EXPECT_EQ(WorkoutSyncJournal::decode(read).size(), 1);
}

TEST_F(ProfileRecordsTest, AnImportOfWorkoutsChangesWhatTheMapChangesAndChecksBothSides) {
    for (const QString id : {"w1", "w2", "w3"})
        await(workouts.restoreEntry(workout(id, QDate(2026, 3, 10))));
    WorkoutSyncJournal journal(&workouts);
    const SyncRecordMap read = await(journal.read());
    // Gives the key and text a device would send for the session, so that the maps below can be
    // compared directly with what the journal reads.
    const auto record = [](const WorkoutSession& session) {
        return std::pair(WorkoutSyncJournal::key(session.id()),
                         canonicalSyncJson(session.toJson()));
    };
    // One stays, one is renamed, one goes and one comes.
    const SyncRecordMap after = {
        record(workout("w1", QDate(2026, 3, 10))),
        record(workout("w2", QDate(2026, 3, 10)).copyWith({.title = "Спина"})),
        record(workout("w4", QDate(2026, 3, 11)))};
    SyncRecordMap unreadable = read;
    unreadable.insert(WorkoutSyncJournal::key("w5"), "{}");
    SyncRecordMap undone = after;
    const auto [undoneKey, undoneText] = record(workout("w5", QDate(2026, 3, 12), false));
    undone.insert(undoneKey, undoneText);
    // One bad side at a time: a `before` with a record that does not decode, then an `after` with
    // an undone set. The journal must stay as it was in both cases, though the rest of `after`
    // could have been applied.
    const struct {
        SyncRecordMap before;
        SyncRecordMap after;
    } refused[] = {{unreadable, after}, {read, undone}};
    for (const auto& each : refused) {
        EXPECT_EQ(failureOf<FormatError>(journal.apply(each.before, each.after)),
                  QString::fromUtf8(syncJournalRefused));
        EXPECT_TRUE(await(journal.read()) == read);
    }

    // Against w1, w2 and w3 in the journal this leaves w1 alone, renames w2, deletes w3 and adds
    // w4; the read afterwards must give exactly `after`.
    await(importingRecords([&]() -> Task<> { co_await journal.apply(read, after); }));
    EXPECT_TRUE(await(journal.read()) == after);
    // The journal no longer holds what the map was read from.
    EXPECT_EQ(failureOf<StateError>(journal.apply(read, after)),
              QString::fromUtf8(syncJournalChanged));
    EXPECT_TRUE(await(journal.read()) == after);
}

TEST_F(ProfileRecordsTest, ATaskThatNotifiesHereKeepsItsAlarmOverASync) {
    {
        // No scope is opened here because the fixture's own is already device-a's, the one sync(a)
        // uses.
        const DayTaskStore tasks(alarms);
        await(tasks.update(task(sha256("t").left(32), "Растяжка", true)));
    }
    sync(a);
    const DayTaskStore tasks(alarms);
    const QList<DayTask> kept = await(tasks.read());
    ASSERT_EQ(kept.size(), 1);
    // The flag is kept on the device only. The record in the cloud has none, so a task rebuilt
    // from the record alone would lose its alarm.
    EXPECT_TRUE(kept.first().notify());
    EXPECT_FALSE(cloud.value("task:" + sha256("t").left(32))->contains("notify"));
}

} // namespace
} // namespace veltram::test

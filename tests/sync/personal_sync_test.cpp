/*
 * Runs the personal record sync end to end in one process: two devices, with stores, folders and
 * journals of their own, exchange records with a fake cloud behind a local test service. The
 * fixture's use() installs one device's services at a time, so a device has to be in use before
 * its records are touched; the helpers that take a device see to that themselves. Requests arrive
 * at serve(), which counts writes and can refuse, alter or drop answers. The earlier tests drive
 * SyncExchange directly and compare the cloud, the device's map and the stored ledger, while the
 * later ones drive the PersonalSync controller and check its phases, messages and timers.
 * Standalone tests between them cover workout validation, the size limits, the request body and
 * the fake cloud itself.
 */
#include "sync/personal_sync.h"

#include "body/measurement_journal.h"
#include "body/measurement_sync_journal.h"
#include "data/browser_records.h"
#include "day/goal_sync_journal.h"
#include "day/task_sync_journal.h"
#include "energy/daily_energy_journal.h"
#include "energy/energy_sync_journal.h"
#include "energy/nutrition_sync_setting.h"
#include "medications/peptide_journal.h"
#include "medications/plan_sync_journal.h"
#include "platform/files.h"
#include "programs/program_sync_settings.h"
#include "recovery/recovery_journal.h"
#include "recovery/recovery_sync_journal.h"
#include "references/lab_sync_setting.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_secure_store.h"
#include "tests/support/fake_timers.h"
#include "tests/support/reader_sync_states.h"
#include "tests/support/scoped_record_scope.h"
#include "tests/support/sync_service.h"
#include "tests/support/temporary_app_paths.h"
#include "tests/support/test_service.h"
#include "tests/support/testing.h"
#include "workouts/workout_files.h"
#include "workouts/workout_journal.h"
#include "workouts/workout_sync_journal.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>

namespace veltram::test {
namespace {

using namespace std::chrono_literals;
using engine::LifecycleState;

// A finished session that the workout journal takes as valid: it starts at 18:30 local time, ends
// 50 minutes later and holds one done set. The done set matters, because the validation test below
// shows that the same session with its set undone is refused.
WorkoutSession workout(const QString& id, QDate day) {
    const Instant started = Instant::fromLocal(day, QTime(18, 30));
    QList<WorkoutSet> sets = {WorkoutSet({.kg = 60, .reps = 8, .done = true})};
    return WorkoutSession({.id = id,
                           .title = "Ноги",
                           .startedAt = started,
                           .finishedAt = started + std::chrono::minutes(50),
                           .exercises = {WorkoutExercise({.name = "Присед", .sets = sets})}});
}

/// A journal of one record that notes on which thread it was checked.
class ThreadNotingJournal final : public SyncJournal {
public:
    QString family() const override { return "probe"; }
    Task<SyncRecordMap> read() override { co_return SyncRecordMap{{"probe:one", "1"}}; }
    // Validation is handed the whole map and may run on any thread, so the check compares the
    // running thread with the application's own and raises one of two counters instead of
    // asserting here.
    void validate(const SyncRecordMap&) const override {
        const bool onUi = QThread::currentThread() == QCoreApplication::instance()->thread();
        ++(onUi ? checkedOnUi : checkedElsewhere);
    }
    Task<> apply(SyncRecordMap, SyncRecordMap) override { co_return; }
    QString label(const QString&) const override { return "Проба"; }
    SyncPreview preview(const QString&, const Json&) const override { return {}; }

    // Mutable because validate() is const, and atomic because the test reads on its own thread
    // what another thread may have counted.
    mutable std::atomic<int> checkedOnUi = 0;
    mutable std::atomic<int> checkedElsewhere = 0;
};

/// A journal of one record of that many characters.
class SizedJournal final : public SyncJournal {
public:
    explicit SizedJournal(qsizetype size) : size(size) {}

    QString family() const override { return "sized"; }
    // The text is built anew from size on every read, so a test can shrink the record between two
    // runs and see the next one go through.
    Task<SyncRecordMap> read() override {
        co_return SyncRecordMap{{"sized:one", QString(size, u'x')}};
    }
    void validate(const SyncRecordMap&) const override {}
    Task<> apply(SyncRecordMap, SyncRecordMap) override { co_return; }
    QString label(const QString&) const override { return "Проба"; }
    SyncPreview preview(const QString&, const Json&) const override { return {}; }

    qsizetype size;
};

/// A journal of one record that gives its digest, and counts its reads and what it let go of.
class DigestingJournal final : public SyncJournal {
public:
    QString family() const override { return "digested"; }
    Task<SyncRecordMap> read() override {
        ++reads;
        co_return SyncRecordMap{{"digested:one", text}};
    }
    // The digest is taken from the text directly, without going through read(), so that reads
    // stays at 0 when a run needs nothing but digests. With text "1" and leastSize 0 it carries
    // that text's own fingerprint and least size.
    Task<std::optional<SyncDigests>> digests() override {
        SyncDigests digests;
        // The fingerprint stays that of the text even when leastSize replaces the size. Changing
        // leastSize alone therefore alters how large the record claims to be, not whether it
        // matches the agreement.
        digests.append({"digested:one", syncFingerprint(text),
                        leastSize > 0 ? leastSize : leastSyncTextSize(text)});
        co_return digests;
    }
    void release() override { ++releases; }
    void validate(const SyncRecordMap&) const override {}
    Task<> apply(SyncRecordMap, SyncRecordMap) override { co_return; }
    QString label(const QString&) const override { return "Проба"; }
    SyncPreview preview(const QString&, const Json&) const override { return {}; }

    QString text = "1";
    /// The least size it tells, when above 0, in place of its text's.
    qsizetype leastSize = 0;
    int reads = 0;
    int releases = 0;
};

/// One installation: its own encrypted store, folders and journals.
struct Device {
    // Both folders lie inside the device's own temporary directory, so two devices never share
    // files. The directory is the first member: it exists before this body runs and is removed
    // after the journals are gone.
    Device() {
        paths->applicationSupport = root.filePath("support");
        paths->cache = root.filePath("cache");
    }

    QTemporaryDir root;
    // The services are held by shared pointers because use() installs these same objects again
    // whenever the test returns to the device, and what was recorded earlier has to still be
    // there.
    std::shared_ptr<FakeSecureStore> store = std::make_shared<FakeSecureStore>();
    std::shared_ptr<platform::AppPaths> paths = std::make_shared<platform::AppPaths>();
    std::shared_ptr<WorkoutJournal> workouts = std::make_shared<WorkoutJournal>();
    std::shared_ptr<MeasurementJournal> measurements = std::make_shared<MeasurementJournal>();
    std::shared_ptr<PeptideJournal> plans = std::make_shared<PeptideJournal>();
    std::shared_ptr<DailyEnergyJournal> energy = std::make_shared<DailyEnergyJournal>();
    std::shared_ptr<RecoveryJournal> recovery = std::make_shared<RecoveryJournal>();
};

// The fixture signs one reader, account "i", in on the test service and leaves device a in use.
// The switches among its fields steer what serve() answers, and tests flip them between exchanges.
class PersonalSyncTest : public testing::Test {
protected:
    PersonalSyncTest() {
        // As the features add them; the goals' journal joins in the test that carries them.
        clearSyncJournals();
        addSyncJournal(std::make_shared<EnergySyncJournal>());
        addSyncJournal(std::make_shared<WorkoutSyncJournal>());
        addSyncJournal(std::make_shared<MeasurementSyncJournal>());
        addSyncJournal(std::make_shared<PlanSyncJournal>());
        addSyncJournal(std::make_shared<TaskSyncJournal>());
        addSyncJournal(std::make_shared<RecoverySyncJournal>());
        addSyncSetting(std::make_shared<ProgramSyncSettings>());
        addSyncSetting(std::make_shared<NutritionSyncSetting>());
        addSyncSetting(std::make_shared<LabSyncSetting>());
        addReaderSyncStates();
        service.handle("/v1/personal/sync", [this](const ServiceCall& call) { serve(call); });
        const Json account = {{"login", "r"}, {"id", "i"}};
        // The token given out here is the one serve() demands afterwards: a request without
        // "Bearer t" gets a 401 and never reaches the counters or the cloud.
        service.answer("/v1/auth/login", {{"token", "t"}, {"account", account}});
        service.answer("/v1/me", {{"account", account}});
        // A device has to be in use before the sign-in, since the backend works with whatever
        // services are installed at that moment.
        use(a);
        await(backend.authenticate(AuthAction::login, "r", "password", {}, {}));
    }

    void TearDown() override {
        // Events still queued are delivered while the fixture's members are alive; only then are
        // the connections cut and the registered journals removed.
        drainEvents();
        service.dropConnections();
        clearSyncJournals();
    }

    // The order of the checks is what gives the switches their meaning: sign-in first, then the
    // count of writes, then refusals, then the general failure, and the cloud last. A request
    // stopped by one of the earlier steps leaves the cloud unchanged.
    void serve(const ServiceCall& call) {
        if (call.header("Authorization") != "Bearer t") {
            call.respond(401, "application/json", R"({"error":"Войдите"})");
            return;
        }
        const Json body = decodeJson(call.body);
        const bool write = jsonText(jsonMember(body, "action")) == u"write";
        // Counted before a refusal is decided, so refused writes count too: with refusedWrites at
        // 2 and a third attempt that succeeds, writes ends at 3.
        writes += write ? 1 : 0;
        // The countdown touches writes alone. Heads and reads are still answered in between, so a
        // retrying exchange can fetch the current state before it writes again.
        if (write && refusedWrites > 0) {
            --refusedWrites;
            call.respond(409, "application/json", R"({"error":"Записи уже изменились"})");
            return;
        }
        // Unlike a refused write, this hits every signed-in request, the head included, so a
        // controller's run usually ends at its first question.
        if (failing) {
            if (failingInHtml)
                call.respond(failing, "text/html", "<html><body>Bad Gateway</body></html>");
            else
                call.respond(failing, "application/json", R"({"error":"Сбой"})");
            return;
        }
        auto [status, answer] = cloud.reply("i", body);
        // The cloud has already handled the request, so a change made here falsifies what the
        // device hears and not what is stored. Answers other than 200 are left alone.
        if (alter && status == 200)
            alter(*jsonText(jsonMember(body, "action")), answer);
        // The connection is closed after the cloud has stored the write, which leaves the two
        // sides knowing different things. The switch resets itself, so the next write is answered
        // normally.
        if (write && dropWriteAnswer) {
            dropWriteAnswer = false;
            call.close();
            return;
        }
        call.respond(status, "application/json", encodeJsonUtf8(answer));
    }

    // Makes the device the current installation by replacing the process-wide services. It stays
    // so until the next call, so after read(b) a journal built without arguments works on b's
    // records, not on a's.
    void use(Device& device) {
        platform::installService<platform::SecureStore>(device.store);
        platform::installService<platform::AppPaths>(device.paths);
        platform::installService<WorkoutJournal>(device.workouts);
        platform::installService<MeasurementJournal>(device.measurements);
        platform::installService<PeptideJournal>(device.plans);
        platform::installService<DailyEnergyJournal>(device.energy);
        platform::installService<RecoveryJournal>(device.recovery);
    }

    // The service's origin and the account id together name the reader. The hash ends the keys of
    // this reader's records in the store, such as the reading places and the sync ledger.
    QString hash() const { return readerHash(backend.origin(), "i"); }

    /// A workout, a measurement and a reading place on the device.
    void record(Device& device) {
        // The device stays in use afterwards, and so the tests go on editing a straight after
        // record(a).
        use(device);
        await(device.workouts->restoreEntry(workout("w1", QDate(2026, 3, 10))));
        MeasurementInput input{.values = {{BodyMetric::weight, 72.0}, {BodyMetric::height, 180}},
                               .date = QDate(2026, 3, 11)};
        await(device.measurements->add(input));
        // The reading place is written straight into the store instead of through a journal. Its
        // entry in "positions" becomes a sync record of its own, under the key "place:a1".
        device.store->records["veltram.reading.v1." + hash()] =
            R"({"last":"a1","history":["a1"],"marks":[],"bookmarks":[],"positions":{"a1":0.25}})";
    }

    // Gives the map an exchange would compare and send, built anew from the device's journals and
    // settings. It leaves the device in use.
    SyncRecordMap read(Device& device) {
        use(device);
        const ProfileRecords records(backend.origin(), "i");
        return await(records.read());
    }

    // All but the device are taken by value, because a coroutine keeps its value parameters in its
    // frame while it is suspended. The device is a reference and has to outlive the task.
    Task<SyncResult> exchangeOf(Device& device, std::optional<SyncResult> previous,
                                std::optional<SyncBackup> restore, std::function<bool()> canApply) {
        use(device);
        // The exchange is a local of the coroutine, so it lives until the awaited run has
        // finished. Returning run() without awaiting it would leave the task with an exchange that
        // is already destroyed.
        const SyncExchange exchange(
            backend, "i", ProfileRecords(backend.origin(), "i"), SyncLedger(hash()),
            [] { return true; }, std::move(canApply));
        co_return co_await exchange.run(false, std::move(previous), std::move(restore),
                                        std::nullopt);
    }

    // Blocks until the run is over and lets its exception through, which the failure tests rely
    // on. Without canApply an import goes ahead unasked.
    SyncResult exchange(Device& device, std::optional<SyncResult> previous = {},
                        std::optional<SyncBackup> restore = {},
                        std::function<bool()> canApply = {}) {
        return await(
            exchangeOf(device, std::move(previous), std::move(restore), std::move(canApply)));
    }

    // Loads the ledger from the store with a new SyncLedger, so a test sees what was written down
    // and not what a finished run still holds in memory.
    SyncLedger::State ledger(Device& device) {
        use(device);
        return await(SyncLedger(hash()).load());
    }

    // The scoped services come before the devices, the cloud and the backend, so they are set up
    // first and torn down last. The constructor's use(a) then puts the device's services in their
    // place.
    ScopedRecordScope scope{""};
    ScopedFakeSecureStore secure;
    TemporaryAppPaths paths;
    platform::ScopedService<WorkoutJournal> workouts;
    platform::ScopedService<MeasurementJournal> measurements;
    platform::ScopedService<PeptideJournal> plans;
    platform::ScopedService<DailyEnergyJournal> energy;
    platform::ScopedService<RecoveryJournal> recovery;
    Device a;
    Device b;
    PersonalSyncService cloud;
    TestService service;
    // Declared after the service because its address is needed here; the members are initialised
    // in the order they are declared.
    AppBackend backend{service.endpoint()};
    // Counts every signed-in write request, whether it was stored, refused or failed. Tests set it
    // back to 0 or compare it with an earlier value.
    int writes = 0;
    // How many of the coming writes are answered with 409. Each refusal takes one off, so the
    // switch wears out by itself.
    int refusedWrites = 0;
    // The status given to every signed-in request while it is not 0. It does not wear out; a test
    // has to set it back.
    int failing = 0;
    /// The failing status comes with a page of a gateway, not with the service's error object.
    bool failingInHtml = false;
    bool dropWriteAnswer = false;
    /// Changes the service's answer to an action before it is sent.
    std::function<void(const QString& action, Json& answer)> alter;
};

// The whole way of a record: a writes it as revision 1, b imports it without writing, and a third
// exchange finds both sides agreed.
TEST_F(PersonalSyncTest, ARecordMadeOnOneDeviceAppearsOnTheOther) {
    record(a);
    const SyncRecordMap sent = read(a);
    // The place is checked first, since the comparison of the two maps at the end would also hold
    // for a record missing from both.
    ASSERT_TRUE(sent.value("place:a1"));
    const SyncResult first = exchange(a);
    EXPECT_EQ(first.revision, 1);
    EXPECT_FALSE(first.imported);
    EXPECT_EQ(ledger(a).revision, 1);
    EXPECT_EQ(cloud.revision("i"), 1);

    // The counter of personal writes is what tells the rest of the program that the user changed
    // something. An import that raised it would look like an edit and call for another sync.
    const int before = personalWrites().value();
    const SyncResult second = exchange(b);
    EXPECT_TRUE(second.imported);
    EXPECT_EQ(second.revision, 1) << "only the device had to change";
    EXPECT_EQ(personalWrites().value(), before) << "an import is no personal write";
    EXPECT_EQ(read(b), sent);
    const WorkoutHistory history = await(b.workouts->readHistory());
    ASSERT_EQ(history.sessions.size(), 1);
    EXPECT_EQ(history.sessions.first().id(), "w1");
    EXPECT_EQ(await(b.measurements->load()).size(), 1);
    EXPECT_EQ(ledger(b).revision, 1);

    // Nothing moved since: the next exchange writes nothing.
    const int written = writes;
    // No earlier result is handed over, so the agreement has to be found from the stored ledger
    // and the cloud's answers alone.
    EXPECT_EQ(exchange(a).revision, 1);
    EXPECT_EQ(writes, written);
}

TEST_F(PersonalSyncTest, TheRecordMapIsCheckedOffTheUiThread) {
    const auto probe = std::make_shared<ThreadNotingJournal>();
    // The probe joins the registered journals before the first exchange, so its one record is part
    // of the map that goes out and its validate() is called along with the others.
    addSyncJournal(probe);
    record(a);
    EXPECT_EQ(exchange(a).revision, 1);
    EXPECT_EQ(cloud.records("i").value("probe:one", Json()), Json("1"));
    EXPECT_EQ(probe->checkedElsewhere.load(), 1) << "the device's own map goes out checked once";
    EXPECT_EQ(probe->checkedOnUi.load(), 0);

    // The other device imports it: the merged map is checked again as it is applied, also off
    // the UI thread.
    const SyncResult imported = exchange(b);
    EXPECT_TRUE(imported.imported);
    // The counter still holds the one check of a's own run, so anything above 1 is b checking the
    // merged map.
    EXPECT_GT(probe->checkedElsewhere.load(), 1);
    EXPECT_EQ(probe->checkedOnUi.load(), 0);
}

TEST_F(PersonalSyncTest, TheDiaryAndTheMeasurementsGiveTheirRecordsAsTheyStandEveryRead) {
    use(a);
    const QString day = DailyEnergyJournal::dayKey(QDate(2026, 3, 10));
    const QString empty = DailyEnergyJournal::dayKey(QDate(2026, 3, 11));
    // Writes past the journal, as another program would, so the reads below have to notice a text
    // that the journal itself never wrote.
    const auto stored = [&](const QString& key, const QString& text) {
        a.store->records[browserRecordKey(key)] = text;
    };
    // The text expected for the day, made by the journal's own encoder: 2100 has to come out the
    // same however the stored text was spaced, ordered or written as 2100.0.
    const auto canonical = [](double intake) {
        return DailyEnergyJournal::encodeRecord(
            EnergyDay(EnergyDay::Fields{.date = QDate(2026, 3, 10), .intakeKcal = intake})
                .toJson());
    };
    // As another version of the program may have written it.
    stored(day, R"({ "data": {"intakeKcal": 2100.0, "date": "2026-03-10"}, "version": 1 })");
    stored(empty, R"({"version":1,"data":{"date":"2026-03-11"}})");
    const BodyMeasurement first =
        await(
            a.measurements->add({.values = {{BodyMetric::weight, 72.0}, {BodyMetric::height, 180}},
                                 .date = QDate(2026, 3, 11)}))
            .first();
    const BodyMeasurement second =
        await(
            a.measurements->add({.values = {{BodyMetric::weight, 71.5}, {BodyMetric::height, 180}},
                                 .date = QDate(2026, 3, 12)}))
            .first();
    const auto measured = [](const BodyMeasurement& record) {
        return canonicalSyncJson(MeasurementSyncJournal::value(record));
    };
    // The key is built from the measurement's sync id, which is the same on every device, and not
    // from the number under which one device stores it.
    const QString firstKey = "measure:" + *first.syncId();
    const QString secondKey = "measure:" + *second.syncId();

    // The second round reads the same unchanged store, so anything kept from the first read has to
    // lead to the same texts.
    for (const char* when : {"first", "again"}) {
        SCOPED_TRACE(when);
        const SyncRecordMap records = read(a);
        EXPECT_EQ(records.value(day), canonical(2100));
        EXPECT_FALSE(records.contains(empty)) << "a day without entries is no record";
        EXPECT_EQ(records.value(firstKey), measured(first));
        EXPECT_EQ(records.value(secondKey), measured(second));
    }

    stored(day, canonical(1900));
    // The changed measurement is looked up under secondKey again below, so a replacement has to
    // keep the sync id. With a new id the change would travel as one record removed and another
    // added.
    const BodyMeasurement changed =
        await(a.measurements->replace(
                  second, {.values = {{BodyMetric::weight, 70.0}, {BodyMetric::height, 180}},
                           .date = QDate(2026, 3, 12)}))
            .first();
    const SyncRecordMap records = read(a);
    EXPECT_EQ(records.value(day), canonical(1900));
    EXPECT_EQ(records.value(firstKey), measured(first));
    EXPECT_EQ(records.value(secondKey), measured(changed));
    EXPECT_NE(measured(changed), measured(second));

    // A record that passed is refused once its text is one the journal cannot store.
    const ProfileRecords profile(backend.origin(), "i");
    EXPECT_NO_THROW(profile.validate(records));
    SyncRecordMap broken = records;
    // The key still names 10 March while the data says 12 March. Each half is well formed on its
    // own, and it is their disagreement that is refused.
    broken.insert(day, R"({"version":1,"data":{"date":"2026-03-12","intakeKcal":1900}})");
    EXPECT_THROW(profile.validate(broken), Error);
    broken = records;
    // Every "72" in the text becomes "-72", which turns the weight of 72 kg into a negative one
    // under an unchanged key.
    broken.insert(firstKey, measured(first).replace("72", "-72"));
    EXPECT_THROW(profile.validate(broken), Error);
    // The good map passes once more after two refusals, so a refusal leaves nothing behind that
    // would count against records that are in order.
    EXPECT_NO_THROW(profile.validate(records));
}

// Both devices already hold the records when a changes them, so b has to replace what it has and
// must not end up with a second measurement or a second day.
TEST_F(PersonalSyncTest, AChangedMeasurementAndDayFromTheCloudReplaceTheirsAlone) {
    record(a);
    use(a);
    await(a.energy->replaceDay(
        EnergyDay(QDate(2026, 3, 10)),
        EnergyDay(EnergyDay::Fields{.date = QDate(2026, 3, 10), .intakeKcal = 2000})));
    exchange(a);
    use(b);
    exchange(b);
    // Taken before the change to have b's own number for the record, which the end of the test
    // expects to find again.
    const QList<BodyMeasurement> arrived = await(b.measurements->load());
    ASSERT_EQ(arrived.size(), 1);

    use(a);
    const BodyMeasurement mine = await(a.measurements->load()).first();
    await(a.measurements->replace(
        mine,
        {.values = {{BodyMetric::weight, 69.0}, {BodyMetric::height, 180}}, .date = mine.date()}));
    await(a.energy->replaceDay(
        *await(a.energy->readDay(QDate(2026, 3, 10))),
        EnergyDay(EnergyDay::Fields{.date = QDate(2026, 3, 10), .intakeKcal = 2500})));
    exchange(a);
    // Handing over no earlier result, b compares its ledger with the cloud and finds two records
    // changed there and none of its own, so there is nothing to ask the user.
    const SyncResult imported = exchange(b);
    EXPECT_TRUE(imported.imported);
    EXPECT_EQ(read(b), read(a));
    use(b);
    const QList<BodyMeasurement> now = await(b.measurements->load());
    ASSERT_EQ(now.size(), 1);
    EXPECT_EQ(now.first().values().value(BodyMetric::weight), 69.0);
    EXPECT_EQ(now.first().id(), arrived.first().id()) << "the stored record keeps its number";
    EXPECT_EQ(await(b.energy->readDay(QDate(2026, 3, 10)))->intakeKcal(), 2500);
}

TEST_F(PersonalSyncTest, AWorkoutEditedAfterASyncTravelsWithItsNewTextBesideTheOthers) {
    record(a);
    await(a.workouts->restoreEntry(workout("w2", QDate(2026, 3, 12))));
    const SyncResult first = exchange(a);
    ASSERT_EQ(first.revision, 1);
    // The list has to stay alive and unchanged to the end of the test, because w1 and w2 are
    // iterators into it.
    const QList<WorkoutSession> sessions = await(a.workouts->readHistory()).sessions;
    const auto w1 = std::ranges::find(sessions, QString("w1"), &WorkoutSession::id);
    const auto w2 = std::ranges::find(sessions, QString("w2"), &WorkoutSession::id);
    ASSERT_TRUE(w1 != sessions.end() && w2 != sessions.end());

    const WorkoutSession edited =
        await(a.workouts->updateCompleted(*w1, w1->copyWith({.title = "Спина"})));
    // The first run's result is handed over as the controller would do it, so whatever is carried
    // from one run to the next must not hide the edited text.
    EXPECT_EQ(exchange(a, first).revision, 2);
    const Json records = cloud.records("i");
    EXPECT_EQ(records.value(WorkoutSyncJournal::key("w1").toStdString(), Json()),
              Json(canonicalSyncJson(edited.toJson())));
    // The untouched workout is compared with its text from before the edit: sending one changed
    // record must leave its neighbour as it was.
    EXPECT_EQ(records.value(WorkoutSyncJournal::key("w2").toStdString(), Json()),
              Json(canonicalSyncJson(w2->toJson())));
}

TEST_F(PersonalSyncTest, AWriteSendsTheRecordMapInTheVeryBytesOfItsBody) {
    record(a);
    const SyncRecordMap records = read(a);
    ASSERT_EQ(exchange(a).revision, 1);
    // Takes the first write among the recorded requests. The cloud was empty, so the exchange
    // needs just this one.
    const auto write = std::ranges::find_if(service.calls, [](const ServiceCall& call) {
        return jsonText(jsonMember(decodeJson(call.body), "action")) == u"write";
    });
    ASSERT_NE(write, service.calls.end());
    // The expected body is built apart from the exchange, from the map read beforehand and base
    // revision 0, since the cloud held nothing yet. Comparing bytes and not parsed values also
    // pins the order of the members and the escaping.
    EXPECT_EQ(write->body, encodeJsonUtf8(SyncExchange::body("i", "write", false, 0, &records)));
    EXPECT_EQ(write->header("Content-Type"), "application/json; charset=utf-8");
    EXPECT_EQ(write->header("Authorization"), "Bearer t");
}

TEST_F(PersonalSyncTest, NothingChangedWritesNothingAndAnEditBetweenTwoSyncsStillTravels) {
    record(a);
    const SyncResult first = exchange(a);
    ASSERT_EQ(first.revision, 1);
    // The fingerprints by key that both sides agreed on. The ledger keeps these and not the texts,
    // and the next run compares against them.
    const SyncBase agreed = ledger(a).hashes;

    const int written = writes;
    const SyncResult same = exchange(a, first);
    EXPECT_EQ(same.revision, 1);
    EXPECT_EQ(writes, written);
    EXPECT_EQ(ledger(a).hashes, agreed) << "the agreement stays what it was";

    // One edit, nothing else: the map differs from the agreement by that record alone.
    use(a);
    // The edit comes between two runs that are linked by the result of the earlier one. If that
    // result stood in for a fresh look at the device, this workout would be left behind.
    await(a.workouts->restoreEntry(workout("w2", QDate(2026, 3, 12))));
    const SyncResult edited = exchange(a, same);
    EXPECT_EQ(edited.revision, 2);
    EXPECT_EQ(writes, written + 1);
    const QString key = WorkoutSyncJournal::key("w2");
    EXPECT_TRUE(cloud.records("i").contains(key.toStdString()));
    EXPECT_EQ(ledger(a).hashes.size(), agreed.size() + 1);
    // The entry added for the new workout is the fingerprint of the text the device itself gives
    // for it.
    EXPECT_EQ(ledger(a).hashes.value(key), syncFingerprint(*read(a).value(key)));
}

TEST_F(PersonalSyncTest, ARecordGivenAnotherTextIsAgreedOnByItsNewFingerprint) {
    record(a);
    const SyncResult first = exchange(a);
    const QString before = ledger(a).hashes.value("place:a1");
    ASSERT_EQ(before, syncFingerprint(*read(a).value("place:a1")));

    // Moves the place from 0.25 to 0.5 under the same key, so the number of records stays the same
    // and only the fingerprint can give the change away.
    a.store->records["veltram.reading.v1." + hash()] =
        R"({"last":"a1","history":["a1"],"marks":[],"bookmarks":[],"positions":{"a1":0.5}})";
    EXPECT_EQ(exchange(a, first).revision, 2);
    const QString after = ledger(a).hashes.value("place:a1");
    EXPECT_NE(after, before);
    EXPECT_EQ(after, syncFingerprint(*read(a).value("place:a1")));
    EXPECT_EQ(cloud.records("i").value("place:a1", Json()), Json("0.5"));

    // A ledger that another copy of the application wrote meanwhile is the one read.
    const QString written = a.store->records["veltram.sync.v1." + hash()];
    // Replaces the stored ledger behind the application's back. The load that follows has to
    // return revision 7 and no fingerprints, so a ledger remembered from an earlier load may not
    // be served once the stored text differs.
    a.store->records["veltram.sync.v1." + hash()] =
        R"({"revision":7,"time":"2026-03-12T10:00:00Z","hashes":{}})";
    EXPECT_EQ(ledger(a).revision, 7);
    EXPECT_TRUE(ledger(a).hashes.isEmpty());
    // Putting the former text back brings revision 2 back, so the change is noticed in both
    // directions.
    a.store->records["veltram.sync.v1." + hash()] = written;
    EXPECT_EQ(ledger(a).revision, 2);
    EXPECT_EQ(ledger(a).hashes.value("place:a1"), after);
}

// Neither side has records, so no revision comes into being and nothing is written. The time in
// the ledger still marks that the two sides have met.
TEST_F(PersonalSyncTest, AnEmptyDeviceMeetingAnEmptyCloudOnlyRecordsTheAgreement) {
    const SyncResult result = exchange(a);
    EXPECT_EQ(result.revision, 0);
    EXPECT_EQ(writes, 0);
    EXPECT_TRUE(ledger(a).time);
}

TEST_F(PersonalSyncTest, AStaleBaseIsTriedThreeTimesButNeverForARestore) {
    record(a);
    // Two refusals use up two of the three attempts. The third write goes through, and the counter
    // shows 3.
    refusedWrites = 2;
    EXPECT_EQ(exchange(a).revision, 1) << "the third attempt goes through";
    EXPECT_EQ(writes, 3);

    // Device a is still in use from the exchange before, so its journal can be written to at once.
    await(a.workouts->restoreEntry(workout("w2", QDate(2026, 3, 12))));
    // As many refusals as there are attempts: the third one is no longer answered with a retry,
    // and its 409 goes to the caller.
    refusedWrites = 3;
    writes = 0;
    try {
        exchange(a);
        ADD_FAILURE() << "a storm of refusals reaches the caller";
    } catch (const ApiException& failure) {
        EXPECT_EQ(failure.statusCode(), 409);
    }
    EXPECT_EQ(writes, 3);
    // The ledger keeps the last agreement, revision 1, so a later run starts from a base that both
    // sides really had.
    EXPECT_EQ(ledger(a).revision, 1);
    EXPECT_EQ(PersonalSync::failureMessage(std::make_exception_ptr(ApiException("x", 409))),
              "Версия изменилась. Сначала обновите записи и снова выберите копию");
}

TEST_F(PersonalSyncTest, ARestoreBringsBackAnEarlierRevisionOnBothSides) {
    record(a);
    exchange(a);
    const SyncRecordMap original = read(a);
    await(a.workouts->restoreEntry(workout("w2", QDate(2026, 3, 12))));
    const SyncResult second = exchange(a);
    ASSERT_EQ(second.revision, 2);
    // The second write left the state it replaced behind as a backup, so after revision 2 the list
    // holds revision 1 alone.
    ASSERT_EQ(second.backups.size(), 1);
    EXPECT_EQ(second.backups.first().revision, 1);

    // One refusal would be absorbed by an ordinary exchange. A restore reports it instead, with
    // the service's own words, because the user picked the copy from a list that may be out of
    // date.
    refusedWrites = 1;
    EXPECT_EQ(failureOf<ApiException>([&] { exchange(a, second, second.backups.first()); }),
              "Записи уже изменились")
        << "a restore is not tried again";
    const SyncResult restored = exchange(a, second, second.backups.first());
    // A restore goes forward, not back: the old records are written as revision 3, and the device
    // takes them over as an import.
    EXPECT_EQ(restored.revision, 3);
    EXPECT_TRUE(restored.imported);
    EXPECT_EQ(read(a), original);
    EXPECT_EQ(cloud.revision("i"), 3);

    // A backup no longer listed, or a device changed since, refuses the restore.
    await(a.workouts->restoreEntry(workout("w3", QDate(2026, 3, 13))));
    EXPECT_THROW(exchange(a, restored, restored.backups.first()), StaleBackup);
}

TEST_F(PersonalSyncTest, ADroppedAnswerLeavesTheLedgerAndTheNextExchangeAgrees) {
    record(a);
    dropWriteAnswer = true;
    try {
        exchange(a);
        ADD_FAILURE() << "the write's answer was lost";
    } catch (const ApiException& failure) {
        // Status 0 stands for a request that got no answer at all, so nothing can be concluded
        // about whether the write was stored.
        EXPECT_EQ(failure.statusCode(), 0);
    }
    EXPECT_EQ(cloud.revision("i"), 1) << "the service stored it all the same";
    // The ledger is written once the answer is in. Here it stays at 0 while the cloud is at 1, and
    // the next run has to close that gap.
    EXPECT_EQ(ledger(a).revision, 0);
    writes = 0;
    const SyncResult next = exchange(a);
    EXPECT_EQ(next.revision, 1);
    // The cloud's records equal the device's, so the run only records revision 1 in the ledger.
    // Comparing contents and not just revisions is what prevents a needless second write.
    EXPECT_EQ(writes, 0) << "the cloud already holds the device's records";
    EXPECT_FALSE(next.imported);
}

TEST_F(PersonalSyncTest, AnAutomaticExchangeThatWouldImportAsksFirst) {
    record(a);
    exchange(a);
    // The import needs canApply to say yes. A no ends the run with SyncBusy before the device or
    // its ledger is changed, so the same import can be made later.
    EXPECT_THROW(exchange(b, {}, {}, [] { return false; }), SyncBusy);
    EXPECT_FALSE(read(b).value("place:a1")) << "nothing was applied";
    EXPECT_EQ(ledger(b).revision, 0);
    // Only writing to the cloud needs no permission.
    use(a);
    await(a.workouts->restoreEntry(workout("w2", QDate(2026, 3, 12))));
    EXPECT_EQ(exchange(a, {}, {}, [] { return false; }).revision, 2);
}

TEST_F(PersonalSyncTest, TheCloudBehindTheLedgerIsAStaleBackup) {
    record(a);
    exchange(a);
    // The emptied cloud knows no account and so no revision, while a's ledger remembers revision
    // 1. Going on would treat the missing records as deleted elsewhere, so the exchange stops.
    cloud.restore(Json{{"version", 1}, {"accounts", Json::object()}});
    EXPECT_THROW(exchange(a), StaleBackup);
}

// Each case spoils one thing, either an answer of the service or b's own ledger, and expects one
// of two messages. In every case b has to stay empty.
TEST_F(PersonalSyncTest, AnAnswerOfTheWrongTypeIsAnExchangeThatCouldNotFinish) {
    const QString unfinished =
        "Не удалось завершить обмен. Закройте открытые журналы и повторите попытку";
    const QString unknown =
        "Не удалось проверить записи. Убедитесь, что на всех устройствах последняя версия "
        "приложения";
    const QString ledgerKey = "veltram.sync.v1." + hash();
    // Both arguments go into the JSON as they are, quotes included, so "\"0\"" makes the revision
    // a text where "0" makes it a number.
    const auto ledgerWith = [](const QString& revision, const QString& hash) {
        return QString(
                   R"({"revision":%1,"time":"2026-03-01T10:00:00.000Z","hashes":{"note:1":%2}})")
            .arg(revision, hash);
    };
    // A fingerprint of the expected form, 64 characters in quotes. It keeps the cases about the
    // revision from failing on the fingerprint instead.
    const QString fingerprint = '"' + QString(64, u'a') + '"';
    struct Case {
        const char* what;
        std::function<void(const QString& action, Json& answer)> alter;
        QString ledger;
        QString message;
    };
    // Narrows a change to the answers of one action, so the requests before it are still answered
    // properly and the run gets as far as the spoilt one.
    const auto on = [](const char* action, std::function<void(Json&)> change) {
        return [action, change](const QString& asked, Json& answer) {
            if (asked == QLatin1String(action))
                change(answer);
        };
    };
    const std::vector<Case> cases = {
        {"a head whose revision is a text",
         on("head", [](Json& a) { a["revision"] = "1"; }),
         {},
         unfinished},
        {"a head whose revision is a fraction",
         on("head", [](Json& a) { a["revision"] = 1.5; }),
         {},
         unfinished},
        {"a head without backups", on("head", [](Json& a) { a.erase("backups"); }), {}, unfinished},
        {"backups that are no list",
         on("head", [](Json& a) { a["backups"] = "none"; }),
         {},
         unfinished},
        {"a backup updated at a text",
         on("head",
            [](Json& a) {
                a["backups"] = {{{"revision", 1}, {"updated", "2026"}}};
            }),
         {},
         unfinished},
        {"a backup beyond any date",
         on("head",
            [](Json& a) {
                // The time is in seconds since 1970, as the service test's 1772359200 for 1 March
                // 2026, 10:00 UTC shows. This value would lie some 285 thousand years ahead, past
                // what can be shown as a date.
                a["backups"] = {{{"revision", 1}, {"updated", 9000000000000LL}}};
            }),
         {},
         unfinished},
        {"a record that is no text",
         on("read", [](Json& a) { a["records"]["note:1"] = 5; }),
         {},
         unfinished},
        {"a ledger fingerprint that is no text", {}, ledgerWith("0", "5"), unfinished},
        {"a ledger revision that is a text", {}, ledgerWith("\"0\"", fingerprint), unfinished},
        // Records of another form stay what this version cannot read.
        {"a read of another revision", on("read", [](Json& a) { a["revision"] = 7; }), {}, unknown},
        {"records that are no object",
         on("read", [](Json& a) { a["records"] = Json::array(); }),
         {},
         unknown},
        {"a ledger fingerprint that is too short", {}, ledgerWith("0", "\"abc\""), unknown},
        {"a ledger revision below zero", {}, ledgerWith("-1", fingerprint), unknown},
    };
    record(a);
    exchange(a);
    ASSERT_EQ(cloud.revision("i"), 1);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // Cases about the ledger carry no function, so this assignment also switches off the
        // change of the case before.
        alter = test.alter;
        // A ledger left from the case before would fail the run for the wrong reason, so a case
        // that brings none starts without one.
        if (test.ledger.isEmpty())
            b.store->records.erase(ledgerKey);
        else
            b.store->records[ledgerKey] = test.ledger;
        try {
            exchange(b);
            ADD_FAILURE() << "the exchange went through";
        } catch (const Error&) {
            EXPECT_EQ(PersonalSync::failureMessage(std::current_exception()), test.message);
        }
        // Reading b's map puts b in use, and finding it empty shows that the failure came before
        // anything was stored.
        EXPECT_TRUE(read(b).isEmpty()) << "nothing was applied";
    }

    // A write answered with a revision that is no whole number, or another than the next.
    b.store->records.erase(ledgerKey);
    const std::pair<std::function<void(Json&)>, QString> written[] = {
        {[](Json& a) {
             a["revision"] = QString::number(a["revision"].get<qint64>()).toStdString();
         },
         unfinished},
        {[](Json& a) { a["revision"] = a["revision"].get<qint64>() + 1; }, unknown},
    };
    // The day gives each round its own workout id and date, so there is something new to write.
    // Without an edit the run would send no write, and the changed answer would never be given.
    int day = 12;
    for (const auto& [change, message] : written) {
        use(a);
        await(a.workouts->restoreEntry(workout("w" + QString::number(day), QDate(2026, 3, day))));
        ++day;
        alter = on("write", change);
        try {
            exchange(a);
            ADD_FAILURE() << "the exchange went through";
        } catch (const Error&) {
            EXPECT_EQ(PersonalSync::failureMessage(std::current_exception()), message);
        }
        // The cloud did store the write as the next revision, but an answer that cannot be relied
        // on is not recorded, and the ledger stays at revision 1.
        EXPECT_EQ(ledger(a).revision, 1) << "the ledger is left as it was";
    }
}

TEST_F(PersonalSyncTest, AMapTooLargeByItsDigestsIsRefusedUnreadAndKeepsNoTexts) {
    record(a);
    const auto digested = std::make_shared<DigestingJournal>();
    addSyncJournal(digested);
    // The one record claims the whole limit for itself, so the body around it puts the map over.
    // The text is really a single character, so only the digest can cause the refusal.
    digested->leastSize = SyncExchange::maxBodyBytes;
    EXPECT_THROW(exchange(a), SyncTooLarge);
    EXPECT_EQ(digested->reads, 0) << "nothing of it was written out";
    EXPECT_EQ(digested->releases, 1) << "a refused run keeps no texts";
    EXPECT_EQ(writes, 0);

    // Once it fits it is read whole and sent; a run that finds it agreed needs its digest alone.
    digested->leastSize = 0;
    // The ledger does not know these records yet, so digests are not enough: the texts are needed
    // to send them, and the journal is read at least once.
    EXPECT_EQ(exchange(a).revision, 1);
    EXPECT_GE(digested->reads, 1);
    const Json sent = cloud.records("i");
    EXPECT_EQ(sent.size(), std::size_t(read(a).size())) << "the whole map was sent";
    EXPECT_EQ(jsonText(jsonMember(sent, "digested:one")), "1");
    const int reads = digested->reads;
    const int written = writes;
    EXPECT_EQ(exchange(a).revision, 1);
    EXPECT_EQ(digested->reads, reads) << "an agreed map reads no texts";
    EXPECT_EQ(writes, written);
    // Still the one release of the refused run. Neither the run that sent the map nor the one that
    // found it agreed asked the journal to let go.
    EXPECT_EQ(digested->releases, 1) << "what an agreed run keeps stays";

    // A change that makes it too large again is refused by its digest too.
    digested->text = "2";
    digested->leastSize = SyncExchange::maxBodyBytes;
    EXPECT_THROW(exchange(a), SyncTooLarge);
    EXPECT_EQ(digested->reads, reads);
    EXPECT_EQ(writes, written);
    EXPECT_EQ(ledger(a).revision, 1);
}

TEST_F(PersonalSyncTest, TheWorkoutsDigestsReadOnlyTheFilesNewOrChangedSinceTheLastOnes) {
    use(a);
    for (int day = 10; day < 13; ++day)
        await(a.workouts->restoreEntry(workout("w" + QString::number(day), QDate(2026, 3, day))));
    // Made with 0, the journal gives digests even for this small history. The one made for b at
    // the end, without that argument, gives none.
    WorkoutSyncJournal journal(a.workouts.get(), 0);
    // The yardstick: the same digests worked out from the full texts. Each comparison below thus
    // checks that the shorter way gives the keys, fingerprints, sizes and order of a whole read.
    const auto digestsOfRead = [&] {
        SyncDigests digests;
        for (const auto& [key, text] : await(journal.read()))
            digests.append({key, syncFingerprint(text), leastSyncTextSize(text)});
        return std::optional(digests);
    };
    EXPECT_EQ(await(journal.digests()), digestsOfRead());
    EXPECT_EQ(journal.filesDigested(), 3);
    // Letting go of the texts must not cost the digests: the count below stays at 3, so no file is
    // opened again.
    journal.release();
    EXPECT_EQ(await(journal.digests()), digestsOfRead());
    EXPECT_EQ(journal.filesDigested(), 3) << "nothing changed";

    const WorkoutSession oldest = await(a.workouts->readHistory()).sessions.last();
    await(a.workouts->updateCompleted(oldest, oldest.copyWith({.title = "Спина"})));
    await(a.workouts->restoreEntry(workout("w20", QDate(2026, 3, 20))));
    EXPECT_EQ(await(journal.digests()), digestsOfRead());
    // The count is a running total: 3 from the first round, plus the renamed workout and the added
    // one, makes 5.
    EXPECT_EQ(journal.filesDigested(), 5) << "the new file and the changed one";

    // The next start takes the digests kept beside the files, and reads none of them.
    WorkoutSyncJournal next(a.workouts.get());
    EXPECT_EQ(await(next.digests()), digestsOfRead());
    EXPECT_EQ(next.filesDigested(), 0);

    // Kept digests that do not read as written, or that another version wrote, are not used;
    // those taken anew are kept in their place.
    const QString kept = WorkoutFiles().documents().pathOf("sync-digests") + "/index.json";
    // The first damage changes the keys of the entries, the second the mark of who wrote the file.
    // The content stays readable in both, so it is the check of what it says that has to turn it
    // down.
    const std::pair<const char*, const char*> damages[] = {
        {"workout:", "workout:0"},
        {"\"writtenBy\":\"", "\"writtenBy\":\"0"},
    };
    for (const auto& [found, replaced] : damages) {
        SCOPED_TRACE(replaced);
        // Read again in each round: the round before ended with a good file in its place, so each
        // damage is tried on its own.
        QByteArray content = *platform::readFile(kept);
        ASSERT_TRUE(content.contains(found));
        platform::writeFileAtomically(kept, content.replace(found, replaced));
        WorkoutSyncJournal damaged(a.workouts.get(), 0);
        EXPECT_EQ(await(damaged.digests()), digestsOfRead());
        // All four workouts, w10, w11, w12 and w20, are read again; damaged digests are not used
        // in part.
        EXPECT_EQ(damaged.filesDigested(), 4);
    }

    // A history well within what a write carries is read whole.
    use(b);
    await(b.workouts->restoreEntry(workout("w1", QDate(2026, 3, 10))));
    WorkoutSyncJournal small(b.workouts.get());
    EXPECT_EQ(await(small.digests()), std::nullopt);
    EXPECT_EQ(small.filesDigested(), 0);
}

// Guards against a shortcut: a journal may remember what it has checked, but what it remembers has
// to cover the key and the text together.
TEST(WorkoutSyncJournalTest, ARecordThatPassedIsStillRefusedOnceItsKeyOrTextChanges) {
    const WorkoutSyncJournal journal;
    const WorkoutSession first = workout("w1", QDate(2026, 3, 10));
    const QString key = WorkoutSyncJournal::key("w1");
    const QString text = canonicalSyncJson(first.toJson());
    const SyncRecordMap passed{{key, text},
                               {WorkoutSyncJournal::key("w2"),
                                canonicalSyncJson(workout("w2", QDate(2026, 3, 11)).toJson())}};
    // The same workout with its one set not done. The text is well formed and canonical, so its
    // content is the reason for the refusal.
    const WorkoutSession undone = first.copyWith(
        {.exercises = QList<WorkoutExercise>{WorkoutExercise(
             {.name = "Присед", .sets = {WorkoutSet({.kg = 60, .reps = 8, .done = false})}})}});
    // In turn: one space too many for the canonical form, a session with no done set, a text under
    // a key never seen, and a text under the key of another record. In the last, key and text have
    // both passed before, but not as a pair.
    const SyncRecordMap refused[] = {
        {{key, text + " "}},
        {{key, canonicalSyncJson(undone.toJson())}},
        {{WorkoutSyncJournal::key("w3"), text}},
        {{WorkoutSyncJournal::key("w2"), text}},
    };
    for (const SyncRecordMap& records : refused) {
        // The good map is checked right before each bad one, so the journal has just seen these
        // keys and texts as valid.
        EXPECT_NO_THROW(journal.validate(passed));
        EXPECT_THROW(journal.validate(records), FormatError) << records.begin()->second.left(40);
    }
    EXPECT_NO_THROW(journal.validate(passed));
    // A new text under its own key is accepted, so a record that passed earlier does not block a
    // proper edit.
    EXPECT_NO_THROW(
        journal.validate({{key, canonicalSyncJson(first.copyWith({.title = "Спина"}).toJson())}}));
}

TEST(SyncExchangeLimitsTest, RefusesMoreThanFiftyThousandRecordsOrEightMebibytes) {
    SyncRecordMap many;
    // One-character texts keep the body far below the byte limit: fifty thousand entries of at
    // most 12 bytes come to about 600,000. Only the count can cause the refusal that follows.
    for (int index = 0; index < SyncExchange::maxRecords; ++index)
        many.insert(QString::number(index), "1");
    Json body = SyncExchange::body("i", "write", false, 3, &many);
    EXPECT_NO_THROW(SyncExchange::checkSize(encodeJsonUtf8(body), many.size()));
    many.insert("one-more", "1");
    body = SyncExchange::body("i", "write", false, 3, &many);
    EXPECT_THROW(SyncExchange::checkSize(encodeJsonUtf8(body), many.size()), SyncTooLarge);

    SyncRecordMap big{{"note:1", ""}};
    // The size of the body with an empty text. An x takes one byte, so a text of maxBodyBytes
    // minus this frame fills the body to exactly the limit.
    const qsizetype frame = encodeJsonUtf8(SyncExchange::body("i", "write", false, 3, &big)).size();
    big.insert("note:1", QString(SyncExchange::maxBodyBytes - frame, u'x'));
    body = SyncExchange::body("i", "write", false, 3, &big);
    ASSERT_EQ(encodeJsonUtf8(body).size(), SyncExchange::maxBodyBytes);
    EXPECT_NO_THROW(SyncExchange::checkSize(encodeJsonUtf8(body), 1));
    // One byte more than the body accepted just before, so the limit itself is still allowed.
    big.insert("note:1", QString(SyncExchange::maxBodyBytes - frame + 1, u'x'));
    body = SyncExchange::body("i", "write", false, 3, &big);
    EXPECT_THROW(SyncExchange::checkSize(encodeJsonUtf8(body), 1), SyncTooLarge);
}

// The least size lets a map be refused before its body is built. It has to match the encoded size
// exactly here, because counting too much would refuse records that fit.
TEST(SyncExchangeBodyTest, ItsLeastSizeIsTheSizeItIsSentIn) {
    // One character outside the basic plane: two UTF-16 units in the QString, but four bytes in
    // UTF-8. Counting the halves on their own would give a wrong size.
    const QString pair = QString::fromUtf16(u"\U0001F3CB");
    const std::pair<const char*, SyncRecordMap> cases[] = {
        {"no records", {}},
        {"plain texts", {{"note:1", "abc"}, {"workout:2", R"({"kg":60,"reps":8})"}}},
        {"quotes, a backslash and named controls", {{"note:1", "\"a\\b\"\b\f\n\r\t"}}},
        {"other controls", {{"note:1", QString("a") + QChar(0) + QChar(1) + QChar(0x1f)}}},
        {"two and three bytes", {{"note:1", "Присед · 60 кг"}, {"note:2", "€"}}},
        {"a pair of surrogates", {{"note:1", pair + "x" + pair}}},
        {"a text of 8 MiB", {{"note:1", QString(SyncExchange::maxBodyBytes, u'ю')}}},
    };
    for (const auto& [what, records] : cases) {
        SCOPED_TRACE(what);
        // The body is measured with and without a revision, as the member and its digits add to
        // the size.
        for (const std::optional<qint64> revision :
             {std::optional<qint64>(), std::optional<qint64>(12)})
            EXPECT_EQ(
                SyncExchange::leastBodySize("i", "write", true, revision, records),
                encodeJsonUtf8(SyncExchange::body("i", "write", true, revision, &records)).size());
    }
    // A lone half of a pair is written as an escape: never fewer bytes than counted.
    const SyncRecordMap lone{{"note:1", QString(QChar(0xd83c)) + "x"}};
    // A lower bound is enough here: counting too little lets the check of the real body decide
    // later, while counting too much could refuse a map that fits.
    EXPECT_LE(SyncExchange::leastBodySize("i", "write", false, 3, lone),
              encodeJsonUtf8(SyncExchange::body("i", "write", false, 3, &lone)).size());
}

TEST(SyncExchangeBodyTest, NamesTheViewOnlyForReadsAndWrites) {
    // The view is asked for with true, yet a head leaves it out, along with the revision and the
    // records that were not given.
    EXPECT_EQ(encodeJson(SyncExchange::body("i", "head", true, std::nullopt, nullptr)),
              R"({"accountId":"i","action":"head"})");
    // The keys are given as b, then a, and come out in that order. The map keeps the order of
    // insertion, and the expected text depends on it.
    const SyncRecordMap records{{"b", "2"}, {"a", "1"}};
    EXPECT_EQ(
        encodeJson(SyncExchange::body("i", "write", true, 4, &records)),
        R"({"accountId":"i","action":"write","view":"athlete-v1","revision":4,"records":{"b":"2","a":"1"}})");
    // The flag picks the view: true gives athlete-v1 in the write above, false gives video-v2
    // here.
    EXPECT_EQ(encodeJson(SyncExchange::body("i", "read", false, 4, nullptr)),
              R"({"accountId":"i","action":"read","view":"video-v2","revision":4})");
}

// Tests the fake cloud itself, because the exchanges above prove little if it treats views, stale
// bases or accounts differently from what they expect.
TEST(SyncServiceTest, HidesTheAthleteSectionsFromAViewWithoutThemAndKeepsThemOnItsWrites) {
    // The clock stands still at 10:00 UTC on 1 March 2026, which is the 1772359200 expected in the
    // list of backups.
    PersonalSyncService cloud([] { return instant("2026-03-01T10:00:00Z"); });
    const auto write = [&](const char* view, qint64 base, Json records) {
        return cloud.reply("i", Json{{"accountId", "i"},
                                     {"action", "write"},
                                     {"view", view},
                                     {"revision", base},
                                     {"records", std::move(records)}});
    };
    EXPECT_EQ(write("athlete-v1", 0, {{"athlete:v1", "1"}, {"task:t", "x"}, {"note:1", "a"}}).first,
              200);
    const auto read = cloud.reply(
        "i", Json{{"accountId", "i"}, {"action", "read"}, {"view", "video-v2"}, {"revision", 1}});
    EXPECT_EQ(read.second["records"], Json({{"note:1", "a"}}));
    EXPECT_EQ(write("video-v2", 1, {{"note:1", "b"}}).first, 200);
    // The write named note:1 alone, from a view that cannot see the other two. They are kept,
    // because their absence says nothing about the user having deleted them.
    EXPECT_EQ(cloud.records("i"), Json({{"note:1", "b"}, {"athlete:v1", "1"}, {"task:t", "x"}}));
    // The base is still 1 while the write before made revision 2, so the records it was built on
    // are outdated.
    EXPECT_EQ(write("video-v2", 1, {{"note:1", "c"}}).first, 409) << "a stale base";
    // The signed-in account and the one named in the body differ, which is refused whatever the
    // action.
    EXPECT_EQ(cloud.reply("other", Json{{"accountId", "i"}, {"action", "head"}}).first, 403);
    const auto head = cloud.reply("i", Json{{"accountId", "i"}, {"action", "head"}});
    EXPECT_EQ(encodeJson(head.second),
              R"({"revision":2,"backups":[{"revision":1,"updated":1772359200}]})");
}

/// The controller over the device's own workspace.
struct Controller {
    // The workspace has to be prepared before the controller is built on it. The function handed
    // over asks for allowed at each call and points to this object, which must therefore stay
    // where it was made.
    explicit Controller(AppBackend& backend) {
        await(workspace.prepare());
        sync = std::make_unique<PersonalSync>(backend, workspace, [this] { return allowed; });
    }
    ~Controller() {
        // Ends the controller first and then lets queued events run out, while the workspace and
        // the flag it refers to still exist.
        sync->dispose();
        drainEvents();
    }

    // For runs that a timer started, which give the test no task to await. The state is checked
    // once no run is going on.
    void settle() const {
        EXPECT_TRUE(waitUntil([&] { return !sync->running(); }));
    }

    PersonalWorkspace workspace;
    bool allowed = true;
    // The last member, so it is destroyed before the workspace and the flag it uses.
    std::unique_ptr<PersonalSync> sync;
};

TEST_F(PersonalSyncTest, SwitchingOnSyncsAndEditsFollowAfterFiveSeconds) {
    // Created before the controller, so its waits are held here and pass only when the test
    // advances them.
    ScopedFakeTimers timers;
    record(a);
    Controller device(backend);
    PersonalSync& sync = *device.sync;
    EXPECT_EQ(sync.phase(), SyncPhase::off);
    EXPECT_TRUE(sync.available());
    EXPECT_EQ(writes, 0);
    // Gathers every phase the listeners are told of, because the short checking phase is over by
    // the time enable() returns.
    std::vector<SyncPhase> seen;
    sync.addListener(&sync, [&] { seen.push_back(sync.phase()); });

    await(sync.enable());
    EXPECT_EQ(seen.front(), SyncPhase::checking);
    EXPECT_EQ(sync.phase(), SyncPhase::current);
    EXPECT_TRUE(sync.enabled());
    EXPECT_TRUE(sync.syncedAt());
    EXPECT_EQ(cloud.revision("i"), 1);
    EXPECT_TRUE(device.workspace.owner()) << "the device's journals became the account's";
    EXPECT_EQ(timers->pending(), std::vector<std::chrono::milliseconds>({120s}));

    // Two changes in a row leave a single wait of five seconds, and it replaces the periodic one
    // of 120: edits made close together go out in one run.
    recordChanged();
    recordChanged();
    EXPECT_EQ(sync.phase(), SyncPhase::pending);
    EXPECT_EQ(timers->pending(), std::vector<std::chrono::milliseconds>({5s}));
    await(a.workouts->restoreEntry(workout("w2", QDate(2026, 3, 12))));
    timers->advance(5s);
    // Advancing the clock only starts the run; its requests still pass through the test service
    // and take real time.
    device.settle();
    EXPECT_EQ(sync.phase(), SyncPhase::current);
    EXPECT_EQ(cloud.revision("i"), 2);

    // Another sign-in starts the state afresh.
    await(sync.disable());
    EXPECT_EQ(sync.phase(), SyncPhase::off);
    EXPECT_FALSE(sync.enabled());
    EXPECT_TRUE(timers->pending().empty());
    EXPECT_TRUE(sync.sync().isDone()) << "refused while off";
}

TEST_F(PersonalSyncTest, AnImportNeverStartsASyncOfItsOwn) {
    ScopedFakeTimers timers;
    record(a);
    {
        // The first controller lives in its own block, so it is disposed of, timers included,
        // before b's services take the place of a's.
        Controller first(backend);
        await(first.sync->enable());
        ASSERT_EQ(first.sync->phase(), SyncPhase::current);
    }
    use(b);
    Controller second(backend);
    const int before = personalWrites().value();
    const int imports = importedRecords().value();
    await(second.sync->enable());
    EXPECT_EQ(second.sync->phase(), SyncPhase::current);
    EXPECT_TRUE(second.sync->result()->imported);
    EXPECT_EQ(importedRecords().value(), imports + 1);
    EXPECT_EQ(personalWrites().value(), before);
    EXPECT_EQ(timers->pending(), std::vector<std::chrono::milliseconds>({120s}));
    EXPECT_EQ(read(b), read(a));

    // The periodic check that finds nothing new costs one head request.
    use(b);
    const std::size_t calls = service.calls.size();
    timers->advance(120s);
    second.settle();
    EXPECT_EQ(service.calls.size(), calls + 1);
    EXPECT_EQ(second.sync->phase(), SyncPhase::current);
}

TEST_F(PersonalSyncTest, AFeatureHearsOfAnImportBeforeTheRunIsCurrent) {
    ScopedFakeTimers timers;
    QList<std::optional<SyncPhase>> heard;
    std::optional<Controller> listening;
    // As a feature that shows journal records adds its hook.
    addSyncImportHook("test", [&](AppBackend& from) -> Task<> {
        EXPECT_EQ(&from, &backend);
        // The hook can also be called while the first controller is at work, before there is a
        // listening one. It then notes an empty phase instead of reaching into nothing.
        heard.append(listening ? std::optional(listening->sync->phase()) : std::nullopt);
        co_return;
    });
    record(a);
    {
        Controller first(backend);
        await(first.sync->enable());
        ASSERT_EQ(first.sync->phase(), SyncPhase::current);
    }
    EXPECT_TRUE(heard.isEmpty()) << "the first device imported nothing";
    use(b);
    // Built in place, since the controller can be neither copied nor moved.
    listening.emplace(backend);
    await(listening->sync->enable());
    ASSERT_TRUE(listening->sync->result()->imported);
    EXPECT_EQ(listening->sync->phase(), SyncPhase::current);
    ASSERT_EQ(heard.size(), 1);
    // The hook has to have run before the phase says current, so a screen that waits for that
    // phase finds its data already refreshed.
    EXPECT_NE(heard.first(), SyncPhase::current);
}

TEST_F(PersonalSyncTest, AGoalReachesTheOtherDeviceOnceBothCarryTheAthleteSections) {
    ScopedFakeTimers timers;
    // As the day feature registers it.
    addSyncJournal(std::make_shared<GoalSyncJournal>());
    const auto registered = qScopeGuard([] { clearSyncJournals(); });
    const SportGoal goal({.id = "0123456789abcdef0123456789abcdef",
                          .metric = SportMetric::attendance,
                          .target = 12,
                          .start = QDate(2026, 3, 1),
                          .due = QDate(2026, 3, 28)});
    const QString key = GoalSyncJournal::key(goal);
    use(a);
    await(GoalJournal().save(goal));
    {
        Controller first(backend);
        await(first.sync->enable());
        EXPECT_FALSE(cloud.records("i").contains(key.toStdString()))
            << "the athlete sections stay home until the user adds them";
        // Switching the sections on runs an exchange by itself, and the goal is in the cloud when
        // the task is done.
        await(first.sync->setAthleteEnabled(true));
        ASSERT_EQ(first.sync->phase(), SyncPhase::current);
    }
    EXPECT_EQ(cloud.records("i").value(key.toStdString(), ""),
              GoalSyncJournal::text(goal).toStdString());

    use(b);
    Controller second(backend);
    await(second.sync->enable());
    // GoalJournal is built without arguments and works on the installed services, so the device is
    // named right before its goals are read or saved.
    use(b);
    EXPECT_TRUE(await(GoalJournal().load()).isEmpty());
    // Until now b has synced without these sections, and nothing told it of the goal. The switch
    // has to fetch what the cloud already holds, not just send b's own.
    await(second.sync->setAthleteEnabled(true));
    EXPECT_EQ(second.sync->phase(), SyncPhase::current);
    use(b);
    const QList<SportGoal> arrived = await(GoalJournal().load());
    ASSERT_EQ(arrived.size(), 1);
    EXPECT_EQ(encodeJson(arrived.first().toJson()), encodeJson(goal.toJson()));
}

TEST_F(PersonalSyncTest, FailuresSayWhyAndChooseTheNextAttempt) {
    const char* const offline =
        "Нет связи с сервером. Записи на устройстве сохранены, повторим автоматически";
    const char* const tooLarge = "Объём записей больше 8 МБ. Автоматический перенос остановлен";
    struct Case {
        int status;
        bool html;
        bool drop;
        const char* message;
        // The waits that have to be pending after the failure: 120 seconds where the service gave
        // an error of its own, 45 where no usable answer came.
        std::vector<std::chrono::milliseconds> next;
    };
    // One status, one sentence, whatever form the answer takes; an answer that is no error
    // object of the service tells no status and waits as for no connection.
    const std::vector<Case> cases = {
        {500, false, false, offline, {120s}},
        {500, true, false, offline, {45s}},
        {502, false, false, offline, {120s}},
        {503, true, false, offline, {45s}},
        {400, false, false, offline, {120s}},
        {0, false, true, offline, {45s}},
        {429, false, false, "Много запросов. Повторим синхронизацию через пару минут", {120s}},
        {404,
         false,
         false,
         "На сервере пока нет синхронизации. Записи остались на устройстве",
         {120s}},
        {405,
         false,
         false,
         "На сервере пока нет синхронизации. Записи остались на устройстве",
         {120s}},
        {401, false, false, "Войдите в свой аккаунт ещё раз", {120s}},
        {409,
         false,
         false,
         "Версия изменилась. Сначала обновите записи и снова выберите копию",
         {120s}},
        {413, false, false, tooLarge, {120s}},
    };
    ScopedFakeTimers timers;
    record(a);
    Controller device(backend);
    PersonalSync& sync = *device.sync;
    await(sync.enable());
    int day = 1;
    for (const Case& test : cases) {
        SCOPED_TRACE(QString::number(test.status).toStdString() + (test.html ? " in a page" : ""));
        failing = test.status == 401 ? 0 : test.status;
        failingInHtml = test.html;
        dropWriteAnswer = test.drop;
        // A new workout for each case, on its own day in April. The case of the dropped answer
        // needs it most, since only a write can be dropped.
        await(a.workouts->restoreEntry(workout("x" + QString::number(day), QDate(2026, 4, day))));
        ++day;
        if (test.status == 401) {
            // The client's own 401 would end the session; a refused write alone is enough here.
            failing = 403;
        }
        // The run is asked for directly, without the five seconds an edit would wait, so the
        // timers checked below are those that the failure set.
        await(sync.sync());
        EXPECT_EQ(sync.phase(), SyncPhase::failed);
        EXPECT_EQ(sync.message(), test.message);
        EXPECT_EQ(timers->pending(), test.next);
        failing = 0;
        failingInHtml = false;
    }
}

TEST_F(PersonalSyncTest, RecordsTooLargeAreTriedAgainEveryTwoMinutesAndOnReturn) {
    ScopedFakeTimers timers;
    record(a);
    Controller device(backend);
    PersonalSync& sync = *device.sync;
    await(sync.enable());
    // Counts every request, not just writes, so it also shows a run that asked the service and
    // then sent nothing.
    const auto requests = [&] { return service.calls.size(); };
    const auto refusedAgain = [&](const char* what) {
        SCOPED_TRACE(what);
        EXPECT_EQ(sync.phase(), SyncPhase::failed);
        EXPECT_EQ(sync.message(), "Объём записей больше 8 МБ. Автоматический перенос остановлен");
        EXPECT_EQ(timers->pending(), std::vector<std::chrono::milliseconds>({120s}));
    };

    failing = 413;
    recordChanged();
    EXPECT_EQ(sync.phase(), SyncPhase::pending);
    timers->advance(5s);
    device.settle();
    refusedAgain("after the change");

    // The periodic runs go on: the service may take more another time.
    std::size_t asked = requests();
    timers->advance(120s);
    device.settle();
    EXPECT_GT(requests(), asked);
    refusedAgain("after two minutes");

    // Back in the foreground it asks again after a second.
    sync.didChangeAppLifecycleState(LifecycleState::paused);
    // In the background no timer is left, not even the two-minute one, so no run starts until the
    // application returns.
    EXPECT_TRUE(timers->pending().empty());
    sync.didChangeAppLifecycleState(LifecycleState::resumed);
    EXPECT_EQ(timers->pending(), std::vector<std::chrono::milliseconds>({1s}));
    asked = requests();
    timers->advance(1s);
    device.settle();
    EXPECT_GT(requests(), asked);
    refusedAgain("after the return");

    // Records the device itself refuses to send go on the same way.
    failing = 0;
    // The text alone is as long as the whole body may be, so with anything around it the map is
    // over the limit. The service would now accept it, and the refusal is the device's own.
    const auto large = std::make_shared<SizedJournal>(SyncExchange::maxBodyBytes);
    addSyncJournal(large);
    const int written = writes;
    timers->advance(120s);
    device.settle();
    refusedAgain("refused on the device");
    EXPECT_EQ(writes, written) << "nothing is sent of a map that can never fit";
    asked = requests();
    timers->advance(120s);
    device.settle();
    // The run still asks the service before it refuses, so requests go up while writes stay where
    // they were.
    EXPECT_GT(requests(), asked);
    refusedAgain("refused on the device again");

    // The same record with ten characters fits. The next periodic run picks that up without an
    // edit being announced.
    large->size = 10;
    timers->advance(120s);
    device.settle();
    EXPECT_EQ(sync.phase(), SyncPhase::current) << "the service took them";
    EXPECT_EQ(timers->pending(), std::vector<std::chrono::milliseconds>({120s}));
}

TEST_F(PersonalSyncTest, AnUnreadableLedgerFailsAtStartAndSendsNothing) {
    // Filled in by hand as if sync had been left on for this reader, in a workspace that already
    // belongs to them. The ledger is an object that never closes, so it cannot be parsed.
    a.store->records["veltram.sync.v1." + hash() + ".on"] = "1";
    a.store->records["veltram.sync.v1." + hash()] = "{";
    a.store->records["veltram.sync.native.owner.v1"] = hash();
    Controller device(backend);
    // Nothing calls enable() or sync(): the failure has to come from the start itself, and so the
    // test waits for the phase.
    EXPECT_TRUE(waitUntil([&] { return device.sync->phase() == SyncPhase::failed; }));
    EXPECT_EQ(device.sync->message(), "Не удалось прочитать настройки на устройстве");
    EXPECT_EQ(writes, 0);
}

TEST_F(PersonalSyncTest, StartingWithSyncOnRunsWithoutTheUser) {
    record(a);
    {
        Controller first(backend);
        await(first.sync->enable());
    }
    use(a);
    // The second controller knows that sync is on from what the first one left in a's store.
    Controller again(backend);
    EXPECT_TRUE(waitUntil([&] { return again.sync->phase() == SyncPhase::current; }));
    EXPECT_TRUE(again.sync->enabled());
}

TEST_F(PersonalSyncTest, AConflictWaitsForTheUserWithoutTimersAndTheChoiceSettlesIt) {
    ScopedFakeTimers timers;
    record(a);
    {
        Controller first(backend);
        await(first.sync->enable());
    }
    use(b);
    Controller second(backend);
    await(second.sync->enable());
    const QString diary = "veltram.nutrition.useDiary.v1";
    // Both devices set the same switch differently after their last agreement, and that makes a
    // conflict: neither value is simply the older one.
    a.store->records[diary] = "1";
    b.store->records[diary] = "0";
    use(a);
    {
        // Starting a controller on a sends its "1" as revision 2. The controller of b is alive
        // meanwhile but does nothing, because its two-minute wait passes only when the test
        // advances the timers.
        Controller first(backend);
        EXPECT_TRUE(waitUntil([&] { return first.sync->phase() == SyncPhase::current; }));
        EXPECT_EQ(cloud.revision("i"), 2);
    }
    use(b);
    await(second.sync->sync());
    ASSERT_EQ(second.sync->phase(), SyncPhase::conflict);
    ASSERT_EQ(second.sync->result()->conflicts.size(), 1);
    const SyncConflict conflict = second.sync->result()->conflicts.first();
    EXPECT_EQ(conflict.key, diary);
    EXPECT_TRUE(timers->pending().empty()) << "no timer while a conflict waits";
    // Neither an edit nor a return to the foreground may start a run while the choice is open; it
    // would only meet the same conflict again.
    recordChanged();
    EXPECT_EQ(second.sync->phase(), SyncPhase::conflict);
    EXPECT_TRUE(timers->pending().empty());
    second.sync->didChangeAppLifecycleState(LifecycleState::resumed);
    EXPECT_TRUE(timers->pending().empty());

    // The choice is given by key, and false takes the cloud's value. The device changes from "0"
    // to "1" and nothing has to be written, so the revision stays at 2.
    await(second.sync->resolve({{conflict.key, false}}));
    EXPECT_EQ(second.sync->phase(), SyncPhase::current);
    EXPECT_EQ(read(b).value(diary), "1") << "the cloud's version was chosen";
    EXPECT_EQ(cloud.revision("i"), 2) << "the cloud already held the choice";
}

} // namespace
} // namespace veltram::test

// The coach client against the demonstration service, as a coach and an athlete on two clients,
// and against a scripted service for the answers a real one should never give.

#include "backend/api_response.h"
#include "coach/coach_api.h"
#include "coach/coach_plan_task.h"
#include "coach/coach_rules.h"
#include "platform/clock.h"
#include "tests/coach/demo_sign_in.h"
#include "tests/support/demo/demo_service.h"
#include "tests/support/fake_secure_store.h"
#include "tests/support/fake_transport.h"
#include "tests/support/testing.h"

#include <QTemporaryDir>

namespace veltram::test {
namespace {

using testing::IsEmpty;
using testing::SizeIs;

template <typename T>
std::optional<ApiException> apiFailure(const Task<T>& task) {
    try {
        await(task);
    } catch (const ApiException& failure) {
        return failure;
    }
    return std::nullopt;
}

class CoachServiceTest : public testing::Test {
protected:
    void SetUp() override {
        signInAsCoach(coachClient);
        signInAsAthlete(athleteClient);
        ASSERT_TRUE(coachClient.accountConfirmed());
        ASSERT_TRUE(athleteClient.accountConfirmed());
    }

    void TearDown() override { demo.service().dropConnections(); }

    ScopedFakeSecureStore store;
    DemoService demo{{}};
    AppBackend coachClient{demo.service().endpoint()};
    AppBackend athleteClient{demo.service().endpoint()};
};

TEST_F(CoachServiceTest, ACoachInvitesAndTheAthleteJoinsWithTheCode) {
    const CoachApi coach(coachClient);
    const CoachApi athlete(athleteClient);
    ASSERT_TRUE(coach.valid());
    EXPECT_EQ(await(coach.list()).invite, std::nullopt);

    const CoachInvitation invitation = await(coach.invite());
    EXPECT_TRUE(isCoachCode(invitation.code)) << invitation.code;
    EXPECT_GT(invitation.expires, platform::now() + std::chrono::hours(23));
    EXPECT_EQ(await(coach.list()).invite, invitation);

    EXPECT_EQ(await(athlete.preview(invitation.code)), DemoService::coachLogin);
    const CoachRoom joined = await(athlete.join(invitation.code));
    EXPECT_EQ(joined.role, CoachRole::athlete);
    EXPECT_EQ(joined.name, DemoService::coachLogin);

    const CoachList coachView = await(coach.list());
    EXPECT_EQ(coachView.invite, std::nullopt) << "a code serves one athlete";
    ASSERT_THAT(coachView.links, SizeIs(1));
    EXPECT_EQ(coachView.links[0].role, CoachRole::coach);
    EXPECT_EQ(coachView.links[0].name, DemoService::login);
    EXPECT_EQ(coachView.links[0].revision, joined.revision);
    const CoachList athleteView = await(athlete.list());
    ASSERT_THAT(athleteView.links, SizeIs(1));
    EXPECT_EQ(athleteView.links[0].role, CoachRole::athlete);
    EXPECT_EQ(athleteView.links[0].id, joined.id);

    const CoachRoom asCoach = await(coach.open(joined.id, CoachRole::coach));
    EXPECT_EQ(asCoach.name, DemoService::login);
    EXPECT_EQ(apiFailure(athlete.join(invitation.code))->statusCode(), 404) << "the code was used";
}

TEST_F(CoachServiceTest, ARevokedCodeNoLongerJoins) {
    const CoachApi coach(coachClient);
    const CoachApi athlete(athleteClient);
    const CoachInvitation invitation = await(coach.invite());
    await(coach.cancel(invitation));
    EXPECT_EQ(await(coach.list()).invite, std::nullopt);
    const auto refused = apiFailure(athlete.preview(invitation.code));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->statusCode(), 404);
    EXPECT_EQ(coachFailureText(std::make_exception_ptr(*refused)),
              "Код не найден или истёк. Попросите у тренера новый");
    EXPECT_EQ(apiFailure(coach.preview(await(coach.invite()).code))->statusCode(), 409)
        << "a coach cannot join their own room";
}

TEST_F(CoachServiceTest, ChangesNeedTheCurrentRevisionAndTheRightRole) {
    const CoachApi coach(coachClient);
    const CoachApi athlete(athleteClient);
    const CoachRoom joined = await(athlete.join(await(coach.invite()).code));
    const CoachRoom room = await(coach.open(joined.id, CoachRole::coach));

    CoachTask task;
    task.title = "Ноги";
    task.date = QDate(2026, 12, 30);
    Json payload = {{"task", task.toJson()}};
    const CoachRoom planned = await(coach.update(room, "task", payload));
    ASSERT_THAT(planned.tasks, SizeIs(1));
    EXPECT_GT(planned.revision, room.revision);
    EXPECT_EQ(apiFailure(coach.update(room, "comment", {{"text", "Привет"}}))->statusCode(), 409)
        << "a change based on an old revision";

    const CoachRoom seen = await(athlete.open(joined.id, CoachRole::athlete));
    EXPECT_EQ(apiFailure(athlete.update(seen, "task", payload))->statusCode(), 403);
    Json check = {{"taskId", seen.tasks[0].id}, {"done", true}};
    const CoachRoom checked = await(athlete.update(seen, "check", check));
    EXPECT_TRUE(checked.tasks[0].done);
    EXPECT_EQ(await(coach.list()).links[0].done, 1);
}

TEST_F(CoachServiceTest, APlanTaskBeyondItsLimitsIsRefusedAndTheRoomStaysAsItWas) {
    const CoachApi coach(coachClient);
    const CoachApi athlete(athleteClient);
    const CoachRoom joined = await(athlete.join(await(coach.invite()).code));
    const CoachRoom room = await(coach.open(joined.id, CoachRole::coach));
    const auto withSets = [](QList<WorkoutSet> sets) {
        return CoachTask{.title = "Ноги",
                         .date = QDate(2026, 12, 30),
                         .exercises = {WorkoutExercise({.name = "Присед", .sets = sets})}};
    };
    const auto withTexts = [&](QString title, QString description) {
        CoachTask task = withSets({});
        task.title = std::move(title);
        task.description = std::move(description);
        return task;
    };
    // Code points count, as in the editor: an emoji is one, though two UTF-16 units.
    const QString emoji = QString::fromUtf8("💪");
    const QList<CoachTask> refused = {
        withSets(QList<WorkoutSet>(21, WorkoutSet({.kg = 50, .reps = 5}))),
        withSets({WorkoutSet({.kg = 3001, .reps = 5})}),
        withSets({WorkoutSet({.kg = 50, .reps = 1001})}),
        withTexts("  ", ""),
        withTexts(QString(81, u'н'), ""),
        withTexts("Ноги", QString(801, u'о')),
        withTexts("Ноги", QString(4'500'000, u'о')),
    };
    for (const CoachTask& task : refused) {
        const auto failure = apiFailure(coach.update(room, "task", {{"task", task.toJson()}}));
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->statusCode(), 400);
    }
    const CoachRoom after = await(coach.open(joined.id, CoachRole::coach));
    EXPECT_EQ(after.revision, room.revision);
    EXPECT_THAT(after.tasks, IsEmpty());
    const CoachRoom planned = await(coach.update(
        room, "task",
        {{"task",
          withSets(QList<WorkoutSet>(20, WorkoutSet({.kg = 3000, .reps = 1000}))).toJson()}}));
    EXPECT_THAT(planned.tasks, SizeIs(1));
    const CoachRoom longest = await(coach.update(
        planned, "task", {{"task", withTexts(emoji.repeated(80), emoji.repeated(800)).toJson()}}));
    EXPECT_THAT(longest.tasks, SizeIs(2));
}

TEST_F(CoachServiceTest, ARoomKeepsOnlyATasksOwnMembers) {
    const CoachApi coach(coachClient);
    const CoachApi athlete(athleteClient);
    const CoachRoom joined = await(athlete.join(await(coach.invite()).code));
    const CoachRoom room = await(coach.open(joined.id, CoachRole::coach));
    const CoachTask task{.title = "Ноги",
                         .date = QDate(2026, 12, 30),
                         .exercises = {WorkoutExercise(
                             {.name = "Присед", .sets = {WorkoutSet({.kg = 50, .reps = 5})}})}};
    Json sent = task.toJson();
    const QString large(3'000'000, u'x');
    sent["notes"] = large;
    sent["exercises"][0]["notes"] = large;
    sent["exercises"][0]["sets"][0]["notes"] = large;
    const CoachRoom planned = await(coach.update(room, "task", {{"task", sent}}));
    ASSERT_THAT(planned.tasks, SizeIs(1));
    // What the athlete is sent is the task's written form, as the coach wrote it.
    const CoachTask kept = await(athlete.open(joined.id, CoachRole::athlete)).tasks.at(0);
    CoachTask written = task;
    written.id = planned.tasks.at(0).id;
    EXPECT_EQ(encodeJson(kept.toJson()), encodeJson(written.toJson()));
    EXPECT_FALSE(encodeJson(demo.coachService().state()).contains(large.first(1000)))
        << "nothing else is kept";

    // An exercise's name is as long as the picker lets one be typed: 80 code points.
    const QString emoji = QString::fromUtf8("💪");
    for (const auto& [name, accepted] :
         {std::pair{emoji.repeated(80), true}, std::pair{emoji.repeated(81), false},
          std::pair{QString(1'000'000, u'ж'), false}}) {
        CoachTask named = task;
        named.exercises = {WorkoutExercise({.name = name})};
        const auto failure = apiFailure(coach.update(await(coach.open(joined.id, CoachRole::coach)),
                                                     "task", {{"task", named.toJson()}}));
        EXPECT_EQ(failure.has_value(), !accepted) << name.size();
        if (failure) {
            EXPECT_EQ(failure->statusCode(), 400);
        }
    }
}

/// The largest task the editor lets through: every text, exercise and set at its limit.
CoachTask largestTask() {
    const QString emoji = QString::fromUtf8("💪");
    CoachTask task{.title = emoji.repeated(PlanLimits::title),
                   .description = emoji.repeated(PlanLimits::description),
                   .date = QDate(2026, 12, 30)};
    for (int index = 0; index < PlanLimits::exercises; ++index)
        task.exercises.append(WorkoutExercise(
            {.name = QString::number(index) + emoji.repeated(PlanLimits::exerciseName - 2),
             .sets = QList<WorkoutSet>(PlanLimits::sets,
                                       WorkoutSet({.kg = 2999.9999999999995, .reps = 1000})),
             .primaryMuscle = MuscleGroup::shoulders,
             .restSeconds = 300}));
    return task;
}

/// Adds the task to the room as its coach; the failure, if any.
std::optional<ApiException> addTask(const CoachApi& coach, CoachRoom& room, const CoachTask& task) {
    try {
        room = await(coach.update(room, "task", {{"task", task.toJson()}}));
    } catch (const ApiException& failure) {
        return failure;
    }
    return std::nullopt;
}

TEST_F(CoachServiceTest, NoRoomGrowsPastWhatTheClientReads) {
    ASSERT_LT(CoachService::roomBytes, apiBodyLimit("coach"));
    const CoachApi coach(coachClient);
    const CoachApi athlete(athleteClient);
    const CoachRoom joined = await(athlete.join(await(coach.invite()).code));
    const CoachTask largest = largestTask();
    // The room is filled through the service's state to a few tasks short of its bytes: a request
    // a task would take minutes.
    Json state = demo.coachService().state();
    Json stored = largest.toJson();
    stored["done"] = false;
    const qsizetype taskBytes = encodeJsonUtf8(stored).size();
    for (qsizetype index = 0; index < CoachService::roomBytes / taskBytes - 2; ++index) {
        stored["id"] = QString("t" + QString::number(index));
        state["rooms"][0]["tasks"].push_back(stored);
    }
    demo.coachService().restore(state);
    CoachRoom room = await(coach.open(joined.id, CoachRole::coach));
    std::optional<ApiException> refused;
    while (!refused && room.tasks.size() < PlanLimits::tasks)
        refused = addTask(coach, room, largest);
    ASSERT_TRUE(refused) << "the room took " << room.tasks.size() << " tasks";
    EXPECT_EQ(refused->statusCode(), 422);
    EXPECT_EQ(coachFailureText(std::make_exception_ptr(*refused)),
              "В кабинете не осталось места. Освободите место, удалив ненужное задание.");
    EXPECT_LT(room.tasks.size(), PlanLimits::tasks);
    // The athlete, who is sent it under the coach's name, still opens the full room.
    EXPECT_EQ(await(athlete.open(joined.id, CoachRole::athlete)).revision, room.revision);
}

TEST_F(CoachServiceTest, AFullRoomTakesATaskOnceOneGoesAndItsDiscussionGoesOn) {
    const CoachApi coach(coachClient);
    const CoachApi athlete(athleteClient);
    const CoachRoom joined = await(athlete.join(await(coach.invite()).code));
    CoachRoom room = await(coach.open(joined.id, CoachRole::coach));
    demo.coachService().limitRoomBytes(200'000);
    const CoachTask largest = largestTask();
    std::optional<ApiException> refused;
    while (!refused && room.tasks.size() < PlanLimits::tasks)
        refused = addTask(coach, room, largest);
    ASSERT_TRUE(refused);
    ASSERT_THAT(room.tasks, SizeIs(testing::Gt(1)));
    room = await(coach.update(room, "removeTask", {{"taskId", room.tasks.at(0).id}}));
    EXPECT_FALSE(addTask(coach, room, largest).has_value());
    room = await(coach.update(room, "removeTask", {{"taskId", room.tasks.at(0).id}}));

    // The discussion gives up its oldest messages for new ones, and is never refused for them:
    // each of these takes some 12 kB, written as escapes, more of them than two tasks hold.
    CoachRoom seen = await(athlete.open(joined.id, CoachRole::athlete));
    const int sent = int(2 * encodeJsonUtf8(largest.toJson()).size() / 12'000) + 2;
    for (int index = 0; index < sent; ++index)
        seen = await(athlete.update(seen, "comment",
                                    {{"text", QString::number(index) + QString(1999, u'\x01')}}));
    ASSERT_THAT(seen.comments, SizeIs(testing::Lt(sent)));
    EXPECT_TRUE(seen.comments.last().text.startsWith(QString::number(sent - 1)));
}

TEST_F(CoachServiceTest, ARoomKeepsAtMost104ReportsAndAWeekCanStillBeReplaced) {
    const CoachApi coach(coachClient);
    const CoachApi athlete(athleteClient);
    CoachRoom room = await(athlete.join(await(coach.invite()).code));
    const auto week = [](int index) {
        const QDate start = QDate(2024, 1, 1).addDays(7 * index);
        return Json{{"report", CoachReport{.start = start, .end = start.addDays(6)}.toJson()}};
    };
    for (int index = 0; index < 104; ++index)
        room = await(athlete.update(room, "report", week(index)));
    const auto refused = apiFailure(athlete.update(room, "report", week(104)));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->statusCode(), 413);
    room = await(athlete.update(room, "report", week(3)));
    EXPECT_THAT(room.reports, SizeIs(104));
    room = await(athlete.update(room, "removeReport", {{"start", "2024-01-01"}}));
    room = await(athlete.update(room, "report", week(104)));
    EXPECT_THAT(room.reports, SizeIs(104));
}

TEST_F(CoachServiceTest, AnObjectMadeBeforeASignOutStaysInvalid) {
    const CoachApi before(athleteClient);
    await(athleteClient.logout());
    EXPECT_FALSE(before.valid());
    EXPECT_FALSE(CoachApi(athleteClient).valid());
    await(athleteClient.authenticate(AuthAction::login, DemoService::login, DemoService::password,
                                     {}, {}));
    EXPECT_FALSE(before.valid()) << "the same account signed in again";
    const auto refused = apiFailure(before.list());
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->statusCode(), 401);
    EXPECT_EQ(refused->error(), "Аккаунт изменился. Откройте кабинет заново");
    EXPECT_TRUE(CoachApi(athleteClient).valid());
}

TEST(CoachDemonstrationTest, RoomsAndInvitationsOutliveARestart) {
    ScopedFakeSecureStore store;
    const QTemporaryDir folder;
    QString room;
    QString code;
    for (int run = 0; run < 2; ++run) {
        DemoService demo{{.stateFolder = folder.path()}};
        AppBackend coachClient{demo.service().endpoint()};
        AppBackend athleteClient{demo.service().endpoint()};
        signInAsCoach(coachClient);
        const CoachApi coach(coachClient);
        if (run == 0) {
            signInAsAthlete(athleteClient);
            room = await(CoachApi(athleteClient).join(await(coach.invite()).code)).id;
            code = await(coach.invite()).code;
        } else {
            const CoachList list = await(coach.list());
            ASSERT_THAT(list.links, SizeIs(1));
            EXPECT_EQ(list.links[0].id, room);
            EXPECT_EQ(list.links[0].name, DemoService::login);
            ASSERT_TRUE(list.invite);
            EXPECT_EQ(list.invite->code, code);
        }
        demo.service().dropConnections();
    }
}

class CoachApiTest : public testing::Test {
protected:
    CoachApiTest() { backend.signIn("anna"); }

    Json roomAnswer(const QString& role, qint64 revision, const QString& id = "r1") const {
        return {{"id", id},
                {"role", role},
                {"name", "Борис"},
                {"revision", revision},
                {"updated", 1767000000},
                {"tasks", Json::array()},
                {"comments", Json::array()},
                {"reports", Json::array()}};
    }

    CoachRoom room(qint64 revision = 3) const {
        return CoachRoom::fromJson(roomAnswer("coach", revision));
    }

    ScopedFakeSecureStore store;
    FakeBackend backend;
    FakeTransport& service = backend.transport;
};

TEST_F(CoachApiTest, TheBodyEndsWithTheAccountAndTheAction) {
    const CoachApi api(backend);
    service.answer("coach", roomAnswer("coach", 4));
    await(api.update(room(), "comment",
                     {{"text", "Привет"}, {"action", "x"}, {"id", "other"}, {"accountId", "y"}}));
    ASSERT_THAT(service.requests, SizeIs(1));
    EXPECT_EQ(service.requests[0].path, "coach");
    EXPECT_EQ(service.requests[0].method, HttpMethod::post);
    EXPECT_EQ(
        encodeJson(service.requests[0].body),
        R"({"text":"Привет","action":"comment","id":"r1","accountId":"id-anna","revision":3})");
}

TEST_F(CoachApiTest, RoomAnswersMustBeTheRoomAskedForAtALaterRevision) {
    const CoachApi api(backend);
    const auto refused = [&](const Json& answer, auto call) {
        service.answer("coach", answer);
        return failureOf<FormatError>(call()) != "(no failure)";
    };
    EXPECT_TRUE(refused(roomAnswer("coach", 3), [&] { return api.update(room(), "comment"); }))
        << "the same revision";
    EXPECT_TRUE(refused(roomAnswer("athlete", 4), [&] { return api.update(room(), "comment"); }));
    EXPECT_TRUE(
        refused(roomAnswer("coach", 4, "r2"), [&] { return api.update(room(), "comment"); }));
    EXPECT_FALSE(refused(roomAnswer("coach", 4), [&] { return api.update(room(), "comment"); }));
    EXPECT_TRUE(refused(roomAnswer("coach", 1), [&] { return api.join("AB12CD34EF"); }))
        << "whoever joins is the athlete";
    EXPECT_FALSE(refused(roomAnswer("athlete", 1), [&] { return api.join("AB12CD34EF"); }));
    EXPECT_TRUE(
        refused(roomAnswer("athlete", 1), [&] { return api.open("r1", CoachRole::coach); }));
    EXPECT_TRUE(refused(Json{{"links", Json::array({"r1"})}}, [&] { return api.list(); }));
}

TEST_F(CoachApiTest, AListWithoutAnInvitationHasNone) {
    const CoachApi api(backend);
    service.answer("coach", {{"links", Json::array()}, {"invite", nullptr}});
    const CoachList list = await(api.list());
    EXPECT_EQ(list.invite, std::nullopt);
    EXPECT_THAT(list.links, SizeIs(0));
    service.answer("coach",
                   {{"links", Json::array()}, {"invite", {{"code", "X"}, {"expires", 1.5}}}});
    EXPECT_NE(failureOf<FormatError>(api.list()), "(no failure)");
}

TEST_F(CoachApiTest, AnUnknownChangeIsRefusedBeforeSending) {
    const CoachApi api(backend);
    EXPECT_NE(failureOf<ArgumentError>(api.update(room(), "leave")), "(no failure)");
    EXPECT_NE(failureOf<ArgumentError>(api.update(room(), "rename")), "(no failure)");
    EXPECT_THAT(service.requests, SizeIs(0));
}

TEST_F(CoachApiTest, AnAnswerThatOutlivedTheAccountIsDropped) {
    const CoachApi api(backend);
    Completer<Json> answer = service.hold("coach");
    const Task<CoachList> pending = api.list();
    backend.signIn("boris");
    answer.complete(Json{{"links", Json::array()}});
    // The client refuses it itself, or the guard after the request does.
    EXPECT_TRUE(apiFailure(pending));
    EXPECT_FALSE(api.valid());
}

} // namespace
} // namespace veltram::test

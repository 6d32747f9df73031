/*
 * Checks how the training catalogue turns JSON answers into programs, and how a saved copy of it
 * stands in when the service fails. Both halves rest on a fetch function from a path to a task of
 * JSON: the catalogue tests pass one that reads a Script in memory, the offline tests pass one
 * that goes through an AppBackend to a local service or to a closed port. OfflinePack hands out
 * functions of the same shape, so a TrainingCatalog can sit on the saved file and need no change.
 * There, prepare writes the file that status, load and the fallback read afterwards.
 */
#include "programs/training_offline_pack.h"

#include "backend/app_backend.h"
#include "platform/files.h"
#include "programs/training_templates.h"
#include "tests/support/fake_clock.h"
#include "tests/support/temporary_app_paths.h"
#include "tests/support/test_service.h"
#include "tests/support/testing.h"
#include "tests/support/time_zone.h"

namespace veltram::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

constexpr auto firstId = "0b6f3c2e-5d1a-4f7b-9e8c-1a2b3c4d5e6f";
constexpr auto secondId = "7d9e1b2c-1111-4a2b-9c3d-0123456789ab";

/// A stand-in for the service that answers by path and counts what it was asked.
struct Script {
    std::map<QString, Json> answers;
    // Looked up before the answers, so a path present in both maps fails.
    std::map<QString, std::exception_ptr> failures;
    // Filled before the lookup, so requests that end in a failure are recorded too.
    QStringList calls;
};

// Both parameters are taken by value because a coroutine copies them into its frame; the shared
// pointer then keeps the script alive for as long as the task exists.
Task<Json> answerFrom(std::shared_ptr<Script> script, QString path) {
    script->calls.append(path);
    if (const auto failure = script->failures.find(path); failure != script->failures.end())
        std::rethrow_exception(failure->second);
    const auto answer = script->answers.find(path);
    // A path nobody scripted behaves like a missing page, so a test notices an unexpected request
    // as an ApiException instead of reading an empty answer.
    if (answer == script->answers.end())
        throw ApiException("Не найдено", 404);
    co_return answer->second;
}

// The function shares the script instead of copying its contents, which lets a test change the
// answers after the catalogue has been built.
TrainingFetch fetchFrom(const std::shared_ptr<Script>& script) {
    return [script](QString path) { return answerFrom(script, std::move(path)); };
}

// The goal is Json and not a string so that a test can also pass null or a value of the wrong
// type.
Json program(const QString& id, const QString& title, const Json& goal = "strength") {
    return {{"id", id}, {"title", title}, {"summary", "Кратко"}, {"goal", goal}};
}

// Works on its own copy and replaces a member that is already there, for example the id of a good
// program by the number 7.
Json with(Json object, const char* key, Json value) {
    object[key] = std::move(value);
    return object;
}

Json withDays(Json program, Json days) {
    return with(std::move(program), "days", std::move(days));
}

// One string shows titles, goals and order together, so a single comparison covers all three.
QString namesOf(const QList<TrainingProgram>& programs) {
    QStringList names;
    for (const TrainingProgram& program : programs)
        names.append(program.title() + " (" + enumName(program.goal()) + ')');
    return names.join(", ");
}

class TrainingCatalogTest : public testing::Test {
protected:
    // Must stay above the catalogue: members are initialised in order of declaration, and
    // fetchFrom copies this pointer.
    std::shared_ptr<Script> script = std::make_shared<Script>();
    TrainingCatalog catalog{fetchFrom(script)};
};

TEST_F(TrainingCatalogTest, ListsTheProgramsOfKnownGoals) {
    // Two of the four items survive. The unknown goal "endurance" and the null goal are left out
    // without an error, and the days value 5 does no harm because the list does not read days.
    script->answers["training"] = {
        {"items",
         {program(firstId, "Сила"), program(secondId, "Новая цель", "endurance"),
          withDays(program("1b6f3c2e-5d1a-4f7b-9e8c-1a2b3c4d5e6f", "Масса", "muscleGain"), 5),
          program("2b6f3c2e-5d1a-4f7b-9e8c-1a2b3c4d5e6f", "Без цели", nullptr)}}};
    const QList<TrainingProgram> programs = await(catalog.list());
    EXPECT_EQ(namesOf(programs), "Сила (strength), Масса (muscleGain)");
    EXPECT_THAT(programs.first().days(), IsEmpty());
    EXPECT_EQ(programs.first().summary(), "Кратко");

    script->answers["training"] = {{"items", Json::array()}};
    EXPECT_THAT(await(catalog.list()), IsEmpty());
}

TEST_F(TrainingCatalogTest, ABrokenListFailsWhole) {
    // Unlike an unknown goal, a malformed item is not skipped. In the third case the first program
    // is good, yet the numeric id of the second makes the whole list fail.
    const std::pair<Json, QString> cases[] = {
        {Json::object(), "Некорректный каталог"},
        {{{"items", Json::object()}}, "Некорректный каталог"},
        {{{"items", {program(firstId, "Сила"), with(program(secondId, "x"), "id", 7)}}},
         "Некорректная программа"},
        {{{"items", {with(program(firstId, "Сила"), "summary", nullptr)}}},
         "Некорректная программа"},
        {{{"items", {program(QString(firstId).toUpper(), "Сила")}}}, "Некорректная программа"},
        {{{"items", {"Сила"}}}, "Некорректная программа"},
    };
    for (const auto& [answer, message] : cases) {
        script->answers["training"] = answer;
        EXPECT_EQ(failureOf<FormatError>(catalog.list()), message) << encodeJson(answer);
    }
}

TEST_F(TrainingCatalogTest, OpensOneProgramWithItsDays) {
    // An empty text and an unknown member such as "extra" are both accepted.
    script->answers[QString("training/") + firstId] =
        withDays(program(firstId, "Сила"), {{{"title", "День 1"}, {"text", "Жим лёжа\n3 × 5"}},
                                            {{"title", "День 2"}, {"text", ""}, {"extra", 1}}});
    const TrainingProgram strength = await(catalog.details(firstId));
    EXPECT_EQ(strength.id(), firstId);
    ASSERT_THAT(strength.days(), SizeIs(2));
    EXPECT_EQ(strength.days()[0].title(), "День 1");
    EXPECT_EQ(strength.days()[0].text(), "Жим лёжа\n3 × 5");
    // The id, week and exercises stay unset when the answer gives a day just a title and a text.
    EXPECT_EQ(strength.days()[0].id(), std::nullopt);
    EXPECT_EQ(strength.days()[0].week(), std::nullopt);
    EXPECT_EQ(strength.days()[1].exercises(), std::nullopt);

    // An empty array of days is a valid program; leaving the member out is an error, as the next
    // test shows.
    script->answers[QString("training/") + secondId] =
        withDays(program(secondId, "Пусто"), Json::array());
    EXPECT_THAT(await(catalog.details(secondId)).days(), IsEmpty());
}

TEST_F(TrainingCatalogTest, RefusesWhatIsNoProgramOfItsId) {
    const QString path = QString("training/") + firstId;
    // Here an unknown goal is an error, whereas the list skips it: there is no other program to
    // show instead. An answer that is well formed but carries another id is refused as well.
    const std::pair<Json, QString> cases[] = {
        {withDays(program(secondId, "Другая"), Json::array()), "Некорректная программа"},
        {withDays(program(firstId, "Цель", "endurance"), Json::array()), "Некорректная программа"},
        {program(firstId, "Без дней"), "Нет дней программы"},
        {withDays(program(firstId, "День"), {{{"title", "День 1"}, {"text", 5}}}),
         "Некорректный тренировочный день"},
        {withDays(program(firstId, "День"), {"День 1"}), "Некорректный тренировочный день"},
    };
    for (const auto& [answer, message] : cases) {
        script->answers[path] = answer;
        EXPECT_EQ(failureOf<FormatError>(catalog.details(firstId)), message) << encodeJson(answer);
    }
}

TEST_F(TrainingCatalogTest, TemplatesAndStrangeIdsNeedNoRequest) {
    // If the template were requested after all, this failure would surface in place of the title.
    script->failures["training/local-focus-calves"] =
        std::make_exception_ptr(ApiException("Нет сети"));
    EXPECT_EQ(await(catalog.details("local-focus-calves")).title(), "Акцент на мышцы · Икры");
    // These ids must be turned down before a path is built from them. The bare prefix
    // "local-goal-" shows that looking like a template id is not enough.
    for (const QString& id : {QString(firstId).toUpper(), QString(firstId) + '\n',
                              QString("../training"), QString(), QString("local-goal-")}) {
        EXPECT_EQ(failureOf<FormatError>(catalog.details(id)), "Некорректная программа") << id;
    }
    EXPECT_THAT(script->calls, IsEmpty());

    // The form is lower-case hexadecimal with hyphens. The trailing line feed is worth its own
    // case because the end anchor of many regular expressions also matches just before it; the
    // last id fails on its final g.
    const std::pair<QString, bool> ids[] = {
        {firstId, true},
        {QString(firstId).toUpper(), false},
        {QString(firstId) + "\n", false},
        {QString(firstId).mid(1), false},
        {"0b6f3c2e5d1a4f7b9e8c1a2b3c4d5e6f", false},
        {"0b6f3c2e-5d1a-4f7b-9e8c-1a2b3c4d5e6g", false},
    };
    for (const auto& [id, valid] : ids)
        EXPECT_EQ(TrainingCatalog::isProgramId(id), valid) << id;
}

/// The offline copy against the local test service.
class OfflinePackTest : public testing::Test {
protected:
    // Preparing the copy reads the list and then the details of the programs in it, so the service
    // needs three answers. Its paths carry the "/v1/" that the paths given to a fetch function
    // lack.
    OfflinePackTest() {
        service.answer(
            "/v1/training",
            {{"items", {program(firstId, "Сила"), program(secondId, "Масса", "muscleGain")}}});
        service.answer(
            QByteArray("/v1/training/") + firstId,
            withDays(program(firstId, "Сила"), {{{"title", "День 1"}, {"text", "Присед\n3 × 5"}}}));
        service.answer(QByteArray("/v1/training/") + secondId,
                       withDays(program(secondId, "Масса", "muscleGain"), Json::array()));
    }

    // The function refers to the fixture's backend through this, so it must not outlive the test.
    TrainingFetch online() {
        return [this](QString path) { return backend.readPublic(std::move(path)); };
    }

    /// A client whose service cannot be reached: nothing listens on the port.
    static TrainingFetch unreachable() {
        // Static storage lets the returned function use the backend without capturing it, and
        // keeps it alive after this method returns.
        static AppBackend nowhere(ApiEndpoint{.origin = "https://127.0.0.1:9"});
        return [](QString path) { return nowhere.readPublic(std::move(path)); };
    }

    // The tests read and write this file directly, so its place on disk is part of what they
    // check.
    QString packFile() const {
        return paths->applicationSupport + "/public-training-v1/programs.json";
    }

    // Declared first, so the temporary paths exist before the backend and the pack are built and
    // are removed after both are gone.
    TemporaryAppPaths paths;
    ScopedFakeClock clock;
    TestService service;
    AppBackend backend{service.endpoint()};
    OfflinePack pack;
    int offlineCalls = 0;
};

TEST_F(OfflinePackTest, SavesTheCatalogueAndAnswersFromIt) {
    const ScopedTimeZone zone("Europe/Moscow");
    // Without a copy the status is empty, but loading the list still gives a valid empty list and
    // no failure.
    EXPECT_EQ(await(pack.status()), std::nullopt);
    EXPECT_EQ(encodeJson(await(pack.load("training"))), R"({"items":[]})");

    // The file keeps this moment in UTC while the status gives local time: 22:30 plus three hours
    // is 01:30 on 6 March.
    clock->set(instant("2025-03-05T22:30:00Z"));
    await(pack.prepare(online()));
    // Compared as exact text, so the order of members, the milliseconds and the compact form are
    // all fixed. The details are folded into the items, which is why one file can answer both
    // kinds of path.
    EXPECT_EQ(QString::fromUtf8(platform::readFile(packFile()).value()),
              QString(R"({"version":1,"saved":"2025-03-05T22:30:00.000Z","items":[)"
                      R"({"id":"%1","title":"Сила","goal":"strength","summary":"Кратко",)"
                      R"("days":[{"title":"День 1","text":"Присед\n3 × 5"}]},)"
                      R"({"id":"%2","title":"Масса","goal":"muscleGain","summary":"Кратко",)"
                      R"("days":[]}]})")
                  .arg(firstId, secondId));
    const auto status = await(pack.status());
    ASSERT_TRUE(status);
    EXPECT_EQ(status->count, 2);
    // Saved late in the evening in UTC, already the next day in Moscow.
    EXPECT_EQ(status->saved.date(), QDate(2025, 3, 6));

    const TrainingCatalog offline(pack.offlineFetch());
    EXPECT_EQ(namesOf(await(offline.list())), "Сила (strength), Масса (muscleGain)");
    EXPECT_EQ(await(offline.details(firstId)).days().first().text(), "Присед\n3 × 5");
    // The only 0 in the id is its first character, so this is a well-formed id that the copy does
    // not hold.
    EXPECT_EQ(failureOf<FormatError>(pack.load("training/" + QString(firstId).replace('0', '1'))),
              "Нет сохранённого плана");
}

TEST_F(OfflinePackTest, FallsBackWhenTheServiceCannotBeReached) {
    const auto onOffline = [this] { ++offlineCalls; };
    // Without a copy the failure itself reaches the caller.
    EXPECT_NE(failureOf<ApiException>(pack.fallback(unreachable(), "training", onOffline)),
              "(no failure)");
    await(pack.prepare(online()));

    const TrainingCatalog catalog(pack.fallbackFetch(unreachable(), onOffline));
    EXPECT_EQ(namesOf(await(catalog.list())), "Сила (strength), Масса (muscleGain)");
    // The callback runs once for each answer taken from the copy: once for the list here, and once
    // more for the details below.
    EXPECT_EQ(offlineCalls, 1);
    EXPECT_EQ(await(catalog.details(firstId)).title(), "Сила");
    EXPECT_EQ(offlineCalls, 2);
    const QString missing = "1b6f3c2e-5d1a-4f7b-9e8c-1a2b3c4d5e6f";
    // The copy is read but lacks this program. The caller gets the copy's own error, and the count
    // stays at 2 because nothing was served from it.
    EXPECT_EQ(failureOf<FormatError>(catalog.details(missing)), "Нет сохранённого плана");
    EXPECT_EQ(offlineCalls, 2);

    // Online, the service's answer wins.
    const TrainingCatalog live(pack.fallbackFetch(online(), onOffline));
    EXPECT_EQ(await(live.details(secondId)).title(), "Масса");
    EXPECT_EQ(offlineCalls, 2);

    // A path outside the catalogue gives a FormatError with an empty text, even with the service
    // within reach.
    EXPECT_EQ(failureOf<FormatError>(pack.fallback(online(), "news", onOffline)), "");
}

TEST_F(OfflinePackTest, PassesTheServicesRefusalsOn) {
    await(pack.prepare(online()));
    // Replaces the answer for the list, then reports either the refusal that came through or that
    // the copy was used.
    const auto statusOf = [&](int status) {
        service.answer("/v1/training", {{"error", "Ошибка сервиса"}}, status);
        try {
            await(pack.fallback(online(), "training", [this] { ++offlineCalls; }));
            return QString("saved copy");
        } catch (const ApiException& failure) {
            return QString("%1 %2").arg(failure.statusCode()).arg(failure.error());
        }
    };
    EXPECT_EQ(statusOf(404), "404 Ошибка сервиса");
    // 499 and 500 are the two sides of the border: below it the service has given its verdict,
    // from it on the copy steps in.
    EXPECT_EQ(statusOf(499), "499 Ошибка сервиса");
    EXPECT_EQ(offlineCalls, 0);
    EXPECT_EQ(statusOf(503), "saved copy");
    EXPECT_EQ(statusOf(500), "saved copy");
    EXPECT_EQ(offlineCalls, 2);

    // With no co_return in its body this is a plain function, so it throws during the call itself
    // and not through a task. The fallback has to catch that as well, and has to accept an empty
    // callback.
    const auto timeout = [](QString) -> Task<Json> { throw TimeoutError(); };
    EXPECT_EQ(await(pack.fallback(timeout, "training", {}))["items"].size(), 2u);
    // A malformed answer is not an outage, so it passes through although a copy exists.
    const auto refusal = [](QString) -> Task<Json> { throw FormatError("Некорректный ответ"); };
    EXPECT_EQ(failureOf<FormatError>(pack.fallback(refusal, "training", {})), "Некорректный ответ");
}

TEST_F(OfflinePackTest, AFailedRefreshKeepsTheOldCopy) {
    clock->set(instant("2025-03-05T10:00:00Z"));
    await(pack.prepare(online()));
    const QByteArray before = platform::readFile(packFile()).value();

    // The third program is listed but has no details, so the refresh fails part way.
    service.answer("/v1/training",
                   {{"items",
                     {program(firstId, "Сила"), program(secondId, "Масса", "muscleGain"),
                      program("3b6f3c2e-5d1a-4f7b-9e8c-1a2b3c4d5e6f", "Третья")}}});
    clock->set(instant("2025-03-06T10:00:00Z"));
    EXPECT_EQ(failureOf<ApiException>(pack.prepare(online())), "Не найдено");
    // The third program is still missing, yet the error reported is now that of the second, which
    // stands earlier in the list.
    service.answer(QByteArray("/v1/training/") + secondId, {{"error", "Сбой"}}, 503);
    EXPECT_EQ(failureOf<ApiException>(pack.prepare(online())), "Сбой");
    EXPECT_EQ(platform::readFile(packFile()).value(), before);
    // The saved time stays with the old copy even though the clock has moved on a day.
    EXPECT_EQ(await(pack.status())->saved, instant("2025-03-05T10:00:00Z").toLocal());
}

TEST_F(OfflinePackTest, ADamagedCopyIsAFormatError) {
    // Nothing has been prepared in this test, so the folder has to be made by hand before the file
    // can be written.
    platform::createPrivateFolder(paths->applicationSupport + "/public-training-v1");
    // The version has to be the integer 1: both 2 and 1.0 are refused.
    for (const QByteArray& content :
         {QByteArray("{"), QByteArray(R"({"version":2,"items":[]})"),
          QByteArray(R"({"version":1.0,"items":[]})"), QByteArray(R"({"version":1,"items":{}})")}) {
        platform::writeFileAtomically(packFile(), content);
        EXPECT_EQ(failureOf<FormatError>(pack.status()), "") << content.toStdString();
        EXPECT_EQ(failureOf<FormatError>(pack.load("training")), "");
        // With a damaged copy the caller sees the FormatError and not the network failure that led
        // to reading it.
        EXPECT_EQ(failureOf<FormatError>(pack.fallback(unreachable(), "training", {})), "");
    }
}

} // namespace
} // namespace veltram::test

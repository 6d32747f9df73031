#include "updates/app_updates.h"

#include "backend/api_exception.h"
#include "platform/http/http_error.h"
#include "tests/support/await.h"
#include "tests/support/fake_url_opener.h"
#include "tests/support/test_service.h"
#include "tests/support/testing.h"
#include "tests/updates/release_fixture.h"

namespace veltram::test {
namespace {

using engine::LifecycleState;

Json answerWith(const Json& release) {
    Json answer = Json::object();
    answer["release"] = release;
    return answer;
}

/// A controller whose fetches and waits the test finishes by hand.
class Controller : public testing::Test {
protected:
    Controller() {
        updates.addListener(&owner, [this] { ++notifications; });
    }

    /// Answers the oldest open fetch.
    void answer(const Json& value) {
        ASSERT_FALSE(fetches.empty());
        auto fetch = fetches.front();
        fetches.erase(fetches.begin());
        fetch.complete(value);
        drainEvents();
    }

    void fail(std::exception_ptr failure) {
        ASSERT_FALSE(fetches.empty());
        auto fetch = fetches.front();
        fetches.erase(fetches.begin());
        fetch.fail(std::move(failure));
        drainEvents();
    }

    void checkWith(const Json& value, bool manual = false) {
        spawn(updates.check(manual));
        drainEvents();
        answer(value);
    }

    void leaveAndReturn(LifecycleState away = LifecycleState::hidden) {
        updates.didChangeAppLifecycleState(LifecycleState::inactive);
        updates.didChangeAppLifecycleState(away);
        updates.didChangeAppLifecycleState(LifecycleState::resumed);
        drainEvents();
    }

    std::vector<Completer<Json>> fetches;
    std::vector<QUrl> asked;
    std::vector<Completer<>> waits;
    std::vector<QUrl> launched;
    bool launchOpens = true;
    QObject owner;
    int notifications = 0;
    AppUpdates updates{AppUpdates::Operations{.server = QUrl("https://updates.example.org"),
                                              .packageVersion =
                                                  [] {
                                                      return InstalledVersion{"1.1.6", 39};
                                                  },
                                              .fetch =
                                                  [this](QUrl address) {
                                                      asked.push_back(address);
                                                      fetches.emplace_back();
                                                      return fetches.back().task();
                                                  },
                                              .launch = [this](QUrl address) -> Task<bool> {
                                                  launched.push_back(address);
                                                  co_return launchOpens;
                                              },
                                              .delay =
                                                  [this](std::chrono::milliseconds limit) {
                                                      EXPECT_EQ(limit, std::chrono::seconds(15));
                                                      waits.emplace_back();
                                                      return waits.back().task();
                                                  }}};
};

TEST_F(Controller, KeepsOnlyAReleaseAboveTheInstalledBuild) {
    checkWith(answerWith(validRelease(39)));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].toString(), "https://updates.example.org/v1/updates/windows");
    EXPECT_FALSE(updates.release());
    EXPECT_TRUE(updates.hasResult());
    EXPECT_FALSE(updates.checking());
    EXPECT_EQ(updates.installed()->buildNumber, 39);

    checkWith(answerWith(validRelease(40)));
    ASSERT_TRUE(updates.release());
    EXPECT_EQ(updates.release()->buildNumber(), 40);
    EXPECT_EQ(updates.progress(), 0.0);
    checkWith(answerWith(Json()));
    EXPECT_FALSE(updates.release());
    EXPECT_FALSE(updates.progress());
}

TEST_F(Controller, TurnsEachFailureIntoItsSentence) {
    const auto failures = std::vector<std::pair<std::exception_ptr, QString>>{
        {std::make_exception_ptr(ApiException("Ответ сервера слишком большой")),
         "Ответ сервера слишком большой"},
        {std::make_exception_ptr(platform::HttpError(platform::HttpError::Kind::tls)),
         "Не удалось установить защищённое соединение. Проверьте дату и время устройства или "
         "попробуйте другую сеть"},
        {std::make_exception_ptr(platform::HttpError(platform::HttpError::Kind::timeout)),
         "Сервер отвечает слишком долго. Попробуйте ещё раз"},
        {std::make_exception_ptr(platform::HttpError(platform::HttpError::Kind::socket)),
         "Нет связи с сервером. Проверьте подключение к интернету или попробуйте другую сеть"},
        {std::make_exception_ptr(FormatError("x")),
         "Не удалось получить ответ сервера. Попробуйте позже"}};
    for (const auto& [failure, sentence] : failures) {
        checkWith(answerWith(validRelease()));
        ASSERT_TRUE(updates.release());
        spawn(updates.check());
        drainEvents();
        fail(failure);
        EXPECT_EQ(updates.error(), "Не удалось проверить обновления. " + sentence);
        EXPECT_FALSE(updates.release());
        EXPECT_FALSE(updates.hasResult());
    }
    // Answers that break the form fail the same way.
    for (const Json& bad :
         {Json::parse(R"({"other":1})"), answerWith(Json::array()), answerWith(validRelease(0))}) {
        checkWith(bad);
        EXPECT_EQ(updates.error(),
                  "Не удалось проверить обновления. Не удалось получить ответ сервера. "
                  "Попробуйте позже");
    }
}

TEST_F(Controller, GivesUpAfterFifteenSeconds) {
    spawn(updates.check());
    drainEvents();
    ASSERT_EQ(waits.size(), 1u);
    waits[0].complete();
    drainEvents();
    EXPECT_FALSE(updates.checking());
    EXPECT_EQ(updates.error(),
              "Не удалось проверить обновления. Сервер отвечает слишком долго. Попробуйте ещё раз");
    // The late answer changes nothing.
    answer(answerWith(validRelease()));
    EXPECT_FALSE(updates.release());
}

TEST_F(Controller, KeepsTheReleaseOfOpenDetailsWhenACheckFails) {
    checkWith(answerWith(validRelease()));
    ASSERT_TRUE(updates.beginDetails());
    EXPECT_FALSE(updates.beginDetails());
    spawn(updates.check());
    drainEvents();
    fail(std::make_exception_ptr(platform::HttpError(platform::HttpError::Kind::socket)));
    EXPECT_TRUE(updates.release());
    EXPECT_TRUE(updates.error());
    // A check that finds nothing newer clears it even while the details are open.
    checkWith(answerWith(Json()));
    EXPECT_FALSE(updates.release());
}

TEST_F(Controller, DropsALateResultAndChecksAgainOnReturn) {
    spawn(updates.initialize());
    drainEvents();
    ASSERT_EQ(fetches.size(), 1u);
    leaveAndReturn(LifecycleState::paused);
    EXPECT_EQ(updates.generation(), 1);
    answer(answerWith(validRelease()));
    EXPECT_FALSE(updates.release());
    EXPECT_FALSE(updates.hasResult());
    // The check of the new generation has started by itself.
    ASSERT_EQ(fetches.size(), 1u);
    EXPECT_TRUE(updates.checking());
    answer(answerWith(validRelease()));
    EXPECT_TRUE(updates.release());
    EXPECT_TRUE(updates.canPromptAutomatically());
}

TEST_F(Controller, ChecksAgainOnlyAfterBeingAway) {
    checkWith(answerWith(Json()));
    updates.didChangeAppLifecycleState(LifecycleState::inactive);
    updates.didChangeAppLifecycleState(LifecycleState::resumed);
    drainEvents();
    EXPECT_TRUE(fetches.empty());
    EXPECT_EQ(updates.generation(), 0);
    for (const LifecycleState away :
         {LifecycleState::hidden, LifecycleState::paused, LifecycleState::detached}) {
        leaveAndReturn(away);
        ASSERT_EQ(fetches.size(), 1u);
        answer(answerWith(Json()));
    }
    EXPECT_EQ(updates.generation(), 3);
}

/// Stands in for the view's lifecycle.
struct FakeLifecycle {
    void report(LifecycleState next) {
        state = next;
        if (owner)
            listener(next);
    }

    std::optional<LifecycleState> state;
    QPointer<QObject> owner;
    std::function<void(LifecycleState)> listener;
};

TEST_F(Controller, FollowsTheLifecycleItObserves) {
    FakeLifecycle lifecycle;
    lifecycle.state = LifecycleState::hidden;
    AppUpdates observing(AppUpdates::Operations{
        .server = QUrl("https://updates.example.org"),
        .packageVersion =
            [] {
                return InstalledVersion{"1.1.6", 39};
            },
        .fetch =
            [this](QUrl address) {
                asked.push_back(address);
                fetches.emplace_back();
                return fetches.back().task();
            },
        .launch = [](QUrl) -> Task<bool> { co_return true; },
        .delay = [](std::chrono::milliseconds) { return Completer<>().task(); },
        .lifecycleState = [&] { return lifecycle.state; },
        .observeLifecycle =
            [&](QObject* owner, std::function<void(LifecycleState)> listener) {
                lifecycle.owner = owner;
                lifecycle.listener = std::move(listener);
            }});
    spawn(observing.initialize());
    drainEvents();
    answer(answerWith(validRelease()));
    // Started in the background, it offers nothing until it is looked at.
    EXPECT_FALSE(observing.canPromptAutomatically());
    lifecycle.report(LifecycleState::inactive);
    lifecycle.report(LifecycleState::resumed);
    drainEvents();
    EXPECT_TRUE(observing.canPromptAutomatically());
    lifecycle.report(LifecycleState::hidden);
    lifecycle.report(LifecycleState::resumed);
    drainEvents();
    EXPECT_EQ(observing.generation(), 1);
    EXPECT_EQ(fetches.size(), 1u);
    observing.dispose();
    lifecycle.report(LifecycleState::paused);
    lifecycle.report(LifecycleState::resumed);
    EXPECT_EQ(observing.generation(), 1);
}

TEST_F(Controller, PromptsOncePerGeneration) {
    checkWith(answerWith(validRelease()));
    EXPECT_TRUE(updates.claimAutomaticPrompt());
    EXPECT_FALSE(updates.claimAutomaticPrompt());
    // An automatic check of the same generation does not offer it again; a manual one does.
    checkWith(answerWith(validRelease()));
    EXPECT_FALSE(updates.canPromptAutomatically());
    checkWith(answerWith(validRelease()), true);
    EXPECT_TRUE(updates.claimAutomaticPrompt());
    // The next generation offers it again, but not in the background or while open by hand.
    leaveAndReturn();
    answer(answerWith(validRelease()));
    updates.didChangeAppLifecycleState(LifecycleState::inactive);
    EXPECT_FALSE(updates.canPromptAutomatically());
    updates.didChangeAppLifecycleState(LifecycleState::resumed);
    ASSERT_TRUE(updates.beginDetails());
    EXPECT_FALSE(updates.claimAutomaticPrompt());
    updates.endDetails();
    EXPECT_FALSE(updates.claimAutomaticPrompt());
    // Returning while the details are open uses up the prompt of the new generation too.
    ASSERT_TRUE(updates.beginDetails());
    leaveAndReturn();
    answer(answerWith(validRelease()));
    updates.endDetails();
    EXPECT_FALSE(updates.claimAutomaticPrompt());
}

TEST_F(Controller, OpensTheDownloadInTheBrowser) {
    checkWith(answerWith(validRelease()));
    spawn(updates.check());
    drainEvents();
    EXPECT_FALSE(await(updates.download()));
    EXPECT_TRUE(launched.empty());
    answer(answerWith(validRelease()));

    EXPECT_TRUE(await(updates.download()));
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(launched[0].toString(), "https://updates.example.org/v1/updates/windows/"
                                      "0f8e2c1a-9b3d-4e5f-8a7b-6c5d4e3f2a1b/file");
    EXPECT_FALSE(updates.busy());
    EXPECT_EQ(updates.stage(), UpdateStage::idle);

    launchOpens = false;
    EXPECT_FALSE(await(updates.download()));
    EXPECT_EQ(updates.error(), "Не удалось открыть скачивание — попробуйте ещё раз");
    EXPECT_TRUE(updates.release());
    EXPECT_FALSE(updates.busy());
}

TEST_F(Controller, AnnouncesNothingOnceDisposed) {
    spawn(updates.check());
    drainEvents();
    const int before = notifications;
    updates.dispose();
    answer(answerWith(validRelease()));
    EXPECT_EQ(notifications, before);
    EXPECT_FALSE(updates.release());
    EXPECT_FALSE(updates.beginDetails());
}

TEST(AppUpdatesService, OffersANewerReleaseAndOpensItsDownload) {
    TestService service;
    service.answer("/v1/updates/windows", answerWith(validRelease(40)));
    const ScopedFakeUrlOpener opener;
    AppUpdates::Operations operations = AppUpdates::serviceOperations();
    operations.server = QUrl(service.origin());
    AppUpdates updates(operations);
    await(updates.initialize());
    ASSERT_TRUE(updates.release()) << updates.error().value_or("").toStdString();
    EXPECT_EQ(updates.release()->version(), "1.2.0");
    EXPECT_TRUE(updates.claimAutomaticPrompt());
    EXPECT_FALSE(updates.claimAutomaticPrompt());
    ASSERT_TRUE(updates.beginDetails());
    EXPECT_TRUE(await(updates.download()));
    updates.endDetails();
    ASSERT_EQ(opener->requests.size(), 1u);
    EXPECT_EQ(opener->requests[0].toString(),
              service.origin() + "/v1/updates/windows/0f8e2c1a-9b3d-4e5f-8a7b-6c5d4e3f2a1b/file");
}

} // namespace
} // namespace veltram::test

// The check before a coach feature touches the device's journals, called from a page of its own:
// the answers that need no dialog. The claim dialog itself is driven from the plan tab
// (coach_plan_test.cpp).

#include "coach/coach_journal_binding.h"

#include "engine/ui/navigator.h"
#include "engine/ui/page_route.h"
#include "engine/ui/snack_bar.h"
#include "scopes/personal_sync_scope.h"
#include "sync/personal_sync.h"
#include "tests/support/fake_secure_store.h"
#include "tests/support/fake_timers.h"
#include "tests/support/scoped_record_scope.h"
#include "tests/support/temporary_app_paths.h"
#include "tests/support/test_service.h"
#include "tests/support/window_fixture.h"
#include "workspace/personal_workspace.h"

namespace veltram::test {
namespace {

using namespace engine;

class PrepareCoachJournalsTest : public WindowFixture {
protected:
    void TearDown() override {
        WindowFixture::TearDown();
        if (sync)
            sync->dispose();
        service.dropConnections();
    }

    void signIn(const QString& login) {
        const Json account = {{"login", login}, {"id", "i"}};
        service.answer("/v1/auth/login", {{"token", "t"}, {"account", account}});
        service.answer("/v1/me", {{"account", account}});
        await(backend.authenticate(AuthAction::login, "r", "password", {}, {}));
    }

    /// A page under the sync controller, as the application places every page.
    QWidget* pageUnderSync() {
        await(workspace.prepare());
        sync = std::make_unique<PersonalSync>(backend, workspace, [] { return true; });
        auto* scope = new PersonalSyncScope(*sync, nullptr);
        auto* messenger = new SnackBarMessenger(scope);
        scope->setChild(messenger);
        auto* root = new Navigator(messenger);
        messenger->setChild(root);
        root->push(std::make_unique<PageRoute>(keyed("page"), "/"));
        open(scope, {800, 600});
        return visible("page");
    }

    const QString blocked =
        "Не удалось открыть личные записи. Проверьте вход в профиль и повторите попытку.";
    TemporaryAppPaths paths;
    ScopedRecordScope recordScope;
    ScopedFakeSecureStore store;
    ScopedFakeTimers timers;
    TestService service;
    AppBackend backend{service.endpoint()};
    PersonalWorkspace workspace;
    std::unique_ptr<PersonalSync> sync;
};

TEST_F(PrepareCoachJournalsTest, WithoutASyncControllerThereIsNothingToClaim) {
    openPage(keyed("page"));
    EXPECT_TRUE(await(prepareCoachJournals(visible("page"))));
    EXPECT_FALSE(visible("bindCoachJournals"));
    EXPECT_EQ(coachJournalSession(visible("page")), CoachJournalSession{});
}

TEST_F(PrepareCoachJournalsTest, AnAccountWithoutALoginOrIdIsRefusedWithoutADialog) {
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"signed out", [] {}},
        {"a login of spaces", [this] { signIn("   "); }},
    };
    for (const auto& [what, arrange] : cases) {
        SCOPED_TRACE(what);
        arrange();
        QWidget* page = pageUnderSync();
        EXPECT_FALSE(await(prepareCoachJournals(page)));
        EXPECT_FALSE(visible("bindCoachJournals"));
        EXPECT_EQ(snackBar(), blocked);
        EXPECT_FALSE(workspace.owner());
        window.reset();
        sync->dispose();
        sync.reset();
    }
}

TEST_F(PrepareCoachJournalsTest, ThePageGoneMeanwhileAnswersFalse) {
    signIn("anna");
    QWidget* page = pageUnderSync();
    const Task<bool> preparing = prepareCoachJournals(page);
    ASSERT_TRUE(waitUntil([this] { return visible("bindCoachJournals") != nullptr; }));
    window.reset();
    EXPECT_FALSE(await(preparing));
    EXPECT_FALSE(workspace.owner());
}

} // namespace
} // namespace veltram::test

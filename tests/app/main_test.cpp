#include "app/main.h"

#include "app/shell/app_shell.h"
#include "engine/channels/messenger_pair.h"
#include "engine/ui/frame_scheduler.h"
#include "engine/view/run_app.h"
#include "tests/support/fake_secure_store.h"
#include "tests/support/scoped_record_scope.h"
#include "tests/support/widgets.h"

#include <QLineEdit>

namespace veltram::test {
namespace {

using namespace engine;

TEST(Main, StartsInRussianUnderTheOwnersScopeAndTakesOnlyASoleArgumentForALink) {
    const ScopedFakeSecureStore store;
    const QString link = "veltram://go/library";
    for (const auto& [arguments, section] : {std::pair(QStringList(), AppSection::news),
                                             {{link}, AppSection::library},
                                             {{link, link}, AppSection::news}}) {
        const ScopedRecordScope unprepared("locked");
        const MessengerPair messengers;
        const AppLaunch launch{EngineProject("data"), *messengers.app, [] { FAIL(); }};
        const auto app =
            launchApp(launch, [given = arguments](QStringList) { return main(given); });
        drainEvents();
        await(endOfFrame());

        const auto* shell = app->view()->findChild<AppShell*>();
        ASSERT_TRUE(shell);
        EXPECT_EQ(shell->section(), section) << arguments.size();
        EXPECT_EQ(activeRecordScope(), "");
    }
    EXPECT_EQ(QLocale().language(), QLocale::Russian);
    EXPECT_EQ(QLineEdit::tr("&Copy"), "&Копировать");
}

} // namespace
} // namespace veltram::test

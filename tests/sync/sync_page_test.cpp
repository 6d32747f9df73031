/*
 * Drives the personal sync page by clicks in a window, with a fake transport and a fake secure
 * store on either side of a PersonalSync. start() signs in, builds the sync object and opens the
 * page, so it has to run before a test touches sync. Local values are put straight into
 * store->records, while the "personal/sync" answer plays the cloud; a key that differs between the
 * two brings up the conflict stepper. The tests read the outcome from visible texts, object names,
 * the sync phase and the stored records.
 */
#include "sync/sync_page.h"

#include "energy/nutrition_sync_setting.h"
#include "engine/ui/accessibility.h"
#include "engine/ui/snack_bar.h"
#include "engine/ui/text.h"
#include "programs/program_sync_settings.h"
#include "references/lab_sync_setting.h"
#include "scopes/personal_sync_scope.h"
#include "sync/personal_sync.h"
#include "tests/support/fake_secure_store.h"
#include "tests/support/fake_timers.h"
#include "tests/support/fake_transport.h"
#include "tests/support/reader_sync_states.h"
#include "tests/support/scoped_record_scope.h"
#include "tests/support/temporary_app_paths.h"
#include "tests/support/window_fixture.h"

#include <QAbstractButton>

namespace veltram::test {
namespace {

using namespace engine;

class SyncPageTest : public WindowFixture {
protected:
    void start() {
        // As the features add the settings these pages show.
        addSyncSetting(std::make_shared<ProgramSyncSettings>());
        addSyncSetting(std::make_shared<NutritionSyncSetting>());
        addSyncSetting(std::make_shared<LabSyncSetting>());
        addReaderSyncStates();
        backend.transport.answer("logout", Json::object());
        // Revision 0 with no records stands for an account that has stored nothing, so switching
        // sync on can run straight to current. A test that wants a conflict sets another answer
        // for this path after start().
        backend.transport.answer("personal/sync",
                                 Json{{"revision", 0}, {"backups", Json::array()}});
        await(workspace.prepare());
        await(backend.initialize());
        backend.signIn("anna");
        sync.emplace(backend, workspace, [] { return true; });
        // The sync scope and the snack bar messenger sit above the navigator, so each route pushed
        // on it, the sync page included, is built beneath both.
        auto* scope = new PersonalSyncScope(*sync, nullptr);
        auto* messenger = new SnackBarMessenger;
        auto* root = new Navigator(messenger);
        messenger->setChild(root);
        scope->setChild(messenger);
        root->push(std::make_unique<PageRoute>(keyed("home"), "/"));
        open(scope, {800, 720});
        root->push(
            std::make_unique<PageRoute>([](QWidget*) { return buildSyncPage(); }, "personal-sync"));
        settle();
    }

    // The base teardown runs first, while the sync object that the page works with still exists.
    // The check covers a test that ended before start() filled the optional.
    void TearDown() override {
        WindowFixture::TearDown();
        if (sync)
            sync->dispose();
        clearSyncJournals();
    }

    ScopedRecordScope scope;
    ScopedFakeSecureStore store;
    TemporaryAppPaths paths;
    ScopedFakeTimers timers;
    FakeBackend backend;
    PersonalWorkspace workspace;
    // Declared after backend and workspace, from which it is built, so it is destroyed before
    // them.
    std::optional<PersonalSync> sync;
};

// Follows one full round: off, confirmed on, current, and confirmed off again.
TEST_F(SyncPageTest, SwitchesSyncOnAfterTheConfirmationAndShowsTheAgreement) {
    start();
    EXPECT_TRUE(findText(*window, "Записи на всех устройствах"));
    EXPECT_TRUE(findText(*window, "Что переносится"));
    EXPECT_TRUE(findText(*window, "Замеры, питание и расход энергии"));
    EXPECT_FALSE(visible("syncOff"));
    saveScreenshot("sync_page_off", *window);

    click(visible("syncNow"));
    settle();
    // visible() gives null for a missing widget, so a widget about to be clicked is asserted
    // first, which ends the test instead of clicking null.
    ASSERT_TRUE(visible("confirmSync"));
    EXPECT_TRUE(findText(*window, "Включить обмен?"));
    click(visible("confirmSync"));
    // The exchange finishes asynchronously. The wait is on the phase, and the settle() after it
    // lets the page catch up before its texts are read.
    EXPECT_TRUE(waitUntil([&] { return sync->phase() == SyncPhase::current; }));
    settle();
    EXPECT_TRUE(sync->enabled());
    EXPECT_TRUE(findText(*window, "Данные обновлены"));
    EXPECT_TRUE(findText(*window, "Без интернета можно продолжать вести дневники. Когда связь "
                                  "вернётся, приложение сверит записи."));
    ASSERT_TRUE(visible("syncOff"));
    ASSERT_TRUE(visible("athleteSync"));
    saveScreenshot("sync_page_current", *window);

    // Cancelling the athlete dialog leaves the switch as it was.
    click(visible("athleteSync"));
    settle();
    ASSERT_TRUE(visible("confirmAthleteSync"));
    click(visible("dialogCancel"));
    settle();
    EXPECT_FALSE(sync->athleteEnabled());

    // While sync is on, what it carries is a collapsed card.
    EXPECT_FALSE(findText(*window, "Замеры, питание и расход энергии"));
    // One button works both ways: the first click unfolds the card and the second folds it again.
    click(visible("syncContents"));
    settle();
    EXPECT_TRUE(findText(*window, "Замеры, питание и расход энергии"));
    click(visible("syncContents"));
    settle();
    EXPECT_FALSE(findText(*window, "Замеры, питание и расход энергии"));

    click(visible("syncOff"));
    settle();
    // The dialog for switching off uses the same object name for its confirm button as the one for
    // switching on.
    click(visible("confirmSync"));
    EXPECT_TRUE(waitUntil([&] { return sync->phase() == SyncPhase::off; }));
    settle();
    EXPECT_FALSE(visible("syncOff"));
}

// The page stays on the navigator after the session ends, but it must stop offering the exchange,
// which belonged to the account that left.
TEST_F(SyncPageTest, ASignOutTurnsThePageIntoANotice) {
    start();
    await(backend.logout());
    settle();
    EXPECT_TRUE(findText(*window, "Аккаунт изменился. Вернитесь в профиль."));
    EXPECT_FALSE(visible("syncNow"));
}

// The same key holds "0" on the device and "1" in the cloud, so the first exchange cannot pick a
// value and stops in the conflict phase.
TEST_F(SyncPageTest, TheStepperTakesTheChoiceAndSettlesTheConflict) {
    start();
    const QString diary = "veltram.nutrition.useDiary.v1";
    store->records[diary] = "0";
    // One answer serves the head and the read: revision 1 holds the other version.
    backend.transport.answer("personal/sync", Json{{"revision", 1},
                                                   {"backups", Json::array()},
                                                   {"records", Json{{diary.toStdString(), "1"}}}});
    click(visible("syncNow"));
    settle();
    click(visible("confirmSync"));
    EXPECT_TRUE(waitUntil([&] { return sync->phase() == SyncPhase::conflict; }));
    settle();
    EXPECT_TRUE(findText(*window, "Выберите версию записи"));
    EXPECT_TRUE(findText(*window, "Одну запись изменили на разных устройствах. Выберите, что "
                                  "сохранить для всех устройств."));
    EXPECT_FALSE(findText(*window, "Запись 1 из 1")) << "no counter for one conflict";
    EXPECT_FALSE(visible("syncNow"));
    ASSERT_TRUE(visible("applySyncChoice"));
    // Nothing is preselected: the apply button stays disabled until one of the two cards is
    // chosen, so no version can win by default.
    EXPECT_FALSE(visible("applySyncChoice")->isEnabled());
    saveScreenshot("sync_page_conflict", *window);

    click(visible("syncCloud"));
    settle();
    EXPECT_TRUE(visible("applySyncChoice")->isEnabled());
    click(visible("applySyncChoice"));
    EXPECT_TRUE(waitUntil([&] { return sync->phase() == SyncPhase::current; }));
    // Taking the cloud version must also overwrite the local "0", not just end the conflict.
    EXPECT_EQ(store->records[diary], "1");
}

// Both records differ, and the choices go local, then cloud, then back to turn the first into
// cloud. Both stored values must therefore end as the cloud's; a lost change of mind would leave
// "0" or "strength" in one of them.
TEST_F(SyncPageTest, TwoConflictsAreSettledOneAfterTheOtherAndKeepTheirChoices) {
    start();
    const QString diary = "veltram.nutrition.useDiary.v1";
    const QString goal = "veltram.athlete.goal.v1";
    store->records[diary] = "0";
    store->records[goal] = "strength";
    backend.transport.answer(
        "personal/sync",
        Json{{"revision", 1},
             {"backups", Json::array()},
             {"records", Json{{diary.toStdString(), "1"}, {goal.toStdString(), "weightLoss"}}}});
    click(visible("syncNow"));
    settle();
    click(visible("confirmSync"));
    EXPECT_TRUE(waitUntil([&] { return sync->phase() == SyncPhase::conflict; }));
    settle();
    EXPECT_TRUE(findText(*window, "Запись 1 из 2"));
    EXPECT_TRUE(findText(*window, "У нескольких записей есть разные версии. Сравните их по очереди "
                                  "и выберите, что сохранить на всех устройствах."));
    auto* apply = qobject_cast<QAbstractButton*>(visible("applySyncChoice"));
    ASSERT_TRUE(apply);
    // The button moves on while records remain and applies on the last one, so its text changes
    // from one step to the next.
    EXPECT_TRUE(findText(*window, "Дальше"));
    EXPECT_FALSE(apply->isEnabled());

    // The chosen card is the checked one of the two, as assistive technology is told.
    auto* local = qobject_cast<QAbstractButton*>(visible("syncLocal"));
    auto* cloud = qobject_cast<QAbstractButton*>(visible("syncCloud"));
    ASSERT_TRUE(local && cloud);
    EXPECT_EQ(accessibleRoleOf(local), QAccessible::RadioButton);
    click(local);
    settle();
    EXPECT_TRUE(local->isChecked());
    EXPECT_FALSE(cloud->isChecked());
    EXPECT_TRUE(apply->isEnabled());
    saveScreenshot("sync_page_two_conflicts", *window);
    // The label is remembered instead of a fixed name, so the test does not depend on which record
    // comes first.
    const QString first = qobject_cast<Text*>(visible("syncConflictLabel"))->text();

    click(apply);
    settle();
    EXPECT_TRUE(findText(*window, "Запись 2 из 2"));
    EXPECT_TRUE(findText(*window, "Применить выбор"));
    // Each record needs its own choice; the one made for the first does not enable the second.
    EXPECT_FALSE(visible("applySyncChoice")->isEnabled());
    click(visible("syncCloud"));
    settle();

    // Going back shows the first record with the choice already made.
    click(visible("previousSyncChoice"));
    settle();
    // After a step the widgets are looked up again by name, so the checks do not rest on pointers
    // taken before the page changed.
    EXPECT_EQ(qobject_cast<Text*>(visible("syncConflictLabel"))->text(), first);
    EXPECT_TRUE(qobject_cast<QAbstractButton*>(visible("syncLocal"))->isChecked());
    // A change of mind there is kept as well.
    click(visible("syncCloud"));
    settle();
    EXPECT_FALSE(qobject_cast<QAbstractButton*>(visible("syncLocal"))->isChecked());
    click(visible("applySyncChoice"));
    settle();
    // Stepping forward again finds the second record's choice still in place, so it can be applied
    // without another click on a card.
    EXPECT_TRUE(qobject_cast<QAbstractButton*>(visible("syncCloud"))->isChecked());
    click(visible("applySyncChoice"));
    EXPECT_TRUE(waitUntil([&] { return sync->phase() == SyncPhase::current; }));
    EXPECT_EQ(store->records[diary], "1");
    EXPECT_EQ(store->records[goal], "weightLoss");
}

} // namespace
} // namespace veltram::test

/*
 * Checks which page the workspace gate shows in place of its child: the application, the choice an
 * account makes about the journals on the device, or the locked page when records cannot be read.
 * The fixture wires a real workspace and PersonalSync to a fake backend and store. Tests then sign
 * in, click, and flip the store's failure switches. Results are read from the visible page, the
 * active record scope and the keys written to the store.
 */
#include "sync/workspace_gate.h"

#include "backend/service_origin.h"
#include "data/browser_records.h"
#include "engine/ui/buttons.h"
#include "engine/ui/flex.h"
#include "engine/ui/text.h"
#include "sync/personal_sync.h"
#include "tests/support/fake_secure_store.h"
#include "tests/support/fake_transport.h"
#include "tests/support/scoped_record_scope.h"
#include "tests/support/window_fixture.h"
#include "widgets/illustrated_icon/illustrated_icon.h"

#include <QApplication>

namespace veltram::test {
namespace {

using namespace engine;

// A claim writes the account's hash under the first key, and choosing a separate journal writes
// the second.
constexpr auto ownerKey = "veltram.sync.native.owner.v1";
constexpr auto separateKey = "veltram.sync.native.separate.v1";

class WorkspaceGateTest : public WindowFixture {
protected:
    // Ends with nobody signed in, so a test decides itself when the account appears and the gate
    // has to react.
    void start() {
        backend.transport.answer("logout", Json::object());
        await(workspace.prepare());
        await(backend.initialize());
        sync.emplace(backend, workspace, [] { return true; });
        auto* gate = new WorkspaceGate(*sync);
        gate->setChild(keyed("application")(gate));
        open(gate, {420, 720});
    }

    bool showing(const QString& key) const { return visible(key) != nullptr; }
    // Needs the widget to be on screen, since the pointer is used unchecked; showing() is the one
    // that copes with a missing widget.
    bool enabled(const QString& key) const { return visible(key)->isEnabled(); }
    /// The glyph that heads the page of that key.
    std::optional<Glyph> icon(const QString& key) const {
        // Only an icon 44 wide counts as the heading. If the icon found has another width, the
        // result is empty and the comparison with a glyph fails.
        const auto* drawn = visible(key)->findChild<IllustratedIcon*>();
        if (!drawn || drawn->width() != 44)
            return std::nullopt;
        return drawn->glyph();
    }

    ScopedRecordScope scope;
    ScopedFakeSecureStore store;
    FakeBackend backend;
    PersonalWorkspace workspace;
    std::optional<PersonalSync> sync;
};

TEST_F(WorkspaceGateTest, ShowsTheApplicationUntilAnAccountHasToChoose) {
    start();
    EXPECT_TRUE(showing("application"));
    backend.signIn("anna");
    settle();
    EXPECT_FALSE(showing("application"));
    EXPECT_TRUE(showing("chooseJournals"));
    EXPECT_TRUE(findText(*window, "Личные дневники"));
    EXPECT_EQ(icon("chooseJournals"), Glyph::personLock);
    EXPECT_TRUE(findText(
        *window, "Вы вошли как «anna». Если вы впервые пользуетесь этим устройством или делите "
                 "его с кем-то, начните с отдельного дневника. Старые записи сохранятся."));
    saveScreenshot("workspace_choice", *window);

    click(visible("separateLocalJournals"));
    settle();
    EXPECT_TRUE(showing("application"));
    EXPECT_FALSE(showing("chooseJournals"));
    // A separate journal gets a scope of its own, made from the service origin and the account id,
    // so its records stay apart from the unscoped ones.
    EXPECT_EQ(activeRecordScope(), readerHash(serviceOrigin(), "id-anna"));
    EXPECT_TRUE(store->records.contains(separateKey));
}

// Builds its own tree instead of calling start(), because the child needs a focusable button that
// holds the focus before the choice appears. Getting the focus back on that same button also shows
// that the gate kept its child while the choice covered it.
TEST_F(WorkspaceGateTest, TheChoiceTakesTheKeyboardAndGivesItBack) {
    backend.transport.answer("logout", Json::object());
    await(workspace.prepare());
    await(backend.initialize());
    sync.emplace(backend, workspace, [] { return true; });
    auto* gate = new WorkspaceGate(*sync);
    auto* signIn = new TextButton("Войти");
    signIn->setObjectName("accountSubmit");
    gate->setChild(new Column({signIn}));
    open(gate, {420, 720});
    signIn->setFocus();

    backend.signIn("anna");
    settle();
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "separateLocalJournals");
    click(visible("separateLocalJournals"));
    settle();
    EXPECT_EQ(QApplication::focusWidget(), signIn);
}

// With writes failing, the claim cannot be stored: the choice stays open, the message appears and
// the button is enabled again for another try. Changing the view drops the message.
TEST_F(WorkspaceGateTest, TheClaimViewClaimsAndAFailureIsShownUntilTheViewChanges) {
    start();
    backend.signIn("anna");
    settle();
    click(visible("switchJournalsView"));
    settle();
    EXPECT_TRUE(findText(*window, "Это ваши записи?"));
    EXPECT_TRUE(findText(*window, "Все записи, сделанные на устройстве без привязки к аккаунту, "
                                  "будут закреплены за «anna». После выхода они будут доступны "
                                  "только этому аккаунту."));
    store->failWrites = true;
    click(visible("claimLocalJournals"));
    settle();
    EXPECT_TRUE(showing("choiceFailed"));
    EXPECT_TRUE(enabled("claimLocalJournals"));
    click(visible("switchJournalsView"));
    settle();
    EXPECT_FALSE(showing("choiceFailed"));
    EXPECT_TRUE(showing("separateLocalJournals"));

    store->failWrites = false;
    click(visible("switchJournalsView"));
    settle();
    click(visible("claimLocalJournals"));
    settle();
    EXPECT_TRUE(showing("application"));
    // Claiming keeps the empty scope, because the unscoped records themselves now belong to the
    // account; only the owner hash is added.
    EXPECT_EQ(activeRecordScope(), "");
    EXPECT_EQ(store->records[ownerKey], readerHash(serviceOrigin(), "id-anna"));
}

TEST_F(WorkspaceGateTest, SigningOutFromTheChoiceShowsTheApplicationSignedOut) {
    start();
    backend.signIn("anna");
    settle();
    click(visible("choiceSignOut"));
    settle();
    EXPECT_TRUE(showing("application"));
    EXPECT_FALSE(backend.token());
    EXPECT_EQ(activeRecordScope(), "");
}

// The first account is left on the claim view, so the second would land there too if the gate did
// not go back to the first view.
TEST_F(WorkspaceGateTest, ANewAccountStartsTheChoiceAfresh) {
    start();
    backend.signIn("anna");
    settle();
    click(visible("switchJournalsView"));
    settle();
    backend.signIn("boris");
    settle();
    EXPECT_TRUE(showing("separateLocalJournals"));
    EXPECT_TRUE(findText(*window, "Личные дневники"));
}

TEST_F(WorkspaceGateTest, ALockedWorkspaceOffersToTryAgainAndToSignOutWithASession) {
    // Has to be set before start(), whose prepare() is what reads the store and locks the
    // workspace.
    store->failReads = true;
    start();
    EXPECT_TRUE(showing("lockedJournals"));
    EXPECT_FALSE(showing("application"));
    EXPECT_FALSE(showing("lockedSignOut")) << "no session is held";
    EXPECT_TRUE(findText(*window, "Не удалось открыть личные записи"));
    EXPECT_EQ(icon("lockedJournals"), Glyph::lock);
    ASSERT_TRUE(showing("lockedReason"));
    EXPECT_EQ(static_cast<Text*>(visible("lockedReason"))->text(), *workspace.failure());
    saveScreenshot("workspace_locked", *window);

    // The store still fails here, so the retry ends on the locked page again, now with a hint and
    // with the button ready for another try.
    click(visible("retryJournals"));
    settle();
    EXPECT_TRUE(showing("lockedHint"));
    EXPECT_TRUE(enabled("retryJournals"));

    // Neither the working store nor the sign-in unlocks anything alone. Sign-in just adds the
    // sign-out button, and the workspace opens on the next retry.
    store->failReads = false;
    backend.signIn("anna");
    settle();
    EXPECT_TRUE(showing("lockedSignOut"));
    click(visible("retryJournals"));
    settle();
    EXPECT_TRUE(showing("chooseJournals")) << "the account has yet to choose";
}

} // namespace
} // namespace veltram::test

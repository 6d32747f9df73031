/*
 * Two profile cards, for synchronization and for the coach's area, that push a placeholder page
 * when tapped. Each checks the account and the navigator at the tap, then reports the opened
 * screen to the usage analytics if they are bound, and then pushes a named route.
 */
#include "screens/profile_cards.h"

#include "engine/ui/navigator.h"
#include "engine/ui/page_route.h"
#include "scopes/personal_sync_scope.h"
#include "scopes/usage_scope.h"
#include "screens/tool_page.h"

namespace veltram {

using namespace engine;

PersonalSyncPanel::PersonalSyncPanel()
    : SectionCard({.title = "Синхронизация",
                   .subtitle = "Подключить другие устройства",
                   .glyph = Glyph::cloud,
                   .onTap = [this] { open(); }}) {
    setObjectName("personalSync");
}

// Needs a sync object in scope, a login and an account id. Being static, it can be asked about a
// context without a panel.
bool PersonalSyncPanel::available(const QWidget* context) {
    const PersonalSync* sync = PersonalSyncScope::maybeOf(context);
    return sync && sync->backend().login() && sync->backend().accountId();
}

void PersonalSyncPanel::open() {
    Navigator* navigator = Navigator::of(this);
    // Checked on the tap, because the session may have ended since the card was built.
    if (!available(this) || !navigator)
        return;
    // Missing analytics skip only the report; the page still opens.
    if (UsageAnalytics* usage = UsageScope::maybeOf(this))
        usage->openScreen(UsageScreen::sync, true);
    navigator->push(std::make_unique<PageRoute>(
        [](QWidget*) {
            return new PendingToolScreen("Синхронизация", "Подключить другие устройства");
        },
        "personal-sync"));
}

CoachProfileCard::CoachProfileCard(AppBackend& backend)
    : SectionCard({.title = "Кабинет тренера",
                   .subtitle = "Мои спортсмены и мой тренер",
                   .glyph = Glyph::people,
                   .onTap = [this] { open(); }}),
      m_backend(backend) {
    setObjectName("openCoach");
}

void CoachProfileCard::open() {
    Navigator* navigator = Navigator::of(this);
    // Signed in and having an account id are tested separately, and both must hold. A refused tap
    // returns before the report, so it is not counted as an opened screen.
    if (!m_backend.signedIn() || !m_backend.accountId() || !navigator)
        return;
    if (UsageAnalytics* usage = UsageScope::maybeOf(this))
        usage->openScreen(UsageScreen::coach, true);
    navigator->push(std::make_unique<PageRoute>(
        [](QWidget*) {
            return new PendingToolScreen("Кабинет тренера", "Мои спортсмены и мой тренер");
        },
        "coach"));
}

} // namespace veltram

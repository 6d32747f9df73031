#include "profile/profile_cards.h"

#include "engine/ui/navigator.h"
#include "engine/ui/page_route.h"
#include "scopes/personal_sync_scope.h"
#include "scopes/usage_scope.h"
#include "widgets/tool_page.h"

namespace veltram {

using namespace engine;

namespace {

/// Reports the screen, every time it opens, and opens its page over the card's navigator.
void openPage(const QWidget* card, UsageScreen screen, const QString& route, const QString& title,
              const QString& subtitle) {
    Navigator* navigator = Navigator::of(card);
    if (!navigator)
        return;
    if (UsageAnalytics* usage = UsageScope::maybeOf(card))
        usage->openScreen(screen, true);
    navigator->push(std::make_unique<PageRoute>(
        [title, subtitle](QWidget*) { return new PendingToolScreen(title, subtitle); }, route));
}

} // namespace

PersonalSyncPanel::PersonalSyncPanel()
    : SectionCard({.title = "Синхронизация",
                   .subtitle = "Подключить другие устройства",
                   .glyph = Glyph::cloud,
                   .onTap = [this] { open(); }}) {
    setObjectName("personalSync");
}

bool PersonalSyncPanel::available(const QWidget* context) {
    const SyncStatus* sync = PersonalSyncScope::maybeOf(context);
    return sync && sync->backend().login() && sync->backend().accountId();
}

void PersonalSyncPanel::open() {
    if (available(this))
        openPage(this, UsageScreen::sync, "personal-sync", "Синхронизация",
                 "Подключить другие устройства");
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
    if (m_backend.signedIn() && m_backend.accountId())
        openPage(this, UsageScreen::coach, "coach", "Кабинет тренера",
                 "Мои спортсмены и мой тренер");
}

} // namespace veltram

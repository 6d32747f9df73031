#include "profile/profile_cards.h"

#include "coach/coach_views.h"
#include "engine/ui/navigator.h"
#include "engine/ui/text_scaler.h"
#include "platform/service.h"
#include "scopes/personal_sync_scope.h"
#include "scopes/usage_scope.h"
#include "widgets/tool_opening.h"

#include <QShowEvent>

namespace veltram {

using namespace engine;

namespace {

/// Reports the tool's screen, every time it opens, and opens its page over the card's navigator.
void openPage(const QWidget* card, const QString& route) {
    const Tool* tool = applicationTools().route(route);
    if (!tool || !Navigator::of(card))
        return;
    if (UsageAnalytics* usage = UsageScope::maybeOf(card); usage && tool->usage)
        usage->openScreen(*tool->usage, true);
    pushTool(card, route);
}

} // namespace

PersonalSyncPanel::PersonalSyncPanel()
    : SectionCard({.title = "Синхронизация",
                   .subtitle = "Подключить другие устройства",
                   .glyph = Glyph::cloud,
                   .onTap = [this] { open(); },
                   .subtitleInAccent = true}) {
    setObjectName("personalSync");
}

bool PersonalSyncPanel::available(const QWidget* context) {
    const SyncStatus* sync = PersonalSyncScope::maybeOf(context);
    return sync && sync->backend().login() && sync->backend().accountId();
}

void PersonalSyncPanel::showEvent(QShowEvent* event) {
    SectionCard::showEvent(event);
    if (m_watching)
        return;
    if (SyncStatus* sync = PersonalSyncScope::maybeOf(this)) {
        m_watching = true;
        sync->addListener(this, [this] { refresh(); });
        refresh();
    }
}

void PersonalSyncPanel::refresh() {
    const SyncStatus* sync = PersonalSyncScope::maybeOf(this);
    if (!sync)
        return;
    const SyncPhase phase = sync->phase();
    QString status = syncPhaseTitle(phase);
    if (phase == SyncPhase::current && sync->syncedAt())
        status = "Обновлено · " + syncDateLabel(*sync->syncedAt());
    else if (phase == SyncPhase::off)
        status = "Подключить другие устройства";
    const ColorScheme& scheme = colorScheme();
    QColor accent = scheme.primary;
    if (phase == SyncPhase::current)
        accent = scheme.tertiary.isValid() ? scheme.tertiary : scheme.secondary;
    else if (phase == SyncPhase::failed)
        accent = scheme.error;
    else if (phase == SyncPhase::pending || phase == SyncPhase::checking)
        accent = scheme.secondary;
    const bool narrow = width() > 0 && window()->width() < 290 * textScaler().factor();
    setTexts(narrow ? "Обмен данными" : "Синхронизация", status,
             phase == SyncPhase::current ? Glyph::cloud : Glyph::devices, accent);
}

void PersonalSyncPanel::open() {
    if (available(this))
        openPage(this, "personal-sync");
}

CoachProfileCard::CoachProfileCard(AppBackend& backend)
    : SectionCard({.title = "Кабинет тренера",
                   .subtitle = "Мои спортсмены и мой тренер",
                   .glyph = Glyph::people,
                   .onTap = [this] { open(); }}),
      m_backend(backend) {
    setObjectName("openCoach");
}

/// The cabinet is bound to the account signed in at the tap, and opens only for one.
void CoachProfileCard::open() {
    const CoachApi api(m_backend);
    if (!api.valid() || !Navigator::of(this))
        return;
    if (UsageAnalytics* usage = UsageScope::maybeOf(this))
        usage->openScreen(UsageScreen::coach, true);
    platform::service<CoachViews>().openCabinet(this, api);
}

} // namespace veltram

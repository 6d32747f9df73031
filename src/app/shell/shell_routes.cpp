// The operations of the shell that take the user somewhere: links, section pages, going back.

#include "app/mobile_back.h"
#include "app/shell/app_shell.h"
#include "engine/ui/alert_dialog.h"
#include "engine/ui/buttons.h"
#include "engine/ui/dialog_route.h"
#include "engine/ui/frame_scheduler.h"
#include "engine/ui/page_route.h"
#include "scopes/usage_scope.h"
#include "screens/calculators_screen.h"
#include "screens/consumption_screen.h"
#include "screens/dosage_parameters_screen.h"
#include "screens/material_screen.h"
#include "screens/section_page.h"
#include "screens/tool_page.h"
#include "screens/useful_screen.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QScopeGuard>

namespace veltram {
namespace {

using namespace engine;

/// The section that a destination belongs to.
AppSection sectionOf(NewsDestination destination) {
    switch (destination) {
    case NewsDestination::news:
        return AppSection::news;
    case NewsDestination::library:
        return AppSection::library;
    default:
        return AppSection::useful;
    }
}

/// The calculators section's pages by name: a tool reports its opening, anything else is the
/// section's home.
std::unique_ptr<Route> calculatorRoute(const Navigator* navigator, const QString& name) {
    struct Tool {
        QString name;
        UsageScreen usage;
        WidgetBuilder build;
    };
    static const std::vector<Tool> tools = {
        {"/consumption", UsageScreen::consumption, [](QWidget*) { return new ConsumptionScreen; }},
        {"/elimination", UsageScreen::elimination,
         [](QWidget*) {
             return new PendingToolScreen("Выведение препарата",
                                          "Расчётный остаток и дневник препаратов");
         }},
        {"/peptides", UsageScreen::peptides,
         [](QWidget*) {
             return new PendingToolScreen("Калькулятор пептидов", "Дневник введений и график");
         }},
        {"/dosage", UsageScreen::dosage, [](QWidget*) { return new DosageParametersScreen; }},
    };
    const auto tool = std::ranges::find(tools, name, &Tool::name);
    if (tool == tools.end())
        return std::make_unique<PageRoute>([](QWidget*) { return new CalculatorsScreen; }, name);
    if (UsageAnalytics* usage = UsageScope::maybeOf(navigator))
        usage->openScreen(tool->usage);
    return std::make_unique<PageRoute>(tool->build, name);
}

QWidget* exitDialog(const TypedRoute<bool>& route) {
    auto* leave = new FilledButton("Выйти", route.closing(true));
    leave->setObjectName("exitApplication");
    return new AlertDialog({.title = "Выйти из приложения?",
                            .actions = {new TextButton("Остаться", route.closing(false)), leave}});
}

} // namespace

void AppShell::receiveLink(const NewsLink& link) {
    m_pendingLink = link;
    scheduleLink();
}

/// A link from outside waits until the user is there to see it and no dialog is in the way.
void AppShell::scheduleLink() {
    const auto canOpenLink = [this] { return m_pendingLink && m_observer.canInterrupt(); };
    if (!canOpenLink())
        return;
    afterNextFrame(this, [this, canOpenLink] {
        if (canOpenLink())
            spawn(openLink(*std::exchange(m_pendingLink, std::nullopt)));
    });
}

/// A library material with an id opens on a page of its own over the library section; publications
/// and tools have no pages of their own yet, so their links lead to their section.
Task<bool> AppShell::openLink(NewsLink link) {
    co_await select(sectionOf(link.destination()));
    if (link.destination() == NewsDestination::library && link.id()) {
        AppBackend& backend = m_backend;
        const MaterialScreen::Options options{.id = *link.id()};
        Navigator::rootOf(this)->push(std::make_unique<PageRoute>(
            [&backend, options](QWidget*) { return new MaterialScreen(backend, options); },
            "material"));
    }
    co_return true;
}

void AppShell::openNews(const QString& publicationId) {
    if (const auto link = NewsLink::create(nameOf(NewsDestination::news), publicationId))
        afterNextFrame(this, [this, link] { spawn(openLink(*link)); });
}

void AppShell::openTool(UsageScreen screen) {
    m_usage->openScreen(screen, true);
}

void AppShell::resumeWorkout() {
    if (m_live.editor() && m_live.inShell())
        m_live.showUseful();
}

/// The pages opened from such a section stay inside it, with the navigation beside them.
Navigator* AppShell::buildSectionNavigator(AppSection section, QWidget* parent) {
    auto* navigator = new Navigator(parent);
    if (section == AppSection::calculators) {
        navigator->start(
            [navigator](const QString& name) { return calculatorRoute(navigator, name); });
        return navigator;
    }
    if (section == AppSection::useful) {
        navigator->start([this](const QString& name) {
            return std::make_unique<PageRoute>(
                [this](QWidget*) {
                    return new UsefulScreen([this](UsageScreen screen) { openTool(screen); });
                },
                name);
        });
        return navigator;
    }
    navigator->start([section](const QString& name) {
        return std::make_unique<PageRoute>([section](QWidget*) { return new SectionPage(section); },
                                           name);
    });
    return navigator;
}

Navigator* AppShell::currentSectionNavigator() const {
    if (section() == AppSection::calculators)
        return m_calculators;
    return section() == AppSection::useful ? m_useful : nullptr;
}

/// A request to go back that has found no page or dialog over the shell.
bool AppShell::handleBack() {
    if (usesPhoneBackNavigation(this)) {
        spawn(phoneBack(true));
        return true;
    }
    Navigator* const navigator = currentSectionNavigator();
    return navigator && navigator->maybePop();
}

Task<> AppShell::phoneBack(bool askExit) {
    if (m_backPending || !Route::of(this)->isCurrent())
        co_return;
    const QPointer self(this);
    m_backPending = true;
    const auto finish = qScopeGuard([&self] {
        if (self)
            self->m_backPending = false;
    });

    if (QGuiApplication::inputMethod()->isVisible()) {
        Route::of(this)->setFocus();
        co_return;
    }
    if (Navigator* navigator = currentSectionNavigator(); navigator && navigator->maybePop())
        co_return;
    while (!m_history.empty()) {
        const AppSection previous = m_history.back();
        m_history.pop_back();
        if (previous != section())
            co_return co_await select(previous, false);
    }
    if (askExit) {
        const auto answer = co_await guarded(this, showDialog<bool>(this, exitDialog).result());
        if (answer == true)
            window()->close();
    }
}

} // namespace veltram

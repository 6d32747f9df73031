// The operations of the shell that take the user somewhere: links, section pages, going back.

#include "app/mobile_back.h"
#include "app/shell/app_shell.h"
#include "calculators/calculators_screen.h"
#include "engine/runtime/errors.h"
#include "engine/ui/alert_dialog.h"
#include "engine/ui/buttons.h"
#include "engine/ui/dialog_route.h"
#include "engine/ui/frame_scheduler.h"
#include "engine/ui/page_route.h"
#include "engine/ui/snack_bar.h"
#include "library/library_screen.h"
#include "news/material_screen.h"
#include "news/news_screen.h"
#include "scopes/usage_scope.h"
#include "useful/section_page.h"
#include "useful/start_guide.h"
#include "useful/useful_screen.h"
#include "widgets/tool_opening.h"
#include "widgets/tool_page.h"
#include "workouts/workout_launch.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QScopeGuard>

namespace veltram {
namespace {

using namespace engine;

/// The section of a destination that has one.
AppSection sectionOf(NewsDestination destination) {
    return destination == NewsDestination::news ? AppSection::news : AppSection::library;
}

/// The calculators section's pages by name: a tool reports its opening, anything else is the
/// section's home.
std::unique_ptr<Route> calculatorRoute(const Navigator* navigator, const QString& name) {
    const Tool* tool = applicationTools().route(name);
    if (!tool || tool->section != AppSection::calculators)
        return std::make_unique<PageRoute>([](QWidget*) { return new CalculatorsScreen; }, name);
    if (UsageAnalytics* usage = UsageScope::maybeOf(navigator); usage && tool->usage)
        usage->openScreen(*tool->usage);
    return std::make_unique<PageRoute>([build = tool->build](QWidget*) { return build(); }, name);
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

/// A link from outside waits until the user is there to see it and no dialog is in the way; only
/// the latest one waits. It is tried again at every change of the top route and every return.
void AppShell::scheduleLink() {
    const auto canOpenLink = [this] { return m_pendingLink && m_observer.canInterrupt(); };
    if (m_linkScheduled || !canOpenLink())
        return;
    m_linkScheduled = true;
    afterNextFrame(this, [this, canOpenLink] {
        m_linkScheduled = false;
        if (canOpenLink())
            spawn(openLink(*std::exchange(m_pendingLink, std::nullopt)));
    });
}

/// False only when the shell has gone before it could open anything.
Task<bool> AppShell::openLink(NewsLink link) {
    const NewsDestination destination = link.destination();
    const bool section =
        destination == NewsDestination::news || destination == NewsDestination::library;
    // Over a page of its own the section opens as a page too, so that the way back stays.
    if (section && !link.id() && Route::of(this)->isCurrent()) {
        co_await select(sectionOf(destination));
        co_return true;
    }
    const QPointer self(this);
    if (destination == NewsDestination::library && link.id()) {
        // A material is read under the account, so the stored session must be confirmed first.
        co_await m_backend.initialize();
        if (!self)
            co_return false;
    }
    auto [page, screen] = linkPage(link);
    if (!page)
        co_return true;
    if (screen)
        openTool(*screen);
    m_navigator.push(std::make_unique<PageRoute>(std::move(page)));
    co_return true;
}

std::pair<WidgetBuilder, std::optional<UsageScreen>> AppShell::linkPage(const NewsLink& link) {
    const std::optional<QString>& id = link.id();
    switch (link.destination()) {
    case NewsDestination::library:
        if (id) {
            return {[this, id = *id](QWidget*) {
                        return new MaterialScreen(m_backend, {.id = id, .library = true});
                    },
                    UsageScreen::library};
        }
        return {[this](QWidget*) { return new SensitivePage({}, new LibraryScreen(m_backend)); },
                UsageScreen::library};
    case NewsDestination::news:
        if (id) {
            return {[this, id = *id](QWidget*) {
                        return new MaterialScreen(m_backend, {.id = id, .newsCache = &m_newsCache});
                    },
                    UsageScreen::news};
        }
        return {[this](QWidget*) {
                    auto* news = new NewsScreen(m_backend, m_newsPush, m_newsCache,
                                                [this] { spawn(openStartGuide()); });
                    return new SensitivePage({}, news);
                },
                UsageScreen::news};
    default:
        break;
    }
    const Tool* tool = applicationTools().link(link.destination());
    if (!tool)
        return {};
    return {[build = tool->build](QWidget*) { return build(); }, tool->usage};
}

/// A publication from the news push service, over whatever is open.
void AppShell::openNews(const QString& publicationId) {
    afterNextFrame(this, [this, publicationId] {
        spawn(select(AppSection::news));
        m_navigator.push(std::make_unique<PageRoute>([this, publicationId](QWidget*) {
            return new MaterialScreen(m_backend, {.id = publicationId, .newsCache = &m_newsCache});
        }));
    });
}

void AppShell::openTool(UsageScreen screen) {
    m_usage->openScreen(screen, true);
}

Task<> AppShell::openStartGuide() {
    if (m_guideOpen)
        co_return;
    m_guideOpen = true;
    const QPointer self(this);
    const auto finish = qScopeGuard([&self] {
        if (self)
            self->m_guideOpen = false;
    });
    const auto chosen = co_await guarded(this, showStartGuide(this));
    m_guideOpen = false;
    if (!chosen)
        co_return;
    const Tool tool = *chosen;
    co_await select(tool.section);
    if (self && !tool.route.isEmpty())
        openGuideTool(tool);
}

/// Inside the section where there is its navigator, so the navigation stays beside the tool.
void AppShell::openGuideTool(const Tool& tool) {
    Navigator* navigator = m_useful ? m_useful : &m_navigator;
    if (tool.usage)
        openTool(*tool.usage);
    navigator->push(
        std::make_unique<PageRoute>([build = tool.build](QWidget*) { return build(); }));
}

/// The workout dock's way back into the workout: its editor, or the section where it is open.
Task<> AppShell::resumeWorkout() {
    if (m_resuming)
        co_return;
    if (m_live.editor()) {
        if (m_live.inShell())
            m_live.showUseful();
        co_return;
    }
    const auto draft = m_live.draft();
    if (!draft && !m_live.draftUnreadable())
        co_return;
    m_resuming = true;
    const QPointer self(this);
    const WorkoutLaunch launch{.resumeOnly = true};
    try {
        if (draft) {
            const auto opening = openWorkoutEditor(this, *draft, launch);
            co_await opening;
        } else {
            const auto offer = offerDamagedDraftAside(this, m_live.journal());
            if (co_await offer == DamagedDraft::notDamaged && self)
                showSnackBar(this, "Не удалось открыть тренировку. Попробуйте ещё раз");
        }
    } catch (const Error&) {
        if (self)
            showSnackBar(this, "Не удалось открыть тренировку. Попробуйте ещё раз");
    }
    if (!self)
        co_return;
    m_resuming = false;
    spawn(m_live.refresh());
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

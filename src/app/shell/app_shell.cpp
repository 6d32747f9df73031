#include "app/shell/app_shell.h"

#include "app/mobile_back.h"
#include "app/shell/section_pages.h"
#include "app/shell/shell_frame.h"
#include "engine/runtime/async.h"
#include "engine/ui/dialog_route.h"
#include "engine/ui/frame_scheduler.h"
#include "engine/ui/snack_bar.h"
#include "library/library_screen.h"
#include "navigation/navigation_settings.h"
#include "news/news_screen.h"
#include "news/news_share_card.h"
#include "news/notification_setup_dialog.h"
#include "news/publication_feed_view.h"
#include "profile/profile_screen.h"
#include "scopes/news_actions.h"
#include "scopes/usage_scope.h"
#include "shops/shops_screen.h"
#include "updates/update_card.h"
#include "updates/update_details.h"
#include "useful/section_page.h"
#include "workouts/workout_dock.h"

#include <QApplication>

namespace veltram {
namespace {

using namespace engine;

UsageScreen usageScreenOf(AppSection section) {
    constexpr std::array screens = {UsageScreen::news,        UsageScreen::library,
                                    UsageScreen::calculators, UsageScreen::useful,
                                    UsageScreen::shops,       UsageScreen::profile};
    return screens[indexOf(section)];
}

std::unique_ptr<UsageAnalytics> usageThrough(AppBackend& backend) {
    return std::make_unique<UsageAnalytics>(
        [&backend](Json body) { return backend.sendUsageEvents(std::move(body)); });
}

} // namespace

AppShell::AppShell(Options options, QWidget* route)
    : SingleChild(route), m_backend(options.backend), m_newsPush(options.newsPush),
      m_newsCache(options.newsCache), m_updates(options.updates), m_observer(options.observer),
      m_navigator(*Navigator::rootOf(route)), m_section(options.section),
      m_usage(options.usage ? std::move(options.usage) : usageThrough(m_backend)),
      m_prompts(m_observer, m_updates,
                {.shouldOfferNotifications = [this] { return m_setup.shouldOffer(); },
                 .showNotificationSetup =
                     [this] { return showNotificationSetup(this, m_newsPush, m_setup); },
                 .showUpdateDetails = [this] { return showUpdateDetails(this, m_updates); }}) {
    connect(&Lifecycle::instance(), &Lifecycle::stateChanged, this, &AppShell::lifecycleChanged);
    startLiveWorkout();
    startUsage();
    m_newsPush.setOpenNews(this, [this](const QString& id) { openNews(id); });
    m_newsPush.initialize();
    bindNavigator(true);
    buildContent();

    m_observer.routeChanged = [this] { routeChanged(); };
    m_observer.sectionPageOpen = [this] {
        return m_calculators->canPop() || (m_useful && m_useful->canPop());
    };
    Route::of(this)->addPopGuard(this, [this] { return handleBack(); });
    spawn(m_prompts.checkNotificationSetup());

    // Whatever may reach for the network or the key store waits until there is something to see.
    afterNextFrame(this, [this] {
        spawn(m_backend.initialize());
        spawn(m_updates.initialize());
        m_links.listen([this](const NewsLink& link) { receiveLink(link); });
    });
    if (const auto link = NewsLink::parse(options.startLink))
        receiveLink(*link);
}

AppShell::~AppShell() {
    m_observer.routeChanged = nullptr;
    m_observer.sectionPageOpen = nullptr;
    m_live.removeListeners(this);
    // The pages go first, at once: they may still use the services that follow them.
    delete child();
    bindNavigator(false);
    m_live.dispose();
    m_backend.detachUsage(m_usage.get());
    m_usage->dispose();
}

Task<> AppShell::select(AppSection section, bool remember) {
    if (section == AppSection::shops && section != this->section()) {
        const bool confirmed = co_await confirmShops();
        if (!confirmed)
            co_return;
    } else if (m_shopsDialog) {
        m_shopsDialog->close();
    }

    if (section != this->section()) {
        if (remember && usesPhoneBackNavigation(this))
            m_history.push_back(this->section());
        else if (remember)
            m_history.clear();
        m_usage->openScreen(usageScreenOf(section));
    }
    if (section == AppSection::library || section == AppSection::profile)
        refreshAccount();
    if (QWidget* focused = window()->focusWidget();
        focused && focused->testAttribute(Qt::WA_InputMethodEnabled))
        m_navigator.topRoute()->setFocus();
    m_section.setValue(section);
}

/// False also while an earlier request is still asking. Ends quietly when the shell has gone
/// meanwhile, and with it whatever awaits it.
Task<bool> AppShell::confirmShops() {
    if (m_shopsDialog && m_shopsDialog->isActive())
        co_return false;
    const auto dialog = showDialog<bool>(
        this, [](const TypedRoute<bool>& route) { return new ShopEntryDialog(route); });
    m_shopsDialog = dialog.get();
    const auto answer = co_await guarded(this, dialog.result());
    co_return answer == true;
}

void AppShell::resizeEvent(QResizeEvent* event) {
    SingleChild::resizeEvent(event);
    updatePages();
    m_backSwipe->setOnBack(usesPhoneBackNavigation(this)
                               ? std::function<void()>([this] { spawn(phoneBack(false)); })
                               : nullptr);
}

void AppShell::buildContent() {
    m_pages = new SectionPages(
        [this](AppSection section, QWidget* parent) { return buildPage(section, parent); });
    m_dock = new WorkoutDock(m_live, [this] { spawn(resumeWorkout()); });
    auto* content = new Column({expanded(m_pages), m_dock});
    content->setObjectName("sectionContent");
    m_frame = new ShellFrame({m_section, [this](AppSection section) { spawn(select(section)); }},
                             content, [this] { spawn(openStartGuide()); });
    m_frame->setTodayShortcut(
        [this](bool compact) { return new TodayShortcut(m_backend, compact, true); });
    m_backSwipe = new MobileBackSwipe(nullptr, m_frame);
    setChild(m_backSwipe);
    if (auto* messenger = SnackBarMessenger::of(this)) {
        messenger->keepAbove(m_frame->bottomBar());
        messenger->keepAbove(m_dock);
    }

    // Links and the workout dock push pages into these two before they are ever visited.
    m_pages->ensurePage(AppSection::calculators);
    m_pages->ensurePage(AppSection::useful);
    m_section.watch(m_pages, [this](AppSection section) {
        m_pages->showSection(section);
        updatePages();
        updateWorkoutLayout();
    });
}

QWidget* AppShell::buildPage(AppSection section, QWidget* parent) {
    switch (section) {
    case AppSection::news:
        return m_news = new NewsScreen(m_backend, m_newsPush, m_newsCache,
                                       [this] { spawn(openStartGuide()); });
    case AppSection::library:
        return m_library = new LibraryScreen(m_backend);
    case AppSection::calculators:
        return m_calculators = buildSectionNavigator(section, parent);
    case AppSection::useful:
        if (Theme::current().platform == TargetPlatform::windows)
            return m_useful = buildSectionNavigator(section, parent);
        break;
    case AppSection::shops:
        // The shops page lists its shops in the news list's view, drawing them itself.
        return new ShopsScreen(m_backend, [this](ServerContent& content, ShopsShowcase showcase) {
            return new PublicationFeedView(content, m_backend, nullptr, std::move(showcase));
        });
    case AppSection::profile:
        return new ProfileScreen({.backend = m_backend,
                                  .navigationCard = [] { return new NavigationSettingsButton; },
                                  .updateCard = [this] { return new UpdateCard(m_updates); },
                                  .usage = m_usage.get()});
    }
    return new SectionPage(section);
}

void AppShell::updatePages() {
    if (m_news) {
        m_news->setActive(section() == AppSection::news);
        m_news->setShowToday(isWideShell(width()));
    }
    if (m_library)
        m_library->setActive(section() == AppSection::library);
    m_dock->setInUseful(section() == AppSection::useful);
}

void AppShell::startLiveWorkout() {
    m_live.showUseful = [this] { spawn(select(AppSection::useful)); };
    m_live.showNews = [this] { spawn(select(AppSection::news)); };
    m_live.sectionNavigator = [this] { return m_useful; };
    m_live.addListener(this, [this] { updateWorkoutLayout(); });
    m_live.start();
}

void AppShell::startUsage() {
    m_backend.setUsage(m_usage.get());
    m_usage->openScreen(usageScreenOf(section()));
    const auto state = Lifecycle::instance().state();
    if (!state || state == LifecycleState::resumed || state == LifecycleState::inactive)
        m_usage->foreground();
    spawn(m_usage->initialize());
}

void AppShell::bindNavigator(bool bound) {
    const NewsActions::Handler handler = [this](const NewsLink& link) { return openLink(link); };
    NewsActions::bind(m_navigator, bound ? handler : nullptr);
    NewsActions::bindShare(m_navigator,
                           bound ? NewsActions::ShareHandler(showPublicationCard) : nullptr);
    UsageScope::bind(m_navigator, bound ? m_usage.get() : nullptr);
    LiveWorkout::bind(m_navigator, bound ? &m_live : nullptr);
}

/// A failure is not the shell's to show: the client keeps it as its `reason`.
void AppShell::refreshAccount() {
    if (m_backend.token())
        spawn(ignoringFailure(m_backend.refreshAccount()));
}

void AppShell::updateWorkoutLayout() {
    if (m_frame) {
        m_frame->setFocusMode(section() == AppSection::useful && m_live.editor() && m_live.inShell()
                              && m_live.focus());
    }
}

void AppShell::lifecycleChanged(LifecycleState state) {
    switch (state) {
    case LifecycleState::resumed:
        m_live.tick();
        m_usage->foreground();
        routeChanged();
        refreshAccount();
        break;
    case LifecycleState::inactive:
        break;
    case LifecycleState::hidden:
    case LifecycleState::paused:
    case LifecycleState::detached:
        m_usage->background();
        break;
    }
}

void AppShell::routeChanged() {
    scheduleLink();
    m_prompts.schedulePrompt();
}

} // namespace veltram

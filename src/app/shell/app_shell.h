#pragma once

#include "app/shell/android_news_links.h"
#include "app/shell/app_dialog_observer.h"
#include "app/shell/automatic_prompts.h"
#include "engine/ui/lifecycle.h"
#include "engine/ui/single_child.h"
#include "news/news_push_service.h"
#include "news/notification_setup.h"
#include "news/public_news_cache.h"
#include "routes/app_section.h"
#include "routes/tool_registry.h"
#include "useful/useful_screen.h"
#include "workouts/live_workout.h"

namespace veltram {

class LibraryScreen;
class MobileBackSwipe;
class NewsScreen;
class SectionPages;
class ShellFrame;
class WorkoutDock;

/// The home page of the application: the six sections, the rules for switching between them, and
/// the services that last as long as one account's records are shown.
class AppShell : public engine::SingleChild {
    Q_OBJECT

public:
    /// What is given by reference outlives the shell.
    struct Options {
        AppBackend& backend;
        NewsPushService& newsPush;
        PublicNewsCache& newsCache;
        AppUpdates& updates;
        AppDialogObserver& observer;
        AppSection section = AppSection::news;
        std::optional<QString> startLink;
        /// Null for the usual analytics, which report through `backend`.
        std::unique_ptr<UsageAnalytics> usage;
    };

    /// `route` is the first route of the root navigator.
    AppShell(Options options, QWidget* route);
    ~AppShell() override;

    AppSection section() const { return m_section.value(); }

    /// Switches to a section, the shops only after the user has confirmed their age. `remember`
    /// lets a phone's back gesture return to the section that is left.
    Task<> select(AppSection section, bool remember = true);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // app_shell.cpp
    void buildContent();
    QWidget* buildPage(AppSection section, QWidget* parent);
    void updatePages();
    void startLiveWorkout();
    void startUsage();
    void bindNavigator(bool bound);
    Task<bool> confirmShops();
    void refreshAccount();
    void updateWorkoutLayout();
    void lifecycleChanged(engine::LifecycleState state);
    void routeChanged();

    // shell_routes.cpp
    void receiveLink(const NewsLink& link);
    void scheduleLink();
    Task<bool> openLink(NewsLink link);
    /// The page that a link leads to when it does not only select a section.
    /// The page of a link and the use it reports; no page for a tool that is not registered.
    std::pair<engine::WidgetBuilder, std::optional<UsageScreen>> linkPage(const NewsLink& link);
    void openNews(const QString& publicationId);
    Task<> openStartGuide();
    /// Opens one of the main athlete tools on the useful section's navigator.
    void openGuideTool(const Tool& tool);
    Task<> resumeWorkout();
    /// Reports a tool as opened, every time it is.
    void openTool(UsageScreen screen);
    engine::Navigator* buildSectionNavigator(AppSection section, QWidget* parent);
    engine::Navigator* currentSectionNavigator() const;
    bool handleBack();
    Task<> phoneBack(bool askExit);

    AppBackend& m_backend;
    NewsPushService& m_newsPush;
    PublicNewsCache& m_newsCache;
    AppUpdates& m_updates;
    AppDialogObserver& m_observer;
    engine::Navigator& m_navigator;

    engine::ValueNotifier<AppSection> m_section;
    std::unique_ptr<UsageAnalytics> m_usage;
    LiveWorkout m_live;
    AndroidNewsLinks m_links;
    NotificationSetup m_setup;
    AutomaticPrompts m_prompts;

    std::optional<NewsLink> m_pendingLink;
    // Marks of work under way, during which a second request of the same kind is ignored.
    bool m_linkScheduled = false;
    bool m_guideOpen = false;
    bool m_resuming = false;
    /// The sections that a phone's back gesture returns to, the latest last.
    std::vector<AppSection> m_history;
    bool m_backPending = false;
    QPointer<engine::Route> m_shopsDialog;

    MobileBackSwipe* m_backSwipe = nullptr;
    ShellFrame* m_frame = nullptr;
    SectionPages* m_pages = nullptr;
    WorkoutDock* m_dock = nullptr;
    // These two exist from their first visit on.
    NewsScreen* m_news = nullptr;
    LibraryScreen* m_library = nullptr;
    engine::Navigator* m_calculators = nullptr;
    /// Null on a phone, where the tools open over the whole shell.
    engine::Navigator* m_useful = nullptr;
};

} // namespace veltram

/*
 * Builds a complete AppShell on fake services, so that tests can drive it through its widgets.
 * `openShell` puts the shell into a page route with the fixture's backend, store, updates and
 * dialog observer, and whatever the shell reports as usage lands in `usage`. Tests then switch
 * sections with `choose`, read the result with `showing` and send lifecycle changes with `report`.
 * What has to affect the start, such as stored records or prepared answers, must be set before
 * `openShell`.
 */
#pragma once

#include "app/shell/app_shell.h"
#include "engine/ui/page_route.h"
#include "tests/support/application_tools.h"
#include "tests/support/fake_secure_store.h"
#include "tests/support/fake_transport.h"
#include "tests/support/window_fixture.h"

namespace veltram::test {

/// Has one release to offer once `release` was called.
class OfferingUpdates : public AppUpdates {
public:
    OfferingUpdates() : AppUpdates(AppUpdates::Operations{}) {}

    Task<> initialize() override { co_return; }

    void release() {
        m_offer = true;
        notifyListeners();
    }

    bool canPromptAutomatically() const override { return m_offer; }
    // Hands the offer out once: the first claim returns true and clears it, and later ones return
    // false until `release` is called again.
    bool claimAutomaticPrompt() override { return std::exchange(m_offer, false); }

private:
    bool m_offer = false;
};

/// What the shell has told its analytics.
struct UsageLog {
    // Kept in the order of the reports, so the last element is the latest screen.
    std::vector<UsageScreen> screens;
    bool inForeground = false;
};

class LoggingUsage : public UsageAnalytics {
public:
    explicit LoggingUsage(UsageLog& log) : UsageAnalytics({}), m_log(log) {}

    void openScreen(UsageScreen screen, bool) override { m_log.screens.push_back(screen); }
    void foreground() override { m_log.inForeground = true; }
    void background() override { m_log.inForeground = false; }

private:
    // The shell takes over the logger through a unique_ptr, so the records live in the fixture,
    // where a test can still read them.
    UsageLog& m_log;
};

class ShellFixture : public WindowFixture {
protected:
    void openShell(std::optional<QString> startLink = {}, QSize size = {1280, 720}) {
        openPage(
            [&](QWidget* route) {
                // The observer joins the navigator before the shell is made, so dialogs opened
                // from then on are seen by the same object the shell is given.
                engine::Navigator::of(route)->addObserver(observer);
                return shell = new AppShell({backend, newsPush, newsCache, updates, *observer,
                                             AppSection::news, startLink,
                                             std::make_unique<LoggingUsage>(usage)},
                                            route);
            },
            size);
    }

    /// Clicks the section in the navigation.
    void choose(AppSection section) const {
        // The number is the section's index from 0: the news are `nav0` and the profile is `nav5`.
        click(visible("nav" + QString::number(indexOf(section))));
    }

    /// The names of the sections whose pages are on screen.
    QString showing() const {
        // Names are joined with spaces, so two pages on screen at once would fail a comparison
        // with one name. The result is empty when a page covers the section.
        QStringList names;
        for (const AppSection section : appSections) {
            if (visible(nameOf(section)))
                names << nameOf(section);
        }
        return names.join(' ');
    }

    /// Opens a page inside the section that is on screen.
    void pushSectionPage(const QString& key) const {
        // Starts from the section's own widget to reach the navigator inside it; just one section
        // may be on screen, or the joined name finds nothing.
        engine::Navigator::of(visible(showing()))
            ->push(std::make_unique<engine::PageRoute>(keyed(key)));
    }

    static void report(engine::LifecycleState state) {
        engine::Lifecycle::instance().report(state);
        settle();
    }

    ScopedApplicationTools tools;
    ScopedFakeSecureStore store;
    FakeBackend backend;
    // Takes `backend`, so it has to be declared after it: members are built in this order and
    // destroyed in reverse.
    NewsPushService newsPush{backend};
    PublicNewsCache newsCache = PublicNewsCache::forServer(QUrl("https://example.org"));
    OfferingUpdates updates;
    std::shared_ptr<AppDialogObserver> observer = std::make_shared<AppDialogObserver>();
    UsageLog usage;
    // Not owned here: the route's widget is its parent. Each `openShell` replaces the pointer.
    AppShell* shell = nullptr;
};

} // namespace veltram::test

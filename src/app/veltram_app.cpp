#include "app/veltram_app.h"

#include "app/privacy_host.h"
#include "app/shell/app_shell.h"
#include "data/browser_records.h"
#include "engine/ui/frame_scheduler.h"
#include "engine/ui/page_route.h"
#include "engine/ui/snack_bar.h"
#include "scopes/account_transition.h"
#include "scopes/personal_sync_scope.h"
#include "sync/workspace_gate.h"

namespace veltram {

using namespace engine;

namespace {

/// The update controller's operations, with the lifecycle of the view.
AppUpdates::Operations updateOperations() {
    AppUpdates::Operations operations = AppUpdates::serviceOperations();
    operations.lifecycleState = [] { return Lifecycle::instance().state(); };
    operations.observeLifecycle = [](QObject* owner, std::function<void(LifecycleState)> listener) {
        QObject::connect(&Lifecycle::instance(), &Lifecycle::stateChanged, owner,
                         std::move(listener));
    };
    return operations;
}

} // namespace

VeltramApp::VeltramApp(std::optional<QString> startLink, PublicNewsCache newsCache,
                       std::shared_ptr<PersonalWorkspace> workspace, AppBackend& backend)
    : m_backend(backend), m_newsCache(std::move(newsCache)), m_workspace(std::move(workspace)),
      m_updates(updateOperations()), m_newsPush(backend),
      m_sync(backend, *m_workspace, [this] { return m_observer && m_observer->safeForImport(); }) {
    setAccessibleName("Велтрам");
    m_backend.addListener(this, [this] { accountChanged(); });
    m_workspace->addListener(this, [this] { accountChanged(); });
    m_hidden.addListener(this, [this] { wake(); });
    connect(&Lifecycle::instance(), &Lifecycle::stateChanged, this,
            [this](LifecycleState state) { m_sync.didChangeAppLifecycleState(state); });

    auto* syncScope = new PersonalSyncScope(m_sync, this);
    setChild(syncScope);
    // The form's own navigator is of no use here: the sign-in may have replaced it.
    m_transition = new AccountTransition(
        [this](Navigator*, std::optional<QString> code) { return finishSignIn(std::move(code)); },
        syncScope);
    syncScope->setChild(m_transition);
    if (m_workspace->prepared()) {
        start(startLink);
    } else {
        // Until the workspace has settled the scope nothing may read a record, but the window
        // is drawn meanwhile, however long the key store takes to answer.
        afterNextFrame(this, [this, startLink] { spawn(prepare(startLink)); });
    }
}

Task<> VeltramApp::prepare(std::optional<QString> startLink) {
    co_await guarded(this, m_workspace->prepare());
    // The client's notifications have nobody to select for them before this.
    m_workspace->select(m_backend);
    start(startLink);
}

void VeltramApp::start(const std::optional<QString>& startLink) {
    m_started = true;
    buildApplication(AppSection::news, startLink);
    // A locked workspace keeps the shell, which starts the client otherwise, from being shown.
    if (m_workspace->locked())
        afterNextFrame(this, [this] { spawn(m_backend.initialize()); });
}

VeltramApp::~VeltramApp() {
    wake();
    // At once, while the services that the application uses are still there.
    delete child();
}

void VeltramApp::accountChanged() {
    rebuildForScope();
    wake();
}

void VeltramApp::rebuildForScope() {
    if (!m_started || activeRecordScope() == m_lastScope)
        return;
    m_transition->setChild(nullptr);
    buildApplication(AppSection::profile, std::nullopt);
}

void VeltramApp::buildApplication(AppSection section, const std::optional<QString>& startLink) {
    m_lastScope = activeRecordScope();
    m_observer = std::make_shared<AppDialogObserver>();

    auto* gate = new WorkspaceGate(m_sync);
    auto* privacy = new PrivacyHost(m_hidden, gate, m_observer, m_transition);
    auto* messenger = new SnackBarMessenger(gate);
    gate->setChild(messenger);
    auto* navigator = new Navigator(messenger);
    messenger->setChild(navigator);
    navigator->addObserver(m_observer);
    navigator->push(std::make_unique<PageRoute>([=, this](QWidget* route) {
        return new AppShell({.backend = m_backend,
                             .newsPush = m_newsPush,
                             .newsCache = m_newsCache,
                             .updates = m_updates,
                             .observer = *m_observer,
                             .section = section,
                             .startLink = startLink},
                            route);
    }));
    m_transition->setChild(privacy);
}

/// Waits until the user can see the application, then shows the one-time recovery code.
Task<> VeltramApp::finishSignIn(std::optional<QString> recoveryCode) {
    const auto isCurrent = [&backend = m_backend, generation = m_backend.accountGeneration(),
                            id = m_backend.accountId()] {
        return backend.login() && backend.accountGeneration() == generation
               && backend.accountId() == id;
    };
    while (isCurrent()) {
        co_await guarded(this, endOfFrame());
        if (!isCurrent())
            co_return;
        if (!m_hidden.value() && !m_workspace->pending()) {
            if (recoveryCode && m_observer->navigator())
                co_await showRecoveryCode(*m_observer->navigator(), m_backend, *recoveryCode);
            co_return;
        }
        if (!m_waiting)
            m_waiting.emplace();
        co_await guarded(this, m_waiting->task());
    }
}

void VeltramApp::wake() {
    if (const auto waiting = std::exchange(m_waiting, std::nullopt))
        waiting->complete();
}

} // namespace veltram

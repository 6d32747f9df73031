#pragma once

#include "app/shell/app_dialog_observer.h"
#include "engine/ui/single_child.h"
#include "news/news_push_service.h"
#include "news/public_news_cache.h"
#include "routes/app_section.h"
#include "sync/personal_sync.h"
#include "updates/app_updates.h"

namespace veltram {

class AccountTransition;

/// The root of the application. It owns what outlives a change of account, and replaces everything
/// below itself when the active record scope changes, so no screen ever shows two accounts.
class VeltramApp : public engine::SingleChild {
    Q_OBJECT

public:
    VeltramApp(std::optional<QString> startLink, PublicNewsCache newsCache,
               std::shared_ptr<PersonalWorkspace> workspace,
               AppBackend& backend = AppBackend::instance());
    ~VeltramApp() override;

private:
    Task<> prepare(std::optional<QString> startLink);
    void start(const std::optional<QString>& startLink);
    void accountChanged();
    void rebuildForScope();
    void buildApplication(AppSection section, const std::optional<QString>& startLink);
    Task<> finishSignIn(std::optional<QString> recoveryCode);
    void wake();

    AppBackend& m_backend;
    PublicNewsCache m_newsCache;
    std::shared_ptr<PersonalWorkspace> m_workspace;
    AppUpdates m_updates;
    NewsPushService m_newsPush;
    PersonalSync m_sync;
    /// The privacy flag; it is never stored.
    engine::ValueNotifier<bool> m_hidden;

    /// What sign-in completions wait on while the application has not settled.
    std::optional<Completer<>> m_waiting;
    AccountTransition* m_transition = nullptr;
    /// The application has been built once.
    bool m_started = false;
    /// The scope and the observer of the application as it now stands.
    QString m_lastScope;
    std::shared_ptr<AppDialogObserver> m_observer;
};

} // namespace veltram

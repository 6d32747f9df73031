#include "coach/coach_journal_binding.h"

#include "backend/app_backend.h"
#include "engine/runtime/errors.h"
#include "engine/ui/snack_bar.h"
#include "scopes/personal_sync_scope.h"
#include "widgets/confirm_action.h"
#include "workspace/personal_workspace.h"
#include "workspace/sync_status.h"

#include <QPointer>

namespace veltram {
namespace {

using namespace engine;

bool blocked(const QWidget* context) {
    if (auto* messenger = context ? SnackBarMessenger::of(context) : nullptr)
        spawn(messenger->showSnackBar(
            {.message = "Не удалось открыть личные записи. Проверьте вход в профиль и повторите "
                        "попытку.",
             .duration = std::chrono::seconds(4)}));
    return false;
}

bool hasLogin(const AppBackend& backend) {
    return backend.login() && !backend.login()->trimmed().isEmpty();
}

} // namespace

CoachJournalSession coachJournalSession(const QWidget* context) {
    const SyncStatus* sync = context ? PersonalSyncScope::maybeOf(context) : nullptr;
    if (!sync)
        return {};
    return {.sync = sync,
            .accountId = sync->backend().accountId(),
            .generation = sync->backend().accountGeneration()};
}

Task<bool> prepareCoachJournals(const QWidget* context) {
    const QPointer<const QWidget> screen(context);
    if (!screen)
        co_return false;
    const CoachJournalSession session = coachJournalSession(context);
    if (!session.sync)
        co_return true;
    SyncStatus& sync = *PersonalSyncScope::maybeOf(context);
    PersonalWorkspace& workspace = sync.workspace();
    AppBackend& backend = sync.backend();
    if (!session.accountId || session.accountId->isEmpty() || !sync.accountId()
        || !hasLogin(backend) || workspace.locked())
        co_return blocked(context);
    if (workspace.isolated())
        co_return true;
    const QString login = backend.login().value_or(QString());
    const Task<bool> asking = confirmAction(
        context,
        {.title = "Это ваши записи?",
         .text = "Личные записи на этом устройстве пока общие. Если они ваши, закрепите их за "
                 "аккаунтом «"
                 + login
                 + "». Другие аккаунты на этом устройстве получат отдельные дневники.\n\nЭто "
                   "разовое действие. Синхронизация не включится, записи не отправятся тренеру "
                   "или на сервер.",
         .action = "Закрепить записи",
         .confirmKey = "bindCoachJournals"});
    const bool answer = co_await asking;
    const auto current = [&] {
        return screen && coachJournalSession(screen) == session && sync.accountId()
               && hasLogin(backend);
    };
    if (!answer || !current())
        co_return false;
    try {
        const Task<> binding = workspace.bind(backend, *session.accountId);
        co_await binding;
    } catch (const Error&) {
        if (current())
            blocked(screen);
        co_return false;
    }
    if (!screen || !current())
        co_return false;
    if (workspace.isolated() && !workspace.locked())
        co_return true;
    co_return blocked(screen);
}

} // namespace veltram

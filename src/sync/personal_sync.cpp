#include "sync/personal_sync.h"

#include "data/browser_records.h"
#include "platform/clock.h"
#include "platform/service.h"
#include "platform/timers.h"

#include <QPointer>

namespace veltram {

using namespace std::chrono_literals;

PersonalSync::PersonalSync(AppBackend& backend, PersonalWorkspace& workspace,
                           std::function<bool()> canImport)
    : m_backend(backend), m_workspace(workspace), m_canImport(std::move(canImport)) {
    m_backend.addListener(this, [this] { select(false); });
    m_workspace.addListener(this, [this] { afterChoice(); });
    personalWrites().addListener(this, [this] { edited(); });
    select(false);
}

PersonalSync::~PersonalSync() {
    dispose();
}

void PersonalSync::dispose() {
    if (m_disposed)
        return;
    m_disposed = true;
    ++m_generation;
    cancelTimer();
    personalWrites().removeListeners(this);
    m_backend.removeListeners(this);
    m_workspace.removeListeners(this);
}

SyncLedger PersonalSync::ledger() const {
    return SyncLedger(readerHash(m_backend.origin(), m_accountId.value_or(QString())));
}

bool PersonalSync::current(int generation, const std::optional<QString>& account) const {
    return !m_disposed && m_generation == generation && m_accountId == account
           && m_backend.accountId() == account
           && m_backend.accountGeneration() == m_backendGeneration;
}

bool PersonalSync::waitingForAccount() const {
    return !available() && m_backend.token() && m_workspace.lastProfile();
}

/// The workspace works out the scope for the account held now; the state is that account's.
void PersonalSync::select(bool force) {
    const bool first = m_backendGeneration < 0;
    m_workspace.select(m_backend);
    if (!force && !first && m_backend.accountId() == m_accountId
        && m_backend.accountGeneration() == m_backendGeneration) {
        if (!m_accountId && m_backend.ready() && m_backend.token() && m_workspace.lastProfile()
            && !m_cancelTimer)
            schedule(periodicDelay);
        return;
    }
    cancelTimer();
    m_accountId = m_backend.accountId();
    m_backendGeneration = m_backend.accountGeneration();
    m_result.reset();
    m_athleteEnabled = false;
    m_enabled = false;
    m_phase = SyncPhase::off;
    m_syncedAt.reset();
    m_message.reset();
    m_running = false;
    ++m_generation;
    if (!first)
        notifyListeners();
    if (available() && !m_workspace.pending() && !m_workspace.locked())
        spawn(open(m_generation));
    else if (m_backend.token() && m_workspace.lastProfile())
        schedule(periodicDelay);
}

Task<> PersonalSync::open(int generation) {
    const std::optional<QString> account = m_accountId;
    const SyncLedger records = ledger();
    try {
        const bool on = co_await guarded(this, records.enabled());
        if (!current(generation, account) || m_running || !on)
            co_return;
        if (!m_workspace.locked() && m_workspace.isolated()) {
            const SyncLedger::State state = co_await guarded(this, records.load());
            if (!current(generation, account) || m_running)
                co_return;
            m_enabled = true;
            m_syncedAt = state.time;
            RunOptions automatic;
            automatic.automatic = true;
            Task<> started = run(std::move(automatic));
            co_await guarded(this, std::move(started));
            co_return;
        }
    } catch (const Error&) {
    }
    if (!current(generation, account))
        co_return;
    m_phase = SyncPhase::failed;
    m_message = "Не удалось прочитать настройки на устройстве";
    notifyListeners();
}

void PersonalSync::afterChoice() {
    if (m_disposed || m_running)
        return;
    select(true);
}

void PersonalSync::edited() {
    if (!available() || !m_enabled || m_running || m_phase == SyncPhase::conflict)
        return;
    if (m_phase != SyncPhase::pending) {
        m_phase = SyncPhase::pending;
        m_message.reset();
        notifyListeners();
    }
    schedule(editDelay);
}

void PersonalSync::didChangeAppLifecycleState(engine::LifecycleState state) {
    m_resumed = state == engine::LifecycleState::resumed;
    if (m_resumed) {
        if ((!m_enabled || m_phase == SyncPhase::conflict) && !waitingForAccount())
            return;
        schedule(resumeDelay);
        return;
    }
    cancelTimer();
    if (state == engine::LifecycleState::paused && m_phase == SyncPhase::pending)
        spawn(run({.automatic = true}));
}

void PersonalSync::cancelTimer() {
    if (const auto cancel = std::exchange(m_cancelTimer, nullptr))
        cancel();
}

void PersonalSync::schedule(std::chrono::milliseconds delay) {
    cancelTimer();
    if (!m_resumed || m_disposed)
        return;
    m_cancelTimer = platform::service<platform::Timers>().start(delay, [this] { fire(); });
}

void PersonalSync::fire() {
    m_cancelTimer = nullptr;
    if (waitingForAccount()) {
        spawn([backend = &m_backend]() -> Task<> {
            try {
                co_await backend->refreshAccount();
            } catch (const Error&) {
            }
        });
        return;
    }
    if (m_enabled && m_phase != SyncPhase::conflict)
        spawn(run({.automatic = true}));
}

Task<> PersonalSync::enable() {
    return run({.setting = true});
}

Task<> PersonalSync::disable() {
    return run({.setting = false});
}

Task<> PersonalSync::sync() {
    return run({});
}

Task<> PersonalSync::resolve(SyncChoices choices) {
    return run({.choices = std::move(choices)});
}

Task<> PersonalSync::restore(SyncBackup backup) {
    return run({.restore = std::move(backup)});
}

Task<> PersonalSync::setAthleteEnabled(bool on) {
    return run({.athleteSetting = on});
}

Task<> PersonalSync::run(RunOptions options) {
    if (!available() || m_running || m_disposed || (!m_enabled && !options.setting)
        || (options.restore && m_phase != SyncPhase::current))
        co_return;
    m_running = true;
    const int generation = m_generation;
    const std::optional<QString> account = m_accountId;
    const SyncLedger records = ledger();
    const std::optional<SyncResult> previous = m_result;
    const bool quick = options.automatic && m_phase == SyncPhase::current;
    const int writes = personalWrites().value();
    cancelTimer();
    m_phase = SyncPhase::checking;
    m_message.reset();
    notifyListeners();

    std::chrono::milliseconds delay = periodicDelay;
    try {
        Task<> running = body(std::move(options), generation, *account, records, previous, quick,
                              writes, &delay);
        co_await guarded(this, std::move(running));
    } catch (const SyncBusy&) {
        if (current(generation, account)) {
            m_phase = SyncPhase::pending;
            delay = busyDelay;
        }
    } catch (const Error&) {
        if (current(generation, account)) {
            const std::exception_ptr failure = std::current_exception();
            m_phase = SyncPhase::failed;
            m_message = failureMessage(failure);
            try {
                std::rethrow_exception(failure);
            } catch (const ApiException& api) {
                if (api.statusCode() == 0)
                    delay = offlineDelay;
            } catch (const Error&) {
            }
        }
    }
    if (!current(generation, account))
        co_return;
    m_running = false;
    if (m_enabled && m_phase != SyncPhase::conflict)
        schedule(delay);
    notifyListeners();
}

Task<> PersonalSync::body(RunOptions options, int generation, QString account, SyncLedger ledger,
                          std::optional<SyncResult> previous, bool quick, int writes,
                          std::chrono::milliseconds* delay) {
    const std::optional<QString> owner = account;
    if (options.setting == true) {
        co_await guarded(this, m_workspace.bind(m_backend, account));
        if (!current(generation, owner))
            co_return;
    }
    const auto exchange = [&]() -> Task<> {
        if (options.setting) {
            co_await guarded(this, ledger.setAthleteEnabled(false));
            if (!current(generation, owner))
                co_return;
            co_await guarded(this, ledger.setEnabled(*options.setting));
            if (!current(generation, owner))
                co_return;
        }
        const bool on = co_await guarded(this, ledger.enabled());
        if (!current(generation, owner))
            co_return;
        m_enabled = on;
        if (!on) {
            m_athleteEnabled = false;
            m_result.reset();
            m_phase = SyncPhase::off;
            co_return;
        }
        if (!m_workspace.isolated() || m_workspace.locked())
            throw StateError("Записи устройства ещё не закреплены за аккаунтом");
        if (options.athleteSetting) {
            co_await guarded(this, ledger.setAthleteEnabled(*options.athleteSetting));
            if (!current(generation, owner))
                co_return;
        }
        const bool athlete = co_await guarded(this, ledger.athleteEnabled());
        if (!current(generation, owner))
            co_return;
        const bool athleteChanged = athlete != m_athleteEnabled;
        if (athleteChanged)
            m_result.reset();
        m_athleteEnabled = athlete;

        ProfileRecords profile(m_backend.origin(), account, athlete);
        const QPointer<PersonalSync> self(this);
        std::function<bool()> valid = [self, generation, owner] {
            return self && self->current(generation, owner);
        };
        std::function<bool()> canApply;
        if (options.automatic)
            canApply = m_canImport;
        const SyncExchange run(m_backend, account, std::move(profile), ledger, std::move(valid),
                               std::move(canApply), athlete);
        std::optional<SyncResult> last = previous;
        std::optional<SyncChoices> choices = options.choices;
        if (athleteChanged) {
            last.reset();
            choices.reset();
        }
        Task<SyncResult> exchanging =
            run.run(quick && !athleteChanged, std::move(last), options.restore, std::move(choices));
        const SyncResult result = co_await guarded(this, std::move(exchanging));
        if (!current(generation, owner))
            co_return;
        m_result = result;
        if (!result.conflicts.isEmpty()) {
            m_phase = SyncPhase::conflict;
            co_return;
        }
        if (result.imported) {
            const QList<SyncImportHook> hooks = syncImportHooks();
            for (const SyncImportHook& hook : hooks) {
                Task<> reloading = hook(m_backend);
                co_await guarded(this, std::move(reloading));
                if (!current(generation, owner))
                    co_return;
            }
        }
        m_syncedAt = platform::now().toLocal();
        if (personalWrites().value() == writes) {
            m_phase = SyncPhase::current;
        } else {
            m_phase = SyncPhase::pending;
            *delay = editDelay;
        }
    };
    const auto locked = [&]() -> Task<> {
        co_await withBrowserRecordLock("sync-" + ledger.profileHash(), exchange);
    };
    co_await withActiveRecordScope(locked);
}

QString PersonalSync::failureMessage(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const ApiException& api) {
        const int status = api.statusCode();
        if (status == 401 || status == 403)
            return "Войдите в свой аккаунт ещё раз";
        if (status == 404 || status == 405)
            return "На сервере пока нет синхронизации. Записи остались на устройстве";
        if (status == 409)
            return "Версия изменилась. Сначала обновите записи и снова выберите копию";
        if (status == 413)
            return "Объём записей больше 8 МБ. Автоматический перенос остановлен";
        if (status == 429)
            return "Много запросов. Повторим синхронизацию через пару минут";
        // Whatever else the service answered, and in whichever form, the user reads one sentence.
        return "Нет связи с сервером. Записи на устройстве сохранены, повторим автоматически";
    } catch (const SyncAccountChanged&) {
        return "Войдите в свой аккаунт ещё раз";
    } catch (const StaleBackup&) {
        return "Версия изменилась. Сначала обновите записи и снова выберите копию";
    } catch (const SyncTooLarge&) {
        return "Объём записей больше 8 МБ. Автоматический перенос остановлен";
    } catch (const FormatError&) {
        return "Не удалось проверить записи. Убедитесь, что на всех устройствах последняя версия "
               "приложения";
    } catch (const Error&) {
        return "Не удалось завершить обмен. Закройте открытые журналы и повторите попытку";
    }
}

} // namespace veltram

/*
 * Checks the service for a build newer than the installed one, keeps the answer for listeners, and
 * hands the download address to a launcher. The first check runs from initialize(), and later ones
 * follow a return from the background or a manual request. Each check remembers the generation it
 * began in; a return raises m_generation, so an answer from before it is dropped and asked for
 * again. The flags m_checking and m_busy keep checks and downloads from overlapping. After
 * dispose() the controller starts no new work and notifies nobody.
 */
#include "updates/app_updates.h"

#include "backend/api_exception.h"
#include "backend/service_origin.h"
#include "engine/runtime/async.h"
#include "engine/runtime/errors.h"
#include "platform/http/http_error.h"
#include "platform/service.h"
#include "platform/url_opener.h"

namespace veltram {

namespace {

const QString openFailed = QStringLiteral("Не удалось открыть скачивание — попробуйте ещё раз");

// Takes the wait and the completer by value because this coroutine outlives the call to
// fetchWithin that spawned it.
Task<> failAfter(Task<> wait, Completer<Json> outcome) {
    co_await wait;
    outcome.fail(TimeoutError());
}

// Rethrows the stored exception to sort it by type. The general Error handler stays last, and it
// is empty so that a FormatError, like an HttpError of kind other, falls through to the closing
// sentence.
QString checkFailure(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const ApiException& exception) {
        return exception.error();
    } catch (const platform::HttpError& exception) {
        switch (exception.kind()) {
        case platform::HttpError::Kind::tls:
            return QStringLiteral("Не удалось установить защищённое соединение. Проверьте дату и "
                                  "время устройства или попробуйте другую сеть");
        case platform::HttpError::Kind::timeout:
            return QStringLiteral("Сервер отвечает слишком долго. Попробуйте ещё раз");
        case platform::HttpError::Kind::socket:
            return QStringLiteral("Нет связи с сервером. Проверьте подключение к интернету или "
                                  "попробуйте другую сеть");
        case platform::HttpError::Kind::other:
            break;
        }
    } catch (const TimeoutError&) {
        return QStringLiteral("Сервер отвечает слишком долго. Попробуйте ещё раз");
    } catch (const Error&) {
    }
    return QStringLiteral("Не удалось получить ответ сервера. Попробуйте позже");
}

} // namespace

QString toString(UpdateStage stage) {
    switch (stage) {
    case UpdateStage::idle:
        return QStringLiteral("UpdateStage.idle");
    case UpdateStage::downloading:
        return QStringLiteral("UpdateStage.downloading");
    case UpdateStage::verifying:
        return QStringLiteral("UpdateStage.verifying");
    case UpdateStage::permissionRequired:
        return QStringLiteral("UpdateStage.permissionRequired");
    case UpdateStage::installerOpened:
        return QStringLiteral("UpdateStage.installerOpened");
    case UpdateStage::ready:
        return QStringLiteral("UpdateStage.ready");
    }
    return {};
}

// Leaves delay empty, so cap() uses its own timer, and sets neither lifecycle function, which
// initialize() accepts by testing both before use.
AppUpdates::Operations AppUpdates::serviceOperations() {
    return {.server = QUrl(serviceOrigin()),
            .packageVersion = buildVersion,
            .fetch = fetchUpdate,
            .launch = [](QUrl url) { return platform::service<platform::UrlOpener>().open(url); },
            .delay = {}};
}

AppUpdates::AppUpdates(Operations operations) : m_operations(std::move(operations)) {}

AppUpdates::~AppUpdates() {
    dispose();
}

void AppUpdates::notify() {
    if (!m_disposed)
        notifyListeners();
}

Task<> AppUpdates::initialize() {
    if (m_initialized || m_disposed)
        co_return;
    // Set before the first suspension, so a second call returns at once and cannot register
    // another observer.
    m_initialized = true;
    const auto state = m_operations.lifecycleState ? m_operations.lifecycleState() : std::nullopt;
    // With no known state the application counts as being in the foreground; otherwise automatic
    // offers would stay blocked until a resumed state arrived.
    m_foreground = !state || *state == engine::LifecycleState::resumed;
    if (m_operations.observeLifecycle) {
        // The observer only marks how long the subscription lasts. Registering it before the first
        // check lets that check notice a trip to the background made while it waits.
        m_observer = std::make_unique<QObject>();
        m_operations.observeLifecycle(m_observer.get(), [this](engine::LifecycleState next) {
            didChangeAppLifecycleState(next);
        });
    }
    co_await check();
}

Task<> AppUpdates::cap() {
    if (m_operations.delay)
        return m_operations.delay(checkLimit);
    // The application's own timer goes with the controller, so no check is left waiting on it.
    return engine::delay(checkLimit, this);
}

// Runs the request against the time limit: whichever finishes first settles the task returned
// here. The limit ends the wait and does not stop the request itself.
Task<Json> AppUpdates::fetchWithin(QUrl address) {
    const Completer<Json> outcome;
    spawn(engine::detail::forward(m_operations.fetch(address), outcome));
    // A fetch that has already finished needs no timer.
    if (!outcome.isCompleted())
        spawn(failAfter(cap(), outcome));
    return outcome.task();
}

Task<> AppUpdates::check(bool manual) {
    // A call made during another check is dropped, not queued. The comparison of generations at
    // the end of the running check makes up for a return from the background that was dropped
    // here.
    if (m_checking || m_busy || m_disposed || m_stage == UpdateStage::installerOpened
        || m_permissionPending)
        co_return;
    m_checking = true;
    m_error.reset();
    const int generation = m_generation;
    notify();
    // The controller may be destroyed while the coroutine is suspended, so this pointer has to be
    // tested before a member is read again.
    const QPointer<AppUpdates> self(this);
    std::optional<std::exception_ptr> failure;
    std::optional<AppRelease> found;
    try {
        // Read once and kept. If reading it throws, the value stays empty and the next check tries
        // again.
        if (!m_installed)
            m_installed = m_operations.packageVersion();
        QUrl address = m_operations.server;
        if (!isReleaseOrigin(address))
            throw FormatError(QStringLiteral("Некорректный адрес сервера"));
        // Changes the local copy, leaving m_operations.server as the bare origin that download()
        // also uses. For the windows platform the path is "/v1/updates/windows".
        address.setPath(QStringLiteral("/v1/updates/") + m_platform);
        const Json answer = co_await guarded(this, fetchWithin(address));
        // A missing key is a failure, whereas a key holding null is a valid answer meaning that no
        // release is published.
        if (!answer.is_object() || !answer.contains("release"))
            throw FormatError(QStringLiteral("Нет данных о версии"));
        const Json& value = answer["release"];
        if (!value.is_null()) {
            if (!value.is_object())
                throw FormatError(QStringLiteral("Некорректные данные обновления"));
            found = AppRelease::fromJson(value, m_platform);
        }
    } catch (const Error&) {
        // Only stored here; no state changes until the controller is known to be alive and the
        // generation to be current.
        failure = std::current_exception();
    }
    if (self.isNull() || m_disposed)
        co_return;
    if (m_generation == generation) {
        if (failure) {
            m_hasResult = false;
            // Open details keep the release they are showing when a check fails; with the details
            // closed, a failed check leaves nothing to offer.
            if (!m_detailsOpen)
                m_release.reset();
            m_error = QStringLiteral("Не удалось проверить обновления. ") + checkFailure(*failure);
        } else {
            // The build number alone decides, not the version text. With build 39 installed, a
            // published 39 or 38 is discarded and 40 is kept.
            if (found && m_installed->buildNumber >= found->buildNumber())
                found.reset();
            m_release = found;
            const std::optional<QString> id =
                m_release ? std::optional(m_release->id()) : std::nullopt;
            // The prepared file, stage and received count belong to one release id, so they are
            // dropped when the id found differs. Two empty ids compare equal, so finding nothing
            // with nothing prepared leaves the stage alone.
            if (id != m_preparedId) {
                m_preparedFile.reset();
                m_preparedId.reset();
                m_stage = UpdateStage::idle;
                m_received = 0;
            }
            // Asking by hand makes an offer possible again even if the same release was offered
            // before, except while its details are on screen.
            if (manual && !m_detailsOpen)
                m_prompted = false;
            m_resultGeneration = generation;
            m_hasResult = true;
        }
    }
    // Must be cleared before the repeat below, since check() returns at once while it is set. For
    // example, a check begun in generation 0 that sees 1 here has left the release untouched, and
    // the repeat asks again as generation 1.
    m_checking = false;
    notify();
    if (m_foreground && m_generation != generation)
        spawn(check());
}

void AppUpdates::didChangeAppLifecycleState(engine::LifecycleState state) {
    if (m_disposed)
        return;
    // Updated for inactive as well, which blocks automatic offers, but only hidden, paused and
    // detached set m_away. Losing focus briefly therefore causes no new check on return.
    m_foreground = state == engine::LifecycleState::resumed;
    switch (state) {
    case engine::LifecycleState::resumed: {
        const bool wasAway = std::exchange(m_away, false);
        if (wasAway) {
            // Invalidates both a check still running and the result already held:
            // canPromptAutomatically() needs m_resultGeneration to equal this number.
            ++m_generation;
            // Each return allows one new offer, unless the details are open and the user is
            // already looking at it.
            m_prompted = m_detailsOpen;
        }
        // No permission request can be pending here: the desktop never asks for one.
        if (m_stage == UpdateStage::installerOpened)
            m_stage = UpdateStage::ready;
        notify();
        if (wasAway)
            spawn(check());
        break;
    }
    case engine::LifecycleState::inactive:
        break;
    case engine::LifecycleState::hidden:
    case engine::LifecycleState::paused:
    case engine::LifecycleState::detached:
        m_away = true;
        break;
    }
}

bool AppUpdates::canPromptAutomatically() const {
    return m_release && m_hasResult && m_resultGeneration == m_generation && !m_prompted
           && !m_detailsOpen && !m_checking && m_foreground && !m_busy && !m_permissionPending
           && m_stage != UpdateStage::installerOpened;
}

// Tests and takes the offer in one call, so when several places ask, the first gets true and the
// rest get false.
bool AppUpdates::claimAutomaticPrompt() {
    if (!canPromptAutomatically())
        return false;
    m_prompted = true;
    return true;
}

// Also uses up the automatic offer, so none follows once the details close. A true result must be
// matched by endDetails(), or the details count as open from then on.
bool AppUpdates::beginDetails() {
    if (m_disposed || m_detailsOpen || !m_release)
        return false;
    m_detailsOpen = true;
    m_prompted = true;
    return true;
}

std::optional<double> AppUpdates::progress() const {
    if (!m_release)
        return std::nullopt;
    return std::clamp(double(m_received) / double(m_release->size()), 0.0, 1.0);
}

Task<bool> AppUpdates::download() {
    if (!m_release || m_busy || m_checking || m_disposed)
        co_return false;
    m_busy = true;
    m_error.reset();
    notify();
    const QPointer<AppUpdates> self(this);
    bool opened = false;
    try {
        const QUrl address = m_release->downloadUri(m_operations.server);
        opened = co_await guarded(this, m_operations.launch(address));
        // Turns a plain refusal into an exception, so that it ends in the same message and stage
        // as a launch that threw.
        if (!opened)
            throw StateError(QStringLiteral("Не удалось открыть скачивание"));
    } catch (const PlatformError& failure) {
        if (!m_disposed) {
            m_error = failureSentence(failure, QStringLiteral("Не удалось подготовить обновление"));
            const QString& code = failure.code();
            // After these codes the prepared file is given up and the stage starts over; after
            // other codes it is kept and the stage is ready.
            if (code == u"FILE_MISSING" || code == u"VERIFY" || code == u"UPDATE") {
                m_preparedFile.reset();
                m_preparedId.reset();
                m_received = 0;
                m_stage = UpdateStage::idle;
            } else {
                m_stage = UpdateStage::ready;
            }
        }
    } catch (const Error&) {
        if (!m_disposed) {
            m_error = openFailed;
            m_stage = UpdateStage::idle;
        }
    }
    if (self.isNull() || m_disposed)
        co_return false;
    m_busy = false;
    notify();
    co_return opened;
}

void AppUpdates::cancelDownload() {
    // Only a phone downloads the file itself; here nothing is ever downloading.
    if (m_stage == UpdateStage::downloading && !m_cancelling)
        m_cancelling = true;
}

Task<bool> AppUpdates::requestInstallPermission() {
    // The desktop never needs the permission, so the stage that asks for it never comes.
    co_return false;
}

void AppUpdates::dispose() {
    if (m_disposed)
        return;
    m_disposed = true;
    // Ends the lifecycle subscription, whose callback holds a bare pointer to this controller.
    m_observer.reset();
}

} // namespace veltram

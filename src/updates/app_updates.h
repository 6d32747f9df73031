#pragma once

#include "engine/runtime/notifier.h"
#include "engine/runtime/task.h"
#include "engine/ui/lifecycle.h"
#include "updates/app_release.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace veltram {

/// Where the handling of a release stands. On the desktop only `idle` and `ready` occur: the
/// download is opened in the browser, and the other stages belong to a phone's own installer.
enum class UpdateStage { idle, downloading, verifying, permissionRequired, installerOpened, ready };

QString toString(UpdateStage stage);

/// Learns of a newer release at start and on every return from the background, and opens its
/// download in the browser.
class AppUpdates : public engine::ChangeNotifier {
public:
    /// What the controller reaches outside itself; tests replace each of them.
    struct Operations {
        /// The service origin the release is asked of and downloaded from.
        QUrl server;
        std::function<InstalledVersion()> packageVersion;
        std::function<Task<Json>(QUrl)> fetch;
        /// Opens an address in the browser; false when nothing opened it.
        std::function<Task<bool>(QUrl)> launch;
        /// Finishes after the time given; it bounds the whole check. Without it, a timer of the
        /// controller's own.
        std::function<Task<>(std::chrono::milliseconds)> delay;
        /// The lifecycle state now; none before the view has been shown.
        std::function<std::optional<engine::LifecycleState>()> lifecycleState;
        /// Calls the listener with every new lifecycle state for as long as `owner` lives.
        std::function<void(QObject* owner, std::function<void(engine::LifecycleState)>)>
            observeLifecycle;
    };

    /// The service origin, this build's version and the fetch of the release; the browser and
    /// the lifecycle are left to the caller.
    static Operations serviceOperations();

    explicit AppUpdates(Operations operations);
    ~AppUpdates() override;

    virtual Task<> initialize();
    Task<> check(bool manual = false);
    void didChangeAppLifecycleState(engine::LifecycleState state);

    /// A newer release is known and may be offered without the user asking.
    virtual bool canPromptAutomatically() const;
    /// Takes that one offer of the current check generation; false when there is none.
    virtual bool claimAutomaticPrompt();
    /// Marks the details as shown; false when they are shown already or there is no release.
    bool beginDetails();
    void endDetails() { m_detailsOpen = false; }

    /// Opens the download of the release; true when it was opened.
    Task<bool> download();
    void cancelDownload();
    Task<bool> requestInstallPermission();
    void dispose();

    const std::optional<InstalledVersion>& installed() const { return m_installed; }
    const std::optional<AppRelease>& release() const { return m_release; }
    const std::optional<QString>& error() const { return m_error; }
    bool checking() const { return m_checking; }
    /// The last finished check succeeded.
    bool hasResult() const { return m_hasResult; }
    bool busy() const { return m_busy; }
    UpdateStage stage() const { return m_stage; }
    /// The part of the release file received, 0 to 1; none without a release.
    std::optional<double> progress() const;
    int generation() const { return m_generation; }

    static constexpr auto checkLimit = std::chrono::seconds(15);

private:
    void notify();
    /// Ends when a check has taken as long as it may.
    Task<> cap();
    Task<Json> fetchWithin(QUrl address);
    void recordFailure(const std::exception_ptr& failure);

    Operations m_operations;
    /// Receives the lifecycle states from `initialize` to `dispose`.
    std::unique_ptr<QObject> m_observer;
    QString m_platform = QStringLiteral("windows");

    std::optional<InstalledVersion> m_installed;
    std::optional<AppRelease> m_release;
    std::optional<QString> m_error;
    bool m_checking = false;
    bool m_hasResult = false;
    bool m_initialized = false;
    bool m_disposed = false;
    bool m_busy = false;
    bool m_foreground = true;
    bool m_away = false;
    bool m_detailsOpen = false;
    bool m_prompted = false;
    bool m_cancelling = false;
    int m_generation = 0;
    int m_resultGeneration = 0;
    std::optional<QString> m_preparedFile;
    std::optional<QString> m_preparedId;
    bool m_permissionPending = false;
    UpdateStage m_stage = UpdateStage::idle;
    qint64 m_received = 0;
};

} // namespace veltram

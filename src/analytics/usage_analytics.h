#pragma once

#include "data/json.h"
#include "data/start_timer.h"
#include "engine/runtime/notifier.h"
#include "engine/runtime/task.h"

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

namespace veltram {

/// The screens whose opening is counted; the first six are the sections of the shell. The names
/// are also those sent.
enum class UsageScreen {
    news,
    library,
    calculators,
    useful,
    shops,
    profile,
    consumption,
    elimination,
    peptides,
    dosage,
    workout,
    nutrition,
    measurements,
    programs,
    analyses,
    antidoping,
    coach,
    sync,
    energy,
};

QString usageScreenName(UsageScreen screen);

/// Where the application reports its use, with the user's consent only. Events wait in a queue
/// stored in the encrypted store (device-wide, for every account) and go to the service in
/// batches while the application is in the foreground.
class UsageAnalytics : public engine::ChangeNotifier {
public:
    /// Delivers one batch of events; fails unless the service accepted it.
    using Send = std::function<Task<>(Json body)>;
    using StartTimer = veltram::StartTimer;

    static constexpr auto recordKey = "veltram.usage.v1";
    static constexpr int queueLimit = 150;
    static constexpr int batchSize = 25;
    static constexpr std::chrono::minutes sessionGap{30};

    enum class Event {
        firstOpen,
        sessionOpen,
        screenOpen,
        productOpen,
        libraryOpen,
        articleRead,
        videoStart,
        videoComplete,
        error,
    };

    struct QueuedEvent {
        QString id;
        Event name;
        std::optional<QString> target;

        Json toJson() const;
        /// Null unless `json` is a valid event.
        static std::optional<QueuedEvent> read(const Json& json);
    };

    static QString wireName(Event event);
    static bool isExtended(Event event);
    static bool accepts(Event event, const std::optional<QString>& target);

    /// `startTimer` defaults to timers of the event loop.
    explicit UsageAnalytics(Send send, StartTimer startTimer = {});
    ~UsageAnalytics() override;

    bool supported() const { return true; }
    /// The basic consent: sessions and opened screens.
    virtual bool enabled() const { return !m_disposed && m_basic; }
    /// The basic and the extended consent: materials and errors too.
    virtual bool extendedEnabled() const { return enabled() && m_extended; }
    /// Whether the consent switches can be used now.
    bool canSet() const { return supported() && m_loaded && !m_changing; }

    /// Reads the stored state once; later calls give the same operation.
    virtual Task<> initialize();
    virtual void foreground();
    virtual void background();
    /// The same screen twice in a row counts once, unless `repeat` is set.
    virtual void openScreen(UsageScreen screen, bool repeat = false);
    virtual void articleRead(const QString& materialId);
    virtual void videoStart(const QString& materialId);
    virtual void videoComplete(const QString& materialId);
    virtual void recordError(const QString& category);

    /// Whether the consent now has the wanted value and is stored.
    Task<bool> setEnabled(bool value);
    Task<bool> setExtendedEnabled(bool value);

    /// One delivery attempt.
    Task<> flush();
    /// Final: nothing is collected or sent afterwards.
    void dispose();

private:
    Task<> read();
    Task<bool> change(bool value, bool extended);
    void track(Event event, const QString& target);
    void enqueue(Event event, std::optional<QString> target = std::nullopt);
    void startSessionIfNeeded();
    void startProduct();
    Task<> persist(std::optional<bool> enabledOverride = std::nullopt,
                   std::optional<bool> extendedOverride = std::nullopt);
    void saveAndSchedule();
    void schedule();
    void cancelTimer();
    Json record(std::optional<bool> enabledOverride, std::optional<bool> extendedOverride) const;

    Send m_send;
    StartTimer m_startTimer;
    QString m_platform = "windows";
    std::vector<QueuedEvent> m_queue;
    Task<> m_writes;
    std::optional<Task<>> m_read;
    std::function<void()> m_cancelTimer;
    std::optional<std::chrono::steady_clock::time_point> m_backgroundSince;
    std::optional<UsageScreen> m_lastScreen;
    std::optional<QString> m_installation;
    int m_generation = 0;
    int m_failures = 0;
    bool m_basic = false;
    bool m_extended = false;
    bool m_loaded = false;
    bool m_changing = false;
    bool m_disposed = false;
    bool m_foreground = false;
    bool m_session = false;
    bool m_sending = false;
    bool m_firstDelivered = false;
    bool m_screenPending = true;
};

} // namespace veltram

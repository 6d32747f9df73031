/*
 * Collects usage events under the user's consent and hands them to m_send in batches. Calls such
 * as openScreen() append to m_queue, persist() writes the whole state as one JSON record, and
 * schedule() arms a timer whose flush() sends the front of the queue. A session starts once the
 * record is read, basic consent is on and the application is in the foreground, in whichever order
 * these come about. A withdrawal of consent raises m_generation, so a coroutine resumed after a
 * wait can tell that its result is out of date.
 */
#include "analytics/usage_analytics.h"

#include "engine/runtime/async.h"
#include "engine/runtime/text_checks.h"
#include "platform/clock.h"
#include "platform/random_source.h"
#include "platform/secure_store.h"
#include "platform/service.h"

#include <QPointer>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <array>

namespace veltram {
namespace {

using namespace std::chrono_literals;
using Event = UsageAnalytics::Event;

// Indexed by the value of UsageScreen, so both lists must keep the same order and length:
// UsageScreen::library is 1 and gives "library".
constexpr std::array screenNames = {"news",         "library",  "calculators", "useful",
                                    "shops",        "profile",  "consumption", "elimination",
                                    "peptides",     "dosage",   "workout",     "nutrition",
                                    "measurements", "programs", "analyses",    "antidoping",
                                    "coach",        "sync",     "energy"};

// Indexed by the value of Event; eventNamed() casts a position back, so a name without its
// enumerator would yield a value the enum does not list.
constexpr std::array eventNames = {"first_open",   "session_open",   "screen_open",
                                   "product_open", "library_open",   "article_read",
                                   "video_start",  "video_complete", "error"};

constexpr std::array errorCategories = {"network", "server", "auth", "access",
                                        "library", "video",  "news", "unknown"};

// The form newId() produces: 16 bytes written as 32 lower-case hex digits. Upper case does not
// match.
bool validId(const QString& text) {
    static const engine::WholeTextPattern pattern("[0-9a-f]{32}");
    return pattern.matches(text);
}

bool validId(const Json& value) {
    const std::optional<QString> text = jsonText(value);
    return text && validId(*text);
}

bool isMaterialId(const QString& text) {
    static const engine::WholeTextPattern pattern("[a-f0-9]{8}(?:-[a-f0-9]{4}){3}-[a-f0-9]{12}");
    return pattern.matches(text);
}

template <std::size_t N>
bool oneOf(const std::array<const char*, N>& names, const QString& text) {
    return std::ranges::any_of(names, [&](const char* name) { return text == name; });
}

std::optional<Event> eventNamed(const QString& text) {
    for (std::size_t i = 0; i < eventNames.size(); ++i) {
        if (text == eventNames[i])
            return static_cast<Event>(i);
    }
    return std::nullopt;
}

QString newId() {
    return QString::fromLatin1(platform::service<platform::RandomSource>().bytes(16).toHex());
}

Task<> completed() {
    co_return;
}

/// Runs after `previous`, which never fails: the chain keeps each write without its outcome.
Task<> writeAfter(Task<> previous, QString text) {
    co_await previous;
    co_await platform::service<platform::SecureStore>().write(UsageAnalytics::recordKey, text);
}

// Counts failed sends since the last success or return to the foreground: 0 gives 3 s, then 1, 2
// and 3 give 15, 30 and 60 s, and 4 or more stay at 120 s. The early return also keeps the shift
// from being negative.
std::chrono::milliseconds flushDelay(int failures) {
    if (failures == 0)
        return 3s;
    return std::chrono::seconds(15 << (std::min(failures, 4) - 1));
}

} // namespace

QString usageScreenName(UsageScreen screen) {
    return screenNames[static_cast<std::size_t>(screen)];
}

QString UsageAnalytics::wireName(Event event) {
    return eventNames[static_cast<std::size_t>(event)];
}

// Relies on the order of the enumerators: an event that the basic consent covers has to stand
// before productOpen.
bool UsageAnalytics::isExtended(Event event) {
    return event >= Event::productOpen;
}

// Checks new events from track() as well as those restored from the record. The events left to the
// default, such as firstOpen and libraryOpen, must carry no target at all.
bool UsageAnalytics::accepts(Event event, const std::optional<QString>& target) {
    switch (event) {
    case Event::screenOpen:
        return target && oneOf(screenNames, *target);
    case Event::articleRead:
    case Event::videoStart:
    case Event::videoComplete:
        return target && isMaterialId(*target);
    case Event::error:
        return target && oneOf(errorCategories, *target);
    default:
        return !target;
    }
}

Json UsageAnalytics::QueuedEvent::toJson() const {
    Json json = Json::object();
    json["id"] = id;
    json["name"] = wireName(name);
    if (target)
        json["target"] = *target;
    return json;
}

std::optional<UsageAnalytics::QueuedEvent> UsageAnalytics::QueuedEvent::read(const Json& json) {
    if (!json.is_object() || !validId(jsonMember(json, "id")))
        return std::nullopt;
    const std::optional<QString> nameText = jsonText(jsonMember(json, "name"));
    const std::optional<Event> name = nameText ? eventNamed(*nameText) : std::nullopt;
    if (!name)
        return std::nullopt;
    const Json& targetJson = jsonMember(json, "target");
    std::optional<QString> target = jsonText(targetJson);
    // A target that is present but no string spoils the event. A missing one passes, because
    // toJson() leaves it out, and accepts() decides whether this event may do without.
    if (!target && !targetJson.is_null())
        return std::nullopt;
    if (!accepts(*name, target))
        return std::nullopt;
    return QueuedEvent{*jsonText(jsonMember(json, "id")), *name, std::move(target)};
}

UsageAnalytics::UsageAnalytics(Send send, StartTimer startTimer)
    : m_send(std::move(send)), m_startTimer(startTimer ? std::move(startTimer) : platformTimer()),
      m_writes(completed()) {}

UsageAnalytics::~UsageAnalytics() {
    dispose();
}

Task<> UsageAnalytics::initialize() {
    if (!m_read)
        m_read = read();
    return *m_read;
}

Task<> UsageAnalytics::read() {
    const int generation = m_generation;
    std::optional<QString> text;
    try {
        text = co_await guarded(this, platform::service<platform::SecureStore>().read(recordKey));
    } catch (const Error&) {
        // An unreadable record counts as none: nothing is collected until consent is given.
    }
    if (m_disposed || generation != m_generation)
        co_return;
    try {
        const Json stored = text ? decodeJson(*text) : Json();
        // Without a well-formed installation id the whole record is ignored, so consent stays off
        // even if "enabled" is true in it.
        if (stored.is_object() && validId(jsonMember(stored, "installation"))) {
            m_installation = jsonText(jsonMember(stored, "installation"));
            m_basic = jsonMember(stored, "enabled") == true;
            // A record with enabled false and extended true is read as both off.
            m_extended = m_basic && jsonMember(stored, "extended") == true;
            m_firstDelivered = jsonMember(stored, "firstDelivered") == true;
            const Json& pending = jsonMember(stored, "pending");
            if (m_basic && pending.is_array()) {
                QSet<QString> taken;
                bool firstQueued = false;
                const auto count = std::min<std::size_t>(pending.size(), queueLimit);
                for (std::size_t i = 0; i < count; ++i) {
                    std::optional<QueuedEvent> event = QueuedEvent::read(pending[i]);
                    // Skips what cannot be read, what the extended consent does not cover and
                    // repeated ids. flush() removes sent events by id, so ids in the queue have to
                    // be unique.
                    if (!event || (isExtended(event->name) && !m_extended)
                        || taken.contains(event->id))
                        continue;
                    if (event->name == Event::firstOpen) {
                        if (m_firstDelivered || firstQueued)
                            continue;
                        firstQueued = true;
                    }
                    taken.insert(event->id);
                    m_queue.push_back(std::move(*event));
                }
            }
        }
    } catch (const FormatError&) {
        // A record that is no JSON counts as none.
    }
    // Set also when there was no usable record, because canSet() needs it before consent can be
    // given for the first time.
    m_loaded = true;
    startSessionIfNeeded();
    schedule();
    notifyListeners();
}

void UsageAnalytics::foreground() {
    if (m_disposed || !supported())
        return;
    const auto now = platform::service<platform::Clock>().monotonic();
    // An absence of exactly 30 minutes already ends the session; after 29 minutes the old one goes
    // on and no session_open is queued.
    if (m_backgroundSince && now - *m_backgroundSince >= sessionGap)
        m_session = false;
    m_backgroundSince.reset();
    m_foreground = true;
    // The back-off ends here: a timer armed below waits 3 s again, even if the last wait was 120
    // s.
    m_failures = 0;
    startSessionIfNeeded();
    schedule();
}

void UsageAnalytics::background() {
    if (m_disposed || m_backgroundSince)
        return;
    m_backgroundSince = platform::service<platform::Clock>().monotonic();
    m_foreground = false;
    cancelTimer();
}

void UsageAnalytics::startSessionIfNeeded() {
    if (!enabled() || !m_loaded || !m_foreground || m_session)
        return;
    m_session = true;
    const bool firstQueued = std::ranges::any_of(
        m_queue, [](const QueuedEvent& event) { return event.name == Event::firstOpen; });
    if (!m_firstDelivered && !firstQueued)
        enqueue(Event::firstOpen);
    enqueue(Event::sessionOpen);
    // Reports a screen that openScreen() could only remember, because it was opened before the
    // record was read or consent given. Later sessions of the same run skip this unless the basic
    // consent was withdrawn in between.
    if (m_screenPending && m_lastScreen)
        enqueue(Event::screenOpen, usageScreenName(*m_lastScreen));
    if (m_extended)
        startProduct();
    m_screenPending = false;
    saveAndSchedule();
}

void UsageAnalytics::startProduct() {
    enqueue(Event::productOpen);
    if (m_lastScreen == UsageScreen::library)
        enqueue(Event::libraryOpen);
}

void UsageAnalytics::openScreen(UsageScreen screen, bool repeat) {
    if (m_disposed || (!repeat && m_lastScreen == screen))
        return;
    // Remembered before the consent check, since startSessionIfNeeded() and startProduct() read it
    // later.
    m_lastScreen = screen;
    if (!enabled() || !m_foreground || !m_session)
        return;
    enqueue(Event::screenOpen, usageScreenName(screen));
    if (m_extended && screen == UsageScreen::library)
        enqueue(Event::libraryOpen);
    saveAndSchedule();
}

void UsageAnalytics::articleRead(const QString& materialId) {
    track(Event::articleRead, materialId);
}

void UsageAnalytics::videoStart(const QString& materialId) {
    track(Event::videoStart, materialId);
}

void UsageAnalytics::videoComplete(const QString& materialId) {
    track(Event::videoComplete, materialId);
}

void UsageAnalytics::recordError(const QString& category) {
    track(Event::error, category);
}

void UsageAnalytics::track(Event event, const QString& target) {
    if (!extendedEnabled() || !m_foreground || !m_session || !accepts(event, target))
        return;
    enqueue(event, target);
    saveAndSchedule();
}

void UsageAnalytics::enqueue(Event event, std::optional<QString> target) {
    m_queue.push_back({newId(), event, std::move(target)});
    // The 151st event pushes out the oldest one that is not firstOpen, as the queue runs from
    // oldest to newest. A batch being sent is unaffected, because flush() works on a copy.
    if (std::cmp_greater(m_queue.size(), queueLimit)) {
        const auto oldest = std::ranges::find_if(
            m_queue, [](const QueuedEvent& queued) { return queued.name != Event::firstOpen; });
        if (oldest != m_queue.end())
            m_queue.erase(oldest);
    }
}

// The overrides let change() write a consent that the members do not hold yet; without them the
// members are stored as they are.
Json UsageAnalytics::record(std::optional<bool> enabledOverride,
                            std::optional<bool> extendedOverride) const {
    Json json = Json::object();
    json["enabled"] = enabledOverride.value_or(m_basic);
    json["extended"] = extendedOverride.value_or(m_extended);
    if (m_installation)
        json["installation"] = *m_installation;
    json["firstDelivered"] = m_firstDelivered;
    Json pending = Json::array();
    for (const QueuedEvent& event : m_queue)
        pending.push_back(event.toJson());
    json["pending"] = std::move(pending);
    return json;
}

Task<> UsageAnalytics::persist(std::optional<bool> enabledOverride,
                               std::optional<bool> extendedOverride) {
    // Encoded at the call, not when the write's turn comes, so the record shows the state its
    // caller saw.
    const QString text = encodeJson(record(enabledOverride, extendedOverride));
    Task<> own = writeAfter(m_writes, text);
    // The chain gets the task that swallows a failure, the caller the one that reports it. If
    // write 1 fails, write 2 still runs after it, and the newest state is written last.
    m_writes = ignoringFailure(own);
    return own;
}

void UsageAnalytics::saveAndSchedule() {
    // While change() waits for its write, a save from here would follow it with the old consent,
    // such as extended false over extended true. change() calls this again once m_changing is off,
    // which picks up events queued meanwhile.
    if (m_changing || !enabled())
        return;
    spawn(ignoringFailure(persist()));
    schedule();
}

void UsageAnalytics::schedule() {
    if (m_disposed || !enabled() || m_changing || !m_foreground || m_sending || m_cancelTimer
        || m_queue.empty())
        return;
    m_cancelTimer = m_startTimer(flushDelay(m_failures), [this] {
        // The timer has fired, so its handle goes first; otherwise flush() would cancel a spent
        // timer.
        m_cancelTimer = nullptr;
        spawn(flush());
    });
}

void UsageAnalytics::cancelTimer() {
    if (const std::function<void()> cancel = std::exchange(m_cancelTimer, nullptr))
        cancel();
}

Task<> UsageAnalytics::flush() {
    cancelTimer();
    if (m_disposed || !enabled() || m_changing || !m_foreground || m_sending || !m_installation
        || m_queue.empty())
        co_return;
    m_sending = true;
    const int generation = m_generation;
    const auto batchEnd = m_queue.begin() + std::min<std::ptrdiff_t>(m_queue.size(), batchSize);
    // Copied because events can be added, dropped or cleared while the send is awaited. With 60
    // events queued, three successful rounds send 25, 25 and 10.
    const std::vector<QueuedEvent> batch(m_queue.begin(), batchEnd);
    Json events = Json::array();
    for (const QueuedEvent& event : batch)
        events.push_back(event.toJson());
    Json body = Json::object();
    body["installation"] = *m_installation;
    body["platform"] = m_platform;
    body["events"] = std::move(events);
    bool delivered = false;
    try {
        co_await guarded(this, m_send(std::move(body)));
        delivered = true;
    } catch (const Error&) {
        // Kept in the queue and sent again after the back-off.
    }
    // After a withdrawal the queue is no longer the one the batch came from, so a late result
    // touches neither the queue nor m_failures.
    if (delivered && !m_disposed && generation == m_generation) {
        QSet<QString> sent;
        for (const QueuedEvent& event : batch) {
            sent.insert(event.id);
            if (event.name == Event::firstOpen)
                m_firstDelivered = true;
        }
        // By id and not by position: enqueue() may have dropped events from the front during the
        // send.
        std::erase_if(m_queue, [&](const QueuedEvent& event) { return sent.contains(event.id); });
        m_failures = 0;
        if (!m_changing)
            spawn(ignoringFailure(persist()));
    } else if (!delivered && generation == m_generation) {
        ++m_failures;
    }
    m_sending = false;
    schedule();
}

Task<bool> UsageAnalytics::setEnabled(bool value) {
    return change(value, false);
}

Task<bool> UsageAnalytics::setExtendedEnabled(bool value) {
    return change(value, true);
}

Task<bool> UsageAnalytics::change(bool value, bool extended) {
    co_await guarded(this, initialize());
    if (m_disposed || !canSet() || (extended && value && !m_basic))
        co_return false;
    if ((extended ? m_extended : m_basic) == value)
        co_return true;
    m_changing = true;
    notifyListeners();
    bool stored = false;
    if (value) {
        if (!m_installation)
            m_installation = newId();
        const int generation = m_generation;
        try {
            // The record is written before the members change, so nothing is collected on a
            // consent that was not stored. Both switches write enabled true; extended is true only
            // for the extended one.
            co_await guarded(this, persist(true, extended));
            stored = true;
        } catch (const Error&) {
            // Not stored: the consent stays off and the caller hears false.
        }
        if (stored && (m_disposed || generation != m_generation))
            stored = false;
        else if (stored && extended) {
            m_extended = true;
            if (m_foreground && m_session)
                startProduct();
        } else if (stored) {
            m_basic = true;
            startSessionIfNeeded();
        }
    } else {
        // Withdrawal works the other way round: it takes effect in memory at once, before the
        // write. Either switch ends the extended consent.
        m_extended = false;
        ++m_generation;
        cancelTimer();
        if (extended) {
            std::erase_if(m_queue, [](const QueuedEvent& event) { return isExtended(event.name); });
        } else {
            m_basic = false;
            m_session = false;
            m_screenPending = true;
            m_queue.clear();
        }
        try {
            co_await guarded(this, persist());
            stored = true;
        } catch (const Error&) {
            // Handled below: the record goes instead.
        }
        if (!stored && !extended) {
            // A withdrawal of all collection must hold at the next start too: without the record
            // nothing is collected. The caller still hears that the change was not stored. The
            // extended consent alone takes nothing else with it: the basic consent and the
            // installation id stay, and the next write of the state carries the withdrawal.
            try {
                co_await guarded(this,
                                 platform::service<platform::SecureStore>().remove(recordKey));
            } catch (const Error&) {
                // Nothing more to try; the caller hears false.
            }
        }
    }
    // Must be off before saveAndSchedule(), which returns while it is set. After a withdrawal of
    // all collection that call writes nothing, as enabled() is false, so a removed record is not
    // written anew.
    m_changing = false;
    if (!m_disposed) {
        saveAndSchedule();
        notifyListeners();
    }
    co_return stored;
}

void UsageAnalytics::dispose() {
    if (m_disposed)
        return;
    m_disposed = true;
    cancelTimer();
    removeListeners(nullptr);
}

} // namespace veltram

/*
 * Keeps one picture of the running workout from two sources: the journal's draft while no editor
 * is attached, and the editor's working copy while one is. Both pass through accept, which decides
 * whether the rest, record name, focus and undo history still belong to the same workout. Reads
 * are asynchronous, so generation counters and the disposed flag are checked after each one and a
 * stale result is dropped. The rest is stored as a deadline and not as a counter; the timer only
 * prompts a new look at the clock.
 */
#include "workouts/live_workout.h"

#include "data/browser_records_native.h"
#include "engine/runtime/errors.h"
#include "engine/ui/frame_scheduler.h"
#include "platform/clock.h"
#include "workouts/workout_rules.h"

namespace veltram {

using engine::Navigator;

namespace {

// Holds a guarded pointer, so a destroyed workout reads back as null.
struct LiveWorkoutKey : engine::AttachmentKey<QPointer<LiveWorkout>> {};

/// The settings record as stored: compact, "seconds" before "vibrate".
QString settingsText(int seconds, bool vibrate) {
    Json object = Json::object();
    object["seconds"] = seconds;
    object["vibrate"] = vibrate;
    return encodeJson(object);
}

} // namespace

LiveWorkout::LiveWorkout(WorkoutJournal& journal)
    : m_journal(journal), m_restKey(browserRecordKey(restRecordName)) {}

LiveWorkout::~LiveWorkout() {
    dispose();
}

LiveWorkout* LiveWorkout::of(const QWidget* context) {
    return Navigator::rootAttachment<LiveWorkoutKey>(context);
}

void LiveWorkout::bind(Navigator& root, LiveWorkout* workout) {
    root.attach<LiveWorkoutKey>(workout);
}

// Listeners are added once however often this is called; the settings are read on each call.
void LiveWorkout::start(bool listen) {
    if (listen && !m_listening && !m_disposed) {
        m_listening = true;
        m_journal.draftChanged().addListener(this, [this] { changed(); });
        importedRecords().addListener(this, [this] { changed(); });
        spawn(refresh());
    }
    spawn(readSettings());
}

void LiveWorkout::dispose() {
    if (m_disposed)
        return;
    // Set first, because reads still in flight check it when they come back.
    m_disposed = true;
    m_resumeFinish.reset();
    clearRest();
    m_undoStack.clear();
    if (m_listening) {
        m_journal.draftChanged().removeListeners(this);
        importedRecords().removeListeners(this);
    }
}

// An attached editor holds the newer state, so journal changes are ignored until it detaches,
// which reads the draft again.
void LiveWorkout::changed() {
    if (!m_editor)
        spawn(refresh());
}

Task<> LiveWorkout::refresh() {
    const int generation = ++m_refreshGeneration;
    std::optional<WorkoutSession> read;
    bool unreadable = false;
    try {
        read = co_await guarded(this, m_journal.draft());
    } catch (const engine::Error&) {
        // A draft that cannot be read counts as no workout, but the shell offers a way out.
        read.reset();
        unreadable = true;
    }
    // The result is dropped if a later refresh, attach or finished has raised the generation, or
    // an editor is attached now.
    if (m_disposed || generation != m_refreshGeneration || m_editor)
        co_return;
    accept(read);
    m_draftUnreadable = unreadable;
    notifyListeners();
}

void LiveWorkout::accept(const std::optional<WorkoutSession>& session) {
    if (m_resumeFinish && (!session || m_resumeFinish->sessionId != session->id()))
        m_resumeFinish.reset();
    // A different id is another workout. With the same id, a different identity object resets the
    // state only if the rules also deny that it is the same record.
    const bool reset = !session || !m_draft || session->id() != m_draft->id()
                       || (session->identity().lock() != m_draft->identity().lock()
                           && !workout_rules::isSameRecord(*session, *m_draft));
    if (reset) {
        clearRest();
        m_recordName.reset();
        m_focus = false;
        m_expanded = -1;
        m_undoStack.clear();
    }
    m_draft = session;
    if (!session)
        return;
    const auto count = session->exercises().size();
    if (m_expanded >= 0 && m_expanded < count)
        return;
    // Opens the first exercise with work left, else the last one. With no exercises at all the
    // result is -1.
    const int open = firstWithWorkLeft(session->exercises());
    m_expanded = open >= 0 ? open : int(count) - 1;
}

void LiveWorkout::attach(const QObject* editor, const WorkoutSession& draft, bool inShell) {
    // Makes a journal read already under way stale, so it cannot replace the editor's draft.
    ++m_refreshGeneration;
    m_editor = editor;
    m_inShell = inShell;
    m_draftUnreadable = false;
    accept(draft);
    notifyAfterFrame();
}

void LiveWorkout::detach(const QObject* editor) {
    // A late detach from an earlier editor must not unbind the one that has replaced it.
    if (m_disposed || !editor || m_editor != editor)
        return;
    // Cleared before the refresh, which discards its result while an editor is set.
    m_editor = nullptr;
    m_inShell = false;
    if (m_listening)
        spawn(refresh());
    notifyAfterFrame();
}

// Only a draft with the current id is taken; the undo history and the rest stay untouched.
// Listeners hear of a focus change alone, and only for an editor in the shell.
void LiveWorkout::remember(const WorkoutSession& draft, int expanded, bool focus) {
    if (m_disposed || !m_draft || m_draft->id() != draft.id())
        return;
    m_draft = draft;
    if (expanded >= 0 && expanded < draft.exercises().size())
        m_expanded = expanded;
    if (m_focus != focus) {
        m_focus = focus;
        if (m_inShell)
            notifyAfterFrame();
    }
}

void LiveWorkout::finished() {
    ++m_refreshGeneration;
    m_draftUnreadable = false;
    accept(std::nullopt);
    notifyAfterFrame();
}

void LiveWorkout::notifyAfterFrame() {
    engine::afterNextFrame(this, [this] {
        if (!m_disposed)
            notifyListeners();
    });
}

void LiveWorkout::clearRest() {
    m_restTimer.reset();
    m_restUntil.reset();
    m_restEnded = false;
}

void LiveWorkout::beginRest(std::optional<Instant> until) {
    clearRest();
    m_restUntil = until ? *until : platform::now() + std::chrono::seconds(m_seconds);
    // A deadline already past, or a rest length of 0, leaves no rest running and does not count as
    // a rest that ended.
    if (remaining() < 1) {
        m_restUntil.reset();
    } else {
        m_restTimer = std::make_unique<QTimer>();
        m_restTimer->setInterval(1000);
        connect(m_restTimer.get(), &QTimer::timeout, this, &LiveWorkout::tick);
        m_restTimer->start();
    }
    notifyListeners();
}

void LiveWorkout::stopRest() {
    clearRest();
    notifyListeners();
}

void LiveWorkout::tick() {
    if (m_disposed || !m_restUntil)
        return;
    if (remaining() == 0) {
        // clearRest also clears m_restEnded, so the flag is set after it.
        clearRest();
        m_restEnded = true;
        spawn(signal(GymSignal::rest));
    }
    notifyListeners();
}

int LiveWorkout::remaining() const {
    if (!m_restUntil)
        return 0;
    const qint64 milliseconds = (*m_restUntil - platform::now()).count() / 1000;
    if (milliseconds <= 0)
        return 0;
    // Rounded up, so 89200 ms shows as 90 and the last millisecond still as 1; 0 appears only when
    // the rest is over.
    return int((milliseconds + 999) / 1000);
}

QString LiveWorkout::countdown() const {
    const int left = remaining();
    // 65 seconds give "1:05", 900 give "15:00".
    return QString::number(left / 60) + ':' + QString::number(left % 60).rightJustified(2, '0');
}

// Each completed set replaces the earlier rest, either with a new one or with none, and a set that
// is no record clears the last record's name.
void LiveWorkout::completedSet(const QString& exerciseName, bool record, bool rest) {
    if (record)
        m_recordName = exerciseName;
    else
        m_recordName.reset();
    spawn(signal(record ? GymSignal::record : GymSignal::set));
    if (rest && m_seconds > 0)
        beginRest();
    else
        stopRest();
}

Task<bool> LiveWorkout::configure(int seconds, bool vibrate) {
    // A settings read begun earlier sees the new number and does not overwrite this choice.
    ++m_settingsGeneration;
    // Applies to the next rest; one already running keeps its deadline unless the length is set to
    // 0.
    m_seconds = std::clamp(seconds, 0, 900);
    m_vibrate = vibrate;
    if (seconds == 0)
        stopRest();
    notifyListeners();
    const QString key = m_restKey;
    const QString text = settingsText(m_seconds, m_vibrate);
    try {
        co_await ProfileSecureStorage::deviceWide().write(key, text);
        co_return true;
    } catch (const engine::Error&) {
        // The new settings stay in effect in memory even when they could not be stored.
        co_return false;
    }
}

Task<> LiveWorkout::readSettings() {
    const int generation = m_settingsGeneration;
    std::optional<QString> text;
    try {
        const QString key = m_restKey;
        text = co_await guarded(this, ProfileSecureStorage::deviceWide().read(key));
    } catch (const engine::Error&) {
        co_return;
    }
    if (m_disposed || !text || generation != m_settingsGeneration)
        co_return;
    Json json;
    try {
        json = decodeJson(*text);
    } catch (const engine::Error&) {
        co_return;
    }
    if (!json.is_object())
        co_return;
    const Json& seconds = jsonMember(json, "seconds");
    if (seconds.is_number_integer()) {
        const auto value = seconds.get<qint64>();
        // A length outside 0 to 900 is ignored, not clamped: a stored 1200 leaves the current one
        // in place.
        if (value >= 0 && value <= 900)
            m_seconds = int(value);
    }
    const Json& vibrate = jsonMember(json, "vibrate");
    // Only a stored false turns vibration off; a missing member or one of another type means on.
    m_vibrate = !(vibrate.is_boolean() && !vibrate.get<bool>());
    notifyListeners();
}

Task<> LiveWorkout::signal(GymSignal kind) {
    if (!m_vibrate || m_disposed || !haptics)
        co_return;
    try {
        // The order of the enum gives the strength: set 0, rest 1, record 2.
        auto impact = haptics(std::min(int(kind), 2));
        co_await guarded(this, std::move(impact));
    } catch (const engine::Error&) {
        // A device that cannot give the signal just stays still.
    }
}

} // namespace veltram

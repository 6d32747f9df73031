/*
 * Shows the energy record of one calendar day and lets the user step through days, edit, complete
 * and share them. load() reads the day, the days before it and the other sources, puts the results
 * in members, and rebuild() makes the page anew from those members. The whole workout history and
 * the measurements arrive after the day is on show; counters drop a result that a newer read has
 * overtaken. save() and undo() change the store through replaceDay(), handing over the version
 * they start from, so a day that was changed elsewhere is reported and not overwritten. m_saving
 * and m_loading mark the time in which the page is not open to edits.
 */
#include "energy/daily_energy_screen.h"

#include "data/calendar_dates.h"
#include "data/numbers.h"
#include "energy/daily_energy_screen_parts.h"
#include "energy/daily_energy_summary.h"
#include "energy/energy_diary.h"
#include "energy/energy_forms.h"
#include "energy/workout_energy.h"
#include "engine/runtime/async.h"
#include "engine/runtime/errors.h"
#include "engine/ui/buttons.h"
#include "engine/ui/card.h"
#include "engine/ui/dialog_route.h"
#include "engine/ui/list_tile.h"
#include "engine/ui/progress_indicator.h"
#include "engine/ui/snack_bar.h"
#include "engine/ui/tappable.h"
#include "engine/ui/text.h"
#include "platform/clock.h"
#include "scopes/privacy.h"
#include "widgets/calendar_day_picker.h"
#include "widgets/damaged_journal.h"
#include "widgets/illustrated_icon/illustrated_icon.h"
#include "widgets/open_external.h"
#include "widgets/option_field.h"
#include "widgets/page_layout.h"
#include "widgets/personal_data_share.h"
#include "widgets/switch_tile.h"
#include "widgets/tool_page.h"

#include <QApplication>
#include <QPointer>

#include <algorithm>
#include <iterator>

namespace veltram {
namespace {

using namespace engine;
using namespace energy_day;

constexpr auto tooLong =
    "За день получилось больше 24 часов. Проверьте длительность занятий и шаги.";

/// Those of the workouts that the day counts (`energySessionsOn`), picked out by a worker.
Task<QList<WorkoutSession>> sessionsOn(QDate date, SharedSessions sessions) {
    // The worker holds its own share of the sessions, so the list lives until the pick ends even
    // if the screen takes up another history meanwhile.
    return engine::runInBackground(
        [date, sessions = std::move(sessions)] { return energySessionsOn(date, *sessions); });
}

/// The whole workout history and how many of its records could not be read.
struct WholeHistory {
    SharedSessions sessions;
    // Anything above 0 makes the screen warn that part of the workouts is missing; the sessions
    // that could be read are used all the same.
    int unreadable = 0;
};

/// The whole history, nothing when it cannot be read. Years of decoded workouts are freed on a
/// worker by whoever lets go of them last: the screen, or this read when the screen went first.
Task<std::optional<WholeHistory>> readWholeHistory(WorkoutJournal& journal) {
    std::optional<WorkoutHistory> read = co_await orNothing(journal.readHistory());
    if (!read)
        co_return std::nullopt;
    co_return WholeHistory{.sessions = freedOnWorker(std::move(read->sessions)),
                           .unreadable = read->unreadable};
}

// The first value tells whether the read failed. (false, nothing) is a user who has stored no
// profile, (true, nothing) a profile that could not be read, and only the second leads to a
// warning on the page.
Task<std::pair<bool, std::optional<EnergyProfile>>> readProfile(DailyEnergyJournal& journal) {
    try {
        const std::optional<EnergyProfile> profile = co_await journal.readProfile();
        co_return std::pair(false, profile);
    } catch (const Error&) {
        co_return std::pair(true, std::optional<EnergyProfile>());
    }
}

} // namespace

// A given date is brought into the range from firstEnergyDay to today. The inner std::max keeps
// the upper bound from falling below the lower one when the clock stands before firstEnergyDay,
// since std::clamp is undefined for such bounds. m_day is made from m_date, so m_date has to be
// initialised before it.
DailyEnergyScreen::DailyEnergyScreen(std::optional<QDate> date,
                                     std::optional<EnergyProfile> profile,
                                     DailyEnergyJournal& journal, MeasurementJournal& measurements,
                                     WorkoutJournal& workouts)
    : m_journal(journal), m_measurementJournal(measurements), m_workoutJournal(workouts),
      m_offeredProfile(std::move(profile)),
      m_date(std::clamp(date.value_or(today()), firstEnergyDay, std::max(firstEnergyDay, today()))),
      m_day(m_date) {
    setObjectName("dailyEnergyScreen");
    m_refresh =
        new IconButton(Icons::refresh, "Обновить записи", [this] { spawn(load(m_date, true)); });
    m_refresh->setObjectName("energyRefresh");
    add(new SensitiveAppBar(
        {.leading = backButton(), .title = "Энергия за день", .actions = {m_refresh}}));
    m_body = new Column({}, {.spacing = 16, .padding = insets(16, 12)});
    add(expanded(new PageLayout(m_body, 860, Qt::AlignHCenter)));
    // rebuild() uses both m_refresh and m_body, so it cannot be called before the two exist.
    rebuild();
    spawn(load(m_date, true));
}

// Read from the clock at each call, so the limit in go() and the label in dateBar() follow a
// change of date while the screen stays open.
QDate DailyEnergyScreen::today() {
    return civil(platform::now());
}

// Takes the day as an argument because save() counts the minutes of a version that is not yet in
// m_day. The sessions come from m_daySessions, so the day has to be the one on show.
QList<EnergyActivity> DailyEnergyScreen::journalActivities(const EnergyDay& day) const {
    return energyWorkoutActivitiesFor(day, m_daySessions);
}

// Looks the weight up by m_date, not by the day given to summary(). summary() therefore fits a day
// only when that day is dated m_date.
std::optional<double> DailyEnergyScreen::measuredWeight() const {
    return energyMeasuredWeight(energyMeasurementOn(m_measurements, m_date));
}

std::optional<EnergySummary> DailyEnergyScreen::summary(const EnergyDay& day) const {
    return energySummaryFor(day, journalActivities(day), m_profile,
                            energyWeightFor(day, measuredWeight(), m_profile));
}

void DailyEnergyScreen::message(const QString& text) {
    showSnackBar(this, text);
}

// The full load afterwards reads the profile again as well as the day, since the profile can be
// among the records that were moved.
Task<> DailyEnergyScreen::setDamagedAside() {
    co_await guarded(this,
                     setAsideAndTell(this, m_journal.setAsideDamaged(), AsidePlace::secureStore));
    co_await load(m_date, true);
}

// With refreshSources the profile, the measurements and the whole history are read anew; without
// it, as when stepping to another day, the ones in memory stay in use and the day and its week are
// read. A failure of the day's own record fails the load, while a failure of another source ends
// in a warning on the page.
Task<> DailyEnergyScreen::load(QDate date, bool refreshSources) {
    m_date = date;
    m_loading = true;
    m_loadFailed = false;
    if (refreshSources) {
        // What was read of the history before is read anew, after the day shows.
        m_historyKnown = false;
        // A history read that has been overtaken returns without clearing m_counting, so it is
        // cleared here. The end of a successful load sets it again.
        m_counting = false;
        // Makes a readHistory() under way outdated: if it started as number 3, the counter is now
        // 4 and it returns at its next check without touching the screen.
        ++m_historyReads;
    }
    rebuild();

    // What a load that does not refresh the sources keeps, taken before the first wait.
    std::pair<bool, std::optional<EnergyProfile>> profile(m_profileFailed, m_profile);

    // The reads start together and are awaited in turn. Until the whole history is known, the
    // day reads the workouts that may count on it: those that started on it or the day before.
    Task<std::optional<EnergyDay>> dayRead = m_journal.readDay(date);
    // Six days, since the day itself is read on its own: for 15 June this asks for 9 to 14 June.
    // Keeping them apart lets a bad record earlier in the week cost a warning and not the whole
    // page.
    Task<std::optional<QList<EnergyDay>>> weekRead =
        orNothing(m_journal.readDays(date.addDays(-6), date.addDays(-1)));
    // Filled when the sources are refreshed and awaited under the same condition; otherwise
    // `profile` keeps the pair copied above.
    std::optional<Task<std::pair<bool, std::optional<EnergyProfile>>>> profileRead;
    std::optional<Task<std::optional<WorkoutHistory>>> workoutsRead;
    if (refreshSources) {
        profileRead = readProfile(m_journal);
        // Years of measurements take a while to parse: the day shows without waiting for them,
        // and its weight follows when they land.
        m_measuring = true;
        // The number is raised before the read is handed over, so an earlier read of the
        // measurements finds itself outdated when it lands.
        spawn(readMeasurements(++m_measurementReads, orNothing(m_measurementJournal.load())));
    }
    if (!m_historyKnown)
        workoutsRead = orNothing(m_workoutJournal.readDays(date.addDays(-1), date));
    // Years of workouts are looked through by a worker for those the day counts.
    std::optional<Task<QList<WorkoutSession>>> knownPicked;
    if (m_historyKnown)
        knownPicked = sessionsOn(date, m_sessions);

    // The outcome of the day's read is held back in locals until the other reads have been
    // awaited, and the page turns to the failure after that.
    bool failed = false;
    QString failure;
    bool damaged = false;
    std::optional<EnergyDay> stored;
    try {
        stored = co_await guarded(this, std::move(dayRead));
    } catch (const EnergyJournalException& error) {
        // EnergyJournalException is itself an Error, so this handler has to come before the
        // general one. It also carries damaged(), which decides whether the page offers to set the
        // records aside.
        failed = true;
        failure = error.message();
        damaged = error.damaged();
    } catch (const Error& error) {
        failed = true;
        failure = error.message();
    }
    const std::optional<QList<EnergyDay>> week = co_await guarded(this, std::move(weekRead));
    if (refreshSources)
        profile = co_await guarded(this, std::move(*profileRead));
    std::optional<WorkoutHistory> dayWorkouts;
    if (workoutsRead)
        dayWorkouts = co_await guarded(this, std::move(*workoutsRead));
    std::optional<QList<WorkoutSession>> picked;
    if (knownPicked)
        picked = co_await guarded(this, std::move(*knownPicked));
    // The whole history, when it landed meanwhile, has the last word.
    if (m_historyKnown && !picked) {
        // The other half of readHistory(): when that lands during a load, it stores m_sessions but
        // leaves the day's sessions to the load. The check comes after the other waits, so a
        // history that landed during them is not missed and the two-day read does not replace it.
        Task<QList<WorkoutSession>> landed = sessionsOn(date, m_sessions);
        picked = co_await guarded(this, std::move(landed));
    }
    // m_date is already the new day here, while m_day and m_daySessions still belong to the former
    // one. The failure page does not show them.
    if (failed) {
        m_loading = false;
        m_loadFailed = true;
        m_failure = failure;
        m_damaged = damaged;
        rebuild();
        co_return;
    }
    // Nothing is awaited from here to rebuild(), so the profile, the sessions, the week and the
    // day change together and no other task on this thread sees a mixture of two days.
    m_profileFailed = profile.first;
    m_profile = profile.second;
    // Sessions picked from the whole history leave m_workoutsUnavailable as readHistory() set it;
    // the two-day read below has to set it for itself.
    if (picked) {
        m_daySessions = *std::move(picked);
    } else {
        // Counted right here without a worker, since this list covers two days at most and not the
        // whole history.
        m_daySessions =
            energySessionsOn(date, dayWorkouts ? dayWorkouts->sessions : QList<WorkoutSession>());
        m_workoutsUnavailable = !dayWorkouts || dayWorkouts->unreadable > 0;
    }
    m_weekUnavailable = !week;
    m_days = week.value_or(QList<EnergyDay>());
    // The week was read in date order and ends the day before, so appending keeps the order. Dates
    // without a record are absent, which leaves between 0 and 7 entries.
    if (stored)
        m_days.append(*stored);
    // A date without a record becomes a day without entries. replaceDay() takes such a day to mean
    // that nothing is stored, so the first save on that date passes its check.
    m_day = stored.value_or(EnergyDay(date));
    m_loading = false;
    if (refreshSources)
        m_counting = true;
    rebuild();
    if (refreshSources)
        spawn(readHistory());
}

// Reads the whole history once the day is on show and counts that day again from it. The read
// takes its number at the start and compares it after both waits, since a refresh can begin during
// either of them.
Task<> DailyEnergyScreen::readHistory() {
    const int reading = ++m_historyReads;
    const Task<std::optional<WholeHistory>> whole = readWholeHistory(m_workoutJournal);
    const std::optional<WholeHistory> history = co_await guarded(this, whole);
    if (reading != m_historyReads)
        co_return;
    // When the history cannot be read, the sessions held before stay in use and the page warns
    // about the workouts.
    const SharedSessions sessions = history ? history->sessions : m_sessions;
    // Copied because the user can step to another day while the worker picks; below, the copy
    // tells whether the pick still fits the day on show.
    const QDate date = m_date;
    const Task<QList<WorkoutSession>> picking = sessionsOn(date, sessions);
    QList<WorkoutSession> picked = co_await guarded(this, picking);
    if (reading != m_historyReads)
        co_return;
    m_counting = false;
    m_historyKnown = true;
    m_sessions = sessions;
    m_workoutsUnavailable = !history || history->unreadable > 0;
    // A load under way counts its day from what landed here once it ends; a step to another day
    // that ended meanwhile has that day counted here.
    if (m_loading)
        co_return;
    m_daySessions = m_date == date ? std::move(picked) : energySessionsOn(m_date, *m_sessions);
    rebuildInUse();
}

// The caller draws the number, unlike in readHistory(). An outdated read leaves m_measuring alone,
// since the newer one still needs the progress bar. A failed read empties the list, so older
// measurements do not stay on the page beside the warning.
Task<> DailyEnergyScreen::readMeasurements(int reading,
                                           Task<std::optional<QList<BodyMeasurement>>> read) {
    const std::optional<QList<BodyMeasurement>> measurements =
        co_await guarded(this, std::move(read));
    if (reading != m_measurementReads)
        co_return;
    m_measuring = false;
    m_measurementsUnavailable = !measurements;
    m_measurements = measurements.value_or(QList<BodyMeasurement>());
    // A load under way shows them once it ends.
    if (!m_loading)
        rebuildInUse();
}

// rebuild() replaces the control that has the focus, so its key is taken beforehand and the
// control with that key is looked up afterwards. While the screen is busy this is left to
// m_busyFocus.
void DailyEnergyScreen::rebuildInUse() {
    // The day stays in use meanwhile: the keyboard stays where it was.
    const QWidget* focused = QApplication::focusWidget();
    const FocusKey had = m_body->isAncestorOf(focused) ? focusKey(focused) : FocusKey();
    rebuild();
    if (!had.isEmpty() && !busy()) {
        if (QWidget* again = replacementOf(focusStops(m_body), had))
            again->setFocus(Qt::OtherFocusReason);
    }
}

// Stores `next` in place of m_day. m_day is the version that replaceDay() compares with the store,
// so it changes only after the write has succeeded; a refused or failed save leaves it as it was.
// `success` is the message to show afterwards, if there is to be one.
Task<> DailyEnergyScreen::save(EnergyDay next, std::optional<QString> success) {
    if (busy() || !m_undo.current())
        co_return;
    const EnergyDay previous = m_day;
    const std::optional<QString> undoText = energyUndoText(previous, next);
    try {
        next.validate();
        const qint64 after = recordedEnergyMinutes(next, journalActivities(next), false);
        const qint64 before = recordedEnergyMinutes(previous, journalActivities(previous), false);
        // A day above 1440 minutes is refused only when the edit makes it longer. Going from 1400
        // to 1460 is refused, while 1500 to 1450 passes, so a day that is already too long can be
        // corrected step by step.
        if (after > 1440 && after > before) {
            message(tooLong);
            // The page is made again from the unchanged m_day, so a control that had already taken
            // the refused value shows the former one again.
            rebuild();
            co_return;
        }
    } catch (const ArgumentError& refused) {
        message(refused.message());
        rebuild();
        co_return;
    }

    m_saving = true;
    rebuild();
    // C++ does not allow co_await inside a catch handler, so the handlers set flags and the reload
    // happens after them.
    bool changed = false;
    bool failed = false;
    try {
        co_await guarded(this, m_journal.replaceDay(previous, next));
    } catch (const EnergyDayChanged&) {
        // EnergyDayChanged derives from Error, so it has to be caught first; otherwise a conflict
        // would be reported as a failed write and the day would not be read again.
        changed = true;
    } catch (const Error&) {
        failed = true;
    }
    if (changed) {
        if (m_undo.current()) {
            // The edit is dropped, not merged: the day is read again, and the user repeats the
            // change on what is stored now.
            co_await guarded(this, load(m_date, true));
            if (m_undo.current())
                message("День уже изменён. Проверьте записи и повторите правку.");
        }
    } else if (failed) {
        message("Не удалось сохранить день. Повторите попытку.");
    } else {
        m_day = next;
        // Keeps the week in step with the store without another read: the old version goes, and a
        // day left without entries is not put back, just as the journal removes its record.
        m_days.removeIf([&next](const EnergyDay& day) { return day.date() == next.date(); });
        if (next.hasEntries())
            m_days.append(next);
        if (success)
            message(*success);
        if (undoText) {
            // The undo outlives the screen: it puts the day back even when the screen has gone.
            const QPointer<DailyEnergyScreen> self(this);
            // A pointer taken out of the screen, since m_journal is reached through `this` and
            // cannot be used once the screen has gone. The journal itself has to outlive the
            // offer.
            DailyEnergyJournal* journal = &m_journal;
            spawn(
                m_undo.offer(this, *undoText, [self, journal, saved = next, previous]() -> Task<> {
                    if (self) {
                        co_await self->undo(saved, previous);
                        co_return;
                    }
                    // The screen has gone; the day is put back all the same.
                    bool changed = false;
                    try {
                        // The versions change places: what was saved is now the expected one, so a
                        // day edited again since then is not overwritten by the undo.
                        co_await journal->replaceDay(saved, previous);
                    } catch (const EnergyDayChanged&) {
                        changed = true;
                    }
                    if (changed)
                        throw StateError("День изменился");
                }));
        }
    }
    m_saving = false;
    rebuild();
}

// Failures are thrown, not shown, because whoever runs the undo reports them. After the first wait
// the screen may have gone, so from there on its members are reached through `self` and only after
// a check.
Task<> DailyEnergyScreen::undo(EnergyDay saved, EnergyDay previous) {
    if (busy())
        throw StateError("Данные меняются");
    m_saving = true;
    rebuild();
    // The undo's caller hears how it ended even when the screen goes meanwhile.
    const QPointer<DailyEnergyScreen> self(this);
    // Bound before the wait, so that the write does not depend on the screen still being there.
    DailyEnergyJournal& journal = m_journal;
    std::exception_ptr failure;
    bool changed = false;
    try {
        co_await journal.replaceDay(saved, previous);
    } catch (const EnergyDayChanged&) {
        changed = true;
    } catch (...) {
        // Any failure, a cancellation too, goes on to the undo's caller once the screen is idle.
        failure = std::current_exception();
    }
    // A conflict leaves `failure` empty, so the day is read again in that case too and shows what
    // is stored. The day reloaded is m_date, which can differ from the undone one if the user has
    // stepped on; the other sources are unaffected and are not refreshed.
    if (self && !failure && self->m_undo.current()) {
        const Task<> reloading = self->load(self->m_date, false);
        try {
            co_await reloading;
        } catch (const CancelledError&) {
            // The screen went while it read the day again: what the undo did still stands.
        }
    }
    // Checked anew, since the screen can go during the reload as well.
    if (self) {
        self->m_saving = false;
        self->rebuild();
    }
    if (changed)
        throw StateError("День изменился");
    if (failure)
        std::rethrow_exception(failure);
}

void DailyEnergyScreen::rebuild() {
    // A new number ends a makeLater() still at work for the former page, whose remaining sections
    // would otherwise be placed over this one.
    const int build = ++m_builds;
    m_refresh->setEnabled(!busy());
    // A save disables the controls for a moment, and the keyboard would pass on to the first
    // that stays enabled: it comes back to the one that had it when the screen is idle.
    const QWidget* focused = QApplication::focusWidget();
    // Recorded once per busy spell. A save that meets a conflict rebuilds again for its load, when
    // the focus may already have moved on, and the first key has to survive that.
    if (busy() && m_busyFocus.isEmpty() && m_body->isAncestorOf(focused))
        m_busyFocus = focusKey(focused);
    std::vector<Section> sections{{"date", [this] { return dateBar(); }}};
    std::size_t firstScreenful = 0;
    if (m_loading) {
        sections.push_back({"loading", [] {
                                auto* progress = new CircularProgressIndicator;
                                progress->setObjectName("energyLoading");
                                return padded(centered(progress), insets(0, 24));
                            }});
    } else if (m_loadFailed) {
        sections.push_back(
            {"failed", [this] {
                 // A full load, because one that failed took over neither the profile it had read
                 // nor started the history.
                 auto* retry = new TextButton("Повторить", [this] { spawn(load(m_date, true)); });
                 retry->setObjectName("energyRetry");
                 auto* reason = new Text(m_failure);
                 reason->setObjectName("energyFailure");
                 auto* column = new Column(
                     {new Text("Не удалось загрузить журнал энергии."), reason, new Row({retry})},
                     {.spacing = 8});
                 if (m_damaged)
                     column->add(
                         damagedAsideOffer("Отложить повреждённые записи",
                                           "Записи останутся в защищённом хранилище под другими "
                                           "именами, а эти дни начнутся заново",
                                           [this] { spawn(setDamagedAside()); }));
                 auto* card = new SurfaceCard(column);
                 card->setObjectName("energyLoadFailed");
                 return card;
             }});
    } else {
        std::vector<Section> day = daySections(firstScreenful);
        std::move(day.begin(), day.end(), std::back_inserter(sections));
    }
    const bool showsDay = !m_loading && !m_loadFailed;
    // A day's page is made in parts, the first screenful in this turn and the rest a part a
    // turn, so that no frame waits for the whole page.
    const std::size_t now = showsDay ? 1 + firstScreenful : sections.size();
    QList<QWidget*> made;
    for (std::size_t index = 0; index < now; ++index)
        made.append(sections[index].make());
    place(sections, made);
    if (!showsDay)
        return;
    restoreBusyFocus(now == sections.size());
    if (now < sections.size())
        spawn(makeLater(build, std::move(sections), std::move(made)));
}

// `made` holds the widgets of the first sections, in the order of `sections`. For the others the
// widget shown before under the same name is used, and a section that had none is left out until
// its turn.
void DailyEnergyScreen::place(const std::vector<Section>& sections, const QList<QWidget*>& made) {
    std::vector<std::pair<QString, QPointer<QWidget>>> shown;
    std::vector<FlexChild> children;
    for (std::size_t index = 0; index < sections.size(); ++index) {
        QWidget* widget = nullptr;
        if (qsizetype(index) < made.size()) {
            widget = made[qsizetype(index)];
        } else {
            // What the page showed there stands in for the part still to come: the page keeps
            // its height, the view stays where the user has it, and the keyboard stays where it
            // is until the part that replaces its control comes.
            const auto before = std::ranges::find_if(m_shown, [&](const auto& entry) {
                return entry.first == sections[index].name && entry.second;
            });
            if (before != m_shown.end())
                widget = before->second;
        }
        if (!widget)
            continue;
        children.emplace_back(widget);
        shown.emplace_back(sections[index].name, widget);
    }
    m_body->setChildren(children);
    // Kept for the next call, which looks widgets up by name and takes the first match, so names
    // have to be unique on a page and stay the same between rebuilds. A widget deleted meanwhile
    // reads as null and is passed over.
    m_shown = std::move(shown);
}

// Makes one section a turn. A day without progress bar, warnings, workouts or week note has 7
// sections; rebuild() makes 3, and the other 4 follow here in four turns.
Task<> DailyEnergyScreen::makeLater(int build, std::vector<Section> sections,
                                    QList<QWidget*> made) {
    while (made.size() < qsizetype(sections.size())) {
        const Task<> later = nextTurn();
        co_await guarded(this, later);
        // A newer rebuild() has taken over the page while this one waited, and it makes its own
        // sections.
        if (build != m_builds)
            co_return;
        // The number of widgets made is the index of the next section: with 3 made, this is
        // sections[3], the routine card.
        made.append(sections[std::size_t(made.size())].make());
        place(sections, made);
        restoreBusyFocus(made.size() == qsizetype(sections.size()));
    }
}

// Gives the keyboard back after a busy spell. While parts are still to come, a key without a match
// is kept for the next one; once the page is complete it is dropped, so the focus does not jump to
// a control that turns up much later.
void DailyEnergyScreen::restoreBusyFocus(bool complete) {
    if (busy() || m_busyFocus.isEmpty())
        return;
    if (QWidget* again = replacementOf(focusStops(m_body), m_busyFocus)) {
        again->setFocus(Qt::OtherFocusReason);
        m_busyFocus = {};
    } else if (complete) {
        m_busyFocus = {};
    }
}

QWidget* DailyEnergyScreen::dateBar() {
    // Read once, so that the button for the next day and the word for today agree even if midnight
    // passes in between.
    const QDate now = today();
    auto* previous =
        new IconButton(Icons::chevronLeft, "Предыдущий день", [this] { go(m_date.addDays(-1)); });
    previous->setObjectName("energyPreviousDay");
    previous->setEnabled(!busy() && m_date > firstEnergyDay);
    auto* next =
        new IconButton(Icons::chevronRight, "Следующий день", [this] { go(m_date.addDays(1)); });
    next->setObjectName("energyNextDay");
    next->setEnabled(!busy() && m_date < now);
    const QString dateText = measurementDateLabel(m_date);
    auto* label = new Text(m_date == now ? "Сегодня · " + dateText : dateText,
                           textTheme().labelLarge.withColor(colorScheme().primary));
    label->setObjectName("energyDateLabel");
    auto* pick = new Tappable(
        [this] { spawn(pickDate()); },
        new Column({centered(new IllustratedIcon(Glyph::calendar, 18, colorScheme().primary)),
                    centered(label)},
                   {.spacing = 2, .padding = {12, 6, 12, 6}}));
    pick->setObjectName("energyPickDate");
    pick->setAccessibleName(label->text());
    pick->setSurface({.radius = 12});
    pick->setEnabled(!busy());
    return new Row({previous, expanded(centered(pick)), next}, {.spacing = 8});
}

// Tests the limits again although the buttons are disabled at them, because their state dates from
// the last rebuild. The sources in memory are kept.
void DailyEnergyScreen::go(QDate date) {
    if (busy() || date < firstEnergyDay || date > today())
        return;
    spawn(load(date, false));
}

// Lists the parts of the day's page from top to bottom without making their widgets. Some of the
// functions run turns later, when this call has ended, so they capture its locals by value.
std::vector<DailyEnergyScreen::Section>
DailyEnergyScreen::daySections(std::size_t& firstScreenful) {
    std::vector<Section> sections;
    const bool enabled = !busy();
    // Both bars go under the name "progress", so one takes the place of the other; saving comes
    // first when both apply.
    if (m_saving) {
        sections.push_back({"progress", [] {
                                auto* bar = new LinearProgressIndicator;
                                bar->setObjectName("energySaving");
                                return bar;
                            }});
    } else if (m_counting || m_measuring) {
        sections.push_back({"progress", [] {
                                auto* bar = new LinearProgressIndicator;
                                bar->setObjectName("energyCounting");
                                return bar;
                            }});
    }
    // These sources can fail without failing the load: the day is shown with what there is, and
    // the texts are joined into one line.
    QStringList warnings;
    if (m_measurementsUnavailable)
        warnings.append("Часть замеров недоступна.");
    if (m_workoutsUnavailable)
        warnings.append("Часть тренировок недоступна.");
    if (m_profileFailed)
        warnings.append("Не удалось прочитать профиль расчёта.");
    if (!warnings.isEmpty()) {
        sections.push_back(
            {"warnings", [text = warnings.join(' ')] {
                 return keyed(new Text(text, textTheme().bodyMedium.withColor(colorScheme().error)),
                              "energySourceWarnings");
             }});
    }

    QList<EnergyWorkout> workouts = energyWorkoutsFor(m_day, m_daySessions);
    const bool hasJournal = !journalActivities(m_day).isEmpty();
    // A day with workouts from the journal has content even when no energy record is stored for
    // it.
    const bool hasContent = m_day.hasEntries() || hasJournal;
    const std::optional<EnergySummary> daySummary = summary(m_day);
    const std::optional<EnergySummary> shown = hasContent ? daySummary : std::nullopt;
    DailyEnergySummaryOptions options{.day = m_day, .summary = shown};
    if (enabled)
        options.onEditIntake = [this] { spawn(editIntake()); };
    // Without a summary a day cannot be marked complete, but one that is marked already can still
    // be opened again.
    if (enabled && hasContent && (daySummary || m_day.isComplete())) {
        options.onToggleComplete = [this] {
            spawn(save(m_day.copyWith({.isComplete = !m_day.isComplete()})));
        };
    }
    if (enabled && hasContent && daySummary)
        options.onShare = [this] { share(); };
    sections.push_back({"summary", [options = std::move(options)] {
                            return new DailyEnergySummaryCard(options);
                        }});
    sections.push_back({"sources", [this, daySummary] { return sourcesCard(daySummary); }});
    // Two to four sections by now, as the progress bar and the warnings may be missing. rebuild()
    // adds one for the date bar and so makes three to five at once.
    firstScreenful = sections.size();
    sections.push_back({"routine", [this, daySummary] { return routineCard(daySummary); }});
    sections.push_back({"activities", [this, hasJournal] { return activitiesCard(hasJournal); }});
    if (!workouts.isEmpty()) {
        sections.push_back({"workouts", [this, workouts = std::move(workouts), hasJournal] {
                                return workoutsCard(workouts, hasJournal);
                            }});
    }
    if (m_weekUnavailable) {
        sections.push_back({"weekUnavailable", [] {
                                return keyed(
                                    new Text("Часть записей за неделю недоступна.", noteStyle()),
                                    "energyWeekUnavailable");
                            }});
    }
    sections.push_back({"week", [this] {
                            return new DailyEnergyWeekCard({.date = m_date,
                                                            .days = m_days,
                                                            .measurements = m_measurements,
                                                            .onSelectDate = [this](QDate chosen) {
                                                                if (!busy() && chosen != m_date
                                                                    && chosen >= firstEnergyDay)
                                                                    spawn(load(chosen, false));
                                                            }});
                        }});
    sections.push_back({"method", [this] { return methodCard(); }});
    return sections;
}

// Computes the summary again at the time of the click, so the text reflects the day as it stands
// then, and does nothing when there is no summary. The report is also told whether workouts are
// missing.
void DailyEnergyScreen::share() {
    const std::optional<EnergySummary> daySummary = summary(m_day);
    if (!daySummary)
        return;
    std::vector<QString> messages{energyReportText(m_day, *daySummary, m_workoutsUnavailable)};
    spawn(showPersonalDataMessages(this, std::move(messages), "Энергия за день"));
}

} // namespace veltram

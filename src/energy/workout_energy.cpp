#include "energy/workout_energy.h"

#include "body/body_measurement.h"
#include "data/calendar_dates.h"
#include "workouts/workout_format.h"

#include <QSet>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

namespace veltram {

const QString energyOverlapNote = "Совпадающие минуты уже учтены в другой тренировке";
const QString energyMidnightNote = "Учтено время до полуночи. Следующий день заполняется отдельно";
const QString energyPartNote = "Только часть тренировки за этот день";
const QString energyDurationNote = "Уточните длительность. Время из дневника не учтено";

namespace {

using std::chrono::hours;
using std::chrono::minutes;

/// The journal's times say how long the workout took: at least a whole minute, at most 4 hours.
bool usableDuration(const WorkoutSession& session) {
    const Instant::Duration length = *session.finishedAt() - session.startedAt();
    return length >= minutes(1) && length <= hours(4);
}

/// The minutes of one local day, with the workouts that belong to it.
class EnergyDayClock {
public:
    explicit EnergyDayClock(QDate date)
        : m_start(localMidnight(date)), m_end(localMidnight(date.addDays(1))),
          m_length(std::chrono::duration_cast<minutes>(m_end - m_start).count()) {}

    Instant start() const { return m_start; }
    Instant end() const { return m_end; }
    qint64 length() const { return m_length; }

    /// Whole minutes since midnight, cut toward zero, within the day.
    qint64 minuteOf(Instant at) const {
        const qint64 index = std::chrono::duration_cast<minutes>(at - m_start).count();
        return std::clamp<qint64>(index, 0, m_length);
    }

    bool belongs(const WorkoutSession& session) const {
        if (session.startedAt() >= m_end)
            return false;
        return session.startedAt() >= m_start
               || (*session.finishedAt() > m_start && usableDuration(session));
    }

private:
    Instant m_start;
    Instant m_end;
    qint64 m_length;
};

struct Candidate {
    WorkoutSession session;
    const WorkoutEnergyOverride* correction = nullptr;
    /// The typed minutes that count instead of the journal's times.
    std::optional<qint64> manual;

    bool excluded() const { return correction && correction->excluded(); }
};

QList<Candidate> candidatesOn(const EnergyDayClock& clock, const QList<WorkoutSession>& sessions,
                              const WorkoutEnergyOverrides& corrections) {
    QList<Candidate> candidates;
    QSet<QString> claimedIds;
    for (const WorkoutSession& session : sessions) {
        if (!session.finishedAt() || *session.finishedAt() < session.startedAt())
            continue;
        if (claimedIds.contains(session.id()))
            continue;
        claimedIds.insert(session.id());
        if (!clock.belongs(session))
            continue;
        const auto found = corrections.find(session.id());
        candidates.append({session, found == corrections.end() ? nullptr : &found->second, {}});
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) {
                         if (a.session.startedAt() != b.session.startedAt())
                             return a.session.startedAt() < b.session.startedAt();
                         return a.session.id() < b.session.id();
                     });
    return candidates;
}

/// Which corrections give a duration of their own. Minutes that the user did not type and that
/// only repeat what is left of an overlapping workout after the ones before it mirror the
/// journal's times, so the journal's times stay.
void chooseManualDurations(const EnergyDayClock& clock, QList<Candidate>& candidates) {
    qint64 reached = 0;
    for (Candidate& candidate : candidates) {
        const WorkoutSession& session = candidate.session;
        const qint64 start = clock.minuteOf(session.startedAt());
        const qint64 autoEnd =
            usableDuration(session) ? clock.minuteOf(*session.finishedAt()) : start;
        const std::optional<qint64> typed =
            candidate.correction ? candidate.correction->minutes() : std::nullopt;
        const bool repeatsJournal = typed && !candidate.correction->manualDuration()
                                    && !candidate.excluded() && start < reached
                                    && *typed == autoEnd - reached;
        qint64 end = autoEnd;
        if (typed && !repeatsJournal) {
            candidate.manual = typed;
            end = start + *typed;
        }
        if (!candidate.excluded() && end > reached)
            reached = end;
    }
}

} // namespace

std::optional<EnergyActivity>
EnergyWorkout::asActivity(const WorkoutEnergyOverride* correction) const {
    if ((correction && correction->excluded()) || minutes == 0)
        return std::nullopt;
    return EnergyActivity(
        {.kind = EnergyActivityKind::strength,
         .minutes = minutes,
         .intensity = correction ? correction->intensity() : EnergyIntensity::moderate});
}

QList<WorkoutSession> energySessionsOn(QDate date, const QList<WorkoutSession>& sessions) {
    const EnergyDayClock clock(date);
    QList<WorkoutSession> found;
    for (const Candidate& candidate : candidatesOn(clock, sessions, {}))
        found.append(candidate.session);
    return found;
}

QList<EnergyWorkout> energyWorkoutsOn(QDate date, const QList<WorkoutSession>& sessions,
                                      const WorkoutEnergyOverrides& corrections) {
    const EnergyDayClock clock(date);
    QList<Candidate> candidates = candidatesOn(clock, sessions, corrections);
    chooseManualDurations(clock, candidates);

    QList<qsizetype> order;
    for (qsizetype at = 0; at < candidates.size(); ++at) {
        if (candidates[at].manual)
            order.append(at);
    }
    for (qsizetype at = 0; at < candidates.size(); ++at) {
        if (!candidates[at].manual)
            order.append(at);
    }

    std::vector<bool> claimed(size_t(clock.length()), false);
    QList<std::optional<EnergyWorkout>> found(candidates.size());
    for (const qsizetype at : order) {
        const Candidate& candidate = candidates[at];
        const WorkoutSession& session = candidate.session;
        const qint64 start = clock.minuteOf(session.startedAt());
        qint64 end = start;
        if (candidate.manual) {
            end = std::clamp(start + *candidate.manual, start, clock.length());
        } else if (!usableDuration(session)) {
            // Listed before the rule for empty spans: a 40-second workout still asks for its
            // duration instead of vanishing from the day.
            found[at] = EnergyWorkout{session.id(), session.title(), 0, energyDurationNote};
            continue;
        } else {
            end = clock.minuteOf(*session.finishedAt());
        }
        if (end == start)
            continue;

        qint64 counted = 0;
        for (qint64 minute = start; minute < end; ++minute) {
            if (candidate.excluded()) {
                ++counted;
            } else if (!claimed[size_t(minute)]) {
                claimed[size_t(minute)] = true;
                ++counted;
            }
        }
        std::optional<QString> note;
        if (counted < end - start)
            note = energyOverlapNote;
        else if (candidate.manual && start + *candidate.manual > clock.length())
            note = energyMidnightNote;
        else if (session.startedAt() < clock.start() || *session.finishedAt() > clock.end())
            note = energyPartNote;
        found[at] = EnergyWorkout{session.id(), session.title(), counted, note};
    }

    QList<EnergyWorkout> workouts;
    for (const std::optional<EnergyWorkout>& workout : found) {
        if (workout)
            workouts.append(*workout);
    }
    return workouts;
}

QList<EnergyActivity> journalWorkoutActivities(const QList<EnergyWorkout>& workouts,
                                               const WorkoutEnergyOverrides& corrections) {
    QList<EnergyActivity> activities;
    for (const EnergyWorkout& workout : workouts) {
        const auto found = corrections.find(workout.id);
        const WorkoutEnergyOverride* correction =
            found == corrections.end() ? nullptr : &found->second;
        if (const auto activity = workout.asActivity(correction))
            activities.append(*activity);
    }
    return activities;
}

namespace {

/// Whole kilocalories, halves away from zero, never -0.
double wholeKcal(double kcal) {
    return std::round(kcal) + 0.0;
}

} // namespace

QString energyReportText(const EnergyDay& day, const EnergySummary& summary, bool partial) {
    QStringList lines;
    const QString date = measurementDateLabel(day.date());
    lines.append(day.isComplete() && !partial ? "Энергия за сутки · " + date
                                              : "Предварительная оценка за сутки · " + date);
    if (partial)
        lines.append("Часть тренировок недоступна. Расход рассчитан по доступным записям.");
    lines.append("Расход ≈ " + workoutNumber(wholeKcal(summary.totalKcal)) + " ккал");
    if (day.intakeKcal()) {
        lines.append("Получено с пищей — " + workoutNumber(wholeKcal(*day.intakeKcal())) + " ккал");
        if (summary.balanceKcal) {
            const double balance = wholeKcal(*summary.balanceKcal);
            lines.append("Баланс ≈ " + QString(balance >= 1 ? "+" : "") + workoutNumber(balance)
                         + " ккал");
        }
    }
    return lines.join('\n');
}

} // namespace veltram

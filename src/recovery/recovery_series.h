#pragma once

// A period of days ending at a chosen date, gathered from the check-ins, the energy diary and the
// finished workouts: what the recovery screen shows and compares. Nothing here writes.

#include "engine/runtime/task.h"
#include "recovery/recovery_sleep.h"
#include "workouts/workout_models.h"

#include <memory>
#include <utility>

namespace veltram {

class RecoveryJournal;
class WorkoutJournal;

/// One date of a period.
struct RecoveryDay {
    QDate date;
    std::optional<RecoveryEntry> entry;
    std::optional<RecoveryEnergyDay> energy;
    /// The counted workouts of the date, by start.
    QList<WorkoutSession> workouts;
    /// The working sets of the counted workouts of the day before; none when it has none.
    std::optional<qint64> previousSets;
    /// The working sets of `workouts`.
    qint64 sets = 0;

    /// `recoverySleep` of the day.
    std::optional<int> sleep() const { return recoverySleep(entry, energy); }
    /// The readiness of each workout that has one, in their order.
    QList<WorkoutReadiness> readiness() const;
};

/// An exercise and a load in kilograms, which join a lift across days.
struct LiftKey {
    /// `WorkoutExercise::key`.
    QString exercise;
    double load = 0;

    bool operator==(const LiftKey&) const = default;
};

/// One exercise at one load, with the repetitions of its first working set on each date it was
/// done.
struct MatchedLift {
    LiftKey key;
    /// The first exercise met with the key and load; it names the lift.
    WorkoutExercise exercise;
    /// By ascending date.
    QList<std::pair<QDate, qint64>> reps;

    /// "Жим лёжа · 100 кг", "Гантели · по 20 кг", "Подтягивания · 90 кг с весом тела".
    QString label() const;
    std::optional<qint64> repsOn(QDate date) const;
};

/// A value and the outcome that goes with it, such as a night's sleep and the day's score.
struct RecoveryPair {
    qint64 value = 0;
    qint64 outcome = 0;

    bool operator==(const RecoveryPair&) const = default;
};

/// Pairs that may lack either half.
using RecoveryPairs = QList<std::pair<std::optional<qint64>, std::optional<qint64>>>;

/// Two groups of at least three pairs each, every value of `low` smaller than every one of `high`.
class RecoverySplit {
public:
    /// The complete pairs by value, cut at the most balanced boundary that leaves three a side and
    /// parts no equal values (the lower one of two as balanced); none when there is no such one.
    static std::optional<RecoverySplit> compare(const RecoveryPairs& pairs);

    const QList<RecoveryPair>& low() const { return m_low; }
    const QList<RecoveryPair>& high() const { return m_high; }
    double lowMean() const { return m_lowMean; }
    double highMean() const { return m_highMean; }

    /// The least number of pairs a split needs.
    static constexpr int leastPairs = 6;

private:
    RecoverySplit(QList<RecoveryPair> low, QList<RecoveryPair> high);

    QList<RecoveryPair> m_low;
    QList<RecoveryPair> m_high;
    double m_lowMean;
    double m_highMean;
};

/// Where a series is read from.
struct RecoverySources {
    RecoveryJournal& journal;
    RecoveryEnergyDiary& energy;
    WorkoutJournal& workouts;
};

/// What was read for a period, and what the cards compare.
class RecoverySeries {
public:
    struct Inputs {
        /// The last day of the period.
        QDate end;
        /// At least 1.
        int dayCount = 28;
        /// Workouts that finish later are not counted.
        Instant now;
        QList<RecoveryEntry> entries;
        QList<RecoveryEnergyDay> energyDays;
        /// Newest first or in any order.
        QList<WorkoutSession> workouts;
        bool recoveryUnavailable = false;
        bool energyUnavailable = false;
        bool workoutsUnavailable = false;
    };

    /// No workout at all counts while `workoutsUnavailable` is set.
    explicit RecoverySeries(Inputs inputs);

    /// Reads the check-ins and the diary's days of the period and the workouts from the day
    /// before it (`WorkoutJournal::readDays`) one after another, all under the record scope in
    /// force at the call, and builds the series on a worker. Never fails: a source that cannot
    /// be read counts as empty and sets its flag, and so do unreadable workouts among those read
    /// (of those days, or naming no day).
    static Task<std::shared_ptr<const RecoverySeries>> load(QDate end, int dayCount, Instant now,
                                                            RecoverySources sources);

    QDate end() const { return m_end; }
    int dayCount() const { return int(m_days.size()); }
    bool recoveryUnavailable() const { return m_recoveryUnavailable; }
    bool energyUnavailable() const { return m_energyUnavailable; }
    bool workoutsUnavailable() const { return m_workoutsUnavailable; }
    bool anyUnavailable() const {
        return m_recoveryUnavailable || m_energyUnavailable || m_workoutsUnavailable;
    }

    /// One per date, ascending, ending at `end`.
    const QList<RecoveryDay>& days() const { return m_days; }
    const RecoveryDay& last() const { return m_days.back(); }
    /// The lifts done on at least two dates: most dates first, then by label.
    const QList<MatchedLift>& lifts() const { return m_lifts; }

    int sleepDays() const { return m_sleepDays; }
    int scoredDays() const { return m_scoredDays; }
    int trainedDays() const { return m_trainedDays; }
    qint64 totalSets() const { return m_totalSets; }
    /// Rounded half away from zero.
    std::optional<int> sleepMean() const { return m_sleepMean; }
    std::optional<double> wellbeingMean() const { return m_wellbeingMean; }
    /// The day's sleep against the day's score.
    const std::optional<RecoverySplit>& sleepVsFeeling() const { return m_sleepVsFeeling; }
    /// The working sets of the day before against the day's score.
    const std::optional<RecoverySplit>& setsVsFeeling() const { return m_setsVsFeeling; }
    /// Whether something was recorded in the period: a score, a sleep or a working set.
    bool hasData() const { return m_scoredDays + m_sleepDays + m_trainedDays > 0; }

private:
    QDate m_end;
    bool m_recoveryUnavailable;
    bool m_energyUnavailable;
    bool m_workoutsUnavailable;
    QList<RecoveryDay> m_days;
    QList<MatchedLift> m_lifts;
    int m_sleepDays = 0;
    int m_scoredDays = 0;
    int m_trainedDays = 0;
    qint64 m_totalSets = 0;
    std::optional<int> m_sleepMean;
    std::optional<double> m_wellbeingMean;
    std::optional<RecoverySplit> m_sleepVsFeeling;
    std::optional<RecoverySplit> m_setsVsFeeling;
};

/// Their sum divided by their count; none for none.
std::optional<double> recoveryMean(const QList<qint64>& values);

} // namespace veltram

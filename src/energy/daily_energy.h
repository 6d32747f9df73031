#pragma once

// The records of the energy diary (one day of it, its activities, the corrections of journal
// workouts, and the person data that resting energy needs) and the sum of a day's expenditure.
//
// Checks of a value in memory are ArgumentErrors with the sentence to show; reading JSON fails
// only with FormatErrors: "Некорректные данные в дневнике энергии" for a value of the wrong type,
// "Некорректная дата в дневнике энергии", or the sentence of the rule the value breaks.

#include "data/immutable.h"
#include "data/json.h"
#include "energy/energy_activity_catalog.h"
#include "energy/nutrition_calculator.h"

#include <QDate>
#include <QList>

#include <map>

namespace veltram {

/// One timed activity of a day.
class EnergyActivity {
public:
    struct Fields {
        EnergyActivityKind kind = EnergyActivityKind::sleep;
        /// 1..1440.
        qint64 minutes = 0;
        EnergyIntensity intensity = EnergyIntensity::moderate;

        bool operator==(const Fields&) const = default;
    };

    explicit EnergyActivity(const Fields& fields) : m_fields(fields) {}

    static EnergyActivity fromJson(const Json& json);
    /// Checks the minutes first.
    Json toJson() const;

    EnergyActivityKind kind() const { return m_fields.kind; }
    qint64 minutes() const { return m_fields.minutes; }
    EnergyIntensity intensity() const { return m_fields.intensity; }
    /// The MET value of the kind at the activity's intensity.
    double met() const { return veltram::met(kind(), intensity()); }

    bool operator==(const EnergyActivity&) const = default;

private:
    Fields m_fields;
};

/// The user's correction of one finished journal workout on one day.
class WorkoutEnergyOverride {
public:
    struct Fields {
        /// What to count instead of the journal's times, 1..1440.
        std::optional<qint64> minutes;
        /// The minutes were typed by the user; never without them.
        bool manualDuration = false;
        EnergyIntensity intensity = EnergyIntensity::moderate;
        /// The workout is left out of the day's energy.
        bool excluded = false;

        bool operator==(const Fields&) const = default;
    };

    struct Changes {
        std::optional<bool> excluded;
        std::optional<EnergyIntensity> intensity;
        /// Given (with a value or cleared), the minutes count as typed by the user; not given,
        /// the minutes and whether they were typed stay.
        std::optional<qint64> minutes;
        bool clearMinutes = false;
    };

    explicit WorkoutEnergyOverride(const Fields& fields);

    static WorkoutEnergyOverride fromJson(const Json& json);
    /// Validates first.
    Json toJson() const;
    /// The minutes, when given, lie in 1..1440.
    void validate() const;
    [[nodiscard]] WorkoutEnergyOverride copyWith(const Changes& changes) const;

    std::optional<qint64> minutes() const { return m_fields.minutes; }
    bool manualDuration() const { return m_fields.manualDuration; }
    EnergyIntensity intensity() const { return m_fields.intensity; }
    bool excluded() const { return m_fields.excluded; }

    bool operator==(const WorkoutEnergyOverride&) const = default;

private:
    Fields m_fields;
};

/// The corrections of a day by workout session id. The ids are the user's data: keys only.
using WorkoutEnergyOverrides = std::map<QString, WorkoutEnergyOverride>;

/// What the user recorded for one calendar day. Making one checks nothing; `validate`, `toJson`
/// and `fromJson` do.
class EnergyDay {
public:
    struct Fields {
        /// The calendar day as the user's clock shows it.
        QDate date;
        std::optional<double> intakeKcal;
        /// 30..350.
        std::optional<double> weightKg;
        EnergyRoutine routine = EnergyRoutine::desk;
        QList<EnergyActivity> activities;
        std::optional<qint64> walkingSteps;
        WorkoutEnergyOverrides workoutOverrides;
        /// Manual strength activities are sessions of their own and count beside journal
        /// workouts.
        bool includeManualStrengthWithJournal = false;
        /// The user finished the day.
        bool isComplete = false;
    };

    /// What `copyWith` changes. Intake, weight and steps are cleared by their flags; the other
    /// members keep their value when not given.
    struct Changes {
        std::optional<QList<EnergyActivity>> activities;
        std::optional<bool> includeManualStrengthWithJournal;
        std::optional<double> intakeKcal;
        bool clearIntakeKcal = false;
        std::optional<bool> isComplete;
        std::optional<EnergyRoutine> routine;
        std::optional<qint64> walkingSteps;
        bool clearWalkingSteps = false;
        std::optional<double> weightKg;
        bool clearWeightKg = false;
        std::optional<WorkoutEnergyOverrides> workoutOverrides;
    };

    explicit EnergyDay(Fields fields) : m_fields(std::move(fields)) {}
    /// The day without entries.
    explicit EnergyDay(QDate date) : EnergyDay(Fields{.date = date}) {}

    static EnergyDay fromJson(const Json& json);
    /// Validates first.
    Json toJson() const;
    /// The first rule the day breaks, as an ArgumentError.
    void validate() const;
    /// Not validated.
    [[nodiscard]] EnergyDay copyWith(const Changes& changes) const;

    QDate date() const { return m_fields->date; }
    std::optional<double> intakeKcal() const { return m_fields->intakeKcal; }
    std::optional<double> weightKg() const { return m_fields->weightKg; }
    EnergyRoutine routine() const { return m_fields->routine; }
    const QList<EnergyActivity>& activities() const { return m_fields->activities; }
    std::optional<qint64> walkingSteps() const { return m_fields->walkingSteps; }
    const WorkoutEnergyOverrides& workoutOverrides() const { return m_fields->workoutOverrides; }
    bool includeManualStrengthWithJournal() const {
        return m_fields->includeManualStrengthWithJournal;
    }
    bool isComplete() const { return m_fields->isComplete; }

    /// Whether the user recorded anything: a day without entries is not stored.
    bool hasEntries() const;

    /// The same members, whatever the identity.
    bool operator==(const EnergyDay& other) const;

private:
    Immutable<Fields> m_fields;
};

/// The person data that resting energy needs.
class EnergyProfile {
public:
    struct Fields {
        NutritionSex sex = NutritionSex::male;
        /// 18..100.
        qint64 ageYears = 0;
        /// 120..230.
        double heightCm = 0;
        /// 30..350; used when no other weight is known.
        std::optional<double> weightKg;

        bool operator==(const Fields&) const = default;
    };

    explicit EnergyProfile(const Fields& fields) : m_fields(fields) {}

    static EnergyProfile fromJson(const Json& json);
    /// Validates first.
    Json toJson() const;
    void validate() const;

    NutritionSex sex() const { return m_fields.sex; }
    qint64 ageYears() const { return m_fields.ageYears; }
    double heightCm() const { return m_fields.heightCm; }
    std::optional<double> weightKg() const { return m_fields.weightKg; }

    /// Resting energy in kcal per day at the weight the caller chose; the profile's own is only
    /// one candidate.
    double restingKcal(double weightKg) const;

    bool operator==(const EnergyProfile&) const = default;

private:
    Fields m_fields;
};

/// The minutes of walking credited for the day's steps: one per 100, at least 1, none beside a
/// walking activity.
qint64 walkingStepsMinutes(const EnergyDay& day);

/// The minutes that steps, the counted activities and the journal workouts cover. With the limit
/// enforced, more than 24 hours is an ArgumentError.
qint64 recordedEnergyMinutes(const EnergyDay& day, const QList<EnergyActivity>& workouts = {},
                             bool enforceLimit = true);

/// The estimate of a day's expenditure.
struct EnergySummary {
    double totalKcal = 0;
    /// The intake minus the total; none without an intake.
    std::optional<double> balanceKcal;
    /// What activities that count as exercise added to the total.
    double exerciseKcal = 0;
    qint64 unrecordedMinutes = 0;
    qint64 recordedMinutes = 0;
    /// What the sum started from.
    double restingKcal = 0;

    bool operator==(const EnergySummary&) const = default;
};

/// Resting energy plus what the routine, the steps and every counted activity add beyond 1 MET;
/// one MET-hour is 1 kcal per kg. `workouts` are the day's journal workouts as activities. Fails
/// with the day's first broken rule, then for a weight outside 30..350 kg, then for resting
/// energy that is not a positive number. Nothing is rounded.
EnergySummary summarizeEnergy(const EnergyDay& day, const QList<EnergyActivity>& workouts,
                              double restingKcal, double weightKg);

} // namespace veltram

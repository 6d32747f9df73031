#pragma once

// A course of one medication or peptide and the doses actually taken. The journal file and
// personal sync both store this JSON form, so it must not change.

#include "data/enum_names.h"
#include "data/immutable.h"
#include "data/json.h"
#include "platform/instant.h"

#include <QList>
#include <QString>

#include <optional>

namespace veltram {

/// Which journal a plan belongs to. Stored by member name.
enum class TrackerKind {
    /// Doses are injections.
    peptide,
    /// Doses are intakes.
    medication,
};

template <>
struct EnumNames<TrackerKind> {
    static constexpr auto type = "TrackerKind";
    static constexpr std::array members = {"peptide", "medication"};
};

/// The unit of an amount. Stored by member name.
enum class PeptideUnit {
    mg,
    /// Divided by 1000 wherever amounts are compared or summed in milligrams.
    mcg,
    /// Units dialled on a dosing pen; never converted.
    pen,
};

template <>
struct EnumNames<PeptideUnit> {
    static constexpr auto type = "PeptideUnit";
    static constexpr std::array members = {"mg", "mcg", "pen"};
};

/// "мг", "мкг", "ед. ручки".
QString label(PeptideUnit unit);

/// A dose actually taken. Its moment is an absolute instant, so a change of the machine's time
/// zone leaves it where it was.
class PeptideDose {
public:
    struct Fields {
        Instant at;
        double amount = 0;
        PeptideUnit unit = PeptideUnit::mg;
        /// The pen units dialled for a dose given in mg or mcg.
        std::optional<double> penUnits;
    };

    explicit PeptideDose(const Fields& fields) : m_fields(fields) {}

    /// "at" in whole microseconds since the epoch. Checks the JSON types only.
    static PeptideDose fromJson(const Json& json);
    /// Exactly the four keys, "penUnits" as null when absent.
    Json toJson() const;

    Instant at() const { return m_fields.at; }
    double amount() const { return m_fields.amount; }
    PeptideUnit unit() const { return m_fields.unit; }
    std::optional<double> penUnits() const { return m_fields.penUnits; }
    const Fields& fields() const { return m_fields; }

    /// The minute of the clock the dose falls in, counted from the epoch: two doses of one
    /// minute are one entry twice.
    qint64 minute() const;

private:
    Fields m_fields;
};

/// One course: its planned dose, schedule, half-life, this device's reminder settings and the
/// doses taken.
///
/// Start, planned dates and the reminder start are wall-clock times: they are stored as local
/// date-time texts without a zone, and read back in the zone of the machine.
class PeptidePlan {
public:
    struct Fields {
        /// At least 1 in a valid plan.
        qint64 id = 0;
        QString name;
        TrackerKind kind = TrackerKind::peptide;
        /// The catalog row the plan was made from.
        std::optional<QString> profileId;
        /// Without it no curve is drawn.
        std::optional<double> halfLifeHours;
        /// The planned dose in `unit`.
        std::optional<double> dose;
        /// Decides whether the plan is a pen plan.
        PeptideUnit unit = PeptideUnit::mg;
        /// Pen units per planned dose, for mg and mcg plans.
        std::optional<double> penUnits;
        /// The first day of the schedule; its clock time is that of an interval's doses.
        Instant start;
        qint64 intervalDays = 1;
        /// False keeps the plan as a journal only, without planned doses.
        bool scheduleEnabled = true;
        /// Explicit planned dose times, strictly ascending; they replace the interval.
        std::optional<QList<Instant>> plannedDates;
        /// The caption of a planned-dates schedule.
        std::optional<QString> scheduleLabel;
        /// Reminders on the planned dates. This and the next two stay on the device.
        bool remindOnPlannedDates = false;
        /// Reminders every so many days.
        std::optional<qint64> reminderDays;
        /// The first reminder of `reminderDays`; `start` stands in when absent.
        std::optional<Instant> reminderStart;
        /// Sorted newest first by the constructor.
        QList<PeptideDose> records;
    };

    explicit PeptidePlan(Fields fields);

    /// Checks the JSON types only; `validate` checks the rest.
    static PeptidePlan fromJson(const Json& json);
    /// Every key in its order; see the journal for which are left out when empty.
    Json toJson() const;
    /// What personal sync stores and compares: `toJson` without the device's reminder settings.
    Json syncJson() const;

    /// Throws the first rule the plan breaks: an ArgumentError with the sentence for the user,
    /// or the StateError "На эту дату и время уже есть запись" for two records of one minute.
    void validate() const;

    /// A copy with these records, sorted anew, and the reminder settings of `reminderSettings`
    /// when one is given.
    [[nodiscard]] PeptidePlan
    withRecords(QList<PeptideDose> records,
                const std::optional<PeptidePlan>& reminderSettings = std::nullopt) const;

    qint64 id() const { return m_fields->id; }
    const QString& name() const { return m_fields->name; }
    TrackerKind kind() const { return m_fields->kind; }
    const std::optional<QString>& profileId() const { return m_fields->profileId; }
    std::optional<double> halfLifeHours() const { return m_fields->halfLifeHours; }
    std::optional<double> dose() const { return m_fields->dose; }
    PeptideUnit unit() const { return m_fields->unit; }
    std::optional<double> penUnits() const { return m_fields->penUnits; }
    Instant start() const { return m_fields->start; }
    qint64 intervalDays() const { return m_fields->intervalDays; }
    bool scheduleEnabled() const { return m_fields->scheduleEnabled; }
    const std::optional<QList<Instant>>& plannedDates() const { return m_fields->plannedDates; }
    const std::optional<QString>& scheduleLabel() const { return m_fields->scheduleLabel; }
    bool remindOnPlannedDates() const { return m_fields->remindOnPlannedDates; }
    std::optional<qint64> reminderDays() const { return m_fields->reminderDays; }
    std::optional<Instant> reminderStart() const { return m_fields->reminderStart; }
    /// Newest first.
    const QList<PeptideDose>& records() const { return m_fields->records; }
    /// For a changed copy: `PeptidePlan(fields)` with what differs.
    const Fields& fields() const { return *m_fields; }

private:
    Immutable<Fields> m_fields;
};

/// Throws "Введите положительную дозу" or "Проверьте число единиц ручки" for an amount that
/// cannot be a dose of that unit, with those pen units.
void validatePeptideAmount(PeptideUnit unit, std::optional<double> penUnits, double amount);

/// The stored form of a planned time: the local date-time, "2025-03-01T09:00:00.000", with three
/// more digits when there are microseconds. A FormatError outside the years 1 to 9999.
QString peptideDateText(Instant at);

/// The JSON text that plans and doses are compared by: they have no equality of their own.
QString jsonTextOf(const PeptidePlan& plan);
QString jsonTextOf(const PeptideDose& dose);

} // namespace veltram

#pragma once

// A sport goal: a target the athlete sets for a period of calendar days, and how far it has come.
// Personal sync exchanges the goal's JSON form under "sport:" and its id, so it must not change.

#include "data/enum_names.h"
#include "data/json.h"
#include "platform/instant.h"
#include "workouts/workout_exercise.h"

#include <QDate>
#include <QString>

#include <algorithm>
#include <optional>
#include <utility>

namespace veltram {

/// What a goal counts. Stored by member name.
enum class SportMetric { attendance, weight, reps, volume };

template <>
struct EnumNames<SportMetric> {
    static constexpr auto type = "SportMetric";
    static constexpr std::array members = {"attendance", "weight", "reps", "volume"};
};

/// "Тренировки", "Рабочий вес", "Повторы", "Тоннаж".
QString label(SportMetric metric);
/// "трен.", "кг", "повт", "кг".
QString unit(SportMetric metric);

/// What the weight of a goal's or a record's exercise is: "На одну гантель", "Дополнительный вес"
/// or "Общий вес".
QString loadPhrase(LoadKind kind);

/// The local midnight of the moment's local date. Goals and the achievement book count their days
/// from it, not from the UTC midnight of a civil day.
Instant sportDay(Instant at);

/// An immutable goal whose every value was checked when it was made.
class SportGoal {
public:
    static constexpr double limit = 999999999;

    struct Fields {
        QString id;
        SportMetric metric = SportMetric::attendance;
        double target = 0;
        double minimum = 0;
        /// The first and the last day of the period, both counted.
        QDate start;
        QDate due;
        /// Only for `weight` and `reps`; kept without sets.
        std::optional<WorkoutExercise> exercise;
    };

    /// A value outside the rules is a FormatError "Проверьте параметры цели".
    explicit SportGoal(Fields fields);

    /// Reads the stored form; see the constructor for the values.
    static SportGoal fromJson(const Json& json);
    /// "version", "id", "metric", "target", "minimum", "start", "due", then with an exercise
    /// "name", "kind" and "machine" when it has one.
    Json toJson() const;

    const QString& id() const { return m_fields.id; }
    SportMetric metric() const { return m_fields.metric; }
    double target() const { return m_fields.target; }
    double minimum() const { return m_fields.minimum; }
    QDate start() const { return m_fields.start; }
    QDate due() const { return m_fields.due; }
    const std::optional<WorkoutExercise>& exercise() const { return m_fields.exercise; }

    /// Local midnight of the first day.
    Instant startsAt() const;
    /// Local midnight of the day after the last one.
    Instant endsAt() const;

    QString title() const;
    QString details() const;

private:
    Fields m_fields;
};

/// The items by the due date of their goals, earliest first, keeping the order of equal dates.
template <typename T, typename Due>
QList<T> sortedByDue(const QList<T>& items, Due due) {
    // Sorting indices, not the values: g++ 12 warns wrongly about moving an optional exercise.
    QList<std::pair<QDate, qsizetype>> order;
    order.reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i)
        order.push_back({due(items[i]), i});
    std::ranges::stable_sort(order, {}, &std::pair<QDate, qsizetype>::first);
    QList<T> sorted;
    sorted.reserve(items.size());
    for (const auto& entry : order)
        sorted.push_back(items[entry.second]);
    return sorted;
}

/// Whether a text is a goal id: 32 lower-case hexadecimal characters, safe as part of a file name.
bool isGoalId(const QString& id);

/// What the achievement book measured for one goal.
struct GoalProgress {
    SportGoal goal;
    /// In the goal's unit.
    double value = 0;
    /// The start of the workout with which the value first reached the target.
    std::optional<Instant> reachedOn;
    /// Tonnage sets of a body-weight exercise were left out for want of a body mass.
    bool skippedSets = false;

    /// "3 из 12 трен."
    QString label() const;
    /// The value's share of the target, 0 to 1.
    double fraction() const;
};

} // namespace veltram

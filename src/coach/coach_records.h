#pragma once

// The coach cabinet's values as the service sends them: the list of rooms, a room with its plan,
// discussion and reports, and the strict readers of their days, instants and roles.

#include "data/enum_names.h"
#include "data/json.h"
#include "platform/instant.h"
#include "workouts/workout_exercise.h"

#include <QDate>
#include <QList>

namespace veltram {

/// The user's own role in a room, or the role of a comment's author. "coach" means the other
/// participant is the user's athlete.
enum class CoachRole { coach, athlete };

template <>
struct EnumNames<CoachRole> {
    static constexpr auto type = "CoachRole";
    static constexpr std::array members = {"coach", "athlete"};
};

/// The calendar day of every coach request and record: "2026-03-09", the year in four digits
/// (a sign and six digits outside the years 0 to 9999).
QString coachDate(QDate date);
/// The local calendar day of an instant, written as above.
QString coachDate(Instant at);

/// One room of the cabinet's list.
struct CoachLink {
    QString id;
    CoachRole role = CoachRole::coach;
    /// The other participant's nickname.
    QString name;
    /// The same number the room carries.
    qint64 revision = 0;
    qint64 tasks = 0;
    qint64 done = 0;
    /// Overdue tasks, as the service counts them.
    qint64 late = 0;
    Instant updated;
    /// The end of the room's latest report.
    std::optional<QDate> lastReport;

    static CoachLink fromJson(const Json& json);
};

/// One plan task; `id` is empty until the service has stored it.
struct CoachTask {
    QString id;
    QString title;
    QString description;
    QDate date;
    QList<WorkoutExercise> exercises;
    bool done = false;

    static CoachTask fromJson(const Json& json);
    /// The task's content, which receipts, the plan and workout identities compare as text: keys in
    /// a fixed order, weights always with a fraction, no done marks.
    Json toJson() const;
};

/// One message of the discussion.
struct CoachComment {
    QString id;
    /// The author's role.
    CoachRole role = CoachRole::coach;
    QString text;
    Instant created;

    static CoachComment fromJson(const Json& json);
};

struct CoachTraining {
    qint64 sessions = 0;
    qint64 sets = 0;
    qint64 reps = 0;
    double kg = 0;
    bool missingBodyWeight = false;

    static CoachTraining fromJson(const Json& json);
    Json toJson() const;
};

struct CoachBody {
    std::optional<double> weightKg;
    std::optional<double> waistCm;

    static CoachBody fromJson(const Json& json);
    Json toJson() const;
};

struct CoachFood {
    qint64 meanKcal = 0;
    qint64 loggedDays = 0;

    static CoachFood fromJson(const Json& json);
    Json toJson() const;
};

/// A report the athlete sent; within a room it is known by its `start`.
struct CoachReport {
    QDate start;
    QDate end;
    std::optional<CoachTraining> training;
    std::optional<CoachBody> body;
    std::optional<CoachFood> food;

    static CoachReport fromJson(const Json& json);
    Json toJson() const;
};

/// A room as the user sees it.
struct CoachRoom {
    QString id;
    CoachRole role = CoachRole::coach;
    QString name;
    qint64 revision = 0;
    QList<CoachTask> tasks;
    QList<CoachComment> comments;
    QList<CoachReport> reports;

    static CoachRoom fromJson(const Json& json);
};

namespace coach_detail {

/// The strict readers every record uses, each failing with a FormatError: a role other than the
/// two; a day that is not written exactly as `coachDate` writes a day that exists; whole seconds
/// since 1970 beyond the range of dates.
CoachRole readRole(const Json& value, std::string_view member);
QDate readDay(const Json& value, std::string_view member);
Instant readTime(const Json& value, std::string_view member);

} // namespace coach_detail

} // namespace veltram

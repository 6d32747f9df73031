/*
 * Builds the Russian display strings for sets, dates, plans and muscle totals from a few small
 * helpers. A set label joins the load, the repetitions text and, when there is one, the effort;
 * the planned summary reuses the same repetitions text but writes the weight itself. Weights and
 * muscle totals go through workoutNumber, while the repetitions of a set, days and years go
 * through count, which puts no separators between digit groups.
 */
#include "workouts/workout_format.h"

#include "data/calendar_dates.h"
#include "data/numbers.h"

#include <array>

namespace veltram {
namespace {

QString count(qint64 value) {
    return QString::number(value);
}

QString side(std::optional<qint64> reps) {
    return reps ? count(*reps) : QString("—");
}

bool hasSides(const WorkoutSet& set) {
    return set.leftReps() || set.rightReps();
}

QString load(const WorkoutSet& set, LoadKind kind) {
    switch (kind) {
    case LoadKind::external:
        return workoutNumber(set.kg()) + " кг";
    case LoadKind::dumbbellPair:
        return "2 × " + workoutNumber(set.kg()) + " кг";
    case LoadKind::bodyweight:
        // Zero extra weight leaves the number out; 10 gives "Свой вес + 10 кг".
        return set.kg() == 0 ? QString("Свой вес")
                             : "Свой вес + " + workoutNumber(set.kg()) + " кг";
    }
    // A LoadKind without a case above would get here, which is undefined behaviour in a release
    // build, so a new kind needs its own case.
    Q_UNREACHABLE();
}

// Effort and completion are not compared, so sets that differ only in those still count as one
// plan.
bool samePlan(const WorkoutSet& set, const WorkoutSet& first) {
    return set.reps() == first.reps() && set.leftReps() == first.leftReps()
           && set.rightReps() == first.rightReps() && set.kg() == first.kg()
           && set.warmup() == first.warmup();
}

} // namespace

QString sideRepsLabel(const WorkoutSet& set) {
    // One recorded side is enough for the two-sided form, and reps() is then not shown.
    if (!hasSides(set))
        return count(set.reps()) + " повт";
    return "Л " + side(set.leftReps()) + " · П " + side(set.rightReps());
}

QString workoutNumber(double value) {
    return formatGroupedDecimal(value);
}

QString workoutDate(Instant at, bool year) {
    static const std::array<QString, 12> months = {"янв", "фев", "мар", "апр", "мая", "июн",
                                                   "июл", "авг", "сен", "окт", "ноя", "дек"};
    const QDate day = civil(at);
    // QDate counts months from 1 and the array from 0: March is 3 and takes months[2], "мар".
    QString text = count(day.day()) + u' ' + months[day.month() - 1];
    if (year)
        text += u' ' + count(day.year());
    return text;
}

QString workoutTime(Instant at) {
    const QTime time = at.toLocal().time();
    return two(time.hour()) + u':' + two(time.minute());
}

QString workoutSetLabel(const WorkoutSet& set, LoadKind kind) {
    QString label = load(set, kind) + " × " + sideRepsLabel(set);
    if (const auto effort = workoutEffortLabel(set))
        label += " · " + *effort;
    return label;
}

std::optional<QString> workoutEffortLabel(const WorkoutSet& set) {
    if (!set.rir())
        return std::nullopt;
    // Zero in reserve is a value, not an absence: it gives "RIR 0 · RPE 10".
    return "RIR " + count(*set.rir()) + " · RPE " + count(10 - *set.rir());
}

QString plannedExerciseSummary(const WorkoutExercise& exercise) {
    const QList<WorkoutSet>& sets = exercise.sets();
    if (sets.isEmpty())
        return "Добавьте подходы";
    const WorkoutSet& first = sets.first();
    const bool equal = std::all_of(sets.begin(), sets.end(),
                                   [&](const WorkoutSet& set) { return samePlan(set, first); });
    // A first set without repetitions, or one set that differs from it, leaves only the count to
    // show.
    if (first.reps() == 0 || !equal)
        return "Подходов · " + count(sets.size());
    QString summary = count(sets.size()) + " × " + sideRepsLabel(first);
    if (first.kg() > 0)
        summary += " · " + workoutNumber(first.kg()) + " кг";
    // samePlan compares the warm-up flag too, so here the first set speaks for all of them.
    if (first.warmup())
        summary += " · разминка";
    return summary;
}

QString workoutMuscleBreakdown(const MuscleSummary& summary) {
    QStringList lines;
    const auto addGroup = [&](std::optional<MuscleGroup> group) {
        // Groups follow the order of the enum, and one with zero sets gives no line, nor lines for
        // its regions.
        const double sets = summary.sets(group);
        if (sets == 0)
            return;
        const auto load = summary.groups().find(group);
        const qint64 reps = load == summary.groups().end() ? 0 : load->second.reps;
        lines.append("• " + (group ? label(*group) : QString("Без группы")) + " — "
                     + workoutNumber(sets) + " подх · " + workoutNumber(double(reps)) + " повт");
        if (!group)
            return;
        for (const MuscleFocus focus : enumValues<MuscleFocus>()) {
            const auto region = summary.focus().find(focus);
            // The namespace is spelled out because the lambda's parameter `group` hides the
            // function of that name.
            if (veltram::group(focus) == *group && region != summary.focus().end()
                && region->second > 0)
                lines.append("    " + label(focus) + " — " + workoutNumber(region->second)
                             + " подх");
        }
    };
    for (const MuscleGroup group : enumValues<MuscleGroup>())
        addGroup(group);
    addGroup(std::nullopt);
    return lines.join(u'\n');
}

} // namespace veltram

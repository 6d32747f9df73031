#pragma once

// The muscle widgets the workout screens share: the list of an exercise's muscles, the field of
// its main group and the front and back figures tinted by load.

#include "engine/ui/flex.h"
#include "workouts/muscle_figure_load.h"
#include "workouts/workout_catalog.h"
#include "workouts/workout_muscles.h"

#include <QMap>

#include <array>
#include <functional>
#include <memory>

namespace veltram {

namespace art {
struct Anatomy;
using AnatomySet = QMap<QString, Anatomy>;
} // namespace art

/// "Основная нагрузка · …", the accent of the primaries and the groups that count half a set,
/// one per line; empty for a profile without any group.
QString workoutExerciseMusclesText(const MuscleProfile& muscles);

/// The drop-down "Основная группа мышц" with "Не указана" and the 15 groups.
QWidget* workoutMuscleField(std::optional<MuscleGroup> value,
                            std::function<void(std::optional<MuscleGroup>)> onChanged);

/// The front and back body figures side by side, "Спереди" and "Сзади", each a greyscale body
/// image with its muscle regions tinted by their group's value; a tap on a region selects its
/// group. Where the figures cannot be read, a line says so in their place.
class WorkoutMuscleFigures : public engine::Column {
    Q_OBJECT

public:
    using Shoulders = MuscleFigureShoulders;
    using Options = MuscleFigureOptions;

    explicit WorkoutMuscleFigures(Options options);
    /// The same over another figure set; none stands for one that could not be read.
    WorkoutMuscleFigures(Options options, std::shared_ptr<const art::AnatomySet> set);

    /// The sets per group of a summary, with the shoulder sets projected on each figure.
    static Options loadOf(const MuscleSummary& summary) { return muscleFigureLoad(summary); }

    /// The topmost region under the point, in the widget's coordinates.
    std::optional<MuscleGroup> groupAt(QPoint point) const;

private:
    Options m_options;
    std::shared_ptr<const art::AnatomySet> m_set;
};

} // namespace veltram

#pragma once

// The muscle widgets the workout screens share: the list of an exercise's muscles, the field of
// its main group and the front and back figures tinted by load.

#include "engine/ui/flex.h"
#include "workouts/workout_catalog.h"

#include <array>
#include <functional>

namespace veltram {

/// "Основные мышцы: …", with the assisting ones on a second line; empty without a profile.
QString workoutExerciseMusclesText(const MuscleProfile& muscles);

/// The drop-down "Основная группа мышц" with "Не указана" and the 15 groups.
QWidget* workoutMuscleField(std::optional<MuscleGroup> value,
                            std::function<void(std::optional<MuscleGroup>)> onChanged);

/// A figure's tint for a value against the largest one: 0 to 3.
int muscleTintLevel(double value, double largest);

/// Two simple body outlines, front and back, with a region per muscle group tinted on four
/// levels; a tap on a region selects its group.
class WorkoutMuscleFigures : public QWidget {
    Q_OBJECT

public:
    struct Options {
        bool female = false;
        std::array<double, 15> values{};
        std::optional<MuscleGroup> selected;
        std::function<void(MuscleGroup)> onSelect;
        bool onlySelected = false;
    };

    explicit WorkoutMuscleFigures(Options options);

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    /// The topmost region under the point, in the widget's coordinates.
    std::optional<MuscleGroup> groupAt(QPoint point) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct Region {
        MuscleGroup group;
        bool back;
        QRectF box;
    };
    static const std::vector<Region>& regions();
    QRectF figureRect(bool back) const;
    QRectF place(const Region& region) const;

    Options m_options;
};

} // namespace veltram

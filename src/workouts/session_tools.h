#pragma once

// The gym tools menu of the workout editor, and the switch that hands a paired workout's turn.

#include "data/enum_names.h"
#include "engine/runtime/task.h"
#include "engine/ui/flex.h"
#include "widgets/illustrated_icon/glyph.h"
#include "workouts/workout_models.h"

#include <functional>
#include <vector>

class QWidget;

namespace veltram {

/// In the order of the menu's table.
enum class GymTool { time, partner, tempo, plates, machine, busy, group };

template <>
struct EnumNames<GymTool> {
    static constexpr auto type = "GymTool";
    static constexpr std::array members = {"time",    "partner", "tempo", "plates",
                                           "machine", "busy",    "group"};
};

struct GymToolRow {
    GymTool tool;
    Glyph glyph;
    QString title;
    QString subtitle;
};

/// The rows of the menu for the whole workout or for the exercise at `index`.
std::vector<GymToolRow> gymToolRows(const WorkoutSession& draft, std::optional<int> index);

/// The menu as a bottom sheet; the tool whose row was tapped, none when it was dismissed.
Task<std::optional<GymTool>> chooseTool(const QWidget* context, WorkoutSession draft,
                                        std::optional<int> index);

/// Two cells, "Я" and "Напарник", with their working sets and tonnage; the turn is selected.
class AthleteSwitch : public engine::Row {
    Q_OBJECT

public:
    AthleteSwitch(const WorkoutSession& draft, std::function<void(bool partner)> onSwitch);
};

} // namespace veltram

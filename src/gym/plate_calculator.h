#pragma once

// The plate calculator: which plates go on each side of the bar for a total weight.

#include "engine/runtime/task.h"
#include "engine/ui/flex.h"
#include "engine/ui/route.h"
#include "gym/plate_kit_storage.h"

#include <QPointer>

namespace veltram {

namespace engine {
class Button;
class TextField;
} // namespace engine

class WorkoutSession;

/// The calculator page. Opened from a set it offers to apply the chosen total, in kilograms.
class PlateCalculatorScreen : public engine::Column {
    Q_OBJECT

public:
    PlateCalculatorScreen(engine::TypedRoute<double> route, double startingKg, bool allowApply);

    /// Reads the stored kit again, as "Попробовать снова" does.
    Task<> read();

private:
    void recalculate();
    /// Sets a stored kit that cannot be read aside at the user's wish, and reads again.
    Task<> setDamagedAside();
    Task<> settings();
    void rebuild();
    QWidget* resultContent(int target) const;

    engine::TypedRoute<double> m_route;
    bool m_allowApply;
    /// Bound to the profile of the moment the page was made, for the page's whole life.
    PlateKitStorage m_storage;
    std::optional<PlateKit> m_kit;
    bool m_loading = true;
    bool m_failed = false;
    /// The failed read met a stored kit that cannot be read, which can be set aside.
    bool m_damaged = false;
    bool m_settingAside = false;
    std::optional<PlateResult> m_result;
    std::optional<PlateLoad> m_selected;
    /// Raised by every read, so that only the latest shows.
    int m_generation = 0;

    QWidget* m_progress;
    QWidget* m_page;
    engine::TextField* m_weight;
    engine::Column* m_notice;
    engine::Column* m_barLine;
    engine::Column* m_card;
    engine::Column* m_bottom;
};

/// Pushes the calculator with a starting weight in kilograms (none shown unless above 0); the
/// kilograms to apply, or none when the page was left otherwise.
Task<std::optional<double>> showPlateCalculator(const QWidget* context, double startingKg,
                                                bool allowApply = true);

/// The gym tools' way in: the calculator for reference, from the weight of the exercise's first
/// open set (its last set when all are done; 0 without an exercise).
Task<> openPlateTool(const QWidget* context, WorkoutSession draft, std::optional<int> exercise);

} // namespace veltram

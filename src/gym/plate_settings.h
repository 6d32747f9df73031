#pragma once

// The plate settings: the bar's weight and the pairs of each plate size, saved to the profile.

#include "engine/runtime/task.h"
#include "engine/ui/flex.h"
#include "engine/ui/route.h"
#include "gym/plate_kit_storage.h"

namespace veltram {

namespace engine {
class Button;
class Chip;
class TextField;
} // namespace engine

/// The page that edits a kit and saves it through the calculator's storage.
class PlateSettings : public engine::Column {
    Q_OBJECT

public:
    PlateSettings(engine::TypedRoute<PlateKit> route, const PlateKit& kit, PlateKitStorage storage);

    /// The bar in grams as the page reads its field: 1 g to 100 kg, else none.
    std::optional<int> barGrams() const;

private:
    void rebuild();
    Task<> addDisc();
    Task<> save();

    engine::TypedRoute<PlateKit> m_route;
    PlateKitStorage m_storage;
    /// The kit as the page read it: what the user changed is told from what another copy of the
    /// application saved meanwhile.
    PlateKit m_read;
    PlatePairs m_pairs;
    bool m_saving = false;

    QWidget* m_page;
    engine::TextField* m_bar;
    std::vector<engine::Chip*> m_barChips;
    engine::Column* m_rows;
    engine::Button* m_save;
};

/// Opens the settings page; the kit it saved, or none when it was left without saving.
Task<std::optional<PlateKit>> editPlateKit(const QWidget* context, PlateKit kit,
                                           PlateKitStorage storage);

/// The dialog that adds a plate size; its grams, or none.
Task<std::optional<int>> askNewPlate(const QWidget* context, PlatePairs pairs);

} // namespace veltram

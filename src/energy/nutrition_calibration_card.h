#pragma once

#include "energy/nutrition_calibration.h"
#include "widgets/page_layout.h"

#include <functional>

namespace veltram {

/// The sentence that explains a calibration's outcome.
QString calibrationExplanation(const NutritionCalibration& calibration);
/// "день", "дня" or "дней" after a count.
QString dayWord(int count);

/// The card of the diary's part in the nutrition result: the switch that follows the diary, the
/// formula and diary maintenance side by side, the explanation, what is still missing, and the
/// dialog of the weeks and factors behind it. It keeps nothing: the screen builds it again.
class NutritionCalibrationCard : public SurfaceCard {
public:
    struct Options {
        const NutritionCalibration* calibration = nullptr;
        bool enabled = false;
        bool busy = false;
        bool saveFailed = false;
        std::function<void(bool)> onToggle;
        std::function<void()> onRetry;
        std::function<void()> onRecordFood;
        std::function<void()> onRecordWeight;
    };

    explicit NutritionCalibrationCard(const Options& options);
};

/// The dialog "По данным дневника".
void showCalibrationEvidence(const QWidget* context, const NutritionCalibration& calibration);

} // namespace veltram

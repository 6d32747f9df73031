#pragma once

#include "calculators/calculator_options.h"
#include "calculators/consumption.h"
#include "widgets/tool_page.h"

namespace veltram {

namespace engine {
class TextField;
class Column;
} // namespace engine

class SurfaceCard;
class Stretchable;

/// How many vials a course takes. The inputs live only while the page is open, and any change of
/// them takes a shown result away until it is calculated again.
class ConsumptionScreen : public ToolPage {
    Q_OBJECT

public:
    ConsumptionScreen();

private:
    QWidget* buildForm();
    void calculate();
    /// Stores a new input through `step` and drops the result that belonged to the old one.
    void change(const std::function<void()>& step);
    void showResult();
    void shareResult();
    void adaptTo(int windowWidth);

    engine::TextField* m_dose;
    const FrequencyOption* m_frequency;
    int m_weeks = 1;
    double m_concentration = 250;
    double m_vialVolume = 10;
    std::optional<ConsumptionResult> m_result;
    QString m_error;

    QWidget* m_headingGap;
    QWidget* m_formHeadingGap;
    Stretchable* m_button;
    SurfaceCard* m_resultCard;
    engine::Column* m_resultContent;
};

} // namespace veltram

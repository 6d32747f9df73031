#pragma once

// The tracker's card of one plan: its calculated residue, or rate of decrease, over 3 to 90 days,
// as a forecast from now or a look back through the journal, with a selected moment that the
// pointer, the arrow keys and assistive technology move, and a share text of that moment.

#include "engine/runtime/task.h"
#include "engine/ui/flex.h"
#include "medications/peptide_chart_model.h"

#include <QPointer>

namespace veltram {

namespace engine {
class Text;
}
class ChartCanvas;

class PeptideChart : public engine::Column {
    Q_OBJECT

public:
    /// `now` is the tracker's reference time.
    PeptideChart(PeptidePlan plan, Instant now);

    /// Recalculates, with a fresh selection, for another plan (by its JSON text) or `now`.
    void setInputs(PeptidePlan plan, Instant now);

    bool forecast() const { return m_forecast; }
    bool rateMode() const { return m_rateMode; }
    int days() const { return m_days; }
    const PeptideChartCalculation& calculation() const { return m_chart; }
    qsizetype sampleIndex() const { return m_sampleIndex; }
    const std::optional<PeptidePoint>& freePoint() const { return m_freePoint; }
    /// The free selection, else the selected sample; none without samples.
    std::optional<PeptidePoint> selected() const;
    /// How often the curve was calculated and painted; selecting does neither.
    int calculations() const { return m_calculations; }
    int layerPaints() const;

    void setForecast(bool forecast);
    void setDays(int days);
    void setRateMode(bool rate);
    /// The look back ends with that day, or at now for today or later.
    void setEndDay(QDate day);
    /// As a tap on the drawing at that horizontal position.
    void selectAt(double x);

private:
    void calculate();
    void build();
    void showSelection();
    void selectSample(qsizetype index);
    Task<> chooseEndDay();
    Task<> chooseMeasure(QWidget* anchor);
    QString describeSelected() const;

    PeptidePlan m_plan;
    Instant m_now;
    bool m_forecast = true;
    bool m_rateMode = false;
    int m_days = 10;
    std::optional<Instant> m_until;
    PeptideChartCalculation m_chart;
    qsizetype m_sampleIndex = 0;
    std::optional<PeptidePoint> m_freePoint;
    int m_calculations = 0;

    QPointer<ChartCanvas> m_canvas;
    QPointer<engine::Text> m_description;
    QPointer<engine::Text> m_top;
};

} // namespace veltram

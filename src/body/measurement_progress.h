#pragma once

// "Динамика замеров": the first and the last value of a chosen metric over all measurements or a
// chosen period, their change and the trend chart of each series.

#include "body/body_changes.h"
#include "engine/runtime/task.h"
#include "engine/ui/flex.h"

#include <optional>
#include <utility>

namespace veltram {

/// A period of days, both ends included.
using MeasurementRange = std::pair<QDate, QDate>;

/// The progress panel over the measurements it is given; it stores nothing.
class MeasurementProgress : public engine::Column {
    Q_OBJECT

public:
    explicit MeasurementProgress(QList<BodyMeasurement> measurements);

    /// Another list: the bounds and the series are worked out again, while the chosen metric and
    /// period stay.
    void setMeasurements(QList<BodyMeasurement> measurements);

    /// None for the body fat.
    std::optional<BodyMetric> chosenMetric() const { return m_metric; }
    void selectMetric(std::optional<BodyMetric> metric);
    const std::optional<MeasurementRange>& range() const { return m_range; }
    void changeRange(std::optional<MeasurementRange> range);
    const std::optional<BodyWindow>& available() const { return m_available; }
    const std::optional<BodyChanges>& changes() const { return m_changes; }

    /// The range the picker would open on, within the bounds.
    std::optional<MeasurementRange> pickerRange() const;

private:
    void prepare();
    void rebuild();
    Task<> selectRange();

    QList<BodyMeasurement> m_measurements;
    std::optional<BodyMetric> m_metric = BodyMetric::weight;
    std::optional<MeasurementRange> m_range;
    std::optional<BodyWindow> m_available;
    std::optional<BodyChanges> m_changes;
    engine::Column* m_body;
};

/// A calendar that picks a first and a last day between `first` and `last`, starting on
/// `initial`; none when it was closed without a choice.
Task<std::optional<MeasurementRange>>
pickMeasurementRange(const QWidget* context, MeasurementRange initial, QDate first, QDate last);

} // namespace veltram

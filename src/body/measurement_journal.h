#pragma once

// The body measurement journal as far as the workout tools read it: the body weight of a day.

#include "engine/runtime/task.h"
#include "platform/instant.h"

#include <QDate>
#include <QString>

#include <optional>

namespace veltram {

/// The user's body measurements, one document in the scoped encrypted store.
class MeasurementJournal {
public:
    static constexpr auto recordKey = "veltram.body_measurements.v1";

    /// The weight in kg of the newest measurement that records one and is dated on or before the
    /// local day of `at`; none when there is none. A damaged document is a FormatError.
    Task<std::optional<double>> weightOn(Instant at) const;

    /// The same, over the text of a stored document.
    static std::optional<double> weightIn(const QString& document, QDate day);
};

} // namespace veltram

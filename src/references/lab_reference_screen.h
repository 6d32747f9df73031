#pragma once

#include "engine/ui/flex.h"

#include <QDate>

#include <optional>

namespace veltram {

/// The laboratory reference: the five situations, each opening its check list. `day` is the
/// calendar day that a list is planned into; none opens the task form on today.
class LabReferenceScreen : public engine::Column {
    Q_OBJECT

public:
    explicit LabReferenceScreen(std::optional<QDate> day = std::nullopt);
};

/// The configured https page of the paid consultation on tests; empty when none is configured,
/// and then no button offers it.
QString labConsultationLink();
/// Replaces the configured page; for tests.
void setLabConsultationLink(QString link);

} // namespace veltram

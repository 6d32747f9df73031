#pragma once

class QWidget;

namespace veltram::engine {

/// Tells assistive technology that a control opens and closes a part below it, and whether that
/// part is open now: a row that unfolds its details.
void setAccessibleExpanded(QWidget* widget, bool expanded);

} // namespace veltram::engine

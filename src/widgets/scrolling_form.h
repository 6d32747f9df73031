#pragma once

class QWidget;

namespace veltram {

/// Validates every field under `form`, each showing its own error. When one is invalid, the scroll
/// views around the first of them, in form order, bring it near the top after the next frame.
bool validateScrollingForm(QWidget* form);

} // namespace veltram

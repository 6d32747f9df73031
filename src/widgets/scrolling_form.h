#pragma once

class QWidget;

namespace veltram {

/// Validates every field under `form`, each showing its own error; true when all are valid.
bool validateForm(QWidget* form);

/// Validates every field under `form`, each showing its own error. When one is invalid, the scroll
/// views around the first of them, in form order, bring it near the top after the next frame.
bool validateScrollingForm(QWidget* form);

/// Scrolls every scroll view around `target`, from the innermost outwards, so that it stands at
/// `alignment` of the view's height from the top, animated over `durationMs`.
void scrollIntoView(QWidget* target, double alignment = 0.1, int durationMs = 250);

} // namespace veltram

#pragma once

class QWidget;

namespace veltram {

/// Validates every field under `form`, so that each shows its error. When one fails, the page
/// scrolls it into view after the next frame (a tenth down the view, over 250 ms) and the answer is
/// false.
bool validateScrollingForm(QWidget* form);

/// Scrolls the nearest scrolling page above `target` so that the target's top stands at
/// `alignment` of the view's height.
void scrollIntoView(QWidget* target, double alignment, int durationMs);

} // namespace veltram

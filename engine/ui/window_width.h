#pragma once

#include <functional>

class QWidget;

namespace veltram::engine {

/// Tells `listener` the width of the widget's window whenever the widget is shown, the window is
/// resized or the text scale changes, for as long as the widget lives.
void watchWindowWidth(QWidget* widget, std::function<void(int width)> listener);

} // namespace veltram::engine

#pragma once

#include <functional>

class QWidget;

namespace veltram::engine {

/// The one way for a choice that depends on a width to follow it: tells `listener` the widget's
/// own width when it is first shown, whenever a resize gives it another width and whenever the
/// text scale changes, for as long as the widget lives. A rule that picks a title, a style or a
/// layout from the width belongs in the listener, not only where the widget is built.
void watchWidth(QWidget* widget, std::function<void(int width)> listener);

/// The same for the width of the widget's window, for rules the layout gives by the screen's
/// width: it follows the window the widget is shown in, also when it moves to another.
void watchWindowWidth(QWidget* widget, std::function<void(int width)> listener);

} // namespace veltram::engine

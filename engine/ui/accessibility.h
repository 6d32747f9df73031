#pragma once

#include <QAccessible>

namespace veltram::engine {

/// Tells assistive technology what a custom-painted widget is. Its name and description are the
/// widget's `accessibleName` and `accessibleDescription`.
void setAccessibleRole(QWidget* widget, QAccessible::Role role);

} // namespace veltram::engine

namespace veltram::engine {

/// Has assistive technology read out the widget's new text at once, as a live region does.
void announce(QWidget* widget);

} // namespace veltram::engine

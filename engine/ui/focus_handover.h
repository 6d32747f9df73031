#pragma once

#include <QString>
#include <QWidgetList>

namespace veltram::engine {

/// What tells a control apart from its replacement: its key (`objectName`), else its accessible
/// name, else nothing.
QString focusKey(const QWidget* control);

/// What the keyboard can reach under `root`, `root` included, in reading order.
QWidgetList focusStops(QWidget* root);

/// Hides `part` at once and deletes it later, as `owner` replaces it. When the keyboard focus
/// was inside it, the focus goes, once the replacement has been put in (after the current
/// event), to the control under `owner` with the same `focusKey`, or else to the first one
/// there, unless something else has taken it meanwhile; it never passes to the next control
/// outside.
void letGo(QWidget* owner, QWidget* part);

} // namespace veltram::engine

#pragma once

#include "routes/tool_registry.h"

#include <QString>

class QWidget;

namespace veltram {

/// The application's tools, which `veltram::main` installs before the first screen.
const ToolRegistry& applicationTools();

/// Pushes the page of the registered tool `route` on the navigator of `context`, under the
/// route's name. False, with nothing pushed, when there is no such tool or no navigator.
bool pushTool(const QWidget* context, const QString& route);

/// A page that only names the tool the application does not have yet.
std::function<QWidget*()> pendingTool(QString title, QString subtitle);

} // namespace veltram

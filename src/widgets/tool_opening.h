#pragma once

#include "routes/tool_registry.h"

#include <QDate>
#include <QString>

class QWidget;

namespace veltram {

/// The application's tools, which `veltram::main` installs before the first screen.
const ToolRegistry& applicationTools();

/// Pushes the page of the registered tool `route` on the navigator of `context`, under the
/// route's name. False, with nothing pushed, when there is no such tool or no navigator.
bool pushTool(const QWidget* context, const QString& route);
/// The same for the page of a day: the tool's `buildFor` when it has one, else its `build`.
bool openTool(const QWidget* context, const QString& route, QDate day);

/// A page that only names the tool the application does not have yet.
std::function<QWidget*()> pendingTool(QString title, QString subtitle);

} // namespace veltram

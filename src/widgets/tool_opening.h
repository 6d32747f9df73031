#pragma once

#include "routes/tool_registry.h"

#include "engine/runtime/task.h"

#include <QDate>
#include <QString>

#include <optional>

class QWidget;

namespace veltram {

/// The application's tools, which `veltram::main` installs before the first screen.
const ToolRegistry& applicationTools();

/// Pushes the page of the registered tool `route` on the navigator of `context`, under the
/// route's name. False, with nothing pushed, when there is no such tool or no navigator.
bool pushTool(const QWidget* context, const QString& route);

/// Opens the tool's page for `day` (its `buildFor`, else its own page), reporting its usage screen
/// each time, and finishes when the page has closed. False at once, with nothing opened, when there
/// is no such tool or no navigator.
Task<bool> openTool(const QWidget* context, QString route, std::optional<QDate> day = {});

} // namespace veltram

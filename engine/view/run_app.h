#pragma once

#include "engine/embedding/app_interface.h"
#include "engine/runtime/task.h"

#include <QStringList>

#include <memory>

namespace veltram::engine {

/// Prepares the application, awaiting whatever it needs, and calls `runApp` before it finishes.
using AppMain = std::function<Task<>(QStringList arguments)>;

/// Makes the empty view and starts `main` in the next turn of the event loop. When `main` ends
/// without having called `runApp`, the program is told that the start has failed.
std::unique_ptr<EmbeddedApp> launchApp(const AppLaunch& launch, AppMain main);

/// Fills the view with `root`, which the view then owns. The first frame follows, and the window
/// appears with it.
void runApp(QWidget* root);

} // namespace veltram::engine

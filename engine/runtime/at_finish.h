#pragma once

#include <functional>

namespace veltram::engine {

/// Runs `callback` on the UI thread whenever `finishQueuedWork` begins, for work that would
/// otherwise never end, such as a request that waits for a distant server. Callable from the UI
/// thread.
void atFinish(std::function<void()> callback);

} // namespace veltram::engine

#pragma once

#include "engine/runtime/task.h"

#include <functional>

class QObject;

namespace veltram::engine {

/// Asks for a frame and runs `callback` once after it, when pending layout and painting are done.
/// A hidden window has frames too. The callback is dropped when `owner` is gone by then, runs
/// without a TaskContext, and its failure goes to `reportFailure`.
void afterNextFrame(const QObject* owner, std::function<void()> callback);

/// Asks for a frame and finishes after it.
Task<> endOfFrame();

/// No frame ends while one of these lives; the view holds one until it has something to show.
class FrameHold {
public:
    FrameHold();
    ~FrameHold();
    Q_DISABLE_COPY_MOVE(FrameHold)
};

} // namespace veltram::engine

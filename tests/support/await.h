#pragma once

#include "engine/runtime/task.h"

#include <chrono>
#include <functional>
#include <stdexcept>

namespace veltram::test {

/// Runs the event loop until `condition` holds; false when the time ran out first.
[[nodiscard]] bool waitUntil(const std::function<bool()>& condition,
                             std::chrono::milliseconds limit = std::chrono::seconds(20));

/// Runs the event loop until nothing is queued any more. Timers and workers are not waited for.
void drainEvents();

/// Runs the event loop until the task ends; gives its value or throws its failure.
template <typename T>
T await(const Task<T>& task, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    if (!waitUntil([&] { return task.isDone(); }, limit))
        throw std::runtime_error("The task did not finish in time");
    return task.result();
}

template <engine::AsyncOperation F>
auto await(F operation, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    return await(engine::start(std::move(operation)), limit);
}

} // namespace veltram::test

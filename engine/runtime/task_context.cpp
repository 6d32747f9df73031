/*
 * Keeps one current context per thread; `exchange` hands back the old one so that callers can
 * restore it.
 */
#include "engine/runtime/task_context.h"

namespace veltram::engine {
namespace {

thread_local TaskContext currentContext;

} // namespace

const TaskContext& TaskContext::current() {
    return currentContext;
}

TaskContext TaskContext::exchange(TaskContext context) {
    return std::exchange(currentContext, std::move(context));
}

} // namespace veltram::engine

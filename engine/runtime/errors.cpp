#include "engine/runtime/errors.h"

#include <utility>

namespace veltram::engine {
namespace {

FailureHandler& failureHandler() {
    // Never destroyed: a task held by another static object may still report at exit.
    static auto* const handler = new FailureHandler;
    return *handler;
}

} // namespace

const char* CancelledError::what() const noexcept {
    return "Операция отменена";
}

bool isCancellation(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const CancelledError&) {
        return true;
    } catch (...) {
        // Sorts a failure already caught: anything else is no cancellation.
        return false;
    }
}

QString failureSentence(const Error& error, const QString& otherwise) {
    return error.message().trimmed().isEmpty() ? otherwise : error.message();
}

QString failureSentence(const std::exception_ptr& failure, const QString& otherwise) {
    try {
        std::rethrow_exception(failure);
    } catch (const Error& error) {
        return failureSentence(error, otherwise);
    } catch (...) {
        // Any other failure has no sentence for the user: it is described, not shown.
        return otherwise;
    }
}

QString describeFailure(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        // Sorts a failure already caught: a thrown value of any type still needs a text.
        return QStringLiteral("unknown failure");
    }
}

void reportFailure(const std::exception_ptr& failure) {
    if (isCancellation(failure))
        return;
    if (const auto& handler = failureHandler())
        handler(failure);
    else
        qWarning("Unhandled failure: %s", qUtf8Printable(describeFailure(failure)));
}

FailureHandler setFailureHandler(FailureHandler handler) {
    return std::exchange(failureHandler(), std::move(handler));
}

} // namespace veltram::engine

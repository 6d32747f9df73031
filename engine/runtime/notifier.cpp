/*
 * Wraps a Qt signal so that an exception thrown by a listener is reported instead of escaping into
 * the emitter.
 */
#include "engine/runtime/notifier.h"

#include "engine/runtime/errors.h"
#include "engine/runtime/task_context.h"

namespace veltram::engine {

QMetaObject::Connection ChangeNotifier::addListener(const QObject* owner,
                                                    std::function<void()> listener) const {
    return connect(this, &ChangeNotifier::changed, owner, [listener = std::move(listener)] {
        try {
            listener();
        } catch (...) {
            // A listener runs inside a Qt signal: nothing may escape into the event loop.
            reportFailure(std::current_exception());
        }
    });
}

void ChangeNotifier::removeListeners(const QObject* owner) const {
    // The null slot matches every connection from this signal to `owner`, lambdas included.
    disconnect(this, &ChangeNotifier::changed, owner, nullptr);
}

void ChangeNotifier::notifyListeners() {
    // Tasks that a listener starts inherit this empty context too; the caller's returns once the
    // last listener is done.
    const ScopedContext outside({});
    emit changed(QPrivateSignal());
}

} // namespace veltram::engine

#include "engine/runtime/async.h"

#include <QCoreApplication>
#include <QThreadPool>
#include <QTimer>

#include <qcoro/qcorotimer.h>

#include <thread>

namespace veltram::engine {

void post(std::function<void()> callback) {
    // Without an application object the process is ending and nothing would run any more.
    if (auto* application = QCoreApplication::instance())
        QMetaObject::invokeMethod(application, std::move(callback), Qt::QueuedConnection);
}

Task<> nextTurn() {
    const Completer<> turn;
    post([turn] { turn.complete(); });
    return turn.task();
}

Task<> delay(std::chrono::milliseconds duration) {
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    timer.start(duration);
    co_await timer;
    // QCoro resumes inside the timer's signal; leave it before the timer is destroyed.
    co_await nextTurn();
}

namespace detail {

void runOnWorker(Executor executor, std::function<void()> work, std::function<void()> finished) {
    auto job = [work = std::move(work), finished = std::move(finished)]() mutable {
        work();
        post(std::move(finished));
    };
    if (const auto* pool = std::get_if<QThreadPool*>(&executor))
        (*pool)->start(std::move(job));
    else if (std::get<Worker>(executor) == Worker::dedicated)
        std::thread(std::move(job)).detach();
    else
        QThreadPool::globalInstance()->start(std::move(job));
}

void after(std::chrono::milliseconds duration, std::function<void()> callback) {
    QTimer::singleShot(duration, Qt::PreciseTimer, QCoreApplication::instance(),
                       std::move(callback));
}

} // namespace detail
} // namespace veltram::engine

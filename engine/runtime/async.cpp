#include "engine/runtime/async.h"
#include "engine/runtime/at_finish.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThreadPool>
#include <QTimer>

#include <qcoro/qcorotimer.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace veltram::engine {
namespace {

/// The dedicated workers under way. Never destroyed, as detached threads may outlive `main`.
struct DedicatedThreads {
    std::mutex mutex;
    std::condition_variable ended;
    int running = 0;
};

DedicatedThreads& dedicatedThreads() {
    static auto* const threads = new DedicatedThreads;
    return *threads;
}

void startDedicated(std::function<void()> job) {
    DedicatedThreads& threads = dedicatedThreads();
    {
        const std::lock_guard lock(threads.mutex);
        ++threads.running;
    }
    std::thread([job = std::move(job), &threads] {
        job();
        const std::lock_guard lock(threads.mutex);
        --threads.running;
        threads.ended.notify_all();
    }).detach();
}

/// Whether every worker ended before `deadline`.
bool waitForWorkers(std::chrono::steady_clock::time_point deadline) {
    const auto left = [deadline] {
        return std::max(0, int(std::chrono::ceil<std::chrono::milliseconds>(
                                   deadline - std::chrono::steady_clock::now())
                                   .count()));
    };
    if (!QThreadPool::globalInstance()->waitForDone(left()))
        return false;
    DedicatedThreads& threads = dedicatedThreads();
    std::unique_lock lock(threads.mutex);
    return threads.ended.wait_until(lock, deadline, [&threads] { return threads.running == 0; });
}

std::vector<std::function<void()>>& finishers() {
    static std::vector<std::function<void()>> callbacks;
    return callbacks;
}

} // namespace

void atFinish(std::function<void()> callback) {
    finishers().push_back(std::move(callback));
}

void post(std::function<void()> callback) {
    // Without an application object the process is ending and nothing would run any more.
    if (auto* application = QCoreApplication::instance())
        QMetaObject::invokeMethod(application, std::move(callback), Qt::QueuedConnection);
}

void finishQueuedWork(std::chrono::milliseconds limit) {
    for (const auto& finish : std::vector(finishers()))
        finish();
    settleQueuedWork(limit);
}

void settleQueuedWork(std::chrono::milliseconds limit) {
    // Idle once no worker is busy and a few turns in a row find nothing to do: a callback may
    // start more background work or queue further callbacks. A worker that waits for another
    // process (a lock it holds) must not keep a closed program alive, so the wait has an end.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (int idleTurns = 0; idleTurns < 3;) {
        if (!waitForWorkers(deadline))
            return;
        const bool worked =
            QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents);
        // Objects handed to deleteLater wait for a return to an event loop, which never comes now:
        // the network managers of dropped exchanges, among them, stop their threads here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        idleTurns = worked ? 0 : idleTurns + 1;
    }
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

Task<> delay(std::chrono::milliseconds duration, QObject* owner) {
    Completer<> elapsed;
    const Task<> task = elapsed.task();
    // The timer is the owner's child and its callback holds the only copy of the completer, so
    // the owner going takes the timer with it and cancels the wait.
    auto* timer = new QTimer(owner);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, elapsed = std::move(elapsed)] {
        elapsed.complete();
        timer->deleteLater();
    });
    timer->start(duration);
    return task;
}

namespace detail {

Task<> runOnWorker(Executor executor, std::function<void()> work) {
    Completer<> completer;
    const Task<> finished = completer.task();
    auto job = [work = std::move(work), completer = std::move(completer)]() mutable {
        work();
        post([completer = std::move(completer)] { completer.complete(); });
    };
    if (const auto* pool = std::get_if<QThreadPool*>(&executor))
        (*pool)->start(std::move(job));
    else if (std::get<Worker>(executor) == Worker::dedicated)
        startDedicated(std::move(job));
    else
        QThreadPool::globalInstance()->start(std::move(job));
    return finished;
}

} // namespace detail

void runInParallel(int count, const std::function<void(int)>& work) {
    struct Shares {
        std::mutex mutex;
        std::condition_variable ended;
        int running = 0;
        std::vector<std::exception_ptr> failures;
    };
    Shares shares;
    shares.failures.resize(std::max(count, 1));
    const auto run = [&](int share) {
        try {
            work(share);
        } catch (...) {
            // A share's thread entry: the failure goes to the caller's thread.
            shares.failures[share] = std::current_exception();
        }
    };
    for (int share = 1; share < count; ++share) {
        {
            const std::lock_guard lock(shares.mutex);
            ++shares.running;
        }
        startDedicated([&, share] {
            run(share);
            const std::lock_guard lock(shares.mutex);
            --shares.running;
            shares.ended.notify_all();
        });
    }
    if (count > 0)
        run(0);
    std::unique_lock lock(shares.mutex);
    shares.ended.wait(lock, [&] { return shares.running == 0; });
    for (const std::exception_ptr& failure : shares.failures) {
        if (failure)
            std::rethrow_exception(failure);
    }
}

namespace detail {

void runDetached(std::function<void()> work) {
    // Without the application, as when statics let go of what they held at exit, the pool can
    // start no thread any more: the work runs here.
    QThreadPool* workers = QCoreApplication::instance() ? QThreadPool::globalInstance() : nullptr;
    if (workers)
        workers->start(std::move(work));
    else
        work();
}

void after(std::chrono::milliseconds duration, std::function<void()> callback) {
    QTimer::singleShot(duration, Qt::PreciseTimer, QCoreApplication::instance(),
                       std::move(callback));
}

} // namespace detail
} // namespace veltram::engine

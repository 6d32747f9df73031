/*
 * Runs the calling thread's event loop turn by turn, until a condition holds, time runs out or the
 * queue stays idle.
 */
#include "tests/support/await.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>

namespace veltram::test {
namespace {

bool turn(QEventLoop::ProcessEventsFlags flags) {
    const bool worked = QAbstractEventDispatcher::instance()->processEvents(flags);
    // processEvents can leave deleteLater objects pending when no outer loop runs, so they are
    // destroyed here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return worked;
}

} // namespace

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    if (condition())
        return true;
    const QDeadlineTimer deadline(limit);
    QTimer heartbeat; // for conditions that change without an event
    heartbeat.start(5);
    while (!deadline.hasExpired()) {
        // This can block; the heartbeat bounds the wait, so the deadline is checked even in a
        // silent loop.
        turn(QEventLoop::WaitForMoreEvents);
        if (condition())
            return true;
    }
    return false;
}

void drainEvents() {
    for (int idleTurns = 0; idleTurns < 3;)
        idleTurns = turn(QEventLoop::AllEvents) ? 0 : idleTurns + 1;
}

} // namespace veltram::test

#include "engine/ui/frame_scheduler.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

#include <vector>

namespace veltram::engine {
namespace {

/// Delivers layout requests until none is left: each level of nested layouts posts the next one.
class LayoutFlush : public QObject {
public:
    void run() {
        constexpr int maxPasses = 64; // layouts that never agree must not freeze the window
        QCoreApplication::instance()->installEventFilter(this);
        for (int pass = 0; pass < maxPasses && std::exchange(m_delivered, false); ++pass)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::instance()->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        m_delivered |= event->type() == QEvent::LayoutRequest;
        return false;
    }

private:
    bool m_delivered = true;
};

/// A frame takes two turns of the event loop: the first closes the list of callbacks, so that
/// whatever their callers posted (Qt shows a layout's new widgets that way) precedes the second.
class FrameScheduler : public QObject {
public:
    static FrameScheduler& instance() {
        // Never destroyed: the captures of pending callbacks must not outlive the application.
        static auto* const scheduler = new FrameScheduler;
        return *scheduler;
    }

    void add(const QObject* owner, std::function<void()> callback) {
        m_waiting.push_back({owner, std::move(callback)});
        requestTurn();
    }

    void hold() { ++m_holds; }

    void release() {
        --m_holds;
        requestTurn();
    }

protected:
    void customEvent(QEvent*) override {
        m_turnRequested = false;
        if (m_holds > 0)
            return;
        if (m_due.empty())
            m_due.swap(m_waiting);
        else
            endFrame();
        requestTurn();
    }

private:
    struct Request {
        QPointer<const QObject> owner;
        std::function<void()> callback;
    };

    void requestTurn() {
        if ((m_waiting.empty() && m_due.empty()) || std::exchange(m_turnRequested, true))
            return;
        QCoreApplication::postEvent(this, new QEvent(QEvent::User), Qt::LowEventPriority);
    }

    void endFrame() {
        LayoutFlush().run();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        const ScopedContext outside({});
        for (const Request& request : std::exchange(m_due, {})) {
            try {
                if (request.owner)
                    request.callback();
            } catch (...) {
                // One callback's failure must not keep the others of the frame from running.
                reportFailure(std::current_exception());
            }
        }
    }

    std::vector<Request> m_waiting;
    std::vector<Request> m_due;
    int m_holds = 0;
    bool m_turnRequested = false;
};

} // namespace

void afterNextFrame(const QObject* owner, std::function<void()> callback) {
    FrameScheduler::instance().add(owner, std::move(callback));
}

Task<> endOfFrame() {
    const Completer<> frame;
    afterNextFrame(&FrameScheduler::instance(), [frame] { frame.complete(); });
    return frame.task();
}

FrameHold::FrameHold() {
    FrameScheduler::instance().hold();
}

FrameHold::~FrameHold() {
    FrameScheduler::instance().release();
}

} // namespace veltram::engine

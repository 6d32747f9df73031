#include "platform/timers.h"

#include "platform/service.h"

#include <QPointer>
#include <QTimer>

namespace veltram::platform {
namespace {

class EventLoopTimers final : public Timers {
public:
    Cancel start(std::chrono::milliseconds delay, std::function<void()> fire) override {
        auto* timer = new QTimer;
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, timer, [timer, fire = std::move(fire)] {
            timer->deleteLater();
            fire();
        });
        timer->start(delay);
        return [guard = QPointer(timer)] {
            if (guard) {
                guard->stop();
                guard->deleteLater();
            }
        };
    }
};

} // namespace

std::shared_ptr<Timers> Timers::createDefault() {
    return std::make_shared<EventLoopTimers>();
}

void SingleShotTimer::start(std::chrono::milliseconds delay) {
    stop();
    m_cancel = service<Timers>().start(delay, [this] {
        m_cancel = nullptr;
        m_fire();
    });
}

void SingleShotTimer::stop() {
    if (const Timers::Cancel cancel = std::exchange(m_cancel, nullptr))
        cancel();
}

} // namespace veltram::platform

#include "data/start_timer.h"

#include <QPointer>
#include <QTimer>

namespace veltram {

StartTimer eventLoopTimer() {
    return [](std::chrono::milliseconds delay, std::function<void()> fire) {
        auto* timer = new QTimer;
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, timer, [timer, fire = std::move(fire)] {
            timer->deleteLater();
            fire();
        });
        timer->start(delay);
        return std::function<void()>([guard = QPointer(timer)] {
            if (guard) {
                guard->stop();
                guard->deleteLater();
            }
        });
    };
}

} // namespace veltram

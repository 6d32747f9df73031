#include "widgets/system_alert_sound.h"

#include <QApplication>

namespace veltram {

Task<> SystemAlertSound::play() {
    QApplication::beep();
    co_return;
}

} // namespace veltram

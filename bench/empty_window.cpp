// The floor for the start-up benchmark: Qt Widgets and nothing else.

#include "host/first_frame_probe.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    const QApplication application(argc, argv);
    QWidget window;
    window.resize(1280, 720);
    window.show();
    veltram::host::ProbeFirstFrame(window);
    return QApplication::exec();
}

// An application that tells what it sees: on standard output, and on the channel "sample".
// Its first argument may ask it to fail ("fail") or to end without a root ("idle").

#include "engine/channels/method_channel.h"
#include "engine/runtime/async.h"
#include "engine/ui/frame_scheduler.h"
#include "engine/view/run_app.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <iostream>

using namespace veltram::engine;

namespace {

void printWindows(const char* moment) {
    std::cout << moment << ": "
              << std::ranges::count_if(QGuiApplication::topLevelWindows(), &QWindow::isVisible)
              << " visible" << std::endl;
}

class Root : public QWidget {
public:
    explicit Root(MethodChannel channel) : m_channel(std::move(channel)) {
        setObjectName("sample-root");
    }

    ~Root() override {
        std::cout << "root destroyed" << std::endl;
        spawn(ignoringFailure(m_channel.invokeMethod("stopped")));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!std::exchange(m_painted, true))
            printWindows("first paint");
    }

    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::FontChange)
            setProperty("fontChanged", true);
    }

private:
    MethodChannel m_channel;
    bool m_painted = false;
};

Task<> sampleMain(MethodChannel channel, QStringList arguments) {
    for (const QString& argument : arguments)
        std::cout << "argument: " << argument.toStdString() << std::endl;
    co_await ignoringFailure(channel.invokeMethod("started"));
    co_await delay(std::chrono::milliseconds(20)); // time for a window that is in a hurry
    printWindows("prepared");
    if (arguments.value(0) == "fail")
        throw Error("сбой запуска");
    if (arguments.value(0) == "idle")
        co_return;

    auto* root = new Root(channel);
    runApp(root);
    afterNextFrame(root, [root] {
        printWindows("after the frame");
        const QSize pixels = root->size() * root->devicePixelRatio();
        std::cout << "pixels: " << pixels.width() << 'x' << pixels.height() << std::endl;
    });
}

} // namespace

extern "C" Q_DECL_EXPORT EmbeddedApp* veltramAppEntry(const AppLaunch& launch) noexcept {
    const MethodChannel channel(launch.messenger, "sample");
    return launchApp(launch, std::bind_front(sampleMain, channel)).release();
}

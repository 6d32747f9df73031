// An application that tells what it sees: on standard output, and on the channel "sample".
// Its first argument may ask it to fail ("fail"), to end without a root ("idle") or to count its
// runs in the secure store ("count").

#include "engine/channels/method_channel.h"
#include "engine/runtime/async.h"
#include "engine/ui/frame_scheduler.h"
#include "engine/view/run_app.h"
#include "platform/channels/secure_store_channel.h"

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

/// Reads the count now and writes the next one at the last moment, when `root` is destroyed.
Task<> countRun(BinaryMessenger* messenger, QWidget* root) {
    const auto store = std::make_shared<veltram::platform::ChannelSecureStore>(*messenger);
    const std::optional<QString> stored = co_await store->read("runs");
    const int run = stored.value_or("0").toInt() + 1;
    std::cout << "run " << run << std::endl;
    QObject::connect(root, &QObject::destroyed, [store, run] {
        spawn(ignoringFailure(store->write("runs", QString::number(run))));
    });
}

Task<> sampleMain(BinaryMessenger* messenger, QStringList arguments) {
    const MethodChannel channel(*messenger, "sample");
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
    if (arguments.value(0) == "count")
        co_await countRun(messenger, root);
    runApp(root);
    afterNextFrame(root, [root] {
        printWindows("after the frame");
        const QSize pixels = root->size() * root->devicePixelRatio();
        std::cout << "pixels: " << pixels.width() << 'x' << pixels.height() << std::endl;
    });
}

} // namespace

extern "C" Q_DECL_EXPORT EmbeddedApp* veltramAppEntry(const AppLaunch& launch) noexcept {
    return launchApp(launch, std::bind_front(sampleMain, &launch.messenger)).release();
}

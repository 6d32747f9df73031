/*
 * Runs the application's entry coroutine against an empty view and lets that coroutine fill the
 * view through a pointer shared within this file. Construction only queues the start, so the
 * caller has its application object before the entry runs.
 */
#include "engine/view/run_app.h"

#include "engine/view/app_view.h"
#include "engine/view/window_lifecycle.h"

#include <QPointer>

namespace veltram::engine {
namespace {

// Becomes null by itself when the view is destroyed, which is how a late call notices that the
// application is gone.
QPointer<AppView> currentView;

Task<> runMain(AppMain main, const AppLaunch* launch, QPointer<AppView> view) {
    QStringList arguments;
    for (const std::string& argument : launch->project.entryArguments)
        arguments.append(QString::fromStdString(argument));
    try {
        co_await main(arguments);
    } catch (...) {
        // The application's entry: the last place its failure can go.
        reportFailure(std::current_exception());
    }
    // A failure before the root is set counts as a failed start; one after it is only reported. If
    // the view has gone, `launch` is not touched.
    if (view && !view->hasRoot())
        launch->startFailed();
}

class RunningApp final : public EmbeddedApp {
public:
    RunningApp(const AppLaunch& launch, AppMain main) {
        currentView = &m_view;
        // With the view as context, the queued call is dropped if the view dies first. `launch` is
        // passed by address, so it must outlive the start.
        QMetaObject::invokeMethod(
            &m_view, [this, &launch, main] { spawn(runMain(main, &launch, &m_view)); },
            Qt::QueuedConnection);
    }

    QWidget* view() override { return &m_view; }

    void setNextFrameCallback(std::function<void()> callback) override {
        afterNextFrame(&m_view, std::move(callback));
    }

    void reloadSystemFonts() override { m_view.refreshFonts(); }

    bool handleWindowEvent(const QWidget& window, const QEvent& event) override {
        m_lifecycle.windowEvent(window, event);
        // The event is only observed, so the caller goes on to handle it.
        return false;
    }

private:
    AppView m_view;
    /// Destroyed first, so that the widgets still hear that the application is detached.
    WindowLifecycle m_lifecycle;
};

} // namespace

std::unique_ptr<EmbeddedApp> launchApp(const AppLaunch& launch, AppMain main) {
    return std::make_unique<RunningApp>(launch, std::move(main));
}

void runApp(QWidget* root) {
    if (currentView)
        currentView->setRoot(root);
    else
        delete root; // the engine was stopped while `main` was waiting
}

} // namespace veltram::engine

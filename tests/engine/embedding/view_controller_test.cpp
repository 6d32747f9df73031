/*
 * Follows a plugin through the whole life of a hosted application: a controller starts the sample
 * application, the plugin logs each channel call it gets, and resetting the controller must bring
 * the last call before the plugin is destroyed. The log is declared before the controller and so
 * outlives the plugin, whose destructor still writes to it.
 */
#include "engine/embedding/view_controller.h"

#include "engine/channels/method_channel.h"
#include "tests/support/widgets.h"

namespace veltram::engine {
namespace {

class LoggingPlugin : public Plugin {
public:
    LoggingPlugin(BinaryMessenger& messenger, QStringList& log) : m_log(log) {
        MethodChannel(messenger, "sample").setMethodCallHandler([this](const MethodCall& call) {
            m_log.append(call.method);
            return Value();
        });
    }

    ~LoggingPlugin() override { m_log.append("plugin destroyed"); }

private:
    QStringList& m_log;
};

TEST(ViewController, APluginServesTheApplicationFromItsFirstCallToItsLast) {
    QStringList log;
    std::optional<ViewController> controller(std::in_place, QSize(300, 200),
                                             EngineProject(SAMPLE_APP_FOLDER));
    ASSERT_TRUE(controller->engine());
    PluginRegistrar& registrar = controller->engine()->registrarForPlugin("sample");
    registrar.addPlugin(std::make_unique<LoggingPlugin>(registrar.messenger(), log));
    controller->engine()->setNextFrameCallback([&] { log.append("frame"); });

    ASSERT_TRUE(test::waitUntil([&] { return log.contains("frame"); }));
    EXPECT_EQ(controller->view()->findChild<QWidget*>("sample-root")->size(), QSize(300, 200));
    controller.reset();
    // Events left over after the reset run here, so a call that came too late would break the
    // exact order below.
    test::drainEvents();

    EXPECT_THAT(log, testing::ElementsAre("started", "frame", "stopped", "plugin destroyed"));
}

} // namespace
} // namespace veltram::engine

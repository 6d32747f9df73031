#include "app/app_theme.h"
#include "tests/support/test_runner.h"

#include <QApplication>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariable("VELTRAM_TEST_PLATFORM", "offscreen").toUtf8());
    return veltram::test::runTests(argc, argv, [&] {
        auto application = std::make_unique<QApplication>(argc, argv);
        veltram::engine::installTheme(veltram::buildAppTheme());
        return application;
    });
}

#include "tests/support/test_runner.h"

#include <QApplication>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariable("VELTRAM_TEST_PLATFORM", "offscreen").toUtf8());
    return veltram::test::runTests(argc, argv,
                                   [&] { return std::make_unique<QApplication>(argc, argv); });
}

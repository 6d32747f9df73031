#include "tests/support/test_runner.h"

int main(int argc, char** argv) {
    return veltram::test::runTests(argc, argv,
                                   [&] { return std::make_unique<QCoreApplication>(argc, argv); });
}

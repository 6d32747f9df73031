#pragma once

#include "tests/support/temporary_app_paths.h"
#include "tests/support/testing.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace veltram::test {

/// A suite whose tests start themselves again as a second copy of the application on the same
/// application-support and local data folders; the copy takes the `isSecondProcess` branch of the
/// test.
class SecondProcessTest : public testing::Test {
protected:
    SecondProcessTest() {
        if (isSecondProcess()) {
            platform::AppPaths& paths = platform::service<platform::AppPaths>();
            paths.applicationSupport = qEnvironmentVariable(sharedFolderVariable);
            paths.localData = qEnvironmentVariable(sharedLocalFolderVariable);
        }
    }

    static bool isSecondProcess() { return qEnvironmentVariableIsSet(sharedFolderVariable); }

    /// Runs the current test in the second process.
    void startSecondProcess() {
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert(sharedFolderVariable, m_paths->applicationSupport);
        environment.insert(sharedLocalFolderVariable, m_paths->localData);
        // A killed process cannot clear away its temporary folders.
        environment.insert("TMPDIR", m_scratch.path());
        second.setProcessEnvironment(environment);
        second.start(QCoreApplication::applicationFilePath(),
                     {QString("--gtest_filter=%1.%2").arg(test->test_suite_name(), test->name())});
    }

    /// Runs the current test in the second process and waits until it said `readyForTheFirst`.
    [[nodiscard]] bool startReadySecondProcess() {
        startSecondProcess();
        QByteArray output;
        return waitUntil(
            [&] { return (output += second.readAllStandardOutput()).contains("ready"); });
    }

    /// In the second process: says it is ready, and waits until the first one closes its input.
    static void readyForTheFirst() {
        std::puts("ready");
        std::fflush(stdout);
        std::getchar();
    }

    [[nodiscard]] bool
    waitForSecondProcess(std::chrono::milliseconds limit = std::chrono::seconds(20)) {
        return waitUntil([&] { return second.state() == QProcess::NotRunning; }, limit);
    }

    QProcess second;

private:
    static constexpr auto sharedFolderVariable = "VELTRAM_TEST_SHARED_FOLDER";
    static constexpr auto sharedLocalFolderVariable = "VELTRAM_TEST_SHARED_LOCAL_FOLDER";

    TemporaryAppPaths m_paths;
    QTemporaryDir m_scratch;
};

} // namespace veltram::test

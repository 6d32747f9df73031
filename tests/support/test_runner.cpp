#include "tests/support/test_runner.h"

#include "engine/runtime/async.h"
#include "tests/support/fake_secure_store.h"
#include "tests/support/testing.h"

#include <QDir>
#include <QTemporaryDir>

#include <iostream>
#include <optional>
#include <string>
#include <vector>

#if defined(__linux__)
#include <dlfcn.h>
#include <link.h>
#endif

namespace veltram::test {
namespace {

/// Set for the children of a test program, to the folder that stands in for the user's.
constexpr auto isolatedHome = "VELTRAM_TEST_HOME";

void isolateFromUser(const QTemporaryDir& home) {
    for (const char* name :
         {"XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"}) {
        const QString folder = home.filePath(QString(name).toLower());
        QDir().mkdir(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv(name, QFile::encodeName(folder));
    }
    for (const QByteArray name : {"http_proxy", "https_proxy", "no_proxy"}) {
        qunsetenv(name);
        qunsetenv(name.toUpper());
    }
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

/// LeakSanitizer finds what a library still points to only while that library is loaded. As the
/// process ends, the GL dispatch library unloads Mesa's driver (from a ".../dri/" folder), and
/// the blocks that the driver keeps for good would then count as leaked, in a module that no
/// suppression can name any more. So the drivers loaded by then stay loaded.
void keepGraphicsDriversLoaded() {
#if defined(__linux__)
    std::vector<std::string> drivers;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* found) {
            const std::string name = info->dlpi_name;
            if (name.find("/dri/") != std::string::npos)
                static_cast<std::vector<std::string>*>(found)->push_back(name);
            return 0;
        },
        &drivers);
    for (const std::string& driver : drivers)
        (void)dlopen(driver.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
#endif
}

} // namespace

int runTests(int& argc, char** argv,
             const std::function<std::unique_ptr<QCoreApplication>()>& createApplication) {
    testing::InitGoogleMock(&argc, argv);
    // A test's child that runs this program again (a death test) keeps its parent's folders: it
    // may end without unwinding, and would leave a folder of its own behind.
    std::optional<QTemporaryDir> home;
    if (!qEnvironmentVariableIsSet(isolatedHome)) {
        home.emplace();
        isolateFromUser(*home);
        qputenv(isolatedHome, QFile::encodeName(home->path()));
    }
    const auto application = createApplication();
    engine::setFailureHandler([](const std::exception_ptr& failure) {
        ADD_FAILURE() << "Unhandled failure: " << engine::describeFailure(failure);
    });
    int result = RUN_ALL_TESTS();
    // The last destructors of a test queue the resumption of whoever still waited on them, and
    // background work may still be ending. Those coroutines finish before the application goes,
    // or their frames would be left suspended.
    engine::setFailureHandler([&result](const std::exception_ptr& failure) {
        std::cerr << "Unhandled failure after the tests: " << engine::describeFailure(failure)
                  << std::endl;
        result = 1;
    });
    // That work may reach for the secure store after the test that started it took its store
    // away. The program's store lives as long as the process, so this work finds one too.
    const std::shared_ptr<platform::SecureStore> installed =
        platform::installService<platform::SecureStore>({});
    platform::installService<platform::SecureStore>(
        installed ? installed : std::make_shared<FakeSecureStore>());
    engine::finishQueuedWork();
    if (!installed)
        platform::installService<platform::SecureStore>({});
    engine::setFailureHandler({});
    keepGraphicsDriversLoaded();
    return result;
}

} // namespace veltram::test

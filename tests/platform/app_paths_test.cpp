#include "platform/app_paths.h"

#include "tests/support/testing.h"

#include <QCoreApplication>

namespace veltram::test {
namespace {

TEST(AppPathsTest, FoldersDoNotDependOnTheNameOfTheProgram) {
    ASSERT_NE(QCoreApplication::applicationName(), "veltram_app");

    const auto paths = platform::AppPaths::createDefault();

    EXPECT_EQ(paths->applicationSupport,
              qEnvironmentVariable("XDG_DATA_HOME") + "/Veltram/veltram_app");
    EXPECT_EQ(paths->cache, qEnvironmentVariable("XDG_CACHE_HOME") + "/Veltram/veltram_app");
    EXPECT_EQ(paths->localData, qEnvironmentVariable("XDG_DATA_HOME") + "/Veltram");
}

} // namespace
} // namespace veltram::test

// GLib's headers come before Qt's, whose "signals" macro they would meet.
#include <gio/gio.h>

#include "platform/desktop/system_text_scale.h"
#include "tests/platform/desktop/dconf_database.h"
#include "tests/support/testing.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

namespace veltram::platform {
namespace {

/// How long a change may take to arrive on a loaded machine; it usually comes at once.
constexpr qint64 waitLimit = 20000;

TEST(SystemTextScaleTest, OnlyTheDesktopsOwnRangeIsTaken) {
    const struct {
        double value;
        qreal factor;
    } cases[] = {{1, 1}, {1.5, 1.5}, {0.5, 0.5},        {3, 3},       {0.4, 1}, {3.1, 1},
                 {0, 1}, {-2, 1},    {std::nan(""), 1}, {INFINITY, 1}};
    for (const auto& [value, factor] : cases)
        EXPECT_EQ(usableTextFactor(value), factor) << value;
}

TEST(SystemTextScaleTest, TheGnomeSettingIsReadAndFollowed) {
    // Settings in memory, so that the test neither reads nor changes the user's own.
    qputenv("GSETTINGS_BACKEND", "memory");
    const auto scale = SystemTextScale::createDefault();
    g_autoptr(GSettings) settings = g_settings_new("org.gnome.desktop.interface");
    g_settings_set_double(settings, "text-scaling-factor", 1.25);
    EXPECT_EQ(scale->factor(), 1.25);

    std::vector<qreal> seen;
    scale->follow([&seen](qreal factor) { seen.push_back(factor); });
    g_settings_set_double(settings, "text-scaling-factor", 2);
    QElapsedTimer waited;
    waited.start();
    while (seen.empty() && waited.elapsed() < waitLimit)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(seen, std::vector<qreal>{2});
    EXPECT_EQ(scale->factor(), 2);
}

TEST(SystemTextScaleTest, TheFirstSizeComesFromDconfsFileAndGioFollowsAMomentLater) {
    if (!test::dconf::installed())
        GTEST_SKIP() << "dconf's settings backend is not installed";
    const QTemporaryDir home;
    QDir(home.path()).mkpath("dconf");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
    qunsetenv("GSETTINGS_BACKEND");
    const auto write = [&home](double factor) {
        QFile file(home.filePath("dconf/user"));
        ASSERT_TRUE(file.open(QFile::WriteOnly | QFile::Truncate));
        file.write(test::dconf::database(
            {{"/org/gnome/desktop/interface/text-scaling-factor", test::dconf::number(factor)}}));
    };
    write(1.25);
    const auto scale = SystemTextScale::createDefault();
    EXPECT_EQ(scale->factor(), 1.25);

    // Changed before GIO was loaded, which reads the file afresh and tells the change.
    write(1.5);
    std::vector<qreal> seen;
    scale->follow([&seen](qreal factor) { seen.push_back(factor); });
    QElapsedTimer waited;
    waited.start();
    while (seen.empty() && waited.elapsed() < waitLimit)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(seen, std::vector<qreal>{1.5});
    EXPECT_EQ(scale->factor(), 1.5);
}

} // namespace
} // namespace veltram::platform

// GLib's headers come before Qt's, whose "signals" macro they would meet.
#include <gio/gio.h>

#include "platform/desktop/system_text_scale.h"
#include "tests/support/testing.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace veltram::platform {
namespace {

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
    while (seen.empty() && waited.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(seen, std::vector<qreal>{2});
    EXPECT_EQ(scale->factor(), 2);
}

} // namespace
} // namespace veltram::platform

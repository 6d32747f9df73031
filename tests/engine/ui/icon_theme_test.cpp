#include "engine/ui/icon_theme.h"

#include "tests/support/themed.h"

namespace veltram::engine {
namespace {

TEST(IconThemeTest, EachValueComesFromTheNearestAncestorThatSetsIt) {
    QWidget outer;
    QWidget inner(&outer);
    QWidget icon(&inner);
    EXPECT_EQ(IconTheme::of(&icon), Theme::current().iconTheme);

    IconTheme{.color = Qt::red, .opacity = 0.5}.applyTo(&outer);
    IconTheme{.color = Qt::green}.applyTo(&inner);
    EXPECT_EQ(IconTheme::of(&icon), (IconTheme{.size = 24, .color = Qt::green, .opacity = 0.5}));
}

} // namespace
} // namespace veltram::engine

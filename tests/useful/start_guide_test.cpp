#include "useful/start_guide.h"

#include "tests/support/screens_test.h"
#include "widgets/illustrated_icon/illustrated_icon.h"

namespace veltram::test {
namespace {

using namespace engine;

class StartGuideTest : public FormFixture {
protected:
    void SetUp() override { openPage(keyed("home")); }

    Task<std::optional<StartGuideDestination>> show() { return showStartGuide(visible("home")); }
};

TEST_F(StartGuideTest, ARowClosesTheGuideWithItsDestination) {
    for (const StartGuideDestination destination : startGuideDestinations) {
        SCOPED_TRACE(nameOf(destination).toStdString());
        const auto chosen = show();
        settle();
        tap("start-guide-" + nameOf(destination));
        EXPECT_EQ(await(chosen), destination);
        EXPECT_FALSE(visible("startGuideDialog"));
    }
}

TEST_F(StartGuideTest, ClosingOrEscapeGivesNothing) {
    auto chosen = show();
    settle();
    saveScreenshot("start_guide", *window);
    tap("start-guide-close");
    EXPECT_EQ(await(chosen), std::nullopt);

    chosen = show();
    settle();
    press(Qt::Key_Escape);
    EXPECT_EQ(await(chosen), std::nullopt);
}

TEST_F(StartGuideTest, ListsTheSixRowsInOrderAtMost480Wide) {
    const auto chosen = show();
    settle();
    EXPECT_LE(visible("startGuideDialog")->width(), 480);
    int previous = -1;
    for (const StartGuideDestination destination : startGuideDestinations) {
        QWidget* row = visible("start-guide-" + nameOf(destination));
        ASSERT_TRUE(row);
        EXPECT_GE(row->height(), 56);
        EXPECT_TRUE(findText(*row, titleOf(destination)));
        EXPECT_TRUE(findText(*row, subtitleOf(destination)));
        const int top = rectIn(*window, row).top();
        EXPECT_GT(top, previous);
        previous = top;
    }
    press(Qt::Key_Escape);
    await(chosen);
}

TEST_F(StartGuideTest, AVeryNarrowScreenKeepsOnlyTheTexts) {
    const auto glyphShown = [this] {
        return visible("start-guide-workout")->findChild<IllustratedIcon*>()->isVisible();
    };
    resize(215, 720);
    auto chosen = show();
    settle();
    EXPECT_TRUE(glyphShown());
    press(Qt::Key_Escape);
    await(chosen);

    resize(214, 720);
    chosen = show();
    settle();
    EXPECT_FALSE(glyphShown());
    EXPECT_TRUE(findText(*visible("start-guide-workout"), "Записать тренировку"));
    press(Qt::Key_Escape);
    await(chosen);
}

TEST(StartGuideDestination, LeadsToItsSectionAndTool) {
    const std::tuple<StartGuideDestination, AppSection, std::optional<AthleteTool>> cases[] = {
        {StartGuideDestination::workout, AppSection::useful, AthleteTool::workout},
        {StartGuideDestination::nutrition, AppSection::useful, AthleteTool::nutrition},
        {StartGuideDestination::measurements, AppSection::useful, AthleteTool::measurements},
        {StartGuideDestination::library, AppSection::library, std::nullopt},
        {StartGuideDestination::calculators, AppSection::calculators, std::nullopt},
        {StartGuideDestination::profile, AppSection::profile, std::nullopt},
    };
    for (const auto& [destination, section, tool] : cases) {
        EXPECT_EQ(sectionOf(destination), section);
        EXPECT_EQ(toolOf(destination), tool);
    }
}

} // namespace
} // namespace veltram::test

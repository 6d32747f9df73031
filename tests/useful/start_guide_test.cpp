#include "useful/start_guide.h"

#include "tests/support/application_tools.h"
#include "tests/support/screens_test.h"
#include "widgets/illustrated_icon/illustrated_icon.h"

namespace veltram::test {
namespace {

using namespace engine;

class StartGuideTest : public FormFixture {
protected:
    void SetUp() override { openPage(keyed("home")); }

    Task<std::optional<Tool>> show() { return showStartGuide(visible("home")); }

    ScopedApplicationTools tools;
    /// The rows in their order: name, title, subtitle, the section it leads to and its page.
    struct Row {
        QString name;
        QString title;
        QString subtitle;
        AppSection section;
        QString route;
    };
    const std::vector<Row> rows = {
        {"workout", "Записать тренировку", "Упражнения, подходы и история", AppSection::useful,
         "/workout"},
        {"nutrition", "Рассчитать питание", "Калории, белки, жиры и углеводы", AppSection::useful,
         "/nutrition"},
        {"measurements", "Записать замеры", "Вес, обхваты и их изменения", AppSection::useful,
         "/measurements"},
        {"library", "Открыть библиотеку", "Статьи и видео по темам", AppSection::library, ""},
        {"calculators", "Посмотреть калькуляторы", "Расчёты, графики и дневники",
         AppSection::calculators, ""},
        {"profile", "Открыть профиль", "Вход и регистрация", AppSection::profile, ""},
    };
};

TEST_F(StartGuideTest, ARowClosesTheGuideWithItsSectionAndTool) {
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name.toStdString());
        const auto chosen = show();
        settle();
        tap("start-guide-" + row.name);
        const std::optional<Tool> tool = await(chosen);
        ASSERT_TRUE(tool);
        EXPECT_EQ(tool->guide->name, row.name);
        EXPECT_EQ(tool->section, row.section);
        EXPECT_EQ(tool->route, row.route);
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
    for (const Row& entry : rows) {
        QWidget* row = visible("start-guide-" + entry.name);
        ASSERT_TRUE(row);
        EXPECT_GE(row->height(), 56);
        EXPECT_TRUE(findText(*row, entry.title));
        EXPECT_TRUE(findText(*row, entry.subtitle));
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

} // namespace
} // namespace veltram::test

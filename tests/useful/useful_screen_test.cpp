#include "useful/useful_screen.h"

#include "workouts/workouts_feature.h"

#include "engine/ui/page_route.h"
#include "engine/ui/snack_bar.h"
#include "tests/support/application_tools.h"
#include "tests/support/fake_secure_store.h"
#include "tests/support/scoped_record_scope.h"
#include "tests/support/screens_test.h"
#include "tests/support/temporary_app_paths.h"

#include <QPainter>

namespace veltram::test {
namespace {

using namespace engine;

class UsefulScreenTest : public FormFixture {
protected:
    // The programs page reads the athlete's goal and pin.
    TemporaryAppPaths paths;
    ScopedRecordScope scope;
    ScopedFakeSecureStore store;
    ScopedApplicationTools tools;

    void SetUp() override {
        auto* messenger = new SnackBarMessenger;
        auto* root = new Navigator(messenger);
        messenger->setChild(root);
        root->start([this](const QString& name) -> std::unique_ptr<Route> {
            return std::make_unique<PageRoute>(
                [this](QWidget*) {
                    return new UsefulScreen(
                        [this](UsageScreen screen) { reported.push_back(screen); });
                },
                name);
        });
        open(messenger);
    }

    bool sideBySide() const {
        return rectIn(*window, visible("programsCard")).left()
               > rectIn(*window, visible("workoutCard")).right();
    }

    void giveGroupsWidth(int width) {
        QWidget* groups = visible("usefulGroups");
        int windowWidth = window->width();
        for (int attempt = 0; attempt < 8 && groups->width() != width; ++attempt) {
            windowWidth += width - groups->width();
            resize(windowWidth);
        }
        ASSERT_EQ(groups->width(), width);
    }

    std::vector<UsageScreen> reported;
};

TEST_F(UsefulScreenTest, EachCardOpensItsPageAndReportsWhatItShould) {
    struct Case {
        QString key;
        QString route;
        QString title;
        std::optional<UsageScreen> reports;
    };
    const Case cases[] = {
        {"workoutCard", "/workout", "Дневник тренировок", UsageScreen::workout},
        {"programsCard", "/programs", "Тренировки", UsageScreen::programs},
        {"nutritionCard", "/nutrition", "КБЖУ", UsageScreen::nutrition},
        {"measurementsCard", "/measurements", "Журнал замеров", UsageScreen::measurements},
        {"analyticsCard", "/analytics", "Аналитика тела", UsageScreen::measurements},
        {"energyCard", "/energy", "Энергия за день", UsageScreen::energy},
        {"antidopingCard", "/antidoping", "Допинг-контроль", UsageScreen::antidoping},
        {"analysesCard", "/analyses", "Анализы", UsageScreen::analyses},
        {"calendarCard", "/calendar", "Календарь", std::nullopt},
        {"recoveryCard", "/recovery", "Восстановление", std::nullopt},
        {"achievementsCard", "/achievements", "Достижения", std::nullopt},
        {"reportCard", "/report", "Отчёт в PDF", std::nullopt},
        {"todayButton", "/today", "Сегодня", std::nullopt},
        {"offlineButton", "/offline", "Без интернета", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        reported.clear();
        tap(c.key);
        EXPECT_EQ(navigator().topRoute()->name(), c.route);
        EXPECT_TRUE(findText(*navigator().topRoute(), c.title));
        if (c.reports)
            EXPECT_EQ(reported, std::vector{*c.reports});
        else
            EXPECT_TRUE(reported.empty());
        navigator().pop();
        settle();
    }
}

TEST_F(UsefulScreenTest, ShowsTheGroupsInOrder) {
    const QStringList texts = textsUnder(visible("useful"));
    qsizetype at = 0;
    for (const char* heading :
         {"Полезное", "Тренировки", "Питание и замеры", "Справочники", "Планы и результаты"}) {
        at = texts.indexOf(heading, at);
        EXPECT_GE(at, 0) << heading;
    }
    saveScreenshot("useful", *window);
}

TEST_F(UsefulScreenTest, CardsStandSideBySideFrom740Pixels) {
    giveGroupsWidth(739);
    EXPECT_FALSE(sideBySide());
    giveGroupsWidth(740);
    EXPECT_TRUE(sideBySide());
    {
        const ScopedTextScale larger(1.25);
        settle();
        giveGroupsWidth(924);
        EXPECT_FALSE(sideBySide());
        giveGroupsWidth(925);
        EXPECT_TRUE(sideBySide());
    }
}

TEST(DumbbellPainter, RepaintsOnlyForAnotherColourAndDrawsTheHandleInSteel) {
    const DumbbellPainter blue(Qt::blue);
    EXPECT_FALSE(blue.shouldRepaint(DumbbellPainter(Qt::blue)));
    EXPECT_TRUE(blue.shouldRepaint(DumbbellPainter(Qt::red)));

    QImage image(112, 112, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    blue.paint(painter, image.rect());
    painter.end();
    const QColor centre = image.pixelColor(56, 56);
    EXPECT_EQ(centre.alpha(), 255);
    EXPECT_LT(std::abs(centre.red() - centre.blue()), 40); // grey steel, not the plate colour
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
}

} // namespace
} // namespace veltram::test

#include "engine/ui/dialog_route.h"
#include "engine/ui/text.h"
#include "library/article_reading_place.h"
#include "scopes/news_actions.h"
#include "tests/app/shell/shell_fixture.h"

#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace veltram::test {
namespace {

using namespace engine;
using ShellRoutesTest = ShellFixture;

TEST_F(ShellRoutesTest, AStartLinkOpensItsSectionAndAnInvalidOneNothing) {
    for (const auto& [link, section] : {std::pair("veltram://go/library", "library"),
                                        {"veltram://go/workout", "useful"},
                                        {"veltram://go/profile", "news"},
                                        {"--help", "news"}}) {
        openShell(link);
        EXPECT_EQ(showing(), section) << link;
    }
}

TEST_F(ShellRoutesTest, AStartLinkWaitsForTheForegroundAndForDialogsAndOpensOnce) {
    Lifecycle::instance().report(LifecycleState::hidden);
    openShell("veltram://go/library");
    showDialog(shell, keyed("dialog"));
    report(LifecycleState::resumed);
    EXPECT_EQ(showing(), "news");

    navigator().pop();
    settle();
    choose(AppSection::news);
    report(LifecycleState::hidden);
    report(LifecycleState::resumed);
    EXPECT_EQ(showing(), "news");
}

TEST_F(ShellRoutesTest, AScreenOpensALinkThroughTheShell) {
    openShell();
    choose(AppSection::calculators);
    EXPECT_TRUE(await(NewsActions::open(visible("calculators"), "library")));
}

TEST_F(ShellRoutesTest, BackClosesOnlyAPageOfTheSectionOnScreen) {
    openShell();
    choose(AppSection::calculators);
    pushSectionPage("tool");
    choose(AppSection::library);
    press(Qt::Key_Left, Qt::AltModifier);

    choose(AppSection::calculators);
    EXPECT_TRUE(visible("tool") && visible("desktopSidebar"));
    press(Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(showing(), "calculators");
}

TEST_F(ShellRoutesTest, OnAPhoneBackRetracesTheSectionsAndThenAsksToLeave) {
    Theme phone = Theme::current();
    const auto restore = qScopeGuard([desktop = phone] { installTheme(desktop); });
    phone.platform = TargetPlatform::android;
    installTheme(phone);
    openShell({}, {400, 720});
    choose(AppSection::library);
    choose(AppSection::useful);

    for (const char* expected : {"library", "news", "news"}) {
        press(Qt::Key_Back);
        EXPECT_EQ(showing(), expected);
    }
    click(visible("exitApplication"));
    EXPECT_FALSE(window->isVisible());
}

TEST_F(ShellRoutesTest, TheCalculatorCardsOpenTheirToolsInsideTheSection) {
    openShell();
    choose(AppSection::calculators);
    const std::pair<const char*, UsageScreen> tools[] = {
        {"consumptionCard", UsageScreen::consumption},
        {"eliminationCard", UsageScreen::elimination},
        {"peptidesCard", UsageScreen::peptides},
        {"dosageCard", UsageScreen::dosage},
    };
    for (const auto& [card, screen] : tools) {
        click(visible(card));
        settle();
        EXPECT_TRUE(visible("toolBack") && visible("desktopSidebar")) << card;
        EXPECT_EQ(usage.screens.back(), screen) << card;
        click(visible("toolBack"));
        settle();
        EXPECT_EQ(showing(), "calculators");
    }
    click(visible("consumptionCard"));
    settle();
    EXPECT_TRUE(visible("consumptionScreen"));
    click(visible("toolBack"));
    settle();
    click(visible("dosageCard"));
    settle();
    EXPECT_TRUE(visible("dosageParametersScreen"));
}

} // namespace
} // namespace veltram::test

namespace veltram::test {
namespace {

TEST_F(ShellFixture, ALinkToALibraryMaterialOpensItsReaderAtTheSavedPlace) {
    const QString id = "0f8fad5b-d9cb-469f-a165-70867728950e";
    QStringList paragraphs;
    for (int number = 0; number < 80; ++number)
        paragraphs << QStringLiteral("Абзац %1 материала библиотеки о восстановлении.").arg(number);
    backend.signIn("anna");
    backend.transport.answer("material/" + id, Json{{"kind", "library"},
                                                    {"id", id},
                                                    {"title", "Восстановление"},
                                                    {"body", paragraphs.join('\n')}});
    const QString link = "veltram://go/library?id=" + id;
    openShell(link, {900, 700});
    auto* reader = dynamic_cast<ArticleReadingPlace*>(visible("articleReadingPlace"));
    for (int turn = 0; !reader && turn < 100; ++turn) {
        QTest::qWait(20);
        settle();
        reader = dynamic_cast<ArticleReadingPlace*>(visible("articleReadingPlace"));
    }
    if (auto* failure = window->findChild<engine::Text*>("materialFailure"))
        ADD_FAILURE() << failure->text();
    ASSERT_NE(reader, nullptr);
    await(reader->visited());
    QScrollBar* bar = reader->scrollArea()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum() * 6 / 10);
    click(visible("materialBack"));
    settle();
    const ReadingPlaceStore places(*backend.accountId());
    EXPECT_NEAR(await(places.load()).position(id), 0.6, 0.01);
    EXPECT_EQ(visible("articleReadingPlace"), nullptr);

    // A new start of the application with the same link.
    openShell(link, {900, 700});
    reader = nullptr;
    for (int turn = 0; !reader && turn < 100; ++turn) {
        QTest::qWait(20);
        settle();
        reader = dynamic_cast<ArticleReadingPlace*>(visible("articleReadingPlace"));
    }
    ASSERT_NE(reader, nullptr);
    await(reader->visited());
    settle();
    bar = reader->scrollArea()->verticalScrollBar();
    EXPECT_NEAR(double(bar->value()) / bar->maximum(), 0.6, 0.01);
    saveScreenshot("material_from_link", *window);
}

} // namespace
} // namespace veltram::test

namespace veltram::test {
namespace {

TEST_F(ShellFixture, AMaterialOpenedSignedOutAsksAgainOnceTheAccountIsKnownAndFailsOnAChange) {
    const QString id = "0f8fad5b-d9cb-469f-a165-70867728950e";
    backend.transport.answer("material/" + id,
                             Json{{"kind", "library"}, {"id", id}, {"body", "Короткий текст."}});
    openShell("veltram://go/library?id=" + id, {900, 700});
    const auto failure = [this] {
        auto* shown = window->findChild<engine::Text*>("materialFailure");
        return shown && shown->isVisible() ? shown->text() : QString();
    };
    for (int turn = 0; failure().isEmpty() && turn < 50; ++turn) {
        QTest::qWait(20);
        settle();
    }
    EXPECT_EQ(failure(), "Войдите в аккаунт");

    backend.signIn("anna");
    ArticleReadingPlace* reader = nullptr;
    for (int turn = 0; !reader && turn < 100; ++turn) {
        QTest::qWait(20);
        settle();
        reader = dynamic_cast<ArticleReadingPlace*>(visible("articleReadingPlace"));
    }
    ASSERT_NE(reader, nullptr);

    backend.signIn("boris");
    settle();
    EXPECT_EQ(failure(), "Аккаунт изменился — откройте материал заново");
    EXPECT_EQ(visible("articleReadingPlace"), nullptr);
}

} // namespace
} // namespace veltram::test

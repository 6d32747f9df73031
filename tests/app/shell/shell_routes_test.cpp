/*
 * Follows the ways into and out of pages: start links, links opened by a screen, the back key, the
 * start guide and the cards that open tools. Two navigators matter throughout. The outer one holds
 * the shell and whatever lies over it, while each section keeps its own pages inside the shell,
 * where the sidebar stays visible. A test tells them apart by asking whether the outer top route
 * is still the first one. Links to a material also depend on the session, so those tests prepare
 * the account, the stored record or the held answer before they open the shell.
 */
#include "backend/service_origin.h"
#include "engine/ui/dialog_route.h"
#include "engine/ui/text.h"
#include "library/article_reading_place.h"
#include "news/material_screen.h"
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

// In lower case, so that a link with the id in upper case can show that the id is brought to one
// form.
constexpr auto uuid = "0f8fad5b-d9cb-469f-a165-70867728950e";

/// The title of the page over the shell, or none while the shell is on top.
std::optional<QString> pageTitle(const Navigator& navigator) {
    // No page and a page without a title are kept apart: the first gives nullopt, the second an
    // empty string.
    if (navigator.topRoute()->isFirst())
        return std::nullopt;
    // The first Text found in the route is taken for its title.
    const auto* title = navigator.topRoute()->findChild<Text*>();
    return title ? title->text() : QString();
}

TEST_F(ShellRoutesTest, EveryLinkFormOpensItsDestinationOrNothing) {
    // One link and what it should lead to. `page` is empty when the shell stays on top, and
    // `reported` is empty when nothing follows the start section's report.
    struct Case {
        QString link;
        AppSection section;
        std::optional<QString> page;
        std::optional<UsageScreen> reported;
    };
    const QString origin = serviceOrigin() + "/go/";
    // A section link without an id switches the section, while a tool or an id opens a page over
    // the shell and leaves the news beneath. A refused link looks like a plain start: the news, no
    // page, no further report.
    const Case cases[] = {
        {"veltram://go/news", AppSection::news, {}, {}},
        {"veltram://go/library", AppSection::library, {}, UsageScreen::library},
        {origin + "workout", AppSection::news, "Дневник тренировок", UsageScreen::workout},
        {"veltram://go/energy", AppSection::news, "Энергия за день", UsageScreen::energy},
        {"veltram://go/measurements", AppSection::news, "Журнал замеров",
         UsageScreen::measurements},
        {"veltram://go/nutrition", AppSection::news, "КБЖУ", UsageScreen::nutrition},
        {"veltram://go/labs", AppSection::news, "Анализы", UsageScreen::analyses},
        {origin + "programs", AppSection::news, "Тренировки", UsageScreen::programs},
        {origin + "news?id=" + uuid, AppSection::news, "Новость", UsageScreen::news},
        {"veltram://go/library?id=" + QString(uuid).toUpper(), AppSection::news, "Материал",
         UsageScreen::library},
        // Refused: no such destination, an id where none is taken, a wrong case, too long.
        {"veltram://go/profile", AppSection::news, {}, {}},
        {"veltram://go/labs?id=" + QString(uuid), AppSection::news, {}, {}},
        {"Veltram://go/news", AppSection::news, {}, {}},
        {"veltram://go/news/", AppSection::news, {}, {}},
        {"veltram://go/news?id=", AppSection::news, {}, {}},
        {"veltram://go/library?id=" + QString(uuid) + "?id=" + uuid, AppSection::news, {}, {}},
        {origin + "news?id=" + uuid + QString(129, 'a'), AppSection::news, {}, {}},
        {"--help", AppSection::news, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link.toStdString());
        usage.screens.clear();
        openShell(c.link);
        EXPECT_EQ(shell->section(), c.section);
        // A page over the shell covers the sections, so they are looked for only when none is
        // expected.
        if (!c.page) {
            EXPECT_EQ(showing(), nameOf(c.section));
        }
        EXPECT_EQ(pageTitle(navigator()), c.page);
        // The first report is the start section's.
        const std::vector<UsageScreen> tools(usage.screens.begin() + 1, usage.screens.end());
        EXPECT_EQ(tools, c.reported ? std::vector{*c.reported} : std::vector<UsageScreen>{});
        // Closes the window by hand, so the next link gets a fresh one. The framework runs this
        // once more after the test, so it has to bear being repeated.
        TearDown();
    }
}

TEST_F(ShellRoutesTest, APublicationOrMaterialOpensTheOneTheLinkNames) {
    openShell("veltram://go/library?id=" + QString(uuid).toUpper());
    const auto* material = qobject_cast<const MaterialScreen*>(visible("materialScreen"));
    ASSERT_TRUE(material);
    EXPECT_TRUE(material->library());
    EXPECT_EQ(material->id(), uuid) << "the link gives the id in its own case";
    click(visible("materialBack"));
    settle();
    EXPECT_TRUE(navigator().topRoute()->isFirst());
    // Ends the first start, so the second link is not opened into the same window.
    TearDown();

    openShell("veltram://go/news?id=" + QString(uuid));
    const auto* publication = qobject_cast<const MaterialScreen*>(visible("materialScreen"));
    ASSERT_TRUE(publication);
    EXPECT_EQ(publication->id(), uuid);
    EXPECT_FALSE(publication->library());
}

TEST_F(ShellRoutesTest, AMaterialWaitsUntilTheStoredSessionIsConfirmed) {
    store->records["veltram_reader_session"] = "abc";
    // Held before the shell is opened, so the check of the stored session stays unanswered when
    // the link is handled.
    const auto me = backend.transport.hold("me");
    openShell("veltram://go/library?id=" + QString(uuid));
    // The shell itself is shown at once; only the material waits for the answer.
    EXPECT_TRUE(navigator().topRoute()->isFirst());

    me.complete(signInAnswer("anna"));
    settle();
    EXPECT_EQ(backend.login(), "anna");
    EXPECT_TRUE(visible("materialScreen"));
}

TEST_F(ShellRoutesTest, AMaterialIsNotOpenedWhenTheShellWentWhileItWaited) {
    store->records["veltram_reader_session"] = "abc";
    const auto me = backend.transport.hold("me");
    openShell();
    // The request starts from the shell and is left waiting on the session check.
    const auto opened = NewsActions::open(shell, "library", uuid);
    settle();
    EXPECT_FALSE(opened.isDone());
    // Only the shell goes; the route it stood in remains, so the navigator can still be asked
    // afterwards.
    delete shell;
    me.complete(signInAnswer("anna"));
    // The waiting request has to finish with false once the session is confirmed, rather than hang
    // or open a page for a shell that is gone.
    EXPECT_FALSE(await(opened));
    EXPECT_TRUE(navigator().topRoute()->isFirst());
}

TEST_F(ShellRoutesTest, AStartLinkWaitsForTheForegroundAndForDialogsAndOpensOnce) {
    // Reported before the shell exists, so the start link cannot be followed while it opens.
    Lifecycle::instance().report(LifecycleState::hidden);
    openShell("veltram://go/library");
    // The application comes to the foreground with this dialog open, so one obstacle goes while
    // the other remains.
    showDialog(shell, keyed("dialog"));
    report(LifecycleState::resumed);
    EXPECT_EQ(showing(), "news");

    navigator().pop();
    settle();
    // Once the dialog is closed the link may open the library. Going back to the news first makes
    // a second opening visible after the next return to the foreground.
    choose(AppSection::news);
    report(LifecycleState::hidden);
    report(LifecycleState::resumed);
    EXPECT_EQ(showing(), "news");
}

TEST_F(ShellRoutesTest, AStartLinkWaitsWhileTheWindowIsMinimised) {
    report(LifecycleState::resumed);
    report(LifecycleState::hidden); // what the window's lifecycle reports for a minimised window
    openShell("veltram://go/energy");
    EXPECT_TRUE(navigator().topRoute()->isFirst());
    // An inactive window is on screen without being in use, which is not enough to open the link.
    report(LifecycleState::inactive);
    EXPECT_TRUE(navigator().topRoute()->isFirst());
    report(LifecycleState::resumed);
    EXPECT_EQ(pageTitle(navigator()), "Энергия за день");
}

TEST_F(ShellRoutesTest, AStartLinkHeldByADialogOpensItsPageOnceTheDialogCloses) {
    Lifecycle::instance().report(LifecycleState::hidden);
    openShell("veltram://go/nutrition");
    showDialog(shell, keyed("dialog"));
    report(LifecycleState::resumed);
    EXPECT_TRUE(visible("dialog"));
    navigator().pop();
    settle();
    ASSERT_EQ(pageTitle(navigator()), "КБЖУ");
    navigator().pop();
    settle();
    // Repeats the event that released the link the first time, the closing of a dialog, to show
    // that nothing is left to open.
    showDialog(shell, keyed("dialog"));
    navigator().pop();
    settle();
    EXPECT_TRUE(navigator().topRoute()->isFirst()) << "a link opens only once";
}

TEST_F(ShellRoutesTest, AScreenOpensALinkThroughTheShell) {
    openShell();
    choose(AppSection::calculators);
    // Starts from a widget inside a section: the request has to find its way to the shell from
    // there and report success.
    EXPECT_TRUE(await(NewsActions::open(visible("calculators"), "library")));
}

TEST_F(ShellRoutesTest, ALinkFromAPageOverTheShellOpensItsSectionAsAPageAndAtOnce) {
    openShell();
    pushPage(keyed("publication"));
    settle();
    showDialog(shell, keyed("dialog"));
    settle();
    // The link comes from above the shell. Switching the section underneath would change nothing
    // the reader can see, so the section opens as a page on top.
    EXPECT_TRUE(await(NewsActions::open(visible("dialog"), "news")));
    settle();
    EXPECT_EQ(showing(), "news");
    EXPECT_TRUE(visible("sensitivePage") && visible("toolBack"));
    EXPECT_TRUE(visible("news-start-guide"));
    saveScreenshot("shell_link_news_page", *window);
    EXPECT_EQ(usage.screens.back(), UsageScreen::news);
    click(visible("toolBack"));
    settle();
    // Closing the page returns to the dialog the link was in, so the pages beneath were left
    // untouched.
    EXPECT_TRUE(visible("dialog"));
}

TEST_F(ShellRoutesTest, BackClosesOnlyAPageOfTheSectionOnScreen) {
    openShell();
    choose(AppSection::calculators);
    pushSectionPage("tool");
    choose(AppSection::library);
    // The library has no page to close, and the tool that waits in the calculators must not be
    // closed in its place.
    press(Qt::Key_Left, Qt::AltModifier);

    choose(AppSection::calculators);
    EXPECT_TRUE(visible("tool") && visible("desktopSidebar"));
    // Now the tool's own section is on screen, so the same keys close it.
    press(Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(showing(), "calculators");
}

TEST_F(ShellRoutesTest, OnAPhoneBackRetracesTheSectionsAndThenAsksToLeave) {
    Theme phone = Theme::current();
    // The capture copies the theme at this point, before the platform is changed on the next line,
    // so the desktop theme comes back even when the test ends early.
    const auto restore = qScopeGuard([desktop = phone] { installTheme(desktop); });
    phone.platform = TargetPlatform::android;
    installTheme(phone);
    openShell({}, {400, 720});
    choose(AppSection::library);
    choose(AppSection::useful);

    // The path was news, library, useful. The first two presses walk it back; the third finds
    // nothing before the news, stays there and asks whether to leave.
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
    // Each tool opens inside the section, so the sidebar stays, and closing it must uncover the
    // cards before the next one can be clicked.
    for (const auto& [card, screen] : tools) {
        click(visible(card));
        settle();
        EXPECT_TRUE(visible("toolBack") && visible("desktopSidebar")) << card;
        // The log is not cleared between the rounds, so only the latest report is compared.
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

using StartGuideInShell = ShellFixture;

TEST_F(StartGuideInShell, TheSidebarOffersItOnEverySectionButTheNewsWhosePageDoes) {
    openShell();
    // The news page has a button of its own for the guide, and the sidebar leaves its button out
    // there to avoid offering it twice.
    EXPECT_FALSE(visible("startGuide"));
    EXPECT_TRUE(visible("news-start-guide"));
    for (const AppSection section :
         {AppSection::library, AppSection::calculators, AppSection::useful, AppSection::profile}) {
        choose(section);
        EXPECT_TRUE(visible("startGuide")) << nameOf(section).toStdString();
    }
    saveScreenshot("shell_sidebar_start_guide", *window);
    choose(AppSection::news);
    EXPECT_FALSE(visible("startGuide"));
}

TEST_F(StartGuideInShell, AToolChosenOpensInsideTheUsefulSection) {
    openShell();
    choose(AppSection::library);
    click(visible("startGuide"));
    settle();
    click(visible("start-guide-measurements"));
    settle();
    // The guide was opened from the library, yet a tool belongs to the useful section, so the
    // shell switches before the tool is shown.
    EXPECT_EQ(shell->section(), AppSection::useful);
    EXPECT_TRUE(visible("toolBack") && visible("desktopSidebar"));
    // Stops the test when the page is missing, since the next line dereferences it.
    ASSERT_TRUE(visible("sensitivePage"));
    EXPECT_TRUE(findText(*visible("sensitivePage"), "Журнал замеров"));
    EXPECT_EQ(usage.screens.back(), UsageScreen::measurements);
    click(visible("toolBack"));
    settle();
    EXPECT_EQ(showing(), "useful");
}

TEST_F(StartGuideInShell, ASectionChosenOnlySwitchesAndClosingChangesNothing) {
    openShell();
    click(visible("news-start-guide"));
    settle();
    click(visible("start-guide-calculators"));
    settle();
    EXPECT_EQ(showing(), "calculators");
    // Choosing a section removes the guide and puts no page in its place.
    EXPECT_TRUE(navigator().topRoute()->isFirst());

    click(visible("startGuide"));
    settle();
    click(visible("start-guide-close"));
    settle();
    EXPECT_EQ(showing(), "calculators");
    EXPECT_TRUE(navigator().topRoute()->isFirst());
}

TEST_F(StartGuideInShell, TheAppBarOffersItInANarrowWindowOffTheNews) {
    openShell({}, {420, 720});
    EXPECT_FALSE(visible("startGuide"));
    choose(AppSection::profile);
    // The narrow window has no sidebar, so the button sits in the app bar under the same name,
    // with its meaning given by the tooltip.
    QWidget* compass = visible("startGuide");
    ASSERT_TRUE(compass);
    EXPECT_EQ(compass->toolTip(), "С чего начать");
    saveScreenshot("shell_app_bar_start_guide", *window);
    click(compass);
    settle();
    ASSERT_TRUE(visible("startGuideDialog"));
    click(visible("start-guide-workout"));
    settle();
    EXPECT_EQ(shell->section(), AppSection::useful);
    ASSERT_TRUE(visible("workoutJournal"));
    EXPECT_TRUE(findText(*visible("workoutJournal"), "Дневник тренировок"));
    EXPECT_EQ(usage.screens.back(), UsageScreen::workout);
}

using UsefulInShell = ShellFixture;

TEST_F(UsefulInShell, TheCardsOpenTheirToolsInsideTheSectionAndReportThem) {
    openShell();
    choose(AppSection::useful);
    // The card paired with nullopt opens its tool without a usage report, so the log has to stay
    // empty for it.
    const std::pair<const char*, std::optional<UsageScreen>> cards[] = {
        {"workoutCard", UsageScreen::workout},
        {"programsCard", UsageScreen::programs},
        {"measurementsCard", UsageScreen::measurements},
        {"analysesCard", UsageScreen::analyses},
        {"reportCard", std::nullopt},
    };
    for (const auto& [card, screen] : cards) {
        // Drops the reports of the section changes made in the round before, so the list can be
        // compared as a whole.
        usage.screens.clear();
        QWidget* target = visible(card);
        ASSERT_TRUE(target) << card;
        // A card may lie below the visible part of the page, and a click needs it on screen.
        qobject_cast<QScrollArea*>(visible("useful"))->ensureWidgetVisible(target);
        settle();
        click(target);
        settle();
        EXPECT_TRUE(visible("toolBack") && visible("desktopSidebar")) << card;
        // The outer navigator still has only the shell, which shows that the tool went to the
        // section's own navigator.
        EXPECT_TRUE(navigator().topRoute()->isFirst()) << card;
        EXPECT_EQ(usage.screens, screen ? std::vector{*screen} : std::vector<UsageScreen>{})
            << card;
        // Leaves the section and returns while the tool is open, to show that switching does not
        // close it.
        choose(AppSection::library);
        choose(AppSection::useful);
        EXPECT_TRUE(visible("toolBack")) << "the section keeps its page";
        click(visible("toolBack"));
        settle();
        EXPECT_EQ(showing(), "useful");
    }
}

} // namespace
} // namespace veltram::test

namespace veltram::test {
namespace {

TEST_F(ShellFixture, ALinkToALibraryMaterialOpensItsReaderAtTheSavedPlace) {
    const QString id = "0f8fad5b-d9cb-469f-a165-70867728950e";
    QStringList paragraphs;
    // Eighty paragraphs are far more than a window 700 high can show, so the text has room to
    // scroll.
    for (int number = 0; number < 80; ++number)
        paragraphs << QStringLiteral("Абзац %1 материала библиотеки о восстановлении.").arg(number);
    backend.signIn("anna");
    // The answer has to be ready before the shell opens, because the link asks for the material
    // right away.
    backend.transport.answer("material/" + id, Json{{"kind", "library"},
                                                    {"id", id},
                                                    {"title", "Восстановление"},
                                                    {"body", paragraphs.join('\n')}});
    const QString link = "veltram://go/library?id=" + id;
    openShell(link, {900, 700});
    auto* reader = dynamic_cast<ArticleReadingPlace*>(visible("articleReadingPlace"));
    // The material arrives in steps, so the reader is looked for again every 20 ms, about two
    // seconds in all.
    for (int turn = 0; !reader && turn < 100; ++turn) {
        QTest::qWait(20);
        settle();
        reader = dynamic_cast<ArticleReadingPlace*>(visible("articleReadingPlace"));
    }
    // Puts the message of the page into the test's output, so a missing reader below comes with
    // its reason.
    if (auto* failure = window->findChild<engine::Text*>("materialFailure"))
        ADD_FAILURE() << failure->text();
    ASSERT_NE(reader, nullptr);
    // The visit has to be finished before the test scrolls, so that opening the article does not
    // interfere with the new position.
    await(reader->visited());
    QScrollBar* bar = reader->scrollArea()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    // Sixty percent in whole steps: a maximum of 1001 gives 600, or 0.5994, well inside the
    // tolerance of 0.01.
    bar->setValue(bar->maximum() * 6 / 10);
    click(visible("materialBack"));
    settle();
    // Places are kept by account, and a store made afresh shows that the position was written down
    // and not just held by the page.
    const ReadingPlaceStore places(*backend.accountId());
    EXPECT_NEAR(await(places.load()).position(id), 0.6, 0.01);
    EXPECT_EQ(visible("articleReadingPlace"), nullptr);

    // A new start of the application with the same link.
    openShell(link, {900, 700});
    // The earlier pointer belongs to the reader that was closed, so the search has to begin from
    // null again.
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
    // The conversion keeps the fraction; dividing the two whole numbers, such as 600 by 1000,
    // would give 0.
    EXPECT_NEAR(double(bar->value()) / bar->maximum(), 0.6, 0.01);
    saveScreenshot("material_from_link", *window);
}

} // namespace
} // namespace veltram::test

namespace veltram::test {
namespace {

TEST_F(ShellFixture, AMaterialOpenedSignedOutAsksToBeOpenedAgainOnceSignedInAndFailsOnAChange) {
    const QString id = "0f8fad5b-d9cb-469f-a165-70867728950e";
    backend.transport.answer("material/" + id,
                             Json{{"kind", "library"}, {"id", id}, {"body", "Короткий текст."}});
    openShell("veltram://go/library?id=" + id, {900, 700});
    // Gives the message only while it is on screen, so a hidden one left over from an earlier
    // state counts as no failure.
    const auto failure = [this] {
        auto* shown = window->findChild<engine::Text*>("materialFailure");
        return shown && shown->isVisible() ? shown->text() : QString();
    };
    // Waits for up to about one second, as the refusal also comes only after some events.
    for (int turn = 0; failure().isEmpty() && turn < 50; ++turn) {
        QTest::qWait(20);
        settle();
    }
    EXPECT_EQ(failure(), "Войдите в аккаунт");

    // A sign-in is a new session: the page asks to open the material again, and its retry does.
    backend.signIn("anna");
    settle();
    EXPECT_EQ(failure(), MaterialScreen::sessionRenewed);
    // The sign-in alone loads nothing; the reader appears only after the retry below.
    EXPECT_EQ(visible("articleReadingPlace"), nullptr);
    click(visible("materialRetry"));
    ArticleReadingPlace* reader = nullptr;
    for (int turn = 0; !reader && turn < 100; ++turn) {
        QTest::qWait(20);
        settle();
        reader = dynamic_cast<ArticleReadingPlace*>(visible("articleReadingPlace"));
    }
    ASSERT_NE(reader, nullptr);

    // A different account signs in while the article is open. The text was fetched for the first
    // one, so the reader has to go and a message takes its place.
    backend.signIn("boris");
    settle();
    EXPECT_EQ(failure(), "Аккаунт изменился — откройте материал заново");
    EXPECT_EQ(visible("articleReadingPlace"), nullptr);
}

} // namespace
} // namespace veltram::test

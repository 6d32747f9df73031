/*
 * Checks that NewsActions opens and shares through handlers bound to the navigator, and what it
 * answers when there is no handler or no valid link. The tests call it before and after binding,
 * because an unbound action has to return false and not fail.
 */
#include "scopes/news_actions.h"

#include "news/news_share_card.h"
#include "tests/support/fake_clipboard.h"
#include "tests/support/window_fixture.h"

namespace veltram::test {
namespace {

class NewsActionsTest : public WindowFixture {
protected:
    NewsActionsTest() { openPage(keyed("home")); }

    const QString id = "0f8fad5b-d9cb-469f-a165-70867728950e";
};

TEST_F(NewsActionsTest, OnlyAValidLinkReachesTheBoundHandler) {
    const QWidget* page = visible("home");
    // The destination is valid; the answer is false because nothing is bound yet.
    EXPECT_FALSE(await(NewsActions::open(page, "news")));

    std::vector<NewsLink> opened;
    NewsActions::bind(navigator(), [&](NewsLink link) -> Task<bool> {
        opened.push_back(link);
        co_return true;
    });
    // "labs" takes no id, so no link comes about and the handler is not called: opened holds one
    // entry at the end.
    EXPECT_FALSE(await(NewsActions::open(page, "labs", id)));
    EXPECT_TRUE(await(NewsActions::open(page, "library", id)));
    EXPECT_THAT(opened, testing::ElementsAre(*NewsLink::create("library", id)));
}

TEST_F(NewsActionsTest, APublicationWithoutALinkOrATitleIsNotShared) {
    // "17" is not a valid id, and a title of white space counts as none. Nothing may be opened in
    // either case.
    for (const auto& [publication, title] :
         {std::pair<QString, QString>("17", "Сон"), {id, " \n"}}) {
        openPage(keyed("home"));
        EXPECT_FALSE(await(NewsActions::share(visible("home"), publication, "", title)));
        EXPECT_EQ(snackBar(), "Для этой новости нет ссылки");
        EXPECT_FALSE(navigator().canPop());
    }
}

TEST_F(NewsActionsTest, SharingShowsTheCardAndCopiesThePublicationsLink) {
    const ScopedFakeClipboard clipboard;
    EXPECT_FALSE(await(NewsActions::share(visible("home"), id, "", "Сон")));
    NewsActions::bindShare(navigator(), showPublicationCard);
    // The task is kept, not awaited, since it ends when the dialog closes.
    const auto shared = NewsActions::share(visible("home"), id, "Сколько спать спортсмену", "Сон");
    ASSERT_TRUE(waitUntil([&] { return visible("newsCard"); }));
    settle();
    EXPECT_EQ(visible("newsCard")->accessibleName(), "Сон");
    saveScreenshot("news_share_dialog", *window);

    click(visible("copyNewsLink"));
    EXPECT_EQ(NewsLink::parse(clipboard->text), NewsLink::create("news", id));
    press(Qt::Key_Escape);
    // Closing with Escape gives false, even though the link was copied before.
    EXPECT_FALSE(await(shared));
}

} // namespace
} // namespace veltram::test

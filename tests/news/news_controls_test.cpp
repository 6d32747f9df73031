#include "news/news_controls.h"

#include "data/news_consent.h"
#include "engine/ui/flex.h"
#include "engine/ui/text.h"
#include "tests/news/news_feed_service.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_secure_store.h"
#include "tests/support/fake_transport.h"
#include "tests/support/widgets.h"
#include "tests/support/window_fixture.h"

#include <QPlainTextEdit>
#include <QTest>

namespace veltram::test {
namespace {

using namespace engine;

class NewsControlsTest : public WindowFixture {
protected:
    static constexpr auto feedbackPath = "news-feedback";

    NewsControlsTest() {
        service.answer(feedbackPath, {{"items", {{{"id", publicationId(1)}, {"rank", 1}}}}});
        await(reader->refresh());
    }

    /// Opens the bar `width` wide and gives the filters chosen with it.
    NewsFilters* showFilters(NewsFilter current, bool savedFeed, int width) {
        openPage([=, this](QWidget*) {
            auto* filters = new NewsFilters(current, reader, savedFeed, [this](NewsFilter filter) {
                chosen.push_back(filter);
            });
            auto* page = new Column({filters}, {.align = Align::start});
            page->setObjectName("page");
            page->setFixedWidth(width);
            return padded(page, {});
        });
        settle();
        return window->findChild<NewsFilters*>();
    }
    QStringList labels(const QString& key) const {
        QStringList texts;
        for (auto* button : window->findChildren<Button*>(key)) {
            if (button->isVisible())
                texts += button->label();
        }
        return texts;
    }

    ScopedFakeSecureStore store;
    ScopedFakeClock clock;
    platform::ScopedService<NewsFeedbackKeys> keys;
    platform::ScopedService<NewsConsent> consent;
    FakeBackend backend;
    FakeTransport& service = backend.transport;
    std::shared_ptr<NewsReader> reader = NewsReader::of(backend);
    std::vector<NewsFilter> chosen;
};

TEST_F(NewsControlsTest, AWideBarOffersEveryFilterAndATopicOnlyForAFreshFeed) {
    showFilters(NewsFilter::unread, false, 900);
    EXPECT_EQ(labels("newsFilter"),
              QStringList({"Все новости", "Непрочитанные", "Избранное", "Популярные за неделю"}));
    ASSERT_TRUE(visible("newsSuggest"));
    saveScreenshot("news_filters_wide", *window);
    click(window->findChildren<Button*>("newsFilter").at(3));
    settle();
    EXPECT_EQ(chosen, std::vector{NewsFilter::popular});

    showFilters(NewsFilter::all, true, 900);
    EXPECT_EQ(labels("newsFilter"), QStringList({"Все новости", "Непрочитанные", "Избранное"}));
    EXPECT_FALSE(visible("newsSuggest"));
}

TEST_F(NewsControlsTest, ANarrowBarTurnsIntoAMenu) {
    showFilters(NewsFilter::popular, false, 300);
    QWidget* menu = visible("newsFilterMenu");
    QWidget* suggest = visible("newsSuggest");
    ASSERT_TRUE(menu && suggest);
    EXPECT_GT(suggest->mapTo(window.get(), QPoint()).y(), menu->mapTo(window.get(), QPoint()).y())
        << "with popular chosen the two stand one under the other";
    EXPECT_EQ(menu->toolTip(), "Фильтр новостей");

    showFilters(NewsFilter::all, false, 300);
    menu = visible("newsFilterMenu");
    suggest = visible("newsSuggest");
    EXPECT_EQ(suggest->mapTo(window.get(), QPoint()).y()
                  < menu->mapTo(window.get(), QPoint()).y() + 48,
              true)
        << "they share one row";
    click(menu);
    settle();
    const auto entries = window->findChildren<QWidget*>("newsFilterEntry");
    ASSERT_EQ(entries.size(), 4);
    saveScreenshot("news_filters_menu", *window);
    click(entries.at(2));
    settle();
    EXPECT_EQ(chosen, std::vector{NewsFilter::favorites});
}

TEST_F(NewsControlsTest, MarkButtonsTellTheirStateAndAFailedWrite) {
    const QString id = publicationId(1);
    openPage([=, this](QWidget*) {
        return new Row(
            {new NewsMarkButton(reader, id, false), new NewsMarkButton(reader, id, true)});
    });
    settle();
    EXPECT_EQ(visible("newsRead")->toolTip(), "Отметить прочитанным");
    EXPECT_EQ(visible("newsFavorite")->toolTip(), "В избранное");
    click(visible("newsRead"));
    settle();
    EXPECT_TRUE(reader->isRead(id));
    EXPECT_EQ(NewsMarkButton(reader, id, false).toolTip(), "Отметить непрочитанным");

    store->failWrites = true;
    click(visible("newsFavorite"));
    settle();
    drainEvents();
    settle();
    EXPECT_TRUE(reader->favorite(id));
    EXPECT_EQ(snackBar(), "Отметка сохранена только до выхода из приложения");
    EXPECT_EQ(NewsMarkButton(reader, id, true).toolTip(), "Убрать из избранного");
}

TEST_F(NewsControlsTest, ATopicNeedsThreeCharactersAndIsSentTrimmed) {
    showFilters(NewsFilter::all, false, 900);
    click(visible("newsSuggest"));
    settle();
    auto* text = window->findChild<QPlainTextEdit*>("topicText");
    ASSERT_TRUE(text);
    text->setPlainText("  аб  ");
    click(visible("topicSend"));
    settle();
    EXPECT_TRUE(window->findChild<QWidget*>("topicDialog"));
    const auto shown = window->findChildren<Text*>();
    EXPECT_TRUE(std::ranges::any_of(shown, [](const Text* t) {
        return t->isVisible() && t->text() == "Напиши хотя бы 3 символа";
    }));
    saveScreenshot("news_topic_dialog", *window);

    service.fail(feedbackPath, ApiException("Сервер недоступен", 503));
    text->setPlainText("🔥🔥🔥");
    click(visible("topicSend"));
    settle();
    drainEvents();
    settle();
    EXPECT_TRUE(visible("topicDialog"));
    EXPECT_TRUE(std::ranges::any_of(window->findChildren<Text*>(), [](const Text* t) {
        return t->isVisible() && t->text() == "Сервер недоступен";
    }));

    service.answer(feedbackPath, {{"ok", true}});
    text->setPlainText(QString(200, u'т'));
    EXPECT_EQ(text->toPlainText().size(), 180);
    click(visible("topicSend"));
    settle();
    drainEvents();
    settle();
    EXPECT_FALSE(visible("topicDialog"));
    EXPECT_EQ(snackBar(), "Тема отправлена в редакцию");
    EXPECT_EQ(jsonText(service.requests.back().body["topic"]), QString(180, u'т'));
}

} // namespace
} // namespace veltram::test

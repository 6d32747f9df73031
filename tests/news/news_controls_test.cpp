/*
 * Drives the news widgets in a real window against fake transport, store, clock and speech
 * services: the filter bar, mark buttons, topic dialog, visibility tracking, the reading page with
 * its saved place and text size, page turning, speech and the enlarged cover. The fixtures build
 * on one another, each opening a page through a helper that settles the layout before anything is
 * measured or clicked. Work that passes through the store or the service ends later, so tests
 * drain events or wait for a condition first. The application lifecycle is one shared object, so a
 * state reported in a test has to be undone.
 */
#include "news/news_controls.h"

#include "engine/ui/tappable.h"
#include "news/news_gallery.h"

#include "data/identifiers.h"
#include "engine/ui/lifecycle.h"
#include "news/news_article_text.h"
#include "news/news_reading.h"
#include "news/news_speech_button.h"
#include "news/news_visibility.h"
#include "widgets/illustrated_icon/illustrated_icon.h"
#include "widgets/page_layout.h"
#include "widgets/selectable_text.h"

#include "engine/ui/flex.h"
#include "engine/ui/text.h"
#include "news/news_consent.h"
#include "platform/service.h"
#include "platform/speech_voice.h"
#include "tests/news/news_test.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_secure_store.h"
#include "tests/support/fake_transport.h"
#include "tests/support/themed.h"
#include "tests/support/widgets.h"
#include "tests/support/window_fixture.h"

#include <QAccessible>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace veltram::test {
namespace {

using namespace engine;

// Holds a reader that has already taken the service's answer. The refresh is awaited in the
// constructor, so a test starts with no request of that refresh still pending.
class NewsControlsTest : public WindowFixture, protected NewsServices {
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
            // NO
            page->setObjectName("page");
            page->setFixedWidth(width);
            return padded(page, {});
        });
        settle();
        return window->findChild<NewsFilters*>();
    }
    // Texts of the visible buttons with this key, in the order the window finds them. Hidden
    // buttons are skipped, so a filter that is built but not shown does not count as offered.
    QStringList labels(const QString& key) const {
        QStringList texts;
        for (auto* button : window->findChildren<Button*>(key)) {
            if (button->isVisible())
                texts += button->label();
        }
        return texts;
    }

    FakeBackend backend;
    // Refers into the backend and must be declared after it, since members are initialised in the
    // order of declaration. The reader below is made from the same backend.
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
    // Each filter keeps 10 pixels between its edges and its glyph and label.
    Button* first = window->findChildren<Button*>("newsFilter").at(0);
    const QRect button = rectIn(*window, first);
    const QRect glyph = rectIn(*window, first->findChild<IllustratedIcon*>());
    const QRect label = rectIn(*window, findText(*first, "Все новости"));
    EXPECT_EQ(glyph.left() - button.left(), 10);
    // Left plus width is the first pixel past the edge. QRect::right() would give one less, so
    // both gaps are measured from left and width.
    EXPECT_EQ(button.left() + button.width() - (label.left() + label.width()), 10);
    // Index 3 is the fourth label in the list checked above, the popular filter.
    click(window->findChildren<Button*>("newsFilter").at(3));
    settle();
    EXPECT_EQ(chosen, std::vector{NewsFilter::popular});

    // A saved feed loses both the popular filter and the topic button at the same width, so the
    // kind of feed decides this and not a lack of room.
    showFilters(NewsFilter::all, true, 900);
    EXPECT_EQ(labels("newsFilter"), QStringList({"Все новости", "Непрочитанные", "Избранное"}));
    EXPECT_FALSE(visible("newsSuggest"));
}

TEST_F(NewsControlsTest, ANarrowBarTurnsIntoAMenu) {
    // The fixed width of the page, not the size of the window, makes the bar choose the menu. The
    // chosen filter matters too: with popular chosen the topic button no longer fits beside the
    // menu.
    showFilters(NewsFilter::popular, false, 300);
    QWidget* menu = visible("newsFilterMenu");
    QWidget* suggest = visible("newsSuggest");
    ASSERT_TRUE(menu && suggest);
    EXPECT_GT(suggest->mapTo(window.get(), QPoint()).y(), menu->mapTo(window.get(), QPoint()).y())
        << "with popular chosen the two stand one under the other";
    EXPECT_EQ(menu->toolTip(), "Фильтр новостей");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(menu)->role(), QAccessible::ButtonMenu);

    showFilters(NewsFilter::all, false, 300);
    menu = visible("newsFilterMenu");
    suggest = visible("newsSuggest");
    // Tops less than 48 pixels apart count as one row, which leaves room for different heights.
    // With the menu at 100, a button at 147 passes and one at 148 does not.
    EXPECT_EQ(suggest->mapTo(window.get(), QPoint()).y()
                  < menu->mapTo(window.get(), QPoint()).y() + 48,
              true)
        << "they share one row";
    click(menu);
    settle();
    const auto entries = window->findChildren<QWidget*>("newsFilterEntry");
    ASSERT_EQ(entries.size(), 4);
    saveScreenshot("news_filters_menu", *window);
    for (const QWidget* entry : entries) {
        const QRect glyph = rectIn(*window, entry->findChild<IllustratedIcon*>());
        const QRect label = rectIn(*window, entry->findChild<Text*>());
        EXPECT_EQ(label.left() - (glyph.left() + glyph.width()), 10) << "between glyph and label";
    }
    // The third entry is the favorites filter. The list of chosen filters must then hold exactly
    // this one, which also shows that opening the menu chose nothing.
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
    // A new button is built just to read its tooltip, so the text comes from the state the reader
    // now holds and not from the widget that was clicked.
    EXPECT_EQ(NewsMarkButton(reader, id, false).toolTip(), "Отметить непрочитанным");

    // Writes fail from here on, after the read mark has been made. The favorite mark must survive
    // in the reader's memory, and the message tells that it will not outlast the application.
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
    // Six characters as typed but two once the spaces are trimmed, so the limit of three is
    // checked after trimming. The dialog stays open and shows the reason.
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
    // Three emoji are six UTF-16 units but three characters, just enough to be sent. The service's
    // own error text appearing proves that the request went out, and the dialog stays open for
    // another try.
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
    // This letter takes one UTF-16 unit, so size() here equals the number of characters: 200 go in
    // and 180 remain. The cut happens in the field, before sending.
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

TEST_F(NewsControlsTest, ATopicCountsAnEmojiAsOneCharacterAndItsErrorTakesFiveLines) {
    showFilters(NewsFilter::all, false, 900);
    click(visible("newsSuggest"));
    settle();
    auto* text = window->findChild<QPlainTextEdit*>("topicText");
    ASSERT_TRUE(text);
    const QString emoji = QString::fromUtf8("🔥");
    // Each emoji is a surrogate pair, so 200 of them are 400 units and the 180 kept are 360. A
    // limit counted in units would keep 90, and one that cut inside a pair would leave a broken
    // character.
    text->setPlainText(emoji.repeated(200));
    EXPECT_EQ(text->toPlainText(), emoji.repeated(180));
    // Finds a visible text by its exact content and gives null when there is none, so a shortened
    // or hidden message is not found.
    const auto shownText = [this](const QString& wanted) -> const Text* {
        for (const Text* t : window->findChildren<Text*>()) {
            if (t->isVisible() && t->text() == wanted)
                return t;
        }
        return nullptr;
    };
    EXPECT_TRUE(shownText("180 / 180"));

    // Long enough to need more than five lines, so the height checked below is that of the limit
    // and not of the message itself.
    const QString sentence =
        QString("Сервис просит повторить попытку немного позже. ").repeated(12).trimmed();
    service.fail(feedbackPath, ApiException(sentence, 503));
    click(visible("topicSend"));
    settle();
    drainEvents();
    settle();
    const Text* error = shownText(sentence);
    ASSERT_TRUE(error);
    // Measures one line with the error's own style and width, using a word short enough not to
    // wrap. If a line is 20 pixels high, the error must be exactly 100.
    const int line = Text("Строка", error->textStyle()).heightForWidth(error->width());
    EXPECT_EQ(error->height(), 5 * line);
    saveScreenshot("news_topic_long_error", *window);
}

} // namespace
} // namespace veltram::test

namespace veltram::test {
namespace {

/// A block of a fixed height.
QWidget* block(int height) {
    auto* widget = new QWidget;
    widget->setFixedHeight(height);
    return widget;
}

class NewsVisibilityTest : public NewsControlsTest {
protected:
    // The lifecycle is shared by the whole process. It is reset before and after each test, so
    // that a hidden state left by one test does not pause the tracking in the next.
    NewsVisibilityTest() { Lifecycle::instance().reset(); }
    ~NewsVisibilityTest() override { Lifecycle::instance().reset(); }

    /// A page of `above` pixels, the watched child of `height`, and 2000 pixels more.
    NewsVisibility* showWatched(int above, int height, NewsVisit* visit = nullptr) {
        openPage(
            [=, this](QWidget*) {
                // The impression callback is left empty when a visit is given, so the counter
                // moves only for plain cards. The block of 2000 pixels below leaves room to scroll
                // even when the card is short.
                auto* watched = new NewsVisibility(
                    block(height), visit ? std::function<void()>() : [this] { ++impressions; },
                    visit);
                return new PageLayout(new Column({block(above), watched, block(2000)}), 1000);
            },
            {800, 720});
        settle();
        return window->findChild<NewsVisibility*>();
    }
    void scrollBy(int pixels) {
        auto* page = window->findChild<QScrollArea*>();
        // Relative to the current place. The scroll bar clamps the value to its range, so a step
        // past either end moves less than asked.
        page->verticalScrollBar()->setValue(page->verticalScrollBar()->value() + pixels);
        settle();
    }
    int viewportHeight() const { return window->findChild<QScrollArea*>()->viewport()->height(); }
    // The vertical place within the viewport, not within the content, so it becomes negative once
    // the top of the widget has scrolled out above.
    int topOf(QWidget* watched) const {
        return watched->mapTo(window->findChild<QScrollArea*>()->viewport(), QPoint()).y();
    }

    int impressions = 0;
    /// Outlives the window, which closes when the test has ended.
    std::unique_ptr<NewsVisit> visit;
};

TEST_F(NewsVisibilityTest, ACardCountsOnceHalfOfItHasShown) {
    // Where the page puts its content.
    const int top = topOf(showWatched(0, 0));
    const int view = viewportHeight();
    // With a viewport of 700 and an offset of 16, the block above is 584 high and the card starts
    // at 600. That shows 100 of its 200 pixels.
    showWatched(view - 100 - top, 200);
    EXPECT_EQ(impressions, 1) << "exactly half counts";

    // One pixel lower only 99 of 200 show, so the count stays at the one from the previous card.
    // Scrolling by a single pixel brings it to half and adds the second.
    showWatched(view - 99 - top, 200);
    EXPECT_EQ(impressions, 1);
    scrollBy(1);
    EXPECT_EQ(impressions, 2);
    scrollBy(50);
    scrollBy(-50);
    EXPECT_EQ(impressions, 2) << "once in the life of the card";
}

TEST_F(NewsVisibilityTest, ATallCardCountsByThePageAndAnEmptyOneNever) {
    // Half of this card is 1500 pixels, more than the viewport can hold, so a rule based on the
    // card's own height alone would never count it.
    showWatched(0, 3000);
    EXPECT_EQ(impressions, 1);
    // Nothing of an empty card can be seen. The scroll makes the tracker look again, and the count
    // must still be the one from the tall card.
    showWatched(10, 0);
    scrollBy(5);
    EXPECT_EQ(impressions, 1);
}

TEST_F(NewsVisibilityTest, AReadingIsTimedWhileOnScreenAndItsEndReportedOnce) {
    // Without the opt-in no statistics leave the application, and the counts below would all be
    // zero.
    await(consent->setEnabled(true));
    service.answer(feedbackPath, {{"ok", true}});
    const QString id = publicationId(1);
    // The callable given here never runs the function handed to it and returns one that does
    // nothing, so no report in this test depends on that function.
    visit =
        std::make_unique<NewsVisit>(reader, id, [](auto, std::function<void()>) { return [] {}; });
    showWatched(0, 400, visit.get());
    drainEvents();
    const auto sent = [&](const char* kind) {
        return std::ranges::count_if(service.requests, [&](const ApiRequest& request) {
            return request.path == feedbackPath && request.body["kind"] == kind;
        });
    };
    EXPECT_EQ(sent("open"), 1);
    EXPECT_EQ(sent("finish"), 1) << "a short text ends in view at once";

    // The clock is fake, so the five seconds pass only by this call. Hiding the application ends
    // the timed stretch and sends it as one report.
    clock->advance(std::chrono::seconds(5));
    Lifecycle::instance().report(LifecycleState::hidden);
    drainEvents();
    EXPECT_EQ(sent("time"), 1);
    // Timing starts again on return, so the next three seconds form a second report of their own.
    Lifecycle::instance().report(LifecycleState::resumed);
    settle();
    clock->advance(std::chrono::seconds(3));
    pushPage(keyed("over"));
    settle();
    drainEvents();
    EXPECT_EQ(sent("time"), 2) << "a page over the reading pauses it";
    // Scrolling after the end was reached must not report it again: the finish count stays at one.
    scrollBy(100);
    EXPECT_EQ(sent("finish"), 1);
}

} // namespace
} // namespace veltram::test

namespace veltram::test {
namespace {

using namespace newsReading;

// Far taller than the test window, so there is something to scroll. Blank lines part the
// paragraphs, and the numbers make each of them different.
QString longBody() {
    QString body;
    for (int i = 0; i < 300; ++i)
        body += QString("Абзац %1 о сне, питании и восстановлении после нагрузки.\n\n").arg(i);
    return body;
}

class NewsReadingTest : public NewsControlsTest {
protected:
    // Opens a reading and waits until it is ready, because the stored place and text size are
    // looked up asynchronously. Offsets read before that could still change. The second settle
    // lays the page out in its final state.
    NewsReading* showReading(const QString& body) {
        openPage(
            [=, this](QWidget*) {
                return new NewsReading(backend, id, body, [body](qreal factor) {
                    return new NewsArticleText(body, {}, factor);
                });
            },
            {900, 700});
        settle();
        auto* reading = window->findChild<NewsReading*>();
        EXPECT_TRUE(waitUntil([&] { return reading->ready(); }));
        settle();
        return reading;
    }
    // Records are named by a hash of the scope, so the place and text size belong to one origin
    // and account. It is computed on each call and follows the backend's current account.
    QString scopeHash() const { return contentKey(newsScope(backend)); }
    int offset(const NewsReading* reading) const {
        return reading->scrollArea()->verticalScrollBar()->value();
    }

    QString id = publicationId(7);
    QString body = longBody();
};

TEST_F(NewsReadingTest, TheSpotOfThisTextReopensTheReading) {
    // The record joins a hash of the text with the share of it already read. Here the hash fits
    // the text on the page, so the share of 0.5 is used.
    store->records[spotKey(scopeHash(), id)] = spotValue(bodyHash(body), 0.5);
    // A stored step beyond the range is brought down to the largest one, 4, where the button for
    // larger text has nothing left to do.
    store->records[fontKey(scopeHash())] = "7";
    NewsReading* reading = showReading(body);
    EXPECT_EQ(reading->step(), 4);
    EXPECT_FALSE(visible("newsTextLarger")->isEnabled());
    EXPECT_TRUE(visible("newsTextSmaller")->isEnabled());
    const auto* text = window->findChild<NewsArticleText*>();
    const int top = text->mapTo(reading->scrollArea()->widget(), QPoint()).y();
    // The share is of the text alone, without what stands above it. If the text starts at 200 and
    // is 10000 high, the offset must be 5200, give or take 2 pixels for rounding.
    EXPECT_NEAR(offset(reading), top + 0.5 * text->height(), 2);
    EXPECT_GT(reading->percentage(), 40);
    EXPECT_TRUE(
        static_cast<engine::Text*>(visible("newsReadingEstimate"))->text().startsWith("≈ "));
    saveScreenshot("news_reading", *window);

    // The same publication with the hash of another text: a share of a changed text would point to
    // the wrong place, so the page opens at the top. Without a size record the step is 1, the
    // normal size.
    store->records[spotKey(scopeHash(), id)] = spotValue(bodyHash("Прежний текст"), 0.5);
    store->records.erase(fontKey(scopeHash()));
    reading = showReading(body);
    EXPECT_EQ(offset(reading), 0);
    EXPECT_EQ(reading->step(), 1);
    EXPECT_FALSE(visible("newsTextNormal")->isEnabled());
}

TEST_F(NewsReadingTest, ScrollingSavesTheSpotAndTheEndForgetsIt) {
    NewsReading* reading = showReading(body);
    QScrollBar* bar = reading->scrollArea()->verticalScrollBar();
    bar->setValue(bar->maximum() / 3);
    EXPECT_TRUE(waitUntil([&] { return store->records.contains(spotKey(scopeHash(), id)); }));
    EXPECT_TRUE(store->records.at(spotKey(scopeHash(), id)).startsWith(bodyHash(body) + ":0."));
    // Reaching the end removes the record, so the next opening starts from the top and not from
    // the last line.
    bar->setValue(bar->maximum());
    EXPECT_TRUE(waitUntil([&] { return !store->records.contains(spotKey(scopeHash(), id)); }));

    bar->setValue(0);
    settle();
    click(visible("newsTextLarger"));
    settle();
    EXPECT_EQ(reading->step(), 2);
    EXPECT_TRUE(waitUntil([&] { return store->records[fontKey(scopeHash())] == "2"; }));
}

TEST_F(NewsReadingTest, ALargerTextKeepsTheSameShareAtTheTop) {
    NewsReading* reading = showReading(body);
    // The share of the text above the top edge of the viewport. With the offset at 5200, the text
    // starting at 200 and 10000 high, it is 0.5. The text is looked up anew each time, since a
    // change of size may replace the widget.
    const auto share = [&] {
        const auto* text = window->findChild<NewsArticleText*>();
        const int top = text->mapTo(reading->scrollArea()->widget(), QPoint()).y();
        return double(offset(reading) - top) / text->height();
    };
    QScrollBar* bar = reading->scrollArea()->verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
    settle();
    const double before = share();
    reading->resizeText(3);
    settle();
    settle();
    EXPECT_NEAR(share(), before, 0.01);
    resize(600, 700);
    settle();
    // One pixel of scrolling makes the reading compute its percentage again after the window
    // became narrower. The expected value uses the present height of the text, so a height
    // remembered from the wider window would not match.
    bar->setValue(bar->value() + 1);
    settle();
    const auto* text = window->findChild<NewsArticleText*>();
    EXPECT_EQ(reading->percentage(),
              readPercentage(offset(reading), reading->scrollArea()->viewport()->height(),
                             text->mapTo(reading->scrollArea()->widget(), QPoint()).y(),
                             text->height()))
        << "measured again for the new width";
}

TEST_F(NewsReadingTest, ASlowStoreOpensAtTheTopAndAnEmptyBodyAtOnce) {
    store->records[fontKey(scopeHash())] = "3";
    // The store answers nothing while it is held, yet the helper still expects the page to become
    // ready. It opens with step 1 and not the stored 3, so a stalled store cannot keep the text
    // from the reader.
    const Completer<> gate = store->hold();
    NewsReading* reading = showReading(body);
    EXPECT_EQ(reading->step(), 1);
    // Releases the reads that wait and ends the holding, so that the next reading meets a store
    // that answers.
    gate.complete();
    store->stopHolding();

    // An empty body has no progress to show and no text to enlarge, so the bar has no height and
    // the size buttons are absent.
    reading = showReading({});
    EXPECT_TRUE(reading->ready());
    EXPECT_EQ(window->findChild<QWidget*>("newsReadingProgress")->height(), 0);
    EXPECT_EQ(visible("newsTextLarger"), nullptr);
}

TEST_F(NewsReadingTest, TheArrowsAndTheButtonsTurnToTheNeighboursOnce) {
    std::vector<QString> opened;
    const auto open = [&](const QString& current) {
        opened.clear();
        // The current id is copied into the builder, while the list of opened ids is shared by
        // reference so that the checks below see each turn.
        openPage([&, current](QWidget*) {
            auto* reading = new NewsReading(backend, current, body, [this](qreal factor) {
                return new NewsArticleText(body, {}, factor);
            });
            return new NewsTurn(reading, {"a", "b", "c"}, current,
                                [&](const QString& next) { opened.push_back(next); });
        });
        settle();
        EXPECT_TRUE(waitUntil([&] { return window->findChild<NewsReading*>()->ready(); }));
        settle();
    };
    const auto enabled = [&](const QString& key) { return visible(key)->isEnabled(); };

    open("b");
    EXPECT_TRUE(enabled("newsTurnPrevious"));
    EXPECT_TRUE(enabled("newsTurnNext"));
    saveScreenshot("news_reading_turn", *window);
    // Focus in the text, inside the scrolling page.
    auto* text = window->findChild<SelectableText*>();
    // The focus goes to the text, so the keys sent to it must still reach the turning widget
    // around it.
    click(text);
    QTest::keyClick(text, Qt::Key_Left, Qt::AltModifier);
    EXPECT_TRUE(opened.empty()) << "Alt and the left arrow go back";
    // The callback only records the id and leaves the page in place, so both keys reach the same
    // widget. Just the first may turn; otherwise the list would end with c as well.
    QTest::keyClick(text, Qt::Key_Left);
    QTest::keyClick(text, Qt::Key_Right);
    EXPECT_EQ(opened, std::vector<QString>{"a"}) << "the first turn is the only one";

    open("a");
    EXPECT_FALSE(enabled("newsTurnPrevious"));
    QTest::keyClick(window->findChild<NewsTurn*>(), Qt::Key_Left);
    EXPECT_TRUE(opened.empty()) << "nothing before the first";
    click(visible("newsTurnNext"));
    EXPECT_EQ(opened, std::vector<QString>{"b"});

    open("c");
    EXPECT_FALSE(enabled("newsTurnNext"));
    pushPage(keyed("over"));
    settle();
    // From c the left arrow would lead to b, so an empty list shows that it is the covering page
    // that stops the turn.
    QTest::keyClick(window->findChild<NewsTurn*>(), Qt::Key_Left);
    EXPECT_TRUE(opened.empty()) << "not while another page covers it";

    // Without the shown id among them there is nothing to turn to.
    openPage([&](QWidget*) {
        return new NewsTurn(keyed("page")(nullptr), {"a", "b"}, "x",
                            [&](const QString& next) { opened.push_back(next); });
    });
    settle();
    EXPECT_EQ(visible("newsTurnNext"), nullptr);
}

TEST_F(NewsReadingTest, ThePageIsBuiltFromTheLayoutsPieces) {
    QWidget* progress = nullptr;
    openPage(
        [&](QWidget*) {
            return new NewsReading(backend, id, body, [&](const NewsReadingLayout& layout) {
                // Keeps the progress bar the reading made, to check later that it still sits where
                // this builder put it, outside the scrolling page.
                progress = layout.progressBar;
                auto* bar = new Column({new Text("Новость"), layout.progressBar});
                bar->setObjectName("appBar");
                auto* text = layout.wrap(
                    [this](qreal factor) { return new NewsArticleText(body, {}, factor); });
                // The page gets the layout's scroll controller. Through it the reading follows a
                // scroll area it did not build, which the percentage and the saved place below
                // depend on.
                auto* page = new PageLayout(new Column({layout.toolRow, text}), 660,
                                            Qt::AlignHCenter, layout.scrollController);
                return new Column({bar, expanded(page)});
            });
        },
        {900, 700});
    settle();
    auto* reading = window->findChild<NewsReading*>();
    ASSERT_TRUE(waitUntil([&] { return reading->ready(); }));
    settle();
    EXPECT_EQ(progress->parentWidget()->objectName(), "appBar");
    EXPECT_EQ(progress->height(), 3);
    QScrollBar* bar = reading->scrollArea()->verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
    settle();
    // Half of the scroll range is not exactly half of the text, because the tool row also takes up
    // height. Hence a range and not one number.
    EXPECT_GT(reading->percentage(), 40);
    EXPECT_LT(reading->percentage(), 60);
    EXPECT_TRUE(waitUntil([&] { return store->records.contains(spotKey(scopeHash(), id)); }));
    bar->setValue(0);
    settle();
    click(visible("newsTextLarger"));
    settle();
    EXPECT_EQ(reading->step(), 2);
}

TEST_F(NewsReadingTest, AFingerSwipesAndAMouseDoesNot) {
    std::vector<QString> opened;
    // A press, one move to the middle and a release, all at the same height. The touch device is
    // created once and reused by later swipes.
    const auto swipe = [&](int from, int to) {
        static QPointingDevice* finger = QTest::createTouchDevice();
        QWidget* turn = window->findChild<NewsTurn*>();
        QTest::touchEvent(turn, finger).press(0, {from, 300});
        QTest::touchEvent(turn, finger).move(0, {(from + to) / 2, 300});
        QTest::touchEvent(turn, finger).release(0, {to, 300});
        settle();
    };
    const auto open = [&] {
        openPage([&](QWidget*) {
            return new NewsTurn(keyed("page")(nullptr), {"a", "b", "c"}, "b",
                                [&](const QString& next) { opened.push_back(next); });
        });
        settle();
    };
    open();
    // Leftwards from 400 to 325 is 75 pixels and does nothing, while 400 to 324 further down is 76
    // and turns. The distance must be more than 75.
    swipe(400, 325);
    EXPECT_TRUE(opened.empty()) << "75 pixels are not enough";
    // Long enough at 280 pixels, but it starts 20 pixels from the left edge, where a swipe is
    // ignored.
    swipe(20, 300);
    EXPECT_TRUE(opened.empty()) << "from the edge of the screen";
    QTest::mousePress(window->findChild<NewsTurn*>(), Qt::LeftButton, {}, {400, 300});
    QTest::mouseMove(window->findChild<NewsTurn*>(), {200, 300});
    QTest::mouseRelease(window->findChild<NewsTurn*>(), Qt::LeftButton, {}, {200, 300});
    EXPECT_TRUE(opened.empty()) << "a mouse never turns";
    swipe(400, 324);
    EXPECT_EQ(opened, std::vector<QString>{"c"});
    // A page turns once, so the second swipe needs a new one. The list is not cleared and keeps c
    // in front of a.
    open();
    swipe(300, 500);
    EXPECT_EQ(opened, (std::vector<QString>{"c", "a"}));
}

TEST_F(NewsReadingTest, ATapStillReachesTheText) {
    int taps = 0;
    openPage([&](QWidget*) {
        auto* button = new engine::TextButton("Открыть источник", [&] { ++taps; });
        button->setObjectName("source");
        return new NewsTurn(new engine::Column({button}, {.align = engine::Align::start}),
                            {"a", "b"}, "a", [](const QString&) {});
    });
    settle();
    QWidget* button = visible("source");
    const QPoint centre = button->mapTo(window->findChild<NewsTurn*>(), button->rect().center());
    static QPointingDevice* finger = QTest::createTouchDevice();
    // The touch goes to the turning widget at the place of the button, and no movement follows. It
    // must arrive as exactly one click: neither swallowed as the start of a swipe nor delivered
    // twice.
    QTest::touchEvent(window->findChild<NewsTurn*>(), finger).press(0, centre);
    QTest::touchEvent(window->findChild<NewsTurn*>(), finger).release(0, centre);
    settle();
    EXPECT_EQ(taps, 1);
}

/// A voice that reads until the test says it is done.
class WaitingVoice : public platform::SpeechVoice {
public:
    Task<bool> speak(QString id, QString text, double rate) override {
        spoken.push_back({id, text, rate});
        // A new piece starts unfinished, even if an earlier stop had set the flag. The controller
        // then stays on this piece for as long as the test needs.
        done = false;
        co_return false;
    }
    Task<bool> finished(QString) override { co_return done; }
    Task<> stop(QString) override {
        ++stopped;
        done = true;
        co_return;
    }

    struct Spoken {
        QString id;
        QString text;
        double rate;
    };
    std::vector<Spoken> spoken;
    bool done = false;
    int stopped = 0;
};

TEST_F(NewsReadingTest, TheSpeechButtonReadsAndStopsWhenThePageIsCovered) {
    // Replaces the speech service for the length of the test. It is in place before the speech
    // button is made.
    const platform::ScopedService<platform::SpeechVoice, WaitingVoice> voice;
    NewsReading* reading = showReading(body);
    NewsSpeechButton* button = reading->addSpeechButton("Сон спортсмена", body);
    settle();
    const auto label = [&](const QString& key) {
        return static_cast<Button*>(visible(key))->label();
    };
    EXPECT_EQ(label("newsSpeechToggle"), "Слушать");
    EXPECT_EQ(label("newsSpeechRate"), "1×");
    EXPECT_EQ(visible("newsSpeechStop"), nullptr);
    // The rate is changed before the reading starts, and the first piece must already be spoken at
    // 1.25.
    click(visible("newsSpeechRate"));
    EXPECT_EQ(label("newsSpeechRate"), "1,25×");
    EXPECT_EQ(visible("newsSpeechRate")->accessibleName(), "Скорость чтения 1,25");

    click(visible("newsSpeechToggle"));
    ASSERT_TRUE(waitUntil([&] { return !voice->spoken.empty(); }));
    settle();
    // The title is spoken as a piece of its own, ahead of the body.
    EXPECT_EQ(voice->spoken[0].text, "Сон спортсмена");
    EXPECT_EQ(voice->spoken[0].rate, 1.25);
    EXPECT_EQ(label("newsSpeechToggle"), "Пауза");
    EXPECT_NE(visible("newsSpeechStop"), nullptr);
    EXPECT_NE(visible("newsSpeechProgress"), nullptr);
    saveScreenshot("news_reading_speech", *window);

    click(visible("newsSpeechToggle"));
    settle();
    EXPECT_EQ(label("newsSpeechToggle"), "Продолжить");

    // Another page over the reading ends it.
    pushPage(keyed("over"));
    settle();
    // Neither paused nor past the first piece: covering the page ends the reading altogether, even
    // from a pause, and does not keep the place for later.
    EXPECT_FALSE(button->controller().paused());
    EXPECT_EQ(button->controller().index(), 0);
}

TEST_F(NewsReadingTest, LeavingTheApplicationStopsTheReading) {
    const platform::ScopedService<platform::SpeechVoice, WaitingVoice> voice;
    NewsReading* reading = showReading(body);
    NewsSpeechButton* button = reading->addSpeechButton("Сон", body);
    settle();
    click(visible("newsSpeechToggle"));
    ASSERT_TRUE(waitUntil([&] { return button->controller().speaking(); }));
    Lifecycle::instance().report(LifecycleState::inactive);
    // Checked without draining events, so the reading has to stop during the report itself and not
    // some time after it. The pointer to the active controller is cleared in the same step.
    EXPECT_FALSE(button->controller().speaking());
    EXPECT_EQ(NewsSpeechController::active(), nullptr);
    // Puts the shared lifecycle back, since this fixture does not reset it and the next test would
    // start inactive.
    Lifecycle::instance().report(LifecycleState::resumed);

    // Nothing to read: no button.
    NewsSpeechButton* empty = reading->addSpeechButton("", "Источники\n\nhttps://a.ru");
    EXPECT_FALSE(empty->isVisible());
}

TEST_F(NewsControlsTest, TheEnlargedCoverClosesWithEscapeAndLeavesAltLeftToThePageBelow) {
    openPage(keyed("home"));
    pushPage([this](QWidget*) {
        auto* zoom = new NewsZoom(backend, "https://example.org/cover.png");
        zoom->setObjectName("zoom");
        return padded(new Column({zoom}, {.align = Align::start}), {});
    });
    settle();
    ASSERT_NE(findVisible(*window, "zoom"), nullptr);
    // Remembers the page below, so that the checks can tell closing the cover from leaving the
    // reading.
    Route* reading = navigator().topRoute();
    // The cover has no picture here, and so no height to click on.
    findVisible(*window, "zoom")->findChild<Tappable*>()->click();
    settle();
    ASSERT_NE(visible("newsZoomPage"), nullptr);

    press(Qt::Key_Escape);
    settle();
    EXPECT_EQ(navigator().topRoute(), reading) << "Esc closes the enlarged cover";
    // The cover is already gone, so this key must act on the reading and take it off. Only the
    // home page is then left, with nothing more to go back to.
    press(Qt::Key_Left, Qt::AltModifier);
    settle();
    EXPECT_NE(navigator().topRoute(), reading) << "the first Alt+Left goes back from the reading";
    EXPECT_FALSE(navigator().canPop());
}

} // namespace
} // namespace veltram::test

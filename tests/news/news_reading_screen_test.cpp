// A publication opened through a link against the local service: it reads, reopens where it was
// left and turns to its neighbour.

#include "data/identifiers.h"
#include "news/material_screen.h"
#include "news/news_article_text.h"
#include "news/news_reading.h"
#include "tests/news/news_feed_service.h"
#include "tests/news/news_test.h"
#include "tests/support/screens_test.h"
#include "tests/support/temporary_app_paths.h"
#include "tests/support/test_service.h"
#include "tests/support/widgets.h"

#include <QScrollBar>

namespace veltram::test {
namespace {

// Two hundred paragraphs make the text much higher than the window, without which there would be
// nothing to scroll and no spot to save. The sources at the end follow the article's own layout: a
// heading, then a title with its link.
Json longArticle(int n) {
    Json record = publication(n);
    QString body;
    for (int i = 0; i < 200; ++i)
        body += QString("Абзац %1 выпуска %2 о сне, питании и восстановлении после нагрузки.\n\n")
                    .arg(i)
                    .arg(n);
    record["body"] = body + "Источники\n\nОбзор сна спортсменов\nhttps://example.org/sleep";
    return record;
}

class NewsReadingScreenTest : public FormFixture, protected NewsServices {
protected:
    /// The requests still under way end before the backend goes.
    void TearDown() override {
        // The base closes the page first, so that it starts no new requests once the connections
        // are dropped.
        FormFixture::TearDown();
        service.dropConnections();
    }

    NewsReadingScreenTest() {
        for (int n = 0; n < 3; ++n)
            service.answer("/v1/material/" + publicationId(n).toUtf8(), longArticle(n));
        // One page holds the whole feed of three, so the neighbours are known after a single
        // request.
        service.answer("/v1/news", newsPage(0, 3, 3));
        service.answer("/v1/news-feedback", {{"items", Json::array()}});
    }

    /// The reading page of the publication opened as a link opens it, once it is ready.
    NewsReading* openLink(int n) {
        // The page receives a pointer to the fixture's cache, which therefore has to outlive it.
        openPage([this, n](QWidget*) {
            return new MaterialScreen(backend, {.id = publicationId(n), .newsCache = &cache});
        });
        auto* screen = qobject_cast<MaterialScreen*>(visible("materialScreen"));
        EXPECT_TRUE(screen);
        // The feed's index comes after the text and gives the page its neighbours.
        EXPECT_TRUE(waitUntil([&] { return screen->turnIds().size() == 3; }));
        return readyPage();
    }
    NewsReading* readyPage() {
        NewsReading* reading = nullptr;
        // The page is looked up anew on every try, since turning to a neighbour or opening a link
        // puts another one in its place and an older pointer would be stale.
        EXPECT_TRUE(waitUntil([&] {
            reading = qobject_cast<NewsReading*>(visible("newsReading"));
            return reading && reading->ready() && visible("newsTurnNext");
        }));
        settle();
        return reading;
    }
    // The share of the text above the top edge, measured from where the text begins inside the
    // scrolled content. It is negative while the heading above the text is still in view.
    double shareAtTop(NewsReading* reading) const {
        const auto* text = reading->findChild<NewsArticleText*>();
        const int top = text->mapTo(reading->scrollArea()->widget(), QPoint()).y();
        return double(reading->scrollArea()->verticalScrollBar()->value() - top) / text->height();
    }

    // The order matters: the backend and the cache take their addresses from the service, so it is
    // constructed before them and destroyed after them.
    TemporaryAppPaths paths;
    TestService service;
    AppBackend backend{service.endpoint()};
    PublicNewsCache cache = PublicNewsCache::forServer(QUrl(service.origin()));
};

TEST_F(NewsReadingScreenTest, APublicationReadsReopensWhereItWasLeftAndTurns) {
    NewsReading* reading = openLink(1);
    // Nothing has been scrolled yet; the part of the text already above the bottom edge counts as
    // read.
    EXPECT_GT(reading->percentage(), 0);
    QScrollBar* bar = reading->scrollArea()->verticalScrollBar();
    // A third of the way is clearly off the top and well short of the end, where the spot would be
    // dropped.
    bar->setValue(bar->maximum() / 3);
    settle();
    const double left = shareAtTop(reading);
    const QString spot =
        newsReading::spotPrefix + contentKey(newsScope(backend)) + "." + publicationId(1);
    // Saving follows the scrolling with a delay of its own, and reopening before the record exists
    // would start at the top.
    ASSERT_TRUE(waitUntil([&] { return store->records.contains(spot); }));
    saveScreenshot("news_reading_screen", *window);

    reading = openLink(1);
    // The comparison is by share and not by pixels, with one percent allowed for rounding and
    // layout.
    EXPECT_NEAR(shareAtTop(reading), left, 0.01) << "reopened where it was left";

    click(visible("newsTurnNext"));
    ASSERT_TRUE(waitUntil([&] {
        auto* screen = qobject_cast<MaterialScreen*>(visible("materialScreen"));
        return screen && screen->id() == publicationId(2);
    }));
    // The earlier pointer belongs to the publication just left, so the page is fetched again
    // before its scroll position is read.
    reading = readyPage();
    EXPECT_EQ(reading->scrollArea()->verticalScrollBar()->value(), 0) << "a new one starts on top";
    EXPECT_FALSE(visible("newsTurnNext")->isEnabled()) << "the last of the feed";
}

} // namespace
} // namespace veltram::test

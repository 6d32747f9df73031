// The player through the real embedded browser, playing a short WebM file from a loopback server.

#include "engine/ui/buttons.h"
#include "library/article_player.h"
#include "library/article_video_navigation.h"
#include "library/article_video_viewport.h"
#include "platform/channels/web_view_channel.h"
#include "platform/web_page.h"
#include "tests/library/web_view_support.h"
#include "tests/support/fake_secure_store.h"
#include "tests/support/fake_video_full_screen.h"
#include "tests/support/scoped_record_scope.h"
#include "tests/support/testing.h"
#include "tests/support/widgets.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLibrary>
#include <QScreen>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <iostream>

// The browser engine frees one of its own objects with the wrong size.
extern "C" Q_DECL_EXPORT const char* __asan_default_options() {
    // The sanitizer runtime calls this hook as it starts, so the option holds without an
    // environment variable. It turns off the check for a delete of the wrong size and leaves the
    // other checks as they are.
    return "new_delete_type_mismatch=0";
}

namespace veltram::test {
namespace {

using namespace std::chrono_literals;

/// A plain HTTP server on loopback: the service's player page and its stream.
class LoopbackService {
public:
    // One request as serve() read it. The authorization holds the header's value without its name,
    // such as "Bearer ttt", and stays empty when the request had no such header.
    struct Request {
        QByteArray path;
        QByteArray authorization;
    };

    // Reads the whole video into memory once, so that each range is a slice of m_video. No port is
    // given to listen(), so the system picks a free one and test runs side by side do not collide.
    LoopbackService() {
        QFile video(TEST_VIDEO);
        video.open(QIODevice::ReadOnly);
        m_video = video.readAll();
        m_server.listen(QHostAddress::LocalHost);
        // The loop takes every connection that waits, as more than one may have queued up by the
        // time the handler runs. Each socket is the context of its own readyRead connection, so
        // that handler ends with the socket.
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                QObject::connect(socket, &QTcpSocket::readyRead, socket,
                                 [this, socket] { serve(socket); });
        });
    }

    // The port is known only once the constructor has begun to listen, so the tests build their
    // addresses from this at run time.
    QString origin() const { return "http://127.0.0.1:" + QString::number(m_server.serverPort()); }
    // Compares the whole path, so a request for the page's "/stream" does not count as a load of
    // the page. The tests rely on this when they expect exactly one load.
    int count(const QByteArray& path) const {
        return int(std::count_if(requests.begin(), requests.end(),
                                 [&](const Request& r) { return r.path == path; }));
    }

    // In order of arrival, so front() is the first thing the browser asked for. Requests that were
    // refused or never answered are here too.
    std::vector<Request> requests;
    // The title of the served player page. Any other title makes the player refuse the page, which
    // one test brings about by changing it before show().
    QByteArray pageTitle = "veltram-protected-player";
    // Leaves stream requests unanswered with the connection open, so the video neither loads nor
    // fails by itself and the player's own opening limit has to end the wait.
    bool holdStream = false;
    // Answers stream requests with 404. It is read at each request, so a test can clear it between
    // the failure and the retry.
    bool missingStream = false;

private:
    // Runs at each arrival of bytes on a connection. A request may come in pieces, so the bytes
    // gather in the socket's buffer and nothing is answered until the blank line that ends the
    // headers has arrived.
    void serve(QTcpSocket* socket) {
        QByteArray& buffer = m_buffers[socket];
        buffer += socket->readAll();
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        // Splitting at the line feed leaves a carriage return at the end of each line, which
        // trimmed() removes below. For "GET /a HTTP/1.1" the path is the second word, "/a";
        // value() gives an empty path instead of failing on a broken line.
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        buffer.remove(0, end + 4);
        Request request{.path = lines.value(0).split(' ').value(1)};
        // Minus one stands for a request without a range. Zero cannot, because "bytes=0-" is a
        // real range and must be answered with 206, not 200.
        qint64 from = -1;
        for (const QByteArray& line : lines) {
            // Header names may come in any case, so the comparison uses a lower-case copy while
            // the value is cut from the line as it was sent. "Range: bytes=500-999" gives 500; the
            // end of the range is not read.
            const QByteArray trimmed = line.trimmed();
            if (trimmed.toLower().startsWith("authorization:"))
                request.authorization = trimmed.mid(14).trimmed();
            if (trimmed.toLower().startsWith("range: bytes="))
                from = trimmed.mid(13).split('-').value(0).toLongLong();
        }
        // Recorded before any answer is chosen, so a held stream or a path that gets 404 still
        // counts. The tests that expect no request for "/elsewhere" depend on this.
        requests.push_back(request);
        // This check has to come before the one for the page: the stream's path also begins with
        // "/v1/player/video/" and would otherwise be answered with HTML.
        if (request.path.endsWith("/stream")) {
            if (holdStream)
                return;
            if (missingStream) {
                socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n");
                return;
            }
            // Without a range the minus one becomes 0 and the whole file is sent. With one, the
            // rest of the file follows from that byte: for 1000 bytes and "bytes=400-" the body is
            // 600 bytes long.
            const qint64 start = std::max<qint64>(from, 0);
            const QByteArray body = m_video.mid(start);
            // A range gets 206 with the first byte, the last byte and the full size, "bytes
            // 400-999/1000" in the same example. The last byte is the size less one because both
            // ends are included.
            QByteArray head = from >= 0 ? "HTTP/1.1 206 Partial Content\r\nContent-Range: bytes "
                                              + QByteArray::number(start) + "-"
                                              + QByteArray::number(m_video.size() - 1) + "/"
                                              + QByteArray::number(m_video.size()) + "\r\n"
                                        : QByteArray("HTTP/1.1 200 OK\r\n");
            socket->write(head
                          + "Content-Type: video/webm\r\nAccept-Ranges: bytes\r\n"
                            "Content-Length: "
                          + QByteArray::number(body.size()) + "\r\n\r\n" + body);
            return;
        }
        if (request.path.startsWith("/v1/player/video/")) {
            // The title is put in at each request, so a change of pageTitle takes effect at the
            // next load.
            const QByteArray body = "<!DOCTYPE html><html><head><title>" + pageTitle
                                    + "</title></head><body>player</body></html>";
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n"
                          "Content-Length: "
                          + QByteArray::number(body.size()) + "\r\n\r\n" + body);
            return;
        }
        socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n");
    }

    QByteArray m_video;
    // The unfinished bytes of each connection. It stands before m_server because members are
    // destroyed in reverse order: the server and the sockets it owns go first, while the buffers
    // their handlers refer to still exist.
    std::map<QTcpSocket*, QByteArray> m_buffers;
    QTcpServer m_server;
};

// The hosted player's token. The tests compare the header the service received with "Bearer " and
// this text.
const QString token = QString("t").repeated(40);

// A task that ends without waiting for anything. The playback is taken by value because a
// coroutine keeps its own copy of such a parameter, so the caller's object may be gone when the
// body runs.
Task<ArticlePlayback> readyPlayback(ArticlePlayback playback) {
    co_return playback;
}

// Turns the page's callback into a task that a test can await. The callback holds a copy of the
// completer, and completing that copy finishes the task returned here, so the local one may go out
// of scope first.
Task<QVariant> evaluateIn(platform::WebPage& page, const QString& script) {
    const Completer<QVariant> answer;
    page.runScript(script, [answer](const QVariant& value) { answer.complete(value); });
    return answer.task();
}

// Keeps the playback by value and makes a new task at each call, so the loader can be called more
// than once and does not depend on the test's own variable.
ArticlePlayerOptions::Loader readyLoader(ArticlePlayback playback) {
    return [playback] { return readyPlayback(playback); };
}

// Takes the picture from the screen instead of drawing the widgets again, so it shows the
// browser's frames as they are really displayed.
void saveWindow(const QString& name, QWidget& window) {
    saveScreenshot(name, window.screen()->grabWindow(window.winId()).toImage());
}
// The player page's path. Its video is asked for at the same path with "/stream" added.
const QByteArray playerPath = "/v1/player/video/0b6f4e1a-1c2d-4e3f-8a9b-0c1d2e3f4a5b";

class ArticlePlayerTest : public testing::Test {
protected:
    ArticlePlayerTest() {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1"); // the sandbox refuses to run as root
        window.resize(900, 700);
        // The window needs its layout from the start: show() adds the player to window.layout()
        // without checking that there is one.
        new QVBoxLayout(&window);
    }

    // Fills in what the test left empty: a loader for the loopback page, its origin and two
    // chapters. The account and material are set in every case, so a test that prepares a stored
    // record must use "acc" and "m-1" for its key.
    ArticlePlayer& show(ArticlePlayerOptions options = {}) {
        if (!options.loader)
            options.loader = [this]() -> Task<ArticlePlayback> {
                co_return ArticlePlayback(QUrl(service.origin() + playerPath), token);
            };
        if (options.serviceOrigin.isEmpty())
            options.serviceOrigin = service.origin();
        options.accountId = "acc";
        options.materialId = "m-1";
        // The chapters start at seconds 1 and 2, both inside the three-second video, so a jump to
        // the second one can be checked against the time the player reports.
        if (options.chapterText.isEmpty())
            options.chapterText = "0:01 Первая\n0:02 Вторая";
        // Adding the player to the layout makes the window its parent and owner. The fixture keeps
        // a QPointer, which becomes null if the player is deleted.
        player = new ArticlePlayer(std::move(options));
        window.layout()->addWidget(player);
        window.show();
        return *player;
    }

    // The video is open once loading has ended, the notes exist and a duration above zero has been
    // reported. An error does not end the wait early, so tests that expect a failure wait for
    // error() instead.
    bool ready() {
        return waitUntil(
            [&] {
                return !player->loading() && player->notes() && player->notes()->duration() > 0;
            },
            2min);
    }

    // The order of these members matters, since they are destroyed from the last to the first: the
    // window and the player inside it go before the service, the browser pages and the store that
    // the player was given to work with.
    ScopedRecordScope scope{"scope-a"};
    ScopedFakeSecureStore store;
    platform::ScopedService<platform::WebPages, ModuleWebPages> pages;
    platform::ScopedService<platform::VideoFullScreen, FakeVideoFullScreen> fullScreen;
    LoopbackService service;
    QWidget window;
    QPointer<ArticlePlayer> player;
};

// Follows the ordinary path from opening to a chapter jump. The printed time and memory are for
// reading in the log; no limit is checked on them.
TEST_F(ArticlePlayerTest, PlaysTheHostedStreamReportsTimeAndSeeksFromAChapter) {
    const qint64 before = residentKb();
    QElapsedTimer opening;
    opening.start();
    ArticlePlayer& shown = show();
    ASSERT_TRUE(ready()) << shown.error().value_or("no error").toStdString();
    // The first report of the time comes with the first frame's metadata.
    std::cout << "Opening to the first frame: " << opening.elapsed() << " ms; resident memory "
              << before / 1024 << " MB before, " << residentKb() / 1024 << " MB after\n";
    EXPECT_FALSE(shown.error());
    ASSERT_GE(service.count(playerPath), 1);
    // The first request is the one for the page, and it must already carry the token. Checking a
    // later one would not show that the first load was authorised.
    EXPECT_EQ(service.requests.front().authorization, "Bearer " + token.toUtf8());
    EXPECT_GE(service.count(playerPath + "/stream"), 1);
    EXPECT_NEAR(shown.notes()->duration(), 3.0, 0.2);

    ArticleVideoNavigation* navigation = shown.navigation();
    ASSERT_NE(navigation, nullptr);
    auto* chapters = navigation->findChild<QAbstractButton*>("videoChapters");
    ASSERT_NE(chapters, nullptr);
    // The chapter buttons are looked up only after the list has been opened and the events
    // handled; the check after the jump shows that they are gone once the list closes.
    chapters->click();
    drainEvents();
    auto* second = navigation->findChild<QAbstractButton*>("videoChapter-2");
    ASSERT_NE(second, nullptr);
    second->click();
    // The jump goes through the page and does not end within the click. Reading the time before
    // busy() clears could still give the old position.
    ASSERT_TRUE(waitUntil([&] { return !navigation->busy(); }));
    drainEvents();
    EXPECT_EQ(navigation->findChild<QAbstractButton*>("videoChapter-2"), nullptr)
        << "a jump closes the chapter list";
    const std::optional<qint64> now = await(shown.readSecond());
    ASSERT_TRUE(now);
    // At least 2, not exactly 2, because the video may go on playing between the jump and the
    // answer.
    EXPECT_GE(*now, 2);
    EXPECT_FALSE(await(shown.seek(3))) << "the end of the video is refused";
    EXPECT_EQ(service.count(playerPath), 1) << "the page is not loaded again";
    // Opens the list again and, with the next line, adds a mark at second 1, so that the
    // screenshot shows both the chapters and a mark.
    navigation->findChild<QAbstractButton*>("videoChapters")->click();
    shown.notes()->add(1);
    (void)waitUntil([] { return false; }, 500ms); // lets the video paint a frame
    saveWindow("article_player", window);
}

// The first view of the browser in a window that is already on screen: the window keeps its
// system window (a new one would flash and lose its place, state and focus), and the video's
// frames still reach the screen.
TEST_F(ArticlePlayerTest, TheFirstVideoPlaysInTheSystemWindowAlreadyShown) {
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The system window's identity, taken after it is really on screen and before the player joins
    // it. If adding the browser view made Qt create the window anew, this value would change.
    const WId shownAs = window.winId();
    ArticlePlayer& shown = show();
    ASSERT_TRUE(ready()) << shown.error().value_or("no error").toStdString();
    EXPECT_EQ(window.winId(), shownAs);

    // The bar of the video moves across a grey field on the page's black, above its controls.
    QWidget* viewport = shown.viewport();
    // The upper half of the viewport in the window's coordinates, since the picture is taken of
    // the whole window. The lower half is left out to keep the page's controls from being taken
    // for the video.
    const QRect area(viewport->mapTo(&window, QPoint()),
                     QSize(viewport->width(), viewport->height() / 2));
    // Looks at one pixel in four each way, staying 4 away from the edges, and stops at the first
    // grey one. Each channel must lie from 73 to 119, which the page's black does not reach.
    const auto greyOnScreen = [&] {
        const QImage screen = window.screen()->grabWindow(window.winId()).toImage();
        for (int y = area.top() + 4; y < area.bottom() - 4; y += 4)
            for (int x = area.left() + 4; x < area.right() - 4; x += 4)
                if (const QColor pixel = screen.pixelColor(x, y); qAbs(pixel.red() - 96) < 24
                                                                  && qAbs(pixel.green() - 96) < 24
                                                                  && qAbs(pixel.blue() - 96) < 24)
                    return true;
        return false;
    };
    // ready() shows only that the duration is known. A frame may reach the screen later, so the
    // screen is looked at again and again for up to 20 seconds.
    EXPECT_TRUE(waitUntil(greyOnScreen, 20s)) << "the video's frames are on the screen";
    saveWindow("article_player_first_video", window);
}

TEST_F(ArticlePlayerTest, OffersToResumeWhereTheReaderStoppedWithoutStartingByItself) {
    // Built before show() because the stored record's key includes the media address. The loader
    // then gives the player this same playback, so both sides arrive at one key.
    const ArticlePlayback playback(QUrl(service.origin() + playerPath), token);
    // Puts the record straight into the store: stopped at second 2, with a mark at second 1. These
    // become the label "00:02" and the widget "videoMark-1" below.
    store->records[ArticleVideoStore("acc", "m-1", playback.mediaUrl()).key()] =
        R"({"second":2,"marks":[1]})";
    ArticlePlayer& shown = show({.loader = readyLoader(playback)});
    ASSERT_TRUE(ready());
    EXPECT_TRUE(
        await(evaluateIn(*shown.page(), "document.getElementById('movie').paused")).toBool())
        << "a resume offer stands: the video waits";
    ArticleVideoNavigation* navigation = shown.navigation();
    auto* resume = navigation->findChild<engine::Button*>("videoResume");
    ASSERT_NE(resume, nullptr);
    EXPECT_EQ(resume->label(), "Продолжить с 00:02");
    ASSERT_NE(navigation->findChild<QWidget*>("videoMark-1"), nullptr);
    drainEvents();
    const QRect row = navigation->findChild<QWidget*>("videoResumeRow")->geometry();
    // QRect::right() is the left edge plus the width less one, so a widget flush with the end of a
    // row 600 wide has its right edge at 599.
    EXPECT_EQ(navigation->findChild<QWidget*>("videoFromStart")->geometry().right(),
              row.width() - 1)
        << "the offer and its alternative stand at the two ends";
    EXPECT_EQ(resume->geometry().left(), 0);

    resume->click();
    ASSERT_TRUE(waitUntil([&] { return !navigation->busy(); }));
    drainEvents();
    // The offer goes once it has been taken, and the time checked next shows that the click moved
    // the video to second 2 or later.
    EXPECT_EQ(navigation->findChild<QAbstractButton*>("videoResume"), nullptr);
    const std::optional<qint64> now = await(shown.readSecond());
    ASSERT_TRUE(now);
    EXPECT_GE(*now, 2);
}

TEST_F(ArticlePlayerTest, GoesFullScreenAndBackWithTheSameView) {
    ArticlePlayer& shown = show();
    ASSERT_TRUE(ready());
    // The view and the page are remembered so that the test can show they are moved between
    // parents and not made anew, which would load the video again.
    QWidget* view = shown.viewport()->player();
    platform::WebPage* page = shown.page();

    // Asked twice on purpose: the second request must change nothing, which the single true in
    // fullScreen->calls shows.
    shown.setFullscreen(true);
    shown.setFullscreen(true);
    ASSERT_TRUE(shown.viewport()->expanded());
    EXPECT_EQ(view->parentWidget(), shown.viewport()->overlay());
    EXPECT_EQ(shown.viewport()->overlay()->geometry(), window.rect());
    drainEvents();
    EXPECT_EQ(fullScreen->calls, std::vector<bool>{true});
    (void)waitUntil([] { return false; }, 500ms); // lets the video paint a frame
    saveWindow("article_player_full_window", window);

    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // The key goes straight to the overlay, so the test does not depend on which widget or window
    // has the keyboard focus.
    QApplication::sendEvent(shown.viewport()->overlay(), &escape);
    drainEvents();
    EXPECT_FALSE(shown.viewport()->expanded());
    EXPECT_EQ(view->parentWidget(), shown.viewport());
    EXPECT_EQ(shown.page(), page);
    EXPECT_EQ((fullScreen->calls), (std::vector<bool>{true, false}));
    EXPECT_TRUE(await(shown.readSecond()));
    EXPECT_EQ(service.count(playerPath), 1) << "the page is not loaded again";

    // The page's own expand button asks through the bridge.
    shown.page()->runScript("document.getElementById('expand').click()", {});
    // The script runs in the browser's own process and its call comes back later, so the result is
    // waited for and not checked at once.
    EXPECT_TRUE(waitUntil([&] { return shown.viewport()->expanded(); }));
}

TEST_F(ArticlePlayerTest, RefusesANavigationAwayAndCallsWithOtherArguments) {
    ArticlePlayer& shown = show();
    ASSERT_TRUE(ready());
    const int generation = shown.generation();
    // Three calls that must not be accepted: text in place of the second, one argument too few,
    // and a fraction where a whole second belongs. The script then tries to leave the page.
    shown.page()->runScript(
        "window.veltramHost.callHandler('articleVideoTime', 1, 'x', false, true);"
        "window.veltramHost.callHandler('articleVideoTime', 1, 2, false);"
        "window.veltramHost.callHandler('articleVideoTime', 1, 2.5, false, true);"
        "location.href = '/elsewhere'",
        {});
    // Passing means that three seconds go by with no request. The service records even paths it
    // answers with 404, so a navigation that got through would be seen.
    EXPECT_FALSE(waitUntil([&] { return service.count("/elsewhere") > 0; }, 3s));
    EXPECT_FALSE(shown.error());
    EXPECT_EQ(shown.generation(), generation);
    EXPECT_NEAR(shown.notes()->duration(), 3.0, 0.2) << "calls of the wrong shape are ignored";
}

TEST_F(ArticlePlayerTest, FailsWithTheDefaultTextWhenTheVideoNeverLoads) {
    service.holdStream = true;
    // The opening limit is cut to two seconds so that the failure comes soon. The minute in the
    // next line is only the test's own patience.
    ArticlePlayer& shown = show({.openingLimit = 2s});
    ASSERT_TRUE(waitUntil([&] { return shown.error().has_value(); }, 1min));
    EXPECT_EQ(*shown.error(),
              "Не удалось открыть видео. Проверьте подключение и попробуйте ещё раз");
    EXPECT_EQ(shown.viewport(), nullptr);
    EXPECT_FALSE(shown.loading());
}

TEST_F(ArticlePlayerTest, RefusesAHostedPageThatIsNotThePlayer) {
    service.pageTitle = "other";
    ArticlePlayer& shown = show();
    ASSERT_TRUE(waitUntil([&] { return shown.error().has_value(); }, 1min));
    EXPECT_EQ(*shown.error(),
              "Не удалось открыть видео. Проверьте подключение и попробуйте ещё раз");
}

TEST_F(ArticlePlayerTest, WritesItsOwnPageIntoABlankOneUnderTheOwnPageRule) {
    // A file's page is given to the view as text; only that and the blank page may load.
    await(pages->load());
    // The page is made without an ArticlePlayer, so the navigation rule is tested by itself.
    // pages->load() has to finish before create() is called.
    const std::unique_ptr<platform::WebPage> page = pages->create();
    const ArticlePlayback file(QUrl("https://storage.yandexcloud.net/b/v.mp4?X-Amz-Algorithm=AWS4-"
                                    "HMAC-SHA256&X-Amz-Signature="
                                    + QString("a").repeated(64)));
    std::vector<QUrl> asked;
    bool first = true;
    QString title;
    page->setCallbacks({
        .navigation =
            [&](const QUrl& url) {
                // The rule's third argument says that this is the page's own text being loaded.
                // The exchange lets it be true once, and since the scheme is checked first, only a
                // "data" address uses it up.
                asked.push_back(url);
                return playbackNavigationAllowed(
                    file, url, url.scheme() == "data" && std::exchange(first, false));
            },
        .title = [&](const QString& shown) { title = shown; },
    });
    window.layout()->addWidget(page->widget());
    window.show();
    // The script leaves from a timer, so the page first loads and reports its title; the move to
    // "/elsewhere" then comes as a second navigation of its own.
    page->setHtml("<title>own</title><script>setTimeout(function(){location.href='"
                  + service.origin() + "/elsewhere'},0)</script>");
    ASSERT_TRUE(waitUntil([&] { return title == "own"; }, 1min));
    EXPECT_FALSE(waitUntil([&] { return service.count("/elsewhere") > 0; }, 2s));
    // At least the page's own text and "/elsewhere" were put to the rule. The second shows that
    // the navigation was tried and refused, not that the script failed to run.
    ASSERT_GE(asked.size(), 2u);
    EXPECT_EQ(asked.back().path(), "/elsewhere");
}

TEST_F(ArticlePlayerTest, ShowsTheLoadersOwnSentence) {
    // The co_return is never reached, but it makes the lambda a coroutine. The exception then
    // travels inside the task, where the player meets it on awaiting, and is not thrown by the
    // call itself.
    ArticlePlayer& shown = show({.loader = []() -> Task<ArticlePlayback> {
        throw ApiException("Войдите в аккаунт", 401);
        co_return ArticlePlayback(QUrl());
    }});
    ASSERT_TRUE(waitUntil([&] { return shown.error().has_value(); }));
    EXPECT_EQ(*shown.error(), "Войдите в аккаунт");
    EXPECT_EQ(service.requests.size(), 0u);
}

TEST_F(ArticlePlayerTest, AVideoThatCannotLoadFailsAndTheRetryPlaysIt) {
    service.missingStream = true;
    ArticlePlayer& shown = show();
    ASSERT_TRUE(waitUntil([&] { return shown.error().has_value(); }, 1min));
    EXPECT_EQ(*shown.error(),
              "Не удалось открыть видео. Проверьте подключение и попробуйте ещё раз");
    EXPECT_EQ(shown.viewport(), nullptr);

    // The stream must work again before the retry is clicked, since the retry asks the service
    // anew.
    service.missingStream = false;
    auto* retry = shown.findChild<QAbstractButton*>("videoRetry");
    ASSERT_NE(retry, nullptr);
    retry->click();
    ASSERT_TRUE(ready()) << shown.error().value_or("no error").toStdString();
    EXPECT_FALSE(shown.error());
}

TEST_F(ArticlePlayerTest, TheTokenGoesToTheServiceAloneAndARedirectElsewhereIsRefused) {
    // Here the service answers for real host names instead of loopback. Its list of calls is
    // cleared first, so the counts below start from zero.
    TestService& mapped = mappedService();
    mapped.calls.clear();
    mapped.handle(hostedPath, [](const ServiceCall& call) {
        call.respond(302, "text/html", {},
                     {"Location: https://runtime.video.cloud.yandex.net/player/video/taken"});
    });
    ArticlePlayer& shown = show({
        .loader = readyLoader({QUrl("https://api.veltram.app" + hostedPath), token}),
        .serviceOrigin = "https://api.veltram.app",
        // The refused redirect leaves the page unopened until the limit: long enough for a
        // loaded machine's browser process to have asked the service by then.
        .openingLimit = 10s,
    });
    ASSERT_TRUE(waitUntil([&] { return shown.error().has_value(); }, 1min));
    EXPECT_EQ(*shown.error(),
              "Не удалось открыть видео. Проверьте подключение и попробуйте ещё раз");
    // One call shows that the browser did ask the service. Without it, the absence of the
    // redirect's target would prove nothing.
    ASSERT_EQ(callsTo(hostedPath), 1);
    EXPECT_EQ(mapped.calls.front().header("Authorization"), "Bearer " + token.toUtf8());
    EXPECT_EQ(callsTo("/player/video/taken"), 0) << "the redirect is never followed";
}

TEST_F(ArticlePlayerTest, AHostedPlayerOfAnotherOriginIsNeverAsked) {
    TestService& mapped = mappedService();
    mapped.calls.clear();
    mapped.handle(hostedPath, servePlayerPage);
    ArticlePlayer& shown = show({
        .loader = readyLoader({QUrl("https://api.veltram.app" + hostedPath), token}),
        .serviceOrigin = "https://other.veltram.app",
    });
    ASSERT_TRUE(waitUntil([&] { return shown.error().has_value(); }, 1min));
    // The playback's address and the service's origin differ in host alone, and that is enough: no
    // request may leave at all, so the token is not sent either.
    EXPECT_EQ(mapped.calls.size(), 0u);
}

TEST_F(ArticlePlayerTest, AnOutsidePageIsHeardOnlyOnItsOwnFullScreen) {
    TestService& mapped = mappedService();
    mapped.calls.clear();
    // The page is laid out for clicks at fixed points. The button covers 300 by 200 from the
    // corner and the file field 200 by 100 from x 400, so (100, 80) hits the button and (500, 50)
    // the field.
    mapped.handle("/player/video/abc", [](const ServiceCall& call) {
        call.respond(200, "text/html; charset=utf-8",
                     "<!DOCTYPE html><html><head><title>outside</title></head>"
                     "<body style='margin:0'><div id='box' style='height:100vh;background:#246'>"
                     "<button id='go' style='width:300px;height:200px' "
                     "onclick=\"document.getElementById('box').requestFullscreen()\">go</button>"
                     "<input id='file' type='file' style='position:absolute;left:400px;top:0;"
                     "width:200px;height:100px'>"
                     "</div></body></html>");
    });
    ArticlePlayer& shown = show({.loader = readyLoader(ArticlePlayback(QUrl(outsidePlayer)))});
    // ready() cannot be used here: it waits for notes, and an outside page has none. A playback
    // without loading is the sign that the page is open.
    ASSERT_TRUE(waitUntil([&] { return shown.playback() && !shown.loading(); }, 1min))
        << shown.error().value_or("no error").toStdString();
    EXPECT_EQ(shown.notes(), nullptr) << "an outside page has no marks";
    EXPECT_EQ(shown.navigation(), nullptr);
    auto* button = shown.findChild<QAbstractButton*>("videoFullscreen");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isVisible());

    // The page asks for the full window without being in full screen, and tries the rest.
    const int generation = shown.generation();
    // Every line tries something an outside page must not achieve: a permission, the error title,
    // full screen without being in it, the same with text for a boolean, a time report and a
    // navigation.
    shown.page()->runScript("Notification.requestPermission().then(function(p){window.asked=p;});"
                            "document.title = 'video-error';"
                            "window.veltramHost.callHandler('articleFullscreen', true);"
                            "window.veltramHost.callHandler('articleFullscreen', 'true');"
                            "window.veltramHost.callHandler('articleVideoTime', 1, 2, false, true);"
                            "location.href = '/player/video/other'",
                            {});
    EXPECT_FALSE(waitUntil([&] { return callsTo("/player/video/other") > 0; }, 3s));
    // String() turns a missing answer into "undefined", so the test tells a refused permission
    // from one that was never answered.
    EXPECT_EQ(await(evaluateIn(*shown.page(), "String(window.asked)")).toString(), "denied");
    EXPECT_FALSE(shown.viewport()->expanded());
    EXPECT_FALSE(shown.error()) << "an outside page's title means nothing";
    EXPECT_EQ(shown.generation(), generation);

    // A file chooser offers nothing and shows no dialog.
    QWidget* view = shown.viewport()->player();
    // The browser view may hand its focus to an inner widget, which is then the one that takes the
    // mouse; clicks sent to the outer view would not reach the page.
    QWidget* surface = view->focusProxy() ? view->focusProxy() : view;
    int dialogs = 0;
    QTimer watch;
    // A modal dialog would hold the test in its own event loop. The timer still fires there,
    // counts the dialog and closes it, so the test fails on the count and does not hang.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QDialog*>(top); dialog && dialog->isVisible()) {
                ++dialogs;
                dialog->reject();
            }
    });
    watch.start(50);
    QTest::mouseMove(surface, QPoint(500, 50));
    QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(500, 50));
    (void)waitUntil([] { return false; }, 1500ms);
    watch.stop();
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(
        await(evaluateIn(*shown.page(), "document.getElementById('file').files.length")).toInt(),
        0);

    // Its own full screen, from a real click, is honoured.
    QTest::mouseMove(surface, QPoint(100, 80));
    // Browsers grant requestFullscreen() only after a real user action, so a click from a script
    // would not do.
    QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(100, 80));
    ASSERT_TRUE(waitUntil([&] { return shown.viewport()->expanded(); }, 10s));
    EXPECT_EQ(view->parentWidget(), shown.viewport()->overlay());
    drainEvents();
    EXPECT_EQ(fullScreen->calls, std::vector<bool>{true});

    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(shown.viewport()->overlay(), &escape);
    drainEvents();
    EXPECT_FALSE(shown.viewport()->expanded());
    // Escape ends the overlay at once, but the page learns of it later, so its own state is asked
    // for until it has changed.
    EXPECT_TRUE(waitUntil([&] {
        return !await(evaluateIn(*shown.page(), "Boolean(document.fullscreenElement)")).toBool();
    })) << "the page leaves its own full screen too";

    // A report answered late is dropped once a newer one has come: here the page says it left
    // while the check of its entry is still under way.
    // The browser may still be leaving the last full screen and refuse a click meanwhile.
    for (int attempt = 0; attempt < 5 && !shown.viewport()->expanded(); ++attempt) {
        // Tries up to five times, waiting three seconds after each click, and stops as soon as the
        // viewport has expanded.
        QTest::mouseMove(surface, QPoint(100, 80));
        QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(100, 80));
        (void)waitUntil([&] { return shown.viewport()->expanded(); }, 3s);
    }
    ASSERT_TRUE(shown.viewport()->expanded());
    // The page is really in full screen, so the first report would be confirmed if its check
    // counted. The second overtakes it, and the window must end up small.
    shown.page()->runScript("window.veltramHost.callHandler('articleFullscreen', true);"
                            "window.veltramHost.callHandler('articleFullscreen', false)",
                            {});
    EXPECT_TRUE(waitUntil([&] {
        return !await(evaluateIn(*shown.page(), "Boolean(document.fullscreenElement)")).toBool();
    }));
    drainEvents();
    EXPECT_FALSE(shown.viewport()->expanded());
    // Two full rounds, each in and out once. A late answer to the first report would add another
    // true at the end.
    EXPECT_EQ((fullScreen->calls), (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(callsTo("/player/video/abc"), 1) << "the page is not loaded again";
}

} // namespace
} // namespace veltram::test

#include "widgets/content_cover.h"

#include "engine/ui/flex.h"
#include "widgets/cover_images.h"

#include "tests/support/fake_secure_store.h"
#include "tests/support/test_service.h"
#include "tests/support/window_fixture.h"

#include <QBuffer>

namespace veltram::test {
namespace {

using namespace engine;

/// A picture of that size in that format, as the service would send it.
QByteArray picture(const char* format, QSize size = {32, 18}) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

/// One white pixel; Qt reads GIF but does not write it.
const QByteArray gifPixel("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00"
                          "!\xf9\x04\x01\x00\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00\x00"
                          "\x02\x02\x44\x01\x00;",
                          43);

class ContentCoverTest : public WindowFixture {
protected:
    /// The requests still under way end before the backend goes.
    void TearDown() override {
        WindowFixture::TearDown();
        service.dropConnections();
    }

    static constexpr auto mediaPath = "/v1/media/0a1f.webp";

    void signIn(const QString& login) {
        service.answer("/v1/auth/login", {{"token", "token-" + login},
                                          {"account", {{"login", login}, {"id", "id-" + login}}}});
        await(backend.authenticate(AuthAction::login, login, "password", {}, {}));
    }

    void openCover(const QString& address, bool library, QSize bound = {}) {
        openPage(
            [this, address, library, bound](QWidget*) {
                cover = new ContentCover(backend, address, library, bound);
                return new ArticleCoverFrame(320, cover);
            },
            {800, 600});
    }

    bool shows() const { return cover->isVisible() && !cover->image().isNull(); }

    /// A page of covers of those addresses, all public; true once every one shows.
    bool openCovers(const QStringList& addresses) {
        covers.clear();
        openPage([this, addresses](QWidget*) {
            auto* column = new Column;
            for (const QString& address : addresses) {
                covers.append(new ContentCover(backend, service.origin() + address, false));
                column->add(new ArticleCoverFrame(24, covers.last()));
            }
            return column;
        });
        return waitUntil([this] {
            return std::ranges::all_of(covers, [](const QPointer<ContentCover>& each) {
                return each && !each->image().isNull();
            });
        });
    }

    /// How many times the service was asked for `path`.
    qsizetype downloadsOf(const QByteArray& path) const {
        return std::ranges::count_if(
            service.calls, [&path](const ServiceCall& call) { return call.path() == path; });
    }

    ScopedFakeSecureStore store;
    TestService service;
    AppBackend backend{service.endpoint()};
    QPointer<ContentCover> cover;
    QList<QPointer<ContentCover>> covers;
};

TEST_F(ContentCoverTest, APrivateCoverIsDownloadedWithTheSessionAndShownInItsFrame) {
    signIn("anna");
    service.handle(mediaPath, [](const ServiceCall& call) {
        call.respond(200, "image/webp", picture("WEBP"));
    });
    openCover(mediaPath, true);
    ASSERT_TRUE(waitUntil([this] { return shows(); }));
    settle();
    EXPECT_EQ(service.calls.back().header("Authorization"), "Bearer token-anna");
    EXPECT_EQ(cover->image().size(), QSize(32, 18));
    const QRect frame = rectIn(*window, cover);
    EXPECT_EQ(frame.height(), 320) << "at most the frame's height";
    EXPECT_EQ(frame.width(), qRound(320 * 16 / 9.0));
    EXPECT_EQ(heightOf(cover->parentWidget(), 400), 225) << "16:9 of a narrower width";
    saveScreenshot("content_cover", *window);
}

TEST_F(ContentCoverTest, EveryFormatThatCoversComeInIsDecoded) {
    const std::pair<QByteArray, QByteArray> cases[] = {
        {"/pictures/a.png", picture("PNG")},
        {"/pictures/a.jpg", picture("JPG")},
        {"/pictures/a.webp", picture("WEBP")},
        {"/pictures/a.gif", gifPixel},
    };
    for (const auto& [path, bytes] : cases) {
        service.handle(path, [bytes = bytes](const ServiceCall& call) {
            call.respond(200, "image/x", bytes);
        });
        openCover(service.origin() + path, false);
        EXPECT_TRUE(waitUntil([this] { return shows(); })) << path.toStdString();
        EXPECT_EQ(service.calls.back().header("Authorization"), "") << "public covers go without";
    }
}

TEST_F(ContentCoverTest, WhatCannotBeShownTakesNoRoom) {
    service.handle("/pictures/broken.png", [](const ServiceCall& call) {
        call.respond(200, "image/png", "not a picture");
    });
    service.handle("/pictures/missing.png",
                   [](const ServiceCall& call) { call.respond(404, "image/png", ""); });
    const std::pair<QString, bool> cases[] = {
        {service.origin() + "/pictures/broken.png", false},
        {service.origin() + "/pictures/missing.png", false},
        {"http://example.org/a.png", false},
        {service.origin() + "/pictures/broken.png", true},
        {mediaPath, true},
    };
    for (const auto& [address, library] : cases) {
        openCover(address, library);
        ASSERT_TRUE(waitUntil([this] { return !cover->isVisible(); })) << address;
        EXPECT_EQ(heightOf(cover->parentWidget(), 800), 0) << address;
    }
    EXPECT_EQ(service.calls.size(), 2U) << "a library cover waits for a confirmed account";
}

TEST_F(ContentCoverTest, ABoundedCoverIsDecodedNoLargerThanItIsShown) {
    service.handle("/pictures/large.jpg", [](const ServiceCall& call) {
        call.respond(200, "image/jpeg", picture("JPG", {1280, 720}));
    });
    service.handle("/pictures/small.png", [](const ServiceCall& call) {
        call.respond(200, "image/png", picture("PNG", {32, 18}));
    });
    const struct {
        const char* path;
        QSize bound;
        QSize shown;
    } cases[] = {
        {"/pictures/large.jpg", {320, 180}, {320, 180}},
        {"/pictures/large.jpg", {100, 100}, {100, 56}},
        {"/pictures/small.png", {320, 180}, {32, 18}},
        {"/pictures/large.jpg", {}, {1280, 720}},
    };
    for (const auto& each : cases) {
        const std::string name = QStringLiteral("%1 in %2x%3")
                                     .arg(each.path)
                                     .arg(each.bound.width())
                                     .arg(each.bound.height())
                                     .toStdString();
        openCover(service.origin() + each.path, false, each.bound);
        ASSERT_TRUE(waitUntil([this] { return shows(); })) << name;
        EXPECT_EQ(cover->image().deviceIndependentSize().toSize(), each.shown) << name;
        EXPECT_LE(cover->image().width(), each.shown.width() * window->devicePixelRatio()) << name;
    }
    EXPECT_EQ(downloadsOf("/pictures/large.jpg"), 3) << "one picture for each bound";
    openCover(service.origin() + "/pictures/large.jpg", false, {320, 180});
    ASSERT_TRUE(waitUntil([this] { return shows(); }));
    EXPECT_EQ(downloadsOf("/pictures/large.jpg"), 3) << "the bound's picture was kept";
}

TEST_F(ContentCoverTest, CoversOfOneAddressShareOneDownloadAndOnePicture) {
    const QByteArray paths[] = {"/pictures/1.png", "/pictures/2.jpg", "/pictures/3.webp"};
    for (const QByteArray& path : paths) {
        service.handle(path, [](const ServiceCall& call) {
            call.respond(200, "image/x", picture("PNG", {40, 30}));
        });
    }
    QStringList addresses;
    for (int card = 0; card < 30; ++card)
        addresses.append(QString::fromUtf8(paths[card % 3]));
    ASSERT_TRUE(openCovers(addresses));
    for (const QByteArray& path : paths)
        EXPECT_EQ(downloadsOf(path), 1) << path.toStdString();
    for (int card = 3; card < 30; ++card)
        EXPECT_EQ(covers[card]->image().constBits(), covers[card % 3]->image().constBits())
            << "card " << card << " shares the decoded picture";

    ASSERT_TRUE(openCovers({QString::fromUtf8(paths[1])}));
    EXPECT_EQ(downloadsOf(paths[1]), 1) << "a later page takes the kept picture";
}

TEST_F(ContentCoverTest, OnlyTheMostRecentPicturesWithinTheLimitAreKept) {
    // Each decoded picture takes half of what is kept.
    const int side = int(std::sqrt(double(CoverImages::byteLimit / 2 / 4)));
    ASSERT_EQ(qint64(side) * side * 4, CoverImages::byteLimit / 2);
    const QByteArray large = picture("PNG", {side, side});
    const QStringList paths = {"/pictures/a.png", "/pictures/b.png", "/pictures/c.png"};
    for (const QString& path : paths) {
        service.handle(path.toUtf8(),
                       [large](const ServiceCall& call) { call.respond(200, "image/png", large); });
    }
    for (const QString& path : paths)
        ASSERT_TRUE(openCovers({path})) << path;
    ASSERT_TRUE(openCovers({paths[2], paths[1], paths[0]}));
    EXPECT_EQ(downloadsOf("/pictures/c.png"), 1);
    EXPECT_EQ(downloadsOf("/pictures/b.png"), 1);
    EXPECT_EQ(downloadsOf("/pictures/a.png"), 2) << "the oldest went when the third came";
}

TEST_F(ContentCoverTest, AnotherAccountGetsItsOwnDownload) {
    signIn("anna");
    service.hold(mediaPath);
    openCover(mediaPath, true);
    const ServiceCall first = service.awaitCall(2);
    EXPECT_EQ(first.header("Authorization"), "Bearer token-anna");

    signIn("boris");
    const ServiceCall second = service.awaitCall(4);
    EXPECT_EQ(second.path(), mediaPath);
    EXPECT_EQ(second.header("Authorization"), "Bearer token-boris");
    first.respond(200, "image/webp", picture("WEBP", {16, 16}));
    drainEvents();
    settle();
    EXPECT_TRUE(cover->image().isNull()) << "what came for the first account is not shown";
    second.respond(200, "image/webp", picture("WEBP", {20, 10}));
    ASSERT_TRUE(waitUntil([this] { return shows(); }));
    EXPECT_EQ(cover->image().size(), QSize(20, 10));
}

TEST_F(ContentCoverTest, ThePrivateLoadRefusesAResultOfAnotherSession) {
    signIn("anna");
    service.hold(mediaPath);
    const Task<QByteArray> load = backend.loadPrivateCover(QUrl(service.origin() + mediaPath));
    const ServiceCall call = service.awaitCall(2);
    signIn("boris");
    call.respond(200, "image/webp", "bytes");
    EXPECT_EQ(failureOf<ApiException>(load), "Доступ к обложке изменился");
    EXPECT_EQ(failureOf<ApiException>(backend.loadPrivateCover(QUrl("https://example.org/a.png"))),
              "Обложка недоступна");
}

} // namespace
} // namespace veltram::test

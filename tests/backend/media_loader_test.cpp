/*
 * Checks which cover addresses are accepted and how covers are downloaded. The first tests feed
 * tables of addresses to the functions that resolve a cover, recognise the service's own media and
 * accept a signed redirect. The download tests then use one local server as both service and
 * storage, and count its calls to show which requests were made. A private cover takes at most two
 * steps, the service with the token and then the storage without it.
 */
#include "backend/media_loader.h"

#include "backend/api_exception.h"
#include "tests/support/await.h"
#include "tests/support/test_service.h"
#include "tests/support/testing.h"

namespace veltram::test {
namespace {

using namespace std::chrono_literals;

const QString origin = "https://api.veltram.app";
const QString digest = QString(64, 'a');
// 64 hexadecimal digits, half of them capital letters: capitals are accepted in a signature but
// refused in the digest of the path.
const QString signature = QString(32, 'F') + QString(32, '0');

// An empty query also leaves out the question mark, which gives an address with no signature at
// all.
QString storageAddress(const QString& path, const QString& query = "X-Amz-Signature=" + signature) {
    return "https://storage.veltram.app" + path + (query.isEmpty() ? "" : "?" + query);
}

TEST(CoverAddress, ResolvesMediaPathsAndRefusesWhatIsNotPlainHttps) {
    // A path is completed with the origin just when it lies under "/v1/media/". A full address has
    // to be https, name a host and carry no user name.
    const std::pair<QString, std::optional<QString>> cases[] = {
        {"/v1/media/0a-1f.webp", "https://api.veltram.app/v1/media/0a-1f.webp"},
        {"https://cdn.example.org/a.jpg", "https://cdn.example.org/a.jpg"},
        {"http://cdn.example.org/a.jpg", std::nullopt},
        {"https://user@cdn.example.org/a.jpg", std::nullopt},
        {"https:///a.jpg", std::nullopt},
        {"/images/a.jpg", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [address, expected] : cases) {
        const auto url = coverUri(address, origin);
        // Compared as text, so that a mismatch is printed legibly and a refusal stays distinct
        // from an empty address.
        EXPECT_EQ(url ? std::optional(url->toString()) : std::nullopt, expected) << address;
    }
}

TEST(CoverAddress, OwnMediaIsOnlyTheServicesFilesOfFourKinds) {
    // From the second row on, the name is "0a1f" or a variation of it, and each refused row
    // differs in one respect: ending, letter case, query, fragment, port, host, scheme, user name
    // or an extra directory. "jpeg" is not among the four endings, though "jpg" is.
    const std::pair<QString, bool> cases[] = {
        {"https://api.veltram.app/v1/media/0a-1f.webp", true},
        {"https://api.veltram.app/v1/media/0a1f.png", true},
        {"https://api.veltram.app/v1/media/0a1f.gif", true},
        {"https://api.veltram.app/v1/media/0a1f.jpg", true},
        {"https://api.veltram.app/v1/media/0a1f.jpeg", false},
        {"https://api.veltram.app/v1/media/0A1F.png", false},
        {"https://api.veltram.app/v1/media/0a1f.PNG", false},
        {"https://api.veltram.app/v1/media/0a1f.png?x=1", false},
        {"https://api.veltram.app/v1/media/0a1f.png#x", false},
        {"https://api.veltram.app:8443/v1/media/0a1f.png", false},
        {"https://other.app/v1/media/0a1f.png", false},
        {"http://api.veltram.app/v1/media/0a1f.png", false},
        {"https://u@api.veltram.app/v1/media/0a1f.png", false},
        {"https://api.veltram.app/v1/media/sub/0a1f.png", false},
    };
    for (const auto& [address, own] : cases)
        EXPECT_EQ(isOwnMedia(QUrl(address), origin), own) << address;
}

TEST(StorageRedirect, AcceptsOnlyTheSignedAddressOfTheRequestedFile) {
    const QString path = "/veltram-media/cover/" + digest + "/0a1f.webp";
    // The address must be https at the storage host and its path must be bucket, kind, 64
    // lower-case digits and the requested name. Port 443 is the default of https and therefore
    // accepted when written out. Other parameters may stand beside the signature, but it must have
    // all 64 hexadecimal digits: 63 are too few and "g" is not one.
    const std::tuple<std::optional<QString>, QString, bool> cases[] = {
        {storageAddress(path), "cover", true},
        {storageAddress(path, "X-Amz-Date=1&X-Amz-Signature=" + signature), "cover", true},
        {storageAddress("/veltram-media/release/" + digest + "/0a1f.webp"), "release", true},
        {storageAddress(path), "avatar", false},
        {storageAddress("/veltram-media/release/" + digest + "/0a1f.webp"), "cover", false},
        {std::nullopt, "cover", false},
        {"", "cover", false},
        {"http://storage.veltram.app" + path + "?X-Amz-Signature=" + signature, "cover", false},
        {"https://storage.veltram.app:8443" + path + "?X-Amz-Signature=" + signature, "cover",
         false},
        {"https://storage.veltram.app:443" + path + "?X-Amz-Signature=" + signature, "cover", true},
        {"https://evil.app" + path + "?X-Amz-Signature=" + signature, "cover", false},
        {"https://u:p@storage.veltram.app" + path + "?X-Amz-Signature=" + signature, "cover",
         false},
        {storageAddress(path) + "#x", "cover", false},
        {storageAddress("/other-bucket/cover/" + digest + "/0a1f.webp"), "cover", false},
        {storageAddress(path + "/extra"), "cover", false},
        {storageAddress("/veltram-media/cover/0a1f.webp"), "cover", false},
        {storageAddress("/veltram-media/cover/" + digest.left(63) + "/0a1f.webp"), "cover", false},
        {storageAddress("/veltram-media/cover/" + digest.toUpper() + "/0a1f.webp"), "cover", false},
        {storageAddress("/veltram-media/cover/" + digest + "/other.webp"), "cover", false},
        {storageAddress(path, ""), "cover", false},
        {storageAddress(path, "X-Amz-Signature=" + signature.left(63)), "cover", false},
        {storageAddress(path, "X-Amz-Signature=" + QString(64, 'g')), "cover", false},
    };
    for (const auto& [location, kind, accepted] : cases) {
        // The requested name is the same for every row, which is why the row ending in
        // "other.webp" is refused.
        EXPECT_EQ(signedStorageRedirect(location, kind, "0a1f.webp").has_value(), accepted)
            << location.value_or("(none)").toStdString() << ' ' << kind.toStdString();
    }
}

/// The service's media and its storage, both on one local server.
class CoverDownload : public testing::Test {
protected:
    static constexpr auto mediaPath = "/v1/media/0a1f.webp";

    QString coverAddress() const { return service.origin() + mediaPath; }

    QString signedPath() const { return "/veltram-media/cover/" + digest + "/0a1f.webp"; }

    // Storage on the same server as the service; the fixture's storage settings make this address
    // pass the redirect check.
    QString signedAddress() const {
        return service.origin() + signedPath() + "?X-Amz-Signature=" + signature;
    }

    /// The media answers with a redirect to `location`.
    void redirectTo(const QString& location) {
        // Captured by copy, since the handler runs after this function has returned.
        service.handle(mediaPath, [location](const ServiceCall& call) {
            call.respond(307, "", "", {"Location: " + location.toUtf8()});
        });
    }

    void storageAnswers(const QByteArray& body, QByteArrayList headers = {}) {
        // Installed under the path without its query; the signed address still reaches it.
        service.handle(signedPath().toUtf8(), [=](const ServiceCall& call) {
            call.respond(200, "image/webp", body, headers);
        });
    }

    QString failureOfDownload() {
        return failureOf<ApiException>(
            downloadPrivateCover(QUrl(coverAddress()), "secret", service.origin(), storage));
    }

    TestService service;
    // Takes its port from the running server, so the service has to be declared first. The host is
    // the one in the server's origin.
    ObjectStorage storage{.host = "127.0.0.1", .port = QUrl(service.origin()).port()};
};

TEST_F(CoverDownload, FollowsOneSignedRedirectWithoutTheToken) {
    redirectTo(signedAddress());
    storageAnswers("image bytes");
    EXPECT_EQ(
        await(downloadPrivateCover(QUrl(coverAddress()), "secret", service.origin(), storage)),
        "image bytes");
    ASSERT_EQ(service.calls.size(), 2U);
    EXPECT_EQ(service.calls[0].header("authorization"), "Bearer secret");
    // The token belongs to the service. The storage is given the signature in the address and must
    // not see the token.
    EXPECT_EQ(service.calls[1].header("authorization"), "");
    EXPECT_EQ(service.calls[1].path(), signedPath().toUtf8());
}

TEST_F(CoverDownload, AnswerOfTheServiceItselfNeedsNoRedirect) {
    service.handle(mediaPath,
                   [](const ServiceCall& call) { call.respond(200, "image/png", "png"); });
    EXPECT_EQ(
        await(downloadPrivateCover(QUrl(coverAddress()), "secret", service.origin(), storage)),
        "png");
}

TEST_F(CoverDownload, RefusesOtherRedirectsAndAnswers) {
    const QString elsewhere = "https://localhost:" + QString::number(storage.port) + signedPath()
                              + "?X-Amz-Signature=" + signature;
    // After the foreign host come another file, a missing signature, and two redirects with a
    // valid address whose status is not 307. The last row is no redirect at all.
    const std::pair<int, QString> cases[] = {
        {307, elsewhere},
        {307, service.origin() + "/veltram-media/cover/" + digest
                  + "/other.webp?X-Amz-Signature=" + signature},
        {307, service.origin() + signedPath()},
        {302, signedAddress()},
        {301, signedAddress()},
        {404, ""},
    };
    // The storage would answer if asked, so a failure below comes from the refusal and not from a
    // missing file.
    storageAnswers("image bytes");
    for (const auto& [status, location] : cases) {
        service.handle(mediaPath, [status = status, location = location](const ServiceCall& call) {
            call.respond(status, "", "", {"Location: " + location.toUtf8()});
        });
        // Resets the count, so that the single call expected below is this round's request to the
        // service.
        service.calls.clear();
        EXPECT_EQ(failureOfDownload(), "Обложка недоступна")
            << status << ' ' << location.toStdString();
        EXPECT_EQ(service.calls.size(), 1U) << "the storage is never asked";
    }
}

TEST_F(CoverDownload, ASecondRedirectIsNotFollowed) {
    redirectTo(signedAddress());
    service.handle(signedPath().toUtf8(), [this](const ServiceCall& call) {
        // The storage points back to its own valid address. Following it would go round in
        // circles; the count of two shows that there was no third request.
        call.respond(307, "", "", {"Location: " + signedAddress().toUtf8()});
    });
    EXPECT_EQ(failureOfDownload(), "Обложка недоступна");
    EXPECT_EQ(service.calls.size(), 2U);
}

TEST_F(CoverDownload, SizeIsLimitedByTheDeclaredLengthAndByTheBytes) {
    redirectTo(signedAddress());
    // 5,242,880 bytes. A cover of exactly this size is accepted, and the two answers below exceed
    // it by one byte.
    constexpr qint64 limit = 5 * 1024 * 1024;
    const QByteArray whole(limit, 'x');
    storageAnswers(whole);
    EXPECT_EQ(
        await(downloadPrivateCover(QUrl(coverAddress()), "t", service.origin(), storage)).size(),
        limit);

    service.handle(signedPath().toUtf8(), [](const ServiceCall& call) {
        // Declares 5,242,881 bytes and sends none of them, so the refusal can rest on the header
        // alone.
        call.sendRaw(
            "HTTP/1.1 200 OK\r\nContent-Type: image/webp\r\nContent-Length: 5242881\r\n\r\n");
    });
    EXPECT_EQ(failureOfDownload(), "Обложка недоступна") << "refused before reading";

    service.handle(signedPath().toUtf8(), [whole](const ServiceCall& call) {
        // A chunked answer declares no length, so the bytes have to be counted as they arrive. The
        // single "y" goes over the limit, and this case has a sentence of its own.
        call.beginChunked(200, "image/webp");
        call.sendChunk(whole);
        call.sendChunk("y");
        call.sendChunk({});
    });
    EXPECT_EQ(failureOfDownload(), "Слишком большая обложка");
}

TEST_F(CoverDownload, WhatIsNotOwnMediaIsNeverRequested) {
    // The ending "jpeg" is not one of the service's own kinds, so the download fails before any
    // request and the token is not sent.
    EXPECT_EQ(failureOf<ApiException>(downloadPrivateCover(
                  QUrl(service.origin() + "/v1/media/a.jpeg"), "t", service.origin(), storage)),
              "Обложка недоступна");
    EXPECT_TRUE(service.calls.empty());
}

TEST_F(CoverDownload, PublicCoversSendNoTokenAndFollowNoRedirect) {
    service.handle("/pictures/a.png",
                   [](const ServiceCall& call) { call.respond(200, "image/png", "png"); });
    EXPECT_EQ(await(downloadPublicCover(QUrl(service.origin() + "/pictures/a.png"))), "png");
    EXPECT_EQ(service.calls[0].header("authorization"), "");
    // The target is the picture that was just delivered, so following the redirect would succeed;
    // the failure shows that it is not followed.
    service.handle("/pictures/b.png", [this](const ServiceCall& call) {
        call.respond(307, "", "", {"Location: " + (service.origin() + "/pictures/a.png").toUtf8()});
    });
    EXPECT_EQ(
        failureOf<ApiException>(downloadPublicCover(QUrl(service.origin() + "/pictures/b.png"))),
        "Обложка недоступна");
}

} // namespace
} // namespace veltram::test

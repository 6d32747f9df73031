/*
 * Exercises which video addresses the app agrees to play and how it asks the service for one.
 * readArticlePlayback() turns a JSON reply into an ArticlePlayback or throws ApiException, with
 * the kind in the reply deciding which shape of address is allowed. Most checks alter a valid
 * address or token in one respect and expect a refusal. The origin of the service can be passed
 * in, so the same rules are run against a released origin and a local one on another port. VK
 * links, the introductory video and the request itself follow the same pattern.
 */
#include "backend/service_origin.h"
#include "library/article_playback.h"
#include "tests/support/fake_secure_store.h"
#include "tests/support/fake_transport.h"
#include "tests/support/testing.h"

namespace veltram::test {
namespace {

const QString uuid = "0f8e2c1a-3b4d-4e5f-8a9b-0c1d2e3f4a5b";
// This is the shortest length accepted; 31 characters are refused below.
const QString token = QString(32, u'a');
const QString sig = QString(64, u'f');

QString service(const QString& rest) {
    return serviceOrigin() + rest;
}

// A null kind or an absent token leaves its key out of the reply, which is a different case from
// sending an empty string.
Json answer(const char* kind, const QString& url, std::optional<QString> sessionToken = {}) {
    Json json = Json::object();
    if (kind)
        json["kind"] = kind;
    json["playerUrl"] = url;
    if (sessionToken)
        json["sessionToken"] = *sessionToken;
    return json;
}

// Any refusal must be an ApiException with this one message and status 0, as no HTTP exchange
// takes place here. Another exception type is not caught and fails the test.
bool accepted(const Json& reply) {
    try {
        readArticlePlayback(reply);
        return true;
    } catch (const ApiException& failure) {
        EXPECT_EQ(failure.error(), "Сервис вернул некорректный адрес видео");
        EXPECT_EQ(failure.statusCode(), 0);
        return false;
    }
}

TEST(ArticlePlaybackAnswer, HostedStreamsTakeOnlyThePlayerPageWithAToken) {
    const QString page = service("/v1/player/video/" + uuid);
    const ArticlePlayback playback = readArticlePlayback(answer("protected-mp4", page, token));
    EXPECT_EQ(playback.playerUrl(), QUrl(page));
    EXPECT_EQ(playback.sessionToken(), token);
    // The stream address is derived from the player page and does not come from the reply.
    EXPECT_EQ(playback.mediaUrl(), QUrl(page + "/stream"));

    // Whichever origin the build serves: the product's, or the demonstration's on a port.
    const QUrl origin(serviceOrigin());
    const QString host = origin.host();
    // port(443) gives 443 when the origin names no port. The authority then omits it, and
    // otherPort is chosen to differ from whatever port the service uses, for example 9443 when
    // that is 8443.
    const int port = origin.port(443);
    const QString authority = port == 443 ? host : host + ':' + QString::number(port);
    const QString otherPort = QString::number(port == 8443 ? 9443 : 8443);
    // The page address is matched exactly: even a bare "?" or a closing slash is refused, and so
    // is the id in capitals. The signed file address is valid in itself but belongs to the kind
    // "mp4".
    for (const QString& refused :
         {page + "?a=1", page + "?", page + "#x", page + "/",
          service("/v1/player/video/" + uuid.toUpper()),
          "https://" + host + ':' + otherPort + "/v1/player/video/" + uuid,
          "http://" + authority + "/v1/player/video/" + uuid,
          "https://user@" + authority + "/v1/player/video/" + uuid,
          "https://other.example/v1/player/video/" + uuid,
          service("/files/videos/" + uuid + ".mp4?exp=1&sig=" + sig),
          QString("/v1/player/video/" + uuid), QString("not a url at all :://")})
        EXPECT_FALSE(accepted(answer("protected-mp4", refused, token))) << refused;
    // Ports are compared by their effective value, so writing out the default one changes nothing.
    EXPECT_TRUE(accepted(answer(
        "protected-mp4",
        "https://" + host + ':' + QString::number(port) + "/v1/player/video/" + uuid, token)))
        << "the origin's port written out";

    // A token has 32 to 512 characters. The accepted samples show that letters, digits, "_", "."
    // and "-" may occur; "+" and "/" may not.
    for (const QString& bad :
         {QString(31, u'a'), QString(513, u'a'), token + "+", token + "/", QString()})
        EXPECT_FALSE(accepted(answer("protected-mp4", page, bad))) << bad.size();
    EXPECT_FALSE(accepted(answer("protected-mp4", page)));
    EXPECT_TRUE(accepted(answer("protected-mp4", page, QString(512, u'Z'))));
    EXPECT_TRUE(accepted(answer("protected-mp4", page, QString("aZ09_.-").repeated(5))));
    Json notText = answer("protected-mp4", page, token);
    // A number in place of the address must end in the same ApiException and not in a type error
    // from the JSON library.
    notText["playerUrl"] = 5;
    EXPECT_FALSE(accepted(notText));
}

TEST(ArticlePlaybackAnswer, FilesAreServiceOrStorageVideosAndPagesTheCloudPlayer) {
    const QString file = service("/files/videos/" + uuid + ".mp4");
    // The flag is the expected result both of isStorageVideo() and of reading an "mp4" reply. A
    // service file takes exactly one exp and one sig, in either order; an extra parameter, a
    // second exp, a 13-digit exp, a 63-digit sig or a fragment is refused. A storage object needs
    // HTTPS, a bucket before the file name, the .mp4 ending and a signature, but may carry further
    // parameters.
    const struct {
        QString url;
        bool storage;
    } files[] = {
        {file + "?exp=123&sig=" + sig, true},
        {file + "?sig=" + sig.toUpper() + "&exp=1", true},
        {file + "?exp=123&sig=" + sig + "&x=1", false},
        {file + "?exp=1&exp=2&sig=" + sig, false},
        {file + "?exp=1234567890123&sig=" + sig, false},
        {file + "?exp=1&sig=" + sig.first(63), false},
        {file + "?exp=1&sig=" + sig + "#t", false},
        {file, false},
        {"https://storage.yandexcloud.net/bucket/"
         "v.mp4?X-Amz-Algorithm=AWS4-HMAC-SHA256&X-Amz-Signature="
             + sig + "&X-Amz-Date=1",
         true},
        {"https://storage.yandexcloud.net/v.mp4?X-Amz-Algorithm=AWS4-HMAC-SHA256&X-Amz-Signature="
             + sig,
         false},
        {"https://storage.yandexcloud.net/bucket/v.mp4?X-Amz-Algorithm=AWS4-HMAC-SHA256", false},
        {"https://storage.yandexcloud.net/bucket/"
         "v.webm?X-Amz-Algorithm=AWS4-HMAC-SHA256&X-Amz-Signature="
             + sig,
         false},
        {"http://storage.yandexcloud.net/bucket/"
         "v.mp4?X-Amz-Algorithm=AWS4-HMAC-SHA256&X-Amz-Signature="
             + sig,
         false},
    };
    for (const auto& entry : files) {
        EXPECT_EQ(isStorageVideo(QUrl(entry.url)), entry.storage) << entry.url;
        EXPECT_EQ(accepted(answer("mp4", entry.url, token)), entry.storage) << entry.url;
        // The reply did include a token, but for a plain file it is dropped.
        if (entry.storage) {
            EXPECT_EQ(readArticlePlayback(answer("mp4", entry.url, token)).sessionToken(),
                      std::nullopt);
        }
    }

    const QString cloud = "https://runtime.video.cloud.yandex.net/player/video/vplabc_12-x";
    // A missing kind and an empty one count as "cloud". The cast is needed because a bare nullptr
    // has its own type, and the list could not be deduced from mixed types.
    for (const char* kind : {"cloud", "", static_cast<const char*>(nullptr)})
        EXPECT_TRUE(accepted(answer(kind, cloud))) << (kind ? kind : "none");
    // Unlike the hosted player page, the cloud player may have a closing slash and a query.
    EXPECT_TRUE(accepted(answer(nullptr, cloud + "/?autoplay=1")));
    // Kind and address have to agree in both directions: a cloud page is no "mp4", and a signed
    // file without a kind is refused.
    EXPECT_FALSE(accepted(answer("mp4", cloud)));
    EXPECT_FALSE(accepted(answer(nullptr, file + "?exp=123&sig=" + sig)));
    EXPECT_FALSE(
        accepted(answer(nullptr, "https://runtime.video.cloud.yandex.net/player/video/a/b")));
    EXPECT_FALSE(
        accepted(answer(nullptr, "https://user@runtime.video.cloud.yandex.net/player/video/a")));
}

TEST(VkArticlePlayer, GivesTheEmbedPlayerOfAVideoLink) {
    // A null player means that the link must give none. In "video-12345_678" the part before the
    // underscore, with its minus sign, becomes oid and the rest id. Such links lead to vkvideo.ru,
    // whichever VK host they name, and keep the start time t; a link that already is an embed page
    // keeps its host and its hd parameter.
    const struct {
        const char* link;
        const char* player;
    } cases[] = {
        {"https://vk.com/video-12345_678", "https://vkvideo.ru/video_ext.php?oid=-12345&id=678"},
        {"https://m.vkvideo.ru/video12_3/?t=1m5s",
         "https://vkvideo.ru/video_ext.php?oid=12&id=3&t=1m5s"},
        {"https://vk.ru/video_ext.php?oid=-1&id=2&hd=2",
         "https://vk.ru/video_ext.php?oid=-1&id=2&hd=2"},
        {"https://vk.com/video-1_2?list=x", nullptr},
        {"https://vk.com/video_ext.php?oid=-1", nullptr},
        {"https://vk.com/video_ext.php?oid=x&id=2", nullptr},
        {"https://example.com/video-1_2", nullptr},
        {"http://vk.com/video-1_2", nullptr},
        {"https://vk.com:8443/video-1_2", nullptr},
        {"https://vk.com/clip-1_2", nullptr},
        {"", nullptr},
    };
    for (const auto& entry : cases) {
        const std::optional<QUrl> player = vkArticlePlayer(QString::fromUtf8(entry.link));
        if (entry.player) {
            EXPECT_EQ(player, QUrl(entry.player)) << entry.link;
        } else {
            EXPECT_EQ(player, std::nullopt) << entry.link;
        }
    }
}

TEST(LibraryIntro, IsAFileOfASecureOrigin) {
    EXPECT_EQ(libraryIntroForReader(QUrl("https://example.org")),
              QUrl("https://example.org/files/promo/library-intro.mp4"));
    EXPECT_EQ(libraryIntroVideo(), QUrl(serviceOrigin() + "/files/promo/library-intro.mp4"));
    EXPECT_EQ(failureOf<ApiException>([] { libraryIntroForReader(QUrl("http://example.org")); }),
              "Для ознакомительного видео нужен HTTPS-адрес");
}

// A build against a local service on another port takes that port for the service's own
// addresses, and only there; the released origin keeps port 443 for everything.
TEST(ArticlePlaybackOrigin, OwnAddressesFollowTheServicePortAndOutsideHostsKeep443) {
    // Both origins are given explicitly, so the outcome does not depend on the one this build
    // serves.
    const QUrl release("https://api.veltram.app");
    const QUrl local("https://127.0.0.1:8443");
    const QString path = "/v1/player/video/" + uuid;
    const QString file = "/files/videos/" + uuid + ".mp4?exp=1&sig=" + sig;
    const QString signedObject =
        "/bucket/v.mp4?X-Amz-Algorithm=AWS4-HMAC-SHA256&X-Amz-Signature=" + sig;
    // The last two columns say whether the reply is accepted when the service is release or local.
    // An address without a port means 443, so it fits the released origin but not the local one on
    // 8443. Storage and the cloud player pass under both origins on 443, and on 8443 under
    // neither, even though the local service uses that port itself.
    const struct {
        const char* kind;
        QString url;
        bool release;
        bool local;
    } cases[] = {
        {"protected-mp4", "https://api.veltram.app" + path, true, false},
        {"protected-mp4", "https://api.veltram.app:443" + path, true, false},
        {"protected-mp4", "https://api.veltram.app:8443" + path, false, false},
        {"protected-mp4", "https://127.0.0.1:8443" + path, false, true},
        {"protected-mp4", "https://127.0.0.1" + path, false, false},
        {"protected-mp4", "https://127.0.0.1:9443" + path, false, false},
        {"protected-mp4", "http://127.0.0.1:8443" + path, false, false},
        {"protected-mp4", "https://u@127.0.0.1:8443" + path, false, false},
        {"mp4", "https://api.veltram.app" + file, true, false},
        {"mp4", "https://127.0.0.1:8443" + file, false, true},
        {"mp4", "https://127.0.0.1:8443/files/videos/" + uuid + ".mp4", false, false},
        {"mp4", "https://storage.yandexcloud.net" + signedObject, true, true},
        {"mp4", "https://storage.yandexcloud.net:8443" + signedObject, false, false},
        {nullptr, "https://runtime.video.cloud.yandex.net/player/video/a", true, true},
        {nullptr, "https://runtime.video.cloud.yandex.net:8443/player/video/a", false, false},
    };
    // Unlike accepted(), this passes the origin on and leaves the message unchecked.
    const auto takes = [](const Json& reply, const QUrl& service) {
        try {
            readArticlePlayback(reply, service);
            return true;
        } catch (const ApiException&) {
            return false;
        }
    };
    for (const auto& entry : cases) {
        const Json reply = answer(entry.kind, entry.url, token);
        EXPECT_EQ(takes(reply, release), entry.release) << entry.url;
        EXPECT_EQ(takes(reply, local), entry.local) << entry.url;
        // The null check has to come first, as a string_view must not be made from a null pointer.
        if (entry.kind && std::string_view(entry.kind) == "mp4") {
            EXPECT_EQ(isStorageVideo(QUrl(entry.url), release), entry.release) << entry.url;
            EXPECT_EQ(isStorageVideo(QUrl(entry.url), local), entry.local) << entry.url;
        }
    }

    // A port other than 443 is taken here because the reader's origin is the service's own.
    EXPECT_EQ(libraryIntroForReader(local, local),
              QUrl("https://127.0.0.1:8443/files/promo/library-intro.mp4"));
    // Against the released origin both ports fail; against the local one, 9443 still does, as the
    // next check shows.
    for (const QUrl& refused : {local, QUrl("https://127.0.0.1:9443")})
        EXPECT_EQ(failureOf<ApiException>([&] { libraryIntroForReader(refused, release); }),
                  "Для ознакомительного видео нужен HTTPS-адрес")
            << refused.toString();
    EXPECT_EQ(failureOf<ApiException>(
                  [&] { libraryIntroForReader(QUrl("https://127.0.0.1:9443"), local); }),
              "Для ознакомительного видео нужен HTTPS-адрес");
    EXPECT_EQ(libraryIntroForReader(QUrl("https://example.org"), local),
              QUrl("https://example.org/files/promo/library-intro.mp4"));
}

// The store is declared first, so it is in place before the backend is constructed and is
// destroyed after it.
class PlaybackRequest : public testing::Test {
protected:
    ScopedFakeSecureStore store;
    FakeBackend backend;
};

TEST_F(PlaybackRequest, AsksSignedInWithTheIdAsOneSegment) {
    // Without a session the call fails before anything reaches the transport.
    EXPECT_EQ(failureOf<ApiException>(requestArticlePlayer(backend, uuid)), "Войдите в аккаунт");
    EXPECT_TRUE(backend.transport.requests.empty());
    backend.signIn("anna");
    // The slash and the question mark of the id arrive encoded; left as they are, they would add a
    // path segment and begin a query.
    backend.transport.answer(
        "material/a%2F..%3Fb/playback",
        answer(nullptr, "https://runtime.video.cloud.yandex.net/player/video/x"));
    const ArticlePlayback playback = await(requestArticlePlayer(backend, "a/..?b"));
    EXPECT_EQ(playback.playerUrl().host(), "runtime.video.cloud.yandex.net");
    ASSERT_EQ(backend.transport.requests.size(), 1u);
    EXPECT_EQ(backend.transport.requests[0].method, HttpMethod::get);
    EXPECT_TRUE(backend.transport.requests[0].body.is_null());

    // An id that would leave its segment goes nowhere.
    for (const QString& id : {QString(), QString("."), QString("..")}) {
        // Percent-encoding leaves dots unchanged, so "." and ".." cannot be sent as plain names
        // the way the slash can.
        EXPECT_EQ(failureOf<ApiException>(requestArticlePlayer(backend, id)),
                  "Не удалось открыть материал: его адрес неверен");
    }
    // Still just the request for the encoded id.
    EXPECT_EQ(backend.transport.requests.size(), 1u);
}

} // namespace
} // namespace veltram::test

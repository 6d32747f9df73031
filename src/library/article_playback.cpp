/*
 * Decides which video addresses a player may open. An answer of the service goes through
 * readArticlePlayback(), which chooses the check by "kind" and throws when it fails; an outside
 * link goes through MaterialVideo::of() to vkArticlePlayer(), which returns none instead. The
 * checks first settle whose address it is, by isServiceAddress() or isSecureVideoAddress(), and
 * then match the path and, for some shapes, the query. Overloads without a `service` use the
 * built-in origin.
 */
#include "library/article_playback.h"

#include "backend/reader_access.h"
#include "backend/service_origin.h"
#include "data/text.h"
#include "engine/runtime/text_checks.h"

#include <QRegularExpression>
#include <QUrlQuery>

namespace veltram {
namespace {

using engine::WholeTextPattern;

bool sameOrigin(const QUrl& url, const QUrl& origin) {
    return url.scheme() == origin.scheme() && url.host() == origin.host()
           && url.port(443) == origin.port(443);
}

/// https, a host and no user information, at the service's origin, whatever its port.
bool isServiceAddress(const QUrl& url, const QUrl& service) {
    return url.isValid() && url.scheme() == u"https" && !url.host().isEmpty()
           && url.userInfo().isEmpty() && sameOrigin(url, service);
}

const QUrl& builtInOrigin() {
    static const QUrl origin(serviceOrigin());
    return origin;
}

const WholeTextPattern& signature() {
    static const WholeTextPattern pattern("[a-fA-F0-9]{64}");
    return pattern;
}

// Stays percent-encoded so that the patterns see escapes as written: "%2F" does not pass for a
// separator.
QString path(const QUrl& url) {
    return url.path(QUrl::FullyEncoded);
}

// The path must end with the identifier, as mediaUrl() appends "/stream" to it.
bool isPrivatePlayer(const QUrl& url, const QUrl& service) {
    static const WholeTextPattern pattern(
        "/v1/player/video/[a-f0-9]{8}(?:-[a-f0-9]{4}){3}-[a-f0-9]{12}");
    return isServiceAddress(url, service) && pattern.matches(path(url)) && !url.hasQuery()
           && !url.hasFragment();
}

// Looks at the path and query alone; isStorageVideo() has checked the origin before calling it.
bool isReaderVideo(const QUrl& url) {
    static const WholeTextPattern file(
        "/files/videos/[a-f0-9]{8}(?:-[a-f0-9]{4}){3}-[a-f0-9]{12}\\.mp4");
    static const WholeTextPattern expiry("[0-9]{1,12}");
    if (!file.matches(path(url)) || url.hasFragment())
        return false;
    const QList<std::pair<QString, QString>> items = QUrlQuery(url).queryItems(QUrl::FullyDecoded);
    // With exactly two items, finding both names below also excludes extra and repeated
    // parameters: "exp" given twice leaves no room for "sig". Only the form of the values is
    // checked, not whether the time has passed.
    if (items.size() != 2)
        return false;
    const auto value = [&items](const char* name) -> std::optional<QString> {
        const auto found = std::ranges::find(items, QString::fromLatin1(name),
                                             &std::pair<QString, QString>::first);
        return found == items.end() ? std::nullopt : std::optional(found->second);
    };
    const std::optional<QString> exp = value("exp");
    const std::optional<QString> sig = value("sig");
    return exp && sig && expiry.matches(*exp) && signature().matches(*sig);
}

bool isSignedStorageObject(const QUrl& url) {
    if (url.host() != QLatin1String(videoHosts::storage) || url.hasFragment())
        return false;
    const QStringList segments = path(url).mid(1).split(u'/');
    // The path needs a non-empty first segment and something after it: "/bucket/a.mp4" passes,
    // "/a.mp4" and "//a.mp4" do not. Unlike the reader's video, further query parameters are
    // allowed here.
    if (!path(url).startsWith(u'/') || segments.size() < 2 || segments.front().isEmpty()
        || !path(url).endsWith(u".mp4"))
        return false;
    const QUrlQuery query(url);
    return query.queryItemValue("X-Amz-Algorithm", QUrl::FullyDecoded) == u"AWS4-HMAC-SHA256"
           && signature().matches(query.queryItemValue("X-Amz-Signature", QUrl::FullyDecoded));
}

// Callers carry on after it as if their check had passed, so it must not return.
[[noreturn]] void refuse() {
    throw ApiException(invalidVideoAddress);
}

} // namespace

const QString invalidVideoAddress = QStringLiteral("Сервис вернул некорректный адрес видео");

QUrl ArticlePlayback::mediaUrl() const {
    if (!m_sessionToken)
        return m_playerUrl;
    QUrl stream = m_playerUrl;
    stream.setPath(m_playerUrl.path(QUrl::FullyEncoded) + "/stream", QUrl::StrictMode);
    return stream;
}

QString urlOrigin(const QUrl& url) {
    QString origin = url.scheme() + "://" + url.host(QUrl::FullyEncoded);
    const int standard = url.scheme() == u"https" ? 443 : url.scheme() == u"http" ? 80 : -1;
    if (url.port() != -1 && url.port() != standard)
        origin += u':' + QString::number(url.port());
    return origin;
}

bool isSecureVideoAddress(const QUrl& url) {
    return url.isValid() && url.scheme() == u"https" && !url.host().isEmpty()
           && url.userInfo().isEmpty() && url.port(443) == 443;
}

bool isStorageVideo(const QUrl& url) {
    return isStorageVideo(url, builtInOrigin());
}

bool isStorageVideo(const QUrl& url, const QUrl& service) {
    // An address at the service's origin is judged by the reader rule alone and does not fall
    // through to the storage rule.
    if (isServiceAddress(url, service))
        return isReaderVideo(url);
    return isSecureVideoAddress(url) && isSignedStorageObject(url);
}

bool isYandexPlayer(const QUrl& url) {
    static const WholeTextPattern pattern("/player/video/[A-Za-z0-9_-]+/?");
    return isSecureVideoAddress(url) && url.host() == QLatin1String(videoHosts::cloudPlayer)
           && pattern.matches(path(url));
}

ArticlePlayback readArticlePlayback(const Json& answer) {
    return readArticlePlayback(answer, builtInOrigin());
}

ArticlePlayback readArticlePlayback(const Json& answer, const QUrl& service) {
    const std::optional<QString> text = jsonText(jsonMember(answer, "playerUrl"));
    // Strict parsing makes a malformed address invalid instead of repairing it.
    const QUrl player = text ? QUrl(*text, QUrl::StrictMode) : QUrl();
    if (!text || !player.isValid() || player.isRelative())
        refuse();
    const std::optional<QString> kind = jsonText(jsonMember(answer, "kind"));
    if (kind == u"protected-mp4") {
        static const WholeTextPattern tokenPattern("[A-Za-z0-9_.-]{32,512}");
        const std::optional<QString> token = jsonText(jsonMember(answer, "sessionToken"));
        if (!isPrivatePlayer(player, service) || !token || !tokenPattern.matches(*token))
            refuse();
        // The one kind that carries a token, which makes mediaUrl() choose the stream.
        return ArticlePlayback(player, token);
    }
    // Any other kind, a missing one included, must be a cloud player page.
    if (kind == u"mp4" ? !isStorageVideo(player, service) : !isYandexPlayer(player))
        refuse();
    return ArticlePlayback(player);
}

// `backend` is kept by reference across the suspension and must live until the task is done; `id`
// belongs to the coroutine.
Task<ArticlePlayback> requestArticlePlayer(AppBackend& backend, QString id) {
    const QString path = materialPath(id) + "/playback";
    const Json answer = co_await backend.readerRequest(HttpMethod::get, path);
    co_return readArticlePlayback(answer);
}

std::optional<QUrl> vkArticlePlayer(const QString& link) {
    static const WholeTextPattern number("-?[0-9]+");
    static const WholeTextPattern positive("[0-9]+");
    static const WholeTextPattern page("/video(-?[0-9]+)_([0-9]+)/?");
    const QUrl url(link, QUrl::TolerantMode);
    if (!isSecureVideoAddress(url)
        || std::ranges::none_of(videoHosts::socialSites, [&url](const char* host) {
               return url.host() == QLatin1String(host);
           }))
        return std::nullopt;
    const QUrlQuery query(url);
    if (path(url) == u"/video_ext.php") {
        if (number.matches(query.queryItemValue("oid", QUrl::FullyDecoded))
            && positive.matches(query.queryItemValue("id", QUrl::FullyDecoded)))
            return url;
        return std::nullopt;
    }
    const QRegularExpressionMatch video = page.match(path(url));
    const auto items = query.queryItems(QUrl::FullyEncoded);
    // A page link may carry the parameter "t" and no other.
    if (!video.hasMatch()
        || std::ranges::any_of(items, [](const auto& item) { return item.first != u"t"; }))
        return std::nullopt;
    QUrlQuery embed;
    embed.addQueryItem("oid", video.captured(1));
    embed.addQueryItem("id", video.captured(2));
    if (query.hasQueryItem("t"))
        embed.addQueryItem("t", query.queryItemValue("t", QUrl::FullyEncoded));
    QUrl player;
    player.setScheme("https");
    player.setHost(QString::fromLatin1(videoHosts::socialEmbed));
    player.setPath("/video_ext.php");
    player.setQuery(embed);
    return player;
}

QUrl libraryIntroForReader(const QUrl& origin) {
    return libraryIntroForReader(origin, builtInOrigin());
}

QUrl libraryIntroForReader(const QUrl& origin, const QUrl& service) {
    if (!isSecureVideoAddress(origin) && !isServiceAddress(origin, service))
        throw ApiException(QStringLiteral("Для ознакомительного видео нужен HTTPS-адрес"));
    // The leading slash replaces the whole path of the origin, and its query goes too.
    return origin.resolved(QUrl("/files/promo/library-intro.mp4"));
}

const QUrl& libraryIntroVideo() {
    // Built at the first call; if that throws, the next call tries again.
    static const QUrl video = libraryIntroForReader(QUrl(serviceOrigin()));
    return video;
}

MaterialVideo MaterialVideo::of(const QString& url, bool hosted) {
    MaterialVideo video{.address = trim(url), .hosted = hosted};
    // A link that is refused leaves `outside` empty but keeps the address, so shown() is still
    // true.
    if (!video.hosted && !video.address.isEmpty())
        video.outside = vkArticlePlayer(video.address);
    return video;
}

} // namespace veltram

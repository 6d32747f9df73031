#pragma once

#include "backend/app_backend.h"

#include <QUrl>

namespace veltram {

/// Where the outside services that play library videos live.
namespace videoHosts {
/// The object storage that serves signed video files.
inline constexpr const char* storage = "storage.yandexcloud.net";
/// The cloud video service's player pages.
inline constexpr const char* cloudPlayer = "runtime.video.cloud.yandex.net";
/// The social video service: its main site under two domains, the mobile main site, its video
/// site, which serves the embed player, and the mobile video site.
inline constexpr const char* socialSites[] = {"vk.com", "vk.ru", "m.vk.com", "vkvideo.ru",
                                              "m.vkvideo.ru"};
inline constexpr const char* socialEmbed = "vkvideo.ru";
} // namespace videoHosts

/// What the video player of a material may open.
class ArticlePlayback {
public:
    ArticlePlayback(QUrl playerUrl, std::optional<QString> sessionToken = std::nullopt)
        : m_playerUrl(std::move(playerUrl)), m_sessionToken(std::move(sessionToken)) {}

    const QUrl& playerUrl() const { return m_playerUrl; }
    /// Only for the service's own stream.
    const std::optional<QString>& sessionToken() const { return m_sessionToken; }
    /// The player page itself, or with a token its "/stream".
    QUrl mediaUrl() const;

    bool operator==(const ArticlePlayback&) const = default;

private:
    QUrl m_playerUrl;
    std::optional<QString> m_sessionToken;
};

/// What a material's record says of its video.
struct MaterialVideo {
    /// The record's `url`, trimmed.
    QString address;
    /// A library material whose video the service hosts.
    bool hosted = false;
    /// The outside player's page for an address that is not hosted.
    std::optional<QUrl> outside;

    /// `hosted` only for a library material that says so.
    static MaterialVideo of(const QString& url, bool hosted);
    /// Whether the page has a video block.
    bool shown() const { return hosted || !address.isEmpty(); }
};

/// The sentence of a playback answer that names no address the player may open.
extern const QString invalidVideoAddress;

/// Reads how a material's hosted video is played. Only the address shapes the player knows pass:
/// anything else fails as a whole with an ApiException, and nothing is repaired.
Task<ArticlePlayback> requestArticlePlayer(AppBackend& backend, QString id);
/// Checks an answer of the service's playback path. The service's own addresses are those of
/// `service`, the built-in origin unless given, on its port; outside hosts need port 443.
ArticlePlayback readArticlePlayback(const Json& answer);
ArticlePlayback readArticlePlayback(const Json& answer, const QUrl& service);

/// The scheme, "://", the host and a port other than the default, as an origin is written.
QString urlOrigin(const QUrl& url);

/// https on port 443, a host and no user information: what an outside host must be.
bool isSecureVideoAddress(const QUrl& url);
/// The service's own signed video file, or a signed file of the object storage.
bool isStorageVideo(const QUrl& url);
bool isStorageVideo(const QUrl& url, const QUrl& service);
/// A player page of the cloud video service.
bool isYandexPlayer(const QUrl& url);
/// The embed player for a link to a video of the social video service, or none.
std::optional<QUrl> vkArticlePlayer(const QString& link);

/// The library's introduction video at a service origin; an ApiException unless it is https on
/// port 443 or the service's own origin `service` (the built-in one unless given).
QUrl libraryIntroForReader(const QUrl& origin);
QUrl libraryIntroForReader(const QUrl& origin, const QUrl& service);
/// That of the built-in origin.
const QUrl& libraryIntroVideo();

} // namespace veltram

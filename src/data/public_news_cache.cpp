/*
 * Reduces a server address to its origin, then derives the name of that origin's cache file from a
 * key of the text.
 */
#include "data/public_news_cache.h"

#include "data/identifiers.h"
#include "platform/app_paths.h"
#include "platform/service.h"

namespace veltram {

PublicNewsCache PublicNewsCache::forServer(const QUrl& server) {
    QUrl origin = server;
    // The default port is dropped, so an https address with or without it names one file.
    if (origin.scheme() == "https" && origin.port() == 443)
        origin.setPort(-1);
    return PublicNewsCache(origin.toString(QUrl::RemoveUserInfo | QUrl::RemovePath
                                           | QUrl::RemoveQuery | QUrl::RemoveFragment));
}

QString PublicNewsCache::filePath() const {
    return platform::service<platform::AppPaths>().cache + "/public-news-v1-" + contentKey(m_origin)
           + ".json";
}

} // namespace veltram

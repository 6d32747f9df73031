/*
 * Checks that the cache file name depends only on the scheme, host and non-default port of the
 * server address: path, query, fragment and an explicit :443 lead to the same file, while :8443
 * gets its own.
 */
#include "data/public_news_cache.h"

#include "data/identifiers.h"
#include "tests/support/testing.h"

namespace veltram::test {
namespace {

TEST(PublicNewsCache, TheFileIsNamedAfterTheOriginAlone) {
    for (const auto& [server, origin] :
         {std::pair("https://example.org", "https://example.org"),
          {"https://example.org:443/v1/?a#b", "https://example.org"},
          {"https://example.org:8443/", "https://example.org:8443"}}) {
        EXPECT_TRUE(PublicNewsCache::forServer(QUrl(server))
                        .filePath()
                        .endsWith("/public-news-v1-" + contentKey(origin) + ".json"))
            << server;
    }
}

} // namespace
} // namespace veltram::test

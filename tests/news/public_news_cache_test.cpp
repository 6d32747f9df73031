#include "news/public_news_cache.h"

#include "data/identifiers.h"
#include "platform/files.h"
#include "tests/support/damaged_files.h"
#include "tests/support/fake_clock.h"
#include "tests/support/temporary_app_paths.h"
#include "tests/support/testing.h"

#include <QDir>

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

Json item(const QString& id, const QString& title = "Заголовок", std::optional<QString> body = {}) {
    Json row = {{"kind", "news"}, {"id", id}, {"title", title}, {"summary", "Кратко"}};
    if (body)
        row["body"] = *body;
    return row;
}

class PublicNewsCacheTest : public testing::Test {
protected:
    Json stored() const {
        const auto content = platform::readFile(cache.filePath());
        return content ? decodeJson(*content) : Json();
    }
    void store(const QByteArray& content) const {
        platform::createPrivateFolder(paths->cache);
        platform::writeFileAtomically(cache.filePath(), content);
    }
    std::vector<QString> textIds() const {
        std::vector<QString> ids;
        const Json file = stored();
        for (const Json& text : file["texts"])
            ids.push_back(*jsonText(text["id"]));
        return ids;
    }

    TemporaryAppPaths paths;
    ScopedFakeClock clock;
    PublicNewsCache cache = PublicNewsCache::forServer(QUrl("https://example.org"));
    Instant received = instant("2025-03-01T10:00:00.250Z");
};

TEST_F(PublicNewsCacheTest, TheFeedKeepsThirtyCardsOfNewsAlone) {
    std::vector<Json> items;
    items.push_back({{"kind", "shop"}, {"id", "s"}, {"title", "Магазин"}});
    items.push_back({{"kind", "news"}, {"id", ""}, {"title", "Пусто"}});
    items.push_back({{"kind", "news"}, {"id", 7}, {"title", "Число"}});
    items.push_back({{"kind", "news"}, {"id", "t"}, {"title", 3}});
    items.push_back({{"kind", "news"},
                     {"id", "a"},
                     {"title", "Первый"},
                     {"category", 5},
                     {"publishedAt", "2025-02-28"},
                     {"extra", true}});
    for (int i = 1; i < 45; ++i)
        items.push_back(item(QString::number(i)));
    await(cache.saveFeed(items, received));

    const auto feed = await(cache.feed());
    ASSERT_TRUE(feed);
    ASSERT_EQ(feed->items.size(), 30U);
    EXPECT_EQ(
        feed->items.front(),
        Json({{"kind", "news"}, {"id", "a"}, {"title", "Первый"}, {"publishedAt", "2025-02-28"}}));
    EXPECT_EQ(feed->items.back()["id"], "29");
    EXPECT_EQ(feed->updated, received);
    EXPECT_EQ(stored()["updated"], "2025-03-01T10:00:00.250Z");
}

TEST_F(PublicNewsCacheTest, ATextIsSavedOnlyForTheSameEditionOfItsCard) {
    const QString body = "Полный текст";
    Json hashed = item("b");
    hashed["bodySha256"] = contentKey(body);
    Json otherHash = item("c");
    otherHash["bodySha256"] = contentKey("другой");
    struct Case {
        const char* name;
        QString id;
        Json article;
        bool kept;
    };
    for (const Case& example : {
             Case{"same card", "a", item("a", "Заголовок", body), true},
             Case{"another title", "a", item("a", "Иначе", body), false},
             Case{"matching hash", "b", item("b", "Заголовок", body), true},
             Case{"another hash", "c", item("c", "Заголовок", body), false},
             Case{"not in the feed", "d", item("d", "Заголовок", body), false},
             Case{"another id asked", "b", item("a", "Заголовок", body), false},
             Case{"no body", "a", item("a"), false},
         }) {
        await(cache.clear());
        await(cache.saveFeed({item("a"), hashed, otherHash}, received));
        await(cache.saveText(example.id, example.article));
        EXPECT_EQ(await(cache.text(example.id)).has_value(), example.kept) << example.name;
        EXPECT_EQ(await(cache.feed())->textIds.contains(example.id), example.kept) << example.name;
    }
}

TEST_F(PublicNewsCacheTest, WithoutAFeedATextIsKeptButNoFeedIsGiven) {
    await(cache.saveText("a", item("a", "Заголовок", "Текст")));
    const auto text = await(cache.text("a"));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->article["body"], "Текст");
    EXPECT_EQ(text->updated, clock->now());
    EXPECT_FALSE(await(cache.feed()));
}

TEST_F(PublicNewsCacheTest, TextsAreBoundedByCountAndByTheirLength) {
    for (int i = 0; i < 31; ++i)
        await(cache.saveText(QString::number(i), item(QString::number(i), "Т", "x")));
    std::vector<QString> ids = textIds();
    EXPECT_EQ(ids.size(), 30U);
    EXPECT_EQ(ids.front(), "30");
    EXPECT_EQ(ids.back(), "1");

    await(cache.clear());
    await(cache.saveText("small", item("small", "Т", "s")));
    await(cache.saveText("old", item("old", "Т", QString(500'000, 'o'))));
    await(cache.saveText("new", item("new", "Т", QString(600'000, 'n'))));
    // The old text passes the limit, so the small one after it goes too.
    EXPECT_EQ(textIds(), std::vector<QString>{"new"});

    await(cache.saveText("huge", item("huge", "Т", QString(1'000'001, 'h'))));
    EXPECT_FALSE(await(cache.text("huge")));
}

TEST_F(PublicNewsCacheTest, ANewFeedRefreshesChangedBodiesAndDropsOtherEditions) {
    await(cache.saveFeed({item("a"), item("b"), item("c")}, received));
    for (const char* id : {"a", "b", "c"})
        await(cache.saveText(id, item(id, "Заголовок", "старый")));

    Json changedHash = item("b");
    changedHash["bodySha256"] = contentKey("новее");
    const Instant later = received + std::chrono::hours(1);
    await(cache.saveFeed({item("a", "Заголовок", "новый"), changedHash, item("d")}, later));

    EXPECT_EQ(textIds(), std::vector<QString>{"a"});
    const auto text = await(cache.text("a"));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->article["body"], "новый");
    EXPECT_EQ(text->updated, later);
    EXPECT_EQ(jsonText(stored()["items"][0]["bodySha256"]), contentKey("новый"));
}

TEST_F(PublicNewsCacheTest, ClearAndRemoveForgetWhatWasSaved) {
    await(cache.saveFeed({item("a"), item("b")}, received));
    await(cache.saveText("a", item("a", "Заголовок", "Текст")));
    await(cache.remove("a"));
    EXPECT_EQ(await(cache.feed())->items.size(), 1U);
    EXPECT_FALSE(await(cache.text("a")));

    await(cache.clear());
    EXPECT_EQ(*platform::readFile(cache.filePath()), "{}");
    EXPECT_FALSE(await(cache.feed()));
}

TEST_F(PublicNewsCacheTest, ADamagedFileIsSetAsideAndRebuilt) {
    for (const QByteArray& content : {QByteArray("[]"), QByteArray("{\"items\":"),
                                      QByteArray("{\"updated\":5,\"items\":[]}")}) {
        store(content);
        EXPECT_FALSE(await(cache.feed())) << content.toStdString();
        await(cache.saveFeed({item("a")}, received));
        EXPECT_EQ(await(cache.feed())->items.size(), 1U) << content.toStdString();
    }
    EXPECT_EQ(*platform::readFile(cache.filePath() + ".damaged"), "{\"items\":");
}

TEST_F(PublicNewsCacheTest, EveryKindOfDamageIsKeptAndNoTemporaryFileStays) {
    const QByteArray good = R"({"updated":"2025-03-01T10:00:00Z","items":[],"texts":[]})";
    for (const auto& [damage, name] : damageCases) {
        SCOPED_TRACE(name);
        QDir(paths->cache).removeRecursively();
        platform::createPrivateFolder(paths->cache);
        const QString path = cache.filePath();
        putDamage(path, damage, good, "[]");
        const QString before = standing(path);

        EXPECT_FALSE(await(cache.feed()));
        await(cache.saveFeed({item("a")}, received));

        // What cannot be read at all stays where it is, and the cache does without it.
        const bool setAside = !leavesNoText(damage);
        EXPECT_EQ(standing(setAside ? path + ".damaged" : path), before);
        EXPECT_EQ(await(cache.feed()).has_value(), setAside);
        EXPECT_THAT(temporaryFiles(paths->cache), testing::IsEmpty());
    }
}

TEST_F(PublicNewsCacheTest, TheTemporaryFilesThatWritersLeftAreRemoved) {
    const QString path = cache.filePath();
    const QString otherOrigin = PublicNewsCache::forServer(QUrl("https://example.com")).filePath();
    store("{}");
    for (const QString& name : {path + ".tmp", path + ".4242.tmp", otherOrigin + ".4242.tmp",
                                paths->cache + "/unrelated.tmp"})
        platform::writeFileAtomically(name, "half a file");

    EXPECT_FALSE(await(cache.feed()));

    EXPECT_THAT(temporaryFiles(paths->cache),
                testing::UnorderedElementsAre(QFileInfo(otherOrigin).fileName() + ".4242.tmp",
                                              "unrelated.tmp"));
    EXPECT_EQ(*platform::readFile(path), "{}");
}

TEST_F(PublicNewsCacheTest, OperationsRunInTheOrderTheyWereAsked) {
    const Task<> saved = cache.saveFeed({item("a")}, received);
    const Task<> cleared = cache.clear();
    const Task<std::optional<PublicNewsCache::Feed>> read = cache.feed();
    EXPECT_FALSE(await(read));
    EXPECT_TRUE(saved.isDone() && cleared.isDone());
}

TEST_F(PublicNewsCacheTest, AnUnwritableFolderFailsNobody) {
    platform::createPrivateFolder(QFileInfo(paths->cache).path());
    platform::writeFileAtomically(paths->cache, "a file where the folder should be");
    await(cache.saveFeed({item("a")}, received));
    EXPECT_FALSE(await(cache.feed()));
}

} // namespace
} // namespace veltram::test

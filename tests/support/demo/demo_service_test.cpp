// Every sample answer of the demonstration service, read through the application's own client and
// parsers: what the demonstration shows is what the screens can read.

#include "backend/app_backend.h"
#include "backend/media_loader.h"
#include "backend/service_origin.h"
#include "engine/runtime/text_checks.h"
#include "library/article_playback.h"
#include "library/article_video_notes.h"
#include "library/library_catalog.h"
#include "news/news_archive.h"
#include "news/news_connections.h"
#include "news/news_engagement.h"
#include "news/news_records.h"
#include "platform/http/http_client.h"
#include "programs/training_programs.h"
#include "programs/workout_program_import.h"
#include "shops/shop_records.h"
#include "tests/support/demo/demo_service.h"
#include "tests/support/fake_secure_store.h"
#include "tests/support/testing.h"
#include "updates/app_release.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QUrl>

namespace veltram::test {
namespace {

using namespace std::chrono_literals;
using testing::Contains;
using testing::IsEmpty;
using testing::Not;
using testing::SizeIs;

/// The status, the media type and whether the body is the service's player page.
Task<std::tuple<int, QString, bool>> fetchPage(platform::HttpRequest request) {
    const std::unique_ptr<platform::HttpResponse> response =
        co_await platform::sendHttpRequest(request);
    QByteArray body;
    for (QByteArray chunk; !(chunk = co_await response->nextChunk(30s)).isEmpty();)
        body += chunk;
    co_return std::tuple(response->status(), response->mediaType(),
                         body.contains("<title>veltram-protected-player</title>"));
}

class DemoServiceTest : public testing::Test {
protected:
    Json get(const QString& path) { return await(backend.request(HttpMethod::get, path)); }

    void signIn() {
        await(backend.authenticate(AuthAction::login, DemoService::login, DemoService::password, {},
                                   {}));
        ASSERT_TRUE(backend.accountConfirmed());
    }

    ScopedFakeSecureStore store;
    // Answers name the built-in origin, whose addresses the client's rules accept.
    DemoService demo{{.announcedOrigin = serviceOrigin()}};
    AppBackend backend{demo.service().endpoint()};
};

TEST_F(DemoServiceTest, TheFeedPagesBackAndEveryPublicationReadsWithItsLinksAndQuiz) {
    const Json first = await(backend.readPublic("news"));
    const NewsArchive archive = await(NewsArchive::read(&backend, first, [] { return true; }));
    EXPECT_FALSE(archive.partial);
    EXPECT_EQ(archive.next, std::nullopt);
    ASSERT_THAT(archive.items, SizeIs(26));
    EXPECT_THAT(pageItems(first), SizeIs(20));

    QSet<QString> categories;
    int withPrevious = 0;
    int withRelated = 0;
    int withQuiz = 0;
    int covers = 0;
    const std::vector<NewsItem> items = newsItems(archive.items);
    for (const NewsItem& item : items) {
        const QString id = item.id();
        SCOPED_TRACE(id.toStdString());
        ASSERT_TRUE(isPublicationId(id));
        EXPECT_EQ(item.kind(), "news");
        categories.insert(item.category());
        ASSERT_TRUE(item.published());
        EXPECT_EQ(NewsItem::fromJson(item.toJson()), item) << "every member is one it reads";

        const MaterialRecord material =
            MaterialRecord::fromJson(await(backend.readPublic("material/" + id)));
        EXPECT_EQ(material.id(), id);
        EXPECT_EQ(material.kind(), "news");
        const QString title = material.title();
        const QString summary = material.summary();
        EXPECT_FALSE(title.isEmpty());
        EXPECT_FALSE(summary.isEmpty());
        const QString body = material.body();
        const NewsConnections links = NewsConnections::parse(body, id, items, summary, title);
        // A reference line that does not lead anywhere stays in the text.
        EXPECT_FALSE(links.body.contains(" МСК · ")) << links.body;
        EXPECT_FALSE(links.body.contains("Проверь себя")) << links.body;
        EXPECT_FALSE(links.body.trimmed().isEmpty());
        if (const QString image = item.image(); !image.isEmpty()) {
            const auto address = coverUri(image, backend.mediaOrigin());
            ASSERT_TRUE(address && isOwnMedia(*address, backend.mediaOrigin())) << image;
            const QImage cover = QImage::fromData(await(downloadPublicCover(*address)));
            EXPECT_EQ(cover.size(), QSize(640, 360));
            ++covers;
        }
        withPrevious += links.previous.has_value();
        withRelated += !links.related.empty();
        withQuiz += !links.quiz.empty();
    }
    EXPECT_EQ(withPrevious, 3);
    EXPECT_GE(withRelated, 1);
    EXPECT_EQ(withQuiz, 2);
    EXPECT_EQ(covers, 13);
    EXPECT_EQ(categories, (QSet<QString>{"Тренировки", "Питание", "Восстановление", "Анализы",
                                         "Фармакология"}));
}

TEST_F(DemoServiceTest, ReactionsAndVotesComeBackAsStatistics) {
    const Json loaded = await(backend.newsFeedback({{"kind", "load"}, {"key", "k1"}}));
    ASSERT_THAT(jsonMember(loaded, "items"), SizeIs(26));
    QString pollItem;
    for (const Json& item : jsonMember(loaded, "items")) {
        if (!NewsStats::parse(item).options.empty())
            pollItem = *jsonText(jsonMember(item, "id"));
    }
    ASSERT_FALSE(pollItem.isEmpty());
    const int before = NewsStats::parse(jsonMember(loaded, "items")[0]).reactions["fire"];
    const QString first = *jsonText(jsonMember(jsonMember(loaded, "items")[0], "id"));

    const NewsStats reacted = NewsStats::parse(
        jsonMember(await(backend.newsFeedback(
                       {{"kind", "reaction"}, {"key", "k1"}, {"id", first}, {"value", "fire"}})),
                   "item"));
    EXPECT_EQ(reacted.reactions.at("fire"), before + 1);
    EXPECT_EQ(reacted.reaction, "fire");

    const NewsStats voted = NewsStats::parse(jsonMember(
        await(backend.newsFeedback(
            {{"kind", "vote"}, {"key", "k1"}, {"id", pollItem}, {"value", "1"}, {"pollId", "p"}})),
        "item"));
    EXPECT_EQ(voted.vote, 1);
    EXPECT_THAT(voted.options, SizeIs(3));
    EXPECT_EQ(jsonMember(await(backend.newsFeedback({{"kind", "open"}, {"id", first}})), "ok"),
              true);
}

TEST_F(DemoServiceTest, TheLibraryItsMaterialsItsSearchAndItsVideoRead) {
    const LibraryContents catalog = await(fetchLibraryCatalog(backend));
    ASSERT_THAT(catalog.materials, SizeIs(10));
    // Every material sits in a section and topic of the built-in catalogue.
    for (const LibrarySection& section : catalog.sections)
        EXPECT_FALSE(section.id().startsWith(LibrarySection::customPrefix)) << section.title();
    // The service itself keeps the reader's answers from a request without a session.
    try {
        get("material/" + catalog.materials[0].id);
        ADD_FAILURE() << "A material was read without a session";
    } catch (const ApiException& refusal) {
        EXPECT_EQ(refusal.error(), "Войдите в аккаунт");
        EXPECT_EQ(refusal.statusCode(), 401);
    }

    signIn();
    int videos = 0;
    QString playerPath;
    QString playerToken;
    for (const CatalogMaterial& material : catalog.materials) {
        SCOPED_TRACE(material.title.toStdString());
        EXPECT_FALSE(material.summary.isEmpty());
        const LibrarySection* section = nullptr;
        for (const LibrarySection& candidate : catalog.sections) {
            if (candidate.title() == material.category)
                section = &candidate;
        }
        ASSERT_NE(section, nullptr);
        EXPECT_THAT(section->topics(), Contains(material.topic));
        const Json answer =
            await(backend.readerRequest(HttpMethod::get, "material/" + material.id));
        EXPECT_EQ(jsonMember(answer, "title"), Json(material.title));
        EXPECT_FALSE(jsonText(jsonMember(answer, "body")).value_or(QString()).isEmpty());
        if (jsonMember(answer, "hasHostedVideo") == true) {
            ++videos;
            const ArticlePlayback playback = await(requestArticlePlayer(backend, material.id));
            EXPECT_TRUE(playback.mediaUrl().path().endsWith("/stream"));
            playerPath = playback.playerUrl().path();
            // The sample video lasts two seconds: its chapters lie within them.
            const QList<VideoChapter> chapters =
                videoChapters(jsonText(jsonMember(answer, "body")).value_or(QString()));
            ASSERT_THAT(chapters, SizeIs(2));
            EXPECT_EQ(chapters[1].second, 1);
            playerToken = playback.sessionToken().value_or(QString());
        }
    }
    EXPECT_EQ(videos, 1);

    // The player page opens for the answer's token alone, and its stream plays.
    const QUrl page(demo.service().origin() + playerPath);
    const auto status = [&](const QUrl& url, const QByteArray& token) {
        platform::HttpRequest request{.url = url, .timeouts = {30s, 30s, 30s}};
        if (!token.isEmpty())
            request.headers.push_back({"Authorization", "Bearer " + token});
        return await(fetchPage(request));
    };
    EXPECT_EQ(status(page, playerToken.toUtf8()), std::tuple(200, QString("text/html"), true));
    EXPECT_EQ(std::get<0>(status(page, "x" + playerToken.toUtf8())), 401);
    EXPECT_EQ(std::get<0>(status(page, {})), 401);
    EXPECT_EQ(std::get<1>(status(QUrl(page.toString() + "/stream"), {})), "video/webm");
    // The browser seeks in a video only when it is served in ranges.
    platform::HttpRequest part{.url = QUrl(page.toString() + "/stream"),
                               .headers = {{"Range", "bytes=100-"}},
                               .timeouts = {30s, 30s, 30s}};
    EXPECT_EQ(std::get<0>(await(fetchPage(part))), 206);
    EXPECT_EQ(
        std::get<1>(status(QUrl(demo.service().origin() + "/files/promo/library-intro.mp4"), {})),
        "video/webm");

    const auto matches = await(searchLibrary(backend, "ферритин", catalog.materials));
    ASSERT_THAT(matches, Not(IsEmpty()));
    EXPECT_EQ(matches[0].id, catalog.materials[0].id);
}

// As `./run.sh --demo` runs it: the answers name the service's own loopback origin, port and all,
// which the client takes for the service's.
TEST(DemoServiceOrigin, PlaybackAnswersNameAddressesOfTheLocalOrigin) {
    DemoService local{{}};
    const QUrl origin(local.service().origin());
    ASSERT_NE(origin.port(443), 443);
    EXPECT_EQ(libraryIntroForReader(origin, origin).toString(),
              local.service().origin() + "/files/promo/library-intro.mp4");
    int read = 0;
    const Json library = local.answer("library", false);
    for (const Json& item : jsonMember(library, "items")) {
        const QString material = jsonText(jsonMember(item, "id")).value_or(QString());
        const Json answer = local.answer("material/" + material + "/playback", true);
        if (answer.is_null())
            continue;
        ++read;
        const ArticlePlayback playback = readArticlePlayback(answer, origin);
        EXPECT_EQ(urlOrigin(playback.playerUrl()), local.service().origin());
        EXPECT_THROW(readArticlePlayback(answer, QUrl("https://api.veltram.app")), ApiException);
    }
    EXPECT_EQ(read, 1);
}

TEST_F(DemoServiceTest, EveryProgramReadsWithDaysThatBecomeExercises) {
    const TrainingCatalog catalog(
        [this](QString path) { return backend.readPublic(std::move(path)); });
    const QList<TrainingProgram> programs = await(catalog.list());
    ASSERT_THAT(programs, SizeIs(4));
    QSet<TrainingGoal> goals;
    for (const TrainingProgram& listed : programs) {
        goals.insert(listed.goal());
        const TrainingProgram program = await(catalog.details(listed.id()));
        ASSERT_THAT(program.days(), Not(IsEmpty()));
        for (const TrainingDay& day : program.days()) {
            const QStringList lines = day.text().split('\n');
            EXPECT_THAT(plannedExercisesFromTrainingDay(day), SizeIs(lines.size())) << day.text();
        }
    }
    EXPECT_THAT(goals, SizeIs(4));
}

TEST_F(DemoServiceTest, ShopsHaveReviewsAndTakeTheReadersOwn) {
    const std::vector<Shop> shops = shopsOf(get("shops"));
    ASSERT_THAT(shops, SizeIs(3));
    for (const Shop& shop : shops) {
        ASSERT_TRUE(shop.id());
        const QString id = *shop.id();
        EXPECT_TRUE(shop.url().startsWith("https://"));
        EXPECT_EQ(Shop::fromJson(shop.toJson()), shop) << "every member is one it reads";
        const auto path = shopReviewsPath(id);
        ASSERT_TRUE(path);
        const ShopReviewsAnswer page = ShopReviewsAnswer::fromJson(get(*path));
        EXPECT_EQ(page.count(), page.items().size());
        // The showcase offers a shop's reviews only when the list carries their summary.
        EXPECT_EQ(shop.reviews(), page.summary()) << id.toStdString();
        EXPECT_FALSE(page.canReview());
    }

    signIn();
    const Json saved = await(backend.request(HttpMethod::post, "shops/laboratoria/reviews",
                                             {{"rating", 4}, {"text", " Быстро и понятно "}}));
    EXPECT_EQ(ShopReview::savedIn(saved).status(), "moderation");
    const ShopReviewsAnswer page = ShopReviewsAnswer::fromJson(get("shops/laboratoria/reviews"));
    ASSERT_TRUE(page.mine());
    EXPECT_EQ(page.mine()->text(), "Быстро и понятно");
    EXPECT_TRUE(page.canReview());
}

TEST_F(DemoServiceTest, TheDemonstrationAccountSignsInAndOthersRegisterAndRecover) {
    EXPECT_EQ(failureOf<ApiException>(
                  backend.authenticate(AuthAction::login, DemoService::login, "wrong", {}, {})),
              "Неверный логин или пароль");
    signIn();
    EXPECT_EQ(backend.login(), "demo");
    await(backend.refreshAccount());
    EXPECT_TRUE(backend.accountConfirmed());
    await(backend.logout());
    EXPECT_EQ(failureOf<ApiException>(backend.request(HttpMethod::get, "me")), "Войдите в аккаунт");

    await(backend.authenticate(AuthAction::registration, "new_reader", "secret7",
                               "+7 900 111-22-33", {}));
    EXPECT_EQ(backend.login(), "new_reader");

    // The author's code of the demonstration account has the form of every recovery code, in
    // either case, and serves again and again; a personal code serves once.
    static const engine::WholeTextPattern form("[0-9a-fA-F]{64}");
    EXPECT_TRUE(form.matches(DemoService::recoveryCode));
    std::optional<QString> personal;
    for (const QString& code :
         {QString(DemoService::recoveryCode), QString(DemoService::recoveryCode).toUpper()}) {
        personal = await(
            backend.authenticate(AuthAction::recover, DemoService::login, "another1", {}, code));
        ASSERT_TRUE(personal);
        EXPECT_TRUE(form.matches(*personal)) << personal->toStdString();
    }
    EXPECT_TRUE(await(backend.authenticate(AuthAction::recover, DemoService::login, "another2", {},
                                           " " + *personal + " ")));
    EXPECT_EQ(failureOf<ApiException>(backend.authenticate(AuthAction::recover, DemoService::login,
                                                           "third33", {}, *personal)),
              "Неверный логин или код восстановления");
    EXPECT_EQ(failureOf<ApiException>(backend.authenticate(
                  AuthAction::recover, "new_reader", "third33", {}, DemoService::recoveryCode)),
              "Неверный логин или код восстановления")
        << "the author's code is the demonstration account's alone";
}

TEST(DemoServiceState, AccountsAndSessionsOutliveARestartAndNoSecretIsKeptInTheClear) {
    ScopedFakeSecureStore store;
    QTemporaryDir folder;
    const DemoService::Options options{.announcedOrigin = serviceOrigin(),
                                       .stateFolder = folder.path()};
    quint16 port = 0;
    QString token;
    std::optional<QString> code;
    {
        DemoService first(options);
        port = quint16(QUrl(first.service().origin()).port());
        AppBackend backend(first.service().endpoint());
        await(backend.authenticate(AuthAction::registration, "new_reader", "secret7",
                                   "+7 900 111-22-33", {}));
        token = backend.token().value_or(QString());
        code = await(backend.authenticate(AuthAction::recover, DemoService::login, "another1", {},
                                          DemoService::recoveryCode));
        ASSERT_TRUE(code);
        await(backend.authenticate(AuthAction::login, "new_reader", "secret7", {}, {}));
        first.service().dropConnections();
    }
    QFile file(QDir(folder.path()).filePath(DemoService::stateFile));
    ASSERT_TRUE(file.open(QFile::ReadOnly));
    const QByteArray kept = file.readAll();
    for (const QString& secret : {QString("secret7"), QString("another1"), token, *code})
        EXPECT_FALSE(kept.contains(secret.toUtf8())) << secret.toStdString();
    file.close();

    // The same port, as after a restart of the demonstration: the client's saved session holds.
    DemoService second({.listen = {.port = port},
                        .announcedOrigin = serviceOrigin(),
                        .stateFolder = folder.path()});
    AppBackend backend(second.service().endpoint());
    await(backend.initialize());
    EXPECT_TRUE(backend.accountConfirmed());
    EXPECT_EQ(backend.login(), "new_reader");
    await(backend.logout());
    await(backend.authenticate(AuthAction::login, DemoService::login, "another1", {}, {}));
    EXPECT_EQ(backend.login(), "demo") << "the new password was kept";
    second.service().dropConnections();
}

TEST(DemoServiceState, AStateFileThatCannotBeReadIsSetAsideAndNeverWrittenOver) {
    ScopedFakeSecureStore store;
    QTemporaryDir folder;
    const QString name = QDir(folder.path()).filePath(DemoService::stateFile);
    for (const QByteArray& damaged :
         {QByteArray("{\"accounts\": [{\"login\": 5}]"), QByteArray("not json"),
          QByteArray(R"({"accounts":[],"sessions":[{"tokenDigest":"x","login":"nobody"}]})")}) {
        QFile::remove(name + ".damaged");
        QFile file(name);
        ASSERT_TRUE(file.open(QFile::WriteOnly | QFile::Truncate));
        file.write(damaged);
        file.close();
        DemoService demo({.announcedOrigin = serviceOrigin(), .stateFolder = folder.path()});
        QFile aside(name + ".damaged");
        ASSERT_TRUE(aside.open(QFile::ReadOnly)) << damaged.toStdString();
        EXPECT_EQ(aside.readAll(), damaged);
        AppBackend backend(demo.service().endpoint());
        await(backend.authenticate(AuthAction::login, DemoService::login, DemoService::password, {},
                                   {}));
        EXPECT_EQ(backend.login(), "demo") << "the demonstration account is always there";
        demo.service().dropConnections();
    }
}

TEST_F(DemoServiceTest, TheReleaseCheckFindsNoRelease) {
    const Json answer = await(fetchUpdate(QUrl(demo.service().origin() + "/v1/updates/linux")));
    EXPECT_EQ(answer, Json({{"release", nullptr}}));
}

} // namespace
} // namespace veltram::test

/*
 * Runs MaterialScreen in a test window against a scripted local service and checks what the page
 * shows, requests and keeps in the cache. A test first scripts answers with answer(), handle() or
 * hold(), then opens the page with openMaterial() and waits with shown() or reader() before it
 * looks at widgets by their object names. The fixture's service, backend and cache last for the
 * whole test, so a test with a table of cases calls TearDown() itself to close the page and clears
 * recorded calls or saved texts where a later round would count them. The closing tests cover the
 * feedback layout, the quiz and link widgets and the gallery list, which need no service.
 */
#include "news/material_screen.h"

#include "news/news_share_card.h"
#include "scopes/news_actions.h"

#include "data/json.h"
#include "engine/ui/buttons.h"
#include "engine/ui/lifecycle.h"
#include "engine/ui/page_transitions.h"
#include "engine/ui/text.h"
#include "engine/ui/theme.h"
#include "library/article_reading_place.h"
#include "news/news_feedback.h"
#include "news/news_gallery.h"
#include "news/news_reader.h"
#include "news/news_speech.h"
#include "news/news_speech_button.h"
#include "news/publication_card.h"
#include "tests/news/news_feed_service.h"
#include "tests/news/news_test.h"
#include "tests/support/await.h"
#include "tests/support/fake_share.h"
#include "tests/support/fake_url_opener.h"
#include "tests/support/screens_test.h"
#include "tests/support/temporary_app_paths.h"
#include "tests/support/test_service.h"
#include "tests/support/testing.h"
#include "tests/support/widgets.h"

#include <QUrl>

namespace veltram::test {
namespace {

using engine::LifecycleState;

// Adds to the plain feed record what a full text has. The empty line in the default body parts two
// paragraphs, and the fixed UTC instant lets a test work out the date shown in the heading.
Json article(int n, const QString& body = "Первый абзац.\n\nВторой абзац текста.") {
    Json record = publication(n);
    record["body"] = body;
    record["publishedAt"] = "2026-12-20T09:00:00Z";
    record["category"] = "Питание";
    return record;
}

/// A voice that reads until the test says otherwise.
class HeldVoice : public platform::SpeechVoice {
public:
    // Returns at once but leaves the id in current, which is what keeps the reading going:
    // finished() denies that the id is done until stop() clears it.
    Task<bool> speak(QString id, QString text, double) override {
        spoken << text;
        current = id;
        co_return false;
    }
    // With current at "a", finished("a") is false and finished("b") is true. An id is therefore
    // done once it was stopped or another speak() took its place.
    Task<bool> finished(QString id) override { co_return id != current; }
    // A stop for an id that is no longer current is recorded but leaves the present reading alone,
    // so a late stop of one page cannot silence the next.
    Task<> stop(QString id) override {
        stopped << id;
        if (id == current)
            current.clear();
        co_return;
    }

    QStringList spoken;
    QStringList stopped;
    QString current;
};

/// Page transitions that fail as the page is built: a push that cannot be completed.
class FailingTransitions : public engine::PageTransitionsBuilder {
public:
    engine::PageTransition buildTransitions(engine::Route& route, QWidget* page) const override {
        // The parent has to be set before the throw. Afterwards nothing here could hand the page
        // to an owner.
        page->setParent(&route); // goes with the route
        throw engine::StateError("Страница не открылась");
    }
};

/// Pages fail to open until it goes, when the theme is again as it was.
class ScopedFailingPages {
public:
    // The theme in force is copied before it is changed. The failing builder goes into a second
    // copy, under the entry of that theme's own platform, so the destructor can put back the
    // untouched one.
    ScopedFailingPages() : m_previous(engine::Theme::current()) {
        engine::Theme theme = m_previous;
        theme.pageTransitions[theme.platform] = std::make_shared<FailingTransitions>();
        engine::installTheme(std::move(theme));
    }
    // Restoring in the destructor also covers a failed ASSERT, which returns from the test in the
    // middle of the scope.
    ~ScopedFailingPages() { engine::installTheme(m_previous); }
    Q_DISABLE_COPY_MOVE(ScopedFailingPages)

private:
    engine::Theme m_previous;
};

class MaterialScreenTest : public FormFixture, protected NewsServices {
protected:
    // Tests with several rounds call this at the end of a round and the framework calls it once
    // more after the test, so each step here must bear being repeated with no page open.
    void TearDown() override {
        FormFixture::TearDown();
        // The requests still under way end before the backend goes.
        service.dropConnections();
        // The lifecycle is one object for the whole process. A state reported by one test would
        // otherwise be the starting state of the next.
        engine::Lifecycle::instance().reset();
    }

    // A public page gets the fixture's cache unless the test brought its own, while a library page
    // is left without one. The options are captured by value because the builder must not refer to
    // a parameter of this call.
    MaterialScreen* openMaterial(MaterialScreen::Options options) {
        if (!options.library && !options.newsCache)
            options.newsCache = &cache;
        openPage([this, options](QWidget*) { return new MaterialScreen(backend, options); });
        auto* screen = qobject_cast<MaterialScreen*>(visible("materialScreen"));
        // A fatal ASSERT needs a function that returns void, so here a missing page is recorded as
        // a failure and the null pointer is handed back.
        EXPECT_TRUE(screen);
        return screen;
    }
    // Either outcome ends the wait, a material or a failure, so a test still has to check which
    // one it got. The result is false when neither came in time.
    bool shown(MaterialScreen* screen) const {
        return waitUntil([&] { return screen->material().has_value() || screen->failure(); });
    }
    // Counts the requests recorded since service.calls was last cleared. Paths are compared as
    // they were sent, with their percent encoding.
    int calls(const QByteArray& path) const {
        return int(std::count_if(service.calls.begin(), service.calls.end(),
                                 [&](const ServiceCall& call) { return call.path() == path; }));
    }
    static QByteArray materialPath(int n) { return "/v1/material/" + publicationId(n).toUtf8(); }
    void saveText(int n) { saveText(publicationId(n)); }
    // Leaves the cache as an earlier visit would: a dated feed with one card that has no body,
    // then the full text under the same id. The id replaces that of publication 1, so unusual ids
    // such as ".." can have a saved text too.
    void saveText(const QString& id) {
        Json card = article(1);
        card["id"] = id;
        card.erase("body");
        await(cache.saveFeed({card}, instant("2026-12-21T08:30:00Z")));
        // This body differs from the default of article(), which is how a test tells the saved
        // text from the one the service sends.
        Json text = article(1, "Сохранённый абзац.");
        text["id"] = id;
        await(cache.saveText(id, text));
    }

    /// Publication 1 with the statistics the service gives it, once they have arrived.
    void openWithStats(const Json& stats) {
        // Both answers are scripted before the page opens, since it may ask for them as soon as it
        // is built.
        service.answer("/v1/news-feedback", {{"items", {stats}}});
        service.answer(materialPath(1), article(1));
        MaterialScreen* screen =
            openMaterial({.id = publicationId(1), .feedItems = {publicationItem(1)}});
        ASSERT_TRUE(shown(screen));
        const QString id = publicationId(1);
        // shown() waits for the text alone. The statistics come by a request of their own, so they
        // need a second wait before the reactions or the poll can be looked up.
        ASSERT_TRUE(waitUntil([&] { return NewsReader::of(backend)->stats(id).has_value(); }));
        settle();
    }
    // Also used while someone is signed in, to change to another account. Both the login and the
    // later account request must name the same login. A failed ASSERT leaves just this helper, so
    // callers wrap it in ASSERT_NO_FATAL_FAILURE.
    void signIn(const QString& login) {
        service.answer("/v1/auth/login", signInAnswer(login));
        service.answer("/v1/me", {{"account", signInAnswer(login)["account"]}});
        ASSERT_FALSE(await(backend.authenticate(AuthAction::login, login, "secret-1", {}, {})));
    }
    /// The library reader of the screen, once it has recorded its visit.
    ArticleReadingPlace* reader(MaterialScreen* screen) const {
        // Null stands for two cases, no reader in time and a reader of another class, and callers
        // assert on the result.
        if (!waitUntil([&] { return screen->reader() != nullptr; }))
            return nullptr;
        auto* place = dynamic_cast<ArticleReadingPlace*>(screen->reader());
        if (!place)
            return nullptr;
        // The reader exists before its visit is recorded. Waiting for both keeps that work from
        // running into whatever the test counts or changes next.
        await(place->visited());
        settle();
        return place;
    }
    QString textOf(const QString& key) const {
        auto* text = qobject_cast<engine::Text*>(visible(key));
        return text ? text->text() : QString("<none: %1>").arg(key);
    }

    // The order of these members matters: the backend and the cache take their addresses from the
    // service and must be built after it. Destruction runs the other way, so the backend goes
    // before the service it talks to, and the temporary paths go last.
    TemporaryAppPaths paths;
    TestService service;
    AppBackend backend{service.endpoint()};
    PublicNewsCache cache = PublicNewsCache::forServer(QUrl(service.origin()));
};

TEST_F(MaterialScreenTest, APublicationFromALinkIsReadSavedAndShownInFull) {
    service.answer(materialPath(1), article(1));
    service.answer("/v1/news", newsPage(0, 3, 3));
    service.answer("/v1/news-feedback", {{"items", Json::array()}});
    MaterialScreen* screen = openMaterial({.id = publicationId(1)});
    ASSERT_TRUE(shown(screen));
    EXPECT_FALSE(screen->failure());
    // No saved date means that the text came from the service and not from the cache.
    EXPECT_FALSE(screen->savedAt());
    settle();
    EXPECT_EQ(qobject_cast<engine::Text*>(visible("materialTitle"))->text(), "Выпуск 1");
    EXPECT_TRUE(visible("newsReading"));
    EXPECT_TRUE(visible("materialCopy"));
    const QRect summary = rectIn(*window, visible("materialSummary"));
    // QRect::bottom() is the last row inside the rectangle, hence the added 1. A summary with its
    // top at 100 and a height of 40 has its bottom at 139, so the tools must start at 139 + 1 + 20
    // = 160.
    EXPECT_EQ(rectIn(*window, visible("newsReadingTools")).top(), summary.bottom() + 1 + 20)
        << "20 pixels from the summary to the reading tools";
    // A link with a UUID fetches the index, so that the page turns to its neighbours.
    ASSERT_TRUE(waitUntil([&] { return screen->feed().size() == 3; }));
    EXPECT_EQ(screen->turnIds(),
              QStringList({publicationId(0), publicationId(1), publicationId(2)}));
    // The text may be on the page before it is written to the cache, so the cache is asked again
    // until the text is there.
    ASSERT_TRUE(waitUntil([&] { return await(cache.text(publicationId(1))).has_value(); }));
    saveScreenshot("material_publication", *window);
}

TEST_F(MaterialScreenTest, ANewsTitleFollowsTheWindowAcrossItsCompactWidth) {
    service.answer(materialPath(1), article(1));
    service.answer("/v1/news-feedback", {{"items", Json::array()}});
    MaterialScreen* screen =
        openMaterial({.id = publicationId(1), .feedItems = {publicationItem(1)}});
    ASSERT_TRUE(shown(screen));
    settle();
    // The title is looked up at each call, so the check still holds if a resize puts a new widget
    // in its place.
    const auto titleSize = [this] {
        return qobject_cast<engine::Text*>(visible("materialTitle"))->textStyle().size;
    };
    const qreal large = engine::textTheme().headlineMedium.size;
    const qreal compact = engine::textTheme().titleLarge.size;
    // The widths are ordered so that each step crosses the limit and changes the expected size; a
    // title that kept its old style would fail at once. The limit itself lies between 359, still
    // compact, and 360, already large.
    for (const auto& [width, size] :
         {std::pair(1280, large), {359, compact}, {360, large}, {340, compact}, {700, large}}) {
        resize(width);
        EXPECT_EQ(titleSize(), size) << width;
    }
}

// Percent encoding turns "x/../shops" into "x%2F..%2Fshops" and "a?b" into "a%3Fb". A slash in the
// id thus starts no new segment and a question mark starts no query.
TEST_F(MaterialScreenTest, AnIdThatIsNoPublicationIdStaysOneSegmentOfThePath) {
    for (const QString id : {"x/../shops", "a?b", "../../me"}) {
        service.calls.clear();
        MaterialScreen* screen = openMaterial({.id = id});
        ASSERT_TRUE(shown(screen));
        const QByteArray encoded = "/v1/material/" + QUrl::toPercentEncoding(id);
        EXPECT_EQ(calls(encoded), 1) << id.toStdString();
        // Requests outside the material path are let through here, because the page may fetch
        // other things as well. Under that path nothing but the encoded id may appear.
        for (const ServiceCall& call : service.calls) {
            EXPECT_TRUE(call.path() == encoded || !call.path().startsWith("/v1/material"))
                << call.target.toStdString();
        }
        EXPECT_EQ(calls("/v1/shops"), 0);
        EXPECT_EQ(calls("/v1/me"), 0);
        TearDown();
    }
}

TEST_F(MaterialScreenTest, ALocalRefusalNeverRemovesTheSavedText) {
    // Each case pairs an id with what the cache holds and what the service says. The ids "..", "."
    // and "" have no status because they are settled without a request: ".." still shows its saved
    // text, while the other two have nothing saved and end in a failure.
    struct Case {
        QString id;
        bool saved;
        /// The service's answer; none where the id never reaches it.
        std::optional<int> status;
        bool savedShown;
    };
    for (const Case& c : std::initializer_list<Case>{{"..", true, std::nullopt, true},
                                                     {".", false, std::nullopt, false},
                                                     {"", false, std::nullopt, false},
                                                     {"legacy-7", true, 503, true},
                                                     {"legacy-7", true, 200, false}}) {
        SCOPED_TRACE(testing::Message() << c.id.toStdString() << " " << c.status.value_or(0));
        // An earlier round may have saved a text, and a case without one must start from an empty
        // cache.
        await(cache.clear());
        service.calls.clear();
        if (c.saved)
            saveText(c.id);
        const QByteArray path = "/v1/material/" + c.id.toUtf8();
        if (c.status == 200) {
            Json record = article(1);
            // The record must carry the id that was asked for; article(1) would answer with that
            // of publication 1.
            record["id"] = c.id;
            service.answer(path, record);
        } else if (c.status) {
            service.answer(path, {{"error", "Сервис на обслуживании"}}, *c.status);
        }
        MaterialScreen* screen = openMaterial({.id = c.id, .feedItems = {publicationItem(1)}});
        // An id refused on the spot makes no request, so waiting for one would run until the time
        // limit.
        if (c.status) {
            ASSERT_TRUE(waitUntil([&] { return calls(path) > 0; }));
        }
        ASSERT_TRUE(shown(screen));
        settle();
        EXPECT_EQ(calls(path), c.status ? 1 : 0);
        // With "legacy-7" saved, a 503 leaves the saved text on the page together with its date. A
        // 200 puts the live text there, so no date is left although the cache still holds a text.
        EXPECT_EQ(screen->savedAt().has_value(), c.savedShown);
        // A failure is expected just where there is neither a saved text nor an answer. For ".",
        // with false and no status, that gives unavailable; for "legacy-7" it gives none.
        EXPECT_EQ(screen->failure(),
                  c.saved || c.status ? std::nullopt : std::optional(MaterialScreen::unavailable));
        EXPECT_EQ(await(cache.text(c.id)).has_value(), c.saved) << "the saved text stays";
        TearDown();
    }
}

TEST_F(MaterialScreenTest, ALibraryIdIsSentAsOneEncodedSegment) {
    ASSERT_NO_FATAL_FAILURE(openMaterial({.id = "x/../shops", .library = true}));
    // Signed out: the client refuses before anything is sent.
    MaterialScreen* screen = qobject_cast<MaterialScreen*>(visible("materialScreen"));
    ASSERT_TRUE(shown(screen));
    EXPECT_EQ(screen->failure(), "Войдите в аккаунт");
    EXPECT_EQ(calls("/v1/shops"), 0);
}

TEST_F(MaterialScreenTest, ALibraryIdThatWouldLeaveItsSegmentIsRefusedUnsent) {
    // Signed in first, so that the refusal comes from the id. Signed out, the page would fail
    // earlier for want of an account.
    ASSERT_NO_FATAL_FAILURE(signIn("anna"));
    // Percent encoding cannot help with these ids. Dots are left as they are, so "." and ".."
    // would still be read as steps in the path, and an empty id would leave no segment.
    for (const QString& id : {QString(), QString("."), QString("..")}) {
        service.calls.clear();
        MaterialScreen* screen = openMaterial({.id = id, .library = true});
        ASSERT_TRUE(shown(screen));
        EXPECT_EQ(screen->failure(), "Не удалось открыть материал: его адрес неверен");
        for (const ServiceCall& call : service.calls)
            EXPECT_FALSE(call.path().startsWith("/v1/material")) << call.target.toStdString();
        TearDown();
    }
}

TEST_F(MaterialScreenTest, OfflineTheSavedTextStandsInOrTheFailureIsShown) {
    struct Case {
        const char* name;
        bool saved;
        bool savedFeed;
        std::optional<QString> failure;
    };
    // The same words as in the 503 answer below: a page opened from a live feed passes on the
    // service's own message, while one from the saved feed says that the text was not saved.
    const QString unreachable = "Сервис на обслуживании";
    for (const Case& c : std::initializer_list<Case>{
             {"saved, from the saved feed", true, true, std::nullopt},
             {"saved, from a live feed", true, false, std::nullopt},
             {"nothing saved, from the saved feed", false, true, MaterialScreen::notSaved},
             {"nothing saved, from a live feed", false, false, unreachable}}) {
        SCOPED_TRACE(c.name);
        await(cache.clear());
        if (c.saved)
            saveText(1);
        service.answer(materialPath(1), {{"error", "Сервис на обслуживании"}}, 503);
        MaterialScreen* screen = openMaterial(
            {.id = publicationId(1), .savedFeed = c.savedFeed, .feedItems = {publicationItem(1)}});
        ASSERT_TRUE(waitUntil([&] { return calls(materialPath(1)) > 0; }));
        // The request is awaited first and the outcome second. A saved text can stand on the page
        // before the answer is in, so seeing a material does not yet prove that the service was
        // asked.
        ASSERT_TRUE(waitUntil([&] {
            return screen->failure() || (screen->material().has_value() && calls(materialPath(1)));
        }));
        settle();
        EXPECT_EQ(screen->failure(), c.failure);
        if (c.saved) {
            EXPECT_TRUE(screen->savedAt());
            EXPECT_TRUE(visible("materialSavedAt"));
            EXPECT_EQ(screen->material()->body(), "Сохранённый абзац.");
            saveScreenshot("material_saved", *window);
        }
        // The next round waits for a call to this same path. Calls left from this round would
        // satisfy that wait before its page had asked for anything.
        service.calls.clear();
        TearDown();
    }
}

// A saved text goes when the service says that the publication is gone or is something else. An
// error page from something in between says nothing about the publication, so the text must
// outlive it.
TEST_F(MaterialScreenTest, OnlyTheServiceItselfWithdrawsTheSavedText) {
    struct Case {
        const char* name;
        std::function<void(const ServiceCall&)> answer;
        bool kept;
    };
    // Status and format both differ: a 404 in JSON and a 200 whose kind is "library" remove the
    // text, and a 403 in HTML keeps it and shows it with its date.
    for (const Case& c : std::initializer_list<Case>{
             {"the service's 404",
              [](const ServiceCall& call) {
                  call.respond(404, "application/json", R"({"error":"Нет такой новости"})");
              },
              false},
             {"another kind of record",
              [](const ServiceCall& call) {
                  Json record = article(1);
                  record["kind"] = "library";
                  call.respond(200, "application/json", encodeJsonUtf8(record));
              },
              false},
             {"a proxy's refusal",
              [](const ServiceCall& call) {
                  call.respond(403, "text/html", "<html>Доступ запрещён</html>");
              },
              true}}) {
        SCOPED_TRACE(c.name);
        // Saved anew in each round, since the rounds before the last one end with the text
        // removed.
        saveText(1);
        service.handle(materialPath(1), c.answer);
        MaterialScreen* screen = openMaterial({.id = publicationId(1)});
        ASSERT_TRUE(waitUntil([&] { return calls(materialPath(1)) > 0; }));
        ASSERT_TRUE(shown(screen));
        settle();
        EXPECT_EQ(await(cache.text(publicationId(1))).has_value(), c.kept);
        EXPECT_EQ(screen->savedAt().has_value(), c.kept);
        // The name is wrapped in std::string because two plain character pointers would be
        // compared by address.
        if (!c.kept && std::string(c.name) == "another kind of record") {
            EXPECT_EQ(screen->failure(), MaterialScreen::unavailable);
        }
        service.calls.clear();
        TearDown();
    }
}

TEST_F(MaterialScreenTest, OnlyTheNewestOfTwoReadsIsShown) {
    // Held requests wait until the test answers them, which lets it choose the moment at which
    // each answer arrives.
    service.hold(materialPath(1));
    MaterialScreen* screen =
        openMaterial({.id = publicationId(1), .feedItems = {publicationItem(1)}});
    const ServiceCall first = service.awaitCall();
    // The second read starts while the first is still unanswered. Both ask for the same id, so the
    // page cannot tell the answers apart by id and has to know which read is the newer.
    screen->load();
    Json older = article(1);
    older["title"] = "Старый ответ";
    first.respond(200, "application/json", encodeJsonUtf8(older));
    const ServiceCall second = service.awaitCall(2);
    // A page that took the older answer would hold "Старый ответ" as its title by now.
    EXPECT_FALSE(screen->material().has_value()) << "the older answer is dropped";
    second.respond(200, "application/json", encodeJsonUtf8(article(1)));
    ASSERT_TRUE(shown(screen));
    EXPECT_EQ(screen->material()->title(), "Выпуск 1");
}

TEST_F(MaterialScreenTest, OnlyAWindowThatWasHiddenReloadsWhenItComesBack) {
    service.answer(materialPath(1), article(1));
    MaterialScreen* screen =
        openMaterial({.id = publicationId(1), .feedItems = {publicationItem(1)}});
    ASSERT_TRUE(shown(screen));
    auto& lifecycle = engine::Lifecycle::instance();
    // Gives the lifecycle a known starting state. Whatever this first report sets off is over
    // before the calls are counted, so the count below is a fair base.
    lifecycle.report(LifecycleState::resumed);
    settle();
    const int before = calls(materialPath(1));
    lifecycle.report(LifecycleState::inactive);
    lifecycle.report(LifecycleState::resumed);
    settle();
    EXPECT_EQ(calls(materialPath(1)), before) << "a focus change reloads nothing";
    // The same sequence as before with hidden in the middle. That one state makes the difference
    // between no request and exactly one more.
    lifecycle.report(LifecycleState::inactive);
    lifecycle.report(LifecycleState::hidden);
    lifecycle.report(LifecycleState::resumed);
    ASSERT_TRUE(waitUntil([&] { return calls(materialPath(1)) == before + 1; }));
}

TEST_F(MaterialScreenTest, ALibraryMaterialFollowsTheAccount) {
    // Losing the account or changing to another one takes the reader away and leaves
    // accountChanged. A refresh that returns the same account keeps the reader and reports no
    // failure.
    struct Case {
        const char* name;
        std::function<void()> change;
        std::optional<QString> failure;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"signed out",
              [&] {
                  service.answer("/v1/logout", Json::object());
                  await(backend.logout());
              },
              MaterialScreen::accountChanged},
             {"another account", [&] { signIn("boris"); }, MaterialScreen::accountChanged},
             {"the account refreshed", [&] { await(backend.refreshAccount()); }, std::nullopt}}) {
        SCOPED_TRACE(c.name);
        // The rounds before this may have ended signed out or as "boris", so each one signs in
        // again. This also sets the account answer to "anna", which the refresh case relies on.
        ASSERT_NO_FATAL_FAILURE(signIn("anna"));
        Json material = {{"id", "m-1"}, {"title", "Сон"}, {"body", "Текст статьи."}};
        service.answer("/v1/material/m-1", material);
        MaterialScreen* screen = openMaterial({.id = "m-1", .library = true});
        ASSERT_TRUE(reader(screen));
        // Taken after the reader is ready, so the comparison covers just what the change of
        // account sets off.
        const int reads = calls("/v1/material/m-1");
        c.change();
        settle();
        EXPECT_EQ(screen->failure(), c.failure);
        EXPECT_EQ(screen->reader() != nullptr, !c.failure);
        EXPECT_EQ(calls("/v1/material/m-1"), reads) << "the material is not read again";
        TearDown();
    }
    // Opened signed out, then signed in: the page asks to open the material again.
    service.answer("/v1/logout", Json::object());
    // The last round left "anna" signed in. The page must open without an account for the sign-in
    // to be what changes it.
    await(backend.logout());
    MaterialScreen* screen = openMaterial({.id = "m-1", .library = true});
    ASSERT_TRUE(shown(screen));
    EXPECT_EQ(screen->failure(), "Войдите в аккаунт");
    ASSERT_NO_FATAL_FAILURE(signIn("anna"));
    settle();
    EXPECT_EQ(screen->failure(), MaterialScreen::sessionRenewed);
}

TEST_F(MaterialScreenTest, ALibraryMaterialIsReadInTheArticleReaderUnderItsHeading) {
    ASSERT_NO_FATAL_FAILURE(signIn("anna"));
    // Both entries share category and topic, and m-2 then appears as a related material on the
    // page of m-1.
    const QList<CatalogMaterial> materials = {
        {.id = "m-1",
         .title = "Сон и восстановление",
         .category = "Восстановление",
         .topic = "Сон"},
        {.id = "m-2", .title = "Дневной сон", .category = "Восстановление", .topic = "Сон"}};
    service.answer("/v1/material/m-1",
                   {{"id", "m-1"},
                    {"title", "Сон и восстановление"},
                    {"body", "Сон нужен мышцам.\n\nВо сне восстанавливаются запасы гликогена."}});
    service.answer("/v1/material/m-2",
                   {{"id", "m-2"}, {"title", "Дневной сон"}, {"body", "Текст."}});
    MaterialScreen* screen = openMaterial({.id = "m-1", .library = true, .materials = materials});
    ArticleReadingPlace* place = reader(screen);
    ASSERT_TRUE(place);
    EXPECT_EQ(textOf("materialTitle"), "Сон и восстановление");
    EXPECT_TRUE(place->isAncestorOf(visible("materialTitle"))) << "the title heads the reader";
    EXPECT_FALSE(visible("materialRefresh")) << "the reader's bar stands in for the plain one";
    EXPECT_TRUE(visible("related-m-2"));
    saveScreenshot("material_library", *window);

    // The reader's refresh reads the material again into a new reader.
    const int reads = calls("/v1/material/m-1");
    screen->load();
    ASSERT_TRUE(waitUntil([&] { return calls("/v1/material/m-1") == reads + 1; }));
    ASSERT_TRUE(reader(screen));

    // Counts covered pages as well as the one in front, since a page under another stays a child
    // of the window.
    const auto pages = [&] { return window->findChildren<MaterialScreen*>().size(); };
    tap("related-m-2");
    ASSERT_TRUE(waitUntil([&] { return pages() == 2; }));
    EXPECT_FALSE(screen->material().has_value()) << "this page holds no text meanwhile";
    // Called directly, because the covered page has nothing left to tap. One related page is
    // already open from it, so this request must not add another.
    screen->openRelated(materials[1]);
    settle();
    EXPECT_EQ(pages(), 2) << "a second related material is ignored";
    auto* related = qobject_cast<MaterialScreen*>(visible("materialScreen"));
    ASSERT_TRUE(related && related->library());
    EXPECT_EQ(related->id(), "m-2");
    ASSERT_TRUE(reader(related));
    navigator().maybePop();
    // The page gave up its text when the related one opened, so coming back has to read it again.
    // Starting from one read, the refresh makes two and this return three.
    ASSERT_TRUE(waitUntil([&] { return calls("/v1/material/m-1") == reads + 2; }));
    ASSERT_TRUE(reader(screen));
}

TEST_F(MaterialScreenTest, ARelatedMaterialThatCannotBeOpenedLeavesThisOneReadable) {
    ASSERT_NO_FATAL_FAILURE(signIn("anna"));
    const QList<CatalogMaterial> materials = {
        {.id = "m-1", .title = "Сон", .category = "Восстановление", .topic = "Сон"},
        {.id = "m-2", .title = "Дневной сон", .category = "Восстановление", .topic = "Сон"}};
    service.answer("/v1/material/m-1", {{"id", "m-1"}, {"title", "Сон"}, {"body", "Текст."}});
    service.answer("/v1/material/m-2",
                   {{"id", "m-2"}, {"title", "Дневной сон"}, {"body", "Текст."}});
    MaterialScreen* screen = openMaterial({.id = "m-1", .library = true, .materials = materials});
    ASSERT_TRUE(reader(screen));
    const int reads = calls("/v1/material/m-1");
    {
        // Both objects live for this block alone. At its end the theme is restored, so the tap
        // after the block can open a page.
        const ReportedFailures reported;
        const ScopedFailingPages failing;
        tap("related-m-2");
        // The text was released before the push was tried. When the push fails the page has to
        // fetch it once more, or the reader would be left with nothing to read.
        ASSERT_TRUE(waitUntil([&] { return calls("/v1/material/m-1") == reads + 1; }))
            << "the page reads its own material again";
        ASSERT_TRUE(reader(screen));
        // A fatal check, because front() on an empty list is undefined.
        ASSERT_EQ(reported.messages.size(), 1u);
        EXPECT_EQ(reported.messages.front(), "Страница не открылась")
            << "and passes the failure on";
    }
    tap("related-m-2");
    ASSERT_TRUE(waitUntil([&] { return window->findChildren<MaterialScreen*>().size() == 2; }))
        << "a related material opens once pages open again";
}

TEST_F(MaterialScreenTest, TheLibraryReaderIsAPageOfReadingWidthAtTheLeftOfTheBand) {
    ASSERT_NO_FATAL_FAILURE(signIn("anna"));
    QString body;
    for (int i = 0; i < 12; ++i)
        body +=
            "Сон нужен мышцам: во сне восстанавливаются запасы гликогена и идёт синтез белка.\n\n";
    service.answer(
        "/v1/material/m-1",
        {{"id", "m-1"}, {"title", "Сон и восстановление"}, {"body", body.toStdString()}});
    MaterialScreen* screen = openMaterial({.id = "m-1", .library = true});
    ASSERT_TRUE(reader(screen));
    // Left edge and width follow from the margins: (1280 - 1000) / 2 = 140 for the centred band,
    // 700 - 2 × 24 = 652 and 360 - 2 × 16 = 328. At 1280 the text takes 760 of the band's 1000.
    // The zeros for top and height are not compared.
    const struct {
        int width;
        QRect title;
    } cases[] = {
        // The band of the other pages is 1000 wide and centred; the page stands at its left.
        {1280, {140, 0, 760, 0}},
        {700, {24, 0, 652, 0}},
        {360, {16, 0, 328, 0}},
    };
    for (const auto& [width, expected] : cases) {
        resize(width);
        saveScreenshot("material_library_" + QString::number(width), *window);
        const QRect title = rectIn(*window, visible("materialTitle"));
        EXPECT_EQ(title.left(), expected.left()) << width;
        EXPECT_EQ(title.width(), expected.width()) << width;
        QWidget* note = visible("articleNote");
        ASSERT_TRUE(note);
        // The note must start at the same left edge as the title, so a margin added to one of them
        // shows up here.
        EXPECT_EQ(rectIn(*window, note).left(), expected.left()) << width << ": one left edge";
    }
}

TEST_F(MaterialScreenTest, ReadingAloudStopsWhenAnotherPageOrALinkOpens) {
    // The held voice replaces the platform's for the length of this test. It goes on reading until
    // it is stopped, so an empty current proves that something stopped it.
    platform::ScopedService<platform::SpeechVoice, HeldVoice> voice;
    ScopedFakeUrlOpener opener;
    Json withVideo = article(1);
    // A url in the record is what puts the video on the page, which a later step taps.
    withVideo["url"] = "https://video.example/watch/1";
    service.answer(materialPath(1), withVideo);
    service.answer(materialPath(2), article(2));
    MaterialScreen* screen = openMaterial(
        {.id = publicationId(1), .feedItems = {publicationItem(1), publicationItem(2)}});
    ASSERT_TRUE(shown(screen));
    settle();
    // A QPointer, because the button goes with its page. It turns null then, and stopped() counts
    // that as no longer speaking.
    QPointer<NewsSpeechButton> button = dynamic_cast<NewsSpeechButton*>(visible("newsSpeech"));
    ASSERT_TRUE(button);
    EXPECT_EQ(button->controller().fragments().first(), "Выпуск 1");
    const auto start = [&] {
        // The button is looked up again before each start: after another publication has opened,
        // the visible one belongs to the new page.
        button = dynamic_cast<NewsSpeechButton*>(visible("newsSpeech"));
        tap("newsSpeechToggle");
        return button && waitUntil([&] { return !voice->current.isEmpty(); });
    };
    // Asks both sides, the voice and the button's controller, so a button that still shows a
    // reading after the voice fell silent would fail.
    const auto stopped = [&] {
        return waitUntil([&] { return voice->current.isEmpty(); })
               && (!button || !button->controller().speaking());
    };

    ASSERT_TRUE(start());
    screen->openNewsLink("https://example.org/article");
    EXPECT_TRUE(stopped()) << "a link";
    // The opener keeps its requests for the whole test, so the link makes one and the video below
    // makes two.
    ASSERT_TRUE(waitUntil([&] { return opener->requests.size() == 1; }));

    ASSERT_TRUE(start());
    tap("materialVideo");
    EXPECT_TRUE(stopped()) << "a video";
    ASSERT_TRUE(waitUntil([&] { return opener->requests.size() == 2; }));
    EXPECT_EQ(opener->requests.back(), QUrl("https://video.example/watch/1"));

    ASSERT_TRUE(start());
    // Leaving the front is enough to stop the reading, whereas reloading the text takes a window
    // that was hidden. The resumed report afterwards brings the window back for the next start.
    engine::Lifecycle::instance().report(LifecycleState::inactive);
    EXPECT_TRUE(stopped()) << "the window left the front";
    engine::Lifecycle::instance().report(LifecycleState::resumed);

    ASSERT_TRUE(start());
    screen->openPublic(publicationId(2));
    EXPECT_TRUE(stopped()) << "another publication";
    ASSERT_TRUE(waitUntil([&] { return window->findChildren<MaterialScreen*>().size() == 2; }));
    auto* next = qobject_cast<MaterialScreen*>(visible("materialScreen"));
    ASSERT_TRUE(next && shown(next));
    settle();

    ASSERT_TRUE(start());
    // The voice stays at the fragment it was given first, and that is the title, so the last text
    // spoken names the page that is being read.
    EXPECT_EQ(voice->spoken.last(), "Выпуск 2");
    navigator().maybePop();
    EXPECT_TRUE(stopped()) << "leaving the page";
    // Leaving the page must also clear the controller shared by the pages, so that it does not
    // point to a reading that has ended.
    EXPECT_EQ(NewsSpeechController::active(), nullptr);
}

TEST_F(MaterialScreenTest, TheHeadingUsesTheCardsFormatsAndSharingShowsTheCard) {
    ScopedFakeShare share;
    service.answer(materialPath(1), article(1));
    service.answer("/v1/news-feedback", {{"items", Json::array()}});
    MaterialScreen* screen =
        openMaterial({.id = publicationId(1), .feedItems = {publicationItem(1)}});
    ASSERT_TRUE(shown(screen));
    // Binds the share action to this navigator before the tap below, which relies on it to show
    // the card.
    NewsActions::bindShare(navigator(), showPublicationCard);
    settle();
    // The expected text comes from the same helpers as on the cards, so it holds in whatever time
    // zone the test runs.
    EXPECT_EQ(textOf("materialMetadata"),
              publicationMetadata("Питание", instant("2026-12-20T09:00:00Z")));
    EXPECT_TRUE(
        textOf("materialMetadata").endsWith(newsLocalDateTime(instant("2026-12-20T09:00:00Z"))));
    tap("newsShare");
    ASSERT_TRUE(waitUntil([&] { return visible("newsShareDialog") != nullptr; }));
    // The dialog and the card inside it are awaited one after the other, since the card may take
    // longer to appear.
    ASSERT_TRUE(waitUntil([&] { return visible("newsCard") != nullptr; }));
    settle();
    saveScreenshot("material_share_card", *window);
    tap("closeNewsShare");
    settle();
    EXPECT_FALSE(visible("newsShareDialog"));
}

TEST_F(MaterialScreenTest, AReactionAndAVoteShowOnlyWhatTheServiceConfirmed) {
    const QString id = publicationId(1);
    Json stats = {{"id", id},
                  {"reactions", {{"fire", 2}}},
                  {"pollId", "p1"},
                  {"question", "Что дальше?"},
                  {"options", {"Сон", "Еда"}},
                  {"votes", {1, 1}}};
    ASSERT_NO_FATAL_FAILURE(openWithStats(stats));
    ASSERT_TRUE(visible("newsReaction_fire"));

    // Takes the place of the answer that openWithStats() scripted for this path, so the reaction
    // stays unanswered while the page is checked.
    service.hold("/v1/news-feedback");
    // The page has made requests already. Counting them first makes before + 1 the number of the
    // request that the tap sends.
    const std::size_t before = service.calls.size();
    tap("newsReaction_fire");
    const ServiceCall call = service.awaitCall(before + 1);
    EXPECT_EQ(decodeJson(call.body)["kind"], "reaction");
    EXPECT_TRUE(qobject_cast<NewsFeedback*>(visible("newsFeedback"))->busy());
    EXPECT_FALSE(NewsReader::of(backend)->stats(id)->reaction) << "nothing before the answer";
    // The answer raises "fire" from 2 to 3 and marks it as the reader's own. It comes as a single
    // "item", unlike the list of "items" that the page reads when it opens.
    Json confirmed = stats;
    confirmed["reaction"] = "fire";
    confirmed["reactions"]["fire"] = 3;
    call.respond(200, "application/json", encodeJsonUtf8(Json{{"item", confirmed}}));
    ASSERT_TRUE(
        waitUntil([&] { return NewsReader::of(backend)->stats(id)->reaction.has_value(); }));
    settle();
    // The tooltip now offers to take the reaction back, which shows that the button follows the
    // confirmed state.
    EXPECT_EQ(visible("newsReaction_fire")->toolTip(), "Убрать реакцию «Огонь»");
    saveScreenshot("material_feedback", *window);
}

TEST_F(MaterialScreenTest, AVoteShowsItsResultOnlyOnceTheServiceCountedIt) {
    const QString id = publicationId(1);
    Json stats = {{"id", id},
                  {"pollId", "p1"},
                  {"question", "Что дальше?"},
                  {"options", {"Сон", "Еда"}},
                  {"votes", {1, 1}}};
    ASSERT_NO_FATAL_FAILURE(openWithStats(stats));
    // The poll options share one object name, so they are collected as a list, and hidden ones are
    // left out. The list is built at each call because an answer can replace the widgets.
    const auto options = [&] {
        QList<QWidget*> shown;
        for (QWidget* option : window->findChildren<QWidget*>("newsPollOption"))
            if (option->isVisible())
                shown << option;
        return shown;
    };
    ASSERT_EQ(options().size(), 2);

    // A refusal changes nothing and says so.
    service.answer("/v1/news-feedback", {{"error", "Опрос закрыт"}}, 409);
    click(options()[1]);
    ASSERT_TRUE(waitUntil([&] { return snackBar() == "Опрос закрыт"; }));
    settle();
    EXPECT_EQ(options().size(), 2);
    EXPECT_FALSE(NewsReader::of(backend)->stats(id)->vote);

    service.hold("/v1/news-feedback");
    const std::size_t before = service.calls.size();
    click(options()[1]);
    const ServiceCall call = service.awaitCall(before + 1);
    const Json sent = decodeJson(call.body);
    EXPECT_EQ(sent["kind"], "vote");
    // The vote is sent as the option's index in text form, counted from zero, so the second option
    // is "1".
    EXPECT_EQ(sent["value"], "1");
    EXPECT_EQ(sent["pollId"], "p1");
    settle();
    EXPECT_FALSE(visible("newsPollShare")) << "no result before the answer";
    Json counted = stats;
    // The service counts the vote for option 1: {1, 1} becomes {1, 2}, which makes the total of 3
    // checked below. The options then give way to the shares.
    counted["vote"] = 1;
    counted["votes"] = {1, 2};
    call.respond(200, "application/json", encodeJsonUtf8(Json{{"item", counted}}));
    ASSERT_TRUE(waitUntil([&] { return NewsReader::of(backend)->stats(id)->vote.has_value(); }));
    settle();
    EXPECT_TRUE(visible("newsPollShare"));
    EXPECT_TRUE(options().isEmpty());
    EXPECT_EQ(textOf("newsPollTotal"), "Всего голосов · 3");
}

TEST_F(MaterialScreenTest, TheVideoStandsInPlaceOfTheCoverAndOnlyALiveCoverZooms) {
    struct Case {
        const char* name;
        bool library;
        // Changes laid over the base record: a value replaces or adds a key and null removes it.
        Json extra;
        QStringList shown;
        QStringList hidden;
        const char* screenshot = nullptr;
    };
    const Json image = "/v1/media/cover.jpg";
    const Json link = "https://video.example/watch/1";
    // With both an image and a url, a news page shows the video and drops the cover along with its
    // zoom. A library material plays its video when hasHostedVideo is set; with a plain link it
    // says that the video is unavailable.
    for (const Case& c : std::initializer_list<Case>{
             {"news with a cover", false, {{"image", image}}, {"newsZoom"}, {"materialVideo"}},
             {"news with a video and a cover",
              false,
              {{"image", image}, {"url", link}},
              {"materialVideo"},
              {"newsZoom", "materialCover"},
              "material_video"},
             {"news without a body", false, {{"body", nullptr}}, {}, {"materialCopy"}},
             {"news with an outside player link",
              false,
              {{"image", image}, {"url", "https://vk.com/video-12345_678"}},
              {"articlePlayer", "materialVideo"},
              {"newsZoom", "materialCover"},
              "material_outside_video"},
             {"library with a plain video link",
              true,
              {{"url", link}},
              {"materialVideoUnavailable"},
              {"materialVideo", "articlePlayer"}},
             {"library with its own video",
              true,
              {{"hasHostedVideo", true}, {"url", link}, {"image", image}},
              {"articlePlayer", "materialVideo"},
              {"materialVideoUnavailable", "materialCover"},
              "material_library_video"}}) {
        SCOPED_TRACE(c.name);
        Json record =
            c.library ? Json{{"id", "m-1"}, {"title", "Статья"}, {"body", "Текст."}} : article(1);
        for (const auto& [key, value] : c.extra.items()) {
            // {"body", nullptr} takes the body out of the record entirely, and the copy button
            // goes with it.
            if (value.is_null())
                record.erase(key);
            else
                record[key] = value;
        }
        if (c.library) {
            service.answer("/v1/auth/login", signInAnswer("anna"));
            service.answer("/v1/me", {{"account", signInAnswer("anna")["account"]}});
            ASSERT_FALSE(
                await(backend.authenticate(AuthAction::login, "anna", "secret-1", {}, {})));
        }
        service.answer(c.library ? "/v1/material/m-1" : materialPath(1), record);
        MaterialScreen* screen = openMaterial({.id = c.library ? "m-1" : publicationId(1),
                                               .library = c.library,
                                               .feedItems = {publicationItem(1)}});
        ASSERT_TRUE(shown(screen));
        // A library page also has to finish building its reader, because the widgets checked below
        // stand inside or beside it.
        if (c.library) {
            ASSERT_TRUE(reader(screen));
        }
        settle();
        for (const QString& key : c.shown)
            EXPECT_TRUE(visible(key)) << key.toStdString();
        for (const QString& key : c.hidden)
            EXPECT_FALSE(visible(key)) << key.toStdString();
        if (c.screenshot)
            saveScreenshot(c.screenshot, *window);
        TearDown();
    }
}

TEST_F(MaterialScreenTest, AnotherPublicationOfTheFeedOpensOverOrInPlaceOfThisOne) {
    for (int n : {1, 2})
        service.answer(materialPath(n), article(n));
    MaterialScreen* screen = openMaterial(
        {.id = publicationId(1), .feedItems = {publicationItem(1), publicationItem(2)}});
    ASSERT_TRUE(shown(screen));
    const auto pages = [&] { return window->findChildren<MaterialScreen*>().size(); };
    screen->openPublic(publicationId(1));
    screen->openPublic(publicationId(7));
    settle();
    EXPECT_EQ(pages(), 1) << "neither the shown id nor one outside the feed opens";
    screen->openPublic(publicationId(2));
    settle();
    EXPECT_EQ(pages(), 2);
    auto* next = qobject_cast<MaterialScreen*>(visible("materialScreen"));
    ASSERT_TRUE(next);
    EXPECT_EQ(next->id(), publicationId(2));
    ASSERT_TRUE(shown(next));
    // The second argument replaces the page instead of covering it: pages 1 and 2 become 1 and 1.
    // Publication 1 may open although it also lies underneath, because what counts is the id shown
    // by the page that is asked.
    next->openPublic(publicationId(1), true);
    settle();
    EXPECT_EQ(pages(), 2) << "the turned page takes the place of the one it left";
    // Looked up again, since the page that next pointed to has been replaced.
    EXPECT_EQ(qobject_cast<MaterialScreen*>(visible("materialScreen"))->id(), publicationId(1));
}

// With 1 as the second argument the change from two columns to four lies at 280, where four tiles
// of 65.5 fill 262 of the width, and 96 is the size reached just below it. With 2, the width of
// 559 still gives two columns and a very wide row stops at 192, twice 96.
TEST(NewsFeedbackLayout, TilesAndSharesFollowTheWidthAndTheVotes) {
    EXPECT_EQ(NewsFeedback::tileLayout(279, 1), std::make_pair(2, 96.0));
    EXPECT_EQ(NewsFeedback::tileLayout(280, 1), std::make_pair(4, 65.5));
    EXPECT_EQ(NewsFeedback::tileLayout(2000, 2).second, 192.0);
    EXPECT_EQ(NewsFeedback::tileLayout(559, 2).first, 2);
    // Shares are whole numbers and are not stretched to add up to 100: three equal votes give 33
    // each, 99 together. Without votes the result is zeros, not a division by zero.
    EXPECT_EQ(NewsFeedback::percentages({1, 1, 1}), std::vector<int>({33, 33, 33}));
    EXPECT_EQ(NewsFeedback::percentages({0, 0}), std::vector<int>({0, 0}));
    EXPECT_EQ(NewsFeedback::percentages({1, 0}), std::vector<int>({100, 0}));
}

} // namespace
} // namespace veltram::test

namespace veltram::test {
namespace {

class NewsQuizTest : public FormFixture {
protected:
    QString progress() const {
        return qobject_cast<engine::Text*>(visible("newsQuizProgress"))->text();
    }
    // Picks by position among the visible options, so those of another question that is hidden do
    // not shift the index. The size is asserted before the list is indexed.
    void choose(int option) const {
        QList<QWidget*> options;
        for (QWidget* widget : window->findChildren<QWidget*>("newsQuizOption"))
            if (widget->isVisible())
                options << widget;
        ASSERT_GT(options.size(), option);
        click(options[option]);
        settle();
    }
};

TEST_F(NewsQuizTest, AQuizGoesQuestionByQuestionToTheResultAndStartsAgain) {
    NewsConnections connections;
    connections.quiz = {{.correct = 1,
                         .explanation = "Белок строит мышцы.",
                         .options = {"Сахар", "Белок"},
                         .question = "Что строит мышцы?"},
                        {.correct = 0,
                         .explanation = "Сон восстанавливает.",
                         .options = {"Сон", "Кофе"},
                         .question = "Что восстанавливает?"}};
    openPage([connections](QWidget*) { return new NewsExtras(connections, {}, {}); });
    EXPECT_EQ(progress(), "Вопрос 1 из 2");
    EXPECT_FALSE(visible("newsQuizConfirm")->isEnabled()) << "nothing chosen yet";
    // The second choice replaces the first while nothing is confirmed. The right answer here is 1,
    // so the result of 1 out of 2 at the end also proves that the first pick was dropped.
    choose(0);
    choose(1);
    ASSERT_TRUE(visible("newsQuizConfirm")->isEnabled());
    tap("newsQuizConfirm");
    EXPECT_EQ(progress(), "Вопрос 2 из 2");
    // On the last question the button leads to the result, so its label changes.
    EXPECT_EQ(qobject_cast<engine::Button*>(visible("newsQuizConfirm"))->label(),
              "Показать результат");
    // The wrong option on purpose, as the second question has 0 for its right answer. This gives
    // the result one mistake to explain.
    choose(1);
    tap("newsQuizConfirm");
    EXPECT_EQ(progress(), "Твой результат · 1 из 2");
    // Only the wrong answer names what was chosen.
    EXPECT_EQ(window->findChildren<QWidget*>("newsQuizWrong").size(), 1);
    saveScreenshot("news_quiz", *window);
    tap("newsQuizAgain");
    EXPECT_EQ(progress(), "Вопрос 1 из 2");
    // Starting again must also forget the earlier choices; otherwise the first question could be
    // confirmed at once.
    EXPECT_FALSE(visible("newsQuizConfirm")->isEnabled());
}

TEST_F(NewsQuizTest, APreviousPartAndRelatedPublicationsOpenTheirIds) {
    NewsConnections connections;
    connections.previous = NewsConnections::Link{.id = "p", .title = "Часть первая"};
    connections.related = {{.id = "r1", .title = "О сне"}, {.id = "r2", .title = "О еде"}};
    // Shared with the callback because the page lives on until TearDown(), after the variables of
    // this test are gone.
    auto opened = std::make_shared<QStringList>();
    openPage([connections, opened](QWidget*) {
        return new NewsExtras(connections, [opened](const QString& id) { *opened << id; }, {});
    });
    tap("newsPrevious");
    // Both links have the same object name and are clicked in the order in which they were
    // created, which gives "r1" before "r2".
    for (QWidget* related : window->findChildren<QWidget*>("newsRelated"))
        click(related);
    settle();
    EXPECT_EQ(*opened, QStringList({"p", "r1", "r2"}));
    // A text with no quiz, earlier part or related publications must build no child widgets, so it
    // takes up no room under the article.
    const NewsExtras empty(NewsConnections{.body = "Только текст."}, {}, {});
    EXPECT_TRUE(empty.findChildren<QWidget*>().isEmpty());
}

} // namespace
} // namespace veltram::test

namespace veltram::test {
namespace {

TEST(NewsGallery, OnlyPublishedHumourWithAPictureIsShownNewestFirst) {
    const QString origin = "https://veltram.example";
    // Makes an entry that passes the gallery's conditions. The tests below then spoil one property
    // at a time, so an entry left out points to a single reason.
    auto meme = [](int n, const char* published) {
        Json item = publication(n);
        item["summary"] = "Юмор из зала · мем недели";
        item["image"] = "/v1/media/meme.jpg";
        item["publishedAt"] = published;
        return item;
    };
    // Publication 3 is dated after the moment passed as now, 10 December 2026, and so must stay
    // out.
    std::vector<Json> items = {meme(1, "2026-12-01T10:00:00Z"), meme(2, "2026-12-03T10:00:00Z"),
                               meme(3, "2027-01-01T10:00:00Z")};
    Json untitled = meme(4, "2026-12-02T10:00:00Z");
    untitled["title"] = "  ";
    Json noKind = meme(5, "2026-12-02T10:00:00Z");
    noKind.erase("kind");
    Json unresolved = meme(6, "2026-12-02T10:00:00Z");
    // An absolute address on another host, where the others give a path that belongs to the
    // service's origin. An entry whose picture cannot be resolved is left out.
    unresolved["image"] = "http://elsewhere.example/meme.jpg";
    items.push_back(unresolved);
    // The same id as the first entry with a later date and a new title. The two must become one
    // entry that carries the newer data.
    Json later = meme(1, "2026-12-05T10:00:00Z");
    later["title"] = "Новое название";
    items.insert(items.end(), {untitled, noKind, later});
    const auto entries =
        newsGalleryEntries(newsItems(items), origin, instant("2026-12-10T00:00:00Z"));
    // Seven records leave two. Publication 1 stands first by its newer date of 5 December, ahead
    // of publication 2 from the 3rd; by its old date of 1 December it would come second.
    ASSERT_EQ(entries.size(), 2U);
    EXPECT_EQ(entries[0].id, publicationId(1));
    EXPECT_EQ(entries[0].title, "Новое название");
    EXPECT_EQ(entries[1].id, publicationId(2));
    // The columns depend on the width alone: one at 300, two at 1000 and three at 1280.
    EXPECT_EQ(newsGalleryColumns(1000), 2);
    EXPECT_EQ(newsGalleryColumns(300), 1);
    EXPECT_EQ(newsGalleryColumns(1280), 3);
}

} // namespace
} // namespace veltram::test

/*
 * Exercises the read and favourite marks, the feedback statistics and the timing of a reading
 * visit, with a fake secure store and a locally answered feedback endpoint in place of the real
 * ones. A test usually obtains a reader, drains the events so that its stored marks are loaded,
 * makes changes, and compares the reader's answers with the record in the store. The record's key
 * comes from the current scope, so a test that seeds a record computes that key itself before it
 * constructs the reader.
 */
#include "news/news_reader.h"

#include "data/browser_records.h"
#include "data/identifiers.h"
#include "news/news_archive.h"
#include "news/news_visit.h"
#include "tests/news/news_test.h"

namespace veltram::test {
namespace {

class NewsReaderTest : public NewsTest {
protected:
    // `of` returns the same reader while the scope stays the same. Tests that must load a freshly
    // seeded record construct a reader directly instead. Draining the events lets the load end
    // before the test looks at the marks.
    std::shared_ptr<NewsReader> restored() {
        auto reader = NewsReader::of(backend);
        drainEvents();
        return reader;
    }
    // Reads what was written, not what the reader holds in memory, and needs a record to be there
    // under the reader's key.
    Json storedMarks(const NewsReader& reader) const {
        return decodeJson(store->records.at(reader.marksKey()));
    }
    // A refresh expects a list under "items"; the answer to a single action carries one object
    // under "item" instead.
    void answerStats(Json items) { service.answer(feedbackPath, {{"items", std::move(items)}}); }
};

TEST(NewsReaderIds, OnlyAWholeUuidIsAPublicationId) {
    const QString id = "0123abcd-0000-4000-8000-00000000beef";
    EXPECT_TRUE(NewsReader::supported(id));
    EXPECT_TRUE(NewsReader::supported(id.toUpper()));
    // The line ends are the subtle cases: in a regular expression `$` also matches before a final
    // newline, so a pattern closed with `$` alone would accept an id followed by one.
    for (const QString& other : {QString(), id + '\n', '\n' + id, id + "\r\n", id + ' ',
                                 id.chopped(1), id + 'f', QString("../shops")}) {
        EXPECT_FALSE(NewsReader::supported(other)) << other.toStdString();
        EXPECT_FALSE(isPublicationId(other)) << other.toStdString();
    }
}

TEST_F(NewsReaderTest, MarksBelongToTheScopeTheyWereMadeIn) {
    const auto signedOut = restored();
    // The scope is the compact text of a JSON array: the service's origin, then null while nobody
    // is signed in. Another spelling would give another key, and marks stored earlier would no
    // longer be found.
    EXPECT_EQ(signedOut->marksKey(),
              NewsReader::marksPrefix + contentKey("[\"" + backend.origin() + "\",null]"));
    await(signedOut->markRead("a", true));
    EXPECT_TRUE(signedOut->isRead("a"));

    backend.signIn("reader");
    // Signing in changes the scope, so the reader obtained before is out of date although the test
    // still holds it.
    EXPECT_FALSE(signedOut->current());
    const auto signedIn = restored();
    EXPECT_NE(signedIn, signedOut);
    EXPECT_FALSE(signedIn->isRead("a"));
    // The old reader changes nothing any more.
    await(signedOut->markRead("b", true));
    EXPECT_FALSE(signedOut->isRead("b"));
    EXPECT_EQ(NewsReader::of(backend), signedIn);

    // The counter is compared with its earlier value because the marks made above may have moved
    // it already.
    const int writes = personalWrites().value();
    await(signedIn->toggleFavorite("c"));
    EXPECT_EQ(personalWrites().value(), writes + 1);
    EXPECT_EQ(storedMarks(*signedIn), Json({{"read", Json::array()}, {"favorites", {"c"}}}));
    // The signed-out record still holds "a" alone: the late "b" reached neither the old reader's
    // memory nor its record.
    EXPECT_EQ(storedMarks(*signedOut), Json({{"read", {"a"}}, {"favorites", Json::array()}}));
}

TEST_F(NewsReaderTest, TheReadSetDropsOneOldestIdPerMark) {
    // The second size shows that a longer set is not cut back to 2000. One new id pushes out one
    // old id, so 2300 stays 2300: "0" goes, "1" becomes the first and "new" the last.
    for (const int stored : {2000, 2300}) {
        Json marks = {{"read", Json::array()}, {"favorites", Json::array()}};
        for (int i = 0; i < stored; ++i)
            marks["read"].push_back(QString::number(i));
        store->records[NewsReader::marksPrefix + contentKey(newsScope(backend))] =
            encodeJson(marks);
        // A separate instance for each round, so that the second loads its own record and not the
        // marks of a reader already in use.
        const auto reader = std::make_shared<NewsReader>(backend);
        drainEvents();
        EXPECT_EQ(reader->readIds().size(), stored);
        await(reader->markRead("new", true));
        const Json written = storedMarks(*reader);
        EXPECT_EQ(written["read"].size(), std::size_t(stored));
        EXPECT_EQ(written["read"].front(), "1");
        EXPECT_EQ(written["read"].back(), "new");
    }
}

TEST_F(NewsReaderTest, AChangeThatChangesNothingIsNeitherToldNorWritten) {
    const auto reader = restored();
    await(reader->markRead("a", true));
    int told = 0;
    reader->addListener(reader.get(), [&] { ++told; });
    // With the store emptied after the first mark, even a write of identical content would leave a
    // record behind and be noticed.
    store->records.clear();
    await(reader->markRead("a", true));
    // "b" was never read, so marking it unread is as much a change of nothing as marking "a" read
    // twice.
    await(reader->markRead("b", false));
    EXPECT_EQ(told, 0);
    EXPECT_TRUE(store->records.empty());
}

TEST_F(NewsReaderTest, AFailedWriteFailsTheMarkButKeepsItForTheRun) {
    const auto reader = restored();
    store->failWrites = true;
    EXPECT_THROW(await(reader->toggleFavorite("a")), PlatformError);
    EXPECT_TRUE(reader->favorite("a"));
    store->failWrites = false;
    // The record is written as a whole, so the next successful write also carries the favourite
    // whose own write failed.
    await(reader->markRead("b", true));
    EXPECT_EQ(storedMarks(*reader), Json({{"read", {"b"}}, {"favorites", {"a"}}}));
}

TEST_F(NewsReaderTest, FavouritesAreReportedAsSavedOnlyWhenAdded) {
    allowStatistics(true);
    service.answer(feedbackPath, {{"ok", true}});
    const auto reader = restored();
    const QString id = publicationId(1);
    await(reader->toggleFavorite(id));
    // The second toggle removes the favourite again; it must send nothing, which leaves the single
    // "save" from the first.
    await(reader->toggleFavorite(id));
    drainEvents();
    EXPECT_EQ(feedback(), std::vector<Json>{Json({{"kind", "save"}, {"id", id}})});
    EXPECT_FALSE(reader->favorite(id));
}

TEST_F(NewsReaderTest, AnImportReplacesTheMarksUnlessItsRecordIsDamaged) {
    const auto reader = restored();
    await(reader->markRead("a", true));
    // A record of the right outer shape is read member by member: the number 5 is skipped between
    // "x" and "y", and a "favorites" that is no list counts as empty.
    store->records[reader->marksKey()] = R"({"read":["x",5,"y"],"favorites":"none"})";
    await(reader->reloadAfterImport());
    EXPECT_EQ(reader->readIds(), QStringList({"x", "y"}));

    // Text that cannot be parsed leaves the marks as they were, unlike a missing record, which
    // clears them below.
    store->records[reader->marksKey()] = "not json";
    await(reader->reloadAfterImport());
    EXPECT_EQ(reader->readIds(), QStringList({"x", "y"}));

    store->records.erase(reader->marksKey());
    int told = 0;
    reader->addListener(reader.get(), [&] { ++told; });
    await(reader->reloadAfterImport());
    EXPECT_TRUE(reader->readIds().isEmpty());
    EXPECT_EQ(told, 1);
}

TEST_F(NewsReaderTest, ADamagedRecordIsSetAsideBeforeAnythingReplacesItAndSaidOnce) {
    const QString key = NewsReader::marksPrefix + contentKey(newsScope(backend));
    const QString good = R"({"read":["a","b"],"favorites":["c"]})";
    struct Case {
        const char* name;
        QString stored;
        QStringList read;
    };
    // The first three cases yield no marks at all. The last is partly readable: "a" is kept, while
    // 5 and the text under "favorites" are dropped, and that loss is enough for the original to be
    // set aside.
    const Case cases[] = {
        {"truncated", good.first(good.size() / 2), {}},
        {"not JSON", "не JSON {", {}},
        {"wrong shape", R"(["a","b"])", {}},
        {"members of other types", R"({"read":["a",5],"favorites":"c"})", {"a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store->records = {{key, c.stored}};
        const auto reader = std::make_shared<NewsReader>(backend);
        drainEvents();
        EXPECT_EQ(reader->readIds(), c.read);
        EXPECT_TRUE(reader->favoriteIds().isEmpty());
        // The copy's key depends on the damaged text itself, so the test can compute it from the
        // stored value.
        EXPECT_EQ(store->records.at(reader->asideKey(c.stored)), c.stored);
        // Taking the notice also resets it, which is how the user is told a single time.
        EXPECT_TRUE(reader->takeSetAside());
        EXPECT_FALSE(reader->takeSetAside());

        await(reader->toggleFavorite("z"));
        // The toggle has now replaced the damaged record, so the copy is the one place where the
        // original text survives.
        EXPECT_EQ(store->records.at(reader->asideKey(c.stored)), c.stored);
        Json read = Json::array();
        for (const QString& id : c.read)
            read.push_back(id);
        EXPECT_EQ(storedMarks(*reader), Json({{"read", read}, {"favorites", {"z"}}}));
        // Nothing is left to set aside at the next start.
        const auto next = std::make_shared<NewsReader>(backend);
        drainEvents();
        EXPECT_FALSE(next->takeSetAside());
        // The two records are the rewritten marks and the one copy; a second start adds no further
        // copy.
        EXPECT_EQ(store->records.size(), 2u);
    }
}

TEST_F(NewsReaderTest, AnUnreadableRecordBlocksChangesAndIsKept) {
    const QString key = NewsReader::marksPrefix + contentKey(newsScope(backend));
    const QString good = R"({"read":["a"],"favorites":["c"]})";
    const QString refused = "Не удалось прочитать отметки новостей на устройстве. Отметка не "
                            "изменена";
    store->records = {{key, good}};
    // The value stays in the store but reading it fails, so the reader cannot know which marks a
    // write would destroy.
    store->damaged = {key};
    const auto reader = std::make_shared<NewsReader>(backend);
    drainEvents();
    EXPECT_EQ(failureOf<StateError>(reader->toggleFavorite("z")), refused);
    EXPECT_EQ(failureOf<StateError>(reader->markRead("y", true)), refused);
    // A refused change leaves no trace in memory either, whereas a mark whose write failed is kept
    // for the run.
    EXPECT_FALSE(reader->favorite("z"));
    EXPECT_FALSE(reader->isRead("y"));
    EXPECT_EQ(store->records, (FakeSecureStore::Records{{key, good}}));
    EXPECT_FALSE(reader->takeSetAside());

    // So is a damaged value whose copy cannot be written.
    store->damaged.clear();
    store->records = {{key, "не JSON"}};
    store->failWrites = true;
    // The failure is the reader's refusal and not the store's PlatformError: without a copy the
    // damaged text must not be replaced, so the change stops there.
    EXPECT_EQ(failureOf<StateError>(reader->toggleFavorite("z")), refused);
    EXPECT_EQ(store->records, (FakeSecureStore::Records{{key, "не JSON"}}));

    // Once it can be read, the next change reads it first.
    store->failWrites = false;
    store->records = {{key, good}};
    await(reader->toggleFavorite("z"));
    // "a" and "c" show that the stored marks were read before "z" was added; writing from the
    // reader's empty memory would have lost both.
    EXPECT_EQ(storedMarks(*reader), Json({{"read", {"a"}}, {"favorites", {"c", "z"}}}));
}

TEST_F(NewsReaderTest, StatisticsAreHeldOnlineAndFilterThePopular) {
    const auto reader = restored();
    const QString popular = publicationId(1);
    const QString other = publicationId(2);
    EXPECT_FALSE(reader->stats(popular));
    answerStats({{{"id", popular}, {"rank", 1}, {"reactions", {{"fire", 2}}}}});
    await(reader->refresh());
    EXPECT_TRUE(reader->online());
    EXPECT_EQ(reader->stats(popular)->reactions.at("fire"), 2);
    // Online, a publication missing from the answer has empty statistics, while an id that is no
    // publication id has none. Callers can tell "no reactions yet" from "unknown".
    EXPECT_EQ(reader->stats(other), NewsStats());
    EXPECT_FALSE(reader->stats("not-an-id"));
    EXPECT_TRUE(reader->matches(popular, NewsFilter::popular));
    EXPECT_FALSE(reader->matches(other, NewsFilter::popular));

    service.fail(feedbackPath, ApiException("Нет сети"));
    await(reader->refresh());
    // A failed refresh withdraws the statistics but keeps the rank, so the popular order outlives
    // the loss of the network. Suggestions and actions are refused until a refresh succeeds.
    EXPECT_FALSE(reader->online());
    EXPECT_FALSE(reader->stats(popular));
    EXPECT_EQ(reader->rank(popular), 1);
    EXPECT_EQ(failureOf<ApiException>(reader->suggest("Тема")), "Обнови новости и повтори попытку");
    EXPECT_EQ(failureOf<ApiException>(reader->action(popular, "detail", "1")),
              "Обнови новость и повтори попытку");
}

TEST_F(NewsReaderTest, AnActionOutrunsARefreshThatStartedBeforeIt) {
    const auto reader = restored();
    const QString id = publicationId(1);
    answerStats({{{"id", id}}});
    await(reader->refresh());

    // The refresh has to be sent and held before the action's answer is set up; draining the
    // events makes sure its request is already under way.
    const Completer<Json> load = service.hold(feedbackPath);
    const Task<> refresh = reader->refresh();
    drainEvents();
    service.answer(feedbackPath, {{"item", {{"id", id}, {"reaction", "fire"}}}});
    await(reader->action(id, "reaction", "fire"));
    // The older answer arrives last and knows no reaction. Applying it as it stands would undo the
    // "fire" the service has just confirmed.
    load.complete({{"items", {{{"id", id}}}}});
    await(refresh);
    EXPECT_EQ(reader->stats(id)->reaction, "fire");
}

TEST_F(NewsReaderTest, EngagementNeverLeavesWithoutConsent) {
    // The service would accept any report, so an empty list of feedback shows that nothing was
    // sent, not that sending failed.
    service.answer(feedbackPath, {{"ok", true}});
    const auto reader = restored();
    std::vector<std::function<void()>> timers;
    NewsVisit visit(reader, publicationId(1), [&](auto, std::function<void()> fire) {
        timers.push_back(std::move(fire));
        return [] {};
    });
    visit.active();
    clock->advance(std::chrono::seconds(30));
    visit.active();
    visit.pause();
    visit.finish();
    drainEvents();
    // The read mark stays on the device and therefore needs no consent, unlike the reports and the
    // timers behind them.
    EXPECT_TRUE(reader->isRead(publicationId(1)));
    EXPECT_TRUE(feedback().empty());
    EXPECT_TRUE(timers.empty());
}

TEST_F(NewsReaderTest, AVisitTimesTheReadingAndKeepsTheFraction) {
    allowStatistics(true);
    service.answer(feedbackPath, {{"ok", true}});
    const auto reader = restored();
    const QString id = publicationId(1);
    std::vector<std::function<void()>> timers;
    // The visit receives its timer from outside: this function collects the callbacks and returns
    // an empty cancel function, so the test alone decides when the idle limit strikes.
    NewsVisit visit(reader, id, [&](auto delay, std::function<void()> fire) {
        EXPECT_EQ(delay, NewsVisit::idleLimit);
        timers.push_back(std::move(fire));
        return [] {};
    });
    visit.active();
    visit.active();
    EXPECT_EQ(timers.size(), 1U) << "the idle timer restarts once per second at most";
    // The pause after 59.5 seconds reports 59 and keeps 0.5. Another 0.6 seconds make 1.1,
    // reported as 1. Without the kept fraction the second stretch would count as 0.
    clock->advance(std::chrono::milliseconds(59'500));
    visit.pause();
    visit.active();
    clock->advance(std::chrono::milliseconds(600));
    // The idle timer ends the reading.
    timers.back()();
    visit.finish();
    // A repeated finish must not send a second "finish" report.
    visit.finish();
    drainEvents();
    EXPECT_EQ(feedback(), (std::vector<Json>{{{"kind", "open"}, {"id", id}},
                                             {{"kind", "time"}, {"id", id}, {"seconds", 59}},
                                             {{"kind", "time"}, {"id", id}, {"seconds", 1}},
                                             {{"kind", "finish"}, {"id", id}}}));
}

} // namespace
} // namespace veltram::test

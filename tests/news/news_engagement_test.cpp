/*
 * Checks the calls that send reader events, votes and topic ideas to the feedback service and read
 * statistics back. Requests go to a fake transport, and the tests compare the recorded bodies
 * whole, so an extra field fails as well. Events carry no key, while loads and actions carry one
 * random key that is kept in the store under a name made from the scope. Replies are checked
 * strictly: a wrong type or an unconfirmed answer becomes an exception.
 */
#include "news/news_engagement.h"

#include "data/identifiers.h"
#include "tests/news/news_test.h"

namespace veltram::test {
namespace {

using NewsEngagementTest = NewsTest;

TEST_F(NewsEngagementTest, EventsAreSentOnlyWithConsentAndWithoutAKey) {
    const NewsEngagement engagement(&backend);
    service.answer(feedbackPath, {{"ok", true}});
    const QString id = publicationId(1);
    for (const char* kind : {"impression", "open", "finish", "save", "share", "tool"})
        await(engagement.track(id, kind));
    await(engagement.track(id, "time", 30));
    EXPECT_TRUE(feedback().empty());

    // Of the four events below two are sent. The 5000 seconds are cut to 3600, while zero seconds
    // and an unknown kind are dropped without an error.
    allowStatistics(true);
    await(engagement.track(id, "impression"));
    await(engagement.track(id, "time", 5000));
    await(engagement.track(id, "time", 0));
    await(engagement.track(id, "like"));
    EXPECT_EQ(feedback(), (std::vector<Json>{{{"kind", "impression"}, {"id", id}},
                                             {{"kind", "time"}, {"id", id}, {"seconds", 3600}}}));
}

TEST_F(NewsEngagementTest, TheScopeNamesTheOriginAndTheAccount) {
    // The scope is the text of a JSON array, with null in place of the account when nobody is
    // signed in. Signing in therefore changes the hash and with it the names of the records.
    EXPECT_EQ(newsScope(backend), "[\"" + backend.origin() + "\",null]");
    backend.signIn("reader");
    EXPECT_EQ(newsScope(backend), "[\"" + backend.origin() + "\",\"id-reader\"]");
}

TEST_F(NewsEngagementTest, OneFeedbackKeyIsDrawnAndKeptPerScope) {
    service.answer(feedbackPath, {{"items", Json::array()}});
    const NewsEngagement engagement(&backend);
    // Both loads start before either is awaited, while the store holds no key yet. They must share
    // one draw; two keys would make one request differ from the stored record.
    const Task<std::map<QString, NewsStats>> first = engagement.load();
    const Task<std::map<QString, NewsStats>> second = engagement.load();
    await(first);
    await(second);
    const QString name = NewsEngagement::keyPrefix + engagement.scopeHash();
    const QString key = store->records.at(name);
    EXPECT_THAT(key.toStdString(), testing::MatchesRegex("[a-f0-9]{32}"));
    for (const Json& body : feedback())
        EXPECT_EQ(body, Json({{"kind", "load"}, {"key", key}}));

    // An upper-case key is no key of ours.
    platform::ScopedService<NewsFeedbackKeys> fresh;
    store->records[name] = key.toUpper();
    await(engagement.load());
    EXPECT_NE(store->records.at(name), key.toUpper());
    EXPECT_EQ(store->records.at(name), *jsonText(feedback().back()["key"]));
}

TEST_F(NewsEngagementTest, StatisticsAreReadWithTheirPollOnlyWhenItIsValid) {
    struct Case {
        const char* name;
        Json item;
        bool poll;
    };
    const Json base = {{"question", "Как вам?"},
                       {"options", {"Да", "Нет", "Не знаю"}},
                       {"votes", {1, 2, 3}},
                       {"vote", 2},
                       {"pollId", "p1"},
                       {"reactions", {{"fire", 4}}},
                       {"rank", 2}};
    // Copies the valid item and replaces one field, so each case breaks a single rule.
    auto with = [&](const char* key, Json value) {
        Json item = base;
        item[key] = std::move(value);
        return item;
    };
    // A poll needs more than one option and fewer than six, one vote count for each option, and a
    // vote that is an index into them. With three options 2 is the last valid vote and 3 is
    // outside. A bad poll loses its question, options and vote, but the rest of the item is kept.
    for (const Case& example :
         {Case{"valid", base, true},
          Case{"six options", with("options", {"1", "2", "3", "4", "5", "6"}), false},
          Case{"fewer votes", with("votes", {1, 2}), false},
          Case{"vote outside", with("vote", 3), false},
          Case{"one option", with("options", {"1"}), false}}) {
        const NewsStats stats = NewsStats::parse(example.item);
        EXPECT_EQ(stats.question.has_value(), example.poll) << example.name;
        EXPECT_EQ(stats.options.empty(), !example.poll) << example.name;
        EXPECT_EQ(stats.vote.has_value(), example.poll) << example.name;
        EXPECT_EQ(stats.reactions.at("fire"), 4) << example.name;
        EXPECT_EQ(stats.rank, 2) << example.name;
        EXPECT_EQ(stats.pollId, "p1") << example.name;
    }
    EXPECT_FALSE(NewsStats::parse({{"detail", "true"}}).detail);
    EXPECT_TRUE(NewsStats::parse({{"detail", true}}).detail);
    // Wrong types are not converted but fail the whole item. Even 3.0 is refused as a rank,
    // because JSON holds it as a floating-point number.
    for (const Json& wrong :
         {Json{{"rank", "1"}}, Json{{"votes", {1.5, 2}}}, Json{{"reactions", {{"fire", "4"}}}},
          Json{{"options", "Да"}}, Json{{"rank", 3.0}}})
        EXPECT_THROW(NewsStats::parse(wrong), FormatError) << wrong.dump();
}

TEST_F(NewsEngagementTest, ALoadSkipsWhatIsNoStatisticsAndFailsOnAWrongValue) {
    const NewsEngagement engagement(&backend);
    service.answer(
        feedbackPath,
        {{"items", {{{"id", "a"}, {"rank", 1}}, 5, {{"id", 3}}, {{"id", "a"}, {"rank", 2}}}}});
    const auto stats = await(engagement.load());
    ASSERT_EQ(stats.size(), 1U);
    EXPECT_EQ(stats.at("a").rank, 2);

    // An entry that is no statistics at all is skipped, but a known entry with a wrong value fails
    // the whole load.
    service.answer(feedbackPath, {{"items", {{{"id", "a"}, {"rank", "first"}}}}});
    EXPECT_THROW(await(engagement.load()), FormatError);
    service.answer(feedbackPath, {{"items", nullptr}});
    EXPECT_EQ(failureOf<ApiException>(engagement.load()), "Не удалось получить реакции");
}

TEST_F(NewsEngagementTest, ActionsAndSuggestionsAreConfirmedByTheService) {
    const NewsEngagement engagement(&backend);
    const QString id = publicationId(1);
    service.answer(feedbackPath, {{"item", {{"id", id}, {"reaction", "fire"}}}});
    EXPECT_EQ(await(engagement.action(id, "vote", "p1", "0")).reaction, "fire");
    // The poll id is passed here too but is left out of the request, since a reaction does not
    // belong to a poll. The missing value is sent as null and not omitted.
    EXPECT_EQ(await(engagement.action(id, "reaction", "p1", std::nullopt)).reaction, "fire");
    const std::vector<Json> sent = feedback();
    const QString key = *jsonText(sent[0]["key"]);
    EXPECT_EQ(sent[0],
              Json({{"kind", "vote"}, {"key", key}, {"id", id}, {"value", "0"}, {"pollId", "p1"}}));
    EXPECT_EQ(sent[1], Json({{"kind", "reaction"}, {"key", key}, {"id", id}, {"value", nullptr}}));

    // The reply is about another publication, so it does not confirm this action even though it is
    // well formed.
    service.answer(feedbackPath, {{"item", {{"id", publicationId(2)}}}});
    EXPECT_EQ(failureOf<ApiException>(engagement.action(id, "detail", {}, "1")),
              "Не удалось подтвердить ответ");

    service.answer(feedbackPath, {{"ok", true}});
    await(engagement.suggest("  Сон и восстановление \n"));
    EXPECT_EQ(feedback().back()["topic"], "Сон и восстановление");
    // The text "true" is not the JSON value true, so the topic counts as not accepted.
    service.answer(feedbackPath, {{"ok", "true"}});
    EXPECT_EQ(failureOf<ApiException>(engagement.suggest("Тема")), "Не удалось отправить тему");
}

} // namespace
} // namespace veltram::test

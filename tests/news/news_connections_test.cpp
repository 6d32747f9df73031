/*
 * Checks how NewsConnections turns the closing parts of a publication's text into links to other
 * publications, a quiz and an app note, and when it leaves the text alone. The fixture fixes the
 * clock at 1 April 2025 and holds a small feed around the current publication; tests may change
 * that feed before they call parse(), which reads it at that moment. What is recognised leaves the
 * body, and what is not stays there for the reader. The last tests cover NewsConnectionsMemo,
 * which hands back an earlier result while body, id and feed are the same.
 */
#include "news/news_connections.h"

#include "tests/support/fake_clock.h"
#include "tests/support/testing.h"

#include <QCryptographicHash>

namespace veltram::test {
namespace {

const QString currentId = "10000000-0000-4000-8000-000000000001";

// Goes through fromJson so that items are read as they would be from JSON. An empty summary is
// left out of the row instead of being stored as an empty string.
NewsItem item(const QString& id, const QString& title, const QString& publishedAt,
              const QString& summary = {}) {
    Json row = {{"kind", "news"}, {"id", id}, {"title", title}, {"publishedAt", publishedAt}};
    if (!summary.isEmpty())
        row["summary"] = summary;
    return NewsItem::fromJson(row);
}

bool isMeme(const Json& item) {
    return NewsConnections::isMeme(NewsItem::fromJson(item));
}

// The name is the edition's date and Moscow time, such as 2025-03-07/13:00; name and kind together
// decide the id.
QString edition(const QString& name, const QString& kind) {
    return NewsConnections::editionId(name, kind);
}

class NewsConnectionsTest : public testing::Test {
protected:
    // All items of the feed below are already published at this time; a date such as 2099 is still
    // to come.
    NewsConnectionsTest() { clock->set(instant("2025-04-01T00:00:00Z")); }

    NewsConnections parse(const QString& body, const QString& title = "Текущий выпуск") const {
        return NewsConnections::parse(body, currentId, feed, {}, title);
    }

    ScopedFakeClock clock;
    // The ids use Moscow time and publishedAt uses UTC, three hours behind: 13:00 is 10:00Z. The
    // current publication is from 10 March, so only the last item is later than it.
    std::vector<NewsItem> feed{
        item(currentId, "Текущий выпуск", "2025-03-10T10:00:00Z"),
        item(edition("2025-03-07/13:00", "question"), "Пятничный вопрос", "2025-03-07T10:00:00Z"),
        item(edition("2025-03-05/13:00", "post"), "Среда", "2025-03-05T10:00:00Z"),
        item(edition("2025-03-03/07:00", "post"), "Понедельник", "2025-03-03T04:00:00Z"),
        item(edition("2025-03-14/19:00", "answer"), "Позже", "2025-03-14T16:00:00Z"),
    };
};

TEST_F(NewsConnectionsTest, EditionIdsAreNameBasedUuidsOverTheDnsNamespace) {
    // The DNS namespace of RFC 4122. The id is worked out here step by step, so that editionId is
    // compared with the standard's recipe and not with itself.
    const QByteArray dns = QByteArray::fromHex("6ba7b8109dad11d180b400c04fd430c8");
    QByteArray digest = QCryptographicHash::hash(
        dns + QByteArray("veltram-editorial-news:2025-03-07/13:00:question"),
        QCryptographicHash::Sha1);
    // Puts version 5 into the upper half of the byte and keeps the lower half: 0xAB becomes 0x5B.
    digest[6] = char((digest[6] & 0x0F) | 0x50);
    // Sets the two top bits to the RFC variant 10 and keeps the other six: 0xFF becomes 0xBF.
    digest[8] = char((digest[8] & 0x3F) | 0x80);
    // SHA-1 gives 20 bytes and a UUID holds 16, so the last four are dropped. The 32 hex digits
    // are then grouped 8-4-4-4-12.
    const QString hex = QString::fromLatin1(digest.left(16).toHex());
    const QString expected = hex.mid(0, 8) + "-" + hex.mid(8, 4) + "-" + hex.mid(12, 4) + "-"
                             + hex.mid(16, 4) + "-" + hex.mid(20, 12);
    EXPECT_EQ(edition("2025-03-07/13:00", "question"), expected);
}

TEST_F(NewsConnectionsTest, ATextWithoutConnectionsStaysByteForByte) {
    // The leading spaces, the CRLF pairs and the final line feed would show any tidying. A note
    // line alone is no connection, so it stays in the body and appNote is empty.
    const QString body =
        "  Первый абзац\r\n\r\nВторой абзац\r\n\r\n" + NewsConnections::appNoteLines()[0] + "\n";
    const NewsConnections result = parse(body, "Ничего общего");
    EXPECT_EQ(result.body, body);
    EXPECT_TRUE(result.appNote.isEmpty());
    EXPECT_FALSE(result.hasConnections());
}

TEST_F(NewsConnectionsTest, ReferenceLinesResolveOnlyToTheStatedEdition) {
    struct Case {
        const char* name;
        QString line;
        std::optional<QString> related;
        std::optional<QString> previous;
    };
    const QString question = edition("2025-03-07/13:00", "question");
    // A reference line names no kind; it follows from the date and the hour, so Friday at 13:00
    // leads to the question and Wednesday at 13:00 to the post. The title must then match exactly,
    // including case. An earlier part must also be older than the current publication of 10 March,
    // which rules out 14 March.
    for (const Case& example : {
             Case{"friday question",
                  "По теме · 07.03.2025 в 13:00 МСК · Пятничный вопрос",
                  question,
                  {}},
             Case{"wednesday post",
                  "По теме · 05.03.2025 в 13:00 МСК · Среда",
                  edition("2025-03-05/13:00", "post"),
                  {}},
             Case{"another title", "По теме · 07.03.2025 в 13:00 МСК · пятничный вопрос", {}, {}},
             Case{"wrong hour of the day",
                  "По теме · 07.03.2025 в 19:00 МСК · Пятничный вопрос",
                  {},
                  {}},
             Case{"no such day", "По теме · 31.02.2025 в 13:00 МСК · Пятничный вопрос", {}, {}},
             Case{"earlier part",
                  "Предыдущая часть · 03.03.2025 в 07:00 МСК · Понедельник",
                  {},
                  edition("2025-03-03/07:00", "post")},
             Case{"later part", "Предыдущая часть · 14.03.2025 в 19:00 МСК · Позже", {}, {}},
         }) {
        const NewsConnections result = parse("Текст выпуска\n\n" + example.line);
        // An empty list becomes nullopt, so one comparison covers both a wrong link and one that
        // should not exist.
        EXPECT_EQ(result.related.empty() ? std::nullopt : std::optional(result.related[0].id),
                  example.related)
            << example.name;
        EXPECT_EQ(result.previous ? std::optional(result.previous->id) : std::nullopt,
                  example.previous)
            << example.name;
        // A line is taken out of the body only when it was resolved; otherwise the reader would
        // lose it without getting a link.
        const bool linked = example.related || example.previous;
        EXPECT_EQ(result.body.contains(example.line), !linked) << example.name;
    }
}

TEST_F(NewsConnectionsTest, ExtraReferencesStayInTheText) {
    // Puts Tuesday's edition in the feed, so its line below stays in the text because of the limit
    // and not because it cannot be found.
    feed.push_back(item(edition("2025-03-04/13:00", "post"), "Вторник", "2025-03-04T10:00:00Z"));
    const QString body = "Текст\n\nПо теме · 07.03.2025 в 13:00 МСК · Пятничный вопрос\n"
                         "По теме · 07.03.2025 в 13:00 МСК · Пятничный вопрос\n"
                         "По теме · 05.03.2025 в 13:00 МСК · Среда\n"
                         "По теме · 04.03.2025 в 13:00 МСК · Вторник\n\n"
                         + NewsConnections::appNoteLines()[3];
    const NewsConnections result = parse(body);
    // The first and third lines fill the two places. The second repeats the first and the fourth
    // comes too late, so these two remain in the body, while the note is still lifted out.
    ASSERT_EQ(result.related.size(), 2U);
    EXPECT_EQ(result.body, "Текст\n\nПо теме · 07.03.2025 в 13:00 МСК · Пятничный вопрос\n"
                           "По теме · 04.03.2025 в 13:00 МСК · Вторник");
    EXPECT_EQ(result.appNote, NewsConnections::appNoteLines()[3]);
}

TEST_F(NewsConnectionsTest, AnUnresolvedReferenceStillRulesOutSimilarPublications) {
    feed.push_back(item("20000000-0000-4000-8000-000000000002",
                        "Восстановление после нагрузки: сон спортсмена", "2025-03-01T10:00:00Z"));
    const QString title = "Восстановление и сон после нагрузки";
    // Without a reference the title alone finds the similar publication, which shows that the
    // empty result below comes from the reference line.
    EXPECT_EQ(parse("Текст", title).related.size(), 1U);
    EXPECT_TRUE(
        parse("Текст\n\nПо теме · 01.01.2025 в 13:00 МСК · Нет такого", title).related.empty());
}

TEST_F(NewsConnectionsTest, SimilarPublicationsShareTitleTerms) {
    // The first of the others has the current title itself, the second shares only one word as
    // spelled, and the last lies in the future for the fixed clock; none of these is picked.
    feed = {item(currentId, "Сон и восстановление мышц", "2025-03-10T10:00:00Z", "Про белок"),
            item("20000000-0000-4000-8000-000000000001", "Сон и восстановление мышц",
                 "2025-03-01T10:00:00Z"),
            item("20000000-0000-4000-8000-000000000002", "Восстановление без сна",
                 "2025-03-01T10:00:00Z"),
            item("20000000-0000-4000-8000-000000000003", "Восстановление: белок и мышцы",
                 "2025-03-01T10:00:00Z"),
            item("20000000-0000-4000-8000-000000000004", "Мышцы и восстановление",
                 "2025-03-02T10:00:00Z", "Белок после тренировки"),
            item("20000000-0000-4000-8000-000000000005", "Восстановление мышц",
                 "2099-01-01T10:00:00Z")};
    // No title is passed, so the current publication's own row in the feed supplies the title and
    // the summary to compare.
    const NewsConnections result = NewsConnections::parse("Текст", currentId, feed);
    // Both score 5: one title term and two terms overall; equal scores keep the feed's order.
    ASSERT_EQ(result.related.size(), 2U);
    EXPECT_EQ(result.related[0].id, "20000000-0000-4000-8000-000000000003");
    EXPECT_EQ(result.related[1].id, "20000000-0000-4000-8000-000000000004");
    // A title given here is used for the comparison, and one made of common words leaves no term
    // to share.
    EXPECT_TRUE(NewsConnections::parse("Текст", currentId, feed, {}, "Когда можно после этого")
                    .related.empty());
}

// Builds a body in the order the parser expects: introduction, quiz heading, questions, answers
// heading, answers. Text given as after follows the answers, where a valid quiz has none.
QString quizBody(const QString& questions, const QString& answers, const QString& after = {}) {
    QString body =
        "Вступление\n\nПроверь себя\n\n" + questions + "\n\nОтветы и разбор\n\n" + answers;
    if (!after.isEmpty())
        body += "\n\n" + after;
    return body;
}

TEST_F(NewsConnectionsTest, AQuizIsTakenWholeOrNotAtAll) {
    const QString good = "1. Сколько спать?\nА) Пять часов\nБ) Восемь часов";
    const QString goodAnswer = "1. Б) Взрослым нужно семь–девять часов.";
    const NewsConnections quiz = parse(quizBody(good, goodAnswer));
    ASSERT_EQ(quiz.quiz.size(), 1U);
    EXPECT_EQ(quiz.quiz[0].question, "Сколько спать?");
    EXPECT_EQ(quiz.quiz[0].options, (std::vector<QString>{"Пять часов", "Восемь часов"}));
    // The options count from zero, so the answer letter Б means index 1. The numbers and letters
    // are not part of the stored texts.
    EXPECT_EQ(quiz.quiz[0].correct, 1);
    EXPECT_EQ(quiz.body, "Вступление");

    struct Case {
        const char* name;
        QString body;
    };
    // Each of the six questions is valid and has its answer, so only their number can be the
    // reason for refusing the quiz.
    QString six, sixAnswers;
    for (int k = 1; k <= 6; ++k) {
        six += (k > 1 ? "\n\n" : "") + QString("%1. Вопрос?\nА) Да\nБ) Нет").arg(k);
        sixAnswers += (k > 1 ? "\n\n" : "") + QString("%1. А) Потому что так.").arg(k);
    }
    // Each case breaks one rule and keeps the rest valid. Equal options are compared without
    // regard to case, the long question has 241 characters with its question mark, and letter В
    // points past the two options.
    for (const Case& example : {
             Case{"six questions", quizBody(six, sixAnswers)},
             Case{"no question mark", quizBody("1. Сколько спать\nА) Пять\nБ) Восемь", goodAnswer)},
             Case{"a fifth option",
                  quizBody("1. Сколько?\nА) 1\nБ) 2\nВ) 3\nГ) 4\nД) 5", goodAnswer)},
             Case{"equal options", quizBody("1. Сколько?\nА) Восемь\nБ) восемь", goodAnswer)},
             Case{"long question",
                  quizBody("1. " + QString(240, u'я') + "?\nА) Да\nБ) Нет", goodAnswer)},
             Case{"markup", quizBody("1. Сколько?\nА) <b>Да</b>\nБ) Нет", goodAnswer)},
             Case{"address", quizBody("1. Сколько?\nА) HTTPS://example.org\nБ) Нет", goodAnswer)},
             Case{"to-do", quizBody("1. Сколько?\nА) todo\nБ) Нет", goodAnswer)},
             Case{"placeholder", quizBody("1. Сколько?\nА) [ЗАПОЛНИТЬ]\nБ) Нет", goodAnswer)},
             Case{"letter beyond", quizBody(good, "1. В) Так.")},
             Case{"out of order", quizBody(good, "2. Б) Так.")},
             Case{"text after the answers", quizBody(good, goodAnswer, "Ещё немного текста")},
             Case{"no answers", "Вступление\n\nПроверь себя\n\n" + good},
         }) {
        // The title shares nothing with the feed, so no similar publication is linked and the body
        // must come back unchanged, with both headings.
        const NewsConnections result = parse(example.body, "Ничего общего");
        EXPECT_TRUE(result.quiz.empty()) << example.name;
        EXPECT_EQ(result.body, example.body) << example.name;
    }
}

TEST_F(NewsConnectionsTest, HumourItemsAreKnownBySummaryOrByTheBuiltInTable) {
    // The title is a number on purpose: a field of the wrong type must not keep the summary from
    // being recognised.
    EXPECT_TRUE(isMeme({{"summary", "Юмор из зала · понедельник"}, {"title", 5}}));
    EXPECT_TRUE(isMeme({{"id", "3850e009-f40f-5e56-8292-10858b67c03d"},
                        {"title", "Когда в гардеробе тоже день плеч"}}));
    // The id alone is not enough; the table's title has to match as well. Nor does the first word
    // of the summary suffice below.
    EXPECT_FALSE(isMeme({{"id", "3850e009-f40f-5e56-8292-10858b67c03d"}, {"title", "Другое"}}));
    EXPECT_FALSE(isMeme({{"summary", "Юмор"}}));
}

TEST_F(NewsConnectionsTest, TheMemoWorksAPublicationOutOncePerFeed) {
    NewsConnectionsMemo memo;
    const auto shared = std::make_shared<const std::vector<NewsItem>>(feed);
    const QString body = "Текст\n\nПо теме · 07.03.2025 в 13:00 МСК · Пятничный вопрос";
    const NewsConnections* first = &memo.connections(body, currentId, shared);
    // Addresses are compared, not contents: the same stored object must be handed back.
    EXPECT_EQ(&memo.connections(body, currentId, shared), first);
    EXPECT_EQ(first->related.size(), 1U);
    const auto other = std::make_shared<const std::vector<NewsItem>>();
    // With an empty feed the reference cannot be resolved, so the result kept for the earlier feed
    // must not be given here.
    EXPECT_TRUE(memo.connections(body, currentId, other).related.empty());
}

TEST_F(NewsConnectionsTest, TheMemoKnowsAFeedAgainByItsItems) {
    NewsConnectionsMemo memo;
    const QString body = "Текст\n\nПо теме · 07.03.2025 в 13:00 МСК · Пятничный вопрос";
    const NewsConnections* first = &memo.connections(body, currentId, feed);
    EXPECT_EQ(first->related.size(), 1U);
    std::vector<NewsItem> copy;
    // The round trip through JSON gives separate objects with equal contents, so the memo has to
    // compare the items and not where they are stored.
    for (const NewsItem& known : feed)
        copy.push_back(NewsItem::fromJson(known.toJson()));
    EXPECT_EQ(&memo.connections(body, currentId, copy), first) << "an equal feed is the same";

    std::vector<NewsItem> renamed = feed;
    // Only the title differs, yet the reference line names the old one and no longer resolves. A
    // memo that compared ids alone would return the outdated link.
    renamed[1] =
        item(edition("2025-03-07/13:00", "question"), "Другой вопрос", "2025-03-07T10:00:00Z");
    EXPECT_TRUE(memo.connections(body, currentId, renamed).related.empty())
        << "a changed item is another feed";
    // Going back to the first feed must give its link again. Only the content is checked, since
    // the earlier pointer need not hold after another feed was used.
    EXPECT_EQ(memo.connections(body, currentId, feed).related.size(), 1U);
}

} // namespace
} // namespace veltram::test

/*
 * Extracts from a news text the links and the quiz that it carries as specially formatted lines.
 * `parse` first reduces the feed to usable candidates, then takes off the application note, the
 * quiz and the reference lines, in that order, from one shared list of paragraphs. A reference
 * becomes a link only if a candidate matches it in id, title and time. A text without reference
 * lines gets links by word overlap instead. The memo keeps recent results, so that repeated calls
 * with the same input skip the parsing.
 */
#include "news/news_connections.h"

#include "backend/service_origin.h"
#include "data/text.h"
#include "engine/runtime/text_checks.h"
#include "platform/clock.h"

#include <QRegularExpression>
#include <QSet>
#include <QTimeZone>
#include <QUuid>

#include <map>

namespace veltram {
namespace {

const QString quizHeading = QStringLiteral("Проверь себя");
const QString answersHeading = QStringLiteral("Ответы и разбор");
const QString optionLetters = QStringLiteral("АБВГ");
const QString memePrefix = QStringLiteral("Юмор из зала · ");

const engine::WholeTextPattern& uuidPattern() {
    static const engine::WholeTextPattern pattern(
        "[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}",
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

// Captures the kind of reference, day, month, year, hour and title, in that order; `resolve` reads
// them by number.
const engine::WholeTextPattern& referencePattern() {
    static const engine::WholeTextPattern pattern(
        R"((Предыдущая часть|По теме) · (\d{2})\.(\d{2})\.(\d{4}) в (07|13|19):00 МСК · (.+))");
    return pattern;
}

// Captures the question number, the letter of the right option and the explanation, which may not
// begin with a space.
const engine::WholeTextPattern& solutionPattern() {
    static const engine::WholeTextPattern pattern(R"(([1-5])\. ([АБВГ])\) (\S.*))");
    return pattern;
}

// Searched for anywhere in a text, unlike the whole-text patterns above. Besides control
// characters and angle brackets it catches web addresses and placeholders left in a draft.
const QRegularExpression& invalidPattern() {
    static const QRegularExpression pattern(
        QStringLiteral(R"([\x00-\x1f<>]|https?://|TODO|FIXME|\[заполнить\])"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

// Expects text already lower-cased and with "ё" turned into "е", since "ё" lies outside the range
// а-я. Words joined by hyphens count as one word.
const QRegularExpression& wordPattern() {
    static const QRegularExpression pattern(
        QStringLiteral("[а-яa-z][а-яa-z0-9]+(?:-[а-яa-z0-9]+)*"));
    return pattern;
}

// Words too common in this feed to show that two publications share a topic. They are compared
// after folding, so an entry has to be in lower case and without "ё".
const QSet<QString>& stopWords() {
    static const QSet<QString> words{
        "больше",      "меньше",     "можно",      "нужно",      "стоит",       "лучше",
        "почему",      "после",      "перед",      "этого",      "когда",       "которые",
        "который",     "сколько",    "какие",      "какой",      "может",       "чтобы",
        "только",      "через",      "если",       "своих",      "себя",        "вместо",
        "даже",        "между",      "время",      "день",       "работает",    "работают",
        "разбор",      "вопрос",     "ответ",      "новости",    "divarivu",    "зала",
        "юмор",        "тренировки", "тренировку", "тренировке", "тренировок",  "исследование",
        "разбираемся", "сегодня",    "недели",     "неделю",     "тренажерном", "новая",
        "новый"};
    return words;
}

const std::map<QString, QString>& builtInMemes() {
    static const std::map<QString, QString> memes{
        {"3850e009-f40f-5e56-8292-10858b67c03d", "Когда в гардеробе тоже день плеч"},
        {"c17c0b9c-a2be-5802-af3c-25c40dc15b5e", "Когда на презентации по плану день рук"},
        {"c2aab55f-80d7-5c0b-b1f1-0ae18e6fd3dd", "У каждого зала свой финальный босс"}};
    return memes;
}

/// A kind or status of another type is an empty text: neither absent nor equal.
bool absentOrEquals(const std::optional<QString>& value, const char* expected) {
    return !value || *value == QLatin1String(expected);
}

QString summaryOf(const NewsItem* item) {
    return item ? item->summary() : QString();
}

// Rejects text with outer white space instead of trimming it, so accepted text can be shown
// exactly as written.
bool fitText(const QString& text, qsizetype longest) {
    return !text.isEmpty() && text == trim(text) && engine::characterCount(text) <= longest
           && !invalidPattern().match(text).hasMatch();
}

/// The candidates of the feed in their first order, the later of two with one id winning.
struct Candidates {
    QStringList order;
    std::map<QString, const NewsItem*> items;

    const NewsItem* find(const QString& id) const {
        const auto found = items.find(id);
        return found == items.end() ? nullptr : found->second;
    }
};

// The result points into `feed`, so the feed has to outlive it and stay unchanged meanwhile. An
// item without a time, or with one still ahead of `now`, is left out.
Candidates candidatesOf(const std::vector<NewsItem>& feed, Instant now) {
    Candidates candidates;
    for (const NewsItem& item : feed) {
        if (!absentOrEquals(item.kind(), "news") || item.isProtected()
            || !absentOrEquals(item.status(), "published"))
            continue;
        const QString id = item.id();
        const auto at = item.published();
        if (!uuidPattern().matches(id) || isBlank(item.title()) || !at || *at > now)
            continue;
        // A repeated id keeps its first place in the order, while the line below replaces the item
        // with the later one.
        if (!candidates.items.contains(id))
            candidates.order.append(id);
        candidates.items[id] = &item;
    }
    return candidates;
}

// Expects the quiz heading, n questions, the answers heading and n answers, each a paragraph of
// its own. With the headings at 4 and 7, n is 2: questions at 5 and 6, answers at 8 and 9. The
// list is changed only at the very end, so a refused quiz leaves the text as it was.
std::optional<std::vector<NewsConnections::Question>> extractQuiz(QStringList& paragraphs) {
    const qsizetype h = paragraphs.indexOf(quizHeading);
    const qsizetype r = paragraphs.indexOf(answersHeading);
    // Without the answers there is no quiz, however the questions look.
    if (h < 0 || r < 0)
        return std::nullopt;
    const qsizetype n = r - h - 1;
    // n below 1 also covers answers placed before the questions. Each heading may occur just once,
    // as the positions would otherwise be ambiguous.
    if (n < 1 || n > 5 || r + n >= paragraphs.size() || paragraphs.count(quizHeading) != 1
        || paragraphs.count(answersHeading) != 1)
        return std::nullopt;
    // After the last answer only reference lines may follow; other text there means that the
    // answers do not close the publication.
    for (qsizetype i = r + n + 1; i < paragraphs.size(); ++i) {
        for (const QString& line : paragraphs[i].split('\n')) {
            if (!referencePattern().matches(line))
                return std::nullopt;
        }
    }
    std::vector<NewsConnections::Question> quiz;
    for (qsizetype k = 1; k <= n; ++k) {
        const QStringList lines = paragraphs[h + k].split('\n');
        // One line for the question and two to four for its options.
        if (lines.size() < 3 || lines.size() > 5)
            return std::nullopt;
        const QString number = QString::number(k) + ". ";
        if (!lines[0].startsWith(number) || !lines[0].endsWith('?'))
            return std::nullopt;
        NewsConnections::Question question;
        // Skips the number, the point and the space: three characters, as k has a single digit.
        question.question = lines[0].mid(3);
        // The minimum of two characters refuses a question that is only "?".
        if (engine::characterCount(question.question) < 2 || !fitText(question.question, 240))
            return std::nullopt;
        QStringList folded;
        for (qsizetype j = 1; j < lines.size(); ++j) {
            const QString mark = optionLetters.at(j - 1) + QStringLiteral(") ");
            if (!lines[j].startsWith(mark))
                return std::nullopt;
            QString option = lines[j].mid(3);
            // Options that differ only in case count as duplicates, which would leave the right
            // answer ambiguous.
            if (!fitText(option, 120) || folded.contains(option.toLower()))
                return std::nullopt;
            folded.append(option.toLower());
            question.options.push_back(std::move(option));
        }
        const QRegularExpressionMatch answer = solutionPattern().match(paragraphs[r + k]);
        // Answers have to stand in the order of their questions.
        if (!answer.hasMatch() || answer.captured(1) != QString::number(k))
            return std::nullopt;
        question.explanation = answer.captured(3);
        const qsizetype correct = optionLetters.indexOf(answer.captured(2));
        // The letter has to name an existing option: "Г" has index 3, so it is refused when there
        // are only three options.
        if (!fitText(question.explanation, 400) || correct >= std::ssize(question.options))
            return std::nullopt;
        question.correct = static_cast<int>(correct);
        quiz.push_back(std::move(question));
    }
    // Removes both headings with everything between and the answers: for headings at 4 and 7 with
    // n = 2, that is 7 + 2 - 4 + 1 = 6 paragraphs, 4 to 9.
    paragraphs.remove(h, r + n - h + 1);
    return quiz;
}

/// The link a reference line names, when the feed holds that very edition.
std::optional<NewsConnections::Link> resolve(const QRegularExpressionMatch& line,
                                             const Candidates& candidates, const NewsItem* bound) {
    const QString day = line.captured(2);
    const QString month = line.captured(3);
    const QString year = line.captured(4);
    const QString hour = line.captured(5);
    // The Moscow time is read as if it were UTC, so that the date and weekday taken from it below
    // are those of Moscow. The real moment is worked out further down.
    const auto stated =
        Instant::fromIso8601(year + "-" + month + "-" + day + "T" + hour + ":00:00Z");
    if (!stated)
        return std::nullopt;
    const QDate date =
        QDateTime::fromMSecsSinceEpoch(
            std::chrono::duration_cast<std::chrono::milliseconds>(stated->sinceEpoch()).count(),
            Qt::UTC)
            .date();
    // Catches a day that does not exist, should parsing carry it over: 31.02 would come back as a
    // day in March.
    if (date.day() != day.toInt() || date.month() != month.toInt())
        return std::nullopt;
    // The kind is part of the id, so it has to be derived from the schedule: Friday at 13 is a
    // question, Friday at 19 an answer, every other slot a post.
    QString kind = "post";
    if (date.dayOfWeek() == Qt::Friday && hour == u"13")
        kind = "question";
    else if (date.dayOfWeek() == Qt::Friday && hour == u"19")
        kind = "answer";
    const QString id =
        NewsConnections::editionId(year + "-" + month + "-" + day + "/" + hour + ":00", kind);
    const NewsItem* item = candidates.find(id);
    const QString title = line.captured(6);
    // The id alone is not enough: a line whose title differs from the feed's stays unresolved.
    if (!item || item->title() != title)
        return std::nullopt;
    // The stated hour is Moscow time, three hours ahead of UTC.
    const Instant moment = *stated - std::chrono::hours(3);
    // 13:00 in the line has to be 10:00 UTC in the feed. An item without a time never equals the
    // moment.
    if (item->published() != moment)
        return std::nullopt;
    // `bound` is passed only for a previous part, which has to be strictly earlier than the
    // publication being read.
    if (bound) {
        const auto boundAt = bound->published();
        if (boundAt && !(moment < *boundAt))
            return std::nullopt;
    }
    return NewsConnections::Link{.id = id, .title = title};
}

// Gives the distinct words of at least four characters, folded so that case and "ё" make no
// difference.
QSet<QString> termsOf(const QString& text) {
    QSet<QString> terms;
    QString folded = text.toLower();
    folded.replace(u'ё', u'е');
    auto matches = wordPattern().globalMatch(folded);
    while (matches.hasNext()) {
        const QString word = matches.next().captured();
        if (word.size() >= 4 && !stopWords().contains(word))
            terms.insert(word);
    }
    return terms;
}

// Ranks candidates by shared words. At least one has to be shared between the titles, and at least
// two between title and summary taken together. A title without usable words yields nothing.
std::vector<NewsConnections::Link> similarTo(const QString& title, const QString& summary,
                                             const Candidates& candidates) {
    const QSet<QString> t = termsOf(title);
    if (t.isEmpty())
        return {};
    const QSet<QString> all = t + termsOf(summary);
    struct Scored {
        NewsConnections::Link link;
        int score;
    };
    std::vector<Scored> scored;
    for (const QString& id : candidates.order) {
        const NewsItem& item = *candidates.find(id);
        const QString itemTitle = item.title();
        if (itemTitle == title)
            continue;
        const QSet<QString> ct = termsOf(itemTitle);
        const auto a = static_cast<int>((ct & t).size());
        if (a == 0)
            continue;
        // Words shared by the titles are counted here again, so a single common title word gives 1
        // and needs support from a summary or another title word.
        const auto g = static_cast<int>((all & (ct + termsOf(summaryOf(&item)))).size());
        if (g < 2)
            continue;
        // Title words weigh more: one shared title word plus one found through the summaries
        // scores 3 * 1 + 2 = 5, while two shared title words score 3 * 2 + 2 = 8.
        scored.push_back({{.id = id, .title = itemTitle}, 3 * a + g});
    }
    // The sort is stable, so candidates with equal scores stay in feed order.
    std::ranges::stable_sort(scored, std::ranges::greater(), &Scored::score);
    std::vector<NewsConnections::Link> links;
    for (const Scored& candidate : scored) {
        if (links.size() == 2)
            break;
        links.push_back(candidate.link);
    }
    return links;
}

} // namespace

// Lists both written forms for each address. `parse` compares whole paragraphs with these lines,
// so a note worded differently stays in the body.
const std::vector<QString>& NewsConnections::appNoteLines() {
    static const std::vector<QString> lines = [] {
        const QString label = QStringLiteral("Уникальное приложение Divarivu");
        QStringList links{serviceOrigin() + "/download"};
        links += newsChannelPosts();
        std::vector<QString> result;
        for (const QString& link : links) {
            result.push_back(label + " (" + link + ")");
            result.push_back("[" + label + "](" + link + ")");
        }
        return result;
    }();
    return lines;
}

// A name-based UUID: the same name and kind always give the same id. This lets `resolve` compute
// the id of an edition from the date and hour in a line and then look it up.
QString NewsConnections::editionId(const QString& name, const QString& kind) {
    static const QUuid dns("6ba7b810-9dad-11d1-80b4-00c04fd430c8");
    return QUuid::createUuidV5(dns, ("veltram-editorial-news:" + name + ":" + kind).toUtf8())
        .toString(QUuid::WithoutBraces);
}

// The summary's prefix is enough by itself. Otherwise the id has to be a listed one and the title
// has to match too, so a listed item that was renamed no longer counts.
bool NewsConnections::isMeme(const NewsItem& item) {
    if (item.summary().startsWith(memePrefix))
        return true;
    const auto found = builtInMemes().find(item.id());
    return found != builtInMemes().end() && found->second == item.title();
}

NewsConnections NewsConnections::parse(const QString& body, const QString& id,
                                       const std::vector<NewsItem>& items, const QString& summary,
                                       const QString& title) {
    Candidates candidates = candidatesOf(items, platform::now());
    const NewsItem* current = candidates.find(id);
    // The publication leaves the candidates so that it cannot link to itself. `current` stays
    // valid after the erase, because it points into `items` and not into the map.
    if (current) {
        candidates.items.erase(id);
        candidates.order.removeOne(id);
    }

    QString normalised = body;
    normalised.replace("\r\n", "\n");
    QStringList paragraphs = trim(normalised).split("\n\n");
    QString appNote;
    const auto& notes = appNoteLines();
    // Has to happen before the quiz is read, since a note after the answers is no reference line
    // and would make `extractQuiz` refuse. Splitting yields at least one paragraph, so there is a
    // last one even for an empty body.
    if (std::ranges::find(notes, paragraphs.last()) != notes.end())
        appNote = paragraphs.takeLast();

    NewsConnections result{
        .id = id, .body = {}, .appNote = {}, .previous = {}, .related = {}, .quiz = {}};
    result.quiz = extractQuiz(paragraphs).value_or(std::vector<Question>());

    bool referenceSeen = false;
    QStringList surviving;
    for (const QString& paragraph : paragraphs) {
        QStringList remaining;
        for (const QString& line : paragraph.split('\n')) {
            const QRegularExpressionMatch match = referencePattern().match(line);
            if (!match.hasMatch()) {
                remaining.append(line);
                continue;
            }
            // Set before the line is resolved: a reference that leads nowhere still rules out the
            // search by similar words.
            referenceSeen = true;
            const bool previousPart = match.captured(1) == u"Предыдущая часть";
            const auto link = resolve(match, candidates, previousPart ? current : nullptr);
            const bool known = link
                               && ((result.previous && result.previous->id == link->id)
                                   || std::ranges::any_of(result.related, [&](const Link& related) {
                                          return related.id == link->id;
                                      }));
            // Only a line that becomes a link leaves the text. One that is unresolved, repeated or
            // beyond the available places stays readable where it was.
            if (!link || known) {
                remaining.append(line);
            } else if (previousPart && !result.previous) {
                result.previous = link;
            } else if (!previousPart && result.related.size() < 2) {
                result.related.push_back(*link);
            } else {
                remaining.append(line);
            }
        }
        // A paragraph whose lines all became links disappears entirely, leaving no empty gap in
        // the body.
        if (!remaining.isEmpty())
            surviving.append(remaining.join('\n'));
    }

    if (!referenceSeen) {
        // The caller's title and summary take precedence over the feed item's; without either, the
        // title is empty and no similar items are found.
        const QString usedTitle =
            !title.isEmpty() ? title : (current ? current->title() : QString());
        const QString usedSummary = !summary.isEmpty() ? summary : summaryOf(current);
        result.related = similarTo(usedTitle, usedSummary, candidates);
    }

    // Without connections the body is returned exactly as passed in, application note and line
    // ends included, and `appNote` stays empty.
    if (result.hasConnections()) {
        result.body = surviving.join("\n\n");
        result.appNote = appNote;
    } else {
        result.body = body;
    }
    return result;
}

// The reference points to the front entry, and a later call may move or replace what stands there,
// so copy the result if it has to outlast the next call.
const NewsConnections& NewsConnectionsMemo::connections(const QString& body, const QString& id,
                                                        const Feed& feed, const QString& summary,
                                                        const QString& title) {
    // Feeds are compared by pointer, not by content. The entry shares ownership of its feed, so
    // the address cannot pass to another feed while the entry exists.
    const auto found = std::ranges::find_if(m_entries, [&](const Entry& entry) {
        return entry.feed == feed && entry.id == id && entry.summary == summary
               && entry.title == title && entry.body == body;
    });
    if (found != m_entries.end()) {
        // Moves the hit to the front and keeps the order of the rest: A, B, C with a hit on C
        // becomes C, A, B.
        std::rotate(m_entries.begin(), found, found + 1);
        return m_entries.front().connections;
    }
    static const std::vector<NewsItem> noFeed;
    NewsConnections connections =
        NewsConnections::parse(body, id, feed ? *feed : noFeed, summary, title);
    // The last entry is the one unused for longest, because hits and new entries both go to the
    // front.
    if (m_entries.size() == capacity)
        m_entries.pop_back();
    m_entries.insert(m_entries.begin(), Entry{.body = body,
                                              .id = id,
                                              .feed = feed,
                                              .summary = summary,
                                              .title = title,
                                              .connections = std::move(connections)});
    return m_entries.front().connections;
}

const NewsConnections& NewsConnectionsMemo::connections(const QString& body, const QString& id,
                                                        const std::vector<NewsItem>& items,
                                                        const QString& summary,
                                                        const QString& title) {
    // Compares whole item lists, which costs more than the pointer comparison above. On a match
    // the held feed is reused, so the other overload can find its entries; otherwise the items are
    // copied into a new feed.
    const auto seen = std::ranges::find_if(
        m_entries, [&](const Entry& entry) { return entry.feed && *entry.feed == items; });
    const Feed feed =
        seen != m_entries.end() ? seen->feed : std::make_shared<const std::vector<NewsItem>>(items);
    return connections(body, id, feed, summary, title);
}

NewsConnectionsMemo& NewsConnectionsMemo::shared() {
    static NewsConnectionsMemo memo;
    return memo;
}

} // namespace veltram

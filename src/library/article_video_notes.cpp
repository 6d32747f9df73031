/*
 * Reads chapters out of a text, follows the position and the marks of a video, and stores them per
 * account, material and video. load() joins the parsed chapters with the stored record; report()
 * then feeds in the player's time, while add(), remove() and jumped() bring the user's actions.
 * Changes set m_dirty, and commit() writes the whole record through ArticleVideoStore. When
 * reading or the latest write fails, m_unsaved stops further writes and the notes live on in
 * memory.
 */
#include "library/article_video_notes.h"

#include "engine/runtime/text_checks.h"
#include "library/article_playback.h"

#include "backend/service_origin.h"
#include "data/browser_records_native.h"
#include "data/identifiers.h"
#include "data/json.h"
#include "data/json_members.h"
#include "data/text.h"
#include "engine/runtime/async.h"

#include <QRegularExpression>

#include <cmath>

namespace veltram {
namespace {

using namespace std::chrono_literals;

// The account is part of the key.
constexpr auto storage = ProfileSecureStorage::deviceWide();
// Covers the wait for the record's lock as well as the storage work, because withTimeout() wraps
// both.
constexpr auto operationLimit = 3s;
constexpr qsizetype chapterLimit = 150;
constexpr qsizetype titleLimit = 120;

/// Queued behind the operations of the same record, under its lock and the scope of now.
template <engine::AsyncOperation F>
engine::TaskOf<F> queued(const QString& key, F operation) {
    return withTimeout(withBrowserRecordLock(key, std::move(operation)), operationLimit);
}

} // namespace

// Finds lines that begin with a time, after an optional bullet, number or bracket, and returns
// them in order of time. "1) [12:05] Intro" gives 12 * 60 + 5 = 725 with the title "Intro",
// "1:02:03" gives 3723, and "75:30" is read as minutes, 4530.
QList<VideoChapter> videoChapters(const QString& text) {
    static const engine::WholeTextPattern cue(
        QStringLiteral("(?:[-–—•*]\\s*|[0-9]{1,3}[.)]\\s+)?(?:[\\[(]\\s*)?"
                       "(?:([0-9]{1,2}):([0-5][0-9])|([0-9]{1,3})):([0-5][0-9])(?!:[0-9])"
                       "(?:[\\])]\\s*|\\s*[-–—|:]\\s*|\\s+|\\z)(.*)"));
    static const QRegularExpression separator(QStringLiteral("^[-–—|:]\\s*"));
    static const QRegularExpression lineBreak(QStringLiteral("\\r\\n|\\r|\\n"));
    std::map<qint64, QString> titles;
    for (const QString& line : text.split(lineBreak)) {
        const QRegularExpressionMatch match = cue.match(trim(line));
        if (!match.hasMatch())
            continue;
        const bool hours = match.capturedLength(1) > 0;
        const qint64 second = (hours ? match.captured(1).toLongLong() * 3600 : 0)
                              + (hours ? match.captured(2) : match.captured(3)).toLongLong() * 60
                              + match.captured(4).toLongLong();
        QString title = match.captured(5);
        // Takes off a separator left behind a closing bracket, as in "[12:05] - Intro".
        title.remove(separator);
        title = trim(title);
        if (title.contains(u"://"))
            continue;
        // A second listed twice keeps its first title; a later line only fills in an empty one.
        const auto held = titles.find(second);
        if (held == titles.end())
            titles.emplace(second, engine::leadingCharacters(title, titleLimit).toString());
        else if (held->second.isEmpty())
            held->second = engine::leadingCharacters(title, titleLimit).toString();
        if (std::ssize(titles) >= chapterLimit)
            break;
    }
    QList<VideoChapter> chapters;
    for (auto& [second, title] : titles)
        chapters.append({second, std::move(title)});
    return chapters;
}

// Hours appear only from 3600 on, unpadded: 3725 reads 1:02:05 and 65 reads 01:05.
QString videoTime(qint64 seconds) {
    const auto two = [](qint64 value) { return QString::number(value).rightJustified(2, u'0'); };
    if (seconds >= 3600)
        return QString::number(seconds / 3600) + u':' + two(seconds / 60 % 60) + u':'
               + two(seconds % 60);
    return two(seconds / 60) + u':' + two(seconds % 60);
}

ArticleVideoStore::ArticleVideoStore(const QString& accountId, const QString& materialId,
                                     const QUrl& mediaUrl) {
    const QString origin = urlOrigin(mediaUrl);
    const QString path = mediaUrl.path(QUrl::FullyEncoded);
    // "/stream" is 7 characters; without it both forms of the path share one record. The query
    // isn't part of the key, so a changed one finds the same record. m_oldKey keeps the full path,
    // and read() looks there second.
    const QString video = path.endsWith(u"/stream") ? path.chopped(7) : path;
    m_key = prefix + readerHash(accountId) + u'.'
            + contentKey(encodeJson(Json::array({materialId, origin, video})));
    m_oldKey = "veltram.video.v1."
               + contentKey(
                   encodeJson(Json::array({serviceOrigin(), accountId, materialId, origin, path})));
}

// Falls back to the old key and moves its record over. The new copy is written before the old one
// is removed, so a failure in between loses nothing.
Task<std::optional<QString>> ArticleVideoStore::read() const {
    return queued(m_key, [key = m_key, oldKey = m_oldKey]() -> Task<std::optional<QString>> {
        const std::optional<QString> current = co_await storage.read(key);
        if (current)
            co_return current;
        const std::optional<QString> old = co_await storage.read(oldKey);
        if (old) {
            co_await storage.write(key, *old);
            co_await storage.remove(oldKey);
        }
        co_return old;
    });
}

// The text is encoded before queueing, so it holds the state at the moment of the call. With
// neither a position nor a mark left, the record is removed instead of being stored empty.
Task<> ArticleVideoStore::save(std::optional<qint64> second, std::vector<qint64> marks) const {
    const bool keep = second || !marks.empty();
    Json list = Json::array();
    for (const qint64 mark : marks)
        list.push_back(mark);
    const QString text =
        encodeJson(JsonObjectBuilder().add("second", second).add("marks", list).build());
    return queued(m_key, [key = m_key, text, keep]() -> Task<> {
        if (keep)
            co_await storage.write(key, text);
        else
            co_await storage.remove(key);
    });
}

ArticleVideoNotes::ArticleVideoNotes(ArticleVideoStore store, QList<VideoChapter> chapters)
    : m_store(std::move(store)), m_chapters(std::move(chapters)) {}

// Still returns notes when the record can't be read or is damaged; m_unsaved then keeps commit()
// from overwriting what is stored.
Task<std::shared_ptr<ArticleVideoNotes>> ArticleVideoNotes::load(ArticleVideoStore store,
                                                                 QString text) {
    auto notes = std::make_shared<ArticleVideoNotes>(store, videoChapters(text));
    try {
        const std::optional<QString> stored = co_await store.read();
        if (stored) {
            const Json record = decodeJson(*stored);
            if (!record.is_object())
                throw FormatError(QStringLiteral("Запись видео повреждена"));
            const std::optional<qint64> second = jsonValue<qint64>(jsonMember(record, "second"));
            // m_lastSaved starts at the stored second too, so that the 5-second step in report()
            // is counted from it.
            if (second && *second > 0) {
                notes->m_resumeAt = second;
                notes->m_position = second;
                notes->m_lastSaved = *second;
            }
            const Json& marks = jsonMember(record, "marks");
            for (const Json& mark : marks.is_array() ? marks : Json::array()) {
                const std::optional<qint64> at = jsonValue<qint64>(mark);
                if (at && *at >= 0 && *at <= longest)
                    notes->m_marks.insert(*at);
            }
        }
    } catch (const Error&) {
        notes->m_unsaved = true;
    }
    co_return notes;
}

void ArticleVideoNotes::report(double position, double duration, bool ended, bool flush) {
    if (m_disposed || !std::isfinite(duration) || duration <= 0 || duration > longest
        || !std::isfinite(position) || position < 0 || position > duration)
        return;
    bool visible = false;
    if (duration != m_duration) {
        m_duration = duration;
        std::erase_if(m_marks, [duration](qint64 mark) { return mark >= duration; });
        if (m_resumeAt.value_or(0) >= duration) {
            m_resumeAt.reset();
            m_position.reset();
        }
        visible = true;
    }
    const auto whole = qint64(std::floor(position));
    // While an offer stands, a player still at 0 must not count as progress, or opening the video
    // would wipe the stored position. From the first full second, or at the end, the offer goes.
    // An ended video has no position, so nothing is offered next time.
    if (!m_resumeAt || whole > 0 || ended) {
        if (m_resumeAt) {
            m_resumeAt.reset();
            visible = true;
        }
        const std::optional<qint64> next =
            ended || whole == 0 || position >= duration ? std::nullopt : std::optional(whole);
        if (next != m_position) {
            m_position = next;
            m_dirty = true;
        }
    }
    // Progress is written in steps of 5 seconds: with 40 saved, 44 waits and 45 is written, as is
    // a step back to 35. An absent position counts as 0.
    if (ended || flush || std::abs(m_position.value_or(0) - m_lastSaved) >= 5)
        commit();
    if (visible)
        notifyListeners();
}

void ArticleVideoNotes::jumped(qint64 second) {
    if (m_disposed || second < 0 || double(second) >= m_duration)
        return;
    const bool offered = m_resumeAt.has_value();
    // Cleared before report(), which would otherwise keep the offer and the old position on a jump
    // to 0. report() then sees no offer to end, so the listeners are told here.
    m_resumeAt.reset();
    report(double(second), m_duration, false, true);
    if (offered)
        notifyListeners();
}

bool ArticleVideoNotes::add(qint64 second) {
    if (m_disposed || second < 0 || double(second) >= m_duration || std::ssize(m_marks) >= markLimit
        || m_marks.contains(second))
        return false;
    m_marks.insert(second);
    m_dirty = true;
    commit();
    notifyListeners();
    return true;
}

void ArticleVideoNotes::remove(qint64 second) {
    if (m_disposed || m_marks.erase(second) == 0)
        return;
    m_dirty = true;
    commit();
    notifyListeners();
}

QList<VideoChapter> ArticleVideoNotes::chapters() const {
    QList<VideoChapter> shown;
    for (const VideoChapter& chapter : m_chapters) {
        if (double(chapter.second) < m_duration)
            shown.append(chapter);
    }
    return shown;
}

void ArticleVideoNotes::dispose() {
    if (m_disposed)
        return;
    m_disposed = true;
    // commit() doesn't look at m_disposed, so the last change still goes out; if that write fails,
    // the listeners aren't told.
    commit();
    disconnect();
}

void ArticleVideoNotes::commit() {
    if (!m_dirty || m_unsaved)
        return;
    // Cleared before the write, so a change made while it runs is marked anew for a later
    // commit().
    m_dirty = false;
    m_lastSaved = m_position.value_or(0);
    const int number = ++m_saves;
    const Task<> saving = m_store.save(m_position, marks());
    const QPointer<ArticleVideoNotes> self(this);
    spawn([saving, self, number]() -> Task<> {
        try {
            co_await saving;
        } catch (const Error&) {
            // Only the newest save decides: if save 3 fails after save 4 has started, 4 carries
            // the whole newer record and the failure is ignored.
            if (self && !self->m_disposed && self->m_saves == number) {
                self->m_unsaved = true;
                self->notifyListeners();
            }
        }
    });
}

} // namespace veltram

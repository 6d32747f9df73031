#pragma once

#include "engine/runtime/notifier.h"
#include "engine/runtime/task.h"

#include <QUrl>

#include <memory>
#include <set>

namespace veltram {

/// A chapter of a video, named in the material's text.
struct VideoChapter {
    qint64 second = 0;
    QString title;

    bool operator==(const VideoChapter&) const = default;
};

/// The chapters that lines of the text name by their time, such as "12:05 — Title", ascending;
/// the first title of each time wins, and at most 150 are read.
QList<VideoChapter> videoChapters(const QString& text);
/// "01:05" below an hour, "1:00:00" from an hour on.
QString videoTime(qint64 seconds);

/// The record of one account's position and time marks in one video, in the device-wide
/// encrypted store. The operations of one record run one after another, also across stores, and
/// a caller waits at most 3 s for one, which then still runs to its end.
class ArticleVideoStore {
public:
    /// Its records' keys: this, the reader's hash, "." and a digest of the video.
    static constexpr auto prefix = "veltram.video.v2.";

    ArticleVideoStore(const QString& accountId, const QString& materialId, const QUrl& mediaUrl);

    const QString& key() const { return m_key; }
    /// Where the record stood before, keyed by the video's full path.
    const QString& oldKey() const { return m_oldKey; }

    /// The stored text; a record under the old key is moved to the new one as it is read.
    Task<std::optional<QString>> read() const;
    /// Writes the position and the marks, or removes the record when there is neither.
    Task<> save(std::optional<qint64> second, std::vector<qint64> marks) const;

private:
    QString m_key;
    QString m_oldKey;
};

/// The live notes of one opened video: the chapters, the marks and the position to resume from,
/// saved as the player reports the time.
class ArticleVideoNotes : public engine::ChangeNotifier {
public:
    static constexpr int markLimit = 100;
    static constexpr qint64 longest = 604'800;

    ArticleVideoNotes(ArticleVideoStore store, QList<VideoChapter> chapters);

    /// Never fails: whatever cannot be read leaves the notes unsaved, working in memory.
    static Task<std::shared_ptr<ArticleVideoNotes>> load(ArticleVideoStore store, QString text);

    /// The playing time as the page reports it; `flush` asks to save at once.
    void report(double position, double duration, bool ended, bool flush);
    /// The page moved to a second at the reader's request.
    void jumped(qint64 second);
    bool add(qint64 second);
    void remove(qint64 second);
    bool hasMark(qint64 second) const { return m_marks.contains(second); }
    std::vector<qint64> marks() const { return {m_marks.begin(), m_marks.end()}; }
    /// Those that start before the known duration; none while it is unknown.
    QList<VideoChapter> chapters() const;
    const std::optional<qint64>& resumeAt() const { return m_resumeAt; }
    /// The store failed: nothing more is saved for this opening.
    bool unsaved() const { return m_unsaved; }
    double duration() const { return m_duration; }
    /// Saves what is pending; nothing is reported or saved afterwards.
    void dispose();

private:
    void commit();

    ArticleVideoStore m_store;
    QList<VideoChapter> m_chapters;
    std::optional<qint64> m_position;
    std::optional<qint64> m_resumeAt;
    std::set<qint64> m_marks;
    double m_duration = 0;
    bool m_unsaved = false;
    bool m_disposed = false;
    bool m_dirty = false;
    qint64 m_lastSaved = 0;
    int m_saves = 0;
};

} // namespace veltram

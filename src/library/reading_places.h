#pragma once

#include "data/json.h"
#include "engine/runtime/notifier.h"
#include "engine/runtime/task.h"

#include <QList>
#include <QStringList>

#include <optional>

namespace veltram {

/// Whether a text may stand in the key of a record that personal sync carries: 1 to 96 ASCII
/// letters, digits, "_" and "-". Reading state keeps no other ids, since one would stop the sync
/// of all of it.
bool isSyncableKeyPart(const QString& text);

/// A marked place in a material, with an optional note.
class ReadingMark {
public:
    struct Fields {
        /// Tells the marks of one material apart: microseconds since the epoch when it was taken.
        QString key;
        /// The material.
        QString id;
        QString note;
        /// The scroll position, a fraction of the scrollable extent.
        double at = 0;
        /// The block that holds the place, and the offset in its text.
        std::optional<qint64> block;
        std::optional<qint64> offset;

        bool operator==(const Fields&) const = default;
    };

    explicit ReadingMark(Fields fields) : m_fields(std::move(fields)) {}

    /// None unless it is an object with a syncable `key` and `id` and an `at` from 0 to 1.
    static std::optional<ReadingMark> read(const Json& json);
    Json toJson() const;

    const QString& key() const { return m_fields.key; }
    const QString& id() const { return m_fields.id; }
    const QString& note() const { return m_fields.note; }
    double at() const { return m_fields.at; }
    const std::optional<qint64>& block() const { return m_fields.block; }
    const std::optional<qint64>& offset() const { return m_fields.offset; }

    bool isNote() const { return !m_fields.note.isEmpty(); }
    /// The position as a whole percentage, or "Начало".
    QString label() const;
    /// The same place of the same material.
    bool samePlace(const ReadingMark& other) const {
        return key() == other.key() && id() == other.id();
    }

    bool operator==(const ReadingMark&) const = default;

private:
    Fields m_fields;
};

struct ReadingPosition {
    QString id;
    /// From 0 to 1.
    double at = 0;

    bool operator==(const ReadingPosition&) const = default;
};

/// Everything one account leaves behind while reading library materials.
struct ReadingPlaces {
    /// At most this many ids of `history`.
    static constexpr qsizetype historyLimit = 50;

    /// The material opened last.
    std::optional<QString> last;
    /// In the order they were added, each once.
    QStringList bookmarks;
    /// In the order they were added, each id once.
    QList<ReadingPosition> positions;
    /// Newest first, each once.
    QStringList history;
    /// The most recently stored first.
    QList<ReadingMark> marks;

    /// The stored position of a material, 0 without one.
    double position(const QString& id) const;

    /// Reads whatever it can of a stored value; only a text that is no JSON is a FormatError.
    static ReadingPlaces decode(const std::optional<QString>& text);
    QString encode() const;

    bool operator==(const ReadingPlaces&) const = default;
};

/// The reading state of one account in the encrypted store. Changes of every instance run one
/// after another, and a load waits for those started before it.
class ReadingPlaceStore {
public:
    /// Its record's key: this and the reader's hash.
    static constexpr auto prefix = "veltram.reading.v1.";

    explicit ReadingPlaceStore(const QString& accountId);

    const QString& recordKey() const { return m_key; }
    /// Where a stored value that is no JSON is kept once it has been replaced.
    QString asideKey(const QString& text) const;

    /// Counts the damaged values set aside, so that a screen can say so.
    static engine::ValueNotifier<int>& setAsideRecords();

    Task<ReadingPlaces> load() const;
    /// Makes the material the last one and the newest of the history.
    Task<ReadingPlaces> visit(QString id) const;
    Task<ReadingPlaces> toggleBookmark(QString id) const;
    /// Clamped to 0..1; what is not finite is dropped.
    Task<ReadingPlaces> savePosition(QString id, double at) const;
    /// Forgets the last material, the history and the positions.
    Task<ReadingPlaces> clearHistory() const;
    /// Replaces the mark of the same place and puts it first. An ArgumentError for a mark that
    /// cannot be stored.
    Task<ReadingPlaces> putMark(ReadingMark mark) const;
    Task<ReadingPlaces> removeMark(ReadingMark mark) const;

private:
    using Mutator = std::function<bool(ReadingPlaces&)>;

    static Task<ReadingPlaces> change(QString key, QString hash, Mutator mutate);

    QString m_key;
    QString m_hash;
};

} // namespace veltram

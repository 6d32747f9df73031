#include "recovery/recovery_journal.h"

#include "data/browser_records.h"
#include "data/calendar_dates.h"
#include "data/journal_documents_native.h"
#include "engine/runtime/async.h"
#include "engine/runtime/errors.h"
#include "engine/runtime/serial_queue.h"
#include "platform/files.h"

#include <QSet>

#include <algorithm>
#include <cstring>
#include <vector>

namespace veltram {

struct RecoveryJournal::State {
    engine::SerialQueue queue;
};

namespace {

constexpr auto unreadable = "Не удалось прочитать отметку";
constexpr auto suffix = ".json";
/// A range's documents are read by up to this many threads, each given at least `daysPerShare`.
constexpr qsizetype readers = 4;
constexpr qsizetype daysPerShare = 64;

QString fileNameOf(QDate date) {
    return recoveryKey(date) + suffix;
}

bool isIntegerOrNone(const Json& value) {
    return value.is_null() || value.is_number_integer();
}

/// The day's check-in from the text of its document.
RecoveryEntry entryOf(QDate date, const QString& text) {
    const Json json = decodeJson(text);
    // The document must name its own day and hold numbers where numbers belong; only then do the
    // ranges of the record decide.
    if (!json.is_object() || jsonMember(json, "version") != 1
        || jsonText(jsonMember(json, "date")) != recoveryKey(date)
        || !jsonMember(json, "wellbeing").is_number_integer()
        || !isIntegerOrNone(jsonMember(json, "sleepMinutes")))
        throw FormatError(unreadable);
    return RecoveryEntry::fromJson(json);
}

/// The day's check-in; none without its file.
Task<std::optional<RecoveryEntry>> readEntry(JournalDocuments documents, QDate date) {
    const std::optional<QString> text = co_await documents.read(fileNameOf(date));
    if (!text)
        co_return std::nullopt;
    co_return entryOf(date, *text);
}

/// Runs the action in its turn, under the folder's lock, on the folder of the scope in force now.
template <typename T>
Task<T> chained(std::shared_ptr<RecoveryJournal::State> state,
                std::function<Task<T>(JournalDocuments)> action) {
    const JournalDocuments documents(browserRecordKey(RecoveryJournal::folderName), true);
    const auto locked = [&] { return documents.exclusive([&] { return action(documents); }); };
    co_return co_await state->queue.run(locked);
}

Task<QList<RecoveryEntry>> readRange(JournalDocuments documents, QDate from, QDate to) {
    if (from > to)
        co_return QList<RecoveryEntry>();
    // Whatever else stands in a document's place is read too, and fails as unreadable: the files
    // and the other entries come from one look at the folder.
    const JournalDocuments::TimedEntries listed = co_await documents.timedEntries();
    // Years of check-ins make the listing long, and a year of them is many documents: the days of
    // the range are picked from it and their documents read and decoded on a worker, in the
    // order of the days (a task of the UI thread for each, and its turn once it had ended, kept
    // frames waiting). The first of the range that cannot be read fails the read.
    const Task<QList<RecoveryEntry>> reading = engine::runInBackground([&] {
        QSet<QString> names(listed.files.begin(), listed.files.end());
        names.unite(QSet<QString>(listed.others.begin(), listed.others.end()));
        QList<QDate> days;
        for (QDate day = from; day <= to; day = day.addDays(1)) {
            if (names.contains(fileNameOf(day)))
                days.append(day);
        }
        // Months of documents are read in shares side by side, each a stretch of the days: the
        // failure of the lowest share that fails is that of the first day that cannot be read.
        const int shares = int(std::clamp<qsizetype>(days.size() / daysPerShare, 1, readers));
        std::vector<QList<RecoveryEntry>> stretches(static_cast<std::size_t>(shares));
        engine::runInParallel(shares, [&](int share) {
            const qsizetype begin = days.size() * share / shares;
            const qsizetype end = days.size() * (share + 1) / shares;
            QList<RecoveryEntry>& entries = stretches[std::size_t(share)];
            for (qsizetype index = begin; index < end; ++index) {
                const QDate day = days.at(index);
                if (const std::optional<QByteArray> content =
                        platform::readFile(documents.pathOf(fileNameOf(day))))
                    entries.append(entryOf(day, JournalDocuments::textOf(*content)));
            }
        });
        QList<RecoveryEntry> entries;
        entries.reserve(days.size());
        for (const QList<RecoveryEntry>& share : stretches)
            entries.append(share);
        return entries;
    });
    co_return co_await reading;
}

Task<RecoveryFolder> readFolder(JournalDocuments documents) {
    RecoveryFolder folder;
    const QStringList names = co_await documents.names();
    for (const QString& name : names) {
        if (!name.endsWith(suffix))
            continue; // the lock file and interrupted writes
        const std::optional<QDate> day = parseIsoDay(name.chopped(qsizetype(strlen(suffix))));
        if (!day) {
            folder.strayFiles.append(name);
            continue;
        }
        const std::optional<RecoveryEntry> entry = co_await readEntry(documents, *day);
        if (!entry)
            throw StateError("Отметка изменилась");
        folder.entries.append(*entry);
    }
    co_return folder;
}

/// The day-named entries of the folder, files or not.
Task<QStringList> dayEntries(JournalDocuments documents) {
    QStringList names = co_await documents.names();
    names.append(co_await documents.otherEntries());
    names.removeIf([](const QString& name) {
        return !name.endsWith(suffix) || !parseIsoDay(name.chopped(qsizetype(strlen(suffix))));
    });
    names.sort();
    co_return names;
}

Task<bool> isDamaged(JournalDocuments documents, QString name) {
    try {
        co_await readEntry(documents, *parseIsoDay(name.chopped(qsizetype(strlen(suffix)))));
    } catch (const FormatError&) {
        co_return true;
    } catch (const PlatformError&) {
        co_return true;
    }
    co_return false;
}

Task<QStringList> findDamaged(JournalDocuments documents) {
    const QStringList names = co_await dayEntries(documents);
    QStringList damaged;
    for (const QString& name : names)
        if (co_await isDamaged(documents, name))
            damaged.append(name);
    co_return damaged;
}

Task<QStringList> moveDamaged(JournalDocuments documents, QStringList fileNames) {
    const QStringList present = co_await dayEntries(documents);
    QStringList moved;
    for (const QString& name : fileNames) {
        // Only what is still there and still cannot be read: a day mended meanwhile stays.
        if (!present.contains(name))
            continue;
        if (!co_await isDamaged(documents, name))
            continue;
        moved.append(co_await documents.setAside(name));
    }
    co_return moved;
}

Task<> replaceEntry(JournalDocuments documents, std::optional<RecoveryEntry> previous,
                    std::optional<RecoveryEntry> next) {
    const QDate date = next ? next->date() : previous->date();
    const std::optional<RecoveryEntry> stored = co_await readEntry(documents, date);
    if (stored != previous || (previous && previous->date() != date))
        throw StateError(RecoveryJournal::changed);
    if (next)
        co_await documents.write(fileNameOf(date), encodeJson(next->toJson()));
    else
        co_await documents.remove(fileNameOf(date));
}

} // namespace

RecoveryJournal::RecoveryJournal() : m_state(std::make_shared<State>()) {}

RecoveryJournal::~RecoveryJournal() = default;

std::shared_ptr<RecoveryJournal> RecoveryJournal::createDefault() {
    return std::make_shared<RecoveryJournal>();
}

Task<QList<RecoveryEntry>> RecoveryJournal::readDays(QDate from, QDate to) {
    return chained<QList<RecoveryEntry>>(
        m_state, [from, to](JournalDocuments documents) { return readRange(documents, from, to); });
}

Task<RecoveryFolder> RecoveryJournal::readAll() {
    return chained<RecoveryFolder>(m_state, readFolder);
}

Task<QStringList> RecoveryJournal::damagedFiles() {
    return chained<QStringList>(m_state, findDamaged);
}

Task<QStringList> RecoveryJournal::setDamagedAside(QStringList fileNames) {
    return chained<QStringList>(m_state, [fileNames](JournalDocuments documents) {
        return moveDamaged(documents, fileNames);
    });
}

Task<> RecoveryJournal::replace(std::optional<RecoveryEntry> previous,
                                std::optional<RecoveryEntry> next) {
    if (!previous && !next)
        throw ArgumentError("Нет отметки для сохранения");
    const auto action = [previous, next](JournalDocuments documents) {
        return replaceEntry(documents, previous, next);
    };
    Task<> replacing = chained<void>(m_state, action);
    co_await std::move(replacing);
}

} // namespace veltram

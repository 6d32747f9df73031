#pragma once

#include "data/browser_records.h"
#include "data/json.h"
#include "engine/runtime/async.h"
#include "platform/files.h"

#include <QDateTime>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace veltram {

/// The files of one journal: UTF-8 JSON documents in a folder of the application-support folder.
///
/// A cheap value that a running operation no longer needs. The disk is touched on workers only,
/// and its failures are PlatformErrors. File names come from records, some received from the
/// service, so anything but a plain name is an ArgumentError.
class JournalDocuments {
public:
    /// A profile's journal passes `browserRecordKey` of its name. The changes of a `personal`
    /// journal, other than those of "draft.json", count as personal writes.
    JournalDocuments(const QString& folderName, bool personal);

    /// Nothing when the file does not exist; a FormatError when it is not UTF-8.
    Task<std::optional<QString>> read(QString name) const;
    /// The text of a document's bytes as `read` gives it, for work that reads many documents on a
    /// worker at once: a FormatError when they are not UTF-8.
    static QString textOf(const QByteArray& bytes);

    /// Reads, decodes and converts a document off the UI thread, for journals of many files.
    /// `convert` takes the JSON value and must be a pure function of it. Nothing when the file
    /// does not exist; a FormatError when it is not UTF-8 JSON.
    template <std::invocable<const Json&> F, typename T = std::invoke_result_t<F&, const Json&>>
    Task<std::optional<T>> readJson(QString name, F convert) const {
        const QString path = pathOf(name);
        co_return co_await engine::runInBackground([&]() -> std::optional<T> {
            if (const auto content = platform::readFile(path))
                return convert(decodeJson(*content));
            return std::nullopt;
        });
    }

    /// Where a file of the journal is, for work that reads many of them on workers at once.
    QString pathOf(const QString& name) const;
    /// Where the journal's files are.
    const QString& folder() const { return m_folder; }

    /// Replaces the file atomically. Does not create the folder: write inside `exclusive`.
    Task<> write(QString name, QString text) const;
    /// Fails when the file does not exist.
    Task<> remove(QString name) const;
    /// Removes a damaged file from the journal without destroying what may still be mended: it
    /// stays in the folder as "<name>.<random id>.damaged", the name given back. A folder or
    /// anything else where the file should be moves the same way.
    Task<QString> setAside(QString name) const;
    /// Sets the document aside when `check`, which reads it, fails as reading fails on damage:
    /// with a FormatError for its content, or with a PlatformError for what stands in its place (a
    /// folder, a pipe, a link that leads nowhere readable). The name it stays under; none, and
    /// nothing done, when it reads or is absent. Belongs inside `exclusive`, so that a document
    /// mended meanwhile by another copy of the application stays.
    Task<std::optional<QString>> setAsideUnreadable(QString name,
                                                    std::function<Task<>()> check) const;
    Task<bool> exists(QString name) const;

    /// The regular files of the folder, which is created when missing. The lock file and the
    /// ".tmp" files of interrupted writes are among them: pick documents by their name pattern.
    Task<QStringList> names() const;
    /// `names`, with the folder's time read just before they were listed: none when the folder
    /// was missing then.
    Task<std::pair<QStringList, std::optional<platform::FolderTime>>> timedNames() const;
    /// `timedNames` and `otherEntries` of one listing.
    struct TimedEntries {
        QStringList files;
        QStringList others;
        std::optional<platform::FolderTime> time;
    };
    Task<TimedEntries> timedEntries() const;
    /// When the folder's entries last changed, as `platform::folderTime` tells it.
    Task<std::optional<platform::FolderTime>> folderTime() const;
    /// The folders, links and other entries that are not regular files. One with a document's
    /// name stands where the document should be, and reading it fails.
    Task<QStringList> otherEntries() const;

    /// Runs the operation, bound to the current record scope, while holding the folder's lock
    /// file, which keeps other copies of the application out. Creates the folder. Not re-entrant:
    /// asked for again inside the operation, it fails at once with a StateError.
    template <engine::AsyncOperation F>
    engine::TaskOf<F> exclusive(F operation) const {
        // The record lock keeps this process's operations in order; a file lock has no queue.
        return withRecordLock(
            m_folder,
            [folder = m_folder,
             bound = bindBrowserRecordScope(std::move(operation))]() -> engine::TaskOf<F> {
                const std::unique_ptr<platform::FileLock> lock = co_await lockFolder(folder);
                co_return co_await bound();
            });
    }

    /// Runs a plain function that reads the journal's files while holding the folder's lock file,
    /// in its turn among this process's operations as `exclusive` runs one: the lock, the read and
    /// what the function makes of it are one step on a worker of its own, which no turn of the UI
    /// thread holds up between them. The function sees no TaskContext and must work out nothing
    /// of the record scope: its paths are made before. A lock that cannot be taken fails as
    /// `exclusive` does; the function's own failures go to the caller. Creates the folder.
    template <std::invocable F, typename T = std::invoke_result_t<F&>>
    Task<T> exclusiveRead(F read) const {
        return withRecordLock(m_folder, [folder = m_folder, read = std::move(read)]() -> Task<T> {
            const bool tidy = !tidied(folder);
            // Written by the worker before it ends, read once it has.
            bool locked = false;
            Task<T> reading = engine::runInBackground(
                [&folder, &read, &locked, tidy] {
                    const std::unique_ptr<platform::FileLock> lock = lockNow(folder, tidy);
                    locked = true;
                    return read();
                },
                engine::Worker::dedicated);
            try {
                T value = co_await std::move(reading);
                setTidied(folder);
                co_return value;
            } catch (...) {
                // A cleanup that throws again: a read that failed under the lock tidied too.
                if (locked)
                    setTidied(folder);
                throw;
            }
        });
    }

private:
    static Task<std::unique_ptr<platform::FileLock>> lockFolder(QString folder);
    /// The folder's lock, taken by the worker that calls it, which waits while another copy of
    /// the application holds it; with `tidy`, what interrupted writes left is removed then.
    static std::unique_ptr<platform::FileLock> lockNow(const QString& folder, bool tidy);
    /// Whether this process's first holder of the folder's lock removed what was left already.
    /// Both are touched on the UI thread alone.
    static bool tidied(const QString& folder);
    static void setTidied(const QString& folder);

    Task<> change(QString name, std::function<void(const QString& path)> apply) const;

    QString m_folder;
    bool m_personal;
};

/// Removes, on a worker, the temporary files of writes that were cut short before `started`, the
/// start of this program, in every data folder of the application: the journals, the encrypted
/// store, the reminder schedules, the caches. A write that another copy of the application is
/// making holds its temporary file and keeps it (`platform::removeInterruptedWrites`).
Task<> removeInterruptedWrites(QDateTime started);

} // namespace veltram

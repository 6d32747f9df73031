#pragma once

// Files of the application's own. Everything here blocks, so it belongs on a worker
// (`engine::runInBackground`), and fails with a PlatformError. What it creates is private to
// the user.

#include <QDateTime>
#include <QFile>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>
#include <system_error>

namespace veltram::platform {

/// The code of every PlatformError of these functions but `FileLock`'s.
inline constexpr auto fileSystemErrorCode = "file_system";
/// The code of a PlatformError of a `FileLock` that cannot be taken: whatever stands in the lock
/// file's place, the data it guards is not damaged by it.
inline constexpr auto fileLockErrorCode = "file_lock";

/// Why a call of the file system failed, as the end of a Russian sentence: the system's own text
/// is in the language of the system and says nothing to the user. Every failure here ends so.
QString fileSystemReason(std::error_code error);

/// Creates the folder and its missing parents; one that exists is left as it is.
void createPrivateFolder(const QString& path);

/// The names of the regular files of a folder; links are not followed.
QStringList listFiles(const QString& folder);
/// The names of the rest: folders, links and whatever else is neither.
QStringList listOtherEntries(const QString& folder);
/// `listFiles` and `listOtherEntries` of the folder, from one look at it.
std::pair<QStringList, QStringList> listEntriesByKind(const QString& folder);

/// Whether anything is there, links followed: a folder where a file should be counts, so that
/// nobody takes its place for free. Being unable to find out is a failure, not a "no".
bool fileExists(const QString& path);

/// The whole content, or nothing when the file or its folder does not exist. Anything but a
/// regular file at the path is a failure.
std::optional<QByteArray> readFile(const QString& path);

/// The first `bytes` of the content, or all of it when it holds fewer, with the same failures and
/// nothing where `readFile` gives them: for a look at a document's start that needs no more.
std::optional<QByteArray> readFileStart(const QString& path, qint64 bytes);

/// The content of any readable file, the user's own too, when it holds at most `limit` bytes;
/// none when it holds more, which the reading finds out at the first chunk that passes the limit
/// without reading on. Anything but a regular file fails before it is opened, so a pipe never
/// holds the reading up.
std::optional<QByteArray> readFileUpTo(const QString& path, qint64 limit);

/// Replaces the file by way of a temporary file of this write's own beside it,
/// "<name>.<random>.tmp", so that a failure or a crash leaves the old content or the new one and
/// two writers never rename each other's half-written file; a failure removes the temporary file,
/// and anything but a regular file at `path` fails before it is written. The folder must exist.
/// A `temporary` path in the same folder, which must not exist, names it instead. The temporary
/// file is held locked until it is renamed, for `removeInterruptedWrites`.
void writeFileAtomically(const QString& path, const QByteArray& content,
                         const QString& temporary = {});

/// Removes the ".tmp" files that writes cut short left in the folder and in the folders within
/// it, links not followed: those whose writer no longer holds them and that were last written
/// before `before`. What cannot be removed or looked at is left for another time. The count of
/// files removed.
int removeInterruptedWrites(const QString& folder, const QDateTime& before);

/// What tells one version of a file from another without reading it. A file replaced by way of
/// a temporary one, as `writeFileAtomically` does, has another identity; one changed in place
/// another time or size. Its identity on the volume, its size, and the times of its last change of
/// content and of state, in nanoseconds.
struct FileStamp {
    quint64 identity = 0;
    qint64 size = 0;
    qint64 modified = 0;
    qint64 changed = 0;

    bool operator==(const FileStamp&) const = default;
};

/// The stamp of the regular file at the path, links not followed; none when no regular file is
/// there.
std::optional<FileStamp> fileStamp(const QString& path);
/// `fileStamp` of each of the named entries of the folder, in the order of the names, found
/// without walking the folder's path again for each.
QList<std::optional<FileStamp>> fileStamps(const QString& folder, const QStringList& names);

/// When the entries of a folder last changed, by the file system's clock, beside that clock's time
/// read just before, both in nanoseconds. Creating, renaming or removing an entry gives the folder
/// the time of the change. None when no folder is at the path.
struct FolderTime {
    qint64 modified = 0;
    qint64 now = 0;

    /// Whether the folder's time surely tells every later change apart: its last change lies more
    /// than the coarsest step of a file system's times (two seconds on FAT) before `now`.
    bool settled() const { return now - modified > 3'000'000'000; }
};
std::optional<FolderTime> folderTime(const QString& path);

/// Within one folder; a file at `target` is replaced.
void renameFile(const QString& source, const QString& target);

/// Fails when the file does not exist.
void removeFile(const QString& path);

/// An exclusive lock on a file, against other processes and other locks of this one alike.
/// It ends with the object, or with the process however that ends. Anything but a regular file
/// at the path (a folder, a pipe, a link) fails at once with a sentence that names the file and
/// says what to do; every failure here has the code `fileLockErrorCode`.
class FileLock {
public:
    /// Creates the file when it is missing and waits for as long as somebody else holds it.
    explicit FileLock(const QString& path);
    /// Locks one byte of the file alone, so that one file serves many locks: a lock of another
    /// byte neither waits for this one nor makes it wait.
    FileLock(const QString& path, std::uint64_t byte);

    /// The lock of one byte if nobody holds it now, else none: this waits for nobody, so it may
    /// run on the UI thread.
    static std::unique_ptr<FileLock> tryByte(const QString& path, std::uint64_t byte);

    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    struct Unlocked {};
    FileLock(const QString& path, Unlocked);

    QString m_path;
    int m_descriptor = -1;
};

} // namespace veltram::platform

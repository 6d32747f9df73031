#include "platform/files.h"

#include "engine/runtime/errors.h"
#include "platform/native_files.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <filesystem>

namespace veltram::platform {
namespace {

namespace fs = std::filesystem;

constexpr QFile::Permissions privateFile = QFile::ReadOwner | QFile::WriteOwner;
constexpr QFile::Permissions privateFolder = privateFile | QFile::ExeOwner;

constexpr auto cannotCreateFolder = "Не удалось создать папку с данными";
constexpr auto cannotList = "Не удалось прочитать папку с данными";
constexpr auto cannotRead = "Не удалось прочитать файл";
constexpr auto cannotWrite = "Не удалось записать файл";
constexpr auto cannotRemove = "Не удалось удалить файл";
constexpr auto cannotLock = "Не удалось заблокировать файл";
constexpr auto notAFile = "на месте файла папка или другой объект";

[[noreturn]] void fail(const QString& sentence, const QString& reason = {}) {
    throw PlatformError(fileSystemErrorCode,
                        reason.isEmpty() ? sentence : sentence + ": " + reason);
}

void check(std::error_code error, const char* sentence) {
    if (error)
        fail(sentence, fileSystemReason(error));
}

/// The reason of a failed call of `file`, told by the system's error number when the call left
/// one and by Qt's kind of failure otherwise. `systemError` is errno as the call left it.
QString reasonOf(const QFile& file, int systemError) {
    if (systemError != 0)
        return fileSystemReason({systemError, std::generic_category()});
    switch (file.error()) {
    case QFileDevice::ReadError:
        return "ошибка чтения с диска";
    case QFileDevice::WriteError:
    case QFileDevice::ResizeError:
        return "ошибка записи на диск";
    case QFileDevice::PermissionsError:
        return "нет доступа к файлу";
    case QFileDevice::OpenError:
        return "файл не открывается";
    default:
        return "ошибка файловой системы";
    }
}

/// Fails with the reason of the call of `file` that has just failed.
[[noreturn]] void failAt(const char* sentence, const QFile& file) {
    const int systemError = errno;
    fail(sentence, reasonOf(file, systemError));
}

fs::path nativePath(const QString& path) {
    return QFileInfo(path).filesystemFilePath();
}

/// What stands at the path, links followed; being unable to find out is a failure.
fs::file_type typeAt(const QString& path, const char* sentence) {
    std::error_code error;
    const fs::file_status status = fs::status(nativePath(path), error);
    if (status.type() != fs::file_type::not_found)
        check(error, sentence);
    return status.type();
}

/// Best effort, and only a file: the failure that led here is the one to report.
void removeQuietly(const QString& path) {
    std::error_code ignored;
    if (fs::is_regular_file(fs::symlink_status(nativePath(path), ignored)))
        fs::remove(nativePath(path), ignored);
}

/// Makes a change of the folder's entries survive a power cut. The change has taken effect by
/// now, so a file system that cannot do this must not make it look like a failed one.
void flushFolderOf(const QString& path) {
    native::flushFolder(nativePath(QFileInfo(path).path()));
}

} // namespace

QString fileSystemReason(std::error_code error) {
    if (error.category() != std::generic_category() && error.category() != std::system_category())
        return "ошибка файловой системы";
    // On Windows the system category holds its own codes; default_error_condition maps the
    // known ones onto the portable conditions.
    const std::error_condition condition = error.default_error_condition();
    using enum std::errc;
    if (condition == no_such_file_or_directory)
        return "файл или папка не найдены";
    if (condition == permission_denied || condition == operation_not_permitted)
        return "нет доступа к файлу";
    if (condition == too_many_symbolic_link_levels)
        return "ссылка ведёт по кругу";
    if (condition == is_a_directory)
        return "на месте файла папка";
    if (condition == not_a_directory)
        return "на месте папки файл";
    if (condition == no_space_on_device)
        return "на диске нет места";
    if (condition == read_only_file_system)
        return "диск доступен только для чтения";
    if (condition == io_error)
        return "ошибка чтения или записи диска";
    if (condition == filename_too_long)
        return "слишком длинный путь к файлу";
    if (condition == file_too_large || condition == value_too_large)
        return "файл слишком большой";
    if (condition == device_or_resource_busy || condition == resource_unavailable_try_again
        || condition == text_file_busy)
        return "файл занят другой программой";
    if (condition == too_many_files_open || condition == too_many_files_open_in_system)
        return "открыто слишком много файлов";
    if (condition == file_exists || condition == directory_not_empty)
        return "на этом месте уже что-то есть";
    if (condition == cross_device_link)
        return "файлы лежат на разных дисках";
#ifdef EDQUOT
    if (condition == std::error_condition(EDQUOT, std::generic_category()))
        return "исчерпана квота на диске";
#endif
    return "ошибка файловой системы";
}

void createPrivateFolder(const QString& path) {
    const QFileInfo folder(path);
    if (folder.isDir())
        return;
    if (const QString parent = folder.path(); parent != path)
        createPrivateFolder(parent);
    // Another copy of the application may be creating it at the same moment.
    if (!QDir().mkdir(path, privateFolder) && !QFileInfo(path).isDir())
        fail(cannotCreateFolder);
    flushFolderOf(path);
}

namespace {

/// The names of the entries, links not followed, whose own type `wanted` accepts.
QStringList listEntries(const QString& folder, bool (*wanted)(const fs::directory_entry&)) {
    // Unlike QDir, the standard iterator tells an unreadable folder from an empty one.
    QStringList names;
    try {
        for (const auto& entry : fs::directory_iterator(nativePath(folder))) {
            if (wanted(entry))
                names.append(QFileInfo(entry.path()).fileName());
        }
    } catch (const fs::filesystem_error& failure) {
        check(failure.code(), cannotList);
    }
    return names;
}

bool isPlainFile(const fs::directory_entry& entry) {
    return !entry.is_symlink() && entry.is_regular_file();
}

} // namespace

QStringList listFiles(const QString& folder) {
    return listEntries(folder, isPlainFile);
}

QStringList listOtherEntries(const QString& folder) {
    return listEntries(folder,
                       [](const fs::directory_entry& entry) { return !isPlainFile(entry); });
}

std::pair<QStringList, QStringList> listEntriesByKind(const QString& folder) {
    std::pair<QStringList, QStringList> kinds;
    try {
        for (const auto& entry : fs::directory_iterator(nativePath(folder)))
            (isPlainFile(entry) ? kinds.first : kinds.second)
                .append(QFileInfo(entry.path()).fileName());
    } catch (const fs::filesystem_error& failure) {
        check(failure.code(), cannotList);
    }
    return kinds;
}

bool fileExists(const QString& path) {
    return typeAt(path, cannotRead) != fs::file_type::not_found;
}

std::optional<FileStamp> fileStamp(const QString& path) {
    return native::stampOf(nativePath(path));
}

QList<std::optional<FileStamp>> fileStamps(const QString& folder, const QStringList& names) {
    std::vector<fs::path> plain;
    plain.reserve(names.size());
    // As `nativePath` converts a path, without a look at the file system for each.
    for (const QString& name : names)
        plain.emplace_back(name.toStdU16String());
    std::vector<std::optional<FileStamp>> stamps = native::stampsIn(nativePath(folder), plain);
    return QList<std::optional<FileStamp>>(std::make_move_iterator(stamps.begin()),
                                           std::make_move_iterator(stamps.end()));
}

std::optional<FolderTime> folderTime(const QString& path) {
    const auto nanoseconds = [](fs::file_time_type time) {
        return qint64(
            std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count());
    };
    const qint64 now = nanoseconds(fs::file_time_type::clock::now());
    const fs::path native = nativePath(path);
    std::error_code error;
    if (!fs::is_directory(fs::symlink_status(native, error)))
        return std::nullopt;
    const fs::file_time_type modified = fs::last_write_time(native, error);
    if (error)
        return std::nullopt;
    return FolderTime{.modified = nanoseconds(modified), .now = now};
}

namespace {

/// The whole content with `bytes` below 0, else at most that many bytes of it.
std::optional<QByteArray> readContent(const QString& path, qint64 bytes) {
    const fs::file_type type = typeAt(path, cannotRead);
    if (type == fs::file_type::not_found)
        return std::nullopt;
    if (type != fs::file_type::regular)
        fail(cannotRead, notAFile);
    QFile file(path);
    errno = 0;
    if (!file.open(QFile::ReadOnly | QFile::Unbuffered)) {
        const int systemError = errno;
        // Readers take no lock, so the file may have been removed this very moment.
        if (!fileExists(path))
            return std::nullopt;
        fail(cannotRead, reasonOf(file, systemError));
    }
    errno = 0;
    QByteArray content = bytes < 0 ? file.readAll() : file.read(bytes);
    if (file.error() != QFile::NoError)
        failAt(cannotRead, file);
    return content;
}

} // namespace

std::optional<QByteArray> readFile(const QString& path) {
    return readContent(path, -1);
}

std::optional<QByteArray> readFileStart(const QString& path, qint64 bytes) {
    return readContent(path, std::max<qint64>(bytes, 0));
}

std::optional<QByteArray> readFileUpTo(const QString& path, qint64 limit) {
    constexpr qint64 chunk = 64 * 1024;
    // Opening a pipe would wait for a writer, and a folder holds no content.
    const fs::file_type type = typeAt(path, cannotRead);
    if (type == fs::file_type::not_found)
        fail(cannotRead,
             fileSystemReason(std::make_error_code(std::errc::no_such_file_or_directory)));
    if (type != fs::file_type::regular)
        fail(cannotRead, notAFile);
    QFile file(path);
    errno = 0;
    if (!file.open(QFile::ReadOnly | QFile::Unbuffered))
        failAt(cannotRead, file);
    QByteArray content;
    // A file can grow while it is read, so its size is no promise: the bytes read count.
    while (true) {
        errno = 0;
        const QByteArray part = file.read(chunk);
        if (file.error() != QFile::NoError)
            failAt(cannotRead, file);
        if (part.isEmpty())
            return content;
        if (content.size() + part.size() > limit)
            return std::nullopt;
        content += part;
    }
}

namespace {

/// Writes the content to a new file that the write holds, and puts it in place of `path`.
void writeThrough(const QString& staged, const QString& path, const QByteArray& content) {
    const native::Opened opened = native::createTemporaryFile(nativePath(staged));
    check(opened.error, cannotWrite);
    bool open = true;
    try {
        QFile file;
        errno = 0;
        if (!file.open(opened.descriptor, QFile::WriteOnly, QFileDevice::DontCloseHandle)
            || file.write(content) != content.size() || !file.flush())
            failAt(cannotWrite, file);
        file.close();
        check(native::flushFile(opened.descriptor), cannotWrite);
        open = false;
        check(native::replaceWithTemporary(opened.descriptor, nativePath(staged), nativePath(path)),
              cannotWrite);
    } catch (const PlatformError&) {
        if (open)
            native::closeFile(opened.descriptor);
        // A failed rename leaves the staged copy, and nobody else would ever remove it.
        removeQuietly(staged);
        throw;
    }
    flushFolderOf(path);
}

} // namespace

void writeFileAtomically(const QString& path, const QByteArray& content, const QString& temporary) {
    const fs::file_type type = typeAt(path, cannotWrite);
    if (type != fs::file_type::not_found && type != fs::file_type::regular)
        fail(cannotWrite, notAFile);
    writeThrough(temporary.isEmpty()
                     ? path + '.' + QString::number(QRandomGenerator::global()->generate64(), 16)
                           + ".tmp"
                     : temporary,
                 path, content);
}

int removeInterruptedWrites(const QString& folder, const QDateTime& before) {
    static const fs::path temporaryExtension(".tmp");
    // A writer holds its temporary file locked from the moment it creates it until it has renamed
    // it, so one that nobody holds belongs to a write that ended without renaming it: a crash, a
    // kill, a power cut. Only those last written before `before` (the start of this program) go,
    // so that a writer of another copy caught between creating its file and locking it, a moment
    // long, never loses its file to this one.
    const std::int64_t limit = std::int64_t(before.toMSecsSinceEpoch()) * 1'000'000;
    int removed = 0;
    std::error_code error;
    fs::recursive_directory_iterator entries(nativePath(folder),
                                             fs::directory_options::skip_permission_denied, error);
    for (const fs::recursive_directory_iterator end; !error && entries != end;
         entries.increment(error)) {
        std::error_code ignored;
        const fs::path& path = entries->path();
        // Asked of every entry of folders of years of records: the name is looked at as it is.
        if (path.extension() == temporaryExtension && entries->is_regular_file(ignored)
            && !entries->is_symlink(ignored) && native::removeIfAbandoned(path, limit))
            ++removed;
    }
    return removed;
}

void renameFile(const QString& source, const QString& target) {
    check(native::replaceFile(nativePath(source), nativePath(target)), cannotWrite);
    flushFolderOf(target);
}

void removeFile(const QString& path) {
    QFile file(path);
    errno = 0;
    if (!file.remove())
        failAt(cannotRemove, file);
    flushFolderOf(path);
}

namespace {

/// The lock file cannot be used: only the user can mend that, so the sentence names it.
[[noreturn]] void failToLock(const QString& path, const QString& reason) {
    throw PlatformError(fileLockErrorCode,
                        QString(cannotLock) + ' ' + QDir::toNativeSeparators(path) + ": " + reason);
}

} // namespace

FileLock::FileLock(const QString& path) : FileLock(path, Unlocked()) {
    if (const std::error_code error = native::lockFile(m_descriptor))
        failToLock(m_path, fileSystemReason(error));
}

FileLock::FileLock(const QString& path, Unlocked) : m_path(path) {
    const native::Opened opened = native::openLockFile(nativePath(path));
    if (opened.notAFile)
        failToLock(path, QString(notAFile) + ". Переименуйте или удалите его");
    if (opened.error == std::errc::permission_denied)
        failToLock(path,
                   fileSystemReason(opened.error) + ". Верните себе доступ к нему или удалите его");
    if (opened.error)
        failToLock(path, fileSystemReason(opened.error));
    m_descriptor = opened.descriptor;
}

FileLock::FileLock(const QString& path, std::uint64_t byte) : FileLock(path, Unlocked()) {
    if (const std::error_code error = native::lockFileByte(m_descriptor, byte, true))
        failToLock(m_path, fileSystemReason(error));
}

FileLock::~FileLock() {
    native::closeFile(m_descriptor);
}

std::unique_ptr<FileLock> FileLock::tryByte(const QString& path, std::uint64_t byte) {
    std::unique_ptr<FileLock> lock(new FileLock(path, Unlocked()));
    const std::error_code error = native::lockFileByte(lock->m_descriptor, byte, false);
    if (error == std::errc::resource_unavailable_try_again)
        return nullptr;
    if (error)
        failToLock(path, fileSystemReason(error));
    return lock;
}

} // namespace veltram::platform

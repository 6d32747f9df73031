#include "platform/files.h"

#include "engine/runtime/errors.h"
#include "platform/native_files.h"

#include <QDir>
#include <QFileInfo>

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
    throw PlatformError("file_system", reason.isEmpty() ? sentence : sentence + ": " + reason);
}

void check(std::error_code error, const char* sentence) {
    if (error)
        fail(sentence, QString::fromLocal8Bit(error.message().c_str()));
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

void writeToDisk(const QString& path, const QByteArray& content) {
    QFile file(path);
    if (!file.open(QFile::WriteOnly | QFile::Truncate, privateFile)
        || file.write(content) != content.size() || !file.flush())
        fail(cannotWrite, file.errorString());
    check(native::flushFile(file.handle()), cannotWrite);
}

} // namespace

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

bool fileExists(const QString& path) {
    return typeAt(path, cannotRead) != fs::file_type::not_found;
}

std::optional<QByteArray> readFile(const QString& path) {
    const fs::file_type type = typeAt(path, cannotRead);
    if (type == fs::file_type::not_found)
        return std::nullopt;
    if (type != fs::file_type::regular)
        fail(cannotRead, notAFile);
    QFile file(path);
    if (!file.open(QFile::ReadOnly | QFile::Unbuffered)) {
        // Readers take no lock, so the file may have been removed this very moment.
        if (!fileExists(path))
            return std::nullopt;
        fail(cannotRead, file.errorString());
    }
    QByteArray content = file.readAll();
    if (file.error() != QFile::NoError)
        fail(cannotRead, file.errorString());
    return content;
}

std::optional<QByteArray> readFileUpTo(const QString& path, qint64 limit) {
    constexpr qint64 chunk = 64 * 1024;
    QFile file(path);
    if (!file.open(QFile::ReadOnly | QFile::Unbuffered))
        fail(cannotRead, file.errorString());
    QByteArray content;
    // A file can grow while it is read, so its size is no promise: the bytes read count.
    while (true) {
        const QByteArray part = file.read(chunk);
        if (file.error() != QFile::NoError)
            fail(cannotRead, file.errorString());
        if (part.isEmpty())
            return content;
        if (content.size() + part.size() > limit)
            return std::nullopt;
        content += part;
    }
}

void writeFileAtomically(const QString& path, const QByteArray& content, const QString& temporary) {
    const fs::file_type type = typeAt(path, cannotWrite);
    if (type != fs::file_type::not_found && type != fs::file_type::regular)
        fail(cannotWrite, notAFile);
    const QString staged = temporary.isEmpty() ? path + ".tmp" : temporary;
    try {
        writeToDisk(staged, content);
        renameFile(staged, path);
    } catch (const PlatformError&) {
        // A failed rename leaves the staged copy, and nobody else would ever remove it.
        removeQuietly(staged);
        throw;
    }
}

void renameFile(const QString& source, const QString& target) {
    check(native::replaceFile(nativePath(source), nativePath(target)), cannotWrite);
    flushFolderOf(target);
}

void removeFile(const QString& path) {
    QFile file(path);
    if (!file.remove())
        fail(cannotRemove, file.errorString());
    flushFolderOf(path);
}

FileLock::FileLock(const QString& path) : m_file(path) {
    if (!m_file.open(QFile::Append, privateFile))
        fail(cannotLock, m_file.errorString());
    check(native::lockFile(m_file.handle()), cannotLock);
}

FileLock::FileLock(const QString& path, Unlocked) : m_file(path) {
    if (!m_file.open(QFile::Append, privateFile))
        fail(cannotLock, m_file.errorString());
}

FileLock::FileLock(const QString& path, std::uint64_t byte) : FileLock(path, Unlocked()) {
    check(native::lockFileByte(m_file.handle(), byte, true), cannotLock);
}

std::unique_ptr<FileLock> FileLock::tryByte(const QString& path, std::uint64_t byte) {
    std::unique_ptr<FileLock> lock(new FileLock(path, Unlocked()));
    const std::error_code error = native::lockFileByte(lock->m_file.handle(), byte, false);
    if (error == std::errc::resource_unavailable_try_again)
        return nullptr;
    check(error, cannotLock);
    return lock;
}

} // namespace veltram::platform

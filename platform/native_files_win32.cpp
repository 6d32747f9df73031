#include "platform/native_files.h"

#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#include <windows.h>

namespace veltram::platform::native {
namespace {

constexpr int replaceAttempts = 20;
constexpr DWORD replacePauseMs = 25;

HANDLE handleOf(int descriptor) {
    return reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
}

std::error_code outcome(BOOL succeeded) {
    if (succeeded)
        return {};
    return {static_cast<int>(GetLastError()), std::system_category()};
}

} // namespace

std::error_code flushFile(int descriptor) {
    return outcome(FlushFileBuffers(handleOf(descriptor)));
}

// Windows has no such call for folders; `replaceFile` writes its change through instead.
void flushFolder(const std::filesystem::path&) {}

std::error_code replaceFile(const std::filesystem::path& source,
                            const std::filesystem::path& target) {
    // A file cannot be replaced while it is open, and readers take no lock: let them finish.
    for (int attempt = 1;; ++attempt) {
        const std::error_code error = outcome(MoveFileExW(
            source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
        const bool inUse =
            error.value() == ERROR_ACCESS_DENIED || error.value() == ERROR_SHARING_VIOLATION;
        if (!inUse || attempt == replaceAttempts)
            return error;
        Sleep(replacePauseMs);
    }
}

std::error_code lockFile(int descriptor) {
    OVERLAPPED fromStart{};
    return outcome(LockFileEx(handleOf(descriptor), LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD,
                              &fromStart));
}

namespace {

/// Whether a plain file, not a folder or a reparse point, stands at the path; none when nothing.
std::optional<bool> isPlainFile(const std::filesystem::path& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return std::nullopt;
    return (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0;
}

Opened openWith(const std::filesystem::path& path, int flags) {
    int descriptor = -1;
    const errno_t error = _wsopen_s(&descriptor, path.c_str(), flags | _O_BINARY | _O_NOINHERIT,
                                    _SH_DENYNO, _S_IREAD | _S_IWRITE);
    if (error != 0)
        return {.error = {error, std::generic_category()}};
    return {.descriptor = descriptor};
}

} // namespace

Opened openLockFile(const std::filesystem::path& path) {
    if (isPlainFile(path) == false)
        return {.notAFile = true};
    return openWith(path, _O_RDWR | _O_CREAT);
}

Opened createTemporaryFile(const std::filesystem::path& path) {
    // An open file cannot be removed here, which tells its writer is alive without a lock.
    return openWith(path, _O_WRONLY | _O_CREAT | _O_EXCL);
}

std::error_code replaceWithTemporary(int descriptor, const std::filesystem::path& source,
                                     const std::filesystem::path& target) {
    // An open file cannot be renamed here.
    _close(descriptor);
    return replaceFile(source, target);
}

void closeFile(int descriptor) {
    _close(descriptor);
}

bool removeIfAbandoned(const std::filesystem::path& path, std::int64_t before) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (isPlainFile(path) != true
        || !GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
        return false;
    // File times count 100 ns from 1601.
    constexpr std::int64_t from1601To1970 = 116'444'736'000'000'000;
    const std::int64_t modified = ((std::int64_t(data.ftLastWriteTime.dwHighDateTime) << 32)
                                   | data.ftLastWriteTime.dwLowDateTime)
                                  - from1601To1970;
    // A file its writer holds open is refused.
    return modified * 100 < before && DeleteFileW(path.c_str());
}

std::optional<FileStamp> stampOf(const std::filesystem::path& path) {
    // Opened for its attributes only, so that writers and renames are not held up.
    const HANDLE file = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return std::nullopt;
    BY_HANDLE_FILE_INFORMATION information{};
    const BOOL read = GetFileInformationByHandle(file, &information);
    CloseHandle(file);
    constexpr DWORD notPlain = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
    if (!read || (information.dwFileAttributes & notPlain) != 0)
        return std::nullopt;
    const auto wide = [](DWORD high, DWORD low) { return (quint64(high) << 32) | low; };
    // File times count 100 ns.
    const auto time = [&](const FILETIME& at) {
        return qint64(wide(at.dwHighDateTime, at.dwLowDateTime)) * 100;
    };
    return FileStamp{.identity = wide(information.nFileIndexHigh, information.nFileIndexLow),
                     .size = qint64(wide(information.nFileSizeHigh, information.nFileSizeLow)),
                     .modified = time(information.ftLastWriteTime),
                     .changed = time(information.ftCreationTime)};
}

std::vector<std::optional<FileStamp>> stampsIn(const std::filesystem::path& folder,
                                               const std::vector<std::filesystem::path>& names) {
    std::vector<std::optional<FileStamp>> stamps;
    stamps.reserve(names.size());
    for (const std::filesystem::path& name : names)
        stamps.push_back(stampOf(folder / name));
    return stamps;
}

std::error_code lockFileByte(int descriptor, std::uint64_t offset, bool wait) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    const DWORD flags = LOCKFILE_EXCLUSIVE_LOCK | (wait ? 0 : LOCKFILE_FAIL_IMMEDIATELY);
    const std::error_code error = outcome(LockFileEx(handleOf(descriptor), flags, 0, 1, 0, &at));
    if (error.value() == ERROR_LOCK_VIOLATION)
        return std::make_error_code(std::errc::resource_unavailable_try_again);
    return error;
}

} // namespace veltram::platform::native

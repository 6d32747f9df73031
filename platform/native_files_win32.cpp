#include "platform/native_files.h"

#include <io.h>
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

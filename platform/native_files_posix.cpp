#include "platform/native_files.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace veltram::platform::native {
namespace {

/// Repeats a system call that a signal interrupted.
template <typename Call>
std::error_code uninterrupted(Call call) {
    while (call() != 0) {
        if (errno != EINTR)
            return {errno, std::system_category()};
    }
    return {};
}

} // namespace

std::error_code flushFile(int descriptor) {
    return uninterrupted([=] { return ::fsync(descriptor); });
}

void flushFolder(const std::filesystem::path& folder) {
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    flushFile(descriptor);
    ::close(descriptor);
}

std::error_code replaceFile(const std::filesystem::path& source,
                            const std::filesystem::path& target) {
    std::error_code error;
    std::filesystem::rename(source, target, error);
    return error;
}

std::error_code lockFile(int descriptor) {
    // Not fcntl: its locks belong to the process, which loses them on closing any descriptor of
    // the file.
    return uninterrupted([=] { return ::flock(descriptor, LOCK_EX); });
}

namespace {

bool isLink(const std::filesystem::path& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

int openUninterrupted(const std::filesystem::path& path, int flags) {
    while (true) {
        const int descriptor = ::open(path.c_str(), flags, S_IRUSR | S_IWUSR);
        if (descriptor >= 0 || errno != EINTR)
            return descriptor;
    }
}

} // namespace

Opened openLockFile(const std::filesystem::path& path) {
    // Without O_NONBLOCK a pipe would wait for its other end; O_NOFOLLOW keeps a link from
    // leading the lock anywhere else.
    const int descriptor =
        openUninterrupted(path, O_RDWR | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0) {
        const int error = errno;
        // A folder, a link, a socket: each has its own error number, and none is a lock file.
        if (error == EISDIR || error == ENXIO || (error == ELOOP && isLink(path)))
            return {.notAFile = true};
        return {.error = {error, std::system_category()}};
    }
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) {
        const int error = errno;
        ::close(descriptor);
        return {.error = {error, std::system_category()}};
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return {.notAFile = true};
    }
    return {.descriptor = descriptor};
}

Opened createTemporaryFile(const std::filesystem::path& path) {
    const int descriptor =
        openUninterrupted(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0)
        return {.error = {errno, std::system_category()}};
    // Nobody else knows the name yet, so the lock is free and taken at once.
    if (const std::error_code error = lockFile(descriptor)) {
        ::close(descriptor);
        ::unlink(path.c_str());
        return {.error = error};
    }
    return {.descriptor = descriptor};
}

std::error_code replaceWithTemporary(int descriptor, const std::filesystem::path& source,
                                     const std::filesystem::path& target) {
    // Renamed while still locked: until then the file is a write under way.
    const std::error_code error = replaceFile(source, target);
    ::close(descriptor);
    return error;
}

void closeFile(int descriptor) {
    ::close(descriptor);
}

bool removeIfAbandoned(const std::filesystem::path& path, std::int64_t before) {
    const int descriptor = openUninterrupted(path, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    bool removed = false;
    struct stat opened {};
    struct stat named {};
    // The name is checked again once the lock is held: it must still be this very file.
    if (::fstat(descriptor, &opened) == 0 && S_ISREG(opened.st_mode)
        && std::int64_t(opened.st_mtim.tv_sec) * 1'000'000'000 + opened.st_mtim.tv_nsec < before
        && ::flock(descriptor, LOCK_EX | LOCK_NB) == 0 && ::lstat(path.c_str(), &named) == 0
        && named.st_ino == opened.st_ino && named.st_dev == opened.st_dev)
        removed = ::unlink(path.c_str()) == 0;
    ::close(descriptor);
    return removed;
}

namespace {

std::optional<FileStamp> stampOfStatus(int result, const struct stat& status) {
    if (result != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    const auto nanoseconds = [](const timespec& time) {
        return qint64(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
    };
    return FileStamp{.identity = quint64(status.st_ino),
                     .size = qint64(status.st_size),
                     .modified = nanoseconds(status.st_mtim),
                     .changed = nanoseconds(status.st_ctim)};
}

} // namespace

std::optional<FileStamp> stampOf(const std::filesystem::path& path) {
    struct stat status {};
    const int result = ::lstat(path.c_str(), &status);
    return stampOfStatus(result, status);
}

std::vector<std::optional<FileStamp>> stampsIn(const std::filesystem::path& folder,
                                               const std::vector<std::filesystem::path>& names) {
    std::vector<std::optional<FileStamp>> stamps;
    stamps.reserve(names.size());
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) {
        for (const std::filesystem::path& name : names)
            stamps.push_back(stampOf(folder / name));
        return stamps;
    }
    for (const std::filesystem::path& name : names) {
        struct stat status {};
        const int result = ::fstatat(descriptor, name.c_str(), &status, AT_SYMLINK_NOFOLLOW);
        stamps.push_back(stampOfStatus(result, status));
    }
    ::close(descriptor);
    return stamps;
}

std::error_code lockFileByte(int descriptor, std::uint64_t offset, bool wait) {
    // Locks of the open file description, which unlike fcntl's classic ones belong neither to the
    // process nor to whichever of its descriptors happens to be closed first.
    struct flock range {};
    range.l_type = F_WRLCK;
    range.l_whence = SEEK_SET;
    range.l_start = static_cast<off_t>(offset);
    range.l_len = 1;
    const std::error_code error = uninterrupted(
        [&] { return ::fcntl(descriptor, wait ? F_OFD_SETLKW : F_OFD_SETLK, &range); });
    if (error == std::errc::permission_denied)
        return std::make_error_code(std::errc::resource_unavailable_try_again);
    return error;
}

} // namespace veltram::platform::native

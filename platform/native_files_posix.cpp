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

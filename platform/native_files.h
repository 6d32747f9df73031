#pragma once

// The calls behind platform/files.h that Qt does not offer; each system has its own source file.

#include "platform/files.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

namespace veltram::platform::native {

/// Waits until the content of the open file is on the disk.
std::error_code flushFile(int descriptor);

/// Waits until the folder's entries are on the disk, where the file system can promise that.
void flushFolder(const std::filesystem::path& folder);

/// Renames `source` over `target` in one step.
std::error_code replaceFile(const std::filesystem::path& source,
                            const std::filesystem::path& target);

/// Waits for an exclusive lock on the open file; closing the file releases it.
std::error_code lockFile(int descriptor);

/// A descriptor opened here, or why there is none.
struct Opened {
    int descriptor = -1;
    std::error_code error;
    /// Something other than a regular file stands at the path: a folder, a pipe, a link.
    bool notAFile = false;
};

/// Opens the lock file, created private to the user when missing, for `lockFile` and
/// `lockFileByte`. Neither a pipe nor a link is opened or followed, so the opening never waits.
Opened openLockFile(const std::filesystem::path& path);

/// Creates the temporary file of one write, which must not exist yet, and holds it locked for as
/// long as the descriptor stays open, so that `removeIfAbandoned` knows its writer is alive.
Opened createTemporaryFile(const std::filesystem::path& path);
/// Renames the written temporary file over the target and closes it, whatever the outcome; the
/// lock lasts until the name is gone, where the system allows.
std::error_code replaceWithTemporary(int descriptor, const std::filesystem::path& source,
                                     const std::filesystem::path& target);
/// Closes a descriptor of this layer.
void closeFile(int descriptor);

/// Removes the regular file when nobody holds it open as `createTemporaryFile` does and its
/// content last changed before `before`, in nanoseconds since 1970 UTC. True when it was removed.
bool removeIfAbandoned(const std::filesystem::path& path, std::int64_t before);

/// The stamp of a regular file, links not followed; none for anything else or nothing.
std::optional<FileStamp> stampOf(const std::filesystem::path& path);
/// `stampOf` each of the plain names of entries of the folder.
std::vector<std::optional<FileStamp>> stampsIn(const std::filesystem::path& folder,
                                               const std::vector<std::filesystem::path>& names);
/// Takes an exclusive lock on one byte of the open file, which may lie beyond its end, waiting for
/// it when `wait` is set; otherwise a held byte fails at once with
/// `std::errc::resource_unavailable_try_again`. Like `lockFile`, it belongs to this opening of the
/// file alone: another opening in the same process waits for it as another process would, and
/// closing the file releases it.
std::error_code lockFileByte(int descriptor, std::uint64_t offset, bool wait);

} // namespace veltram::platform::native

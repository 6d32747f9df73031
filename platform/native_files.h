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

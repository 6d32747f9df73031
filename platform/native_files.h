#pragma once

// The calls behind platform/files.h that Qt does not offer; each system has its own source file.

#include "platform/files.h"

#include <filesystem>
#include <optional>
#include <system_error>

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

} // namespace veltram::platform::native

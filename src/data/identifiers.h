#pragma once

#include <QString>

namespace veltram {

/// 16 secure random bytes as 32 lowercase hexadecimal characters. For use on the UI thread.
QString newRecordId();

/// The SHA-256 of the text's UTF-8 in lowercase hexadecimal. The key of several parts is that of
/// their JSON array, written by `encodeJson`.
QString contentKey(const QString& text);

} // namespace veltram

#pragma once

#include <QString>

namespace veltram {

/// Unicode white space, and the byte order mark, which pasted text carries just as invisibly.
bool isWhiteSpace(QChar c);

/// The text without the white space around it. Use it instead of QString::trimmed.
QString trim(QStringView text);

/// Empty after trimming.
bool isBlank(QStringView text);

/// The trimmed text with one space for every run of white space.
QString collapseWhiteSpace(QString text);

} // namespace veltram

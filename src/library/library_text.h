#pragma once

#include <QRegularExpression>
#include <QStringList>

namespace veltram {

/// Lower case with full Unicode mappings, and "ё" read as "е": how the library compares words.
QString foldLibraryText(QString text);

/// A maximal run of letters, combining marks and digits of any script.
const QRegularExpression& libraryWordPattern();

/// The folded words of a text, in order; everything else separates them.
QStringList libraryWords(const QString& text);

} // namespace veltram

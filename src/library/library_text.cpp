/*
 * Cuts text into comparable words: the text is folded first and then matched, so "Ёлка-2" gives
 * "елка" and "2".
 */
#include "library/library_text.h"

namespace veltram {

QString foldLibraryText(QString text) {
    // Lower case comes first, so that one replacement covers "Ё" as well as "ё".
    return std::move(text).toLower().replace(u'ё', u'е');
}

const QRegularExpression& libraryWordPattern() {
    static const QRegularExpression pattern(QStringLiteral("[\\p{L}\\p{M}\\p{N}]+"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

QStringList libraryWords(const QString& text) {
    const QString folded = foldLibraryText(text);
    QStringList words;
    for (const QRegularExpressionMatch& match : libraryWordPattern().globalMatch(folded))
        words.append(match.captured());
    return words;
}

} // namespace veltram

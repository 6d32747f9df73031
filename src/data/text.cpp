#include "data/text.h"

#include <algorithm>

namespace veltram {

bool isWhiteSpace(QChar c) {
    return c.isSpace() || c == QChar::ByteOrderMark;
}

QString trim(QStringView text) {
    while (!text.isEmpty() && isWhiteSpace(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isWhiteSpace(text.back()))
        text.chop(1);
    return text.toString();
}

bool isBlank(QStringView text) {
    return std::ranges::all_of(text, isWhiteSpace);
}

QString collapseWhiteSpace(QString text) {
    std::ranges::replace_if(text, isWhiteSpace, QChar(u' '));
    return std::move(text).simplified();
}

} // namespace veltram

/*
 * Trims, tests and collapses text through one white space predicate, and pools equal strings so
 * that they share storage.
 */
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
    // `simplified` does not count the byte order mark as space, so it has to become one first.
    std::ranges::replace_if(text, isWhiteSpace, QChar(u' '));
    return std::move(text).simplified();
}

QString RecentTexts::share(QString text) {
    if (const auto found = m_recent.constFind(text); found != m_recent.cend())
        return *found;
    // Forgetting is harmless: texts handed out earlier keep their characters through QString's
    // reference count.
    if (m_recent.size() >= m_kept)
        m_recent.clear();
    m_recent.insert(text);
    return text;
}

} // namespace veltram

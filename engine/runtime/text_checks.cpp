/*
 * Matches texts against whole-text patterns, and counts or cuts them by code point; the loops step
 * over a surrogate pair as one character through `pairAt` and `pairBefore`.
 */
#include "engine/runtime/text_checks.h"

#include <QtGlobal>

#include <algorithm>

namespace veltram::engine {
namespace {

bool pairAt(QStringView text, qsizetype at) {
    return at + 1 < text.size() && text[at].isHighSurrogate() && text[at + 1].isLowSurrogate();
}

/// Whether the character that ends at `end` takes two units.
bool pairBefore(QStringView text, qsizetype end) {
    return end >= 2 && pairAt(text, end - 2);
}

} // namespace

// `anchoredPattern` groups the pattern before anchoring it, so both branches of `a|b` must match
// the whole text.
WholeTextPattern::WholeTextPattern(const QString& pattern,
                                   QRegularExpression::PatternOptions options)
    : m_expression(QRegularExpression::anchoredPattern(pattern), options) {
    // The patterns are the program's own: a broken one is a mistake to stop at, never input.
    if (!m_expression.isValid())
        qFatal("Invalid pattern %s: %s", qUtf8Printable(pattern),
               qUtf8Printable(m_expression.errorString()));
}

bool WholeTextPattern::matches(const QString& text) const {
    return m_expression.match(text).hasMatch();
}

QRegularExpressionMatch WholeTextPattern::match(const QString& text) const {
    return m_expression.match(text);
}

qsizetype characterCount(QStringView text) {
    qsizetype count = 0;
    for (qsizetype at = 0; at < text.size(); at += pairAt(text, at) ? 2 : 1)
        ++count;
    return count;
}

QStringView leadingCharacters(QStringView text, qsizetype count) {
    qsizetype at = 0;
    for (; at < text.size() && count > 0; --count)
        at += pairAt(text, at) ? 2 : 1;
    // `at` stops only on character boundaries; a count of zero or less gives an empty view.
    return text.first(at);
}

QString withinCharacters(QString text, qsizetype& cursor, qsizetype limit) {
    qsizetype excess = characterCount(text) - limit;
    // A text within the limit leaves `cursor` as it came, even out of range.
    if (excess <= 0)
        return text;
    cursor = std::clamp<qsizetype>(cursor, 0, text.size());
    // A cursor inside a pair cuts from the pair's end.
    if (cursor > 0 && cursor < text.size() && pairAt(text, cursor - 1))
        ++cursor;
    qsizetype start = cursor;
    // With "abcdef", limit 4 and cursor 3, `start` goes back to 1: "bc" is removed, leaving "adef"
    // and the cursor at 1.
    for (; excess > 0 && start > 0; --excess)
        start -= pairBefore(text, start) ? 2 : 1;
    text.remove(start, cursor - start);
    cursor = start;
    // Excess remains only when everything before the cursor is gone: with cursor 1 in the same
    // text, "a" goes first, then "f", leaving "bcde".
    if (excess > 0)
        text.truncate(leadingCharacters(text, limit).size());
    cursor = std::min(cursor, text.size());
    return text;
}

} // namespace veltram::engine

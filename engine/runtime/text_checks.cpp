#include "engine/runtime/text_checks.h"

#include <QtGlobal>

namespace veltram::engine {
namespace {

bool pairAt(QStringView text, qsizetype at) {
    return at + 1 < text.size() && text[at].isHighSurrogate() && text[at + 1].isLowSurrogate();
}

} // namespace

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
    return text.first(at);
}

} // namespace veltram::engine

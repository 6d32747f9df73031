#pragma once

#include <QRegularExpression>
#include <QString>

namespace veltram::engine {

/// A pattern that a text matches only from its first character to its last. Every check of
/// input against a pattern goes through it: a `$` would also let a final line break through, and
/// `scripts/check_patterns.pl` refuses one.
class WholeTextPattern {
public:
    explicit WholeTextPattern(const QString& pattern,
                              QRegularExpression::PatternOptions options = {});

    bool matches(const QString& text) const;
    /// The groups of a whole match; `hasMatch()` is false for a text that does not match whole.
    QRegularExpressionMatch match(const QString& text) const;

private:
    QRegularExpression m_expression;
};

/// The characters of a text, as its limits count them: Unicode code points, so that an emoji
/// outside the basic plane is one, as is a lone surrogate.
qsizetype characterCount(QStringView text);

/// The text up to its `count`th character, never cutting one in two.
QStringView leadingCharacters(QStringView text, qsizetype count);

/// A text cut back to `limit` characters as an input field cuts what was typed or pasted beyond
/// its limit: the characters just before `cursor` go first, then those at the end. `cursor`, a
/// position in UTF-16 units, follows the cut.
QString withinCharacters(QString text, qsizetype& cursor, qsizetype limit);

} // namespace veltram::engine

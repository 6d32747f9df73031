#pragma once

#include <QSet>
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

/// Years of records spell the same texts thousands of times (an exercise's name, a program day's
/// plan): a text equal to one that `share` was given lately comes back as that one, sharing its
/// characters. It remembers at most `kept` texts, then starts again; one thread uses each.
class RecentTexts {
public:
    explicit RecentTexts(qsizetype kept) : m_kept(kept) {}

    QString share(QString text);

private:
    qsizetype m_kept;
    QSet<QString> m_recent;
};

} // namespace veltram

#pragma once

// What the athlete's PDF report is made of before any page is laid out: the sections, the
// addressees, the user's choices, and the number formats of every text of the PDF.

#include <QDate>
#include <QString>

#include <optional>
#include <set>

namespace veltram {

/// The sections of the report, in the order the report prints them.
enum class ReportPart { training, body, food, recovery };

/// Every part, in their fixed order.
inline constexpr ReportPart reportParts[] = {ReportPart::training, ReportPart::body,
                                             ReportPart::food, ReportPart::recovery};

/// "Тренировки", "Замеры", "Питание", "Восстановление".
QString title(ReportPart part);
/// What the section holds, as the report screen describes it.
QString description(ReportPart part);
/// "training", "body", "food", "recovery": the part's member name, used in component keys.
QString memberName(ReportPart part);

using ReportParts = std::set<ReportPart>;

/// Whom the report is for.
enum class ReportReader { self, trainer, doctor };

inline constexpr ReportReader reportReaders[] = {ReportReader::self, ReportReader::trainer,
                                                 ReportReader::doctor};

/// "Для себя", "Для тренера", "Для врача".
QString label(ReportReader reader);
/// The sections chosen for the reader at first.
ReportParts defaultParts(ReportReader reader);

/// The user's choices for one report: a period of 1 to 366 civil days, the addressee, the name to
/// print (blanks trimmed and runs of them made one) and at least one section.
class ReportOptions {
public:
    static constexpr auto refused = "Проверьте период, имя и список разделов";
    static constexpr int maximumNameLength = 48;
    static constexpr int maximumDays = 366;

    /// A FormatError `refused` for a period that ends before it starts or is longer than 366
    /// days, no part, or a normalised name of more than 48 code points.
    ReportOptions(QDate start, QDate end, ReportReader reader, const QString& name,
                  ReportParts parts);

    QDate start() const { return m_start; }
    QDate end() const { return m_end; }
    ReportReader reader() const { return m_reader; }
    const QString& name() const { return m_name; }
    const ReportParts& parts() const { return m_parts; }
    bool has(ReportPart part) const { return m_parts.contains(part); }
    /// The days of the period, both ends included.
    int dayCount() const { return int(m_start.daysTo(m_end)) + 1; }

    /// "veltram-01.03.2025-07.03.2025.pdf".
    QString fileName() const;
    /// "01.03.2025 - 07.03.2025", or the one date of a one-day period.
    QString period() const;

private:
    QDate m_start;
    QDate m_end;
    ReportReader m_reader;
    QString m_name;
    ReportParts m_parts;
};

/// A number as every text of the report writes it: to the nearest tenth (exact halves away from
/// zero), without a final ",0", a decimal comma and plain blanks between groups of three digits:
/// 1234.56 is "1 234,6", 72.0 is "72". The sign is decided after rounding, so -0.04 is "0". A
/// value that is not finite is the FormatError "Недопустимое значение в дневнике".
QString pdfNumber(double value);
/// As `pdfNumber`, with a "+" before a change that does not round to 0: "+1,5", "-0,8", "0".
QString pdfChange(double value);
/// "7 ч 25 мин" for 445 minutes.
QString pdfSleep(int minutes);

} // namespace veltram

#pragma once

// The measurements of a period as comparable series and texts: what the body analytics, the
// progress chart, the nutrition calibration and the coach's weekly reports read.

#include "body/body_measurement.h"
#include "platform/instant.h"

#include <QDate>
#include <QList>

#include <optional>

namespace veltram {

/// The periods the analytics offer, in the order of their menu.
enum class BodyPeriod { week, month, quarter, currentMonth, lastMonth, custom };

template <>
struct EnumNames<BodyPeriod> {
    static constexpr auto type = "BodyPeriod";
    static constexpr std::array members = {"week",         "month",     "quarter",
                                           "currentMonth", "lastMonth", "custom"};
};

/// "Последние 7 дней", "Последние 30 дней", "Последние 90 дней", "Этот месяц", "Прошлый месяц",
/// "Свои даты".
QString label(BodyPeriod period);

/// The calendar days of an analysis, both ends included.
class BodyWindow {
public:
    /// An ArgumentError "Начало позже конца периода" when `start` is after `end`.
    BodyWindow(QDate start, QDate end, BodyPeriod period = BodyPeriod::custom);

    /// The preset period that ends on `today`; an ArgumentError "Укажите обе даты" for `custom`.
    static BodyWindow forPeriod(BodyPeriod period, QDate today);
    /// The same, ending on the local day of `now`.
    static BodyWindow forPeriod(BodyPeriod period, Instant now);

    BodyPeriod period() const { return m_period; }
    QDate start() const { return m_start; }
    QDate end() const { return m_end; }

    qint64 days() const { return m_start.daysTo(m_end) + 1; }
    bool contains(QDate day) const { return day >= m_start && day <= m_end; }
    /// The period of as many days just before this one.
    QDate priorStart() const { return m_start.addDays(-days()); }
    QDate priorEnd() const { return m_start.addDays(-1); }
    QString label() const;
    QString priorLabel() const;

    bool operator==(const BodyWindow&) const = default;

private:
    QDate m_start;
    QDate m_end;
    BodyPeriod m_period;
};

struct BodyPoint {
    QDate date;
    /// Kilograms, centimetres or percent of body fat.
    double value = 0;

    bool operator==(const BodyPoint&) const = default;
};

/// One measured metric, or the body fat of one method, over a window: one point a day, oldest
/// first, never empty.
class BodySeries {
public:
    BodySeries(std::optional<BodyMetric> metric, std::optional<BodyFatMethod> method,
               QList<BodyPoint> points);

    /// None for a body-fat series.
    std::optional<BodyMetric> metric() const { return m_metric; }
    /// Only for a body-fat series.
    std::optional<BodyFatMethod> method() const { return m_method; }
    const QList<BodyPoint>& points() const { return m_points; }
    const BodyPoint& first() const { return m_points.first(); }
    const BodyPoint& last() const { return m_points.last(); }

    /// The metric's label, or "Жир по RFM" and "Жир вручную".
    QString label() const;
    /// The last value less the first, exact to the hundredth; none with one point.
    std::optional<double> change() const;
    /// The metric's unit; "п. п." for body fat.
    QString changeUnit() const;
    /// "−1,5 кг", "+0,4 п. п.", or "Один замер".
    QString difference() const;
    /// "78,5 кг", "17,5 %".
    QString lastValue() const;
    /// "Талия · 90 см", or "Вес · 80 → 78,5 кг (−1,5 кг)".
    QString shareLine() const;
    /// The metric's name, or "fat-entered" and "fat-rfm": a row's lasting identifier.
    QString key() const;
    /// `bodyDates` of the first and the last point.
    QString dates() const;

    bool operator==(const BodySeries&) const = default;

private:
    std::optional<BodyMetric> m_metric;
    std::optional<BodyFatMethod> m_method;
    QList<BodyPoint> m_points;
};

/// The mean weights of the first and the last week of a window.
struct BodyWeeklyWeight {
    double firstMean = 0;
    int firstDays = 0;
    double lastMean = 0;
    int lastDays = 0;
};

/// Two measurements of one sex, for the silhouettes side by side.
struct BodyComparison {
    BodyMeasurement earlier;
    BodyMeasurement later;
};

/// The measurements of a window as series.
class BodyChanges {
public:
    /// `records` in any order; those outside the window are left out.
    BodyChanges(const QList<BodyMeasurement>& records, BodyWindow window);

    const BodyWindow& window() const { return m_window; }
    /// The metrics but the height in their order, then the body fat entered and that by RFM;
    /// no RFM series when it would mix the sexes.
    const QList<BodySeries>& series() const { return m_series; }
    /// One a day, oldest first: the day's first record, unless a later one adds a sex and girths
    /// or a body fat.
    const QList<BodyMeasurement>& records() const { return m_records; }
    /// RFM estimates of both sexes in the window.
    bool differentRfmSex() const { return m_differentRfmSex; }

    /// None for the height, which has no series.
    std::optional<BodySeries> metric(BodyMetric metric) const;
    std::optional<BodySeries> weight() const { return metric(BodyMetric::weight); }
    std::optional<BodySeries> waist() const { return metric(BodyMetric::waist); }

    /// For windows of 14 days or more with three weighings or more in each of both weeks.
    std::optional<BodyWeeklyWeight> weeklyWeight() const;
    /// The two records of one sex furthest apart that share a girth or a body-fat method.
    std::optional<BodyComparison> comparison() const;
    /// The measurements' block of the shared report.
    QString shareText() const;

private:
    BodyWindow m_window;
    QList<BodySeries> m_series;
    QList<BodyMeasurement> m_records;
    bool m_differentRfmSex = false;
};

/// "5 мая 2024", "1–7 мая 2024", "28 апр — 5 мая 2024", "28 дек 2023 — 3 янв 2024".
QString bodyDates(QDate start, QDate end);
/// The number to whole hundredths, with a decimal comma and grouped thousands: 78,55.
QString bodyNumber(double value);
/// "0", or "+" or "−" (U+2212) and `bodyNumber` of the magnitude.
QString bodySigned(double value);
/// Where each point lies between the first and the last day, from 0 to 1; 0.5 for all when they
/// share one day.
QList<double> bodyDateFractions(const QList<BodyPoint>& points);

namespace body_changes {

/// The whole number of hundredths in the value, rounded half away from zero from its shortest
/// decimal text, so 2.675 gives 268 and 1.005 gives 101.
double hundredths(double value);

} // namespace body_changes

} // namespace veltram

/*
 * Turns body measurement records into dated series, period labels and shareable Russian text.
 * BodyChanges filters the records by a window, sorts them and builds two results in one pass: one
 * record per day for side-by-side comparison, and one value per day for each series. The series,
 * weekly means and share text are then derived from those two lists, so the sort has to come
 * first. Displayed numbers and changes go through body_changes::hundredths, which rounds by
 * decimal digits so that a printed change agrees with the printed values around it.
 */
#include "body/body_changes.h"

#include "data/calendar_dates.h"
#include "data/numbers.h"
#include "engine/runtime/errors.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <map>

namespace veltram {
namespace {

// Forms that read correctly after a day number, hence "мая". The order is that of the calendar, as
// shortMonth indexes by month number minus one.
const std::array<QString, 12> shortMonths = {"янв", "фев", "мар", "апр", "мая", "июн",
                                             "июл", "авг", "сен", "окт", "ноя", "дек"};

// The day must be valid: QDate gives month 0 for an invalid one, which would index before the
// array.
QString shortMonth(QDate day) {
    return shortMonths[day.month() - 1];
}

// Works by exclusion, so a metric added to the enum counts as a girth until it is named here.
bool isGirth(BodyMetric metric) {
    return metric != BodyMetric::weight && metric != BodyMetric::height;
}

/// Writes the value at the day, replacing what an earlier record of the same day wrote there.
/// Records come oldest first, so a day is either the last one or a new one.
void put(QList<BodyPoint>& points, QDate day, double value) {
    if (!points.isEmpty() && points.last().date == day)
        points.last().value = value;
    else
        points.append({day, value});
}

/// Whether a later record of the same day tells more about the body than the day's first one.
bool describesMore(const BodyMeasurement& record) {
    // Sex is required first because comparison() skips records without it.
    return record.sex()
           && (record.bodyFatMethod()
               || std::ranges::any_of(record.values(),
                                      [](const auto& entry) { return isGirth(entry.first); }));
}

// Needs at least one point, otherwise it divides zero by zero; weeklyWeight() checks the sizes
// before calling.
double mean(const QList<BodyPoint>& points) {
    double sum = 0;
    for (const BodyPoint& point : points)
        sum += point.value;
    return sum / double(points.size());
}

} // namespace

QString label(BodyPeriod period) {
    switch (period) {
    case BodyPeriod::week:
        return "Последние 7 дней";
    case BodyPeriod::month:
        return "Последние 30 дней";
    case BodyPeriod::quarter:
        return "Последние 90 дней";
    case BodyPeriod::currentMonth:
        return "Этот месяц";
    case BodyPeriod::lastMonth:
        return "Прошлый месяц";
    case BodyPeriod::custom:
        return "Свои даты";
    }
    Q_UNREACHABLE();
}

// Both dates belong to the window, so start may equal end for a single day.
BodyWindow::BodyWindow(QDate start, QDate end, BodyPeriod period)
    : m_start(start), m_end(end), m_period(period) {
    if (!start.isValid() || !end.isValid())
        throw ArgumentError("Укажите обе даты");
    if (start > end)
        throw ArgumentError("Начало позже конца периода");
}

BodyWindow BodyWindow::forPeriod(BodyPeriod period, QDate today) {
    switch (period) {
    case BodyPeriod::week:
        // Today counts too, so seven days reach back six: on the 10th the window starts on the
        // 4th.
        return BodyWindow(today.addDays(-6), today, period);
    case BodyPeriod::month:
        return BodyWindow(today.addDays(-29), today, period);
    case BodyPeriod::quarter:
        return BodyWindow(today.addDays(-89), today, period);
    case BodyPeriod::currentMonth:
        return BodyWindow(monthStart(today), today, period);
    case BodyPeriod::lastMonth: {
        // Stepping from the first of this month avoids month lengths: 15 March 2024 gives 1 March,
        // then 1 February to 29 February.
        const QDate first = monthStart(today);
        return BodyWindow(first.addMonths(-1), first.addDays(-1), period);
    }
    // A custom period has no dates that could be derived from today, so it ends in the error
    // below.
    case BodyPeriod::custom:
        break;
    }
    throw ArgumentError("Укажите обе даты");
}

BodyWindow BodyWindow::forPeriod(BodyPeriod period, Instant now) {
    return forPeriod(period, civil(now));
}

QString BodyWindow::label() const {
    return bodyDates(m_start, m_end);
}

QString BodyWindow::priorLabel() const {
    return bodyDates(priorStart(), priorEnd());
}

BodySeries::BodySeries(std::optional<BodyMetric> metric, std::optional<BodyFatMethod> method,
                       QList<BodyPoint> points)
    : m_metric(metric), m_method(method), m_points(std::move(points)) {
    // A series is either a metric or a body-fat method, exactly one of the two. The check reads
    // m_points because the parameter has already been moved from. Later first() and last() calls
    // rely on the list not being empty.
    if (m_points.isEmpty() || metric.has_value() == method.has_value())
        throw ArgumentError("Ряд замеров без значений");
}

QString BodySeries::label() const {
    if (m_metric)
        return veltram::label(*m_metric);
    return m_method == BodyFatMethod::rfm ? "Жир по RFM" : "Жир вручную";
}

std::optional<double> BodySeries::change() const {
    if (m_points.size() < 2)
        return std::nullopt;
    using body_changes::hundredths;
    return (hundredths(last().value) - hundredths(first().value)) / 100;
}

// Body fat is itself a percentage, so its change is given in percentage points while lastValue()
// uses "%".
QString BodySeries::changeUnit() const {
    return m_metric ? unit(*m_metric) : "п. п.";
}

QString BodySeries::difference() const {
    const std::optional<double> by = change();
    return by ? bodySigned(*by) + u' ' + changeUnit() : "Один замер";
}

QString BodySeries::lastValue() const {
    return bodyNumber(last().value) + u' ' + (m_metric ? unit(*m_metric) : "%");
}

QString BodySeries::shareLine() const {
    const QString start = label() + " · ";
    if (m_points.size() == 1)
        return start + lastValue();
    return start + bodyNumber(first().value) + " → " + lastValue() + " (" + difference() + ")";
}

// The prefix keeps body-fat methods apart from metrics, whatever their enum names are.
QString BodySeries::key() const {
    return m_metric ? enumName(*m_metric) : "fat-" + enumName(*m_method);
}

QString BodySeries::dates() const {
    return bodyDates(first().date, last().date);
}

BodyChanges::BodyChanges(const QList<BodyMeasurement>& records, BodyWindow window)
    : m_window(window) {
    QList<BodyMeasurement> kept;
    for (const BodyMeasurement& record : records) {
        if (window.contains(record.date()))
            kept.append(record);
    }
    // Stability matters for records that compare equal: they keep their input order, and the later
    // one then wins in put().
    std::ranges::stable_sort(kept, [](const BodyMeasurement& a, const BodyMeasurement& b) {
        return BodyMeasurement::chronological(a, b) < 0;
    });

    std::map<BodyMetric, QList<BodyPoint>> metrics;
    std::map<BodyFatMethod, QList<BodyPoint>> fat;
    bool male = false;
    bool female = false;
    // The day's record and the day's series value are chosen differently. With a waist, weight and
    // sex in the morning and just a weight in the evening, m_records keeps the morning record,
    // while the weight series takes the evening value.
    for (const BodyMeasurement& record : std::as_const(kept)) {
        if (m_records.isEmpty() || m_records.last().date() != record.date())
            m_records.append(record);
        else if (describesMore(record))
            m_records.last() = record;

        for (const auto& [metric, value] : record.values()) {
            if (metric != BodyMetric::height)
                put(metrics[metric], record.date(), value);
        }
        if (const auto method = record.bodyFatMethod()) {
            // Relies on a record with a body-fat method also having a body-fat value.
            put(fat[*method], record.date(), *record.bodyFat());
            // Every RFM record in the window counts here, even one whose value a later record of
            // the same day replaces.
            if (method == BodyFatMethod::rfm && record.sex())
                (record.sex() == RfmSex::male ? male : female) = true;
        }
    }
    m_differentRfmSex = male && female;

    // std::map iterates in enum order, so the series order does not depend on the records; metrics
    // come before body fat.
    for (const auto& [metric, points] : metrics)
        m_series.append(BodySeries(metric, std::nullopt, points));
    for (const auto& [method, points] : fat) {
        // RFM estimates for both sexes do not form one series, so the whole RFM series is dropped
        // and shareText() says so.
        if (method != BodyFatMethod::rfm || !m_differentRfmSex)
            m_series.append(BodySeries(std::nullopt, method, points));
    }
}

// Body-fat series hold no metric and so never match.
std::optional<BodySeries> BodyChanges::metric(BodyMetric metric) const {
    for (const BodySeries& series : m_series) {
        if (series.metric() == metric)
            return series;
    }
    return std::nullopt;
}

std::optional<BodyWeeklyWeight> BodyChanges::weeklyWeight() const {
    const std::optional<BodySeries> weights = weight();
    // A shorter window would let the first and last seven days overlap. From 1 to 14 March they
    // are 1 to 7 and 8 to 14.
    if (m_window.days() < 14 || !weights)
        return std::nullopt;
    QList<BodyPoint> first;
    QList<BodyPoint> last;
    for (const BodyPoint& point : weights->points()) {
        if (point.date <= m_window.start().addDays(6))
            first.append(point);
        if (point.date >= m_window.end().addDays(-6))
            last.append(point);
    }
    // Points are one per day, so these sizes count days with a weight, not records.
    if (first.size() < 3 || last.size() < 3)
        return std::nullopt;
    return BodyWeeklyWeight{.firstMean = mean(first),
                            .firstDays = int(first.size()),
                            .lastMean = mean(last),
                            .lastDays = int(last.size())};
}

// Finds the two records farthest apart that share a sex and a girth or body-fat method. With waist
// on 1 March, waist and hips on 10 March and hips on 30 March, waist spans 9 days and hips 20, so
// the pair is 10 and 30 March.
std::optional<BodyComparison> BodyChanges::comparison() const {
    // The first record of each sex and girth, or sex and body-fat method, by a key of both.
    QHash<QString, qsizetype> earliest;
    qint64 best = 0;
    std::optional<std::pair<qsizetype, qsizetype>> pair;
    for (qsizetype at = 0; at < m_records.size(); ++at) {
        const BodyMeasurement& record = m_records[at];
        if (!record.sex())
            continue;
        QStringList keys;
        for (const auto& [metric, value] : record.values()) {
            if (isGirth(metric))
                keys.append(enumName(metric));
        }
        if (const auto method = record.bodyFatMethod())
            keys.append("fat-" + enumName(*method));
        for (const QString& key : std::as_const(keys)) {
            const QString sexKey = enumName(*record.sex()) + u'/' + key;
            const auto found = earliest.constFind(sexKey);
            if (found == earliest.cend()) {
                // Later records never replace this index: the earliest one gives the longest span
                // for whatever follows.
                earliest.insert(sexKey, at);
                continue;
            }
            const qint64 span = m_records[*found].date().daysTo(record.date());
            // The strict comparison keeps the pair found first when spans are equal.
            if (span > best) {
                best = span;
                pair.emplace(*found, at);
            }
        }
    }
    if (!pair)
        return std::nullopt;
    return BodyComparison{.earlier = m_records[pair->first], .later = m_records[pair->second]};
}

QString BodyChanges::shareText() const {
    if (m_records.isEmpty())
        return "Нет замеров за период";
    const QString range = bodyDates(m_records.first().date(), m_records.last().date());
    QStringList lines = {"Замеры · " + range};
    for (const BodySeries& series : m_series) {
        // A series can cover fewer days than the records do; its own dates are added just in that
        // case.
        const QString dates = series.dates();
        lines.append(series.shareLine() + (dates != range ? " · " + dates : QString()));
    }
    if (m_differentRfmSex)
        lines.append("Оценки RFM для разного пола исключены.");
    if (const auto weekly = weeklyWeight())
        lines.append("Средний вес за первые и последние 7 дней · " + bodyNumber(weekly->firstMean)
                     + " → " + bodyNumber(weekly->lastMean) + " кг ("
                     + QString::number(weekly->firstDays) + " и "
                     + QString::number(weekly->lastDays) + " дн.)");
    return lines.join(u'\n');
}

// Leaves out what both dates share: "5 мар 2024", "5–12 мар 2024", "28 фев — 5 мар 2024", "28 дек
// 2023 — 5 янв 2024".
QString bodyDates(QDate start, QDate end) {
    const QString endText =
        QString::number(end.day()) + u' ' + shortMonth(end) + u' ' + QString::number(end.year());
    if (start == end)
        return endText;
    if (start.year() == end.year() && start.month() == end.month())
        return QString::number(start.day()) + u'\u2013' + endText;
    QString startText = QString::number(start.day()) + u' ' + shortMonth(start);
    if (start.year() != end.year())
        startText += u' ' + QString::number(start.year());
    return startText + QStringLiteral(" \u2014 ") + endText;
}

QString bodyNumber(double value) {
    return formatGroupedDecimal(body_changes::hundredths(value) / 100);
}

QString bodySigned(double value) {
    // The sign is chosen after rounding, so -0.004 gives "0" rather than a minus before a zero.
    const double hundredths = body_changes::hundredths(value);
    if (hundredths == 0)
        return "0";
    return QChar(hundredths > 0 ? u'+' : u'\u2212') + bodyNumber(std::abs(hundredths) / 100);
}

QList<double> bodyDateFractions(const QList<BodyPoint>& points) {
    QList<double> fractions;
    if (points.isEmpty())
        return fractions;
    const QDate first = points.first().date;
    const qint64 total = first.daysTo(points.last().date);
    // Positions run from 0 to 1 by days, not by index: the 1st, 4th and 11th give 0, 0.3 and 1.
    // When all points fall on one day, the middle is used instead of dividing by zero.
    for (const BodyPoint& point : points)
        fractions.append(total == 0 ? 0.5 : double(first.daysTo(point.date)) / double(total));
    return fractions;
}

namespace body_changes {

// Returns the value in whole hundredths, halves away from zero, judged by its shortest decimal
// text. 1.005 gives 101, though 1.005 * 100 in binary falls just under 100.5 and would round to
// 100.
double hundredths(double value) {
    // Infinity and NaN have no exponent in their text, so the parsing below could not handle them.
    if (!std::isfinite(value))
        return value;
    const double magnitude = std::abs(value);
    char buffer[32];
    const char* end =
        std::to_chars(buffer, std::end(buffer), magnitude, std::chars_format::scientific).ptr;
    const std::string_view scientific(buffer, end - buffer);
    const size_t e = scientific.find('e');
    std::string digits(scientific.substr(0, e));
    std::erase(digits, '.');
    // The exponent reads "e+01" or "e-07", and from_chars takes no plus sign.
    const size_t sign = scientific[e + 1] == '+' ? e + 2 : e + 1;
    int exponent = 0;
    std::from_chars(scientific.data() + sign, scientific.data() + scientific.size(), exponent);

    // The shortest text has digits after the point from the exponent on; it is plain, without an
    // exponent, from 1e-6 to below 1e21.
    const bool plain = magnitude == 0 || (exponent >= -6 && exponent < 21);
    // For 1.005 the digits are "1005" and the exponent 0, which makes 3; for 80 they are "8" and
    // 1, which makes -1.
    const int fractionDigits = int(digits.size()) - 1 - exponent;
    double whole = 0;
    if (plain && magnitude != 0 && fractionDigits >= 3) {
        // The digits up to the second after the point, and the third one decides.
        std::string padded = exponent < 0 ? std::string(size_t(-exponent), '0') + digits : digits;
        // Counts the digits before the decimal point. 0.015 has digits "15" and exponent -2, is
        // padded to "0015", and so has one; "001" is read as 1 and the next digit, 5, raises it to
        // 2. At least three fraction digits guarantee that the deciding digit exists.
        const size_t point = exponent < 0 ? 1 : size_t(exponent) + 1;
        const std::string upToHundredths = padded.substr(0, point + 2);
        std::from_chars(upToHundredths.data(), upToHundredths.data() + upToHundredths.size(),
                        whole);
        if (padded[point + 2] >= '5')
            whole += 1;
    } else {
        // With at most two fraction digits, rounding just removes binary noise, as in 0.29 * 100,
        // which comes out slightly below 29. Magnitudes under 1e-6 also land here and become 0.
        whole = std::round(magnitude * 100);
    }
    // Never -0: a negative value that rounds to nothing is nothing.
    return whole == 0 ? 0 : std::copysign(whole, value);
}

} // namespace body_changes

} // namespace veltram

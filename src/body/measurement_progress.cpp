#include "body/measurement_progress.h"

#include "body/measurement_chart.h"
#include "engine/ui/buttons.h"
#include "engine/ui/card.h"
#include "engine/ui/chip.h"
#include "engine/ui/dialog_route.h"
#include "engine/ui/text.h"
#include "widgets/calendar_day_picker.h"
#include "widgets/illustrated_icon/illustrated_icon.h"

#include <QCalendarWidget>
#include <QPointer>
#include <QTextCharFormat>

namespace veltram {
namespace {

using namespace engine;

TextStyle noteStyle() {
    return textTheme().bodySmall.withColor(colorScheme().onSurfaceVariant);
}

QString seriesUnit(const BodySeries& series) {
    return series.metric() ? unit(*series.metric()) : QString("%");
}

QString changeUnit(const BodySeries& series) {
    return series.metric() ? unit(*series.metric()) : QString("п. п.");
}

/// The calendar of the range picker: a first tap picks the first day, a second the last.
class RangeCalendar : public Column {
public:
    RangeCalendar(const TypedRoute<MeasurementRange>& route, MeasurementRange initial, QDate first,
                  QDate last)
        : Column({}, {.spacing = 12}), m_range(initial) {
        auto* help = new Text("Период сравнения", textTheme().titleMedium);
        help->markAsHeading();
        m_label = new Text({}, textTheme().bodyMedium);
        m_label->setObjectName("measurement-range-label");
        m_calendar = monthCalendar(first, last, initial.second, "measurement-range-calendar");
        QObject::connect(m_calendar, &QCalendarWidget::clicked, m_calendar,
                         [this](QDate day) { tap(day); });
        auto* choose = new FilledButton("Выбрать", [this, route] { route.close(m_range); });
        choose->setObjectName("measurement-range-choose");
        auto* cancel = new TextButton("Отмена", [route] { route->close(); });
        add(help);
        add(m_label);
        add(m_calendar);
        add(new Row({cancel, choose}, {.spacing = 8, .justify = Align::end}));
        show();
    }

    void tap(QDate day) {
        if (!m_picking || day < m_range.first) {
            m_range = {day, day};
            m_picking = true;
        } else {
            m_range.second = day;
            m_picking = false;
        }
        show();
    }

private:
    void show() {
        m_label->setText(measurementDateLabel(m_range.first) + " – "
                         + measurementDateLabel(m_range.second));
        QTextCharFormat plain;
        m_calendar->setDateTextFormat(QDate(), plain);
        QTextCharFormat marked;
        marked.setBackground(withOpacity(colorScheme().primary, 0.25));
        for (QDate day = m_range.first; day <= m_range.second && day.isValid();
             day = day.addDays(1))
            m_calendar->setDateTextFormat(day, marked);
    }

    MeasurementRange m_range;
    bool m_picking = false;
    Text* m_label;
    QCalendarWidget* m_calendar;
};

} // namespace

Task<std::optional<MeasurementRange>>
pickMeasurementRange(const QWidget* context, MeasurementRange initial, QDate first, QDate last) {
    const TypedRoute<MeasurementRange> picker = showDialog<MeasurementRange>(
        context, [initial, first, last](const TypedRoute<MeasurementRange>& route) {
            auto* card = new Card(new RangeCalendar(route, initial, first, last), insets(16));
            card->setObjectName("measurement-range-picker");
            return card;
        });
    co_return co_await picker.result();
}

MeasurementProgress::MeasurementProgress(QList<BodyMeasurement> measurements)
    : Column({}, {.spacing = 12}), m_measurements(std::move(measurements)) {
    setObjectName("measurement-progress");
    m_body = new Column({}, {.spacing = 12});
    add(m_body);
    prepare();
    rebuild();
}

void MeasurementProgress::setMeasurements(QList<BodyMeasurement> measurements) {
    m_measurements = std::move(measurements);
    prepare();
    rebuild();
}

void MeasurementProgress::selectMetric(std::optional<BodyMetric> metric) {
    m_metric = metric;
    rebuild();
}

void MeasurementProgress::changeRange(std::optional<MeasurementRange> range) {
    m_range = range;
    prepare();
    rebuild();
}

void MeasurementProgress::prepare() {
    m_available.reset();
    if (!m_measurements.isEmpty()) {
        QDate earliest = m_measurements.front().date();
        QDate latest = earliest;
        for (const BodyMeasurement& record : m_measurements) {
            earliest = std::min(earliest, record.date());
            latest = std::max(latest, record.date());
        }
        m_available = BodyWindow(earliest, latest);
    }
    m_changes.reset();
    std::optional<BodyWindow> window = m_available;
    if (m_range)
        window = BodyWindow(m_range->first, m_range->second);
    if (window)
        m_changes.emplace(m_measurements, *window);
}

std::optional<MeasurementRange> MeasurementProgress::pickerRange() const {
    if (!m_available)
        return std::nullopt;
    const QDate first = m_available->start();
    const QDate last = m_available->end();
    if (m_range && m_range->first >= first && m_range->second <= last)
        return m_range;
    return MeasurementRange{first, last};
}

Task<> MeasurementProgress::selectRange() {
    const std::optional<MeasurementRange> initial = pickerRange();
    if (!initial)
        co_return;
    Task<std::optional<MeasurementRange>> picking =
        pickMeasurementRange(this, *initial, m_available->start(), m_available->end());
    const std::optional<MeasurementRange> chosen = co_await guarded(this, std::move(picking));
    if (chosen)
        changeRange(chosen);
}

void MeasurementProgress::rebuild() {
    m_body->clear();
    auto* title = new Text("Динамика замеров", textTheme().titleMedium);
    title->markAsHeading();
    m_body->add(title);

    auto* chips = new Wrap({}, {.spacing = 8, .runSpacing = 8});
    const auto chip = [this, chips](std::optional<BodyMetric> metric, const QString& text,
                                    const QString& key) {
        auto* choice = new Chip({.label = text,
                                 .onTap = [this, metric] { selectMetric(metric); },
                                 .selected = m_metric == metric,
                                 .showCheckmark = false});
        choice->setObjectName("measurement-progress-" + key);
        chips->add(choice);
    };
    for (const BodyMetric metric : {BodyMetric::weight, BodyMetric::waist, BodyMetric::chest,
                                    BodyMetric::hips, BodyMetric::biceps, BodyMetric::thigh})
        chip(metric, label(metric), enumName(metric));
    chip(std::nullopt, "Процент жира", "fat");
    m_body->add(chips);

    auto* period = new OutlinedButton(new IllustratedIcon(Glyph::calendar, 18),
                                      m_range ? measurementDateLabel(m_range->first) + " – "
                                                    + measurementDateLabel(m_range->second)
                                              : QString("Выбрать период"),
                                      [this] { spawn(selectRange()); });
    period->setObjectName("measurement-progress-period");
    period->setEnabled(m_available.has_value());
    auto* periods = new Wrap({period}, {.spacing = 8, .runSpacing = 8});
    if (m_range) {
        auto* all = new TextButton("За всё время", [this] { changeRange(std::nullopt); });
        all->setObjectName("measurement-progress-all-time");
        periods->add(all);
    }
    m_body->add(periods);

    const bool fat = !m_metric;
    QList<BodySeries> matching;
    if (m_changes)
        for (const BodySeries& series : m_changes->series())
            if (series.metric() == m_metric)
                matching.append(series);
    const auto notice = [this](const QString& text, const QString& key) {
        auto* line = new Text(text, noteStyle());
        line->setObjectName(key);
        m_body->add(line);
    };
    if (fat && m_changes && m_changes->differentRfmSex())
        notice("В замерах указан разный пол. Для сравнения RFM выберите период, в котором пол "
               "совпадает.",
               "measurement-progress-different-sex");
    else if (matching.isEmpty())
        notice("За этот период замеров показателя нет", "measurement-progress-empty");
    if (fat && std::any_of(matching.cbegin(), matching.cend(), [](const BodySeries& s) {
            return s.change().has_value();
        }))
        notice("Изменение доли жира показано в процентных пунктах.", "measurement-progress-points");

    for (const BodySeries& series : matching) {
        auto* block = new Column({}, {.spacing = 8});
        block->setObjectName("measurement-series-" + series.key());
        if (!series.metric()) {
            auto* heading =
                new Text(series.method() == BodyFatMethod::rfm ? "Жир по RFM" : "Жир вручную",
                         textTheme().titleSmall);
            block->add(heading);
        }
        if (series.points().size() >= 2) {
            const double change = series.change().value_or(0);
            auto* values = new Text(
                measurementCaption(this, bodyNumber(series.first().value) + " →",
                                   bodyNumber(series.last().value) + " " + seriesUnit(series)),
                textTheme().titleMedium);
            values->setObjectName("measurement-series-values");
            auto* changed =
                new Text(measurementCaption(this, "Изменение",
                                            QString(change > 0 ? "+" : "") + bodyNumber(change)
                                                + " " + changeUnit(series)),
                         textTheme().bodyMedium.withColor(colorScheme().primary));
            changed->setObjectName("measurement-series-change");
            auto* summary =
                new Column({new Text(m_range ? "За выбранный период" : "За всё время", noteStyle()),
                            values, changed},
                           {.spacing = 4});
            block->add(new Card(summary, insets(12),
                                Surface{.color = colorScheme().surfaceContainerLow, .radius = 12}));
            block->add(new MeasurementTrendChart(series));
        } else {
            const BodyPoint& point = series.first();
            auto* single = new Text(
                measurementCaption(this, measurementDateLabel(point.date),
                                   bodyNumber(point.value) + " " + seriesUnit(series), " · "),
                textTheme().bodyMedium);
            single->setObjectName("measurement-series-single");
            block->add(single);
            block->add(new Text("Для сравнения нужны замеры за два разных дня", noteStyle()));
        }
        m_body->add(block);
    }
    m_body->add(new Divider);
}

} // namespace veltram

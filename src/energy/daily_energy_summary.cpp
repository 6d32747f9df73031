#include "energy/daily_energy_summary.h"

#include "data/calendar_dates.h"
#include "data/numbers.h"
#include "energy/body_energy.h"
#include "energy/energy_diary.h"
#include "engine/ui/buttons.h"
#include "engine/ui/card.h"
#include "engine/ui/tappable.h"
#include "engine/ui/text.h"
#include "widgets/breaking_row.h"
#include "widgets/illustrated_icon/illustrated_icon.h"

#include <QPainter>

#include <map>

namespace veltram {
namespace {

using namespace engine;

TextStyle noteStyle() {
    return textTheme().bodySmall.withColor(colorScheme().onSurfaceVariant);
}

Text* keyed(Text* text, const QString& key) {
    text->setObjectName(key);
    return text;
}

Text* heading(const QString& title) {
    auto* text = new Text(title, textTheme().titleLarge);
    text->markAsHeading();
    return text;
}

QWidget* metricTile(const QString& label, const QString& value, Glyph glyph, const QColor& color,
                    const std::optional<QString>& note, const QString& key) {
    auto* badge = new Card(new IllustratedIcon(glyph, 22, color), insets(8),
                           {.color = withOpacity(color, 0.14), .radius = 10});
    badge->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    TextStyle valueStyle = textTheme().titleLarge.withTabularFigures();
    valueStyle.weight = 700;
    auto* column = new Column(
        {new Row({badge}), new Text(label, noteStyle()), keyed(new Text(value, valueStyle), key)},
        {.spacing = 6});
    if (note)
        column->add(keyed(new Text(*note, noteStyle()), key + "Note"));
    return new Card(column, insets(12),
                    {.color = colorScheme().surfaceContainerHigh, .radius = 14});
}

QWidget* summaryContent(const DailyEnergySummaryOptions& options) {
    const EnergyDay& day = options.day;
    const std::optional<EnergySummary>& summary = options.summary;
    auto* column = new Column({}, {.spacing = 12});
    column->add(heading("Итог дня"));
    column->add(keyed(new Text(day.isComplete() ? "День завершён · расход приблизительный"
                                                : "Предварительная оценка за полные сутки",
                               noteStyle()),
                      "energySummaryState"));
    const ColorScheme& colors = colorScheme();
    QString balance = "—";
    if (summary && summary->balanceKcal)
        balance = "≈ " + energySignedKcal(*summary->balanceKcal);
    const bool hasBalance = summary && summary->balanceKcal;
    column->add(new BreakingRow(
        {{metricTile("Получено с едой",
                     day.intakeKcal() ? energyKcal(*day.intakeKcal()) + " ккал" : "—",
                     Glyph::nutrition, colors.tertiary, std::nullopt, "energyIntakeValue"),
          1},
         {metricTile("Израсходовано всего",
                     summary ? "≈ " + energyKcal(summary->totalKcal) + " ккал" : "—", Glyph::fire,
                     colors.primary, std::nullopt, "energyTotalValue"),
          1},
         {metricTile("Баланс", balance, Glyph::balance, colors.secondary,
                     hasBalance ? std::nullopt
                                : std::optional<QString>("Нужны питание и оценка расхода"),
                     "energyBalanceValue"),
          1}},
        {.breakAt = 660, .spacing = 10, .stackedSpacing = 10}));
    if (summary) {
        QString resting = "В покое ≈ " + energyKcal(summary->restingKcal) + " ккал";
        if (summary->exerciseKcal > 0)
            resting += " · вклад тренировок ≈ " + energyKcal(summary->exerciseKcal) + " ккал";
        column->add(keyed(new Text(resting, noteStyle()), "energyResting"));
    }
    auto* actions = new Wrap({}, {.spacing = 8, .runSpacing = 8});
    auto* intake =
        new FilledButton(Icons::edit, day.intakeKcal() ? "Изменить калории" : "Записать калории",
                         options.onEditIntake);
    intake->setObjectName("energyEditIntake");
    intake->setEnabled(bool(options.onEditIntake));
    actions->add(intake);
    if (options.onToggleComplete) {
        auto* toggle = new OutlinedButton(
            day.isComplete() ? Icons::restore : Icons::checkCircle,
            day.isComplete() ? "Снова открыть день" : "Завершить день", options.onToggleComplete);
        toggle->setObjectName("energyToggleComplete");
        actions->add(toggle);
    }
    if (options.onShare) {
        auto* share = new TextButton(Icons::share, "Поделиться итогом", options.onShare);
        share->setObjectName("energyShare");
        actions->add(share);
    }
    column->add(actions);
    return column;
}

/// One day of the week card: the bar of its intake over the day of the month.
class EnergyDayBar : public Tappable {
public:
    EnergyDayBar(QDate date, std::optional<EnergyDay> day, double maxIntakeKcal, bool selected,
                 Action onTap)
        : Tappable(std::move(onTap)), m_day(std::move(day)), m_max(maxIntakeKcal),
          m_selected(selected) {
        setObjectName("energyDayBar:" + isoDay(date));
        const std::optional<double> intake = m_day ? m_day->intakeKcal() : std::nullopt;
        QString text = "питание не записано";
        if (intake) {
            text = energyKcal(*intake) + " ккал";
            if (!m_day->isComplete())
                text += ", день не завершён";
        }
        setToolTip(intake ? text : QString("Нет записи"));
        setAccessibleName(measurementDateLabel(date) + ", " + text);
        setSelected(selected);
        setSurface({.radius = 8});
        auto* number =
            new Text(QString::number(date.day()),
                     textTheme().labelSmall.withColor(selected ? colorScheme().primary
                                                               : colorScheme().onSurfaceVariant));
        setContent(new Column({gap(48), centered(number)}, {.spacing = 2}));
    }

protected:
    void paintBackground(QPainter& painter) override {
        Tappable::paintBackground(painter);
        const ColorScheme& colors = colorScheme();
        const std::optional<double> intake = m_day ? m_day->intakeKcal() : std::nullopt;
        const double height = intake ? 3 + 43 * std::clamp(*intake / m_max, 0.0, 1.0) : 3;
        const QRectF bar((width() - 14) / 2.0, 48 - height, 14, height);
        painter.setRenderHint(QPainter::Antialiasing);
        if (intake && !m_day->isComplete()) {
            painter.setPen(QPen(colors.primary, 1.5));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(bar.adjusted(0.75, 0.75, -0.75, -0.75), 3, 3);
        } else {
            painter.setPen(Qt::NoPen);
            QColor fill = colors.outlineVariant.isValid() ? colors.outlineVariant : colors.outline;
            if (intake)
                fill = withOpacity(colors.primary, m_selected ? 1.0 : 0.65);
            painter.setBrush(fill);
            painter.drawRoundedRect(bar, 3, 3);
        }
    }

private:
    std::optional<EnergyDay> m_day;
    double m_max;
    bool m_selected;
};

QWidget* weekContent(const DailyEnergyWeekOptions& options) {
    const QDate end = options.date;
    const QDate start = end.addDays(-6);
    auto* column = new Column({}, {.spacing = 12});
    column->add(heading("Питание за 7 дней"));
    const BodyEnergy week = BodyEnergy::from(options.days, start, end);
    column->add(
        keyed(new Text(week.meanKcal()
                           ? "В среднем " + energyKcal(*week.meanKcal()) + " ккал в день · учтено "
                                 + QString::number(week.completeDays()) + " из 7 дней"
                           : "Среднее появится после завершения дня с "
                             "записью питания.",
                       textTheme().bodyMedium),
              "energyWeekMean"));

    std::map<QDate, EnergyDay> mapped;
    for (const EnergyDay& day : options.days) {
        if (day.date() >= start && day.date() <= end)
            mapped.insert_or_assign(day.date(), day);
    }
    double maxIntake = 1;
    bool anyIntake = false;
    bool openIntake = false;
    for (const auto& [date, day] : mapped) {
        if (const std::optional<double> intake = day.intakeKcal()) {
            anyIntake = true;
            maxIntake = std::max(maxIntake, *intake);
            openIntake = openIntake || !day.isComplete();
        }
    }
    if (anyIntake) {
        auto* bars = new Row({}, {.spacing = 4});
        for (QDate date = start; date <= end; date = date.addDays(1)) {
            const auto found = mapped.find(date);
            std::optional<EnergyDay> day;
            if (found != mapped.end())
                day = found->second;
            const std::function<void(QDate)> select = options.onSelectDate;
            bars->add(expanded(new EnergyDayBar(date, day, maxIntake, date == end, [select, date] {
                if (select)
                    select(date);
            })));
        }
        column->add(bars);
        if (openIntake) {
            column->add(keyed(
                new Text("Незавершённые дни отмечены контуром и не входят в среднее", noteStyle()),
                "energyWeekOpenNote"));
        }
    }
    column->add(new Divider);
    column->add(new Text("Тренд веса за 3 недели", textTheme().titleSmall));
    if (const std::optional<EnergyWeightTrend> trend =
            energyWeightTrend(options.date, options.measurements)) {
        column->add(keyed(new Text(formatDecimal(trend->first) + " → " + formatDecimal(trend->last)
                                       + " кг · " + (trend->change > 0 ? "+" : "")
                                       + formatDecimal(trend->change) + " кг",
                                   textTheme().bodyLarge.withTabularFigures()),
                          "energyWeightTrend"));
        column->add(new Text("Среднее за первую и последнюю неделю периода", noteStyle()));
    } else {
        column->add(keyed(new Text("Для сравнения нужны хотя бы два дня с замерами веса в каждой "
                                   "из двух недель по краям периода.",
                                   noteStyle()),
                          "energyWeightTrend"));
    }
    return column;
}

} // namespace

DailyEnergySummaryCard::DailyEnergySummaryCard(const DailyEnergySummaryOptions& options)
    : SurfaceCard(summaryContent(options)) {
    setObjectName("energySummaryCard");
}

DailyEnergyWeekCard::DailyEnergyWeekCard(const DailyEnergyWeekOptions& options)
    : SurfaceCard(weekContent(options)) {
    setObjectName("energyWeekCard");
}

} // namespace veltram

#include "medications/peptide_chart.h"

#include "engine/ui/buttons.h"
#include "engine/ui/chip.h"
#include "engine/ui/list_tile.h"
#include "engine/ui/menu_route.h"
#include "engine/ui/text.h"
#include "engine/ui/theme.h"
#include "medications/chart_canvas.h"
#include "medications/chart_date_picker.h"
#include "medications/journal_trace.h"
#include "widgets/illustrated_icon/illustrated_icon.h"
#include "widgets/personal_data_share.h"

#include <QLocale>
#include <QPainter>

namespace veltram {

using namespace engine;

namespace {

constexpr int drawingHeight = 128;

} // namespace

PeptideChart::PeptideChart(PeptidePlan plan, Instant now)
    : Column({}, {.spacing = 8}), m_plan(std::move(plan)), m_now(now) {
    setObjectName("peptideChart");
    calculate();
    build();
}

void PeptideChart::setInputs(PeptidePlan plan, Instant now) {
    if (jsonTextOf(plan) == jsonTextOf(m_plan) && now == m_now)
        return;
    m_plan = std::move(plan);
    m_now = now;
    calculate();
    build();
}

void PeptideChart::calculate() {
    m_freePoint.reset();
    m_chart = calculatePeptideChart(m_plan, m_now, m_forecast, m_days, m_until);
    m_sampleIndex = m_chart.sampleIndex;
    ++m_calculations;
    if (m_canvas)
        m_canvas->invalidateLayer();
}

std::optional<PeptidePoint> PeptideChart::selected() const {
    if (m_freePoint)
        return m_freePoint;
    if (m_chart.points.empty())
        return std::nullopt;
    return m_chart.points[size_t(m_sampleIndex)];
}

int PeptideChart::layerPaints() const {
    return m_canvas ? m_canvas->layerPaints() : 0;
}

void PeptideChart::setForecast(bool forecast) {
    m_forecast = forecast;
    calculate();
    build();
}

void PeptideChart::setDays(int days) {
    m_days = days;
    calculate();
    build();
}

void PeptideChart::setRateMode(bool rate) {
    m_rateMode = rate;
    build();
}

void PeptideChart::setEndDay(QDate day) {
    m_until = peptideChartUntil(day, m_now);
    calculate();
    build();
}

void PeptideChart::selectAt(double x) {
    const double width = m_canvas ? m_canvas->width() : 0;
    const std::optional<PeptideChartSelection> selection =
        peptideChartSelectionAt(m_chart, x, width, m_now);
    if (!selection)
        return;
    m_sampleIndex = selection->index;
    m_freePoint = selection->free;
    showSelection();
}

void PeptideChart::selectSample(qsizetype index) {
    if (index < 0 || index >= qsizetype(m_chart.points.size()))
        return;
    m_sampleIndex = index;
    m_freePoint.reset();
    showSelection();
}

QString PeptideChart::describeSelected() const {
    const std::optional<PeptidePoint> point = selected();
    return point ? describePeptideSample(*point, m_plan, m_rateMode) : QString();
}

void PeptideChart::build() {
    clear();
    m_canvas = nullptr;
    m_description = nullptr;
    m_top = nullptr;
    if (!m_plan.halfLifeHours()) {
        auto* missing =
            new Text("Чтобы построить график, укажите период полувыведения в настройках схемы");
        missing->setObjectName("peptideChartNoHalfLife");
        add(missing);
        return;
    }
    const QPointer<PeptideChart> self(this);
    auto* title =
        new Text(m_rateMode ? "Скорость убывания" : "Расчётный остаток", textTheme().titleMedium);
    title->setObjectName("peptideChartTitle");
    auto* measure = new IconButton(Icons::tune, "Выбрать показатель графика", [self] {
        if (self)
            spawn(self->chooseMeasure(self->findChild<QWidget*>("peptideChartMeasure")));
    });
    measure->setObjectName("peptideChartMeasure");
    opensMenu(measure);
    add(new Row({expanded(title), measure}));
    add(new Text(m_rateMode ? "Скорость убывания в выбранный момент по модели полувыведения."
                            : "Модель учитывает дозу и период полувыведения. Концентрация в "
                              "крови не измеряется",
                 textTheme().bodySmall));

    auto* chips = new Wrap({}, {.spacing = 8, .runSpacing = 8});
    const auto modeChip = [&](const QString& label, bool forecast, const char* key) {
        auto* chip = new Chip({.label = label,
                               .onTap =
                                   [self, forecast] {
                                       if (self)
                                           self->setForecast(forecast);
                                   },
                               .selected = m_forecast == forecast});
        chip->setObjectName(key);
        chips->add(chip);
    };
    modeChip("Прогноз", true, "peptideChartForecast");
    modeChip("По журналу", false, "peptideChartJournal");
    for (const int days : chartWindowLengths) {
        auto* chip = new Chip({.label = QString::number(days) + " дн.",
                               .onTap =
                                   [self, days] {
                                       if (self)
                                           self->setDays(days);
                                   },
                               .selected = m_days == days});
        chip->setObjectName("peptideChartDays" + QString::number(days));
        chips->add(chip);
    }
    add(chips);

    if (!m_forecast) {
        auto* end = new TextButton(new IllustratedIcon(Glyph::calendar, 17),
                                   "По " + chartCompactDay(m_chart.end), [self] {
                                       if (self)
                                           spawn(self->chooseEndDay());
                                   });
        end->setObjectName("peptideChartEnd");
        add(new Row({end}));
        if (m_chart.noRecords) {
            auto* none = new Text("К выбранной дате в дневнике ещё нет записанных введений");
            none->setObjectName("peptideChartNoRecords");
            add(none);
        }
    }

    if (!m_chart.points.empty()) {
        const QString unit = peptideChartUnit(m_plan, m_rateMode);
        auto* top = new Text(peptideChartValue(m_chart.maxValue, m_plan, m_rateMode) + ' ' + unit,
                             textTheme().labelMedium);
        top->setObjectName("peptideChartTop");
        m_top = top;
        add(top);

        const QColor curve = colorScheme().primary;
        const QColor grid = chartGridColor();
        auto* canvas = new ChartCanvas(
            drawingHeight,
            [self, curve, grid](QPainter& painter, QSizeF size) {
                if (!self || size.width() <= 8 || size.height() <= 8)
                    return;
                const double h = size.height() - 8;
                painter.setPen(QPen(grid, 1));
                for (const double y : {4.0, 4 + h / 2, 4 + h})
                    painter.drawLine(QPointF(0, y), QPointF(size.width(), y));
                const PeptideChartCalculation& chart = self->m_chart;
                drawJournalTrace(painter, QRectF(QPointF(4, 4), QPointF(size.width() - 4, 4 + h)),
                                 curve, chart.end.at, chart.points, chart.start.at, chart.maxValue);
            },
            [self, curve, grid](QPainter& painter, QSizeF size) {
                if (!self || size.width() <= 8 || size.height() <= 8)
                    return;
                const std::optional<PeptidePoint> point = self->selected();
                if (!point)
                    return;
                const PeptideChartCalculation& chart = self->m_chart;
                const double h = size.height() - 8;
                const auto span = double((chart.end.at - chart.start.at).count());
                const double x =
                    4
                    + double((point->time.at - chart.start.at).count()) / span * (size.width() - 8);
                const double y =
                    chart.maxValue == 0 ? 4 + h : 4 + h * (1 - point->amount / chart.maxValue);
                painter.setRenderHint(QPainter::Antialiasing);
                painter.setPen(QPen(grid, 1));
                painter.drawLine(QPointF(x, 0), QPointF(x, size.height()));
                painter.setPen(Qt::NoPen);
                painter.setBrush(curve);
                painter.drawEllipse(QPointF(x, y), 3.5, 3.5);
            });
        canvas->setObjectName("peptideChartDrawing");
        canvas->onTap = [self](double x) {
            if (self)
                self->selectAt(x);
        };
        canvas->onDrag = [self](double x, double) {
            if (self)
                self->selectAt(x);
        };
        m_canvas = canvas;
        add(canvas);

        auto* from = new Text(chartShortDay(m_chart.start), textTheme().labelSmall);
        from->setObjectName("peptideChartFrom");
        auto* to = new Text(chartShortDay(m_chart.end), textTheme().labelSmall);
        to->setObjectName("peptideChartTo");
        add(new Row({from, spacer(), to}));

        auto* description = new Text({}, textTheme().bodyMedium);
        description->setObjectName("peptideChartSelection");
        m_description = description;
        add(description);
        add(new Text(!m_forecast ? "Сплошная линия — расчёт по внесённым записям"
                     : m_plan.scheduleEnabled()
                         ? "Пунктир — прогноз по будущей схеме с учётом записанных введений"
                         : "Пунктир — прогноз остатка по записанным введениям",
                     textTheme().bodySmall));
        auto* share = new TextButton(Icons::share, "Поделиться расчётом", [self] {
            if (!self)
                return;
            std::vector<QString> blocks = {self->m_plan.name(),
                                           self->m_forecast ? QStringLiteral("Прогноз")
                                                            : QStringLiteral("Расчёт по журналу"),
                                           self->describeSelected()};
            const QString heading = self->m_rateMode ? QStringLiteral("Расчётная скорость убывания")
                                                     : QStringLiteral("Расчётный остаток");
            spawn(showPersonalDataShare(self, std::move(blocks), heading));
        });
        share->setObjectName("peptideChartShare");
        add(new Row({share}));
        showSelection();
    }

    if (m_chart.error) {
        auto* error =
            new Text(*m_chart.error, textTheme().bodyMedium.withColor(colorScheme().error));
        error->setObjectName("peptideChartError");
        add(error);
    }
}

void PeptideChart::showSelection() {
    if (!m_canvas || m_chart.points.empty())
        return;
    if (m_description)
        m_description->setText(describeSelected());
    const std::vector<PeptidePoint>& points = m_chart.points;
    const qsizetype index = m_sampleIndex;
    const qsizetype count = qsizetype(points.size());
    ChartAccess access;
    access.name = m_forecast ? QStringLiteral("График прогноза") : QStringLiteral("График журнала");
    access.value =
        m_freePoint ? describeSelected() : spokenPeptideSample(points, index, m_plan, m_rateMode);
    const qsizetype next = index + 1;
    const qsizetype previous = m_freePoint ? index : index - 1;
    if (next < count)
        access.increased = spokenPeptideSample(points, next, m_plan, m_rateMode);
    if (previous >= 0)
        access.decreased = spokenPeptideSample(points, previous, m_plan, m_rateMode);
    const QPointer<PeptideChart> self(this);
    access.increase = [self, next] {
        if (self)
            self->selectSample(next);
    };
    access.decrease = [self, previous] {
        if (self)
            self->selectSample(previous);
    };
    m_canvas->setAccess(std::move(access));
    m_canvas->update();
}

Task<> PeptideChart::chooseEndDay() {
    const QDate today = m_now.localDate();
    const QDate initial = m_chart.end.toDateTime().date();
    const std::optional<QDate> picked =
        co_await guarded(this, pickChartDay(this, initial, QDate(1900, 1, 1), today));
    if (picked)
        setEndDay(*picked);
}

Task<> PeptideChart::chooseMeasure(QWidget* anchor) {
    const QString unit = label(m_plan.unit());
    const bool rate = m_rateMode;
    const TypedRoute<int> menu = showMenu<int>(anchor, [unit, rate](TypedRoute<int> choice) {
        auto* entries = new Column({}, {.padding = {0, 8, 0, 8}});
        entries->setMinimumWidth(220);
        auto* residue = new ListTile(
            {.title = "Остаток, " + unit, .onTap = choice.closing(0), .selected = !rate});
        residue->setObjectName("peptideChartResidue");
        auto* decrease = new ListTile(
            {.title = "Убывание, " + unit + "/сут", .onTap = choice.closing(1), .selected = rate});
        decrease->setObjectName("peptideChartRate");
        entries->add(residue);
        entries->add(decrease);
        return entries;
    });
    const std::optional<int> chosen = co_await guarded(this, menu.result());
    if (chosen)
        setRateMode(*chosen == 1);
}

} // namespace veltram

#include "medications/combined_journal_chart.h"

#include "engine/ui/bottom_sheet.h"
#include "engine/ui/buttons.h"
#include "engine/ui/chip.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "engine/ui/theme.h"
#include "engine/ui/window_width.h"
#include "medications/chart_canvas.h"
#include "medications/chart_date_picker.h"
#include "medications/journal_trace.h"
#include "platform/clock.h"
#include "widgets/illustrated_icon/illustrated_icon.h"
#include "widgets/personal_data_share.h"
#include "widgets/switch_tile.h"

#include <QLocale>
#include <QPainter>

#include <algorithm>
#include <memory>

namespace veltram {

using namespace engine;

namespace {

constexpr int chartHeight = 126;

bool samePlans(const QList<PeptidePlan>& first, const QList<PeptidePlan>& second) {
    return std::ranges::equal(first, second, [](const PeptidePlan& a, const PeptidePlan& b) {
        return jsonTextOf(a) == jsonTextOf(b);
    });
}

bool sameScenario(const std::optional<ComparisonScenario>& first,
                  const std::optional<ComparisonScenario>& second) {
    if (first.has_value() != second.has_value())
        return false;
    return !first
           || (first->plot().isSameAs(second->plot()) && first->start() == second->start()
               && first->rowLabels() == second->rowLabels() && first->rowIds() == second->rowIds());
}

/// A bar of a line's colour, 14 by 3.
class LegendBar : public QWidget {
public:
    explicit LegendBar(const QColor& color) : m_color(color) { setFixedSize(14, 3); }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), m_color); }

private:
    QColor m_color;
};

/// The sheet "Линии на графике": a working copy of the selection, given back by "Готово".
class LineChooser : public Column {
public:
    LineChooser(const TypedRoute<QSet<QString>>& route, std::vector<ComparisonSource> sources,
                QSet<QString> selected, bool forecast)
        : Column({}, {.spacing = 12, .padding = {20, 8, 20, 16}}), m_route(route),
          m_sources(std::move(sources)), m_copy(std::move(selected)), m_forecast(forecast) {
        setObjectName("lineChooser");
        auto* heading = new Text("Линии на графике", textTheme().titleLarge);
        heading->markAsHeading();
        add(heading);
        if (m_sources.size() > 6) {
            auto* search = new TextField(
                {.label = "Поиск по схемам", .onChanged = [this](const QString& text) {
                     m_filter = text.trimmed().toLower();
                     fill();
                 }});
            search->setObjectName("line-search");
            add(search);
        }
        m_list = new Column({}, {});
        auto* scroll = new ScrollView(m_list);
        add(expanded(scroll));
        auto* done = new FilledButton("Готово", [this] { m_route.close(m_copy); });
        done->setObjectName("line-chooser-done");
        add(done);
        fill();
    }

private:
    void fill() {
        m_list->clear();
        int shown = 0;
        for (const ComparisonSource& source : m_sources) {
            const QString kind = source.kindLabel();
            if (!(source.label + ' ' + kind).toLower().contains(m_filter))
                continue;
            ++shown;
            QString subtitle = kind;
            bool enabled = true;
            if (source.plan && !source.usable()) {
                subtitle = kind + " · укажите период полувыведения";
                enabled = false;
            } else if (source.row && !m_forecast) {
                subtitle = QStringLiteral("Расчёт доступен в режиме «Прогноз»");
                enabled = false;
            }
            const QString id = source.id;
            auto* row = new SwitchTile(
                source.label, subtitle, enabled && m_copy.contains(id),
                [this, id](bool wanted) {
                    if (wanted)
                        m_copy.insert(id);
                    else
                        m_copy.remove(id);
                    if (auto* tile = m_list->findChild<SwitchTile*>("line-option-" + id))
                        tile->setValue(wanted);
                },
                true, true);
            row->setObjectName("line-option-" + id);
            row->setEnabled(enabled);
            m_list->add(row);
        }
        if (shown == 0) {
            auto* none = new Text("Схемы не найдены", textTheme().bodyMedium,
                                  {.alignment = Qt::AlignHCenter});
            none->setObjectName("line-none");
            m_list->add(padded(none, QMargins(0, 24, 0, 24)));
        }
    }

    TypedRoute<QSet<QString>> m_route;
    std::vector<ComparisonSource> m_sources;
    QSet<QString> m_copy;
    bool m_forecast;
    QString m_filter;
    Column* m_list;
};

} // namespace

void paintComparison(QPainter& painter, QSizeF size,
                     const std::vector<const ComparisonTrace*>& traces, Instant from, Instant to,
                     Instant cursor, double upper, const QColor& grid) {
    const QRectF rect(QPointF(2, 4),
                      QPointF(2 + std::max(size.width() - 4, 0.0), size.height() - 4));
    painter.save();
    painter.setPen(QPen(grid, 1));
    for (const double y : {rect.top(), rect.center().y(), rect.bottom()})
        painter.drawLine(QPointF(rect.left(), y), QPointF(rect.right(), y));
    const auto span = double((to - from).count());
    const double x =
        2 + (rect.right() - 2) * (span > 0 ? double((cursor - from).count()) / span : 0);
    painter.drawLine(QPointF(x, rect.top()), QPointF(x, rect.bottom()));
    for (const ComparisonTrace* trace : traces) {
        const QColor color = QColor::fromRgba(trace->color);
        drawJournalTrace(painter, rect, color, to, trace->curve, from, upper);
        if (const std::optional<double> value = comparisonValueAt(trace->curve, cursor)) {
            const double y = rect.bottom() - rect.height() * (upper == 0 ? 0 : *value / upper);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(color);
            painter.drawEllipse(QPointF(x, y), 3, 3);
        }
    }
    painter.restore();
}

CombinedJournalChart::CombinedJournalChart(CombinedJournalInputs inputs, QWidget* child)
    : Column({}, {.spacing = 12}), m_inputs(std::move(inputs)), m_child(child) {
    setObjectName("combinedJournalChart");
    const QPointer<CombinedJournalChart> self(this);
    auto* check = new SwitchTile(
        "Объединить графики", {}, false,
        [self](bool wanted) {
            if (self)
                self->setCombined(wanted);
        },
        true, true);
    check->setObjectName("combine-journal-charts");
    m_check = check;
    add(check);
    if (child)
        add(child);
    auto* body = new Column({}, {.spacing = 12});
    body->setObjectName("combinedJournalBody");
    body->hide();
    m_body = body;
    add(body);
}

CombinedJournalChart::~CombinedJournalChart() {
    // The canvases paint from this object's state.
    delete m_body;
}

void CombinedJournalChart::setInputs(CombinedJournalInputs inputs) {
    const bool changed = !samePlans(inputs.plans, m_inputs.plans) || inputs.now != m_inputs.now
                         || inputs.focusPlanId != m_inputs.focusPlanId
                         || !sameScenario(inputs.scenario, m_inputs.scenario);
    m_inputs = std::move(inputs);
    if (changed && m_combined)
        refresh();
}

void CombinedJournalChart::setCombined(bool combined) {
    m_combined = combined;
    m_check->setValue(combined);
    if (m_child)
        m_child->setVisible(!combined);
    m_body->setVisible(combined);
    if (combined)
        refresh();
}

void CombinedJournalChart::setForecastMode(bool forecast) {
    m_forecast = forecast;
    m_chosenDate.reset();
    refresh();
}

void CombinedJournalChart::setWindowDays(int days) {
    m_windowDays = days;
    calculate();
}

void CombinedJournalChart::chooseLines(QSet<QString> lines) {
    m_manual = true;
    m_selected = std::move(lines);
    refresh();
}

void CombinedJournalChart::chooseDate(QDate day) {
    m_chosenDate = chosenComparisonDate(m_forecast, day, ClockTime::local(presentMoment()));
    calculate();
}

Instant CombinedJournalChart::presentMoment() const {
    return m_inputs.now ? *m_inputs.now : platform::now();
}

void CombinedJournalChart::refresh() {
    const ComparisonScenario* scenario = m_inputs.scenario ? &*m_inputs.scenario : nullptr;
    m_sources = comparisonSources(m_inputs.plans, scenario);
    m_selected =
        preselectComparisonLines(m_sources, m_selected, m_manual, m_inputs.focusPlanId, m_forecast);
    calculate();
}

void CombinedJournalChart::calculate() {
    const Instant now = presentMoment();
    const ComparisonScenario* scenario = m_inputs.scenario ? &*m_inputs.scenario : nullptr;
    m_period = comparisonPeriod(m_forecast, m_chosenDate,
                                scenario ? std::optional(scenario->start()) : std::nullopt,
                                ClockTime::local(now), m_windowDays);
    m_cursor = m_period.cursor;
    m_scroll = m_period.scrollFraction;
    m_lines = computeComparisonLines(m_sources, m_selected, m_forecast, m_period, now, scenario);
    m_groups = comparisonGroups(m_lines.traces);
    ++m_calculations;
    build();
}

ComparisonWindow CombinedJournalChart::window() const {
    return ComparisonWindow::of(m_period.start.at, m_period.end.at, m_cursor, m_scroll, m_width);
}

void CombinedJournalChart::build() {
    m_body->clear();
    m_groupViews.clear();
    m_legend.clear();
    m_paging = nullptr;
    if (m_sources.empty()) {
        auto* empty = new Text("Добавьте препарат или пептид в дневник, чтобы сравнить графики");
        empty->setObjectName("combined-empty");
        m_body->add(empty);
        return;
    }
    const QPointer<CombinedJournalChart> self(this);
    auto* title = new Text("Сравнение остатков", textTheme().titleLarge);
    title->markAsHeading();
    m_body->add(title);

    auto* modes = new Wrap({}, {.spacing = 8, .runSpacing = 8});
    for (const bool forecast : {true, false}) {
        auto* chip = new Chip({.label = forecast ? "Прогноз" : "По журналу",
                               .onTap =
                                   [self, forecast] {
                                       if (self)
                                           self->setForecastMode(forecast);
                                   },
                               .selected = m_forecast == forecast});
        chip->setObjectName(forecast ? "combined-forecast" : "combined-journal");
        modes->add(chip);
    }
    m_body->add(modes);
    auto* lengths = new Wrap({}, {.spacing = 8, .runSpacing = 8});
    for (const int days : chartWindowLengths) {
        auto* chip = new Chip({.label = QString::number(days) + " дн.",
                               .onTap =
                                   [self, days] {
                                       if (self)
                                           self->setWindowDays(days);
                                   },
                               .selected = m_windowDays == days});
        chip->setObjectName("combined-days-" + QString::number(days));
        lengths->add(chip);
    }
    m_body->add(lengths);

    auto* choose =
        new TextButton(new IllustratedIcon(Glyph::checklist, 18), "Выбрать линии", [self] {
            if (self)
                spawn(self->openChooser());
        });
    choose->setObjectName("combined-choose");
    auto* date = new TextButton(new IllustratedIcon(Glyph::calendar, 17),
                                m_forecast ? "С " + chartCompactDay(m_period.start)
                                           : "По " + chartCompactDay(m_period.end),
                                [self] {
                                    if (self)
                                        spawn(self->openDatePicker());
                                });
    date->setObjectName("combined-date");
    m_body->add(new Wrap({choose, date}, {.spacing = 12, .runSpacing = 4}));

    if (m_lines.traces.empty() && m_lines.notes.isEmpty()) {
        const bool anyUsable = std::ranges::any_of(m_sources, &ComparisonSource::usable);
        auto* hint =
            new Text(anyUsable ? "Выберите схемы с периодом полувыведения для сравнения"
                               : "Для построения графика укажите период полувыведения хотя бы "
                                 "одной схемы");
        hint->setObjectName("combined-hint");
        m_body->add(hint);
    }
    for (qsizetype i = 0; i < m_lines.notes.size(); ++i) {
        auto* note = new Text(m_lines.notes[i]);
        note->setObjectName("combined-note");
        m_body->add(note);
    }
    if (!m_lines.traces.empty()) {
        m_body->add(new Text(m_forecast ? "Пунктир показывает прогноз, сплошная линия — расчёт по "
                                          "записанным введениям."
                                        : "Расчёт по введениям из журнала. Каждая линия "
                                          "соответствует одной схеме.",
                             textTheme().bodySmall));
        buildPlots();
    }
}

void CombinedJournalChart::buildPlots() {
    const QPointer<CombinedJournalChart> self(this);
    auto* plots = new Column({}, {});
    plots->setObjectName("combined-plots");

    auto* back = new IconButton(Icons::chevronLeft, "Предыдущие дни", [self] {
        if (self)
            self->pan(self->window().page(self->m_scroll, -1));
    });
    back->setObjectName("combined-previous");
    auto* forward = new IconButton(Icons::chevronRight, "Следующие дни", [self] {
        if (self)
            self->pan(self->window().page(self->m_scroll, 1));
    });
    forward->setObjectName("combined-next");
    auto* pageLabel = new Text({}, textTheme().bodyMedium, {.alignment = Qt::AlignHCenter});
    pageLabel->setObjectName("combined-page");
    auto* paging = new Row({back, expanded(pageLabel), forward});
    paging->setObjectName("combined-paging");
    paging->hide();
    m_back = back;
    m_forward = forward;
    m_pageLabel = pageLabel;
    m_paging = paging;
    plots->add(paging);

    const QColor grid = chartGridColor();
    for (size_t g = 0; g < m_groups.size(); ++g) {
        const ComparisonGroup& group = m_groups[g];
        const ComparisonTrace& firstTrace = m_lines.traces[group.traces.front()];
        GroupView view;
        view.title = group.pen ? firstTrace.source.label + " · деления ручки"
                               : QStringLiteral("Расчётный остаток · мг");
        plots->add(new Text(view.title, textTheme().titleMedium));
        plots->add(new Text("0 – " + comparisonNumberText(group.upper) + ' '
                                + (group.pen ? QStringLiteral("ед. ручки") : QStringLiteral("мг")),
                            textTheme().labelSmall));
        auto* canvas = new ChartCanvas(
            chartHeight,
            [self, g, grid](QPainter& painter, QSizeF size) {
                if (!self || g >= self->m_groups.size())
                    return;
                std::vector<const ComparisonTrace*> traces;
                for (const size_t index : self->m_groups[g].traces)
                    traces.push_back(&self->m_lines.traces[index]);
                const ComparisonWindow window = self->window();
                paintComparison(painter, size, traces, window.start, window.end, window.cursor,
                                self->m_groups[g].upper, grid);
            },
            [](QPainter&, QSizeF) {});
        canvas->setObjectName(group.pen ? "combined-pen-" + firstTrace.source.id
                                        : QStringLiteral("combined-mass"));
        canvas->onTap = [self](double x) {
            if (self)
                self->pick(x);
        };
        canvas->onDrag = [self](double x, double delta) {
            if (!self)
                return;
            const ComparisonWindow window = self->window();
            if (window.range >= 1)
                self->pan(window.drag(self->m_scroll, delta));
            else
                self->pick(x);
        };
        view.canvas = canvas;
        plots->add(canvas);
        auto* from = new Text({}, textTheme().labelSmall);
        auto* to = new Text({}, textTheme().labelSmall);
        view.from = from;
        view.to = to;
        plots->add(new Row({from, spacer(), to}));
        plots->add(gap(12));
        m_groupViews.push_back(view);
    }

    auto* cursorLabel = new Text({}, textTheme().titleMedium);
    cursorLabel->setObjectName("combined-cursor");
    m_cursorLabel = cursorLabel;
    plots->add(cursorLabel);
    for (const ComparisonTrace& trace : m_lines.traces) {
        auto* value = new Text({}, textTheme().bodySmall);
        value->setObjectName("combined-value-" + trace.source.id);
        m_legend.push_back(value);
        plots->add(new Row({padded(new LegendBar(QColor::fromRgba(trace.color)), {0, 6, 0, 0}),
                            gap(8), expanded(value)},
                           {.align = Align::start, .padding = {0, 3, 0, 3}}));
    }
    auto* share = new TextButton(Icons::share, "Поделиться сравнением", [self] {
        if (self)
            self->share();
    });
    share->setObjectName("combined-share");
    plots->add(new Row({share}));
    m_body->add(plots);

    watchWidth(plots, [self](int width) {
        if (self && width != self->m_width) {
            self->m_width = width;
            self->updatePlots();
        }
    });
    updatePlots();
}

void CombinedJournalChart::updatePlots() {
    if (m_groupViews.empty() || m_width <= 0)
        return;
    const ComparisonWindow window = this->window();
    const bool utc = m_period.start.utc;
    const ClockTime start{window.start, utc};
    const ClockTime end{window.end, utc};
    if (m_paging) {
        m_paging->setVisible(window.pages());
        m_back->setEnabled(m_scroll != 0);
        m_forward->setEnabled(m_scroll != 1);
        m_pageLabel->setText(chartShortDay(start) + " – " + chartShortDay(end));
    }
    const QPointer<CombinedJournalChart> self(this);
    for (GroupView& view : m_groupViews) {
        view.from->setText(chartShortDay(start));
        view.to->setText(chartShortDay(end));
        ChartAccess access{.name = view.title,
                           .value = comparisonCursorLabel({window.cursor, utc})};
        if (window.cursor != window.end)
            access.increased = comparisonCursorLabel({window.step(1), utc});
        if (window.cursor != window.start)
            access.decreased = comparisonCursorLabel({window.step(-1), utc});
        const Instant up = window.step(1);
        const Instant down = window.step(-1);
        access.increase = [self, up] {
            if (self)
                self->moveCursor(up);
        };
        access.decrease = [self, down] {
            if (self)
                self->moveCursor(down);
        };
        view.canvas->setAccess(std::move(access));
        const auto shown = std::tuple(window.start, window.end, window.cursor);
        if (view.painted != shown) {
            view.painted = shown;
            view.canvas->invalidateLayer();
        }
    }
    m_cursorLabel->setText(comparisonCursorLabel({window.cursor, utc}));
    for (size_t i = 0; i < m_legend.size(); ++i)
        m_legend[i]->setText(comparisonLineDescription(m_lines.traces[i], window.cursor));
}

void CombinedJournalChart::pan(double fraction) {
    m_scroll = std::clamp(fraction, 0.0, 1.0);
    updatePlots();
}

void CombinedJournalChart::pick(double x) {
    m_cursor = window().pick(x);
    updatePlots();
}

void CombinedJournalChart::moveCursor(Instant at) {
    m_cursor = at;
    updatePlots();
}

void CombinedJournalChart::share() {
    const ComparisonWindow window = this->window();
    std::vector<QString> blocks = {
        m_forecast ? QStringLiteral("Прогноз") : QStringLiteral("Расчёт по журналу"),
        "Выбранное время · " + comparisonCursorLabel({window.cursor, m_period.start.utc})};
    for (const ComparisonTrace& trace : m_lines.traces)
        blocks.push_back(comparisonLineDescription(trace, window.cursor));
    spawn(showPersonalDataShare(this, std::move(blocks),
                                QStringLiteral("Сравнение расчётных остатков")));
}

Task<> CombinedJournalChart::openChooser() {
    std::vector<ComparisonSource> sources = m_sources;
    QSet<QString> copy = m_selected;
    const bool forecast = m_forecast;
    const TypedRoute<QSet<QString>> sheet = showBottomSheet<QSet<QString>>(
        this,
        [sources, copy, forecast](const TypedRoute<QSet<QString>>& route) -> QWidget* {
            return new LineChooser(route, sources, copy, forecast);
        },
        {.maxHeightFactor = 0.82});
    const std::optional<QSet<QString>> chosen = co_await guarded(this, sheet.result());
    if (chosen && m_combined)
        chooseLines(*chosen);
}

Task<> CombinedJournalChart::openDatePicker() {
    const QDate today = presentMoment().localDate();
    const QDate initial = (m_forecast ? m_period.start : m_period.end).toDateTime().date();
    const QDate last = m_forecast ? QDate(2101, 1, 1) : today;
    const std::optional<QDate> picked =
        co_await guarded(this, pickChartDay(this, initial, QDate(1900, 1, 1), last));
    if (picked && m_combined)
        chooseDate(*picked);
}

} // namespace veltram

/*
 * Builds the body report screen, from the period row and overview to the cards for measurements,
 * training and energy. load() reads a BodyReport for a window and keeps it unless a newer load has
 * begun; rebuild() then remakes the widgets from m_window and m_report, and addCards() appends the
 * cards one turn later. Choosing a period, refreshing and returning from a tool page with changes
 * all lead back to load(). The counters m_generation and m_rebuilds let a resumed coroutine see
 * that its work is out of date.
 */
#include "body/body_analytics_screen.h"

#include "body/body_period_cards.h"
#include "body/measurement_chart.h"
#include "body/measurement_silhouette.h"
#include "engine/runtime/async.h"
#include "engine/ui/accessibility.h"
#include "engine/ui/accessible_state.h"
#include "engine/ui/alert_dialog.h"
#include "engine/ui/bottom_sheet.h"
#include "engine/ui/buttons.h"
#include "engine/ui/card.h"
#include "engine/ui/dialog_route.h"
#include "engine/ui/list_tile.h"
#include "engine/ui/progress_indicator.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/tappable.h"
#include "engine/ui/text.h"
#include "engine/ui/text_scaler.h"
#include "engine/ui/window_width.h"
#include "platform/clock.h"
#include "platform/service.h"
#include "scopes/privacy.h"
#include "widgets/breaking_row.h"
#include "widgets/calendar_day_picker.h"
#include "widgets/illustrated_icon/illustrated_icon.h"
#include "widgets/personal_data_share.h"
#include "widgets/tool_opening.h"
#include "widgets/tool_page.h"
#include "workouts/workout_format.h"

#include <QCalendarWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <cmath>

namespace veltram {
namespace {

using namespace engine;

Instant now() {
    return platform::service<platform::Clock>().now();
}

QColor accent() {
    // A colour scheme may leave the tertiary colour unset; the secondary one then stands in.
    return colorScheme().tertiary.isValid() ? colorScheme().tertiary : colorScheme().secondary;
}

// The default style is evaluated at each call, so it follows the theme in force at that moment.
Text* muted(const QString& text, const TextStyle& style = textTheme().bodyMedium) {
    return new Text(text, style.withColor(colorScheme().onSurfaceVariant));
}

/// A small trend line of a series, its last point marked.
class Sparkline : public QWidget {
public:
    Sparkline(QList<BodyPoint> points, QColor color) : m_points(std::move(points)), m_color(color) {
        setObjectName("bodySparkline");
        setFixedHeight(34);
        setMinimumWidth(40);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Clicks pass through to the row beneath, which opens the series. The line is hidden from
        // accessibility because the row's accessible name already carries the values.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAccessibilityHidden(this);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        // The code below takes the first and last point, so an empty series must leave here.
        if (m_points.isEmpty())
            return;
        const QList<double> fractions = bodyDateFractions(m_points);
        double low = m_points.first().value;
        double high = low;
        for (const BodyPoint& point : m_points) {
            low = std::min(low, point.value);
            high = std::max(high, point.value);
        }
        const double w = width();
        const double h = height();
        QPolygonF line;
        for (qsizetype i = 0; i < m_points.size(); ++i) {
            // The highest value sits 5 pixels below the top and the lowest 5 above the bottom. At
            // height 34, the values 80, 78 and 76 land at 5, 17 and 29. Equal values take the
            // middle, which also avoids a division by zero.
            const double y =
                high == low ? h / 2 : 5 + (high - m_points[i].value) * (h - 10) / (high - low);
            // Fractions 0 and 1 land 4 pixels inside the edges, which leaves room for the end dot
            // of radius 3.
            line << QPointF(4 + fractions[i] * (w - 8), y);
        }
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath area;
        area.addPolygon(line);
        // Closes the shape below the line: down from the last point, then back along the bottom to
        // x = 4, where fraction 0 lies.
        area.lineTo(line.last().x(), h);
        area.lineTo(4, h);
        area.closeSubpath();
        QLinearGradient fill(0, 0, 0, h);
        QColor top = m_color;
        top.setAlphaF(0.21);
        QColor bottom = m_color;
        bottom.setAlphaF(0);
        fill.setColorAt(0, top);
        fill.setColorAt(1, bottom);
        // The fill is painted first, so that the line and the dot stay on top of it.
        painter.fillPath(area, fill);
        painter.setPen(QPen(m_color, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolyline(line);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_color);
        painter.drawEllipse(line.last(), 3, 3);
    }

private:
    QList<BodyPoint> m_points;
    QColor m_color;
};

QString seriesName(const BodySeries& series) {
    return series.label();
}

void showSeries(const QWidget* context, const BodySeries& series) {
    // The series is captured by value, because the caller's reference need not live as long as the
    // dialog.
    showDialog(context, [series](QWidget*) -> QWidget* {
        auto* body = new Column({}, {.spacing = 10});
        body->add(new Text(seriesName(series), textTheme().titleLarge));
        body->add(muted(series.dates()));
        // A series without a metric is treated as body fat, which gets its own explanation at the
        // bottom.
        const bool fat = !series.metric().has_value();
        // Without a change there is nothing to compare, so the last value stands alone and both
        // the difference and the chart are left out.
        if (!series.change()) {
            body->add(new Text(series.lastValue(), textTheme().headlineSmall));
            body->add(muted("Для сравнения нужны значения за два разных дня."));
        } else {
            body->add(new Text(bodyNumber(series.first().value) + " → " + series.lastValue(),
                               textTheme().headlineSmall.withTabularFigures()));
            body->add(new Text("Разница · " + series.difference(),
                               textTheme().bodyLarge.withColor(accent())));
            body->add(new Divider);
            body->add(new MeasurementTrendChart(series));
        }
        if (fat)
            body->add(muted("Ручные значения и расчёт по талии (RFM) сравниваются отдельно. "
                            "Изменение процента жира показано в процентных пунктах."));
        auto* close = new TextButton("Закрыть", closing(body));
        close->setObjectName("bodySeriesClose");
        // The close button lies outside the scroll view, so it stays in reach however long the
        // content grows.
        auto* panel =
            new Card(new Column({new ScrollView(body), new Row({close}, {.justify = Align::end})},
                                {.spacing = 12}),
                     insets(20));
        panel->setMaximumWidth(542);
        panel->setObjectName("bodySeriesDialog");
        return panel;
    });
}

/// One series: its name, last value, change and trend line.
QWidget* seriesRow(const BodySeries& series, int width) {
    const bool changed = series.change().has_value();
    auto* difference =
        new Text(series.difference(),
                 textTheme().bodyMedium.withTabularFigures().withColor(
                     changed ? colorScheme().secondary : colorScheme().onSurfaceVariant));
    difference->setObjectName("bodySeriesDifference");
    // The width in units of the text scale; the two factors of 14 cancel out. 300 pixels at scale
    // 1 are 300 units and show the sparkline, while at scale 1.25 they are 240 and take the
    // two-line form.
    const double units = width * 14 / (textScaler().factor() * 14);
    auto* name = new Column(
        {new Text(seriesName(series), textTheme().bodyLarge), muted(series.lastValue())});
    Row* row = nullptr;
    // Too narrow for columns: the difference moves under the name, beside the last value, and
    // wraps if even that does not fit.
    if (units < 247) {
        row = new Row({expanded(new Column(
                           {new Text(seriesName(series), textTheme().bodyLarge),
                            new Wrap({muted(series.lastValue()), difference}, {.spacing = 8})})),
                       new Icon(Icons::chevronRight)});
        // This form builds its own name column, so the one made above was not placed in any layout
        // and has no parent to delete it.
        delete name;
    } else {
        row = new Row({expanded(name, 5)}, {.spacing = 0});
        if (units > 292) {
            // An unchanged series gets an empty widget with the same stretch, so the differences
            // of neighbouring rows still line up.
            QWidget* line =
                changed ? static_cast<QWidget*>(new Sparkline(
                    series.points(),
                    series.metric() == BodyMetric::weight ? colorScheme().primary : accent()))
                        : new QWidget;
            row->add(expanded(line, 3));
            row->add(gap(10));
        }
        auto* right = new Row({difference}, {.justify = Align::end});
        row->add(expanded(right, 4));
        row->add(gap(5));
        row->add(new Icon(Icons::chevronRight));
    }
    row->setContentsMargins(8, 8, 4, 8);
    // The click handler runs long after this call, so it needs its own copy rather than the
    // reference.
    const BodySeries copy = series;
    auto* tile = new Tappable({}, row);
    QObject::connect(tile, &Tappable::clicked, tile, [tile, copy] { showSeries(tile, copy); });
    tile->setObjectName("body-series-" + series.key());
    tile->setSurface({.radius = 10});
    // Name, last value and difference are joined into one label, so the row can be understood
    // without its separate texts.
    tile->setAccessibleName(seriesName(series) + ", " + series.lastValue() + ", "
                            + series.difference());
    return tile;
}

/// A series row in the form its own width allows, made anew when that form changes.
QWidget* followingSeriesRow(const BodySeries& series) {
    // The forms of `seriesRow`: two lines, one line, one line with the sparkline.
    const auto form = [](int width) {
        // These limits must stay equal to those in seriesRow(); if they drift apart, a row keeps
        // an outdated form after a resize.
        const double units = width / textScaler().factor();
        return units < 247 ? 0 : units > 292 ? 2 : 1;
    };
    auto* holder = new Column;
    // The real width is not known yet, so the row starts in the form for 600 pixels and is
    // replaced when a reported width calls for another.
    holder->add(seriesRow(series, 600));
    watchWidth(holder, [holder, series, form, shown = form(600)](int width) mutable {
        const int wanted = form(width);
        // Most resizes stay within one form. Leaving here spares the widgets from being remade at
        // every step of a drag.
        if (wanted == shown)
            return;
        // The closure keeps the form on display between calls, which is why the lambda is mutable.
        shown = wanted;
        holder->clear();
        holder->add(seriesRow(series, width));
    });
    return holder;
}

/// The girths both records hold, in their order.
QList<BodyMetric> sharedGirths(const BodyMeasurement& earlier, const BodyMeasurement& later) {
    QList<BodyMetric> shared;
    // Weight and height are left out, and every other metric counts as a girth. The result follows
    // the enum's order, so the portraits and the footnote list the same girths in the same
    // sequence.
    for (const BodyMetric metric : enumValues<BodyMetric>())
        if (metric != BodyMetric::weight && metric != BodyMetric::height
            && earlier.values().contains(metric) && later.values().contains(metric))
            shared << metric;
    return shared;
}

QWidget* tile(const QString& label, const QString& value, QColor color) {
    auto* column =
        new Column({muted(label, textTheme().labelMedium),
                    new Text(value, textTheme().titleLarge.withTabularFigures().withColor(color))},
                   {.spacing = 2});
    column->setObjectName("bodyTile:" + label);
    return column;
}

} // namespace

bool canCompareBody(const BodyMeasurement& earlier, const BodyMeasurement& later) {
    // The dates must differ, so two records of one day are refused. The sex has to be known and
    // equal: once the earlier one is set, a missing later one already fails the comparison.
    if (!(earlier.date() < later.date()) || !earlier.sex() || earlier.sex() != later.sex())
        return false;
    // One common girth is enough. Failing that, both body fat values must come from the same
    // method, since values from different methods are not compared.
    return !sharedGirths(earlier, later).isEmpty()
           || (earlier.bodyFat() && later.bodyFat()
               && earlier.bodyFatMethod() == later.bodyFatMethod());
}

namespace {

/// The two portraits and what they compare.
QWidget* silhouettesOf(const BodyMeasurement& earlier, const BodyMeasurement& later) {
    const QList<BodyMetric> girths = sharedGirths(earlier, later);
    // The same condition as in canCompareBody(), so a pair that was admitted for its body fat does
    // show it here.
    const bool fat =
        earlier.bodyFat() && later.bodyFat() && earlier.bodyFatMethod() == later.bodyFatMethod();
    // Requires a pair that canCompareBody() accepted; with an unset sex this dereference would be
    // undefined behaviour.
    const RfmSex sex = *earlier.sex();
    const auto portrait = [&](const QString& title, const BodyMeasurement& record) {
        QList<BodyValues::Entry> entries;
        // The height is taken from each record on its own and may be missing in one of them.
        if (const auto height = record.values().value(BodyMetric::height))
            entries << BodyValues::Entry{BodyMetric::height, *height};
        // The dereference holds because sharedGirths() kept metrics that are present in both
        // records.
        for (const BodyMetric metric : girths)
            entries << BodyValues::Entry{metric, *record.values().value(metric)};
        // Body fat reaches the figures if both records can be compared by it; otherwise neither
        // figure gets it, even where one record has a value.
        auto* figure = MeasurementSilhouette::figure(sex, BodyValues(entries),
                                                     fat ? record.bodyFat() : std::nullopt);
        figure->setMinimumHeight(260);
        return new Column(
            {new Text(title, textTheme().titleSmall), muted(record.dateLabel()), figure},
            {.spacing = 6});
    };
    auto* pictures =
        new BreakingRow({{portrait("В начале", earlier), 1}, {portrait("В конце", later), 1}},
                        {.breakAt = 228, .spacing = 12, .stackedSpacing = 12});
    pictures->setMaximumWidth(480);
    QStringList shared;
    for (const BodyMetric metric : girths)
        shared << label(metric).toLower();
    if (fat)
        shared << "процент жира";
    // For an accepted pair the list has at least one entry, a girth or the body fat.
    QString footnote = "Силуэты условны. Общие показатели — " + shared.join(", ") + ".";
    if (!girths.isEmpty())
        footnote += " Обхваты показаны относительно роста.";
    if (fat)
        footnote += " Процент жира влияет на видимость мышц.";
    return new Column(
        {new Text(sex == RfmSex::male ? "Мужской образ" : "Женский образ", textTheme().bodyMedium),
         pictures, muted(footnote, textTheme().bodySmall)},
        {.spacing = 10});
}

} // namespace

BodySilhouettes::BodySilhouettes(const BodyMeasurement& earlier, const BodyMeasurement& later)
    : SurfaceCard(new QWidget) {
    setObjectName("bodyComparison");
    // Removes the placeholder widget that the base class was constructed with, before the real
    // content is added at the end.
    clear();
    // The figures are drawn when they are first asked for: most reports are read without them.
    auto* content = new Column;
    content->hide();
    auto* chevron = new Icon(Icons::chevronDown);
    auto* header = new Tappable(
        {}, new Row({expanded(new Text("Сравнить силуэты", textTheme().titleMedium)), chevron},
                    {.padding = {4, 4, 4, 4}}));
    QObject::connect(header, &Tappable::clicked, header,
                     [header, content, chevron, earlier, later, drawn = false]() mutable {
                         // std::exchange returns the old flag and sets it, so the first click
                         // builds the figures and later ones just show or hide them. Both records
                         // are captured by value for that first click.
                         if (!std::exchange(drawn, true))
                             content->add(silhouettesOf(earlier, later));
                         // isHidden() reads the widget's own flag. isVisible() would also be false
                         // while a parent is not shown, and the toggle would then go wrong.
                         content->setVisible(content->isHidden());
                         chevron->setIcon(content->isHidden() ? Icons::chevronDown
                                                              : Icons::chevronUp);
                         setAccessibleExpanded(header, !content->isHidden());
                     });
    header->setAccessibleName("Сравнить силуэты");
    setAccessibleExpanded(header, false);
    header->setObjectName("bodyCompareSilhouettes");
    header->setSurface({.radius = 12});
    add(new Column({header, content}, {.spacing = 10}));
}

BodyMetricsCard::BodyMetricsCard(const BodyChanges& changes, std::function<void()> onRecord)
    : SurfaceCard(new QWidget) {
    setObjectName("bodyMetricsCard");
    clear();
    auto* body = new Column({}, {.spacing = 8});
    auto* header = new Row({expanded(new Text("Замеры", textTheme().titleMedium))});
    // An empty callback means that the journal cannot be opened from here, and the header goes
    // without its button.
    if (onRecord) {
        auto* record = new TextButton(Icons::addCircle, "Записать замер", std::move(onRecord));
        record->setObjectName("body-open-measurements");
        header->add(record);
    }
    body->add(header);
    const QList<BodyMeasurement>& records = changes.records();
    // The date range below reads the first and last record, so an empty list has to end here.
    if (records.isEmpty()) {
        body->add(muted("За выбранные дни замеров нет"));
        add(body);
        return;
    }
    body->add(muted(bodyDates(records.first().date(), records.last().date())
                    + " · дней с замерами — " + QString::number(records.size())));
    for (const BodySeries& series : changes.series()) {
        body->add(new Divider);
        body->add(followingSeriesRow(series));
    }
    if (changes.differentRfmSex())
        body->add(muted("Оценки RFM для разного пола исключены из сравнения."));
    // The hint speaks of a change since the first measurement, which a single record cannot show.
    if (records.size() >= 2)
        body->add(muted("В строке — последний замер и изменение с первого. Нажмите на показатель, "
                        "чтобы увидеть даты и график.",
                        textTheme().bodySmall));
    // The weekly means are absent when there is not enough data for them, and the whole block is
    // then left out.
    if (const std::optional<BodyWeeklyWeight> weekly = changes.weeklyWeight()) {
        body->add(new Divider);
        body->add(new Text("Средний вес", textTheme().titleSmall));
        // The difference is the last mean minus the first: 80.4 and 79.6 give a loss of 0.8 kg.
        body->add(new Row({expanded(new Text(bodyNumber(weekly->firstMean) + " → "
                                                 + bodyNumber(weekly->lastMean) + " кг",
                                             textTheme().bodyLarge)),
                           new Text(bodySigned(weekly->lastMean - weekly->firstMean) + " кг",
                                    textTheme().bodyLarge.withColor(colorScheme().secondary))}));
        body->add(muted("Первые и последние 7 дней периода. Дней с замерами — "
                            + QString::number(weekly->firstDays) + " и "
                            + QString::number(weekly->lastDays) + ".",
                        textTheme().bodySmall));
    }
    add(body);
}

BodyOverview::BodyOverview(const BodyReport& report) : Card(new QWidget, insets(16)) {
    setObjectName("bodyOverview");
    clear();
    auto* body = new Column({}, {.spacing = 12});
    auto* headline = new Text(report.headline(), textTheme().headlineSmall);
    headline->setObjectName("bodyHeadline");
    headline->markAsHeading();
    body->add(headline);
    // Collected before any layout is made, so that no empty grid is added when the report has no
    // figures to show.
    std::vector<QWidget*> tiles;
    const std::optional<BodyChanges>& changes = report.changes();
    const std::optional<BodyTraining>& training = report.training();
    const std::optional<BodyEnergy>& energy = report.energy();
    if (changes) {
        // A weight or waist known from one day alone has no change and gets no tile here; its
        // value still appears in the measurements card.
        if (const auto weight = changes->weight(); weight && weight->change())
            tiles.push_back(tile("Вес", weight->difference(), colorScheme().primary));
        if (const auto waist = changes->waist(); waist && waist->change())
            tiles.push_back(tile("Талия", waist->difference(), colorScheme().primary));
    }
    if (training) {
        if (const auto strength = training->strengthPercent())
            tiles.push_back(tile("Сила по 1ПМ", BodyTraining::percentLabel(*strength),
                                 colorScheme().secondary));
        // Without a percentage against the prior period, the tile falls back to the plain number
        // of sets, provided there are any.
        if (const auto volume = training->volumePercent())
            tiles.push_back(
                tile("Подходы", BodyTraining::percentLabel(*volume), colorScheme().secondary));
        else if (training->current().sets > 0)
            tiles.push_back(tile("Подходы", workoutNumber(double(training->current().sets)),
                                 colorScheme().secondary));
    }
    if (energy && energy->meanKcal())
        tiles.push_back(
            tile("Ккал в день", workoutNumber(std::round(*energy->meanKcal())), accent()));
    if (!tiles.empty()) {
        auto* grid = new Wrap({}, {.spacing = 8, .runSpacing = 12});
        for (QWidget* each : tiles) {
            // The minimum width grows with the text scale: 96 pixels at scale 1 and 148 at 1.5.
            each->setMinimumWidth(int(104 * textScaler().factor()) - 8);
            grid->add(each);
        }
        body->add(grid);
    }
    QStringList lines;
    // This line names the period that the percentage refers to, so it appears together with that
    // percentage.
    if (training && training->volumePercent())
        lines << "Тренировки в сравнении с периодом "
                     + bodyDates(report.window().priorStart(), report.window().priorEnd());
    if (energy && energy->meanKcal())
        lines << "Дней с питанием — " + QString::number(energy->completeDays()) + " из "
                     + QString::number(report.window().days());
    if (!lines.isEmpty())
        body->add(muted(lines.join('\n'), textTheme().bodySmall));
    // An empty report has two causes, and the text follows them: if some records could not be read
    // it advises a retry, otherwise it invites a first entry.
    if (report.empty()) {
        body->add(
            muted(!report.unavailable().isEmpty()
                      ? "Повторите загрузку или выберите другой период."
                      : "Выберите другие даты или сделайте первую запись. Здесь соберутся ваши "
                        "замеры, рабочие подходы и питание."));
    } else if (const QStringList notes = report.notes(); !notes.isEmpty()) {
        body->add(new Divider);
        // At most two notes are shown. The template argument is spelled out because the literal 2
        // is an int and std::min needs both arguments to have one type.
        for (qsizetype i = 0; i < std::min<qsizetype>(2, notes.size()); ++i) {
            auto* note = new Row({new Icon(Icons::info, 18, colorScheme().onSurfaceVariant),
                                  expanded(new Text(notes[i], textTheme().bodyMedium))},
                                 {.spacing = 8, .align = Align::start});
            note->setObjectName("bodyNote");
            body->add(note);
        }
    }
    add(body);
}

BodyAnalyticsScreen::BodyAnalyticsScreen() : BodyAnalyticsScreen(Options{}) {}

BodyAnalyticsScreen::BodyAnalyticsScreen(Options options)
    : m_options(std::move(options)), m_window(BodyWindow::forPeriod(BodyPeriod::month, now())) {
    setObjectName("bodyAnalytics");
    m_bar = new Column;
    add(m_bar);
    m_body = new Column({}, {.spacing = 16, .padding = insets(16, 12)});
    add(expanded(new PageLayout(m_body, 1040, Qt::AlignHCenter)));
    // No report exists yet, so this puts up the bar, the period row and the progress indicator
    // that are seen while load() runs.
    rebuild();
    spawn(load());
}

BodyAnalyticsScreen::~BodyAnalyticsScreen() = default;

bool BodyAnalyticsScreen::narrow() const {
    // The limit grows with the text scale: at 1.2 a screen under 420 pixels counts as narrow.
    // wide() scales in the same way, from 775 to 930.
    return width() < 350 * textScaler().factor();
}

bool BodyAnalyticsScreen::wide() const {
    return width() >= 775 * textScaler().factor();
}

void BodyAnalyticsScreen::resizeEvent(QResizeEvent* event) {
    Column::resizeEvent(event);
    // rebuild() records the form it built, so a resize that stays within that form keeps the
    // widgets. The report is not read again in either case.
    if (m_builtNarrow != narrow() || m_builtWide != wide())
        rebuild();
}

Task<> BodyAnalyticsScreen::load(std::optional<BodyWindow> window) {
    // Overtakes every load that is still waiting; each of them compares its own number before it
    // stores anything.
    const int generation = ++m_generation;
    const Instant moment = now();
    // A given window wins, and a custom one keeps its dates. A preset is computed anew from the
    // current moment, so a refresh after midnight moves the period to the new day.
    BodyWindow chosen = window ? *window
                        : m_window.period() == BodyPeriod::custom
                            ? m_window
                            : BodyWindow::forPeriod(m_window.period(), moment);
    // Dropping the old report brings back the progress indicator and disables refresh and share.
    // On the first load there is nothing to drop, and the window set by the constructor stays on
    // display.
    if (m_report || window) {
        m_window = chosen;
        m_report.reset();
    }
    rebuild();
    // The reader may call back after the screen is gone; the QPointer is null by then, and the
    // answer is that the report is no longer wanted.
    const QPointer<BodyAnalyticsScreen> self(this);
    const Task<BodyReport> reading = BodyReport::read(
        moment, [self, generation] { return self && self->m_generation == generation; }, chosen,
        m_options.sources);
    BodyReport report = co_await guarded(this, reading);
    // If load 3 finishes after load 4 has begun, its report is discarded, whichever of them ends
    // first.
    if (generation != m_generation)
        co_return;
    // Needed for a first load, which left m_window alone above; the label and the report must
    // describe the same dates.
    m_window = chosen;
    m_report = std::move(report);
    rebuild();
}

Task<> BodyAnalyticsScreen::select() {
    const BodyPeriod current = m_window.period();
    const TypedRoute<BodyPeriod> sheet = showBottomSheet<BodyPeriod>(
        this, [current](const TypedRoute<BodyPeriod>& route) -> QWidget* {
            auto* column = new Column({new Text("Период отчёта", textTheme().titleLarge)},
                                      {.spacing = 4, .padding = insets(16, 12)});
            for (const BodyPeriod period : enumValues<BodyPeriod>()) {
                // The calendar icon marks the custom entry as leading to another step. Once that
                // entry is the current one, it carries the check mark like any other.
                auto* row =
                    new ListTile({.leading = period == BodyPeriod::custom && period != current
                                                 ? AnyIcon(new IllustratedIcon(Glyph::calendar, 20))
                                                 : AnyIcon(),
                                  .title = label(period),
                                  .trailing = period == current ? AnyIcon(Icons::check) : AnyIcon(),
                                  .onTap = route.closing(period),
                                  .selected = period == current});
                row->setObjectName("body-period-" + enumName(period));
                column->add(row);
            }
            return column;
        });
    const std::optional<BodyPeriod> chosen = co_await guarded(this, sheet.result());
    // The sheet was dismissed without a choice, so the report on display stays as it is.
    if (!chosen)
        co_return;
    // A preset defines its own dates and loads at once; the custom period goes on to the date
    // dialog.
    if (*chosen != BodyPeriod::custom) {
        spawn(load(BodyWindow::forPeriod(*chosen, now())));
        co_return;
    }
    // Today is the last day offered, and both calendars open on the limits of the current window.
    const QDate today = now().localDate();
    const QDate from = m_window.start();
    const QDate to = m_window.end();
    const TypedRoute<std::pair<QDate, QDate>> picker = showDialog<std::pair<QDate, QDate>>(
        this, [today, from, to](const TypedRoute<std::pair<QDate, QDate>>& route) -> QWidget* {
            auto* first = monthCalendar(QDate(2000, 1, 1), today, from, "bodyRangeFirst");
            auto* last = monthCalendar(QDate(2000, 1, 1), today, to, "bodyRangeLast");
            auto* choose = new FilledButton("Выбрать", [route, first, last] {
                const QDate a = first->selectedDate();
                const QDate b = last->selectedDate();
                // The calendars may be set in either order: the 20th in the first and the 5th in
                // the second give the range from the 5th to the 20th.
                route.close(std::pair(std::min(a, b), std::max(a, b)));
            });
            choose->setObjectName("bodyRangeChoose");
            return new Card(
                new Column(
                    {new Text("Даты отчёта", textTheme().titleMedium),
                     new Wrap({new Column({muted("С"), first}), new Column({muted("По"), last})},
                              {.spacing = 16, .runSpacing = 12}),
                     new Row({new TextButton("Отмена", [route] { route->close(); }), choose},
                             {.spacing = 8, .justify = Align::end})},
                    {.spacing = 12}),
                insets(16));
        });
    const std::optional<std::pair<QDate, QDate>> range = co_await guarded(this, picker.result());
    // Cancelling closes the dialog without a value, which leaves the window and its report
    // unchanged.
    if (range)
        spawn(load(BodyWindow(range->first, range->second, BodyPeriod::custom)));
}

Task<> BodyAnalyticsScreen::open(QString route, std::optional<QDate> day) {
    const Task<bool> page = openTool(this, route, day);
    const bool changed = co_await guarded(this, page);
    // A page that changed nothing leaves the report valid, so the reading is spared.
    if (changed)
        spawn(load());
}

void BodyAnalyticsScreen::share() {
    // Protects the dereference below, since m_report is empty while a load runs.
    if (!m_report || m_report->empty())
        return;
    // Kept in a variable because begin() and end() must come from the same list; two calls would
    // return iterators of two different temporaries.
    const QStringList blocks = m_report->shareRecords();
    spawn(showPersonalDataShare(this, std::vector<QString>(blocks.begin(), blocks.end()),
                                "Аналитика тела"));
}

void BodyAnalyticsScreen::help() {
    // Formatted up front and captured as text, so the open dialog does not depend on the screen's
    // window.
    const QString prior = bodyDates(m_window.priorStart(), m_window.priorEnd());
    showDialog(this, [prior](QWidget*) -> QWidget* {
        auto* text = new Text(
            "Замеры. Для каждого показателя берём первое и последнее значения за выбранные даты. "
            "Если замеров за день несколько, берём последнее заполненное значение каждого "
            "показателя. Пропущенные дни не заменяем нулями.\n\nСредний вес. Сравниваем первые и "
            "последние 7 дней, если период от 14 дней и в каждой неделе есть минимум три дня с "
            "замерами.\n\nТренировки. Сравниваем с предыдущим отрезком той же длины ("
                + prior
                + "). Объём считаем в рабочих подходах. Для силы берём лучшие расчётные максимумы "
                  "на "
                  "одно повторение (1ПМ) по общим упражнениям и усредняем процентные "
                  "изменения.\n\nПитание. Учитываем только завершённые дни с введёнными калориями. "
                  "Цель из КБЖУ в среднее не входит.\n\nИзменение веса или обхвата само по себе не "
                  "показывает, сколько прибавилось мышц. Для сравнения старайтесь делать замеры в "
                  "одинаковых условиях.",
            textTheme().bodyMedium);
        auto* ok = new FilledButton("Понятно", closing(text));
        ok->setObjectName("bodyHelpClose");
        auto* dialog = new AlertDialog(
            {.title = "Как читать отчёт", .content = new ScrollView(text), .actions = {ok}});
        dialog->setObjectName("bodyHelp");
        return dialog;
    });
}

void BodyAnalyticsScreen::rebuild() {
    const bool isNarrow = narrow();
    // resizeEvent() compares against these two flags to decide whether another rebuild is due.
    m_builtNarrow = isNarrow;
    m_builtWide = wide();
    auto* helpButton = new IconButton(Icons::info, "Как читать отчёт", [this] { help(); });
    helpButton->setObjectName("bodyHelpButton");
    std::vector<QWidget*> actions = {helpButton};
    // A narrow bar goes without this action; the button that addCards() places below the cards
    // still offers it.
    if (!isNarrow) {
        auto* shareButton = new IconButton(Icons::share, "Поделиться отчётом", [this] { share(); });
        shareButton->setObjectName("bodyShareButton");
        shareButton->setEnabled(m_report && !m_report->empty());
        actions.push_back(shareButton);
    }
    m_bar->clear();
    auto* bar = new SensitiveAppBar({.leading = backButton(),
                                     .title = isNarrow ? "Аналитика" : "Аналитика тела",
                                     .actions = actions});
    // The full name is kept for accessibility even where the visible title is shortened.
    bar->setAccessibleName("Аналитика тела");
    m_bar->add(bar);

    m_body->clear();
    // Makes any addCards() still waiting for its turn out of date, so it cannot append its cards
    // to the freshly cleared body.
    ++m_rebuilds;
    auto* periodLabel = new Column({new Text(label(m_window.period()), textTheme().titleSmall),
                                    muted(m_window.label(), textTheme().bodySmall)});
    auto* periodRow = new Row({}, {.spacing = 10});
    if (!isNarrow)
        periodRow->add(new IllustratedIcon(Glyph::calendar, 20));
    periodRow->add(expanded(periodLabel));
    periodRow->add(new Icon(Icons::dropDown));
    auto* period = new Tappable([this] { spawn(select()); }, padded(periodRow, {12, 8, 12, 8}));
    period->setObjectName("body-period");
    period->setSurface({.color = colorScheme().surfaceContainer, .radius = 12});
    period->setAccessibleName(label(m_window.period()) + ", " + m_window.label());
    auto* refresh = new IconButton(Icons::refresh, "Обновить отчёт", [this] { spawn(load()); });
    refresh->setObjectName("body-refresh");
    // Disabled while a report is being read, so repeated presses do not start one load after
    // another.
    refresh->setEnabled(m_report.has_value());
    m_body->add(new Row({expanded(period), refresh}, {.spacing = 8}));
    // With no report to show, the page ends at the indicator and addCards() is not started.
    if (!m_report) {
        auto* progress = new CircularProgressIndicator;
        progress->setAccessibleName("Загружаем записи");
        progress->setObjectName("bodyLoading");
        m_body->add(centered(progress));
        return;
    }
    const BodyReport& report = *m_report;
    m_body->add(new BodyOverview(report));
    // A partial failure does not hide the rest: what could be read is shown, and the warning names
    // what is missing and offers a retry.
    if (const QStringList missing = report.unavailable(); !missing.isEmpty()) {
        auto* retry = new TextButton("Повторить", [this] { spawn(load()); });
        retry->setObjectName("bodyRetry");
        auto* warning = new Card(new Row({expanded(new Text("Не все записи удалось прочитать ("
                                                                + missing.join(", ") + ")",
                                                            textTheme().bodyMedium)),
                                          retry},
                                         {.spacing = 8}),
                                 insets(12, 8));
        warning->setObjectName("bodyWarning");
        m_body->add(warning);
    }
    // The overview is the first screenful; the cards follow, so that no turn holds up a frame.
    spawn(addCards(m_rebuilds));
}

Task<> BodyAnalyticsScreen::addCards(int rebuilds) {
    const Task<> later = engine::nextTurn();
    co_await guarded(this, later);
    // If a resize causes rebuild 6 before the turn of rebuild 5 comes, the older call stops here
    // and the cards are added once.
    if (rebuilds != m_rebuilds || !m_report)
        co_return;
    // No await follows, so load() cannot reset m_report while this reference is in use.
    const BodyReport& report = *m_report;
    auto* measurements = new Column({}, {.spacing = 14});
    const bool hasMeasurements = report.changes().has_value();
    const bool hasOther = report.training() || report.energy();
    if (report.changes()) {
        // The journal opened from here has no way back to the analytics of its own.
        std::function<void()> record;
        // Otherwise the callback stays empty, and BodyMetricsCard leaves out its button.
        if (m_options.measurementsPage)
            record = [this] { spawn(open("/measurements", now().localDate())); };
        measurements->add(new BodyMetricsCard(*report.changes(), std::move(record)));
    }
    // The comparison may be absent, and one that exists must still pass canCompareBody(), whose
    // conditions the silhouettes rely on.
    if (report.changes())
        if (const std::optional<BodyComparison> pair = report.changes()->comparison();
            pair && canCompareBody(pair->earlier, pair->later))
            measurements->add(new BodySilhouettes(pair->earlier, pair->later));
    auto* other = new Column({}, {.spacing = 14});
    if (report.training()) {
        other->add(new BodyTrainingCard(*report.training()));
        auto* workouts =
            new OutlinedButton(new IllustratedIcon(Glyph::dumbbell, 18), "Дневник тренировок",
                               [this] { spawn(open("/workout")); });
        workouts->setObjectName("body-open-workouts");
        other->add(new Row({workouts}));
    }
    if (report.energy()) {
        // Copied as a value, so the button opens the last day of the report it was built from.
        const QDate last = report.window().end();
        other->add(
            new BodyEnergyCard(*report.energy(), [this, last] { spawn(open("/energy", last)); }));
    }
    const bool both = hasMeasurements && hasOther;
    // Two columns need enough width and content for both; with one kind of data, a split would
    // leave half the page blank.
    if (both && wide()) {
        m_body->add(new Row({expanded(measurements), expanded(other)},
                            {.spacing = 16, .align = Align::start}));
    } else {
        m_body->add(measurements);
        m_body->add(other);
    }
    if (!report.empty()) {
        auto* shareButton =
            new FilledButton(Icons::share, "Поделиться отчётом", [this] { share(); });
        shareButton->setObjectName("body-share");
        m_body->add(new Row({shareButton}));
    }
}

} // namespace veltram

#pragma once

// The residue comparison ("Сравнение остатков") under the elimination calculator and on the
// tracker: a check box switches between the screen's own chart and the lines of several plans
// and scheme rows laid over one another. Lines are calculated when the inputs, the mode, the
// period or the choice of lines change; paging, dragging and moving the cursor only repaint.

#include "engine/runtime/task.h"
#include "engine/ui/flex.h"
#include "medications/journal_comparison.h"

#include <QPointer>

#include <tuple>

namespace veltram {

namespace engine {
class IconButton;
class Text;
} // namespace engine
class ChartCanvas;
class SwitchTile;

class CombinedJournalChart : public engine::Column {
    Q_OBJECT

public:
    /// `child` is the screen's own chart, shown while the comparison is off; owned by this.
    explicit CombinedJournalChart(CombinedJournalInputs inputs, QWidget* child = nullptr);
    ~CombinedJournalChart() override;

    /// While combined, inputs that differ from the last ones choose and calculate the lines anew.
    void setInputs(CombinedJournalInputs inputs);

    bool combined() const { return m_combined; }
    bool forecastMode() const { return m_forecast; }
    int windowDays() const { return m_windowDays; }
    const std::vector<ComparisonSource>& sources() const { return m_sources; }
    const QSet<QString>& selected() const { return m_selected; }
    const ComparisonLines& lines() const { return m_lines; }
    const ComparisonPeriod& period() const { return m_period; }
    Instant cursor() const { return m_cursor; }
    double scrollFraction() const { return m_scroll; }
    /// The visible window at the width the plots were last laid out at.
    ComparisonWindow window() const;
    /// How often the lines were calculated; paging and the cursor calculate nothing.
    int calculations() const { return m_calculations; }

    void setCombined(bool combined);
    void setForecastMode(bool forecast);
    void setWindowDays(int days);
    /// As "Готово" in the line chooser.
    void chooseLines(QSet<QString> lines);
    /// As a day picked with the date button.
    void chooseDate(QDate day);
    /// Sets the scroll fraction, clamped to 0 … 1.
    void pan(double fraction);
    /// Moves the cursor to the instant under a horizontal position of a chart.
    void pick(double x);
    void moveCursor(Instant at);

private:
    void refresh();
    void calculate();
    void build();
    void buildPlots();
    void updatePlots();
    Instant presentMoment() const;
    Task<> openChooser();
    Task<> openDatePicker();
    void share();

    CombinedJournalInputs m_inputs;
    QPointer<QWidget> m_child;
    bool m_combined = false;
    bool m_forecast = true;
    bool m_manual = false;
    int m_windowDays = 10;
    std::optional<ClockTime> m_chosenDate;
    ComparisonPeriod m_period;
    Instant m_cursor;
    double m_scroll = 0;
    std::vector<ComparisonSource> m_sources;
    QSet<QString> m_selected;
    ComparisonLines m_lines;
    std::vector<ComparisonGroup> m_groups;
    int m_calculations = 0;
    int m_width = 0;

    QPointer<SwitchTile> m_check;
    QPointer<engine::Column> m_body;
    QPointer<QWidget> m_paging;
    QPointer<engine::IconButton> m_back;
    QPointer<engine::IconButton> m_forward;
    QPointer<engine::Text> m_pageLabel;
    QPointer<engine::Text> m_cursorLabel;
    struct GroupView {
        QPointer<ChartCanvas> canvas;
        QPointer<engine::Text> from;
        QPointer<engine::Text> to;
        QString title;
        /// What the chart was last painted for; the traces change only with a new build.
        std::optional<std::tuple<Instant, Instant, Instant>> painted;
    };
    std::vector<GroupView> m_groupViews;
    std::vector<QPointer<engine::Text>> m_legend;
};

/// What the comparison paints for one chart: the grid, the cursor's line, the lines and a dot
/// where each reaches the cursor. Exposed for the benchmarks and tests.
void paintComparison(QPainter& painter, QSizeF size,
                     const std::vector<const ComparisonTrace*>& traces, Instant from, Instant to,
                     Instant cursor, double upper, const QColor& grid);

} // namespace veltram

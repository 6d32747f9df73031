#pragma once

#include "day/day_data.h"
#include "engine/ui/flex.h"

#include <QDate>

#include <functional>
#include <optional>

namespace veltram {

namespace engine {
class IconButton;
} // namespace engine

/// The calendar strip of the day's page: one week or a month's grid, each day with a dot for its
/// plans and one for its records. The page hands it the days and builds it again when they
/// change, and takes back every day chosen; one chosen among the same days it marks in place.
class DayPicker : public engine::Column {
public:
    static constexpr QRgb plansColor = 0xFFFFA369;
    static constexpr QRgb recordsColor = 0xFF75D6BA;

    struct Options {
        QDate today;
        QDate selected;
        /// None while the month loads: no dots then.
        const DayData* data = nullptr;
        bool month = false;
        std::function<void()> onToggle;
        std::function<void(QDate)> onSelect;
    };

    explicit DayPicker(const Options& options);

    /// Marks `day` chosen in place when the strip shows the same days for it, in the same month,
    /// as for the day chosen before; otherwise changes nothing and says so, and the page builds
    /// the strip again.
    bool select(QDate day);

    /// Gives the days shown the dots of `data` in place, as a strip built with it would show them.
    void showMarks(const DayData& data);

    /// The day `count` weeks or months from `selected`; a month keeps the day where it can and
    /// otherwise takes the month's last.
    static QDate step(QDate selected, bool month, int count);
    /// The first day the strip shows.
    static QDate firstShown(QDate selected, bool month);
    /// The number of week rows: one for a week, four to six for a month.
    static int rows(QDate selected, bool month);
    /// "Март 2025".
    static QString monthTitle(QDate day);

private:
    void enableSteps();

    QDate m_selected;
    bool m_month;
    engine::IconButton* m_previous;
    engine::IconButton* m_next;
    /// The days shown, in order.
    QWidgetList m_cells;
};

} // namespace veltram

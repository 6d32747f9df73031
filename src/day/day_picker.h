#pragma once

#include "day/day_data.h"
#include "engine/ui/flex.h"

#include <QDate>

#include <functional>
#include <optional>
#include <vector>

namespace veltram {

/// The calendar strip of the day's page: one week or a month's grid, each day with a dot for its
/// plans and one for its records. It keeps nothing of its own: the page hands it the days and
/// builds it again when they change, and takes back every day chosen; a day chosen among those
/// it shows only moves the selection (`choose`).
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

    QDate selected() const { return m_selected; }
    /// Moves the selection to `day` when the strip shows it as it would for `day`: the same week,
    /// or the same month; false, and nothing changed, otherwise.
    bool choose(QDate day);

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
    class Cell;

    QDate m_selected;
    bool m_month;
    std::vector<Cell*> m_cells;
    QWidget* m_previous;
    QWidget* m_next;
};

} // namespace veltram

/*
 * Lays out a week or a month of day cells under a title with step buttons, then changes them in
 * place where it can. A tap on a cell or a step only calls the page's `onSelect`; the mark moves
 * when `select` is called, which refuses a day that needs other cells or another title.
 * `showMarks` changes the dots alone and leaves the choice as it is. Construction, stepping and
 * the test in `select` share the static date functions, so they agree on which days a strip holds.
 */
#include "day/day_picker.h"

#include "data/calendar_dates.h"
#include "engine/ui/accessibility.h"
#include "engine/ui/buttons.h"
#include "engine/ui/dot.h"
#include "engine/ui/icons.h"
#include "engine/ui/tappable.h"
#include "engine/ui/text.h"
#include "engine/ui/theme.h"

#include <QPainter>
#include <QStaticText>

namespace veltram {
namespace {

using namespace engine;

constexpr std::array monthNames = {"Январь", "Февраль", "Март",     "Апрель",  "Май",    "Июнь",
                                   "Июль",   "Август",  "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};
constexpr std::array weekdays = {"Пн", "Вт", "Ср", "Чт", "Пт", "Сб", "Вс"};

// Both end years are included, the same bounds as in `enableSteps`. A strip can still show days
// beyond them: the week of 1 January 2000 begins on 27 December 1999, and its first five cells are
// drawn but disabled.
bool inRange(QDate day) {
    return day.year() >= 2000 && day.year() <= 2100;
}

/// One day: its number and, under it, the dots of its plans and records.
class DayCell : public Tappable {
public:
    DayCell(QDate day, bool selected, bool today, bool inMonth, bool plans, bool records,
            std::function<void(QDate)> onSelect)
        : Tappable(inRange(day) ? Action([onSelect, day] { onSelect(day); }) : Action()),
          m_day(day), m_selected(selected), m_today(today), m_inMonth(inMonth), m_plans(plans),
          m_records(records) {
        setObjectName("day:" + isoDay(day));
        setMinimumSize(36, 46);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // `mark` reads `m_today` for the border, so it relies on the members set in the
        // initialiser list.
        mark(selected);
        setSurfaceFade(std::chrono::milliseconds(200));
        setEnabled(inRange(day));
        name();
        setAccessibleRole(this, QAccessible::Button);
    }

    QDate day() const { return m_day; }

    /// Shows the dots of the day's plans and records, as read now.
    void setMarks(bool plans, bool records) {
        // Unchanged marks cost neither a new accessible name nor a repaint.
        if (plans == m_plans && records == m_records)
            return;
        m_plans = plans;
        m_records = records;
        name();
        update();
    }

    /// Shows the day chosen or not.
    void mark(bool selected) {
        m_selected = selected;
        // Today's outline gives way to the fill once the day is chosen, and comes back when the
        // choice moves on.
        setSurface({.color = selected ? colorScheme().primary : QColor(Qt::transparent),
                    .radius = 13,
                    .border = {m_today && !selected ? colorScheme().primary : QColor()}});
        setSelected(selected);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        // One painter for the surface, the ink and the number: a month's grid paints 42 cells on
        // every frame it shows, and beginning a painter is a good part of each.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintBackground(painter);
        paintInk(painter);
        QFont font = this->font();
        font.setWeight(QFont::Weight(m_selected || m_today ? 800 : 500));
        font.setPixelSize(15);
        painter.setFont(font);
        QColor color = m_selected  ? colorScheme().onPrimary
                       : m_inMonth ? colorScheme().onSurface
                                   : colorScheme().onSurfaceVariant;
        if (!m_selected && !m_inMonth)
            color.setAlphaF(0.62);
        painter.setPen(color);
        // The number's box of 24, a gap of 3 and 7 for the dots are centred as one block. At a
        // height of 46 the top is 6 and the dots start at 33.5; the room for dots is kept on days
        // without them, so numbers stay level along a row.
        const qreal top = (height() - 24 - 3 - 7) / 2.0;
        // Laid out once a weight: a month's grid paints 42 numbers on every frame it shows.
        if (m_number.text().isEmpty() || m_numberFont != font) {
            m_number.setText(QString::number(m_day.day()));
            m_number.setTextFormat(Qt::PlainText);
            m_number.prepare(QTransform(), font);
            m_numberFont = font;
        }
        const QSizeF size = m_number.size();
        painter.drawStaticText(
            QPointF((width() - size.width()) / 2, top + (24 - size.height()) / 2), m_number);
        QList<QColor> dots;
        if (m_plans)
            dots.push_back(m_selected ? colorScheme().onPrimary : QColor(DayPicker::plansColor));
        if (m_records)
            dots.push_back(m_selected ? QColor(Qt::white) : QColor(DayPicker::recordsColor));
        // Each dot takes 8 pixels, 6 of them drawn, and the 1 splits the spare 2 evenly. In a cell
        // 36 wide, two dots start at 11 and 19, a single one at 15.
        qreal x = (width() - dots.size() * 8) / 2.0 + 1;
        painter.setPen(Qt::NoPen);
        for (const QColor& dot : dots) {
            painter.setBrush(dot);
            painter.drawEllipse(QRectF(x, top + 24 + 3 + 0.5, 6, 6));
            x += 8;
        }
    }

private:
    // Puts the dots into words for screen readers, so it has to run again whenever the marks
    // change.
    void name() {
        QString name = dayLabel(m_day);
        if (m_plans)
            name += ", есть планы";
        if (m_records)
            name += ", есть записи";
        setAccessibleName(name);
    }

    QDate m_day;
    bool m_selected;
    bool m_today;
    bool m_inMonth;
    bool m_plans;
    bool m_records;
    QStaticText m_number;
    QFont m_numberFont;
};

/// Whether the day has plans and records, by the data read; neither while none is.
std::pair<bool, bool> marksOf(const DayData* data, QDate day) {
    if (!data)
        return {false, false};
    // A day missing from the data read counts as one with neither plans nor records.
    const auto found = data->days().find(day);
    if (found == data->days().end())
        return {false, false};
    return {found->second.hasPlans(), found->second.hasData()};
}

/// A coloured dot with its meaning, for the legend.
QWidget* legendEntry(QRgb color, const QString& label) {
    return new Row(
        {new Dot(QColor(color), {8, 8}, QRectF(1, 1, 6, 6)),
         new Text(label, textTheme().bodySmall.withColor(colorScheme().onSurfaceVariant))},
        {.spacing = 6});
}

} // namespace

QDate DayPicker::step(QDate selected, bool month, int count) {
    if (!month)
        return selected.addDays(7 * qint64(count));
    // Counts months from the 1st, which every month has, and only then limits the day. From 31
    // March 2025 one step back gives 28 February; the 31 is not remembered, so the next step back
    // gives 28 January.
    const QDate first = QDate(selected.year(), selected.month(), 1).addMonths(count);
    return QDate(first.year(), first.month(), std::min(selected.day(), first.daysInMonth()));
}

QDate DayPicker::firstShown(QDate selected, bool month) {
    // `dayOfWeek` runs from 1 for Monday to 7 for Sunday: a Thursday goes back 3 days, a Monday
    // stays.
    return month ? gridStart(selected) : selected.addDays(1 - selected.dayOfWeek());
}

int DayPicker::rows(QDate selected, bool month) {
    if (!month)
        return 1;
    // Counts the days from the grid's first cell to the 1st of the next month and rounds up to
    // whole weeks: 28 days make 4 rows, 29 make 5.
    const QDate next = QDate(selected.year(), selected.month(), 1).addMonths(1);
    return int((firstShown(selected, true).daysTo(next) + 6) / 7);
}

QString DayPicker::monthTitle(QDate day) {
    // An invalid date has month 0, for which `at` throws instead of reading outside the array.
    return QString::fromUtf8(monthNames.at(std::size_t(day.month() - 1))) + ' '
           + QString::number(day.year());
}

DayPicker::DayPicker(const Options& options)
    : Column({}, {.spacing = 6}), m_selected(options.selected), m_month(options.month) {
    setObjectName("dayPicker");
    const QDate selected = options.selected;
    const bool month = options.month;
    // The steps go from the day chosen last, which `select` may change in place.
    m_previous = new IconButton(
        Icons::chevronLeft, month ? "Предыдущий месяц" : "Предыдущая неделя",
        [this, select = options.onSelect] { select(step(m_selected, m_month, -1)); });
    m_previous->setObjectName("dayPickerPrevious");
    m_next =
        new IconButton(Icons::chevronRight, month ? "Следующий месяц" : "Следующая неделя",
                       [this, select = options.onSelect] { select(step(m_selected, m_month, 1)); });
    m_next->setObjectName("dayPickerNext");
    // Uses both buttons, so it comes after the second is made.
    enableSteps();
    // The title is written once and stays right, because `select` refuses a day of another month.
    auto* title = new TextButton(month ? Icons::arrowUp : Icons::arrowDown, monthTitle(selected),
                                 options.onToggle);
    title->setObjectName("dayPickerTitle");
    add(new Row({m_previous, expanded(centered(title)), m_next}));

    auto* header = new Row({}, {.spacing = 4});
    for (const char* name : weekdays) {
        header->add(expanded(
            new Text(name, textTheme().labelMedium.withColor(colorScheme().onSurfaceVariant),
                     {.alignment = Qt::AlignCenter})));
    }
    add(header);

    const QDate first = firstShown(selected, month);
    for (int row = 0; row < rows(selected, month); ++row) {
        auto* week = new Row({}, {.spacing = 4});
        for (int column = 0; column < 7; ++column) {
            const QDate day = first.addDays(7 * row + column);
            const auto [plans, records] = marksOf(options.data, day);
            // Comparing the month without the year is enough: at most six weeks are shown, too few
            // to reach the same month of another year.
            auto* cell =
                new DayCell(day, day == selected, day == options.today,
                            day.month() == selected.month(), plans, records, options.onSelect);
            m_cells.push_back(cell);
            week->add(expanded(cell));
        }
        add(week);
    }
    if (month)
        add(new Row({legendEntry(plansColor, "Планы"), legendEntry(recordsColor, "Записи")},
                    {.spacing = 16, .justify = Align::center}));
}

bool DayPicker::select(QDate day) {
    // The same week is not enough, since the title and the dimmed days depend on the month. From
    // 31 March 2025 to 2 April the week's cells stay the same, yet the strip has to be built
    // again.
    const bool sameMonth = day.year() == m_selected.year() && day.month() == m_selected.month();
    if (!sameMonth || firstShown(day, m_month) != firstShown(m_selected, m_month))
        return false;
    // Set before `enableSteps`, which works from it, as do the step buttons at their next press.
    m_selected = day;
    for (QWidget* widget : m_cells) {
        // `m_cells` is filled by the constructor with `DayCell` objects alone, which is what makes
        // this cast valid here and in `showMarks`.
        auto* cell = static_cast<DayCell*>(widget);
        // Skips cells already in the right state, so a move repaints just the day left and the day
        // chosen.
        if (cell->isSelected() != (cell->day() == day))
            cell->mark(cell->day() == day);
    }
    enableSteps();
    return true;
}

void DayPicker::showMarks(const DayData& data) {
    for (QWidget* widget : m_cells) {
        auto* cell = static_cast<DayCell*>(widget);
        const auto [plans, records] = marksOf(&data, cell->day());
        cell->setMarks(plans, records);
    }
}

// Judges the day a step would land on, not the whole strip: by weeks, 8 January 2000 can go back
// to the 1st, while the 7th cannot, as it would land in 1999.
void DayPicker::enableSteps() {
    m_previous->setEnabled(step(m_selected, m_month, -1).year() >= 2000);
    m_next->setEnabled(step(m_selected, m_month, 1).year() <= 2100);
}

} // namespace veltram

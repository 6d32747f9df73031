/*
 * Offers Qt's month calendar restyled for the application, alone or in a dialog that returns the
 * chosen day. The dialog's buttons and the calendar's own activation all close one typed route,
 * and the coroutine returns what that route was closed with. A second part replaces what assistive
 * technology sees of the month grid: a factory, installed with the first calendar, gives the grid
 * an interface that creates its cells on demand. Each cell works out its date from its row and
 * column, so it stays right when another month is shown.
 */
#include "widgets/calendar_day_picker.h"

#include "data/calendar_dates.h"
#include "engine/ui/alert_dialog.h"
#include "engine/ui/buttons.h"
#include "engine/ui/card.h"
#include "engine/ui/dialog_route.h"
#include "engine/ui/flex.h"
#include "engine/ui/icons.h"
#include "engine/ui/text.h"

#include <QAccessibleWidget>
#include <QCalendarWidget>
#include <QLocale>
#include <QPointer>
#include <QTableView>
#include <QTextCharFormat>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <map>
#include <utility>

namespace veltram {
namespace {

using namespace engine;

const std::array<QString, 7> weekdays = {"понедельник", "вторник", "среда",      "четверг",
                                         "пятница",     "суббота", "воскресенье"};
const std::array<QString, 12> months = {"январь",   "февраль", "март",   "апрель",
                                        "май",      "июнь",    "июль",   "август",
                                        "сентябрь", "октябрь", "ноябрь", "декабрь"};

/// Where the day cells of Qt's month grid begin: the first row holds the names of the days.
constexpr int firstWeekRow = 1;

// Tells a calendar's grid from any other table by its parent; null for a null grid or another
// parent.
QCalendarWidget* calendarOf(const QTableView* grid) {
    return grid ? qobject_cast<QCalendarWidget*>(grid->parentWidget()) : nullptr;
}

/// The day that a cell of the grid shows, as Qt's calendar lays out its month: the week of the
/// first, or the week before when the month begins on the first day of the week.
QDate dateOfCell(const QCalendarWidget& calendar, int row, int column) {
    const QDate first(calendar.yearShown(), calendar.monthShown(), 1);
    int before = first.dayOfWeek() - int(calendar.firstDayOfWeek());
    // Qt always shows at least one day of the previous month. December 2026 begins on a Tuesday:
    // with weeks from Monday, before is 1 and the first cell is 30 November. June 2026 begins on a
    // Monday: 0 becomes 7 and the first cell is 25 May.
    if (before <= 0)
        before += 7;
    // For December 2026, row 5 and column 2 give 4 * 7 + 2 - 1 = 29 days after the first, which is
    // the 30th.
    return first.addDays(qint64(row - firstWeekRow) * 7 + column - before);
}

/// One cell of the month grid: a day, named by its whole date and weekday ("30 декабря 2026,
/// среда"), where Qt's table names it by its number alone; or the name of a weekday above them.
class CalendarCell : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    CalendarCell(QTableView* grid, int row, int column)
        : m_grid(grid), m_row(row), m_column(column) {}

    // The grid is held by a guarded pointer, so a cell that outlives it reports itself invalid
    // instead of reading a deleted widget.
    bool isValid() const override { return calendarOf(m_grid) != nullptr; }
    // A cell has no QObject of its own. That is why the grid has to register it with Qt and delete
    // it.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_grid ? m_grid->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return m_grid ? QAccessible::queryAccessibleInterface(m_grid.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text kind) const override {
        const QCalendarWidget* calendar = calendarOf(m_grid);
        if (kind != QAccessible::Name || !calendar)
            return {};
        if (m_row < firstWeekRow) {
            // Qt numbers days from Monday as 1 and the names start at 0. With weeks from Sunday,
            // column 0 gives (7 - 1 + 0) % 7 = 6, Sunday, and column 1 wraps to 0, Monday.
            const int weekday = (int(calendar->firstDayOfWeek()) - 1 + m_column) % 7;
            return weekdays[std::size_t(weekday)];
        }
        const QDate day = date();
        return dayLabel(day) + ", " + weekdays[std::size_t(day.dayOfWeek() - 1)];
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        if (!m_grid || !m_grid->model())
            return {};
        // visualRect is in the viewport's coordinates, while accessibility asks for those of the
        // screen.
        const QRect cell = m_grid->visualRect(m_grid->model()->index(m_row, m_column));
        return QRect(m_grid->viewport()->mapToGlobal(cell.topLeft()), cell.size());
    }
    QAccessible::Role role() const override {
        return m_row < firstWeekRow ? QAccessible::ColumnHeader : QAccessible::Cell;
    }
    QAccessible::State state() const override {
        QAccessible::State state;
        const QCalendarWidget* calendar = calendarOf(m_grid);
        if (!calendar || m_row < firstWeekRow)
            return state;
        const QDate day = date();
        // Days outside the allowed range stay visible in the grid but can be neither focused nor
        // selected; doAction relies on this flag to refuse them.
        state.disabled = day < calendar->minimumDate() || day > calendar->maximumDate();
        state.focusable = !state.disabled;
        state.selectable = !state.disabled;
        state.selected = day == calendar->selectedDate();
        const QModelIndex current = m_grid->currentIndex();
        state.focused =
            m_grid->hasFocus() && current.row() == m_row && current.column() == m_column;
        state.invisible = !m_grid->isVisible();
        return state;
    }

    // The names of the weekdays offer no action, so only the day cells expose the action
    // interface.
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface && m_row >= firstWeekRow
                   ? static_cast<QAccessibleActionInterface*>(this)
                   : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        QCalendarWidget* calendar = calendarOf(m_grid);
        if (name == pressAction() && calendar && !state().disabled)
            calendar->setSelectedDate(date());
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    // Needs a live calendar behind the grid, as the pointer is dereferenced; callers check
    // calendarOf() first.
    QDate date() const { return dateOfCell(*calendarOf(m_grid), m_row, m_column); }

    QPointer<QTableView> m_grid;
    int m_row;
    int m_column;
};

/// Qt's month grid, named by the month it shows, with cells that say their whole date. Its
/// children are numbered as Qt's table numbers them in the focus events it sends: the row and
/// the column of its hidden headers come first, and stand empty.
class CalendarGrid : public QAccessibleWidget {
public:
    explicit CalendarGrid(QTableView* grid) : QAccessibleWidget(grid, QAccessible::Table) {}
    // The cells were registered with Qt's accessibility cache, so they are deleted through it; a
    // plain delete would leave their ids pointing at freed memory.
    ~CalendarGrid() override {
        for (const auto& [index, cell] : m_cells)
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(cell));
    }

    QString text(QAccessible::Text kind) const override {
        const QCalendarWidget* calendar = calendarOf(grid());
        if (kind != QAccessible::Name || !calendar)
            return QAccessibleWidget::text(kind);
        return "Календарь, " + months[std::size_t(calendar->monthShown() - 1)] + " "
               + QString::number(calendar->yearShown());
    }

    int childCount() const override {
        const QAbstractItemModel* model = grid()->model();
        // Counts the header row and column as well: 7 rows and 7 columns give 8 * 8 = 64.
        return model ? (model->rowCount() + 1) * stride() : 0;
    }
    QAccessibleInterface* child(int index) const override {
        const QAbstractItemModel* model = grid()->model();
        // The reverse of the numbering in childAt. With 7 columns the stride is 8, so index 17 is
        // row 17 / 8 - 1 = 1 and column 17 % 8 - 1 = 0, the first day cell. Indexes 0 to 7 and
        // multiples of 8 give -1, a header, and so no child.
        const int row = index / stride() - 1;
        const int column = index % stride() - 1;
        if (!model || row < 0 || column < 0 || row >= model->rowCount())
            return nullptr;
        // Created at the first request and kept, so that the same index gives the same interface
        // and id each time. The map is mutable because Qt asks through a const method.
        QAccessibleInterface*& cell = m_cells[index];
        if (!cell) {
            cell = new CalendarCell(grid(), row, column);
            QAccessible::registerAccessibleInterface(cell);
        }
        return cell;
    }
    // Finds only cells that child() has already created, which covers each cell handed out by this
    // grid.
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (const auto& [index, cell] : m_cells) {
            if (cell == child)
                return index;
        }
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint point = grid()->viewport()->mapFromGlobal(QPoint(x, y));
        const QModelIndex index = grid()->indexAt(point);
        return index.isValid() ? child((index.row() + 1) * stride() + index.column() + 1) : nullptr;
    }

private:
    QTableView* grid() const { return static_cast<QTableView*>(widget()); }
    /// One column more than the model's, for the vertical header.
    int stride() const {
        const QAbstractItemModel* model = grid()->model();
        return (model ? model->columnCount() : 0) + 1;
    }

    mutable std::map<int, QAccessibleInterface*> m_cells;
};

// Qt offers each object without an interface to the installed factories. Null for all but the
// calendar's grid lets the other factories and Qt's own handle the rest.
QAccessibleInterface* calendarGridInterface(const QString&, QObject* object) {
    auto* grid = qobject_cast<QTableView*>(object);
    if (!grid || grid->objectName() != "qt_calendar_calendarview" || !calendarOf(grid))
        return nullptr;
    return new CalendarGrid(grid);
}

/// Asks for a roomier size than Qt's calendar needs, and takes less where its dialog has no more.
class MonthCalendar : public QCalendarWidget {
public:
    explicit MonthCalendar(QSize roomy) : m_roomy(roomy) {}

    // Takes the larger of each dimension: a hint of 250 by 240 with a wish of 300 by 220 gives 300
    // by 240. A default QSize is -1 by -1 and changes nothing. The minimum size hint stays Qt's,
    // which is what lets the calendar shrink.
    QSize sizeHint() const override { return QCalendarWidget::sizeHint().expandedTo(m_roomy); }

private:
    QSize m_roomy;
};

/// Qt's calendar in the application's colours: weekends like other days, the chosen day filled with
/// the primary colour, and the month's bar with the kit's own arrows.
void followTheme(QCalendarWidget* calendar) {
    const ColorScheme& colors = colorScheme();
    QPalette palette = calendar->palette();
    palette.setColor(QPalette::Highlight, colors.primary);
    palette.setColor(QPalette::HighlightedText, colors.onPrimary);
    calendar->setPalette(palette);
    QTextCharFormat day;
    day.setForeground(colors.onSurface);
    // Qt draws weekends in red unless their format sets a colour.
    for (const Qt::DayOfWeek weekend : {Qt::Saturday, Qt::Sunday})
        calendar->setWeekdayTextFormat(weekend, day);
    // Qt fills this bar with the highlight colour too, so without a palette of its own it would
    // look like the chosen day.
    if (auto* bar = calendar->findChild<QWidget*>("qt_calendar_navigationbar")) {
        QPalette barColors = bar->palette();
        barColors.setColor(QPalette::Highlight, colors.surfaceContainerHighest);
        barColors.setColor(QPalette::HighlightedText, colors.onSurface);
        bar->setPalette(barColors);
    }
    const struct {
        const char* key;
        Icons icon;
        const char* name;
    } arrows[] = {{"qt_calendar_prevmonth", Icons::chevronLeft, "Предыдущий месяц"},
                  {"qt_calendar_nextmonth", Icons::chevronRight, "Следующий месяц"}};
    // The arrows are found by the object names Qt gives them. They show only an icon, so they need
    // a name for screen readers.
    for (const auto& [key, icon, name] : arrows) {
        if (auto* arrow = calendar->findChild<QToolButton*>(key)) {
            arrow->setIcon(iconImage(icon, 24, colors.onSurface));
            arrow->setIconSize({20, 20});
            arrow->setAccessibleName(name);
        }
    }
}

QWidget* dayDialog(const TypedRoute<QDate>& route, const CalendarDayOptions& options) {
    const bool alert = options.look == CalendarDayLook::alert;
    QCalendarWidget* calendar = monthCalendar(options.first, options.last, options.initial,
                                              options.calendarKey, alert ? roomyCalendar : QSize());
    if (options.emphasized) {
        QTextCharFormat bold;
        // Only the weight is set, so the day keeps its other formatting.
        bold.setFontWeight(QFont::Bold);
        calendar->setDateTextFormat(*options.emphasized, bold);
    }
    // Qt emits this on a double click or Enter. A single click only moves the selection, which the
    // button below reads when it is pressed.
    QObject::connect(calendar, &QCalendarWidget::activated, calendar,
                     [route](QDate date) { route.close(date); });
    auto* choose =
        new FilledButton("Выбрать", [route, calendar] { route.close(calendar->selectedDate()); });
    choose->setObjectName(options.chooseKey);
    // Closes without a value, which reaches the caller as an empty optional.
    auto* cancel = new TextButton("Отмена", [route] { route->close(); });
    cancel->setObjectName(options.cancelKey);
    if (alert) {
        return new AlertDialog(
            {.title = options.title, .content = calendar, .actions = {cancel, choose}});
    }
    auto* column = new Column({}, {.spacing = 12});
    if (!options.title.isEmpty()) {
        auto* title = new Text(options.title, textTheme().titleMedium);
        title->markAsHeading();
        column->add(title);
    }
    column->add(calendar);
    column->add(new Row({cancel, choose}, {.spacing = 8, .justify = Align::end}));
    auto* card = new Card(column, insets(16));
    // Without a heading nothing would name the dialog to a screen reader.
    if (options.title.isEmpty())
        card->setAccessibleName("Выбор даты");
    return card;
}

} // namespace

QCalendarWidget* monthCalendar(QDate first, QDate last, QDate selected, const QString& key,
                               QSize roomy) {
    // A static initializer runs once, however many calendars are made. It comes before the
    // calendar because Qt caches an object's interface, so the factory has to be there when the
    // grid is first asked about.
    static const bool described = [] {
        QAccessible::installFactory(calendarGridInterface);
        return true;
    }();
    Q_UNUSED(described);
    auto* calendar = new MonthCalendar(roomy);
    calendar->setObjectName(key);
    calendar->setDateRange(first, last);
    // Must follow setDateRange, since it clamps to the calendar's own limits. With a last day of
    // 30 December, 5 January of the next year becomes 30 December.
    if (selected.isValid())
        calendar->setSelectedDate(
            std::clamp(selected, calendar->minimumDate(), calendar->maximumDate()));
    calendar->setFirstDayOfWeek(Qt::Monday);
    // Also keeps column 0 the first day of the week, which dateOfCell counts on; week numbers
    // would take that column.
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar->setLocale(QLocale(QLocale::Russian, QLocale::Russia));
    followTheme(calendar);
    return calendar;
}

Task<std::optional<QDate>> pickCalendarDay(const QWidget* context, CalendarDayOptions options) {
    // The builder holds its own copy of the options, so it does not depend on this coroutine's
    // parameter.
    const TypedRoute<QDate> picker = showDialog<QDate>(
        context, [options](const TypedRoute<QDate>& route) { return dayDialog(route, options); },
        {.insets = calendarDialogInsets});
    co_return co_await picker.result();
}

} // namespace veltram

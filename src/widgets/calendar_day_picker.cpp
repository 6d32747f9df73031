#include "widgets/calendar_day_picker.h"

#include "engine/ui/alert_dialog.h"
#include "engine/ui/buttons.h"
#include "engine/ui/card.h"
#include "engine/ui/dialog_route.h"
#include "engine/ui/flex.h"
#include "engine/ui/icons.h"
#include "engine/ui/text.h"

#include <QCalendarWidget>
#include <QLocale>
#include <QTextCharFormat>
#include <QToolButton>

#include <algorithm>
#include <utility>

namespace veltram {
namespace {

using namespace engine;

/// Asks for a roomier size than Qt's calendar needs, and takes less where its dialog has no more.
class MonthCalendar : public QCalendarWidget {
public:
    explicit MonthCalendar(QSize roomy) : m_roomy(roomy) {}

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
    for (const Qt::DayOfWeek weekend : {Qt::Saturday, Qt::Sunday})
        calendar->setWeekdayTextFormat(weekend, day);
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
        bold.setFontWeight(QFont::Bold);
        calendar->setDateTextFormat(*options.emphasized, bold);
    }
    QObject::connect(calendar, &QCalendarWidget::activated, calendar,
                     [route](QDate date) { route.close(date); });
    auto* choose =
        new FilledButton("Выбрать", [route, calendar] { route.close(calendar->selectedDate()); });
    choose->setObjectName(options.chooseKey);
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
    if (options.title.isEmpty())
        card->setAccessibleName("Выбор даты");
    return card;
}

} // namespace

QCalendarWidget* monthCalendar(QDate first, QDate last, QDate selected, const QString& key,
                               QSize roomy) {
    auto* calendar = new MonthCalendar(roomy);
    calendar->setObjectName(key);
    calendar->setDateRange(first, last);
    if (selected.isValid())
        calendar->setSelectedDate(
            std::clamp(selected, calendar->minimumDate(), calendar->maximumDate()));
    calendar->setFirstDayOfWeek(Qt::Monday);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar->setLocale(QLocale(QLocale::Russian, QLocale::Russia));
    followTheme(calendar);
    return calendar;
}

Task<std::optional<QDate>> pickCalendarDay(const QWidget* context, CalendarDayOptions options) {
    const TypedRoute<QDate> picker = showDialog<QDate>(
        context, [options](const TypedRoute<QDate>& route) { return dayDialog(route, options); },
        {.insets = calendarDialogInsets});
    co_return co_await picker.result();
}

} // namespace veltram

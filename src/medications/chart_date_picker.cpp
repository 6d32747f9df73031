#include "medications/chart_date_picker.h"

#include "engine/ui/buttons.h"
#include "engine/ui/card.h"
#include "engine/ui/dialog_route.h"
#include "engine/ui/flex.h"

#include <QCalendarWidget>
#include <QLocale>

namespace veltram {

using namespace engine;

Task<std::optional<QDate>> pickChartDay(const QWidget* context, QDate initial, QDate first,
                                        QDate last) {
    const TypedRoute<QDate> picker =
        showDialog<QDate>(context, [=](const TypedRoute<QDate>& route) -> QWidget* {
            auto* calendar = new QCalendarWidget;
            calendar->setObjectName("chartDatePicker");
            calendar->setMinimumDate(first);
            calendar->setMaximumDate(last);
            calendar->setSelectedDate(std::clamp(initial, first, last));
            calendar->setFirstDayOfWeek(Qt::Monday);
            calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
            calendar->setLocale(QLocale(QLocale::Russian, QLocale::Russia));
            QObject::connect(calendar, &QCalendarWidget::activated, calendar,
                             [route](QDate date) { route.close(date); });
            auto* choose = new FilledButton(
                "Выбрать", [route, calendar] { route.close(calendar->selectedDate()); });
            choose->setObjectName("chartDateChoose");
            return new Card(
                new Column({calendar,
                            new Row({new TextButton("Отмена", [route] { route->close(); }), choose},
                                    {.spacing = 8, .justify = Align::end})},
                           {.spacing = 12}),
                insets(16));
        });
    co_return co_await picker.result();
}

} // namespace veltram

#include "medications/chart_date_picker.h"

#include "widgets/calendar_day_picker.h"

namespace veltram {

Task<std::optional<QDate>> pickChartDay(const QWidget* context, QDate initial, QDate first,
                                        QDate last) {
    return pickCalendarDay(context, {.initial = initial,
                                     .first = first,
                                     .last = last,
                                     .calendarKey = "chartDatePicker",
                                     .chooseKey = "chartDateChoose"});
}

} // namespace veltram

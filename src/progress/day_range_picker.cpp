/*
 * Asks for a range of days on one month calendar, where the first tap sets the start and the
 * second the end. The tap and confirm handlers share a Choice. Each tap updates it, then repaints
 * the marked days and the line of text from it, so the three stay in step. Confirming closes the
 * dialog with the range, and the awaiting caller gets an empty result when the dialog closes
 * without one.
 */
#include "progress/day_range_picker.h"

#include "data/calendar_dates.h"
#include "engine/ui/alert_dialog.h"
#include "engine/ui/buttons.h"
#include "engine/ui/dialog_route.h"
#include "engine/ui/flex.h"
#include "engine/ui/text.h"
#include "widgets/calendar_day_picker.h"
#include "workouts/workout_format.h"

#include <QCalendarWidget>
#include <QPointer>
#include <QTextCharFormat>

namespace veltram {

using namespace engine;

namespace {

/// The days chosen so far: after the first tap only the first.
struct Choice {
    std::optional<QDate> first;
    // Set only while first is set, and not before it: the tap handler starts a new range instead
    // of storing an earlier day here.
    std::optional<QDate> last;
};

QString dayText(QDate day) {
    return workoutDate(localMidnight(day));
}

QString choiceText(const Choice& choice) {
    if (!choice.first)
        return "Отметьте первый и последний день";
    if (!choice.last)
        return "С " + dayText(*choice.first) + " · отметьте последний день";
    return dayText(*choice.first) + " – " + dayText(*choice.last);
}

// Clears the formats of all days, which is what a null date means to QCalendarWidget, and then
// marks the choice anew. For the 3rd to the 6th, the 3rd and 6th get the solid colour and the 4th
// and 5th the pale one. With only a first day, that day alone is solid.
void paintChoice(QCalendarWidget* calendar, const Choice& choice, const WorkoutDayRange& bounds) {
    calendar->setDateTextFormat({}, {});
    if (!choice.first)
        return;
    const QDate last = choice.last.value_or(*choice.first);
    QTextCharFormat inside;
    inside.setBackground(withOpacity(colorScheme().primary, 0.28));
    QTextCharFormat end;
    end.setBackground(colorScheme().primary);
    end.setForeground(colorScheme().onPrimary);
    for (QDate day = std::max(*choice.first, bounds.first); day <= last; day = day.addDays(1))
        calendar->setDateTextFormat(day, day == *choice.first || day == last ? end : inside);
}

} // namespace

// Cuts the range to its overlap with the bounds. With bounds from the 5th to the 20th, the 1st to
// the 10th becomes the 5th to the 10th, while the 1st to the 3rd gives a first day after the last
// and so no range.
std::optional<WorkoutDayRange> clampedRange(const std::optional<WorkoutDayRange>& range,
                                            const WorkoutDayRange& bounds) {
    if (!range)
        return std::nullopt;
    const QDate first = std::max(range->first, bounds.first);
    const QDate last = std::min(range->last, bounds.last);
    if (first > last)
        return std::nullopt;
    return WorkoutDayRange{first, last};
}

Task<std::optional<WorkoutDayRange>> askWorkoutDayRange(const QWidget* context,
                                                        WorkoutRangeRequest request) {
    const auto dialog = showDialog<WorkoutDayRange>(
        context,
        [request](const TypedRoute<WorkoutDayRange>& route) {
            auto state = std::make_shared<Choice>();
            // A preselected range counts as finished: it can be confirmed without a tap, and the
            // first tap replaces it.
            if (const auto initial = clampedRange(request.initial, request.bounds)) {
                state->first = initial->first;
                state->last = initial->last;
            }
            QCalendarWidget* calendar = monthCalendar(request.bounds.first, request.bounds.last,
                                                      state->last.value_or(request.bounds.last),
                                                      "rangeCalendar", QSize(300, 230));
            auto* label = new Text(choiceText(*state));
            label->setObjectName("rangeChoice");
            auto* confirm = new FilledButton(request.confirmLabel);
            confirm->setObjectName("rangeConfirm");
            const QPointer<QCalendarWidget> picker(calendar);
            const QPointer<Text> shown(label);
            const WorkoutDayRange bounds = request.bounds;
            paintChoice(calendar, *state, bounds);
            QObject::connect(calendar, &QCalendarWidget::clicked, calendar,
                             [state, picker, shown, bounds](QDate day) {
                                 // A tap starts a new range when there is none, when the last one
                                 // is finished, or when the day lies before the first. Tapping the
                                 // 10th, 5th and 12th gives the 5th to the 12th, and a further tap
                                 // on the 7th starts over from there. The same day tapped twice is
                                 // a range of one day.
                                 if (!state->first || state->last || day < *state->first) {
                                     state->first = day;
                                     state->last.reset();
                                 } else
                                     state->last = day;
                                 if (picker)
                                     paintChoice(picker, *state, bounds);
                                 if (shown)
                                     shown->setText(choiceText(*state));
                             });
            QObject::connect(confirm, &QAbstractButton::clicked, confirm, [route, state] {
                // Without a first day the button does nothing and the dialog stays open. A first
                // day alone is returned as both ends of the range.
                if (state->first)
                    route.close(
                        WorkoutDayRange{*state->first, state->last.value_or(*state->first)});
            });
            auto* cancel = new TextButton("Отмена", closing(route));
            cancel->setObjectName("rangeCancel");
            return new AlertDialog({.title = request.helpText,
                                    .content = new Column({label, calendar}, {.spacing = 12}),
                                    .actions = {cancel, confirm}});
        },
        {.insets = calendarDialogInsets});
    co_return co_await dialog.result();
}

} // namespace veltram

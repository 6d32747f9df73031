#pragma once

#include "engine/runtime/task.h"

#include <QDate>
#include <QString>

#include <optional>

class QCalendarWidget;
class QWidget;

namespace veltram {

/// A month calendar as the application's day pickers show it: Russian names, weeks from Monday, no
/// week numbers, days from `first` to `last` with `selected` chosen (moved into that range; an
/// invalid day leaves today's, or the nearest allowed). `key` is its object name.
QCalendarWidget* monthCalendar(QDate first, QDate last, QDate selected, const QString& key);

/// How the dialog stands: a card with the title over the calendar, or an `AlertDialog` (large
/// title, calendar at least 300 × 220) where the dialogs around it are alerts, as in the workout
/// editor.
enum class CalendarDayLook { card, alert };

struct CalendarDayOptions {
    /// The heading over the calendar; none when empty.
    QString title;
    CalendarDayLook look = CalendarDayLook::card;
    /// The day selected first; moved into the allowed days.
    QDate initial;
    QDate first = QDate(1900, 1, 1);
    QDate last;
    /// A day drawn in bold, as a diary shows today.
    std::optional<QDate> emphasized;
    /// The object names of the calendar and of the buttons "Выбрать" and "Отмена".
    QString calendarKey;
    QString chooseKey;
    QString cancelKey;
};

/// A day picked on a month calendar in a dialog: "Выбрать", a double click or Enter chooses it,
/// "Отмена", Esc or a click outside gives none.
Task<std::optional<QDate>> pickCalendarDay(const QWidget* context, CalendarDayOptions options);

} // namespace veltram

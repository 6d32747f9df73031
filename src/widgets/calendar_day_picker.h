#pragma once

#include "engine/runtime/task.h"

#include <QDate>
#include <QMargins>
#include <QSize>
#include <QString>

#include <optional>

class QCalendarWidget;
class QWidget;

namespace veltram {

/// A month calendar as the application's day pickers show it: Russian names, weeks from Monday, no
/// week numbers, days from `first` to `last` with `selected` chosen (moved into that range; an
/// invalid day leaves today's, or the nearest allowed). `key` is its object name. It asks for at
/// least `roomy` where its dialog has the room and shrinks to its own least size where it has not.
QCalendarWidget* monthCalendar(QDate first, QDate last, QDate selected, const QString& key,
                               QSize roomy = {});

/// The calendar of a dialog that has the room for it.
inline constexpr QSize roomyCalendar{300, 220};

/// How near a calendar's dialog comes to the window's sides: nearer than other dialogs, so that an
/// alert still holds all seven columns in a window 360 pixels wide.
inline constexpr QMargins calendarDialogInsets{16, 24, 16, 24};

/// How the dialog stands: a card with the title over the calendar, or an `AlertDialog` (large
/// title, a `roomyCalendar` where the window allows) where the dialogs around it are alerts, as in
/// the workout editor.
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

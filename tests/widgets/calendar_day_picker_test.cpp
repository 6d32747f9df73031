#include "widgets/calendar_day_picker.h"

#include "engine/ui/accessibility.h"
#include "engine/ui/text.h"
#include "tests/support/await.h"
#include "tests/support/screens_test.h"
#include "tests/support/widgets.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QTextCharFormat>

#include <algorithm>

namespace veltram::test {
namespace {

const QDate first(2026, 3, 2);
const QDate last(2026, 3, 20);

class CalendarDayPickerTest : public FormFixture {
protected:
    void SetUp() override { openPage(keyed("home")); }

    /// Opens the picker over the page, the calendar keyed "picker" and its choice "pickerChoose".
    Task<std::optional<QDate>> open(QDate initial, QString title = {},
                                    std::optional<QDate> emphasized = {},
                                    CalendarDayLook look = CalendarDayLook::card) {
        auto picking = pickCalendarDay(&navigator(), {.title = std::move(title),
                                                      .look = look,
                                                      .initial = initial,
                                                      .first = first,
                                                      .last = last,
                                                      .emphasized = emphasized,
                                                      .calendarKey = "picker",
                                                      .chooseKey = "pickerChoose",
                                                      .cancelKey = "pickerCancel"});
        settle();
        return picking;
    }

    QCalendarWidget* calendar() const { return qobject_cast<QCalendarWidget*>(visible("picker")); }
};

TEST_F(CalendarDayPickerTest, TheFirstDayShownStaysInTheAllowedDays) {
    struct Case {
        const char* name;
        QDate initial;
        QDate shown;
    } const cases[] = {
        {"inside", QDate(2026, 3, 11), QDate(2026, 3, 11)},
        {"the first day", first, first},
        {"before the first day", first.addDays(-1), first},
        {"after the last day", last.addYears(1), last},
        // No day given: the calendar's own today, or the allowed day nearest to it.
        {"no day", QDate(), std::clamp(QDate::currentDate(), first, last)},
    };
    for (const auto& [name, initial, shown] : cases) {
        SCOPED_TRACE(name);
        const auto picking = open(initial);
        ASSERT_TRUE(calendar());
        EXPECT_EQ(calendar()->selectedDate(), shown);
        tap("pickerChoose");
        ASSERT_TRUE(picking.isDone());
        EXPECT_EQ(picking.result(), shown);
        EXPECT_FALSE(visible("picker"));
    }
}

TEST_F(CalendarDayPickerTest, TheKeysMoveOnlyWithinTheAllowedDaysAndChooseTheSelectedOne) {
    for (const CalendarDayLook look : {CalendarDayLook::card, CalendarDayLook::alert}) {
        SCOPED_TRACE(look == CalendarDayLook::card ? "card" : "alert");
        const auto picking = open(last, "Последний день периода", {}, look);
        ASSERT_TRUE(calendar());
        EXPECT_EQ(textsUnder(navigator().topRoute()),
                  QStringList({"Последний день периода", "Отмена", "Выбрать"}));
        EXPECT_EQ(engine::accessibleRoleOf(findText(*window, "Последний день периода")),
                  QAccessible::Heading);
        // The dialog hands the keyboard to the calendar.
        ASSERT_TRUE(QApplication::focusWidget());
        EXPECT_TRUE(calendar()->isAncestorOf(QApplication::focusWidget()));
        press(Qt::Key_Right);
        press(Qt::Key_Down);
        press(Qt::Key_PageDown);
        EXPECT_EQ(calendar()->selectedDate(), last);
        press(Qt::Key_Left);
        EXPECT_EQ(calendar()->selectedDate(), last.addDays(-1));
        for (int week = 0; week < 5; ++week)
            press(Qt::Key_Up);
        press(Qt::Key_PageUp);
        EXPECT_EQ(calendar()->selectedDate(), first);
        press(Qt::Key_Right);
        EXPECT_FALSE(picking.isDone());
        press(Qt::Key_Return);
        ASSERT_TRUE(picking.isDone());
        EXPECT_EQ(picking.result(), first.addDays(1));
        EXPECT_FALSE(visible("picker"));
    }
}

TEST_F(CalendarDayPickerTest, ChoosingTakesTheDayTappedLast) {
    const auto picking = open(QDate(2026, 3, 11), {}, last);
    ASSERT_TRUE(calendar());
    EXPECT_EQ(calendar()->minimumDate(), first);
    EXPECT_EQ(calendar()->maximumDate(), last);
    EXPECT_EQ(calendar()->firstDayOfWeek(), Qt::Monday);
    EXPECT_EQ(calendar()->verticalHeaderFormat(), QCalendarWidget::NoVerticalHeader);
    EXPECT_EQ(calendar()->dateTextFormat(last).fontWeight(), QFont::Bold);
    EXPECT_NE(calendar()->dateTextFormat(last.addDays(-1)).fontWeight(), QFont::Bold);
    // No title: the calendar stands alone over the buttons.
    EXPECT_EQ(textsUnder(navigator().topRoute()), QStringList({"Отмена", "Выбрать"}));
    calendar()->setSelectedDate(QDate(2026, 3, 5));
    tap("pickerChoose");
    ASSERT_TRUE(picking.isDone());
    EXPECT_EQ(picking.result(), QDate(2026, 3, 5));
}

TEST_F(CalendarDayPickerTest, CancelAndEscapeGiveNoDay) {
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Esc" : "Отмена");
        const auto picking = open(QDate(2026, 3, 11));
        ASSERT_TRUE(calendar());
        calendar()->setSelectedDate(QDate(2026, 3, 12));
        if (escape)
            press(Qt::Key_Escape);
        else
            tap("pickerCancel");
        settle();
        ASSERT_TRUE(picking.isDone());
        EXPECT_EQ(picking.result(), std::nullopt);
        EXPECT_FALSE(visible("picker"));
    }
}

TEST_F(CalendarDayPickerTest, EveryColumnFitsTheDialogFromWideWindowsToNarrowOnes) {
    for (const int width : {1280, 700, 360}) {
        for (const CalendarDayLook look : {CalendarDayLook::card, CalendarDayLook::alert}) {
            SCOPED_TRACE(QString("%1 px, %2")
                             .arg(width)
                             .arg(look == CalendarDayLook::card ? "card" : "alert")
                             .toStdString());
            resize(width, 720);
            settle();
            const auto picking = open(QDate(2026, 3, 11), "Дата тренировки", {}, look);
            ASSERT_TRUE(calendar());
            // The dialog's panel is the calendar's ancestor that stands on the route.
            const QWidget* panel = calendar();
            while (panel->parentWidget() != navigator().topRoute())
                panel = panel->parentWidget();
            EXPECT_TRUE(rectIn(*window, panel).contains(rectIn(*window, calendar())));
            const auto* days = calendar()->findChild<QTableView*>();
            ASSERT_TRUE(days);
            EXPECT_LE(days->horizontalHeader()->length(), days->viewport()->width());
            EXPECT_EQ(days->horizontalScrollBar()->value(), 0) << "the first column stays in view";
            if (look == CalendarDayLook::alert && width > 360) {
                EXPECT_EQ(calendar()->size(), roomyCalendar);
            }
            press(Qt::Key_Escape);
            settle();
            ASSERT_TRUE(picking.isDone());
        }
    }
}

TEST_F(CalendarDayPickerTest, TheGridNamesTheMonthAndEachDayByItsWholeDate) {
    auto picking = open(QDate(2026, 3, 11));
    auto* grid = calendar()->findChild<QTableView*>();
    ASSERT_TRUE(grid);
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid);
    EXPECT_EQ(table->text(QAccessible::Name), "Календарь, март 2026");
    // The day that takes the keyboard is announced through the child that Qt's table names in
    // its focus event: its row and column, each one past its hidden header.
    grid->setFocus();
    const QModelIndex current = grid->currentIndex();
    ASSERT_TRUE(current.isValid());
    const int columns = grid->model()->columnCount() + 1;
    QAccessibleInterface* day = table->child((current.row() + 1) * columns + current.column() + 1);
    ASSERT_TRUE(day);
    EXPECT_EQ(day->text(QAccessible::Name), "11 марта 2026, среда");
    EXPECT_TRUE(day->state().focused);
    EXPECT_TRUE(day->state().selected);
    EXPECT_EQ(table->indexOfChild(day), (current.row() + 1) * columns + current.column() + 1);
    // A day outside the allowed ones says so; pressing one chooses it.
    QAccessibleInterface* before = table->child((current.row() + 1) * columns + current.column());
    ASSERT_TRUE(before);
    EXPECT_EQ(before->text(QAccessible::Name), "10 марта 2026, вторник");
    before->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(calendar()->selectedDate(), QDate(2026, 3, 10));
    QAccessibleInterface* early = table->child(2 * columns + 1);
    ASSERT_TRUE(early);
    EXPECT_EQ(early->text(QAccessible::Name), "23 февраля 2026, понедельник");
    EXPECT_TRUE(early->state().disabled);
    tap("pickerCancel");
    EXPECT_EQ(await(std::move(picking)), std::nullopt);
}

} // namespace
} // namespace veltram::test

#include "engine/ui/lazy_list.h"

#include "engine/ui/flex.h"
#include "engine/ui/scroll_view.h"
#include "tests/support/themed.h"

#include <QAccessible>
#include <QApplication>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>
#include <functional>
#include <numeric>
#include <set>
#include <thread>

namespace veltram::engine {
namespace {

using test::block;
using test::drainEvents;
using test::rectIn;
using test::TestWindow;
using test::waitUntil;

constexpr int spacing = 4;

/// Entries named "e<number>", each row a button whose height follows from the number.
class Entries {
public:
    explicit Entries(int count) {
        for (int number = 0; number < count; ++number)
            ids.append("e" + QString::number(number));
    }

    static int heightOf(const QString& id) { return 30 + id.mid(1).toInt() % 4 * 15; }

    LazyListModel model() {
        return {.count = int(ids.size()),
                .row =
                    [this](int index) {
                        if (rowTime > std::chrono::milliseconds(0))
                            std::this_thread::sleep_for(rowTime);
                        auto* button = new QPushButton(ids[index]);
                        button->setObjectName("entryButton");
                        button->setAccessibleName(ids[index]);
                        button->setFixedHeight(heightOf(ids[index]));
                        return button;
                    },
                .key =
                    [this](int index) {
                        ++keysAsked;
                        // A list asks for no entry that is gone, even of a model it replaces.
                        EXPECT_LT(index, ids.size()) << "asked for an entry that has gone";
                        return index < ids.size() ? ids[index] : QString();
                    },
                .name = [this](int index) { return "Запись " + ids[index]; }};
    }

    QStringList ids;
    int keysAsked = 0;
    /// How long each row takes to make.
    std::chrono::milliseconds rowTime{0};
};

/// A list under a heading in a scroll area of a window 400 × 300.
class LazyListTest : public testing::Test {
protected:
    void open(int count, LazyListOptions options = {.spacing = spacing},
              std::chrono::milliseconds rowTime = {}) {
        entries = std::make_unique<Entries>(count);
        entries->rowTime = rowTime;
        list = new LazyList(entries->model(), options);
        area = new ScrollView(new Column({block(100, 120), list}, {.spacing = 8}));
        window = std::make_unique<TestWindow>(area, QSize(400, 300));
        // The window gives the first row the focus, which would keep it.
        if (QWidget* focused = QApplication::focusWidget())
            focused->clearFocus();
        drainEvents();
    }

    QScrollBar* bar() const { return area->verticalScrollBar(); }

    void scrollTo(int value) const {
        bar()->setValue(value);
        drainEvents();
    }

    /// Where the row of the entry stands in the window.
    QRect placeOf(int index) const { return rectIn(*window, list->row(index)); }

    bool inView(const QWidget* widget) const {
        const QRect shown = rectIn(*area->viewport(), widget);
        return shown.top() >= 0 && shown.bottom() < area->viewport()->height();
    }

    /// The first entry whose row shows whole in the view.
    int firstInView() const {
        for (const int index : list->builtEntries()) {
            if (inView(list->row(index)))
                return index;
        }
        return -1;
    }

    int visibleButtons() const {
        int visible = 0;
        for (const QPushButton* button : window->findChildren<QPushButton*>())
            visible += button->isVisible();
        return visible;
    }

    std::unique_ptr<Entries> entries;
    LazyList* list = nullptr;
    ScrollView* area = nullptr;
    std::unique_ptr<TestWindow> window;
};

TEST_F(LazyListTest, OnlyTheRowsNearTheViewExistEachAsTallAsItsOwnContent) {
    open(1000);
    std::vector<int> built = list->builtEntries();
    ASSERT_FALSE(built.empty());
    EXPECT_EQ(built.front(), 0);
    // 300 px of view and 600 px beyond it, of rows 30 to 75 px tall.
    EXPECT_GT(built.size(), 8u);
    EXPECT_LT(built.size(), 60u);
    EXPECT_EQ(visibleButtons(), int(built.size()));
    for (size_t each = 0; each + 1 < built.size(); ++each) {
        const QRect row = placeOf(built[each]);
        EXPECT_EQ(row.height(), Entries::heightOf(entries->ids[built[each]]));
        EXPECT_EQ(placeOf(built[each + 1]).top(), row.bottom() + 1 + spacing) << built[each];
    }

    scrollTo(bar()->maximum() / 2);
    built = list->builtEntries();
    EXPECT_GT(built.front(), 100);
    EXPECT_LT(built.size(), 60u);
    EXPECT_FALSE(list->row(0));
    EXPECT_EQ(visibleButtons(), int(built.size()));
    EXPECT_GE(firstInView(), 0);
}

/// The rows built that the view shows, and those it does not.
std::pair<int, int> builtRows(const LazyList& list, const QScrollArea& area) {
    std::pair<int, int> rows;
    const QRect view = area.viewport()->rect();
    for (const int index : list.builtEntries()) {
        const bool shown = rectIn(*area.viewport(), list.row(index)).intersects(view);
        ++(shown ? rows.first : rows.second);
    }
    return rows;
}

TEST_F(LazyListTest, TheRowsInTheViewComeAtOnceAndThoseBeyondAFewATurn) {
    open(1000, {.spacing = spacing, .aheadPerTurn = 2, .turnBudget = std::chrono::seconds(30)});
    const auto count = [this] { return builtRows(*list, *area); };
    bar()->setValue(bar()->maximum() / 2);
    const auto [shown, beyond] = count();
    EXPECT_GE(shown, 300 / (75 + spacing)) << "the view is full in the same turn";
    EXPECT_LE(beyond, 2);
    const QRect first = rectIn(*area->viewport(), list->row(list->builtEntries().front()));
    EXPECT_LE(first.top(), 0) << "from the top of the view";

    drainEvents();
    const auto [shownLater, beyondLater] = count();
    EXPECT_EQ(shownLater, shown);
    // 600 px beyond each edge, of rows 30 to 75 px tall.
    EXPECT_GT(beyondLater, 2 * 600 / (75 + spacing));
}

TEST_F(LazyListTest, AListShownWithItsPageBuildsTheRowsOfTheViewBeforeAnyEventComes) {
    open(0, {.spacing = spacing, .aheadPerTurn = 2, .turnBudget = std::chrono::seconds(30)});
    list->hide();
    drainEvents();
    entries = std::make_unique<Entries>(1000);
    list->setModel(entries->model());
    list->show();
    EXPECT_TRUE(list->builtEntries().empty()) << "a list never laid out waits for its turn";

    list->fillNow();
    const auto [shown, beyond] = builtRows(*list, *area);
    // The 180 px of view below the heading, of rows 30 to 75 px tall.
    EXPECT_GE(shown, 180 / (75 + spacing));
    EXPECT_LE(beyond, 2);
    for (const int index : list->builtEntries()) {
        const QRect row = placeOf(index);
        EXPECT_EQ(row.width(), list->width()) << index;
        EXPECT_EQ(row.height(), Entries::heightOf(entries->ids[index])) << index;
    }
    EXPECT_EQ(placeOf(0).top(), rectIn(*window, list).top());
    drainEvents();
    EXPECT_EQ(builtRows(*list, *area).first, shown);
}

TEST_F(LazyListTest, StepsOfTheViewWithinOneTurnShareItsRowsBeyondTheView) {
    open(1000, {.spacing = spacing, .aheadPerTurn = 2, .turnBudget = std::chrono::seconds(30)});
    // Two steps before the event loop turns, as a wheel sends them, then one turn of the loop.
    bar()->setValue(bar()->maximum() / 2);
    bar()->setValue(bar()->value() + 10);
    const int beyond = builtRows(*list, *area).second;
    EXPECT_LE(beyond, 2) << "the second step builds none beyond the view of the first";
    QCoreApplication::sendPostedEvents();
    EXPECT_LE(builtRows(*list, *area).second - beyond, 2) << "one fill follows in the next turn";

    drainEvents();
    EXPECT_GT(builtRows(*list, *area).second, 2 * 600 / (75 + spacing));
}

TEST_F(LazyListTest, ATurnWithoutTimeToSpareBuildsOneRowFromTheTopOfTheView) {
    open(1000, {.spacing = spacing, .turnBudget = std::chrono::milliseconds(0)});
    const int shownAtFirst = builtRows(*list, *area).first;
    EXPECT_GE(shownAtFirst, 300 / (75 + spacing)) << "the turns that follow fill the view";

    bar()->setValue(bar()->maximum() / 2);
    const std::vector<int> built = list->builtEntries();
    ASSERT_EQ(built.size(), 1u);
    const QRect first = rectIn(*area->viewport(), list->row(built.front()));
    EXPECT_LE(first.top(), 0);
    EXPECT_GT(first.bottom(), 0) << "the row at the top of the view";

    drainEvents();
    const auto [shown, beyond] = builtRows(*list, *area);
    EXPECT_GE(shown, 300 / (75 + spacing));
    EXPECT_GT(beyond, 2 * 600 / (75 + spacing));
}

TEST_F(LazyListTest, ATurnLeavesToTheNextTheRowThatWouldEndPastItsBudget) {
    // Rows that take 10 ms each to make, under a budget of 15 ms: a second would end it at 20 ms.
    // However slow the machine, the turn builds no more than one.
    open(1000, {.spacing = spacing, .overscan = 0, .turnBudget = std::chrono::milliseconds(15)},
         std::chrono::milliseconds(10));
    bar()->setValue(bar()->maximum() / 2);
    ASSERT_EQ(list->builtEntries().size(), 1u);
    EXPECT_GT(rectIn(*area->viewport(), list->row(list->builtEntries().front())).bottom(), 0)
        << "the row at the top of the view";

    drainEvents();
    EXPECT_GE(builtRows(*list, *area).first, 300 / (75 + spacing)) << "the turns that follow";
}

TEST_F(LazyListTest, RowsMadeInTurnsEndAsTheSameRowsInTheSameOrder) {
    std::vector<int> everyRowAtOnce;
    for (const bool inTurns : {false, true}) {
        SCOPED_TRACE(inTurns);
        open(1000, inTurns ? LazyListOptions{.spacing = spacing,
                                             .turnBudget = std::chrono::milliseconds(0)}
                           : LazyListOptions{.spacing = spacing,
                                             .aheadPerTurn = 1000,
                                             .turnBudget = std::chrono::seconds(30)});
        bar()->setValue(bar()->maximum() / 2);
        EXPECT_EQ(list->builtEntries().size() == 1, inTurns);
        drainEvents();
        if (!inTurns)
            everyRowAtOnce = list->builtEntries();
        else
            EXPECT_EQ(list->builtEntries(), everyRowAtOnce);
        EXPECT_EQ(visibleButtons(), int(list->builtEntries().size()));
    }
}

TEST_F(LazyListTest, EveryEntryIsReachedOnceTheViewHasPassedIt) {
    open(300);
    std::set<int> seen;
    for (int value = 0;; value += area->viewport()->height()) {
        scrollTo(value);
        for (const int index : list->builtEntries())
            seen.insert(index);
        if (bar()->value() == bar()->maximum())
            break;
    }
    EXPECT_EQ(seen.size(), 300u);
    // Every row has been measured: the list is exactly as tall as they are.
    int sum = spacing * 299;
    for (const QString& id : entries->ids)
        sum += Entries::heightOf(id);
    EXPECT_EQ(list->height(), sum);
    EXPECT_EQ(rectIn(*list, list->row(299)).bottom(), list->height() - 1);
    EXPECT_TRUE(inView(list->row(299)));
}

TEST_F(LazyListTest, RowsMeasuredAboveTheViewDoNotMoveIt) {
    // Counted far taller than they are, the rows above shrink as the view reaches them.
    open(1000, {.spacing = spacing, .estimatedHeight = 200});
    scrollTo(bar()->maximum() / 2);
    const int index = firstInView();
    ASSERT_GE(index, 0);
    for (const int step : {100, 250, 400}) {
        const int top = placeOf(index).top();
        scrollTo(bar()->value() - step);
        ASSERT_TRUE(list->row(index)) << step;
        EXPECT_EQ(placeOf(index).top(), top + step) << step;
    }
}

TEST_F(LazyListTest, ANewModelKeepsTheViewAndTheFocusWithTheirEntry) {
    open(500);
    scrollTo(5000);
    const int index = firstInView() + 2;
    const QString id = entries->ids[index];
    QPointer<QWidget> before = list->row(index);
    before->setFocus(Qt::OtherFocusReason);
    const int top = placeOf(index).top();

    // Three entries come first and one above the view goes: the entry moves by two places.
    entries->ids.removeAt(2);
    entries->ids.prepend("n3");
    entries->ids.prepend("n2");
    entries->ids.prepend("n1");
    list->setModel(entries->model());
    drainEvents();

    const int now = int(entries->ids.indexOf(id));
    ASSERT_EQ(now, index + 2);
    QWidget* after = list->row(now);
    ASSERT_TRUE(after);
    EXPECT_FALSE(before) << "the row is made anew";
    EXPECT_TRUE(after->hasFocus());
    EXPECT_EQ(placeOf(now).top(), top);
}

TEST_F(LazyListTest, AnEntryOfTheViewThatGoesWithTheFocusLeavesTheTopWhereItStands) {
    for (const bool focused : {false, true}) {
        SCOPED_TRACE(focused ? "with the focus in it" : "without the focus");
        open(2000, {.spacing = spacing, .estimatedHeight = 200});
        for (int value = 0; value < 4000; value += 200)
            scrollTo(value);
        const int index = firstInView();
        ASSERT_GT(index, 0);
        const QString id = entries->ids[index];
        const int top = placeOf(index).top();
        if (focused)
            list->row(index + 2)->setFocus(Qt::OtherFocusReason);

        entries->ids.removeAt(index + 2);
        list->setModel(entries->model());
        drainEvents();

        ASSERT_TRUE(list->row(index));
        EXPECT_EQ(entries->ids[index], id);
        EXPECT_EQ(placeOf(index).top(), top) << "the entry at the top of the view stays there";
    }
}

/// A change of the entries above the view and below it, as a list's data changes.
struct Reorder {
    const char* what;
    std::function<void(QStringList&)> change;

    friend void PrintTo(const Reorder& reorder, std::ostream* out) { *out << reorder.what; }
};

class LazyListModelChange : public LazyListTest, public testing::WithParamInterface<Reorder> {};

TEST_P(LazyListModelChange, KeepsTheHeightsMeasuredAndTheEntryAtTheTopOfTheView) {
    // Counted far taller than they are, the entries would move the view and the rows if the new
    // model counted them as never measured.
    open(2000, {.spacing = spacing, .estimatedHeight = 200});
    for (int value = 0; value < 4000; value += 200)
        scrollTo(value);
    const int index = firstInView();
    ASSERT_GT(index, 40);
    const QString id = entries->ids[index];
    const int top = placeOf(index).top();

    GetParam().change(entries->ids);
    list->setModel(entries->model());
    drainEvents();

    const int now = int(entries->ids.indexOf(id));
    ASSERT_TRUE(list->row(now));
    EXPECT_EQ(placeOf(now).top(), top) << "the entry at the top of the view stays there";
    // Every entry above the rows built was measured before, so the list knows where each row is.
    for (const int built : list->builtEntries()) {
        int expected = 0;
        for (int above = 0; above < built; ++above)
            expected += Entries::heightOf(entries->ids[above]) + spacing;
        EXPECT_EQ(rectIn(*list, list->row(built)).top(), expected) << entries->ids[built];
    }
}

INSTANTIATE_TEST_SUITE_P(
    LazyListTest, LazyListModelChange,
    testing::Values(Reorder{"moreAfterTheLast",
                            [](QStringList& ids) {
                                for (int number = 2000; number < 5000; ++number)
                                    ids.append("e" + QString::number(number));
                            }},
                    Reorder{"oneAboveTheViewGoes", [](QStringList& ids) { ids.removeAt(5); }},
                    Reorder{"oneAboveTheViewMovesFar", [](QStringList& ids) { ids.move(3, 38); }},
                    Reorder{"theFirstOnesInReverse",
                            [](QStringList& ids) { std::reverse(ids.begin(), ids.begin() + 40); }},
                    Reorder{"oneBelowTheViewGoes", [](QStringList& ids) { ids.removeAt(1500); }}),
    [](const testing::TestParamInfo<Reorder>& info) { return std::string(info.param.what); });

TEST_F(LazyListTest, ANewModelInTheSameOrderIsAskedOnlyTheKeysOfTheRowsNearTheView) {
    open(2000);
    scrollTo(3000);
    const size_t built = list->builtEntries().size();
    for (int number = 2000; number < 10000; ++number)
        entries->ids.append("e" + QString::number(number));
    entries->keysAsked = 0;
    list->setModel(entries->model());
    drainEvents();
    // The rows measured on the way down, and those built again, but none of the thousands beyond.
    EXPECT_LT(entries->keysAsked, 200) << built << " rows built";
}

TEST_F(LazyListTest, ANewModelAsksTheOldOneNothingOnceItsDataHasChanged) {
    // One row a turn, as on a busy machine.
    open(500, {.spacing = spacing, .turnBudget = std::chrono::milliseconds(0)});
    drainEvents();
    // The view moves to a row whose neighbours are not made yet, and the entries shrink before
    // the model that says so.
    ASSERT_TRUE(list->reveal(480));
    entries->ids = entries->ids.mid(0, 3);
    list->setModel(entries->model());
    drainEvents();
    EXPECT_EQ(list->count(), 3);
    EXPECT_EQ(visibleButtons(), 3);
}

TEST_F(LazyListTest, WhenItsEntryGoesTheFocusStaysInTheListOnTheNext) {
    open(50);
    const QString next = entries->ids[4];
    list->row(3)->setFocus(Qt::OtherFocusReason);
    entries->ids.removeAt(3);
    list->setModel(entries->model());
    drainEvents();
    ASSERT_TRUE(QApplication::focusWidget());
    EXPECT_EQ(QApplication::focusWidget()->accessibleName(), next);
}

TEST_F(LazyListTest, TabAndTheArrowsGoFromRowToRowAndScrollEachIntoView) {
    open(200);
    list->row(0)->setFocus(Qt::TabFocusReason);
    for (int step = 1; step <= 30; ++step) {
        window->press(Qt::Key_Tab);
        QWidget* focused = QApplication::focusWidget();
        ASSERT_TRUE(focused) << step;
        ASSERT_EQ(focused, list->row(step)) << step;
        EXPECT_TRUE(inView(focused)) << step;
    }
    EXPECT_FALSE(list->row(0)) << "far above the view";
    for (const int step : {29, 28, 27}) {
        window->press(Qt::Key_Backtab);
        EXPECT_EQ(QApplication::focusWidget(), list->row(step));
    }
    window->press(Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), list->row(28));
    EXPECT_TRUE(inView(list->row(28)));
}

TEST_F(LazyListTest, TheRowWithTheFocusStaysAsItScrollsAwayWithItsNeighbours) {
    open(400);
    list->row(5)->setFocus(Qt::OtherFocusReason);
    scrollTo(bar()->maximum());
    const std::vector<int> built = list->builtEntries();
    for (const int kept : {4, 5, 6})
        EXPECT_TRUE(std::ranges::count(built, kept)) << kept;
    EXPECT_FALSE(std::ranges::count(built, 7));
    EXPECT_FALSE(std::ranges::count(built, 200));
    EXPECT_TRUE(list->row(399));
    EXPECT_TRUE(list->row(5)->hasFocus());
}

TEST_F(LazyListTest, ARowIsAListItemNamedWithItsPlaceInTheList) {
    open(120);
    QAccessibleInterface* item =
        QAccessible::queryAccessibleInterface(list->row(2)->parentWidget());
    ASSERT_TRUE(item);
    EXPECT_EQ(item->role(), QAccessible::ListItem);
    EXPECT_EQ(item->text(QAccessible::Name), "Запись e2");
    EXPECT_EQ(item->text(QAccessible::Description), "3 из 120");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(list)->role(), QAccessible::List);

    for (int more = 120; more < 125; ++more)
        entries->ids.append("e" + QString::number(more));
    list->append(5);
    drainEvents();
    EXPECT_EQ(item->text(QAccessible::Description), "3 из 125");
}

TEST_F(LazyListTest, EntriesAddedAtEitherEndLeaveTheViewWhereItIs) {
    open(300);
    scrollTo(4000);
    const int index = firstInView();
    const int top = placeOf(index).top();
    QStringList older;
    for (int number = 300; number < 320; ++number)
        older.append("e" + QString::number(number));
    entries->ids = older + entries->ids;
    list->prepend(20);
    drainEvents();
    ASSERT_TRUE(list->row(index + 20));
    EXPECT_EQ(list->row(index + 20)->accessibleName(), entries->ids[index + 20]);
    EXPECT_EQ(placeOf(index + 20).top(), top);
    EXPECT_EQ(list->count(), 320);

    entries->ids.append("last");
    list->append(1);
    EXPECT_EQ(list->reveal(320)->accessibleName(), "last");
    // The rows between come in turns of the event loop, fewer a turn on a busy machine.
    EXPECT_TRUE(waitUntil([&] { return inView(list->row(320)); }));
}

TEST_F(LazyListTest, ARevealedRowStaysInTheViewWhileTheRowsAroundItComeInTurns) {
    // One row a turn, as on a busy machine: the rows between the view and the one revealed are
    // taller or shorter than the list guessed until they are built.
    open(300, {.spacing = spacing, .turnBudget = std::chrono::milliseconds(0)});
    scrollTo(4000);
    for (const int target : {299, 40, 200}) {
        SCOPED_TRACE(target);
        ASSERT_TRUE(list->reveal(target));
        drainEvents();
        EXPECT_TRUE(inView(list->row(target)));
    }
    // Once the user moves the view, the list leaves it where the user put it.
    list->reveal(299);
    scrollTo(0);
    EXPECT_EQ(bar()->value(), 0);
}

TEST_F(LazyListTest, EntriesCutFromTheEndLeaveTheRowsBeforeAndTheFocusInTheList) {
    open(60);
    const QPointer<QWidget> kept = list->row(2);
    const QPointer<QWidget> gone = list->row(5);
    ASSERT_TRUE(kept && gone);
    gone->setFocus(Qt::OtherFocusReason);
    entries->ids = entries->ids.mid(0, 4);
    list->truncate(4);
    drainEvents();

    EXPECT_EQ(list->count(), 4);
    EXPECT_EQ(list->builtEntries(), std::vector<int>({0, 1, 2, 3}));
    EXPECT_EQ(list->row(2), kept) << "the rows that stay are not made anew";
    EXPECT_EQ(kept->parentWidget()->accessibleDescription(), "3 из 4");
    ASSERT_TRUE(QApplication::focusWidget());
    EXPECT_EQ(QApplication::focusWidget()->accessibleName(), "e3") << "on the last that stays";
    EXPECT_EQ(list->height(), placeOf(3).bottom() - placeOf(0).top() + 1);
}

TEST_F(LazyListTest, ARowFollowsItsContentAsItGrows) {
    open(40);
    const int below = placeOf(3).top();
    list->row(2)->setFixedHeight(Entries::heightOf(entries->ids[2]) + 60);
    drainEvents();
    EXPECT_EQ(placeOf(3).top(), below + 60);
}

} // namespace
} // namespace veltram::engine

// The discussion tab over rooms that a refresh replaces: the comments newest first, as many as are
// shown, each once, and the rows of those that stay kept as they were.

#include "coach/coach_discussion.h"
#include "engine/ui/buttons.h"
#include "engine/ui/lazy_list.h"
#include "engine/ui/text.h"
#include "tests/support/await.h"
#include "tests/support/themed.h"
#include "widgets/page_layout.h"
#include "widgets/selectable_text.h"

namespace veltram::test {
namespace {

using namespace engine;

// A higher number means a later comment, and multiples of 3 come from the athlete: comment 3 is
// the athlete's, created at 11:00.
CoachComment commentOf(int number) {
    return {.id = "comment-" + QString::number(number),
            .role = number % 3 == 0 ? CoachRole::athlete : CoachRole::coach,
            .text = "Сообщение " + QString::number(number),
            .created =
                Instant::fromLocal(QDate(2025, 3, 1), QTime(8, 0)) + std::chrono::hours(number)};
}

/// The comments `first` to `last`, oldest first, as the service sends them.
CoachRoom roomOf(int first, int last) {
    // The revision is the last number, so two rooms that end alike share it even if their comments
    // differ.
    CoachRoom room{.id = "room", .role = CoachRole::athlete, .name = "Ирина", .revision = last};
    for (int number = first; number <= last; ++number)
        room.comments.append(commentOf(number));
    return room;
}

/// What the discussion lists of `room` with `shown` comments shown: the newest first.
QStringList expected(const CoachRoom& room, int shown) {
    // Stops at whichever ends first: 20 comments with 15 shown give 20 down to 6, and with 30
    // shown they give all 20.
    QStringList lines;
    for (auto comment = room.comments.crbegin();
         comment != room.comments.crend() && lines.size() < shown; ++comment)
        lines.append(CoachDiscussion::author(room, *comment) + ": " + comment->text);
    return lines;
}

class CoachDiscussionTest : public testing::Test {
protected:
    void open(const CoachRoom& room) {
        discussion = new CoachDiscussion(
            room, &composer, [] {}, false);
        window = std::make_unique<TestWindow>(new PageLayout(discussion), QSize(600, 700));
        drainEvents();
        list = discussion->findChild<LazyList*>("coachComments");
        ASSERT_TRUE(list);
    }

    // Requires the button to be visible, so a case may press just as often as there are earlier
    // comments left.
    void showEarlier() {
        auto* more = discussion->findChild<Button*>("coachEarlierComments");
        ASSERT_TRUE(more && more->isVisible());
        more->click();
        drainEvents();
    }

    // The button is looked up even when nothing earlier is left, so the discussion must hide it
    // and not delete it.
    bool moreShown() const {
        return discussion->findChild<QWidget*>("coachEarlierComments")->isVisible();
    }

    /// The author and text of every comment listed, each brought into view in turn.
    QStringList listed() const {
        QStringList lines;
        for (int index = 0; index < list->count(); ++index) {
            QWidget* row = list->reveal(index);
            if (!row) {
                // The placeholder keeps the later lines at their index, so a failed comparison
                // points at the missing row.
                lines.append("(no row)");
                continue;
            }
            lines.append(row->findChild<Text*>("coachCommentAuthor")->text() + ": "
                         + row->findChild<SelectableText*>("coachCommentText")->text());
        }
        return lines;
    }

    // The discussion holds a pointer to the composer. Declared before the window, it is destroyed
    // after it.
    CoachComposer composer;
    CoachDiscussion* discussion = nullptr;
    std::unique_ptr<TestWindow> window;
    LazyList* list = nullptr;
};

struct RefreshCase {
    const char* name;
    /// The room's comments before, from the first to the last.
    std::pair<int, int> before;
    /// Presses of "Показать предыдущие" before the refresh.
    int presses;
    /// The comments of the room that the refresh brings.
    std::pair<int, int> after;
    /// What else changed in it.
    std::function<void(CoachRoom&)> change;
    /// Whether the newest comment shown before keeps its row.
    bool rowKept;
};

class CoachDiscussionRefresh : public CoachDiscussionTest,
                               public testing::WithParamInterface<RefreshCase> {};

TEST_P(CoachDiscussionRefresh, ListsTheNewestEachOnceAndKeepsTheRowsThatStay) {
    const RefreshCase& given = GetParam();
    const CoachRoom before = roomOf(given.before.first, given.before.second);
    open(before);
    for (int press = 0; press < given.presses; ++press)
        showEarlier();
    // This may exceed the room: one press on 20 comments gives 30, and the discussion has to
    // report 30 although it lists 20.
    const int shown = CoachDiscussion::pageSize * (1 + given.presses);
    ASSERT_EQ(listed(), expected(before, shown));
    // Listing has walked to the far end, so the top is brought back into view before its row is
    // taken.
    list->reveal(0);
    drainEvents();
    const QPointer<QWidget> newest = list->row(0);
    ASSERT_TRUE(newest);

    CoachRoom after = roomOf(given.after.first, given.after.second);
    if (given.change)
        given.change(after);
    discussion->setRoom(after);
    drainEvents();

    // The list runs newest first, so new comments push the old top row down by their number: from
    // 40 to 42 it moves from index 0 to 2.
    const int newer = given.after.second - given.before.second;
    // A deleted row turns the QPointer null, which counts as not kept.
    EXPECT_EQ(given.rowKept, newest && newest == list->row(newer));
    EXPECT_EQ(discussion->shown(), shown) << "a refresh shows as many as before";
    EXPECT_EQ(listed(), expected(after, shown));
    EXPECT_EQ(moreShown(), after.comments.size() > shown);
}

// With 15 shown, 20 newer comments push the old top row out of the list. Changing or removing a
// shown comment gives up that row too, even where its own comment is untouched: index 17 is
// comment 18, index 15 is comment 16, and the row watched is that of comment 20. A new name does
// the same, because it is part of the author line. In "TheNewestShownWent" both rooms have
// revision 20, so the removal must be noticed from the comments. The case names become test names,
// which must be free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Rooms, CoachDiscussionRefresh,
    testing::Values(RefreshCase{"TwoNewerAfterAPress", {1, 40}, 1, {1, 42}, {}, true},
                    RefreshCase{"NothingNew", {1, 40}, 2, {1, 40}, {}, true},
                    RefreshCase{"NewerWhileTheOldestGo", {1, 20}, 1, {3, 25}, {}, true},
                    RefreshCase{"MoreNewerThanShown", {1, 20}, 0, {1, 40}, {}, false},
                    RefreshCase{"ATextShownChanged",
                                {1, 20},
                                0,
                                {1, 21},
                                [](CoachRoom& room) { room.comments[17].text = "Исправлено"; },
                                false},
                    RefreshCase{"ACommentShownWent",
                                {1, 20},
                                0,
                                {1, 21},
                                [](CoachRoom& room) { room.comments.removeAt(15); },
                                false},
                    RefreshCase{"TheNewestShownWent",
                                {1, 20},
                                0,
                                {1, 20},
                                [](CoachRoom& room) { room.comments.removeLast(); },
                                false},
                    RefreshCase{"TheOtherParticipantRenamed",
                                {1, 20},
                                0,
                                {1, 21},
                                [](CoachRoom& room) { room.name = "Ирина Петровна"; },
                                false}),
    [](const testing::TestParamInfo<RefreshCase>& info) { return std::string(info.param.name); });

TEST_F(CoachDiscussionTest, ARowThatStaysKeepsTheFocusThroughARefresh) {
    open(roomOf(1, 30));
    list->reveal(2);
    auto* text = list->row(2)->findChild<SelectableText*>("coachCommentText");
    ASSERT_TRUE(text);
    text->setFocus(Qt::TabFocusReason);
    drainEvents();
    ASSERT_TRUE(text->hasFocus());

    // One newer comment moves the focused row from index 2 to 3. Building the row anew would drop
    // the focus.
    discussion->setRoom(roomOf(1, 31));
    drainEvents();

    // The same widget is expected at the new index, not an equal copy.
    ASSERT_EQ(list->row(3)->findChild<SelectableText*>("coachCommentText"), text);
    EXPECT_TRUE(text->hasFocus());
    // A kept row must still have its position updated: index 3 is read out as 4, out of the 15
    // comments listed and not the 31 in the room.
    EXPECT_EQ(list->row(3)->parentWidget()->accessibleDescription(), "4 из 15");
}

} // namespace
} // namespace veltram::test

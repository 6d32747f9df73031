// What a receipt recognises in a room read after a change whose answer was lost.

#include "coach/coach_receipt.h"
#include "tests/support/testing.h"

namespace veltram::test {
namespace {

CoachComment comment(const QString& id, CoachRole role, const QString& text) {
    return {.id = id, .role = role, .text = text, .created = Instant(std::chrono::seconds(0))};
}

CoachTask task(const QString& id, const QString& title, bool done = false) {
    return {.id = id, .title = title, .date = QDate(2026, 12, 21), .done = done};
}

CoachReport report(QDate start) {
    return {.start = start, .end = start.addDays(6), .food = CoachFood{2100, 5}};
}

/// The room as the athlete saw it before sending.
CoachRoom before() {
    return {.id = "r1",
            .role = CoachRole::athlete,
            .name = "Тренер",
            .revision = 4,
            .tasks = {task("t1", "Ноги"), task("t2", "Спина")},
            .comments = {comment("c1", CoachRole::athlete, "Привет")},
            .reports = {report(QDate(2026, 12, 14))}};
}

CoachRoom later(std::function<void(CoachRoom&)> change, qint64 revision = 5) {
    CoachRoom room = before();
    room.revision = revision;
    change(room);
    return room;
}

Json withoutId(const CoachTask& sent) {
    Json written = sent.toJson();
    written.erase("id");
    return written;
}

TEST(CoachReceipt, RemembersTheRoomAndThePriorIdsOfItsAction) {
    const CoachReceipt posted(before(), "comment", {{"text", "Привет"}});
    EXPECT_EQ(posted.revision(), 4);
    EXPECT_EQ(posted.roomId(), "r1");
    EXPECT_EQ(posted.role(), CoachRole::athlete);
    EXPECT_EQ(posted.priorIds(), QSet<QString>({"c1"}));
    EXPECT_EQ(CoachReceipt(before(), "task", {}).priorIds(), QSet<QString>({"t1", "t2"}));
    EXPECT_TRUE(CoachReceipt(before(), "check", {}).priorIds().isEmpty());
}

TEST(CoachReceipt, ObservesOnlyALaterStateOfTheSameRoomInTheSameRole) {
    const CoachReceipt receipt(before(), "comment", {{"text", "Как дела?"}});
    const auto shows = [](CoachRoom& room) {
        room.comments.append(comment("c2", CoachRole::athlete, "Как дела?"));
    };
    EXPECT_TRUE(receipt.observed(later(shows)));
    EXPECT_FALSE(receipt.observed(later(shows, 4))) << "the same revision";
    EXPECT_FALSE(receipt.observed(later(shows, 3))) << "an older revision";
    EXPECT_FALSE(receipt.observed(later([&](CoachRoom& room) {
        shows(room);
        room.id = "r2";
    })));
    EXPECT_FALSE(receipt.observed(later([&](CoachRoom& room) {
        shows(room);
        room.role = CoachRole::coach;
    })));
}

struct Observation {
    const char* name;
    QString action;
    Json payload;
    std::function<void(CoachRoom&)> change;
    bool observed;
};

class CoachReceiptCases : public testing::TestWithParam<Observation> {};

TEST_P(CoachReceiptCases, TellWhetherTheRoomShowsTheChange) {
    const Observation& c = GetParam();
    const CoachReceipt receipt(before(), c.action, c.payload);
    EXPECT_EQ(receipt.observed(later(c.change)), c.observed);
}

INSTANTIATE_TEST_SUITE_P(
    Actions, CoachReceiptCases,
    testing::Values(
        Observation{
            "OldCommentWithTheText", "comment", {{"text", "Привет"}}, [](CoachRoom&) {}, false},
        Observation{"NewCommentOfTheOtherParticipant",
                    "comment",
                    {{"text", "Привет"}},
                    [](CoachRoom& room) {
                        room.comments.append(comment("c2", CoachRole::coach, "Привет"));
                    },
                    false},
        Observation{"NewOwnComment",
                    "comment",
                    {{"text", "Привет"}},
                    [](CoachRoom& room) {
                        room.comments.append(comment("c2", CoachRole::athlete, "Привет"));
                    },
                    true},
        Observation{"NewTaskLikeAnOldOne",
                    "task",
                    {{"task", withoutId(task({}, "Ноги"))}},
                    [](CoachRoom&) {},
                    false},
        Observation{"NewTaskUnderANewId",
                    "task",
                    {{"task", withoutId(task({}, "Жим"))}},
                    [](CoachRoom& room) { room.tasks.append(task("t3", "Жим")); },
                    true},
        Observation{"EditedTaskWithItsWholeForm",
                    "task",
                    {{"task", task("t1", "Ноги и ягодицы").toJson()}},
                    [](CoachRoom& room) { room.tasks[0].title = "Ноги и ягодицы"; },
                    true},
        Observation{"EditOverwrittenByALaterOne",
                    "task",
                    {{"task", task("t1", "Ноги и ягодицы").toJson()}},
                    [](CoachRoom& room) { room.tasks[0].title = "Только ноги"; },
                    false},
        Observation{"CheckInTheRequestedState",
                    "check",
                    {{"taskId", "t2"}, {"done", true}},
                    [](CoachRoom& room) { room.tasks[1].done = true; },
                    true},
        Observation{"CheckOfARemovedTask",
                    "check",
                    {{"taskId", "t2"}, {"done", true}},
                    [](CoachRoom& room) { room.tasks.removeAt(1); },
                    false},
        Observation{"RemovedTask",
                    "removeTask",
                    {{"taskId", "t1"}},
                    [](CoachRoom& room) { room.tasks.removeAt(0); },
                    true},
        Observation{"TaskStillThere", "removeTask", {{"taskId", "t1"}}, [](CoachRoom&) {}, false},
        Observation{"SentReport",
                    "report",
                    {{"report", report(QDate(2026, 12, 21)).toJson()}},
                    [](CoachRoom& room) { room.reports.append(report(QDate(2026, 12, 21))); },
                    true},
        Observation{"RemovedReport",
                    "removeReport",
                    {{"start", "2026-12-14"}},
                    [](CoachRoom& room) { room.reports.clear(); },
                    true},
        Observation{"ReportStillThere",
                    "removeReport",
                    {{"start", "2026-12-14"}},
                    [](CoachRoom&) {},
                    false},
        Observation{"Leave", "leave", Json::object(), [](CoachRoom&) {}, false}),
    [](const testing::TestParamInfo<Observation>& info) { return std::string(info.param.name); });

TEST(CoachReceipt, SameRequestComparesTheWrittenText) {
    const CoachReceipt receipt(before(), "check", {{"taskId", "t1"}, {"done", true}});
    EXPECT_TRUE(receipt.sameRequest({{"taskId", "t1"}, {"done", true}}));
    EXPECT_FALSE(receipt.sameRequest({{"taskId", "t1"}, {"done", false}}));
    EXPECT_FALSE(receipt.sameRequest({{"done", true}, {"taskId", "t1"}})) << "another key order";
    const CoachReceipt weight(before(), "report", {{"kg", 80.0}});
    EXPECT_FALSE(weight.sameRequest({{"kg", 80}})) << "another number form";
}

} // namespace
} // namespace veltram::test

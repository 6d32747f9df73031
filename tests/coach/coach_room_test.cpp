// The room page, and the cabinet around it, against the demonstration service: a coach and an
// athlete on two clients, with answers that the service loses after it applied the change.

#include "coach/coach_cabinet.h"
#include "coach/coach_components.h"
#include "coach/coach_discussion.h"
#include "coach/coach_room_page.h"
#include "engine/ui/lazy_list.h"
#include "engine/ui/lifecycle.h"
#include "engine/ui/plain_text_field.h"
#include "tests/coach/demo_sign_in.h"
#include "tests/support/demo/demo_service.h"
#include "tests/support/fake_secure_store.h"
#include "tests/support/fake_timers.h"
#include "tests/support/widgets.h"
#include "tests/support/window_fixture.h"
#include "widgets/selectable_text.h"

#include <QScrollArea>
#include <QTest>

namespace veltram::test {
namespace {

using namespace engine;
using namespace std::chrono_literals;
using LostAnswer = CoachService::LostAnswer;

class CoachRoomTest : public WindowFixture {
protected:
    void SetUp() override {
        signInAsCoach(coachClient);
        signInAsAthlete(athleteClient);
        coach.emplace(coachClient);
        athlete.emplace(athleteClient);
        ASSERT_TRUE(coach->valid() && athlete->valid());
        const CoachRoom joined = await(athlete->join(await(coach->invite()).code));
        roomId = joined.id;
        Lifecycle::instance().report(LifecycleState::resumed);
    }

    void TearDown() override {
        WindowFixture::TearDown();
        demo.service().dropConnections();
    }

    /// Opens the athlete's page of the room over a home page.
    void openRoom(const CoachApi& api, CoachRole role = CoachRole::athlete) {
        openPage(keyed("home"));
        const CoachRoom room = await(api.open(roomId, role));
        closed = showCoachRoom(visible("home"), api, room);
        settle();
        page = qobject_cast<CoachRoomPage*>(visible("coachRoom"));
        ASSERT_TRUE(page);
    }

    void discussion() {
        click(visible("coachRoomTabs")->findChild<QWidget*>("coachTab-2"));
        settle();
        ASSERT_TRUE(visible("coachDiscussion"));
    }

    QPlainTextEdit* message() const {
        auto* field = qobject_cast<PlainTextField*>(visible("coachMessage"));
        return field ? field->editor() : nullptr;
    }

    void type(const QString& text) const { message()->setPlainText(text); }

    void postAndWait() {
        click(visible("coachPost"));
        ASSERT_TRUE(waitUntil([this] { return !page || !page->busy(); }));
        settle();
    }

    CoachService& service() { return demo.coachService(); }

    /// Scrolls the page until `widget` is in view.
    /// Scrolls the widget of `key` into view and finds it again: the page may have been built
    /// anew meanwhile (a quiet refresh), and the widget found first gone with it.
    QWidget* reveal(const QString& key) const {
        QWidget* widget = visible(key);
        for (QWidget* above = widget ? widget->parentWidget() : nullptr; above;
             above = above->parentWidget()) {
            if (auto* area = qobject_cast<QScrollArea*>(above)) {
                area->ensureWidgetVisible(widget);
                break;
            }
        }
        settle();
        return visible(key);
    }

    /// The room as the coach reads it from the service.
    QStringList textsOnTheService() const {
        QStringList texts;
        for (const CoachComment& comment : await(coach->open(roomId, CoachRole::coach)).comments)
            texts.append(comment.text);
        return texts;
    }

    ScopedFakeSecureStore store;
    ScopedFakeTimers timers;
    DemoService demo{{}};
    AppBackend coachClient{demo.service().endpoint()};
    AppBackend athleteClient{demo.service().endpoint()};
    std::optional<CoachApi> coach;
    std::optional<CoachApi> athlete;
    QString roomId;
    QPointer<CoachRoomPage> page;
    std::optional<Task<std::optional<QString>>> closed;
};

class CoachLostAnswerTest : public CoachRoomTest, public testing::WithParamInterface<LostAnswer> {};

TEST_P(CoachLostAnswerTest, AnAppliedCommentIsRecognisedAndNotPostedTwice) {
    openRoom(*athlete);
    discussion();
    type("  Сделал все подходы  ");
    service().loseNextAnswer("comment", GetParam());
    const int opens = service().requests("open");
    postAndWait();

    EXPECT_EQ(service().requests("open"), opens + 1) << "the room is read again once";
    EXPECT_EQ(textsOnTheService(), QStringList({"Сделал все подходы"}));
    EXPECT_EQ(page->room().comments.size(), 1);
    EXPECT_EQ(page->receipt("comment"), nullptr);
    EXPECT_TRUE(message()->toPlainText().isEmpty()) << "the message went";
    EXPECT_EQ(snackBar(), QString()) << "no notice for a change that was applied";
    EXPECT_FALSE(page->error());
}

std::string lossName(const testing::TestParamInfo<LostAnswer>& info) {
    constexpr std::array names = {"Connection", "Conflict", "ServerError", "Unreadable"};
    return names[std::size_t(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Outcomes, CoachLostAnswerTest,
                         testing::Values(LostAnswer::connection, LostAnswer::conflict,
                                         LostAnswer::serverError, LostAnswer::unreadable),
                         lossName);

TEST_F(CoachRoomTest, ARefusedCommentIsNeitherReadAgainNorKept) {
    openRoom(*athlete);
    discussion();
    for (const auto& [status, notice] : std::initializer_list<std::pair<int, QString>>{
             {429, "Слишком много запросов. Повторите через минуту"},
             {413, "Слишком много данных. Сократите запись и повторите"}}) {
        type("Вопрос по плану");
        service().refuseNext("comment", status);
        const int opens = service().requests("open");
        postAndWait();
        EXPECT_EQ(snackBar(), notice) << status;
        EXPECT_EQ(service().requests("open"), opens) << status;
        EXPECT_EQ(page->receipt("comment"), nullptr) << status;
        EXPECT_EQ(message()->toPlainText(), "Вопрос по плану") << "the message stays";
    }
    EXPECT_TRUE(textsOnTheService().isEmpty());
}

TEST_F(CoachRoomTest, TwoAccountsPostingAtOnceEachPostOnce) {
    openRoom(*athlete);
    const CoachRoom seen = await(coach->open(roomId, CoachRole::coach));
    Json fromCoach = {{"text", "Как прошла неделя?"}};
    const Task<CoachRoom> coachPost = coach->update(seen, "comment", fromCoach);
    Json fromAthlete = {{"text", "Всё по плану"}};
    const Task<bool> athletePost = page->send("comment", fromAthlete);
    bool coachFirst = true;
    try {
        await(coachPost);
    } catch (const ApiException& late) {
        EXPECT_EQ(late.statusCode(), 409);
        coachFirst = false;
    }
    const bool athleteFirst = await(athletePost);
    EXPECT_NE(coachFirst, athleteFirst) << "one of the two came first";
    if (!athleteFirst) {
        // The athlete saw the room move on, read it again and sends once more.
        EXPECT_EQ(snackBar(), "Данные обновились. Проверьте результат перед повторной отправкой");
        EXPECT_THAT(page->room().comments, testing::SizeIs(1)) << "the room read again";
        EXPECT_TRUE(await(page->send("comment", fromAthlete)));
    }
    if (!coachFirst)
        await(coach->update(await(coach->open(roomId, CoachRole::coach)), "comment", fromCoach));
    QStringList texts = textsOnTheService();
    texts.sort();
    EXPECT_EQ(texts, QStringList({"Всё по плану", "Как прошла неделя?"}));
    timers->advance(40s);
    EXPECT_TRUE(waitUntil([this] { return page->room().comments.size() == 2; }));
}

TEST_F(CoachRoomTest, ARetryAfterALostAnswerAndAFailedReadIsNotSentAgain) {
    openRoom(*athlete);
    discussion();
    type("Болит колено");
    service().loseNextAnswer("comment", LostAnswer::connection);
    service().refuseNext("open", 503);
    postAndWait();
    EXPECT_FALSE(snackBar().isEmpty()) << "the first failure's wording";
    ASSERT_TRUE(page->receipt("comment"));
    EXPECT_EQ(page->error(), "Кабинет временно недоступен. Попробуйте позже");
    EXPECT_EQ(message()->toPlainText(), "Болит колено");

    timers->advance(40s);
    ASSERT_TRUE(waitUntil([this] { return page->room().comments.size() == 1; }));
    EXPECT_FALSE(page->error()) << "the poll brought the room";
    const int comments = service().requests("comment");
    postAndWait();
    EXPECT_EQ(service().requests("comment"), comments) << "the room already shows it";
    EXPECT_TRUE(message()->toPlainText().isEmpty());
    EXPECT_EQ(textsOnTheService(), QStringList({"Болит колено"}));
}

TEST_F(CoachRoomTest, AnotherTextAfterAnUnknownOutcomeIsANewComment) {
    openRoom(*athlete);
    discussion();
    type("Болит колено");
    service().loseNextAnswer("comment", LostAnswer::connection);
    service().refuseNext("open", 503);
    postAndWait();
    timers->advance(40s);
    ASSERT_TRUE(waitUntil([this] { return page->room().comments.size() == 1; }));
    type("Болит левое колено");
    postAndWait();
    EXPECT_EQ(textsOnTheService(), QStringList({"Болит колено", "Болит левое колено"}));
    EXPECT_EQ(page->receipt("comment"), nullptr);
}

TEST_F(CoachRoomTest, APollReadsTheRoomOnlyWhenItsRevisionMoved) {
    openRoom(*athlete);
    const int opens = service().requests("open");
    timers->advance(40s);
    ASSERT_TRUE(waitUntil([this] { return service().requests("list") >= 1; }));
    drainEvents();
    settle();
    EXPECT_EQ(service().requests("open"), opens) << "an unchanged revision";

    const CoachRoom seen = await(coach->open(roomId, CoachRole::coach));
    await(coach->update(seen, "comment", {{"text", "Новое задание"}}));
    timers->advance(40s);
    ASSERT_TRUE(waitUntil([this] { return page->room().comments.size() == 1; }));

    pushPage(keyed("above"));
    settle();
    const int lists = service().requests("list");
    timers->advance(40s);
    settle();
    Lifecycle::instance().report(LifecycleState::hidden);
    Lifecycle::instance().report(LifecycleState::resumed);
    settle();
    EXPECT_EQ(service().requests("list"), lists) << "covered by another page";
}

TEST_F(CoachRoomTest, ARoomThatLeftTheListClosesThePage) {
    openRoom(*athlete);
    const CoachRoom seen = await(coach->open(roomId, CoachRole::coach));
    await(coach->leave(seen));
    Lifecycle::instance().report(LifecycleState::hidden);
    Lifecycle::instance().report(LifecycleState::resumed);
    ASSERT_TRUE(waitUntil([this] { return closed->isDone(); }));
    EXPECT_EQ(closed->result(), "Совместная работа завершена");
    EXPECT_TRUE(visible("home"));
}

TEST_F(CoachRoomTest, ARefusalOfAccessClosesThePageWithoutANotice) {
    openRoom(*athlete);
    service().refuseNext("comment", 403);
    Json payload = {{"text", "Привет"}};
    EXPECT_FALSE(await(page->send("comment", payload)));
    settle();
    ASSERT_TRUE(closed->isDone());
    EXPECT_EQ(closed->result(), "Этот кабинет больше недоступен");
    EXPECT_EQ(snackBar(), QString());
}

TEST_F(CoachRoomTest, LeavingAfterTheQuestionEndsTheRoomForBoth) {
    openRoom(*coach, CoachRole::coach);
    click(visible("coachRoomMenu"));
    settle();
    click(visible("coachLeave"));
    settle();
    ASSERT_TRUE(visible("coachConfirm"));
    click(visible("coachConfirm"));
    ASSERT_TRUE(waitUntil([this] { return closed->isDone(); }));
    EXPECT_EQ(closed->result(), "Совместная работа завершена");
    EXPECT_TRUE(await(athlete->list()).links.isEmpty());
}

TEST_F(CoachRoomTest, TheCoachEndsARoomTooLargeToReadFromTheRoster) {
    // A room kept from before the service bounded what a task holds.
    Json state = service().state();
    Json task = CoachTask{.title = "Ноги",
                          .description = QString(4'500'000, u'о'),
                          .date = QDate(2026, 12, 30)}
                    .toJson();
    task["id"] = "oversized";
    task["done"] = false;
    for (Json& room : state["rooms"])
        room["tasks"].push_back(task);
    service().restore(state);

    openPage(keyed("home"));
    QPointer<CoachCabinet> cabinet;
    pushPage([&](QWidget*) { return cabinet = new CoachCabinet(*coach); }, "coach");
    const auto idle = [&] { return cabinet && !cabinet->busy() && cabinet->list().has_value(); };
    ASSERT_TRUE(waitUntil(idle));
    settle();
    click(visible("athlete-" + roomId));
    ASSERT_TRUE(waitUntil([&] { return snackBar() == "Ответ сервера слишком большой"; }));
    EXPECT_EQ(navigator().topRoute()->name(), "coach");

    // Declined, nothing is sent.
    ASSERT_TRUE(waitUntil(idle));
    EXPECT_EQ(visible("leaveAthlete-" + roomId)->accessibleName(), "Завершить работу с demo");
    click(reveal("leaveAthlete-" + roomId));
    settle();
    ASSERT_TRUE(visible("coachConfirm"));
    press(Qt::Key_Escape);
    settle();
    EXPECT_EQ(service().requests("leave"), 0);

    // The declined dialog may still be on its way out.
    ASSERT_TRUE(waitUntil([&] { return idle() && visible("leaveAthlete-" + roomId); }));
    click(reveal("leaveAthlete-" + roomId));
    ASSERT_TRUE(waitUntil([&] { return visible("coachConfirm") != nullptr; }));
    click(visible("coachConfirm"));
    ASSERT_TRUE(waitUntil([&] { return service().requests("leave") == 1 && idle(); }));
    settle();
    EXPECT_TRUE(cabinet->list()->links.isEmpty()) << "the leaving named the room's revision";
    EXPECT_FALSE(visible("athlete-" + roomId));
    EXPECT_TRUE(visible("firstAthlete"));
    EXPECT_TRUE(await(athlete->list()).links.isEmpty());
}

TEST_F(CoachRoomTest, ASecondSendWhileBusyAnswersFalseAndTabsStay) {
    openRoom(*athlete);
    discussion();
    type("Черновик");
    Json first = {{"text", "Первое"}};
    const Task<bool> running = page->send("comment", first);
    EXPECT_TRUE(page->busy());
    const int comments = service().requests("comment");
    Json second = {{"text", "Второе"}};
    EXPECT_FALSE(await(page->send("comment", second)));
    page->selectTab(CoachRoomPage::Tab::plan);
    EXPECT_EQ(page->tab(), CoachRoomPage::Tab::discussion) << "no tab change while busy";
    EXPECT_TRUE(await(running));
    EXPECT_EQ(service().requests("comment"), comments + 1);

    page->selectTab(CoachRoomPage::Tab::plan);
    settle();
    EXPECT_TRUE(visible("coachPlan"));
    discussion();
    EXPECT_EQ(message()->toPlainText(), "Черновик") << "the message survives the tabs";
}

TEST_F(CoachRoomTest, AMessageEditedWhileItWasSentStays) {
    openRoom(*athlete);
    discussion();
    type("Сделал");
    const Task<> posting = page->post();
    ASSERT_TRUE(page->busy());
    EXPECT_TRUE(message()->isReadOnly()) << "read-only while sending";
    qobject_cast<PlainTextField*>(visible("coachMessage"))->setText("Сделал всё");
    await(posting);
    settle();
    EXPECT_EQ(message()->toPlainText(), "Сделал всё");
    EXPECT_FALSE(message()->isReadOnly());
    EXPECT_EQ(textsOnTheService(), QStringList({"Сделал"}));
}

TEST_F(CoachRoomTest, TheDiscussionShowsFifteenAtATimeNewestFirst) {
    CoachRoom room = await(coach->open(roomId, CoachRole::coach));
    for (int i = 1; i <= 16; ++i) {
        Json payload = {{"text", "Сообщение " + QString::number(i)}};
        room = await(coach->update(room, "comment", payload));
    }
    openRoom(*athlete);
    discussion();
    auto* list = visible("coachDiscussion")->findChild<LazyList*>("coachComments");
    ASSERT_TRUE(list);
    // Only the comments near the view are made: each is brought into it in turn.
    const auto reached = [list] {
        QStringList texts;
        for (int index = 0; index < list->count(); ++index) {
            QWidget* row = list->reveal(index);
            texts.append(row ? row->findChild<SelectableText*>("coachCommentText")->text()
                             : QString());
        }
        return texts;
    };
    QStringList texts = reached();
    ASSERT_THAT(texts, testing::SizeIs(15));
    EXPECT_EQ(texts.front(), "Сообщение 16");
    EXPECT_EQ(texts.back(), "Сообщение 2");
    const QPointer<QWidget> last = list->row(14);
    ASSERT_TRUE(visible("coachEarlierComments"));
    click(reveal("coachEarlierComments"));
    settle();
    EXPECT_TRUE(last) << "the comments shown stay as they were";
    texts = reached();
    EXPECT_THAT(texts, testing::SizeIs(16));
    EXPECT_EQ(texts.back(), "Сообщение 1");
    EXPECT_FALSE(visible("coachEarlierComments"));
}

TEST_F(CoachRoomTest, TheMessageStopsAtTwelveHundredCharacters) {
    openRoom(*athlete);
    discussion();
    type(QString(1200, u'а'));
    message()->setFocus();
    message()->moveCursor(QTextCursor::End);
    QTest::keyClicks(message(), "b");
    EXPECT_EQ(message()->toPlainText().size(), 1200);
    EXPECT_TRUE(visible("coachPost")->isEnabled());
    type("   ");
    settle();
    EXPECT_FALSE(visible("coachPost")->isEnabled()) << "nothing to send after trimming";
}

} // namespace
} // namespace veltram::test

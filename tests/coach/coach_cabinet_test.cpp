/*
 * Checks the coach cabinet from the outside: a fake service answers its requests, widgets are
 * found by key and clicked, and the shown texts and recorded requests are compared. A test sets
 * what the service will answer, then opens a page or clicks, then settles so that the answer
 * reaches the widgets. Polling is exercised by advancing fake timers instead of waiting. The
 * application lifecycle is a shared singleton, so the fixture sets it before a test and resets it
 * afterwards. The later tests look at notices, tabs, the roster, the avatar and the invitation
 * text.
 */
#include "coach/coach_cabinet.h"
#include "coach/coach_components.h"
#include "coach/coach_invitations.h"
#include "engine/ui/icons.h"
#include "engine/ui/lifecycle.h"
#include "engine/ui/text.h"
#include "tests/support/fake_clipboard.h"
#include "tests/support/fake_secure_store.h"
#include "tests/support/fake_timers.h"
#include "tests/support/fake_transport.h"
#include "tests/support/widgets.h"
#include "tests/support/window_fixture.h"

#include <QLineEdit>
#include <QTest>

namespace veltram::test {
namespace {

using namespace engine;
using namespace std::chrono_literals;

// The role is that of the signed-in account, and the name is that of the other person. The default
// counts read as 2 of 5 tasks done and 1 late.
Json link(const QString& id, const QString& role, const QString& name, qint64 tasks = 5,
          qint64 done = 2, qint64 late = 1) {
    // The leaving test expects this revision, 2, to come back in the request.
    return {{"id", id},      {"role", role},          {"name", name},
            {"revision", 2}, {"updated", 1767000000}, {"tasks", tasks},
            {"done", done},  {"late", late},          {"lastActor", "coach"}};
}

// A null invite stands for a coach without an open invitation; the cabinet then offers the button
// that creates one.
Json listAnswer(Json links, Json invite = nullptr) {
    return {{"links", std::move(links)}, {"invite", std::move(invite)}};
}

/// A room just joined, with nothing in it yet.
Json emptyRoom(const QString& role) {
    // The role decides how a join ends: with "athlete" the room opens, with "coach" the cabinet
    // reports an error and stays where it is.
    return {{"id", "r1"},
            {"role", role},
            {"name", "Борис"},
            {"revision", 1},
            {"updated", 1767000000},
            {"tasks", Json::array()},
            {"comments", Json::array()},
            {"reports", Json::array()}};
}

// A null or different widget gives "(no text)", because qobject_cast returns null for both. A
// missing label then shows up as a failed comparison instead of a crash.
QString textOf(QWidget* widget) {
    auto* text = qobject_cast<Text*>(widget);
    return text ? text->text() : QString("(no text)");
}

class CoachCabinetTest : public WindowFixture {
protected:
    // Polling depends on the lifecycle state, so the app is put in the foreground before a cabinet
    // exists.
    CoachCabinetTest() {
        backend.signIn("anna");
        Lifecycle::instance().report(LifecycleState::resumed);
    }
    // The singleton outlives the fixture. Without the reset, a test that ends hidden or resumed
    // would hand that state to the next one.
    ~CoachCabinetTest() override { Lifecycle::instance().reset(); }

    // The list is requested on opening, so the service's answer must be set before this call. The
    // home page lies underneath, which gives the account test a page to fall back to.
    void openCabinet() {
        openPage(keyed("home"));
        pushPage([this](QWidget*) { return cabinet = new CoachCabinet(CoachApi(backend)); },
                 "coach");
        settle();
    }

    /// Opens a cabinet with no links on the tab where a code is entered.
    void openJoinTab() {
        // With neither links nor an invitation the cabinet starts on tab 0, so the second tab has
        // to be clicked.
        service.answer("coach", listAnswer(Json::array()));
        openCabinet();
        click(visible("coachTab-1"));
        settle();
    }

    /// Enters the code and checks it; the service names the coach "Борис".
    void checkCode(const QString& code) {
        // Needs the joining tab to be open, since the editor is used without a null check. It
        // returns with the confirmation dialog waiting, and the caller chooses between
        // "coachConfirm" and Escape.
        qobject_cast<QLineEdit*>(visible("joinCodeEditor"))->setText(code);
        service.answer("coach", {{"name", "Борис"}});
        click(visible("checkCoach"));
        settle();
    }

    // The different actions share the "coach" endpoint, so the requests are told apart by the
    // "action" in the body.
    std::size_t lists() const {
        return std::ranges::count_if(service.requests, [](const ApiRequest& request) {
            return jsonText(jsonMember(request.body, "action")) == u"list";
        });
    }

    // Members are built in this order and destroyed in reverse: the fakes are in place before the
    // backend is created and outlast it. The reference to the transport has to follow the backend
    // it points into.
    ScopedFakeSecureStore store;
    ScopedFakeTimers timers;
    ScopedFakeClipboard clipboard;
    FakeBackend backend;
    FakeTransport& service = backend.transport;
    // Becomes null when the cabinet is destroyed, which the account test relies on.
    QPointer<CoachCabinet> cabinet;
};

TEST_F(CoachCabinetTest, PollsOnlyWhileOnTopAndInTheForeground) {
    // One answer serves repeated requests until another replaces it, so the polls below need no
    // further setup.
    service.answer("coach", listAnswer(Json::array({link("r1", "coach", "Борис")})));
    openCabinet();
    EXPECT_EQ(lists(), 1U);
    // Each step of 40 seconds brings one more list while polling runs: the count goes from 1 on
    // opening to 2 here.
    timers->advance(40s);
    settle();
    EXPECT_EQ(lists(), 2U);

    Lifecycle::instance().report(LifecycleState::hidden);
    timers->advance(40s);
    settle();
    EXPECT_EQ(lists(), 2U) << "in the background";
    Lifecycle::instance().report(LifecycleState::resumed);
    settle();
    EXPECT_EQ(lists(), 3U) << "at once on the return";

    // The app stays resumed here, so the page on top is the sole reason for the count to stand
    // still at 3.
    Route& above = pushPage(keyed("room"));
    settle();
    timers->advance(40s);
    settle();
    EXPECT_EQ(lists(), 3U) << "covered by another page";
    above.close();
    settle();
    timers->advance(40s);
    settle();
    // One request is allowed for the uncovering and the 40 seconds together; a second one would
    // make 5.
    EXPECT_EQ(lists(), 4U);
}

TEST_F(CoachCabinetTest, APollIsSkippedWhileBusy) {
    service.answer("coach", listAnswer(Json::array()));
    openCabinet();
    // Leaves the next request unanswered until the completer is used, which keeps the cabinet busy
    // for as long as the test needs.
    Completer<Json> held = service.hold("coach");
    click(visible("coachRefresh"));
    settle();
    EXPECT_TRUE(cabinet->busy());
    timers->advance(40s);
    settle();
    // The opening and the click on refresh make 2; a poll started during the wait would make 3.
    EXPECT_EQ(lists(), 2U);
    held.complete(listAnswer(Json::array()));
    settle();
    EXPECT_FALSE(cabinet->busy());
}

TEST_F(CoachCabinetTest, AnAthleteOnlyStartsOnTheirCoach) {
    service.answer("coach", listAnswer(Json::array({link("r1", "athlete", "Тренер", 5, 2, 1)})));
    openCabinet();
    // The sole link has the role "athlete", so the list of athletes would be empty and the cabinet
    // starts on tab 1.
    EXPECT_EQ(cabinet->selectedTab(), 1);
    ASSERT_TRUE(visible("coachCard"));
    EXPECT_EQ(textOf(visible("coachProgress")), "Выполнено 2 из 5 заданий");
    EXPECT_EQ(textOf(visible("coachLate")), "Просрочено · 1");
    EXPECT_FALSE(visible("coachJoin"));
}

TEST_F(CoachCabinetTest, AnAthleteLeavesACoachWhoseRoomCannotBeRead) {
    service.answer("coach", listAnswer(Json::array({link("r1", "athlete", "Тренер", 5, 2, 1)})));
    openCabinet();
    // Set after the list has loaded, so the failure hits the opening of the room while the card
    // with its leave button is already there.
    service.fail("coach", ApiException("Ответ сервера слишком большой", 0));
    click(visible("openCoachRoom"));
    settle();
    EXPECT_EQ(navigator().topRoute()->name(), "coach");

    // Declined, nothing is sent.
    const std::size_t before = service.requests.size();
    click(visible("leaveCoach"));
    settle();
    press(Qt::Key_Escape);
    settle();
    EXPECT_EQ(service.requests.size(), before);

    // What the leaving is answered with is not read; the list after it is.
    service.answer("coach", listAnswer(Json::array()));
    click(visible("leaveCoach"));
    settle();
    click(visible("coachConfirm"));
    settle();
    // The list is read again after the leaving, so "leave" is not the last request and has to be
    // searched for.
    const auto left = std::ranges::find_if(service.requests, [](const ApiRequest& request) {
        return jsonText(jsonMember(request.body, "action")) == u"leave";
    });
    ASSERT_NE(left, service.requests.end());
    EXPECT_EQ(jsonText(jsonMember(left->body, "id")), "r1");
    // The revision comes from the link as it was listed, so the service is told which state the
    // athlete is leaving.
    EXPECT_EQ(jsonMember(left->body, "revision"), 2);
    EXPECT_EQ(jsonText(jsonMember(service.requests.back().body, "action")), "list");
    EXPECT_FALSE(visible("coachCard"));
    EXPECT_TRUE(visible("coachJoin"));
}

TEST_F(CoachCabinetTest, ACoachWithAnInvitationSeesOnlyItsCard) {
    const qint64 expires = 1767000000;
    service.answer("coach",
                   listAnswer(Json::array(), {{"code", "AB12CD34EF"}, {"expires", expires}}));
    openCabinet();
    EXPECT_EQ(cabinet->selectedTab(), 0);
    ASSERT_TRUE(visible("invitationCard"));
    // The card and the empty state with its create button exclude each other.
    EXPECT_FALSE(visible("firstAthlete"));
    EXPECT_FALSE(visible("createCoachInvite"));
    click(visible("copyInvite"));
    settle();
    EXPECT_EQ(clipboard->text, "AB12CD34EF");
    EXPECT_EQ(snackBar(), "Код скопирован");
}

TEST_F(CoachCabinetTest, TheInvitationTakesTheFocusFromTheButtonThatMadeIt) {
    service.answer("coach", listAnswer(Json::array()));
    openCabinet();
    QWidget* invite = visible("createCoachInvite");
    ASSERT_TRUE(invite);
    invite->setFocus();
    // A new invitation is answered as a bare object, without the "invite" wrapper that the list
    // uses.
    service.answer("coach", {{"code", "AB12CD34EF"}, {"expires", 1767000000}});
    press(Qt::Key_Return);
    settle();
    ASSERT_TRUE(visible("invitationCard"));
    // The pressed button goes away together with the empty state. Moving the focus to the new card
    // keeps a keyboard user's place.
    EXPECT_EQ(focused(), "copyInvite");
}

TEST_F(CoachCabinetTest, TheJoiningFormShowsAHandshake) {
    openJoinTab();
    auto* icon = qobject_cast<engine::Icon*>(visible("joinIcon"));
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->icon(), engine::Icons::handshake);
    EXPECT_EQ(icon->sizeHint(), QSize(32, 32));
    saveScreenshot("coach_join", *window);
}

TEST_F(CoachCabinetTest, AMalformedCodeIsRefusedWithoutARequest) {
    openJoinTab();
    const std::size_t before = service.requests.size();
    auto* editor = qobject_cast<QLineEdit*>(visible("joinCodeEditor"));
    ASSERT_TRUE(editor);
    // One character short, one too many, and the right length of 10 with a Cyrillic letter at the
    // end, so both the length and the alphabet are tested.
    for (const QString typed : {"AB12CD34E", "AB12CD34EFG", "AB12CD34EЖ"}) {
        editor->setText(typed);
        click(visible("checkCoach"));
        settle();
        EXPECT_EQ(textOf(visible("joinError")),
                  "В коде 10 символов. Используйте латинские буквы и цифры")
            << typed;
    }
    EXPECT_EQ(service.requests.size(), before);
}

TEST_F(CoachCabinetTest, AnAthleteJoinsAfterConfirmingTheCoachsName) {
    openJoinTab();
    // Hyphen, space and lower case are accepted: "ab12-cd34 ef" is sent as "AB12CD34EF". The
    // preview carries the cleaned code, and the join follows once the name is confirmed.
    checkCode("ab12-cd34 ef");
    ASSERT_TRUE(visible("coachConfirm"));
    EXPECT_EQ(jsonText(jsonMember(service.requests.back().body, "code")), "AB12CD34EF");
    EXPECT_EQ(jsonText(jsonMember(service.requests.back().body, "action")), "preview");

    service.answer("coach", emptyRoom("athlete"));
    click(visible("coachConfirm"));
    settle();
    EXPECT_EQ(jsonText(jsonMember(service.requests.back().body, "action")), "join");
    EXPECT_EQ(navigator().topRoute()->name(), "/coach/room");

    // Set before the room closes, because the closing itself triggers the new list.
    service.answer("coach", listAnswer(Json::array({link("r1", "athlete", "Борис", 0, 0, 0)})));
    navigator().topRoute()->close();
    settle();
    EXPECT_EQ(jsonText(jsonMember(service.requests.back().body, "action")), "list")
        << "the cabinet reads the list again after the room";
    ASSERT_TRUE(visible("coachCard"));
    // With no tasks at all, a sentence of its own replaces "0 из 0".
    EXPECT_EQ(textOf(visible("coachProgress")), "Тренер пока не добавил заданий");
}

TEST_F(CoachCabinetTest, DecliningTheCoachSendsNoJoin) {
    openJoinTab();
    checkCode("AB12CD34EF");
    // Counted after the preview, so a join would be the first request to raise it.
    const std::size_t before = service.requests.size();
    press(Qt::Key_Escape);
    settle();
    EXPECT_FALSE(visible("coachConfirm"));
    EXPECT_EQ(service.requests.size(), before);
    EXPECT_TRUE(visible("checkCoach")->isEnabled()) << "ready for another attempt";
}

TEST_F(CoachCabinetTest, AJoinAnsweredAsTheCoachIsRefused) {
    openJoinTab();
    checkCode("AB12CD34EF");
    // A readable room in the wrong role is treated like unreadable data: the error appears in the
    // form and no room page opens.
    service.answer("coach", emptyRoom("coach"));
    click(visible("coachConfirm"));
    settle();
    EXPECT_EQ(textOf(visible("joinError")),
              "Не удалось прочитать данные кабинета. Повторите попытку");
    EXPECT_EQ(navigator().topRoute()->name(), "coach");
}

TEST_F(CoachCabinetTest, ANotFoundAnswerRemovesTheTabs) {
    // Status 404 is read as a service without this feature, so the tabs go as well. The 502 in the
    // next test leaves the content in place.
    service.fail("coach", ApiException("Не найдено", 404));
    openCabinet();
    EXPECT_FALSE(visible("coachTabs"));
    EXPECT_EQ(textOf(visible("coachWarningText")),
              "Сервер пока не поддерживает кабинет тренера. Попробуйте позже");
}

TEST_F(CoachCabinetTest, AServerErrorKeepsTheList) {
    service.answer("coach", listAnswer(Json::array({link("r1", "coach", "Борис")})));
    openCabinet();
    ASSERT_TRUE(visible("athlete-r1"));
    service.fail("coach", ApiException("Ошибка", 502));
    timers->advance(40s);
    settle();
    EXPECT_TRUE(visible("athlete-r1"));
    // The warning is the cabinet's own text, not the message "Ошибка" carried by the exception.
    EXPECT_EQ(textOf(visible("coachWarningText")), "Кабинет временно недоступен. Попробуйте позже");
}

TEST_F(CoachCabinetTest, AnotherAccountClosesTheCabinetAndThePagesAboveIt) {
    service.answer("coach", listAnswer(Json::array()));
    openCabinet();
    pushPage(keyed("room"));
    settle();
    backend.signIn("boris");
    settle();
    // The null pointer shows that the cabinet was destroyed and not merely covered, although
    // another page lay on top of it.
    EXPECT_FALSE(cabinet);
    EXPECT_TRUE(visible("home"));
}

TEST_F(CoachCabinetTest, RevokingAnInvitationThatARefreshReplacedSendsNothing) {
    service.answer("coach",
                   listAnswer(Json::array(), {{"code", "AB12CD34EF"}, {"expires", 1767000000}}));
    openCabinet();
    // The hold must come before the timers advance, so that the poll is still open when the dialog
    // appears.
    Completer<Json> poll = service.hold("coach");
    timers->advance(40s);
    settle();
    click(visible("cancelInvite"));
    settle();
    ASSERT_TRUE(visible("coachConfirm"));
    poll.complete(listAnswer(Json::array(), {{"code", "ZZ12CD34EF"}, {"expires", 1767003600}}));
    settle();
    EXPECT_EQ(cabinet->list()->invite->code, "ZZ12CD34EF") << "the poll ended under the dialog";
    const std::size_t before = service.requests.size();
    click(visible("coachConfirm"));
    settle();
    // The dialog was opened for "AB12CD34EF", but the invitation is now "ZZ12CD34EF". Sending
    // either code would revoke something the user did not confirm or that is already gone.
    EXPECT_EQ(service.requests.size(), before);
    EXPECT_TRUE(visible("invitationCard"));
}

TEST_F(CoachCabinetTest, ARevocationTakesTheCardAway) {
    service.answer("coach",
                   listAnswer(Json::array(), {{"code", "AB12CD34EF"}, {"expires", 1767000000}}));
    openCabinet();
    click(visible("cancelInvite"));
    settle();
    service.answer("coach", {{"ok", true}});
    click(visible("coachConfirm"));
    settle();
    // "cancel" is still the last request, so the card is removed on the strength of this answer,
    // without reading the list again.
    EXPECT_EQ(jsonText(jsonMember(service.requests.back().body, "action")), "cancel");
    EXPECT_EQ(jsonText(jsonMember(service.requests.back().body, "code")), "AB12CD34EF");
    EXPECT_FALSE(visible("invitationCard"));
    EXPECT_TRUE(visible("firstAthlete"));
}

TEST_F(CoachCabinetTest, ASecondNoticeReplacesTheFirstAtOnce) {
    openPage(keyed("home"));
    coachNotice(visible("home"), "Первое");
    settle();
    // The test advances no timer between the notices, so the second cannot depend on the first one
    // running out.
    coachNotice(visible("home"), "Второе");
    settle();
    EXPECT_EQ(snackBar(), "Второе");
}

TEST_F(CoachCabinetTest, TheTabsStandInOneRowFromTheirWidth) {
    auto* tabs = new CoachTabs({"Мои спортсмены", "Мой тренер"}, 0, {});
    openPage([tabs](QWidget*) { return new Column({tabs}); }, {300, 400});
    const QWidget* first = visible("coachTab-0");
    const QWidget* second = visible("coachTab-1");
    EXPECT_EQ(first->y(), second->y());
    EXPECT_EQ(first->width(), second->width());
    // The same two widgets are compared before and after: at 300 wide they share a row with equal
    // widths, at 240 the second moves below the first.
    resize(240, 400);
    settle();
    EXPECT_LT(first->y(), second->y());
    EXPECT_GE(first->height(), 46);
}

TEST_F(CoachCabinetTest, TheRosterKeepsItsCountsWhileSearchingAndShowsAllAgain) {
    Json late = link("r2", "coach", "Вера", 3, 0, 2);
    late["updated"] = 1767000100;
    service.answer("coach", listAnswer(Json::array({link("r1", "coach", "Boris", 3, 3, 0), late})));
    openCabinet();
    ASSERT_TRUE(visible("athlete-r1"));
    EXPECT_EQ(textOf(visible("athlete-r1")->findChild<Text*>("athleteState")), "План выполнен");
    EXPECT_EQ(textOf(visible("athlete-r2")->findChild<Text*>("athleteState")), "Просрочено · 2");

    auto* search = qobject_cast<QLineEdit*>(visible("coachSearch")->findChild<QLineEdit*>());
    ASSERT_TRUE(search);
    search->setFocus();
    // Matching ignores case: "BOR" finds "Boris" and hides "Вера".
    QTest::keyClicks(search, "BOR");
    settle();
    EXPECT_TRUE(visible("athlete-r1"));
    EXPECT_FALSE(visible("athlete-r2"));
    const auto chipText = [this](const QString& key) {
        return textOf(visible(key)->findChild<Text*>());
    };
    EXPECT_EQ(chipText("coachFilter-all"), "Все · 2") << "counts ignore the search";
    EXPECT_EQ(chipText("coachFilter-late"), "Есть просрочки · 1");

    // The late athlete is r2, whom the search hides, so filter and search together leave nothing.
    // Showing all has to clear both, as the checks below confirm.
    click(visible("coachFilter-late"));
    settle();
    ASSERT_TRUE(visible("coachRosterEmpty"));
    click(visible("coachShowAll"));
    settle();
    EXPECT_TRUE(visible("athlete-r1"));
    EXPECT_TRUE(visible("athlete-r2"));
    EXPECT_TRUE(search->text().isEmpty());
    EXPECT_EQ(cabinet->findChild<CoachRoster*>()->filter(), CoachRosterFilter::all);
}

TEST(CoachAvatarTest, TheInitialIsTheWholeFirstLetter) {
    EXPECT_EQ(CoachAvatar::initial("анна"), "А");
    EXPECT_EQ(CoachAvatar::initial(""), "?");
    // The bytes CC 81 are a combining accent, so the first letter consists of two code points.
    // Taking one character would lose the accent. The hex escape ends at the "m", which is not a
    // hex digit.
    EXPECT_EQ(CoachAvatar::initial(QString::fromUtf8("e\xCC\x81mile")),
              QString::fromUtf8("E\xCC\x81"));
}

TEST(InvitationCardTest, TheExpiryHasTheShortDateAndATwoDigitHour) {
    // Built from local time, so the expected text does not depend on the machine's time zone. The
    // day stays "9" while the hour is padded to "09".
    const Instant expires = Instant::fromLocal(QDate(2026, 3, 9), QTime(9, 5));
    EXPECT_EQ(InvitationCard::expiryLine(expires),
              "Код действует до 9 мар., 09:05. Отправьте его в личном сообщении.");
}

} // namespace
} // namespace veltram::test

// The reports tab of a room against the demonstration service: the athlete prepares, sends and
// deletes weekly reports from the journals on the device, and the coach reads them.

#include "coach/coach_reports.h"
#include "coach/coach_room_page.h"
#include "engine/ui/lazy_list.h"
#include "engine/ui/lifecycle.h"
#include "engine/ui/text.h"
#include "platform/service.h"
#include "tests/coach/demo_sign_in.h"
#include "tests/support/demo/demo_service.h"
#include "tests/support/fake_secure_store.h"
#include "tests/support/fake_timers.h"
#include "tests/support/temporary_app_paths.h"
#include "tests/support/themed.h"
#include "tests/support/widgets.h"
#include "tests/support/window_fixture.h"
#include "workouts/workout_journal.h"

namespace veltram::test {
namespace {

using namespace engine;
using namespace std::chrono_literals;

class CoachReportsTest : public WindowFixture {
protected:
    void SetUp() override {
        signInAsCoach(coachClient);
        signInAsAthlete(athleteClient);
        coach.emplace(coachClient);
        athlete.emplace(athleteClient);
        const CoachRoom joined = await(athlete->join(await(coach->invite()).code));
        roomId = joined.id;
        Lifecycle::instance().report(LifecycleState::resumed);
    }

    void TearDown() override {
        WindowFixture::TearDown();
        demo.service().dropConnections();
    }

    void openReports(const CoachApi& api, CoachRole role) {
        openPage(keyed("home"));
        const CoachRoom room = await(api.open(roomId, role));
        closed = showCoachRoom(visible("home"), api, room);
        settle();
        page = qobject_cast<CoachRoomPage*>(visible("coachRoom"));
        ASSERT_TRUE(page);
        click(visible("coachRoomTabs")->findChild<QWidget*>("coachTab-1"));
        settle();
        ASSERT_TRUE(visible("coachReports"));
    }

    /// Clicks the control once the page has laid out what it just built.
    void tap(const QString& key) {
        settle();
        QWidget* target = visible(key);
        ASSERT_TRUE(target) << key.toStdString();
        click(target);
        settle();
    }

    /// Sends a report for each of the `count` weeks before this one.
    void sendWeeks(int count) const {
        CoachRoom room = await(athlete->open(roomId, CoachRole::athlete));
        for (int week = 1; week <= count; ++week) {
            Json payload = Json::object();
            const QDate end = QDate::currentDate().addDays(-7 * week);
            payload["report"] =
                CoachReport{.start = end.addDays(-6), .end = end, .training = CoachTraining{}}
                    .toJson();
            room = await(athlete->update(room, "report", payload));
        }
    }

    QList<CoachReport> reportsOnTheService() const {
        return await(coach->open(roomId, CoachRole::coach)).reports;
    }

    TemporaryAppPaths paths;
    ScopedFakeSecureStore store;
    ScopedFakeTimers timers;
    platform::ScopedService<WorkoutJournal> workouts;
    DemoService demo{{}};
    AppBackend coachClient{demo.service().endpoint()};
    AppBackend athleteClient{demo.service().endpoint()};
    std::optional<CoachApi> coach;
    std::optional<CoachApi> athlete;
    QString roomId;
    QPointer<CoachRoomPage> page;
    std::optional<Task<std::optional<QString>>> closed;
};

TEST_F(CoachReportsTest, TheAthleteSendsAWeekAndTheCoachReadsIt) {
    openReports(*athlete, CoachRole::athlete);
    EXPECT_TRUE(findText(*window, "Неделя тренеру"));
    tap("newCoachReport");
    ASSERT_TRUE(visible("coachReportComposer"));
    EXPECT_FALSE(visible("previewCoachReport")->isEnabled()); // no section yet
    tap("report-training");
    ASSERT_TRUE(waitUntil([this] { return visible("previewCoachReport")->isEnabled(); }));
    tap("previewCoachReport");
    ASSERT_TRUE(waitUntil([this] { return visible("sendCoachReport") != nullptr; }));
    EXPECT_TRUE(findText(*window, "В дневнике нет завершённых тренировок за эту неделю"));
    saveScreenshot("coach_report_preview", *window);
    tap("sendCoachReport");
    ASSERT_TRUE(waitUntil([this] { return visible("coachReportCard") != nullptr; }));
    const QList<CoachReport> sent = reportsOnTheService();
    ASSERT_EQ(sent.size(), 1);
    ASSERT_TRUE(sent[0].training);
    EXPECT_EQ(sent[0].training->sessions, 0);
    EXPECT_FALSE(sent[0].body);
    EXPECT_TRUE(findText(*window, "После второго отчёта здесь появится сравнение по неделям"));

    openReports(*coach, CoachRole::coach);
    ASSERT_TRUE(waitUntil([this] { return visible("coachReportCard") != nullptr; }));
    EXPECT_FALSE(visible("deleteCoachReport"));
    EXPECT_FALSE(visible("newCoachReport"));
    EXPECT_FALSE(findText(*window, "Отчётов пока нет"));
}

TEST_F(CoachReportsTest, AReportIsReplacedAfterAQuestionAndDeleted) {
    openReports(*athlete, CoachRole::athlete);
    for (int round = 0; round < 2; ++round) {
        tap("newCoachReport");
        tap("report-training");
        ASSERT_TRUE(waitUntil([this] { return visible("previewCoachReport")->isEnabled(); }));
        tap("previewCoachReport");
        ASSERT_TRUE(waitUntil([this] { return visible("sendCoachReport") != nullptr; }));
        if (round == 1) {
            EXPECT_TRUE(findText(*window, "Отчёт за эту неделю уже есть. Его можно заменить."));
            tap("sendCoachReport");
            ASSERT_TRUE(findText(*window, "Заменить отчёт?"));
            tap("confirmCoachReport");
        } else {
            tap("sendCoachReport");
        }
        ASSERT_TRUE(waitUntil([this] { return visible("coachReportCard") != nullptr; }));
    }
    EXPECT_EQ(reportsOnTheService().size(), 1);
    tap("deleteCoachReport");
    ASSERT_TRUE(findText(*window, "Удалить отчёт?"));
    tap("confirmCoachReport");
    ASSERT_TRUE(waitUntil([this] { return visible("coachReportCard") == nullptr; }));
    EXPECT_TRUE(reportsOnTheService().isEmpty());
}

TEST_F(CoachReportsTest, TheHundredAndFifthWeekIsRefusedBeforeAnyJournalIsRead) {
    sendWeeks(CoachReports::reportLimit);
    openReports(*athlete, CoachRole::athlete);
    tap("newCoachReport");
    tap("report-training");
    ASSERT_TRUE(waitUntil([this] { return visible("previewCoachReport")->isEnabled(); }));
    tap("previewCoachReport");
    auto* message = qobject_cast<engine::Text*>(visible("coachReportMessage"));
    ASSERT_TRUE(message);
    EXPECT_EQ(message->text(), "Уже есть 104 отчёта. Удалите старый или обновите одну из недель.");
}

TEST_F(CoachReportsTest, TheWeeksToChooseAreMadeOnlyNearTheViewAndEachCanBeChosen) {
    sendWeeks(CoachReports::reportLimit);
    openReports(*coach, CoachRole::coach);
    const QDate today = QDate::currentDate();
    ASSERT_TRUE(waitUntil([this] { return visible("coachReportWeeks") != nullptr; }));
    tap("coachReportWeeks");
    auto* weeks = qobject_cast<LazyList*>(visible("coachChoices"));
    ASSERT_TRUE(weeks);
    ASSERT_EQ(weeks->count(), CoachReports::reportLimit);
    EXPECT_LT(weeks->builtEntries().size(), size_t(CoachReports::reportLimit));
    // Newest first: the oldest week is the last entry, named by its dates.
    const QDate oldestEnd = today.addDays(-7 * CoachReports::reportLimit);
    QWidget* oldest = weeks->reveal(CoachReports::reportLimit - 1);
    ASSERT_TRUE(oldest);
    EXPECT_EQ(oldest->objectName(), "coachChoice:" + oldestEnd.addDays(-6).toString(Qt::ISODate));
    EXPECT_EQ(oldest->parentWidget()->accessibleDescription(), "104 из 104");
    EXPECT_EQ(weeks->accessibleName(), "Отчёты по неделям");
    const QString named = oldest->parentWidget()->accessibleName();
    click(oldest);
    settle();
    EXPECT_FALSE(visible("coachChoices"));
    auto* chosen = visible("coachReportWeeks");
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->accessibleName(), named);
}

TEST(ReportSummary, NamesWhatTheWeekLacks) {
    const CoachReport report{
        .start = QDate(2026, 3, 2),
        .end = QDate(2026, 3, 8),
        .training =
            CoachTraining{
                .sessions = 3, .sets = 40, .reps = 300, .kg = 12000.5, .missingBodyWeight = true},
        .body = CoachBody{.weightKg = 80.4}};
    std::unique_ptr<QWidget> summary(coachReportSummary(report));
    summary->show();
    EXPECT_TRUE(findText(*summary, "Тоннаж неполный. Для части подходов не указан вес тела."));
    EXPECT_TRUE(findText(*summary, "Вес 80,4 кг"));
    EXPECT_FALSE(findText(*summary, "Питание в среднем за день"));
}

} // namespace
} // namespace veltram::test

#include "workouts/rest_bar.h"
#include "workouts/workout_metrics.h"
#include "workouts/workout_rest.h"

#include "engine/ui/buttons.h"
#include "engine/ui/lifecycle.h"
#include "engine/ui/text_field.h"
#include "tests/support/await.h"
#include "tests/support/fake_timers.h"
#include "tests/support/widgets.h"
#include "tests/support/window_fixture.h"
#include "tests/workouts/live_workout_services.h"
#include "tests/workouts/workout_samples.h"
#include "widgets/switch_tile.h"

#include <QLineEdit>
#include <QTest>

namespace veltram::test {
namespace {

using namespace engine;
using namespace std::chrono_literals;

class GymRestBarTest : public WindowFixture, protected LiveWorkoutServices {
protected:
    void TearDown() override {
        WindowFixture::TearDown();
        live.dispose();
    }

    void openBar(int width, bool withUndo = true) {
        openPage(
            [this, withUndo](QWidget*) {
                bar = new RestBar(
                    live,
                    withUndo ? std::function<void()>([this] { ++undos; }) : std::function<void()>(),
                    [this] { ++gyms; }, true);
                return bar;
            },
            {width, 600});
        LiveWorkout::bind(navigator(), &live);
        settle();
    }

    QString restLabel() const {
        auto* button = qobject_cast<Button*>(visible("gym-rest"));
        return button ? button->label() : QString("(icon)");
    }

    RestBar* bar = nullptr;
    int undos = 0;
    int gyms = 0;
};

TEST_F(GymRestBarTest, WideAndNarrowBarsShowTheRunningRest) {
    openBar(800);
    EXPECT_EQ(restLabel(), "Отдых · 90 с");
    live.beginRest();
    settle();
    EXPECT_EQ(restLabel(), "Отдых  1:30");
    EXPECT_TRUE(qobject_cast<Button*>(visible("gym-mode")));
    EXPECT_EQ(visible("gymRestSkip")->toolTip(), "Пропустить отдых");
    click(visible("gymUndo"));
    EXPECT_EQ(undos, 1);

    // The countdown's figures take equal room, so the bar keeps still while it counts.
    ASSERT_TRUE(visible("gym-rest")->findChild<Text*>());
    EXPECT_TRUE(visible("gym-rest")->findChild<Text*>()->textStyle().tabularFigures);

    openBar(360);
    EXPECT_EQ(restLabel(), "1:30");
    EXPECT_FALSE(qobject_cast<Button*>(visible("gym-mode"))); // the icon alone
    saveScreenshot("gym_rest_bar_narrow", *window);
    live.stopRest();
    settle();
    EXPECT_EQ(restLabel(), "(icon)");
    EXPECT_EQ(visible("gym-rest")->toolTip(), "Отдых между подходами");
}

TEST_F(GymRestBarTest, ACountingRestChangesItsFiguresAndKeepsItsControls) {
    for (const int width : {800, 360}) {
        openBar(width);
        live.beginRest();
        settle();
        const QPointer rest = visible("gym-rest");
        const QPointer skip = visible("gymRestSkip");
        const QPointer undo = visible("gymUndo");
        skip->setFocus(Qt::TabFocusReason);
        for (const QString expected : {"1:29", "1:28", "1:27"}) {
            clock->advance(1s);
            live.tick();
            settle();
            EXPECT_TRUE(restLabel().endsWith(expected)) << restLabel().toStdString();
            // A screen reader hears the same name each second, and the time left when it asks.
            EXPECT_EQ(rest->accessibleName(), "Отдых между подходами");
            EXPECT_EQ(rest->accessibleDescription(), "Осталось " + expected);
        }
        EXPECT_TRUE(rest && skip && undo) << width << ": the same controls";
        EXPECT_EQ(visible("gym-rest"), rest.data());
        EXPECT_EQ(focused(), "gymRestSkip") << width << ": the keyboard stays where it was";

        clock->advance(90s);
        live.tick();
        settle();
        EXPECT_EQ(restLabel(), width == 800 ? "Отдых окончен" : "Готово");
        EXPECT_EQ(visible("gymRestSkip")->toolTip(), "Скрыть таймер");
        live.stopRest();
        settle();
    }
}

TEST_F(GymRestBarTest, AnEndedRestShowsItsMarkUntilHidden) {
    openBar(800, false);
    live.beginRest();
    clock->advance(90s);
    live.tick();
    settle();
    EXPECT_EQ(restLabel(), "Отдых окончен");
    EXPECT_EQ(visible("gymRestSkip")->toolTip(), "Скрыть таймер");
    EXPECT_FALSE(visible("gymUndo"));
    EXPECT_EQ(impacts, std::vector<int>{1});
    click(visible("gymRestSkip"));
    EXPECT_FALSE(live.restEnded());
    EXPECT_EQ(restLabel(), "Отдых · 90 с");

    live.completedSet("Жим", true, false);
    settle();
    EXPECT_TRUE(findText(*window, "Личный рекорд · Жим"));
}

TEST_F(GymRestBarTest, TheOptionsApplyOnlyWhenClosedWithAChoice) {
    await(live.configure(45, true));
    openBar(800);
    EXPECT_EQ(restLabel(), "Отдых · 45 с");
    click(visible("gym-rest"));
    settle();
    ASSERT_TRUE(visible("restOptions"));
    for (const int seconds : restChoices)
        EXPECT_FALSE(
            static_cast<Tappable*>(visible("restChoice" + QString::number(seconds)))->isSelected());
    click(visible("restChoice120"));
    EXPECT_TRUE(static_cast<Tappable*>(visible("restChoice120"))->isSelected());
    EXPECT_EQ(live.seconds(), 45); // nothing applies before the sheet closes
    click(visible("restStart"));
    settle();
    EXPECT_EQ(live.seconds(), 120);
    EXPECT_EQ(live.countdown(), "2:00");
    ASSERT_TRUE(waitUntil(
        [&] { return store->records[live.restKey()] == R"({"seconds":120,"vibrate":true})"; }));

    // "Выкл." stops the rest at once; the start button is gone with it.
    click(visible("gym-rest"));
    settle();
    EXPECT_TRUE(findText(*window, "Начать отдых заново"));
    click(visible("restChoice0"));
    EXPECT_FALSE(visible("restStart"));
    store->failWrites = true;
    click(visible("restSave"));
    ASSERT_TRUE(
        waitUntil([&] { return snackBar() == "Настройки действуют до выхода из приложения"; }));
    EXPECT_FALSE(live.restUntil());
    EXPECT_EQ(restLabel(), "Таймер");
}

TEST_F(GymRestBarTest, VibrationIsASwitchThatAppliesWithTheChoice) {
    openBar(800);
    click(visible("gym-rest"));
    settle();
    auto* vibration = qobject_cast<SwitchTile*>(visible("restVibrate"));
    ASSERT_TRUE(vibration);
    EXPECT_TRUE(vibration->value());
    EXPECT_TRUE(findText(*vibration, "Подход, конец отдыха и личный рекорд. На поддерживаемых "
                                     "устройствах"));
    click(vibration);
    EXPECT_FALSE(vibration->value());
    EXPECT_TRUE(live.vibrate()) << "nothing applies before the sheet closes";
    // Below the fold of a short window.
    static_cast<Tappable*>(visible("restSave"))->click();
    settle();
    EXPECT_FALSE(live.vibrate());
}

class WorkoutRestTest : public WindowFixture, protected LiveWorkoutServices {
protected:
    void openRest(std::optional<int> seconds, bool isLive = true) {
        openPage([=, this](QWidget*) {
            auto* column = new Column;
            rest = new WorkoutRest(
                exercise("Планка").copyWith({.restSeconds = seconds}),
                [this](std::optional<int> value) { changes.push_back(value); }, isLive, countdown);
            column->add(rest);
            return column;
        });
        LiveWorkout::bind(navigator(), &live);
        settle();
    }

    QString left() const {
        auto* text = static_cast<Text*>(visible("pauseLeft"));
        return text ? text->text() : QString();
    }

    /// Moves the clock and the countdown's timer on by a second.
    void secondPasses() {
        clock->advance(1s);
        timers->advance(1s);
    }

    ScopedFakeTimers timers;
    std::shared_ptr<PauseCountdown> countdown = std::make_shared<PauseCountdown>();
    WorkoutRest* rest = nullptr;
    std::vector<std::optional<int>> changes;
};

TEST_F(WorkoutRestTest, APauseCountsDownByTheClockAndSignalsOnce) {
    openRest(3);
    EXPECT_TRUE(findText(*window, "Пауза между повторениями · 3 с"));
    click(visible("pauseToggle"));
    EXPECT_EQ(left(), "Осталось 3 с");
    EXPECT_TRUE(static_cast<Text*>(visible("pauseLeft"))->textStyle().tabularFigures);
    timers->advance(999ms);
    EXPECT_EQ(left(), "Осталось 3 с");
    clock->advance(1s);
    timers->advance(1ms);
    EXPECT_EQ(left(), "Осталось 2 с");
    // A firing that comes late skips what it missed.
    clock->advance(1s);
    secondPasses();
    EXPECT_EQ(left(), "Пауза закончилась");
    EXPECT_TRUE(timers->pending().empty());
    drainEvents();
    EXPECT_EQ(impacts, std::vector<int>{1});
    EXPECT_TRUE(findText(*window, "Начать паузу"));
    live.dispose();
}

TEST_F(WorkoutRestTest, TheCountdownOutlivesARebuildOnlyForTheSamePause) {
    openRest(60);
    click(visible("pauseToggle"));
    clock->advance(10s);
    openRest(60);
    EXPECT_EQ(left(), "Осталось 50 с");
    EXPECT_TRUE(findText(*window, "Остановить"));
    openRest(90);
    EXPECT_EQ(left(), "");
    EXPECT_TRUE(findText(*window, "Начать паузу"));
    // Back in the foreground it is up to date at once.
    click(visible("pauseToggle"));
    clock->advance(30s);
    Lifecycle::instance().report(LifecycleState::hidden);
    Lifecycle::instance().report(LifecycleState::resumed);
    EXPECT_EQ(left(), "Осталось 60 с");
    live.dispose();
}

TEST_F(WorkoutRestTest, ThePauseIsEditedWithinItsBounds) {
    openRest(std::nullopt, false);
    EXPECT_TRUE(findText(*window, "Пауза между повторениями"));
    EXPECT_FALSE(visible("pauseToggle"));
    click(visible("pauseEdit"));
    settle();
    auto* field = window->findChild<TextField*>("pauseSeconds");
    ASSERT_TRUE(field);
    EXPECT_EQ(field->text(), "10");
    EXPECT_FALSE(visible("pauseOff"));
    for (const QString text : {"0", "301", ""}) {
        field->editor()->clear();
        QTest::keyClicks(field->editor(), text);
        click(visible("pauseSave"));
        EXPECT_EQ(field->errorText(), "От 1 до 300 секунд") << text.toStdString();
    }
    field->editor()->clear();
    QTest::keyClicks(field->editor(), "4a5");
    EXPECT_EQ(field->text(), "45");
    click(visible("pauseSave"));
    settle();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], 45);

    openRest(45);
    click(visible("pauseEdit"));
    settle();
    click(visible("pauseOff"));
    settle();
    EXPECT_EQ(changes.back(), std::nullopt);
    live.dispose();
}

TEST(WorkoutMetrics, SharesTheWidthOrStacksWhenNarrow) {
    auto* metrics =
        new WorkoutMetrics({{"Рабочие подходы", "3"}, {"Повторы", "24"}, {"Тоннаж", "1440 кг"}});
    TestWindow window(metrics, {520, 200});
    const auto values = metrics->findChildren<Text*>(Qt::FindDirectChildrenOnly);
    QList<Text*> shown;
    for (Text* text : values) {
        if (text->objectName().startsWith("metric_"))
            shown.append(text);
    }
    ASSERT_EQ(shown.size(), 3);
    const int room = metrics->width() - 16;
    EXPECT_NEAR(shown[0]->width(), room * 4 / 10, 2);
    EXPECT_NEAR(shown[1]->width(), room * 3 / 10, 2);
    EXPECT_EQ(shown[0]->y(), shown[2]->y());

    window.setWidth(280);
    EXPECT_GT(shown[1]->y(), shown[0]->y());
    EXPECT_GT(shown[2]->y(), shown[1]->y());
    // The value stands at the end of its line.
    EXPECT_EQ(shown[0]->geometry().right(), metrics->width() - 1);

    metrics->setItems({});
    EXPECT_EQ(heightOf(metrics, 280), 0);
}

} // namespace
} // namespace veltram::test

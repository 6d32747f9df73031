/*
 * Opens a TrainingDayEditor with one exercise, enters a pause of 45 seconds through its form and
 * checks that the value reaches the exercise and the text on the page. It also checks, before and
 * after the change, that no pauseToggle is shown.
 */
#include "programs/training_day_editor.h"

#include "engine/ui/list_tile.h"
#include "engine/ui/text_field.h"
#include "platform/service.h"
#include "progress/progress_feature.h"
#include "tests/support/themed.h"
#include "tests/support/widgets.h"
#include "tests/support/window_fixture.h"
#include "workouts/workouts_feature.h"

#include <QLineEdit>
#include <QTest>

namespace veltram::test {
namespace {

class TrainingDayPauseTest : public WindowFixture {
protected:
    platform::ScopedService<WorkoutViews, WorkoutWidgets> workouts;
    platform::ScopedService<ProgressViews, ProgressWidgets> progress;
};

// A plan keeps the pause between repetitions of an exercise, but counts nothing down.
TEST_F(TrainingDayPauseTest, ThePlanSetsThePauseWithoutACountdown) {
    openPage(keyed("home"));
    // Filled in by the page builder below, so it is checked for null before its first use.
    TrainingDayEditor* editor = nullptr;
    const auto route = pushPage<bool>([&](const engine::TypedRoute<bool>& page) {
        editor = new TrainingDayEditor(
            page,
            {.title = "День A",
             .exercises = {WorkoutExercise({.name = "Планка"})},
             .save = [](QString, std::optional<QList<WorkoutExercise>>) -> Task<> { co_return; }});
        return editor;
    });
    settle();
    ASSERT_TRUE(editor);
    click(visible("exercise-0")->findChild<engine::ListTile*>());
    settle();
    ASSERT_TRUE(visible("pauseEdit"));
    EXPECT_FALSE(visible("pauseToggle"));
    click(visible("pauseEdit"));
    settle();
    auto* field = dynamic_cast<engine::TextField*>(visible("pauseSeconds"));
    ASSERT_TRUE(field);
    // Without clearing, the typed digits would join whatever the field already holds.
    field->editor()->clear();
    QTest::keyClicks(field->editor(), "45");
    click(visible("pauseSave"));
    settle();
    EXPECT_EQ(editor->exercises()[0].restSeconds(), 45);
    EXPECT_TRUE(findText(*window, "Пауза между повторениями · 45 с"));
    EXPECT_FALSE(visible("pauseToggle"));
}

} // namespace
} // namespace veltram::test

#pragma once

#include "engine/ui/text_field.h"
#include "gym/gym_feature.h"
#include "platform/service.h"
#include "progress/progress_feature.h"
#include "tests/support/widgets.h"
#include "tests/support/window_fixture.h"
#include "workouts/workout_editor_screen.h"
#include "workouts/workouts_feature.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

namespace veltram::test {

/// A window whose workout screens are driven by their keys, as a finger and a keyboard do. The
/// editor reaches the gym tools and the statistics screens, and they the workouts' pieces, through
/// their views.
class WorkoutWindowFixture : public WindowFixture {
protected:
    platform::ScopedService<WorkoutViews, WorkoutWidgets> workoutViews;
    platform::ScopedService<GymViews, GymWidgets> gymViews;
    platform::ScopedService<ProgressViews, ProgressWidgets> progressViews;

    void tap(const QString& key) {
        QWidget* widget = visible(key);
        ASSERT_TRUE(widget) << key.toStdString();
        click(widget);
        settle();
    }

    /// Replaces the field's text with `text`.
    void type(const QString& key, const QString& text) {
        auto* field = window->findChild<engine::TextField*>(key);
        ASSERT_TRUE(field && field->isVisible()) << key.toStdString();
        field->editor()->selectAll();
        QTest::keyClick(field->editor(), Qt::Key_Backspace);
        // Typed as the keyboard gives characters; Cyrillic has no key codes of its own.
        for (const QChar character : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(character));
            QApplication::sendEvent(field->editor(), &press);
        }
        settle();
    }

    /// The workout editor on screen, or null.
    WorkoutEditorScreen* editor() const {
        auto* found = window->findChild<WorkoutEditorScreen*>();
        return found && found->isVisible() ? found : nullptr;
    }
};

} // namespace veltram::test

#pragma once

// The full-page form in which a coach writes one task of an athlete's plan: a title, a date, an
// explanation and, optionally, exercises with planned sets.

#include "coach/coach_plan_task.h"
#include "engine/runtime/task.h"
#include "engine/ui/flex.h"

#include <QPointer>

#include <functional>

namespace veltram::engine {
class FilledButton;
class IconButton;
class OutlinedButton;
class PlainTextField;
class Text;
class TextField;
} // namespace veltram::engine

namespace veltram {

/// Sends the built task; true once the room holds it, false after a refusal or a failure.
using PlanSave = std::function<Task<bool>(CoachTask task)>;

class PlanEditor : public engine::Column {
    Q_OBJECT

public:
    /// `onSaved` closes the page after a confirmed save.
    PlanEditor(CoachTask task, QString athlete, PlanSave save, std::function<void()> onSaved);

    bool saving() const { return m_saving; }
    const QList<WorkoutExercise>& items() const { return m_items; }

    Task<> submit();
    /// Adds an exercise (none) or replaces the one at `index`.
    Task<> pick(std::optional<qsizetype> index);
    /// The set dialog for every set, for added sets or for one row.
    Task<> editSets(qsizetype index, bool add, std::optional<qsizetype> row);
    Task<> pickDate();
    void move(qsizetype index, int offset);

private:
    void rebuild();
    void showState();
    QWidget* exerciseCard(qsizetype index);
    void openMenu(qsizetype index, QWidget* anchor);

    CoachTask m_task;
    PlanSave m_save;
    std::function<void()> m_onSaved;
    QDate m_date;
    QList<WorkoutExercise> m_items;
    std::optional<qsizetype> m_expanded;
    bool m_saving = false;
    bool m_failed = false;
    bool m_titleMissing = false;

    engine::TextField* m_title;
    engine::PlainTextField* m_text;
    engine::OutlinedButton* m_dateButton;
    engine::Text* m_hint;
    engine::Column* m_exercises;
    engine::OutlinedButton* m_addExercise;
    engine::Text* m_failure;
    engine::FilledButton* m_submit;
    QWidget* m_back;
    QWidget* m_form;
};

/// Opens the editor over the context's navigator; true after a confirmed save, none when the user
/// left it.
Task<std::optional<bool>> openPlanEditor(QWidget* context, CoachTask task, QString athlete,
                                         PlanSave save);

} // namespace veltram

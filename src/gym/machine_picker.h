#pragma once

#include "engine/runtime/task.h"
#include "engine/ui/flex.h"
#include "engine/ui/route.h"
#include "gym/machine_form.h"

class QWidget;

namespace veltram {

class PageLayout;

namespace engine {
class FilledButton;
class PlainTextField;
class TextButton;
class TextField;
} // namespace engine

/// "Мой зал": the machines known for one exercise, and the form for a new machine or a machine's
/// settings. Choosing writes nothing; a new or corrected machine is saved to the book before the
/// page closes with it.
class MachinePicker : public engine::Column {
    Q_OBJECT

public:
    MachinePicker(engine::TypedRoute<MachineChoice> route, MachineBook book,
                  WorkoutExercise exercise, QList<MachineStamp> machines, QStringList gyms,
                  std::map<QString, WorkoutExercise> previous);
    ~MachinePicker() override;

    bool formShown() const { return m_form; }
    bool saving() const { return m_saving; }
    const MachineFormFields& fields() const { return m_fields; }

private:
    void rebuild();
    QWidget* buildList();
    QWidget* buildCard(const MachineStamp& machine);
    QWidget* buildForm();
    engine::TextField* field(QString* text, const QString& key, const QString& label,
                             const QString& hint, int limit = 60);
    void edit(const std::optional<MachineStamp>& machine);
    void toList();
    Task<> submit();

    engine::TypedRoute<MachineChoice> m_route;
    const MachineBook m_book;
    const WorkoutExercise m_exercise;
    const QList<MachineStamp> m_machines;
    const QStringList m_gyms;
    const std::map<QString, WorkoutExercise> m_previous;

    MachineFormFields m_fields;
    bool m_form;
    bool m_saving = false;
    std::optional<QString> m_error;

    engine::Column* m_content = nullptr;
    engine::TextField* m_gymField = nullptr;
    engine::FilledButton* m_save = nullptr;
    engine::TextButton* m_back = nullptr;
};

/// Loads the book with the finished workouts and pushes "Мой зал" for the exercise; none when
/// the page was left without a choice, the caller went meanwhile or the book could not be read
/// ("Не удалось открыть список тренажёров").
Task<std::optional<MachineChoice>> chooseMachine(const QWidget* context, MachineBook book,
                                                 WorkoutExercise exercise,
                                                 std::optional<QString> lastGym,
                                                 QList<WorkoutSession> history,
                                                 std::map<QString, WorkoutExercise> previous);

} // namespace veltram

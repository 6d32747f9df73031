#pragma once

#include "engine/ui/flex.h"
#include "workouts/session_tools.h"
#include "workouts/workout_editor_model.h"

#include <QPointer>

#include <memory>

namespace veltram {

struct PauseCountdown;

namespace engine {
class Button;
class Tappable;
class Text;
} // namespace engine

/// What the exercise cards ask of the editor.
class ExerciseCardHost {
public:
    virtual ~ExerciseCardHost() = default;

    virtual void toggleExpanded(int index) = 0;
    virtual void toggleSet(int index, int row) = 0;
    virtual void editSet(int index, std::optional<int> row, bool markDone = false) = 0;
    virtual void removeExercise(int index, std::optional<int> row) = 0;
    virtual void rateSet(int index, int row) = 0;
    virtual void copyPrevious(int index) = 0;
    virtual void changeKind(int index) = 0;
    virtual void setMuscle(int index, std::optional<MuscleGroup> group) = 0;
    virtual void setPause(int index, std::optional<int> seconds) = 0;
    virtual void openTools(int index) = 0;
    /// One gym tool for the exercise, without the menu.
    virtual void openTool(int index, GymTool tool) = 0;
};

/// One set of an expanded card; it shows a changed set without being built again.
class SetRow : public engine::Row {
    Q_OBJECT

public:
    SetRow(ExerciseCardHost& host, int index, int row);

    void display(const WorkoutExercise& exercise);

private:
    ExerciseCardHost& m_host;
    int m_index;
    int m_row;
    engine::Tappable* m_check;
    engine::Text* m_name;
    engine::Text* m_label;
    engine::Tappable* m_texts;
    engine::Button* m_effort;
    QString m_shown;
};

/// The card of one exercise of the editor.
class ExerciseCard : public engine::Column {
    Q_OBJECT

public:
    using Model = ExerciseCardModel;

    ExerciseCard(ExerciseCardHost& host, Model model);

    const Model& model() const { return m_model; }
    /// Builds the card anew unless it shows that model already.
    void setModel(Model model);

private:
    bool shows(const Model& model) const;
    /// All the card shows but the values of its sets.
    static QString shapeOf(const Model& model);
    /// With `rowsTop`, the first set's row stands there again, as far as the place of the load
    /// kind's button allows.
    void build(std::optional<int> rowsTop = std::nullopt);
    void fillSides();
    QWidget* buildHeader();
    void buildBody();
    QWidget* buildSetRow(int row);
    /// The busy machine, the machine and the group, beside each other on a wide card.
    QWidget* buildTools();

    ExerciseCardHost& m_host;
    Model m_model;
    engine::Column* m_content;
    std::vector<SetRow*> m_rows;
    engine::Column* m_sidesSlot = nullptr;
    /// The load kind's button, or the room it leaves while the card is in use.
    QPointer<QWidget> m_kindPlace;
    QPointer<QWidget> m_toolRow;
    bool m_wide = false;
    /// The pause between repetitions being counted down, across rebuilds of the card.
    std::shared_ptr<PauseCountdown> m_pause;
};

} // namespace veltram

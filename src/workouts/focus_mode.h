#pragma once

#include "engine/runtime/task.h"
#include "engine/ui/flex.h"
#include "workouts/workout_models.h"

#include <QPointer>

namespace veltram {

class PageLayout;

/// What the editor gives the focus view at each rebuild. Every change goes back through these.
struct FocusModeInputs {
    WorkoutSession draft;
    /// The editor's expanded exercise; -1 or out of range picks the first with work.
    int expanded = -1;
    /// Puts the exercise, as the current athlete sees it, at the index; with `advance` it is a set
    /// completed in the flow of the workout.
    std::function<void(int index, const WorkoutExercise& exercise, bool advance)> onReplace;
    /// Opens the set dialog; no row adds sets.
    std::function<void(int index, std::optional<int> row, bool markDone)> onEditSet;
    std::function<void()> onExit;
    std::function<void()> onAddExercise;
    /// None when the workout cannot be minimised now.
    std::function<void()> onMinimize;
    std::function<void(bool partnerTurn)> onSwitchTurn;
    std::function<void(int index)> onSelect;
    /// A body weight for a bodyweight exercise, from the draft or the measurements.
    std::function<Task<std::optional<double>>()> suggestBodyWeight;
    /// Every input is ignored while it is set.
    bool busy = false;
};

/// One of the focus view's numbers: minus, the number (a tap types it), plus.
class FocusValue : public engine::Column {
    Q_OBJECT

public:
    struct Options {
        /// Names the value in the component keys: "body", "kg", "reps", "left" or "right".
        QString tag;
        QString label;
        std::optional<double> value;
        double step = 1;
        double min = 0;
        bool decimal = false;
        std::function<void(double)> onChanged;
    };

    /// The buttons are smaller on a screen narrower than 365 logical pixels.
    FocusValue(Options options, int screenWidth);

private:
    Task<> enter();

    Options m_options;
};

/// The numeric entry of a `FocusValue`: the number typed, or none when it was left otherwise.
Task<std::optional<double>> askFocusNumber(const QWidget* context, const QString& label,
                                           std::optional<double> value, double min, bool decimal);

/// Focus mode ("В зале"): one exercise for one athlete at a time, the next set in large numbers
/// and one button that marks it done. The editor owns the draft; the view only works out what to
/// show and hands every change back. The rest bar and the finish control are the editor's
/// widgets, which the view keeps and places on every station.
class FocusMode : public engine::Column {
    Q_OBJECT

public:
    FocusMode(FocusModeInputs inputs, QWidget* restBar, QWidget* finishControl);

    /// Builds the view anew for the editor's current state.
    void setInputs(FocusModeInputs inputs);

    /// The station shown: the expanded exercise when valid, else the first with work, else 0.
    int currentIndex() const;

private:
    struct Station;

    bool partner() const;
    WorkoutExercise visibleAt(int index) const;
    Station station();
    void rebuild();
    QWidget* buildTop();
    QWidget* buildEmpty();
    void buildStation(engine::Column* column);
    void buildDone(engine::Column* column, const Station& station);
    void buildOpen(engine::Column* column, const Station& station);
    void write(int index, const Json& builtSets, const WorkoutSet& set, bool append = false,
               bool complete = false);
    Task<> pick();
    Task<> askSuggestion(Instant start);
    /// The next station with work from `index`: the exercise and whether it is the partner's.
    std::optional<std::pair<int, bool>> next(int index) const;

    FocusModeInputs m_inputs;
    QPointer<QWidget> m_restBar;
    QPointer<QWidget> m_finishControl;
    engine::Column* m_content;
    PageLayout* m_page;
    bool m_completing = false;
    /// The body weight suggestion of one workout, by its start.
    std::optional<Instant> m_suggestionFor;
    bool m_suggestionWaiting = false;
    std::optional<double> m_suggestion;
};

} // namespace veltram

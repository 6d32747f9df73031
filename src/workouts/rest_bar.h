#pragma once

#include "engine/ui/flex.h"
#include "workouts/live_workout.h"

namespace veltram {

namespace engine {
class Text;
class TextButton;
} // namespace engine

/// The rest between sets under the editor's list: the countdown or its end, the last personal
/// record, the rest options, skipping, undo and the way into focus mode. It follows every
/// notification of the live workout, and nothing else of the page: while a rest runs only the
/// countdown's figures change, and its controls are made anew only when what they are changes.
class RestBar : public engine::Column {
    Q_OBJECT

public:
    /// Without `onUndo` there is no undo button; without `onGym` no way into focus mode, and the
    /// privacy button stands in its place.
    RestBar(LiveWorkout& live, std::function<void()> onUndo, std::function<void()> onGym,
            bool canStart);

    void setUndo(std::function<void()> onUndo);
    void setCanStart(bool canStart) { m_canStart = canStart; }

    /// Narrower than 375 logical pixels, scaled by the text.
    bool narrow() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    Task<> openOptions();

    QPointer<LiveWorkout> m_live;
    std::function<void()> m_onUndo;
    std::function<void()> m_onGym;
    bool m_canStart;
    engine::Text* m_record;
    engine::Wrap* m_controls;
    /// The rest button while a rest runs, whose label is all that changes each second.
    QPointer<engine::TextButton> m_countdown;
    QString m_shown;
};

/// What the rest options sheet was closed with.
struct RestChoice {
    int seconds = 0;
    bool vibrate = true;
    bool startNow = false;
};

/// The rest options sheet; none when it was dismissed.
Task<std::optional<RestChoice>> showRestOptions(QWidget* context, LiveWorkout& live, bool canStart);

/// The rest lengths offered, in seconds; 0 turns the countdown off.
inline constexpr std::array restChoices = {0, 30, 60, 90, 120, 150, 180, 240, 300};

} // namespace veltram

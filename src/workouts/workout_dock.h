#pragma once

#include "engine/ui/box.h"
#include "workouts/live_workout.h"

namespace veltram {

namespace engine {
class Tappable;
} // namespace engine

/// The strip under the sections that leads back to a running workout. It shows nothing without a
/// draft, while the editor is in view, and while the on-screen keyboard takes the bottom.
class WorkoutDock : public engine::Box {
    Q_OBJECT

public:
    /// How far the card stands above the content, for its shadow.
    static constexpr qreal elevation = 3;

    WorkoutDock(LiveWorkout& live, std::function<void()> onOpen);

    /// The shell's current section is the one whose pages hold an editor opened in the shell.
    void setInUseful(bool inUseful);

    /// Narrower than 360 logical pixels, scaled by the text.
    bool narrow() const;

protected:
    int naturalWidth() const override { return 740; }
    int arrange(const engine::LayoutPass& pass) const override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    bool shown() const;

    QPointer<LiveWorkout> m_live;
    std::function<void()> m_onOpen;
    bool m_inUseful = false;
    engine::Tappable* m_card = nullptr;
    QString m_key;
};

} // namespace veltram

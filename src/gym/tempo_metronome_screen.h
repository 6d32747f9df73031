#pragma once

#include "engine/runtime/task.h"
#include "engine/ui/flex.h"
#include "gym/tempo_metronome.h"

#include <memory>

class QWidget;

namespace veltram {

class PageLayout;

namespace engine {
class Button;
class Chip;
class IconButton;
class Wrap;
class Text;
class TextButton;
class TextField;
} // namespace engine

/// The display of a running tempo: the repetition, the phase, a ring of the seconds left, the
/// next phase and a strip of the repetition's phases.
class TempoClock : public engine::Column {
    Q_OBJECT

public:
    TempoClock();

    void show(const TempoCycle& cycle, const TempoMoment& moment, bool paused);

    /// The colour that marks the moment.
    static QColor colorOf(const TempoMoment& moment, bool paused);

private:
    class Ring;
    class Bars;

    engine::Text* m_heading;
    engine::Text* m_phase;
    Ring* m_ring;
    engine::Text* m_pausedPhase;
    engine::Text* m_next;
    Bars* m_bars;
};

/// "Метроном": the tempo of one set's repetitions, a lead-in of 3 s, then the phases counted down
/// with a cue each second. It writes nothing, and pauses itself when the application leaves the
/// front or another page covers it.
class TempoMetronomeScreen : public engine::Column {
    Q_OBJECT

public:
    explicit TempoMetronomeScreen(std::optional<int> presetReps = std::nullopt);
    ~TempoMetronomeScreen() override;

    TempoMetronome& metronome() { return m_metronome; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    class CoverWatch;

    QWidget* buildSettings();
    QWidget* buildBottomBar();
    void refresh();
    void refreshSettings();
    void refreshSound();
    void mainAction();
    void routeChanged();

    TempoMetronome m_metronome;
    std::shared_ptr<CoverWatch> m_watch;

    PageLayout* m_page = nullptr;
    QWidget* m_settings = nullptr;
    std::vector<engine::Chip*> m_presets;
    std::vector<engine::Text*> m_values;
    std::vector<engine::IconButton*> m_shorter;
    std::vector<engine::IconButton*> m_longer;
    engine::Text* m_sum = nullptr;
    engine::Chip* m_fromLower = nullptr;
    engine::Chip* m_fromLift = nullptr;
    engine::TextField* m_reps = nullptr;
    QWidget* m_running = nullptr;
    TempoClock* m_clock = nullptr;
    engine::Text* m_doneNote = nullptr;
    QWidget* m_soundPart = nullptr;
    engine::Wrap* m_soundSlot = nullptr;
    engine::Button* m_main = nullptr;
    engine::TextButton* m_second = nullptr;
};

/// Pushes the metronome over the whole window, with the repetitions to count when given; finishes
/// when it has closed.
Task<> showTempoMetronome(const QWidget* context, std::optional<int> reps);

} // namespace veltram

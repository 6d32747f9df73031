/*
 * Draws the tempo metronome and passes the user's taps and typing on to it. The page owns the
 * `TempoMetronome`: taps call its methods, it answers through `onChanged`, and `refresh` then
 * rereads its state and shows either the settings or the clock. The clock hands the moment on to a
 * ring and a strip of bars, which keep what they need and repaint. The page also pauses the count
 * when the application is no longer resumed or another route comes on top; nothing here resumes it
 * without a tap.
 */
#include "gym/tempo_metronome_screen.h"

#include "engine/ui/app_bar.h"
#include "engine/ui/buttons.h"
#include "engine/ui/centred.h"
#include "engine/ui/chip.h"
#include "engine/ui/lifecycle.h"
#include "engine/ui/navigator.h"
#include "engine/ui/page_route.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "widgets/page_layout.h"
#include "widgets/tool_page.h"

#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollBar>

namespace veltram {

using namespace engine;

namespace {

constexpr int pageWidth = 540;
constexpr int ringSide = 220;

QString presetLabel(const TempoMetronome::Durations& durations) {
    QStringList numbers;
    for (const int seconds : durations)
        numbers.append(QString::number(seconds));
    return numbers.join(" · ");
}

Text* muted(const QString& text, const TextStyle& style, Qt::Alignment alignment = Qt::AlignLeft,
            int maxLines = 0) {
    return new Text(text, style.withColor(colorScheme().onSurfaceVariant),
                    {.alignment = alignment, .maxLines = maxLines});
}

} // namespace

// The clock.

/// The seconds left inside a ring that empties as the phase runs; a check mark once finished.
class TempoClock::Ring : public QWidget {
public:
    Ring() { setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed); }

    // Hides `QWidget::show` for this class: it stores what to paint and leaves visibility alone.
    // Without seconds the ring paints the check mark and the accessible name says so.
    void show(double progress, std::optional<int> seconds, QColor color) {
        m_progress = progress;
        m_seconds = seconds;
        m_color = color;
        setAccessibleName(seconds ? QString::number(*seconds) + " с" : QString("Готово"));
        update();
    }

    QSize sizeHint() const override { return {ringSide, ringSide}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return std::min(width, ringSide); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const int side = std::min({width(), height(), ringSide});
        const qreal stroke = 12;
        const QRectF area(QPointF((width() - side) / 2.0, (height() - side) / 2.0),
                          QSizeF(side, side));
        // A pen paints half its width on either side of the path, so the ring moves in by 6 to
        // keep the stroke inside the area.
        const QRectF ring = area.adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
        painter.setPen(
            QPen(colorScheme().surfaceContainerHighest, stroke, Qt::SolidLine, Qt::RoundCap));
        painter.drawEllipse(ring);
        const qreal filled = std::clamp(1.0 - m_progress, 0.0, 1.0);
        painter.setPen(QPen(m_color, stroke, Qt::SolidLine, Qt::RoundCap));
        // Angles are in sixteenths of a degree from three o'clock, and a negative span runs
        // clockwise. With a progress of 0.25, 0.75 stays filled: the arc starts at the top and
        // spans -4320, which is 270 degrees. A full ring is drawn as an ellipse, so no round caps
        // meet in it.
        if (filled >= 1.0)
            painter.drawEllipse(ring);
        else if (filled > 0)
            painter.drawArc(ring, 90 * 16, int(-filled * 360 * 16));
        if (m_seconds) {
            painter.setPen(colorScheme().onSurface);
            painter.setFont(fontOf(textTheme().displayLarge.withWeight(700)));
            painter.drawText(area, Qt::AlignCenter, QString::number(*m_seconds));
            return;
        }
        const QPointF centre = area.center();
        // The check mark scales with the ring: a side of 220 gives a unit of 27.5, so it runs from
        // 38.5 left of the centre to 11 left and 27.5 below, then to 41.25 right and 27.5 above.
        const qreal unit = side / 8.0;
        QPainterPath check;
        check.moveTo(centre + QPointF(-1.4 * unit, 0));
        check.lineTo(centre + QPointF(-0.4 * unit, 1.0 * unit));
        check.lineTo(centre + QPointF(1.5 * unit, -1.0 * unit));
        painter.setPen(QPen(m_color, unit * 0.45, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(check);
    }

private:
    double m_progress = 0;
    std::optional<int> m_seconds;
    QColor m_color;
};

/// One bar per phase of the repetition, as wide as its share of it.
class TempoClock::Bars : public QWidget {
public:
    Bars() {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setFixedHeight(10);
    }

    // Copies the phases instead of pointing at the cycle, because `reset` destroys it while this
    // widget lives on.
    void show(const TempoCycle& cycle, const TempoMoment& moment, QColor color) {
        m_phases = cycle.phases();
        m_repSeconds = cycle.repSeconds();
        m_current = moment.phase;
        m_color = color;
        update();
    }

    QSize sizeHint() const override { return {200, 10}; }

protected:
    void paintEvent(QPaintEvent*) override {
        // Painting before the first `show` finds no phases; the check also keeps the division
        // below from a zero.
        if (m_phases.isEmpty() || m_repSeconds <= 0)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        constexpr qreal spacing = 4;
        // The gaps come off first, then the rest is shared by seconds. For 4, 0, 2, 1 there are
        // three bars, as the zero pause is no phase: a width of 300 leaves 292, split into about
        // 166.9, 83.4 and 41.7.
        const qreal room = width() - spacing * qreal(m_phases.size() - 1);
        qreal left = 0;
        for (const auto& [phase, seconds] : m_phases) {
            const qreal barWidth = room * seconds / m_repSeconds;
            // The lead-in matches no bar, so all stay plain then, and at the end all are marked.
            const bool marked = m_current == TempoPhase::finished || m_current == phase;
            painter.setBrush(marked ? m_color : colorScheme().surfaceContainerHighest);
            painter.drawRoundedRect(QRectF(left, 0, barWidth, height()), 4, 4);
            left += barWidth + spacing;
        }
    }

private:
    QList<TempoCycle::Phase> m_phases;
    int m_repSeconds = 0;
    TempoPhase m_current = TempoPhase::ready;
    QColor m_color;
};

TempoClock::TempoClock()
    : Column({}, {.spacing = 12}),
      m_heading(new Text({}, textTheme().titleMedium, {.alignment = Qt::AlignHCenter})),
      m_phase(new Text({}, textTheme().headlineMedium.withWeight(600),
                       {.alignment = Qt::AlignHCenter})),
      m_ring(new Ring), m_pausedPhase(muted({}, textTheme().bodyLarge, Qt::AlignHCenter)),
      m_next(muted({}, textTheme().bodyMedium, Qt::AlignHCenter)), m_bars(new Bars) {
    setObjectName("tempoClock");
    m_heading->setObjectName("tempoHeading");
    m_phase->setObjectName("tempoPhase");
    m_ring->setObjectName("tempoRing");
    m_next->setObjectName("tempoNext");
    for (QWidget* part :
         std::initializer_list<QWidget*>{m_heading, m_phase, m_ring, m_pausedPhase, m_next, m_bars})
        add(part);
}

QColor TempoClock::colorOf(const TempoMoment& moment, bool paused) {
    if (paused)
        return colorScheme().onSurfaceVariant;
    switch (moment.phase) {
    case TempoPhase::lower:
        return colorScheme().primary;
    case TempoPhase::lift:
    case TempoPhase::finished:
        return colorScheme().tertiary;
    case TempoPhase::ready:
    case TempoPhase::bottom:
    case TempoPhase::top:
        return colorScheme().secondary;
    }
    // The switch names every phase and has no default. A new phase needs its own case, since
    // getting here is undefined behaviour.
    Q_UNREACHABLE();
}

void TempoClock::show(const TempoCycle& cycle, const TempoMoment& moment, bool paused) {
    const QColor color = colorOf(moment, paused);
    QString count = QString::number(moment.rep);
    if (cycle.reps())
        count += " из " + QString::number(*cycle.reps());
    if (moment.phase == TempoPhase::ready)
        m_heading->setText("До старта");
    else if (moment.phase == TempoPhase::finished)
        m_heading->setText("Выполнено повторов · " + count);
    else
        m_heading->setText("Повтор " + count);
    // A pause takes the place of the phase's name, which moves to the line under the ring.
    m_phase->setText(paused ? QString("На паузе") : label(moment.phase));
    m_phase->setTextStyle(textTheme().headlineMedium.withWeight(600).withColor(color));
    const bool done = moment.phase == TempoPhase::finished;
    // The ring empties as a phase runs and is full again once the count is done.
    if (done)
        m_ring->show(0, std::nullopt, color);
    else
        m_ring->show(moment.progress, moment.secondsLeft, color);
    m_pausedPhase->setText(label(moment.phase));
    m_pausedPhase->setVisible(paused);
    // Once finished there is no next phase: the old text stays in place but is hidden below.
    if (moment.next)
        m_next->setText(*moment.next == TempoPhase::finished ? QString("Последняя фаза")
                                                             : "Далее · " + label(*moment.next));
    m_next->setVisible(moment.next.has_value());
    m_bars->show(cycle, moment, color);
}

// The page.

/// Tells the page when another route comes over it or goes.
class TempoMetronomeScreen::CoverWatch : public NavigatorObserver {
public:
    explicit CoverWatch(TempoMetronomeScreen* screen) : m_screen(screen) {}

    void didChangeTop(Route&, Route*) override {
        if (m_screen)
            m_screen->routeChanged();
    }

private:
    // Clears itself when the screen is destroyed, so a navigator that still holds this observer
    // calls nothing.
    QPointer<TempoMetronomeScreen> m_screen;
};

TempoMetronomeScreen::TempoMetronomeScreen(std::optional<int> presetReps)
    : m_metronome(presetReps) {
    setObjectName("tempoMetronome");
    add(new AppBar({.leading = backButton(), .title = AppBar::titleText("Метроном", true)}));
    auto* content = new Column({}, {.spacing = 16, .padding = insets(16, 12)});
    m_settings = buildSettings();
    content->add(m_settings);
    m_clock = new TempoClock;
    m_doneNote = muted("Если подход выполнен, отметьте его в дневнике.", textTheme().bodyMedium,
                       Qt::AlignHCenter);
    m_doneNote->setObjectName("tempoDoneNote");
    m_running =
        new Column({new SurfaceCard(padded(m_clock, insets(16))), m_doneNote}, {.spacing = 12});
    content->add(m_running);
    m_soundSlot = new Wrap({}, {.justify = Align::center, .align = Align::center});
    auto* soundNote = muted("Сигналы зависят от настроек устройства. При сворачивании приложения "
                            "отсчёт встанет на паузу.",
                            textTheme().bodySmall, Qt::AlignHCenter);
    m_soundPart = new Column({m_soundSlot, soundNote}, {.spacing = 8});
    content->add(m_soundPart);
    m_page = new PageLayout(content, pageWidth, Qt::AlignHCenter);
    add(expanded(m_page));
    add(buildBottomBar());
    // Connected after all the widgets exist, because `refresh` uses them without checking for
    // null.
    m_metronome.onChanged = [this] { refresh(); };
    connect(&Lifecycle::instance(), &Lifecycle::stateChanged, this, [this](LifecycleState state) {
        // Any state but resumed pauses, and coming back does not start the count again. `pause`
        // does nothing when no count runs, so repeated signals change nothing.
        if (state != LifecycleState::resumed)
            m_metronome.pause();
    });
    refreshSound();
    refresh();
}

TempoMetronomeScreen::~TempoMetronomeScreen() {
    // The callback captures this page, so it goes before the page's members do.
    m_metronome.onChanged = nullptr;
}

void TempoMetronomeScreen::showEvent(QShowEvent* event) {
    Column::showEvent(event);
    // The navigator is looked up from the widget's place in the tree, which the constructor does
    // not have yet, so this waits for the first show. Show events can repeat: the watch prevents a
    // second registration, and when no navigator was found the next show tries again.
    if (m_watch)
        return;
    if (Navigator* navigator = Navigator::rootOf(this)) {
        m_watch = std::make_shared<CoverWatch>(this);
        navigator->addObserver(m_watch);
    }
}

void TempoMetronomeScreen::routeChanged() {
    const Route* route = Route::of(this);
    // The change may concern other routes, so only losing the top place pauses. Coming back on top
    // leaves the count paused.
    if (route && !route->isCurrent())
        m_metronome.pause();
}

// Builds the widgets and stores them by preset and by row; `refreshSettings` fills in their values
// later using the same indexes, so the order of insertion matters.
QWidget* TempoMetronomeScreen::buildSettings() {
    auto* column = new Column({}, {.spacing = 12});
    column->setObjectName("tempoSettings");
    auto* heading = new Text("Темп повтора", textTheme().titleLarge);
    heading->markAsHeading();
    column->add(heading);
    column->add(muted("Четыре числа — секунды на каждую фазу. Ноль пропускает паузу.",
                      textTheme().bodyMedium));
    auto* presets = new Wrap({}, {.spacing = 8, .runSpacing = 8});
    for (std::size_t i = 0; i < TempoMetronome::presets.size(); ++i) {
        const auto preset = TempoMetronome::presets[i];
        auto* chip = new Chip({.label = presetLabel(preset),
                               .onTap = [this, preset] { m_metronome.choosePreset(preset); },
                               .showCheckmark = false});
        chip->setObjectName("tempoPreset" + QString::number(i));
        m_presets.push_back(chip);
        presets->add(chip);
    }
    column->add(presets);

    auto* rows = new Column({}, {.spacing = 0});
    // The row number is the index into the durations too: `tempoRows` must keep the order lower,
    // bottom, lift, top.
    for (int row = 0; row < int(tempoRows.size()); ++row) {
        if (row > 0)
            rows->add(new Divider);
        const QString name = label(tempoRows[std::size_t(row)]);
        auto* shorter = new IconButton(Icons::removeCircle, "Короче · " + name,
                                       [this, row] { m_metronome.shorten(row); });
        shorter->setObjectName("tempoShorter" + QString::number(row));
        auto* longer = new IconButton(Icons::addCircle, "Дольше · " + name,
                                      [this, row] { m_metronome.lengthen(row); });
        longer->setObjectName("tempoLonger" + QString::number(row));
        auto* value = new Text({}, textTheme().titleMedium.withTabularFigures(),
                               {.alignment = Qt::AlignHCenter});
        value->setObjectName("tempoValue" + QString::number(row));
        // Together with the equal-width digits, the minimum width keeps the buttons in place when
        // 9 becomes 10.
        value->setMinimumWidth(36);
        m_shorter.push_back(shorter);
        m_longer.push_back(longer);
        m_values.push_back(value);
        rows->add(new Row({expanded(new Text(name, textTheme().bodyLarge)), shorter, value, longer},
                          {.spacing = 4, .padding = QMargins(0, 4, 0, 4)}));
    }
    rows->add(new Divider);
    m_sum = new Text({}, textTheme().titleSmall);
    m_sum->setObjectName("tempoSum");
    rows->add(padded(m_sum, QMargins(0, 8, 0, 4)));
    m_fromLower = new Chip({.label = "С опускания",
                            .onTap = [this] { m_metronome.setLiftFirst(false); },
                            .showCheckmark = false});
    m_fromLower->setObjectName("tempoFromLower");
    m_fromLift = new Chip({.label = "С подъёма",
                           .onTap = [this] { m_metronome.setLiftFirst(true); },
                           .showCheckmark = false});
    m_fromLift->setObjectName("tempoFromLift");
    rows->add(new Wrap({m_fromLower, m_fromLift}, {.spacing = 8, .runSpacing = 8}));
    column->add(new SurfaceCard(padded(rows, QMargins(16, 8, 16, 12))));

    // The text goes into the field once, here; after that it flows from the field to the
    // metronome, and `refresh` does not write it back.
    m_reps = new TextField(
        {.label = "Повторения",
         .text = m_metronome.repsText(),
         .placeholder = "Без ограничения",
         .helper = "Оставьте пустым для непрерывного отсчёта",
         .onChanged = [this](const QString& text) { m_metronome.setRepsText(text); }});
    m_reps->setObjectName("tempoReps");
    // Only a hint to on-screen keyboards: other characters can still be typed or pasted, so the
    // text is checked by `invalidReps`.
    m_reps->editor()->setInputMethodHints(Qt::ImhDigitsOnly);
    column->add(m_reps);
    return column;
}

QWidget* TempoMetronomeScreen::buildBottomBar() {
    m_main = new FilledButton(Icons::playArrow, "Начать через 3 с", [this] { mainAction(); });
    m_main->setObjectName("tempoMain");
    m_second = new TextButton(QString("Остановить"), [this] { m_metronome.reset(); });
    m_second->setObjectName("tempoSecond");
    auto* buttons = new Column({m_main, m_second},
                               {.spacing = 4, .align = Align::stretch, .padding = insets(16, 8)});
    auto* bar = new Centred(buttons, pageWidth);
    return bar;
}

// One button for every state: it pauses a running count, resumes a paused one and starts a new one
// from the settings or after the finish.
void TempoMetronomeScreen::mainAction() {
    if (m_metronome.running()) {
        m_metronome.pause();
        return;
    }
    if (m_metronome.paused()) {
        m_metronome.resume();
        return;
    }
    // `start` checks this as well; leaving here keeps the focus and the scroll position where they
    // are.
    if (m_metronome.invalidReps())
        return;
    // Starting hides the settings, so the focus is moved off the field first. The focus can sit in
    // the field's inner editor, hence the ancestor test.
    if (QWidget* focused = focusWidget(); focused && m_reps->isAncestorOf(focused))
        m_main->setFocus();
    // The clock takes the place of the settings at the top of the page, and could be out of sight
    // if the page stayed scrolled down.
    m_page->verticalScrollBar()->setValue(0);
    m_metronome.start();
}

void TempoMetronomeScreen::refreshSettings() {
    const auto& durations = m_metronome.durations();
    // Compared by value: durations set by hand to 3, 1, 1, 0 select that preset, and 3, 1, 2, 0
    // selects none.
    for (std::size_t i = 0; i < m_presets.size(); ++i)
        m_presets[i]->setSelected(TempoMetronome::presets[i] == durations);
    for (std::size_t row = 0; row < m_values.size(); ++row) {
        m_values[row]->setText(QString::number(durations[row]) + " с");
        m_shorter[row]->setEnabled(m_metronome.canShorten(int(row)));
        m_longer[row]->setEnabled(m_metronome.canLengthen(int(row)));
    }
    m_sum->setText("Один повтор · " + QString::number(m_metronome.repSeconds()) + " с");
    m_fromLower->setSelected(!m_metronome.liftFirst());
    m_fromLift->setSelected(m_metronome.liftFirst());
    m_reps->setErrorText(m_metronome.invalidReps() ? QString("Введите целое число больше нуля")
                                                   : QString());
}

// Replaces the chip as a whole, with the icon and selection read afresh from the metronome.
// `refresh` does not call this, so the redraws while counting leave the chip alone.
void TempoMetronomeScreen::refreshSound() {
    m_soundSlot->clear();
    const bool on = m_metronome.soundOn();
    auto* chip = new Chip({.label = "Звук",
                           .onTap =
                               [this] {
                                   m_metronome.setSoundOn(!m_metronome.soundOn());
                                   refreshSound();
                               },
                           .selected = on,
                           .showCheckmark = false,
                           .icon = on ? Icons::volumeUp : Icons::volumeOff});
    chip->setObjectName("tempoSound");
    m_soundSlot->add(chip);
}

void TempoMetronomeScreen::refresh() {
    const auto& moment = m_metronome.moment();
    const bool finished = m_metronome.finished();
    m_settings->setVisible(!moment);
    m_running->setVisible(moment.has_value());
    m_soundPart->setVisible(!finished);
    if (moment) {
        // The cycle needs no check: the metronome sets and clears it together with the moment
        // before it reports.
        m_clock->show(*m_metronome.cycle(), *moment, m_metronome.paused());
        m_doneNote->setVisible(finished);
    } else {
        refreshSettings();
    }
    // Redrawn about 30 times a second while counting: the button changes only with the state.
    Icons icon = Icons::playArrow;
    QString label = "Начать через 3 с";
    if (m_metronome.running()) {
        icon = Icons::pause;
        label = "Пауза";
    } else if (m_metronome.paused()) {
        label = "Продолжить";
    } else if (finished) {
        icon = Icons::restore;
        label = "Повторить";
    }
    // The label stands for the state, as each state has its own, so the icon is updated along with
    // it.
    if (label != m_main->label()) {
        m_main->setIcon(icon);
        m_main->setLabel(label);
    }
    // Can be disabled only in the settings: a count starts with valid repetitions and the text is
    // locked until the reset.
    m_main->setEnabled(!m_metronome.invalidReps());
    m_second->setVisible(moment.has_value());
    m_second->setLabel(finished ? "Изменить темп" : "Остановить");
}

Task<> showTempoMetronome(const QWidget* context, std::optional<int> reps) {
    Navigator* navigator = Navigator::rootOf(context);
    if (!navigator)
        co_return;
    // The repetitions are captured by value, so the builder does not depend on this function's
    // frame.
    Route& route = navigator->push(std::make_unique<PageRoute>(
        [reps](QWidget* parent) {
            auto* screen = new TempoMetronomeScreen(reps);
            screen->setParent(parent);
            return screen;
        },
        "/workout/tempo"));
    co_await route.closed();
}

} // namespace veltram

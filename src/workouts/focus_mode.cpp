#include "workouts/focus_mode.h"

#include "data/numbers.h"
#include "engine/ui/alert_dialog.h"
#include "engine/ui/bottom_sheet.h"
#include "engine/ui/buttons.h"
#include "engine/ui/card.h"
#include "engine/ui/dialog_route.h"
#include "engine/ui/frame_scheduler.h"
#include "engine/ui/list_tile.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "engine/ui/text_scaler.h"
#include "widgets/illustrated_icon/illustrated_icon.h"
#include "widgets/page_layout.h"
#include "workouts/workout_format.h"
#include "workouts/workout_groups.h"

#include <QLineEdit>
#include <QLocale>

#include <cmath>

namespace veltram {

using namespace engine;

namespace {

int windowWidth(const QWidget* widget) {
    return widget->window() ? widget->window()->width() : widget->width();
}

bool hasSide(const WorkoutSet& set) {
    return set.leftReps() || set.rightReps();
}

qsizetype doneOf(const QList<WorkoutSet>& sets) {
    return std::ranges::count_if(sets, [](const WorkoutSet& set) { return set.done(); });
}

/// A square button with a large mark, for the plus and minus of a value.
Tappable* stepButton(Icons icon, const QString& tooltip, int side, bool enabled,
                     std::function<void()> onTap) {
    const QColor mark = enabled ? colorScheme().onSecondaryContainer : colorScheme().outline;
    auto* button = new Tappable(std::move(onTap), centered(new Icon(icon, 36, mark)));
    button->setFixedSize(side, side);
    button->setSurface({.color = colorScheme().secondaryContainer, .radius = 18});
    button->setInk(Ink::of(colorScheme().onSecondaryContainer));
    button->setToolTip(tooltip);
    button->setAccessibleName(tooltip);
    button->setEnabled(enabled);
    return button;
}

} // namespace

// The number control.

FocusValue::FocusValue(Options options, int screenWidth)
    : Column({}, {.spacing = 8}), m_options(std::move(options)) {
    setObjectName("gym-" + m_options.tag);
    const int side = screenWidth >= 365 ? 68 : 56;
    const double current = m_options.value.value_or(0);
    const QPointer<FocusValue> self(this);
    const auto give = [self](double value) {
        if (self && self->m_options.onChanged)
            self->m_options.onChanged(std::max(value, self->m_options.min));
    };
    auto* label =
        new Text(m_options.label, textTheme().labelLarge.withColor(colorScheme().onSurfaceVariant),
                 {.alignment = Qt::AlignHCenter});
    const double step = m_options.step;
    auto* minus =
        stepButton(Icons::removeCircle, "Уменьшить · " + m_options.label, side,
                   current > m_options.min, [give, current, step] { give(current - step); });
    minus->setObjectName("gym-" + m_options.tag + "-minus");
    auto* plus = stepButton(Icons::addCircle, "Увеличить · " + m_options.label, side, true,
                            [give, current, step] { give(current + step); });
    plus->setObjectName("gym-" + m_options.tag + "-plus");
    const QString shown = m_options.value ? formatDecimal(*m_options.value) : QString("—");
    auto* number =
        new Text(shown, textTheme().displayLarge.withSize(64).withWeight(700).withTabularFigures(),
                 {.alignment = Qt::AlignCenter, .scaleDown = true});
    auto* tile = new Tappable(
        [self] {
            if (self)
                spawn(self->enter());
        },
        number);
    tile->setObjectName("gym-" + m_options.tag + "-value");
    tile->setAccessibleName("Ввести вручную · " + m_options.label);
    tile->setFixedHeight(side + 8);
    tile->setSurface({.color = colorScheme().surfaceContainerHighest, .radius = 16});
    tile->setInk(Ink::of(colorScheme().onSurface));
    auto* row = new Row({minus, expanded(tile), plus}, {.spacing = 8, .align = Align::center});
    add(new Card(new Column({label, row}, {.spacing = 8}), insets(12)));
}

Task<> FocusValue::enter() {
    // The view may be built anew while the dialog is open; the callback itself checks that its
    // station still stands as it was.
    const std::function<void(double)> onChanged = m_options.onChanged;
    auto asking =
        askFocusNumber(this, m_options.label, m_options.value, m_options.min, m_options.decimal);
    const auto number = co_await asking;
    if (number && onChanged)
        onChanged(*number);
}

Task<std::optional<double>> askFocusNumber(const QWidget* context, const QString& label,
                                           std::optional<double> value, double min, bool decimal) {
    const auto dialog = showDialog<double>(context, [=](const TypedRoute<double>& route) {
        auto* field = new TextField({.text = value ? formatDecimal(*value) : QString()});
        field->setObjectName("gym-number");
        field->setFixedWidth(280);
        QLineEdit* editor = field->editor();
        editor->setAlignment(Qt::AlignCenter);
        QFont font = editor->font();
        font.setPixelSize(std::max(font.pixelSize(), 28));
        editor->setFont(font);
        editor->setInputMethodHints(decimal ? Qt::ImhFormattedNumbersOnly : Qt::ImhDigitsOnly);
        editor->selectAll();
        auto* error =
            new Text({}, textTheme().bodySmall.withColor(colorScheme().error), {.maxLines = 2});
        error->setObjectName("gym-number-error");
        const QPointer<TextField> input(field);
        const QPointer<Text> errorText(error);
        const auto done = [route, input, errorText, min, decimal] {
            if (!input)
                return;
            const QString text = input->text().trimmed().replace(',', '.');
            bool parsed = false;
            const double number = decimal ? QLocale::c().toDouble(text, &parsed)
                                          : double(QLocale::c().toLongLong(text, &parsed));
            if (parsed && std::isfinite(number) && number >= min) {
                route.close(number);
                return;
            }
            if (errorText)
                errorText->setText(decimal ? QString("Проверьте вес")
                                           : "Введите целое число от " + formatDecimal(min));
        };
        QObject::connect(editor, &QLineEdit::returnPressed, field, done);
        QMetaObject::invokeMethod(
            field,
            [input] {
                if (input) {
                    input->editor()->setFocus();
                    input->editor()->selectAll();
                }
            },
            Qt::QueuedConnection);
        auto* cancel = new TextButton("Отмена", closing(route));
        cancel->setObjectName("gym-number-cancel");
        auto* ready = new FilledButton("Готово", done);
        ready->setObjectName("gym-number-done");
        return new AlertDialog({.title = label,
                                .content = new Column({field, error}, {.spacing = 8}),
                                .actions = {cancel, ready},
                                .maxWidth = 280 + 48});
    });
    co_return co_await dialog.result();
}

// The view.

struct FocusMode::Station {
    int index = 0;
    WorkoutExercise exercise;
    int setIndex = -1;
    bool allDone = false;
    WorkoutSet shown{WorkoutSet::Fields{}};
    bool loading = false;
    /// The set list the view was built from, to drop a write when the draft changed meanwhile.
    Json builtSets;
};

FocusMode::FocusMode(FocusModeInputs inputs, QWidget* restBar, QWidget* finishControl)
    : m_inputs(std::move(inputs)), m_restBar(restBar), m_finishControl(finishControl) {
    setObjectName("gymFocus");
    m_content = new Column({}, {.spacing = 12, .padding = insets(16, 8)});
    m_page = new PageLayout(m_content, 620, Qt::AlignHCenter);
    add(engine::expanded(m_page));
    // Kept aside until a station places them.
    for (QWidget* kept : {restBar, finishControl}) {
        if (kept) {
            kept->setParent(this);
            kept->hide();
        }
    }
    rebuild();
}

void FocusMode::setInputs(FocusModeInputs inputs) {
    m_inputs = std::move(inputs);
    rebuild();
}

bool FocusMode::partner() const {
    return m_inputs.draft.paired() && m_inputs.draft.partnerTurn();
}

WorkoutExercise FocusMode::visibleAt(int index) const {
    return m_inputs.draft.exercises()[index].forTurn(partner());
}

int FocusMode::currentIndex() const {
    const auto& exercises = m_inputs.draft.exercises();
    if (m_inputs.expanded >= 0 && m_inputs.expanded < exercises.size())
        return m_inputs.expanded;
    for (int i = 0; i < exercises.size(); ++i) {
        const auto sets = visibleAt(i).sets();
        if (sets.isEmpty()
            || std::ranges::any_of(sets, [](const WorkoutSet& set) { return !set.done(); }))
            return i;
    }
    return 0;
}

FocusMode::Station FocusMode::station() {
    Station station{.index = currentIndex(), .exercise = visibleAt(currentIndex())};
    const QList<WorkoutSet>& sets = station.exercise.sets();
    station.builtSets = station.exercise.toJson()["sets"];
    const auto open = std::ranges::find_if(sets, [](const WorkoutSet& set) { return !set.done(); });
    station.setIndex = open == sets.end() ? -1 : int(open - sets.begin());
    station.allDone = station.setIndex < 0 && !sets.isEmpty();
    if (station.setIndex >= 0)
        station.shown = sets[station.setIndex];
    if (station.exercise.kind() != LoadKind::bodyweight)
        return station;

    std::optional<double> known = station.shown.bodyWeightKg();
    const auto& exercises = m_inputs.draft.exercises();
    for (qsizetype i = exercises.size() - 1; i >= 0 && !known; --i) {
        if (exercises[i].kind() != LoadKind::bodyweight)
            continue;
        const auto seen = exercises[i].forTurn(partner()).sets();
        for (qsizetype k = seen.size() - 1; k >= 0 && !known; --k)
            known = seen[k].bodyWeightKg();
    }
    const Instant start = m_inputs.draft.startedAt();
    if (m_suggestionFor != start) {
        m_suggestionFor.reset();
        m_suggestionWaiting = false;
        m_suggestion.reset();
    }
    if (!station.allDone && !known && !partner() && !m_suggestionFor
        && m_inputs.suggestBodyWeight) {
        m_suggestionFor = start;
        m_suggestionWaiting = true;
        spawn(askSuggestion(start));
    }
    const std::optional<double> weight =
        known ? known : (m_suggestionFor == start ? m_suggestion : std::nullopt);
    if (weight && std::isfinite(*weight) && *weight > 0)
        station.shown = station.shown.copyWith({.bodyWeightKg = *weight});
    station.loading = !known && m_suggestionFor == start && m_suggestionWaiting;
    return station;
}

Task<> FocusMode::askSuggestion(Instant start) {
    const QPointer<FocusMode> self(this);
    std::optional<double> answer;
    try {
        auto asking = m_inputs.suggestBodyWeight();
        answer = co_await asking;
    } catch (const Error&) {
        answer.reset();
    }
    if (!self || self->m_suggestionFor != start)
        co_return;
    self->m_suggestion = answer;
    self->m_suggestionWaiting = false;
    self->rebuild();
}

void FocusMode::rebuild() {
    // The kept widgets step out before the rest goes.
    for (QWidget* kept : {m_restBar.data(), m_finishControl.data()}) {
        if (kept && kept->parentWidget() != this) {
            kept->setParent(this);
            kept->hide();
        }
    }
    m_content->clear();
    m_content->add(buildTop());
    if (m_inputs.draft.exercises().isEmpty())
        m_content->add(buildEmpty());
    else
        buildStation(m_content);
    m_content->setEnabled(!m_inputs.busy);
}

QWidget* FocusMode::buildTop() {
    const QPointer<FocusMode> self(this);
    auto* row = new Row({}, {.spacing = 8, .align = Align::center});
    auto* back = new IconButton(Icons::arrowBack, "К списку подходов", [self] {
        if (self && !self->m_inputs.busy && self->m_inputs.onExit)
            self->m_inputs.onExit();
    });
    back->setObjectName("gym-exit");
    row->add(back);
    auto* title = new Text("В зале", textTheme().titleLarge, {.maxLines = 1, .scaleDown = true});
    title->markAsHeading();
    row->add(engine::expanded(title));
    if (m_inputs.draft.paired()) {
        const bool turn = m_inputs.draft.partnerTurn();
        auto* swap = new TonalButton(new IllustratedIcon(Glyph::swap, 18),
                                     turn ? "Напарник" : "Мой ход", [self, turn] {
                                         if (self && !self->m_inputs.busy)
                                             self->m_inputs.onSwitchTurn(!turn);
                                     });
        swap->setObjectName("gym-turn");
        swap->setMinimumHeight(48);
        row->add(swap);
    }
    if (m_inputs.onMinimize) {
        auto* minimize = new IconButton(Icons::arrowDown, "Свернуть тренировку", [self] {
            if (self && !self->m_inputs.busy && self->m_inputs.onMinimize)
                self->m_inputs.onMinimize();
        });
        minimize->setObjectName("gym-minimize");
        row->add(minimize);
    }
    return row;
}

QWidget* FocusMode::buildEmpty() {
    const QPointer<FocusMode> self(this);
    auto* add = new FilledButton("Добавить упражнение", [self] {
        if (self && !self->m_inputs.busy)
            self->m_inputs.onAddExercise();
    });
    add->setObjectName("gym-add");
    return new Column(
        {centered(new IllustratedIcon(Glyph::dumbbell, 52, colorScheme().primary)),
         new Text("С чего начнём?", textTheme().headlineSmall, {.alignment = Qt::AlignHCenter}),
         centered(add)},
        {.spacing = 16, .padding = insets(0, 32)});
}

void FocusMode::buildStation(Column* column) {
    const Station current = station();
    const int index = current.index;
    const auto count = int(m_inputs.draft.exercises().size());
    const QPointer<FocusMode> self(this);
    const auto select = [self](int target) {
        return [self, target] {
            if (self && !self->m_inputs.busy)
                self->m_inputs.onSelect(target);
        };
    };

    auto* previous = new IconButton(Icons::chevronLeft, "Предыдущее упражнение", select(index - 1));
    previous->setObjectName("gym-previous");
    previous->setEnabled(index > 0);
    auto* list = new TextButton(
        Icons::dropDown,
        "Упражнение " + QString::number(index + 1) + " из " + QString::number(count), [self] {
            if (self && !self->m_inputs.busy)
                spawn(self->pick());
        });
    list->setObjectName("gym-pick");
    auto* following =
        new IconButton(Icons::chevronRight, "Следующее упражнение", select(index + 1));
    following->setObjectName("gym-next-exercise");
    following->setEnabled(index < count - 1);
    column->add(new Row({previous, expanded(centered(list)), following},
                        {.spacing = 4, .align = Align::center}));

    const WorkoutExercise& exercise = current.exercise;
    auto* name = new Text(exercise.displayName(), textTheme().headlineMedium.withWeight(600),
                          {.alignment = Qt::AlignHCenter});
    name->setObjectName("gym-name");
    name->markAsHeading();
    column->add(name);
    if (exercise.machine())
        column->add(new Text(exercise.machine()->label(),
                             textTheme().bodyMedium.withColor(colorScheme().onSurfaceVariant),
                             {.alignment = Qt::AlignHCenter}));

    QStringList status;
    if (const auto group = stationLabel(m_inputs.draft.exercises(), index))
        status.append(*group);
    const auto& sets = exercise.sets();
    if (current.allDone) {
        status.append("Выполнено " + QString::number(doneOf(sets)) + " из "
                      + QString::number(sets.size()));
    } else {
        QString part = (current.shown.warmup() ? QString("Разминка") : QString("Подход")) + ' '
                       + QString::number(current.setIndex < 0 ? 1 : current.setIndex + 1);
        if (!sets.isEmpty())
            part += " из " + QString::number(sets.size());
        status.append(part);
    }
    auto* statusText =
        new Text(status.join(" · "),
                 textTheme().titleMedium.withColor(current.allDone ? colorScheme().tertiary
                                                                   : colorScheme().primary),
                 {.alignment = Qt::AlignHCenter});
    statusText->setObjectName("gym-status");
    column->add(statusText);

    if (m_restBar) {
        column->add(m_restBar.data());
        m_restBar->show();
    }
    if (current.allDone)
        buildDone(column, current);
    else
        buildOpen(column, current);
}

void FocusMode::buildDone(Column* column, const Station& current) {
    const QPointer<FocusMode> self(this);
    const int index = current.index;
    const auto& sets = current.exercise.sets();
    column->add(centered(new Icon(Icons::check, 56, colorScheme().tertiary)));
    column->add(new Text(workoutSetLabel(sets.last(), current.exercise.kind()),
                         textTheme().titleMedium, {.alignment = Qt::AlignHCenter}));

    if (const auto target = next(index)) {
        const auto [nextIndex, nextPartner] = *target;
        const bool handOver = nextPartner != partner();
        auto* onward = new FilledButton(handOver ? "Передать ход" : "К следующему упражнению",
                                        [self, target = *target] {
                                            if (!self || self->m_inputs.busy)
                                                return;
                                            // The inputs go with the first call; what follows uses
                                            // copies.
                                            const auto select = self->m_inputs.onSelect;
                                            if (target.second != self->partner())
                                                self->m_inputs.onSwitchTurn(target.second);
                                            select(target.first);
                                        });
        onward->setObjectName("gym-onward");
        onward->setMinimumHeight(56);
        column->add(onward);
    } else if (m_finishControl) {
        column->add(m_finishControl.data());
        m_finishControl->show();
    }

    const auto last = std::ranges::find_if(sets.rbegin(), sets.rend(),
                                           [](const WorkoutSet& set) { return !set.warmup(); });
    const WorkoutSet copy = (last != sets.rend() ? *last : sets.last())
                                .copyWith({.done = false, .warmup = false, .clearRir = true});
    const Json built = current.builtSets;
    auto* repeat = new OutlinedButton("Ещё такой подход", [self, index, built, copy] {
        if (self)
            self->write(index, built, copy, true);
    });
    repeat->setObjectName("gym-repeat");
    column->add(repeat);
    const int lastRow = int(sets.size()) - 1;
    auto* fix = new TextButton("Исправить последний подход", [self, index, lastRow] {
        if (self && !self->m_inputs.busy)
            self->m_inputs.onEditSet(index, lastRow, false);
    });
    fix->setObjectName("gym-fix");
    column->add(fix);
    auto* add = new TextButton("Добавить упражнение", [self] {
        if (self && !self->m_inputs.busy)
            self->m_inputs.onAddExercise();
    });
    add->setObjectName("gym-add");
    column->add(add);
}

void FocusMode::buildOpen(Column* column, const Station& current) {
    const QPointer<FocusMode> self(this);
    const int index = current.index;
    const WorkoutSet shown = current.shown;
    const Json built = current.builtSets;
    const LoadKind kind = current.exercise.kind();
    const bool bodyweight = kind == LoadKind::bodyweight;
    const auto writing = [self, index, built, shown](WorkoutSet::Changes changes) {
        return [self, index, built, shown, changes](double value) {
            WorkoutSet::Changes applied = changes;
            if (changes.kg)
                applied.kg = value;
            if (changes.bodyWeightKg)
                applied.bodyWeightKg = value;
            if (changes.reps)
                applied.reps = qint64(std::llround(value));
            if (changes.leftReps)
                applied.leftReps = qint64(std::llround(value));
            if (changes.rightReps)
                applied.rightReps = qint64(std::llround(value));
            if (self)
                self->write(index, built, shown.copyWith(applied));
        };
    };

    const int screen = windowWidth(this);
    const auto addValue = [column, screen](FocusValue::Options options) {
        column->add(new FocusValue(std::move(options), screen));
    };
    if (bodyweight) {
        addValue({.tag = "body",
                  .label = current.loading ? QString("Ищем замер…") : QString("Вес тела, кг"),
                  .value = shown.bodyWeightKg(),
                  .step = 1,
                  .min = 0.1,
                  .decimal = true,
                  .onChanged = writing({.bodyWeightKg = 0.0})});
    }
    QString kgLabel = "Вес, кг";
    if (kind == LoadKind::dumbbellPair)
        kgLabel = "Одна гантель, кг";
    else if (bodyweight)
        kgLabel = "Отягощение, кг";
    addValue({.tag = "kg",
              .label = kgLabel,
              .value = shown.kg() == 0 && !bodyweight ? std::nullopt : std::optional(shown.kg()),
              .step = kind == LoadKind::dumbbellPair ? 1.0 : 2.5,
              .min = 0,
              .decimal = true,
              .onChanged = writing({.kg = 0.0})});
    const auto whole = [](std::optional<qint64> value) -> std::optional<double> {
        if (!value)
            return std::nullopt;
        return double(*value);
    };
    if (!hasSide(shown)) {
        addValue({.tag = "reps",
                  .label = "Повторения",
                  .value = shown.reps() == 0 ? std::nullopt : whole(shown.reps()),
                  .onChanged = writing({.reps = 0})});
    } else {
        addValue({.tag = "left",
                  .label = "Левая сторона",
                  .value = whole(shown.leftReps()),
                  .onChanged = writing({.leftReps = 0})});
        addValue({.tag = "right",
                  .label = "Правая сторона",
                  .value = whole(shown.rightReps()),
                  .onChanged = writing({.rightReps = 0})});
    }

    QString hint = "Коснитесь числа для ввода";
    if (shown.missingSide())
        hint = "Укажите обе стороны. Если пропустили одну, введите 0";
    else if (shown.leftReps() == 0 || shown.rightReps() == 0)
        hint = "Одна сторона пропущена";
    else if (bodyweight && !current.loading && !shown.bodyWeightKg())
        hint = "Без веса тела в тоннаж войдёт только отягощение";
    auto* hintText =
        new Text(hint, textTheme().bodyMedium.withColor(colorScheme().onSurfaceVariant),
                 {.alignment = Qt::AlignHCenter});
    hintText->setObjectName("gym-hint");
    column->add(hintText);

    auto* complete = new FilledButton(Icons::check, "Выполнено", [self, index, built, shown] {
        if (self)
            self->write(index, built, shown, false, true);
    });
    complete->setObjectName("gym-complete");
    complete->setMinimumHeight(68);
    complete->setEnabled(!current.loading && shown.canComplete(kind));
    column->add(complete);

    const bool any = !current.exercise.sets().isEmpty();
    const std::optional<int> row = any ? std::optional(current.setIndex) : std::nullopt;
    auto* adjust = new TextButton("Настроить подход", [self, index, row] {
        if (self && !self->m_inputs.busy)
            self->m_inputs.onEditSet(index, row, false);
    });
    adjust->setObjectName("gym-adjust");
    auto* actions = new Wrap({adjust}, {.spacing = 8, .justify = Align::center});
    if (any) {
        auto* more = new TextButton("Добавить подходы", [self, index] {
            if (self && !self->m_inputs.busy)
                self->m_inputs.onEditSet(index, std::nullopt, false);
        });
        more->setObjectName("gym-more");
        actions->add(more);
    }
    column->add(actions);
}

std::optional<std::pair<int, bool>> FocusMode::next(int index) const {
    const auto& exercises = m_inputs.draft.exercises();
    const auto count = int(exercises.size());
    const bool paired = m_inputs.draft.paired();
    for (int offset = 0; offset < count; ++offset) {
        const int at = (index + offset) % count;
        const WorkoutExercise& exercise = exercises[at];
        const bool none = exercise.sets().isEmpty() && exercise.partnerSets().isEmpty();
        std::vector<bool> athletes{partner()};
        if (paired)
            athletes.push_back(!partner());
        for (const bool athlete : athletes) {
            const auto& sets = athlete ? exercise.partnerSets() : exercise.sets();
            if (none
                || std::ranges::any_of(sets, [](const WorkoutSet& set) { return !set.done(); }))
                return std::pair{at, athlete};
        }
    }
    return std::nullopt;
}

void FocusMode::write(int index, const Json& builtSets, const WorkoutSet& set, bool append,
                      bool complete) {
    if (m_inputs.busy || m_completing || index != currentIndex())
        return;
    const WorkoutExercise exercise = visibleAt(index);
    if (exercise.toJson()["sets"] != builtSets)
        return;
    QList<WorkoutSet> sets = exercise.sets();
    const WorkoutSet written = set.copyWith({.done = complete});
    const auto open =
        std::ranges::find_if(sets, [](const WorkoutSet& item) { return !item.done(); });
    if (append || open == sets.end())
        sets.append(written);
    else
        *open = written;
    if (complete) {
        // A second tap before the next frame would complete a second set.
        m_completing = true;
        const QPointer<FocusMode> self(this);
        afterNextFrame(this, [self] {
            if (self)
                self->m_completing = false;
        });
    }
    // The editor may build this view anew from within the call.
    const auto replace = m_inputs.onReplace;
    replace(index, exercise.copyWith({.sets = sets}), complete && !set.warmup());
}

Task<> FocusMode::pick() {
    const QPointer<FocusMode> self(this);
    const WorkoutSession started = m_inputs.draft;
    const int current = currentIndex();
    const bool turn = partner();
    constexpr int addChoice = -1;
    const auto sheet = showBottomSheet<int>(
        this,
        [started, current, turn](const TypedRoute<int>& route) -> QWidget* {
            auto* column = new Column({}, {.padding = insets(8, 8)});
            column->setObjectName("gym-pick-sheet");
            const auto& exercises = started.exercises();
            for (int i = 0; i < exercises.size(); ++i) {
                const auto sets = exercises[i].forTurn(turn).sets();
                const QString progress = sets.isEmpty()
                                             ? QString("Первый подход")
                                             : "Выполнено " + QString::number(doneOf(sets)) + " из "
                                                   + QString::number(sets.size());
                auto* row = new ListTile(
                    {.leading = new Text(QString::number(i + 1), textTheme().titleMedium),
                     .title = exercises[i].displayName(),
                     .subtitle = progress,
                     .onTap = route.closing(i),
                     .selected = i == current,
                     .radius = 12});
                row->setObjectName("gym-pick-" + QString::number(i));
                column->add(row);
            }
            auto* add = new ListTile({.leading = Icons::addCircle,
                                      .title = "Добавить упражнение",
                                      .onTap = route.closing(addChoice),
                                      .radius = 12});
            add->setObjectName("gym-pick-add");
            column->add(add);
            return new ScrollView(column);
        },
        {.maxWidth = 560, .maxHeightFactor = 0.8});
    const auto chosen = co_await sheet.result();
    if (!chosen || !self || self->m_inputs.busy
        || self->m_inputs.draft.identity().lock() != started.identity().lock())
        co_return;
    if (*chosen == addChoice)
        self->m_inputs.onAddExercise();
    else
        self->m_inputs.onSelect(*chosen);
}

} // namespace veltram

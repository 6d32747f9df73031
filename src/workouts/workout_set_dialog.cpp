/*
 * Shows the window in which sets are entered or edited, and the sheet that picks their effort.
 * Edits go from the widgets through callbacks into a WorkoutSetForm, which holds the values and
 * decides what is valid; refresh() then carries visibility, labels and errors from the form back
 * to the widgets. Submitting asks the form for a result: with one the route closes and
 * showWorkoutSetDialog returns it, without one the window stays open and shows the errors. The
 * sheets are coroutines that can outlast the window, so the callbacks they and the buttons use
 * check a QPointer to the body first.
 */
#include "workouts/workout_set_dialog.h"

#include "data/numbers.h"
#include "engine/runtime/text_checks.h"
#include "gym/gym_views.h"
#include "platform/service.h"
#include "workouts/workout_editor_dialogs.h"

#include "engine/ui/alert_dialog.h"
#include "engine/ui/bottom_sheet.h"
#include "engine/ui/buttons.h"
#include "engine/ui/chip.h"
#include "engine/ui/dialog_route.h"
#include "engine/ui/list_tile.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "engine/ui/text_scaler.h"
#include "widgets/illustrated_icon/illustrated_icon.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>

#include <cmath>

namespace veltram {

using namespace engine;

namespace {

/// A chip that stands for a check box or a switch: tapping it flips it.
Chip* toggle(const QString& key, const QString& label, bool on, std::function<void(bool)> changed) {
    // The chip starts in the state it is given and does not call `changed` for it, so the form has
    // to hold the same value already.
    auto* chip = new Chip({.label = label, .selected = on});
    chip->setObjectName(key);
    // The chip is its own connection context, so the handler goes away with it. It is flipped
    // before `changed` runs, which lets a refresh() inside `changed` have the last word on the
    // selection.
    QObject::connect(chip, &Tappable::clicked, chip, [chip, changed = std::move(changed)] {
        chip->setSelected(!chip->isSelected());
        changed(chip->isSelected());
    });
    return chip;
}

Text* note(const QString& text, const QString& key = {}) {
    auto* line = new Text(text, textTheme().bodySmall.withColor(colorScheme().onSurfaceVariant));
    if (!key.isEmpty())
        line->setObjectName(key);
    return line;
}

/// The body of the set dialog: the fields of the form, shown as its modes say.
class SetDialogBody : public Column {
public:
    // Creates the widgets for all modes once and leaves it to refresh() to hide those the current
    // mode does not use. The callbacks may name members that are assigned further down, such as
    // m_reps in the per-side chip, because they run on user input, after construction.
    SetDialogBody(TypedRoute<WorkoutSetResult> route, WorkoutSetDialogParams params)
        : Column({}, {.spacing = 12}), m_route(route), m_form(std::move(params)) {
        setObjectName("workoutSetDialog");
        const auto& form = m_form;
        auto* name = new Text(form.params().exercise.displayName(), textTheme().titleSmall);
        name->setObjectName("setExercise");
        add(name);

        m_bodyWeight =
            field("setBodyWeight", "Вес тела", form.input.bodyWeight, "кг", form.bodyWeightHelper(),
                  [this](const QString& text) { m_form.input.bodyWeight = text; });
        add(m_bodyWeight);
        // Only external loads get the plate calculator button.
        m_weight = field(
            "setWeight", form.weightLabel(), form.input.weight, "кг", {},
            [this](const QString& text) { m_form.input.weight = text; },
            form.params().exercise.kind() == LoadKind::external ? platesButton() : nullptr);
        // A weight of 0 is shown as an empty field and an empty field is read back as 0. For a
        // bodyweight exercise that is a valid answer, so the placeholder says it.
        if (form.params().exercise.kind() == LoadKind::bodyweight)
            m_weight->editor()->setPlaceholderText("0");
        add(m_weight);

        // Leaving the per-side mode can replace the total in the form with the sum of the sides: 8
        // and 7 make 15. The total field has to be loaded again, or it would go on showing the
        // older text.
        add(toggle("setPerSide", "По сторонам", form.input.perSide, [this](bool on) {
            m_form.setPerSide(on);
            m_reps->setText(m_form.input.reps);
            refresh();
        }));
        m_reps = field("setReps", "Повторения", form.input.reps, {}, {},
                       [this](const QString& text) { m_form.input.reps = text; });
        add(m_reps);
        m_sidesHeading = new Text("Повторения", textTheme().titleSmall);
        add(m_sidesHeading);
        // A side needs a refresh on every edit, unlike the total, because the status line under
        // the two fields is worked out from their text.
        m_left = field("setLeft", "Левая", form.input.left, {}, {}, [this](const QString& text) {
            m_form.input.left = text;
            m_form.sideEdited();
            refresh();
        });
        m_right =
            field("setRight", "Правая", form.input.right, {}, {}, [this](const QString& text) {
                m_form.input.right = text;
                m_form.sideEdited();
                refresh();
            });
        // The width the two side fields can share: the screen less 72, kept between 0 and 340,
        // with 1280 standing in when there is no screen. A screen 360 wide leaves 288.
        const int available =
            std::min(std::max((QGuiApplication::primaryScreen()
                                   ? QGuiApplication::primaryScreen()->size().width()
                                   : 1280)
                                  - 72,
                              0),
                     340);
        // Larger text needs more room. With 288 available, factor 1 needs 216 and gives a row,
        // while factor 1.5 needs 324 and stacks the fields. The choice is made once, so a later
        // change of screen or text size does not rearrange an open dialog.
        if (available < 216 * textScaler().factor())
            m_sides = new Column({m_left, m_right}, {.spacing = 8});
        else
            m_sides = new Row({expanded(m_left), expanded(m_right)}, {.spacing = 8});
        add(m_sides);
        m_sideStatus = note({}, "setSideStatus");
        add(m_sideStatus);
        // Stays null for the other load kinds, which is why refresh() tests it first.
        if (form.params().exercise.kind() == LoadKind::dumbbellPair) {
            m_pairNote = note("В каждом повторе учитываются обе гантели. Для одной выберите «Общий "
                              "вес снаряда» в упражнении");
            add(m_pairNote);
        }
        m_count = field("setCount", "Сколько таких подходов", form.input.count, {}, {},
                        [this](const QString& text) {
                            m_form.input.count = text;
                            refresh();
                        });
        // An edited row is exactly one set, and the form then ignores the text of this field.
        m_count->setVisible(!form.params().row);
        add(m_count);

        m_warmup = toggle("setWarmup", "Разминка", form.input.warmup, [this](bool on) {
            m_form.setWarmup(on);
            refresh();
        });
        add(m_warmup);
        const QPointer<SetDialogBody> self(this);
        m_effort = new TextButton(form.effortLabel(), [self] {
            if (self)
                spawn(self->pickEffort());
        });
        m_effort->setObjectName("setEffort");
        add(m_effort);
        m_effortHint = note("Одна оценка для всех этих выполненных подходов", "setEffortHint");
        add(m_effortHint);
        // These two choices affect nothing else on screen, so their callbacks store the value
        // without a refresh. Both start unselected: copying to other sets has to be asked for.
        m_applyHeading =
            new Text("Перенести в остальные невыполненные рабочие подходы", textTheme().titleSmall);
        m_applyWeight =
            toggle("applyWeight",
                   form.params().exercise.kind() == LoadKind::bodyweight ? "Отягощение" : "Вес",
                   false, [this](bool on) { m_form.input.applyWeight = on; });
        m_applyReps = toggle("applyReps", "Число повторений", false,
                             [this](bool on) { m_form.input.applyReps = on; });
        m_apply =
            new Column({m_applyHeading, new Wrap({m_applyWeight, m_applyReps}, {.spacing = 8})},
                       {.spacing = 8});
        add(m_apply);

        // The two buttons are not added to this column; showWorkoutSetDialog takes them through
        // the accessors and puts them among the actions of the panel. Their labels depend on the
        // parameters alone, so refresh() leaves them as they are.
        m_secondary = new TextButton(form.secondaryLabel(), [self] {
            if (self)
                self->secondary();
        });
        m_secondary->setObjectName("setSecondary");
        m_primary = new FilledButton(form.primaryLabel(), [self] {
            if (self)
                self->submit(self->m_form.recording());
        });
        m_primary->setObjectName("setPrimary");
        // Must come after the widgets above are created, since refresh() uses their pointers
        // without checking most of them.
        refresh();
    }

    QWidget* secondaryButton() const { return m_secondary; }
    QWidget* primaryButton() const { return m_primary; }
    const QString title() const { return m_form.title(); }

    /// Gives the keyboard to the first field the user types into.
    void focusFirst() {
        // An empty body weight comes first when it is recorded. One that is already filled in,
        // stored or suggested, is skipped in favour of the load.
        TextField* first = m_form.recordBodyWeight() && m_form.input.bodyWeight.isEmpty()
                               ? m_bodyWeight
                               : m_weight;
        first->editor()->setFocus();
    }

private:
    // Makes a text field whose Enter key does the same as the primary button. A button, when
    // given, shares the suffix place with the unit, so a caller that passes one should pass a
    // suffix too: without it the unit in the row is null.
    TextField* field(const QString& key, const QString& label, const QString& text,
                     const QString& suffix, const QString& helper,
                     std::function<void(const QString&)> changed, QWidget* button = nullptr) {
        const QPointer<SetDialogBody> self(this);
        QWidget* unit = suffix.isEmpty() ? nullptr : new Text(suffix);
        auto* field =
            new TextField({.label = label,
                           .text = text,
                           .helper = helper,
                           .suffix = button ? new Row({unit, button}, {.spacing = 4}) : unit,
                           .onChanged = std::move(changed),
                           .onSubmitted = [self] {
                               if (self)
                                   self->submit(self->m_form.recording());
                           }});
        field->setObjectName(key);
        return field;
    }

    /// The dumbbell button of the weight field: the plate calculator, whose total comes back.
    QWidget* platesButton() {
        const QPointer<SetDialogBody> self(this);
        auto* button =
            new IconButton(new IllustratedIcon(Glyph::dumbbell, 20), "Рассчитать блины", [self] {
                if (self)
                    spawn(self->calculatePlates());
            });
        button->setObjectName("setPlates");
        return button;
    }

    // Starts the calculator from the typed weight and writes the chosen total back. Dismissing it
    // leaves the form untouched.
    Task<> calculatePlates() {
        if (QWidget* focused = QApplication::focusWidget())
            focused->clearFocus();
        // Text that cannot be read, or that gives a number that is not finite, starts the
        // calculator from 0.
        const auto kg = readWorkoutWeight(m_form.input.weight);
        auto calculating = platform::service<GymViews>().calculatePlates(
            this, kg && std::isfinite(*kg) ? *kg : 0, true);
        const std::optional<double> chosen = co_await guarded(this, std::move(calculating));
        if (!chosen)
            co_return;
        // The form is written directly as well as the field, so the value does not depend on
        // setText reporting a change. The weight error belongs to the replaced text and is dropped
        // without checking the other fields.
        m_form.input.weight = formatDecimal(*chosen);
        m_weight->setText(m_form.input.weight);
        m_form.errors.weight.clear();
        refresh();
    }

    // Brings the widgets in line with the form. It changes no input, so it can run after any edit,
    // but a form change made without it stays invisible.
    void refresh() {
        const WorkoutSetForm& form = m_form;
        m_bodyWeight->setVisible(form.recordBodyWeight());
        m_reps->setVisible(!form.input.perSide);
        m_sidesHeading->setVisible(form.input.perSide);
        m_sides->setVisible(form.input.perSide);
        if (m_pairNote)
            m_pairNote->setVisible(form.input.perSide);
        m_sideStatus->setVisible(form.input.perSide);
        // With separate sides there are two fields and one error about repetitions, so the status
        // line shows it in place of its usual text, and the hidden total field gets none.
        const bool repsError = !form.errors.reps.isEmpty();
        m_sideStatus->setText(repsError ? form.errors.reps : form.sideStatus());
        m_sideStatus->setTextStyle(textTheme().bodySmall.withColor(
            repsError                 ? colorScheme().error
            : form.sideStatusAccent() ? colorScheme().tertiary
                                      : colorScheme().onSurfaceVariant));
        m_reps->setErrorText(form.input.perSide ? QString() : form.errors.reps);
        m_weight->setErrorText(form.errors.weight);
        m_bodyWeight->setErrorText(form.errors.bodyWeight);
        m_count->setErrorText(form.errors.count);
        // The form can change this flag apart from the chip, so the chip follows the form.
        m_warmup->setSelected(form.input.warmup);
        m_effort->setVisible(form.effortShown());
        m_effort->setLabel(form.effortLabel());
        m_effortHint->setVisible(form.sharedEffortHint());
        m_apply->setVisible(form.canApplyToOthers());
    }

    // For new sets in a running session this button saves them as not done; otherwise it closes
    // the route without a result.
    void secondary() {
        if (m_form.secondarySubmits())
            submit(false);
        else
            m_route->close();
    }

    // Refreshing comes before closing: it shows the errors of a refused submit, clears those of an
    // earlier one, and touches the widgets while the dialog is still open.
    void submit(bool done) {
        const auto result = m_form.submit(done);
        refresh();
        if (result)
            m_route.close(*result);
    }

    Task<> pickEffort() {
        const QPointer<SetDialogBody> self(this);
        // The sheet may answer after the body is gone, so the answer is dropped then. None is a
        // real answer here and removes the effort.
        const auto apply = [self](std::optional<int> rir) {
            if (!self)
                return;
            self->m_form.input.rir = rir;
            self->refresh();
        };
        const auto picking = showWorkoutEffortPicker(this, m_form.input.rir, apply);
        co_await picking;
    }

    TypedRoute<WorkoutSetResult> m_route;
    WorkoutSetForm m_form;
    TextField* m_bodyWeight;
    TextField* m_weight;
    TextField* m_reps;
    Text* m_sidesHeading;
    TextField* m_left;
    TextField* m_right;
    QWidget* m_sides;
    Text* m_sideStatus;
    Text* m_pairNote = nullptr;
    TextField* m_count;
    Chip* m_warmup;
    TextButton* m_effort;
    Text* m_effortHint;
    Text* m_applyHeading;
    Chip* m_applyWeight;
    Chip* m_applyReps;
    QWidget* m_apply;
    TextButton* m_secondary;
    FilledButton* m_primary;
};

} // namespace

Task<std::optional<WorkoutSetResult>> showWorkoutSetDialog(QWidget* context,
                                                           WorkoutSetDialogParams params) {
    // The builder keeps its own parameters and gives the body a copy, so it does not use them up.
    const auto dialog = showDialog<WorkoutSetResult>(
        context, [params = std::move(params)](const TypedRoute<WorkoutSetResult>& route) {
            auto* body = new SetDialogBody(route, params);
            // The 340 here matches the limit used when the body chooses between a row and a column
            // for the sides; change them together.
            auto* panel =
                new AlertDialog({.title = body->title(),
                                 .content = body,
                                 .actions = {body->secondaryButton(), body->primaryButton()},
                                 .maxWidth = 340 + 48});
            QPointer<SetDialogBody> focus(body);
            // The panel is still being built here, so focusing waits for the event loop. The body
            // can be deleted in between, hence the QPointer.
            QMetaObject::invokeMethod(
                body,
                [focus] {
                    if (focus)
                        focus->focusFirst();
                },
                Qt::QueuedConnection);
            return panel;
        });
    co_return co_await dialog.result();
}

Task<> showWorkoutEffortPicker(QWidget* context, std::optional<int> rir,
                               std::function<void(std::optional<int>)> chosen) {
    if (QWidget* focused = QApplication::focusWidget())
        focused->clearFocus();
    const QPointer<QWidget> guard(context);
    MarkSheet sheet{.key = "effortPicker",
                    .title = "Запас повторов",
                    .text = "Сколько ещё повторов вы могли бы сделать с той же техникой? RIR — "
                            "повторы в запасе, RPE — усилие по шкале до 10. Если запаса не "
                            "осталось, выберите RIR 0.",
                    .current = rir,
                    .clearLabel = "Убрать оценку"};
    // Offers 0 to 5, the range a WorkoutSet keeps. The two scales add up to 10, so RIR 2 stands
    // beside RPE 8.
    for (int value = 0; value <= 5; ++value)
        sheet.choices.push_back({"effort" + QString::number(value), "RIR " + QString::number(value),
                                 "RPE " + QString::number(10 - value), value});
    const auto picking = pickFromSheet(context, sheet);
    const auto picked = co_await picking;
    if (!picked || !guard)
        co_return;
    // 0 is a real effort, so removing the mark is told apart by a negative value.
    chosen(*picked < 0 ? std::nullopt : std::optional<int>(*picked));
}

} // namespace veltram

/*
 * Reads and checks what the user enters for sets of an exercise and shows the dialogs for it. The
 * form keeps the raw field texts and decides labels, modes and errors; the dialog body writes
 * edits into the form and copies its state back to the widgets in refresh(). A submit either
 * leaves errors in the form and the dialog open, or closes the route with a result that
 * replaceWorkoutSet() can put into a list of sets.
 */
#include "athlete/gym/workout_set_dialog.h"

#include "athlete/gym/workout_editor_dialogs.h"
#include "engine/runtime/text_checks.h"

#include "data/numbers.h"
#include "engine/ui/alert_dialog.h"
#include "engine/ui/bottom_sheet.h"
#include "engine/ui/buttons.h"
#include "engine/ui/chip.h"
#include "engine/ui/dialog_route.h"
#include "engine/ui/list_tile.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "engine/ui/text_scaler.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>

namespace veltram {

using namespace engine;

namespace {

constexpr auto positiveWeight = "Введите положительный вес";

bool isZeroText(const QString& text, bool decimal) {
    static const engine::WholeTextPattern zeroDecimal("0*(?:[.,]0*)?");
    static const engine::WholeTextPattern zeroWhole("0+");
    // The digit test is needed because all parts of the decimal pattern are optional: it would
    // also accept an empty text or a lone comma. "00" and "0,0" count as zero, "0,5" does not.
    return text.contains('0') && (decimal ? zeroDecimal : zeroWhole).matches(text);
}

/// "12,5" from a weight, "" for exactly 0.
QString weightText(double kg) {
    return kg == 0 ? QString() : formatDecimal(kg);
}

QString countText(std::optional<qint64> count) {
    return count && *count != 0 ? QString::number(*count) : QString();
}

/// A side field: none when empty or unreadable.
std::optional<qint64> sideValue(const QString& text) {
    return readWorkoutCount(text.trimmed());
}

} // namespace

std::optional<double> readWorkoutWeight(const QString& text) {
    const QString trimmed = text.trimmed();
    if (isZeroText(trimmed, true))
        return 0.0;
    return parsePositiveDecimal(trimmed);
}

std::optional<qint64> readWorkoutCount(const QString& text) {
    const QString trimmed = text.trimmed();
    if (isZeroText(trimmed, false))
        return 0;
    return parsePositiveInteger(trimmed);
}

WorkoutSetForm::WorkoutSetForm(WorkoutSetDialogParams params) : m_params(std::move(params)) {
    const WorkoutSet& initial = m_params.initial;
    input.weight = weightText(initial.kg());
    input.reps = countText(initial.reps());
    // Asks whether a value is present, not how large it is. A set with left 0 and right 8 opens
    // with its sides shown, and the 0 is written out because it means a skipped side.
    input.perSide = initial.leftReps() || initial.rightReps();
    input.left = initial.leftReps() ? QString::number(*initial.leftReps()) : QString();
    input.right = initial.rightReps() ? QString::number(*initial.rightReps()) : QString();
    input.count = QString::number(m_params.planCount.value_or(1));
    if (const auto body =
            initial.bodyWeightKg() ? initial.bodyWeightKg() : m_params.suggestedBodyWeight)
        input.bodyWeight = formatDecimal(*body);
    input.warmup = initial.warmup();
    // Without a row new sets are being added, and they start unrated even when the initial set has
    // a rating.
    if (m_params.row)
        input.rir = initial.rir();
}

// Says whether the primary button saves sets as done. Adding sets does, and so does editing in a
// finished session, with markDone or of a set already done. Plan mode overrules them all.
bool WorkoutSetForm::recording() const {
    return !planMode()
           && (m_params.finishedSession || m_params.markDone || !m_params.row
               || m_params.initial.done());
}

bool WorkoutSetForm::recordBodyWeight() const {
    return m_params.askBodyWeight && m_params.exercise.kind() == LoadKind::bodyweight;
}

// Other sets can follow an edit when the edited one is an open working set outside a drop block
// and another open working set exists. With the sets done, open, open, row 1 finds the one at
// index 2; were that a warm-up, the answer would be false.
bool WorkoutSetForm::canApplyToOthers() const {
    const auto& block = m_params.exercise.block();
    if (!m_params.row || (block && block->kind == BlockKind::drop) || input.warmup
        || m_params.initial.done())
        return false;
    const auto& sets = m_params.exercise.sets();
    for (qsizetype i = 0; i < sets.size(); ++i) {
        if (i != *m_params.row && !sets[i].done() && !sets[i].warmup())
            return true;
    }
    return false;
}

bool WorkoutSetForm::sharedEffortHint() const {
    if (!effortShown() || !input.rir || m_params.row)
        return false;
    // A count that cannot be read, such as an emptied field, is taken as 1, so the hint stays
    // hidden.
    return readWorkoutCount(input.count).value_or(1) > 1;
}

QString WorkoutSetForm::title() const {
    if (planMode())
        return "План подходов";
    if (!m_params.row)
        return "Записать подходы";
    return "Подход " + QString::number(*m_params.row + 1);
}

QString WorkoutSetForm::weightLabel() const {
    switch (m_params.exercise.kind()) {
    case LoadKind::external:
        return "Вес снаряда";
    case LoadKind::dumbbellPair:
        return "Вес одной гантели";
    case LoadKind::bodyweight:
        return "Отягощение";
    }
    return {};
}

QString WorkoutSetForm::bodyWeightHelper() const {
    if (m_params.initial.bodyWeightKg())
        return "Вес записан в тренировке";
    if (m_params.suggestedBodyWeight)
        return "Вес подставлен автоматически. Его можно изменить";
    return "Можно ввести вес вручную. Пустое поле учитывает только отягощение";
}

// The second button saves sets as not done while adding to an unfinished session and cancels
// otherwise. Its label and its action both ask here, so they cannot disagree.
bool WorkoutSetForm::secondarySubmits() const {
    return !m_params.row && !planMode() && !m_params.finishedSession;
}

QString WorkoutSetForm::secondaryLabel() const {
    return secondarySubmits() ? "В план" : "Отмена";
}

QString WorkoutSetForm::primaryLabel() const {
    if (m_params.finishedSession || planMode() || (m_params.row && !m_params.markDone))
        return "Сохранить";
    return "Выполнено";
}

QString WorkoutSetForm::effortLabel() const {
    if (!input.rir)
        return "Запас повторов · RIR / RPE";
    return "RIR " + QString::number(*input.rir) + " · RPE " + QString::number(10 - *input.rir);
}

// An empty or unreadable side is missing, while a typed 0 is a skipped side: 10 and empty asks for
// the right side, 10 and 0 reports the right as skipped, 10 and 8 shows a total of 18. Two zeros
// reach the total as well, because the skip messages need a sum above 0.
QString WorkoutSetForm::sideStatus() const {
    const auto left = sideValue(input.left);
    const auto right = sideValue(input.right);
    const WorkoutSet& initial = m_params.initial;
    if (!left && !right) {
        if (initial.reps() > 0 && !initial.leftReps() && !initial.rightReps())
            return "В записи " + QString::number(initial.reps())
                   + " повт. всего. Укажите, сколько сделали с каждой стороны";
        return "Укажите повторы для каждой стороны";
    }
    if (!left)
        return "Осталось указать левую сторону";
    if (!right)
        return "Осталось указать правую сторону";
    const qint64 sum = addReps(*left, *right);
    if (sum > 0 && *left == 0)
        return "Левая сторона пропущена";
    if (sum > 0 && *right == 0)
        return "Правая сторона пропущена";
    return "Всего повторов · " + QString::number(sum);
}

bool WorkoutSetForm::sideStatusAccent() const {
    // An empty optional does not equal 0, so a typed 0 brings the accent and a field still to be
    // filled does not.
    return sideValue(input.left) == 0 || sideValue(input.right) == 0;
}

// A warm-up has no effort rating. The rating is dropped at once, and switching the warm-up off
// does not restore it.
void WorkoutSetForm::setWarmup(bool warmup) {
    input.warmup = warmup;
    if (warmup)
        input.rir.reset();
}

// Leaving the sides folds them into the single field: 8 and 7 become "15". With no sum above 0 the
// earlier total stays. The side texts are kept for a later return, and turning the mode on splits
// nothing.
void WorkoutSetForm::setPerSide(bool perSide) {
    if (input.perSide && !perSide) {
        const qint64 sum =
            addReps(sideValue(input.left).value_or(0), sideValue(input.right).value_or(0));
        if (sum > 0)
            input.reps = QString::number(sum);
    }
    input.perSide = perSide;
    errors.reps.clear();
}

// Returns the first message that applies, or an empty text. A done set needs both sides filled,
// with 0 for a skipped one, and at least one repetition in total; a set not done needs one
// readable side. So 8 and empty passes for the plan, but as done it names the right side.
QString WorkoutSetForm::checkSides(bool done) const {
    const std::pair<QString, QString> sides[] = {{input.left.trimmed(), "левая"},
                                                 {input.right.trimmed(), "правая"}};
    for (const auto& [text, name] : sides) {
        if (!text.isEmpty() && !readWorkoutCount(text))
            return "Повторы с каждой стороны — целое число от 0";
        if (text.isEmpty() && done)
            return "Не заполнена " + name
                   + " сторона. Укажите число повторов или 0, если пропустили её";
    }
    // Past the loop a filled side is known to be readable, so no value here means an empty field.
    const auto left = sideValue(input.left);
    const auto right = sideValue(input.right);
    if (done && addReps(left.value_or(0), right.value_or(0)) == 0)
        return "Укажите хотя бы один повтор";
    if (!done && !left && !right)
        return "Запишите повторы хотя бы для одной стороны";
    return {};
}

// Checks the fields together before giving up, so their errors appear at once, then builds one set
// and repeats it `count` times. `done` makes the checks stricter: a set for the plan may leave the
// weight and the total repetitions empty, a done one needs repetitions and, unless it is a
// bodyweight exercise, a weight.
std::optional<WorkoutSetResult> WorkoutSetForm::submit(bool done) {
    errors = {};
    const LoadKind kind = m_params.exercise.kind();
    const QString weightInput = input.weight.trimmed();
    const std::optional<double> weight =
        weightInput.isEmpty() ? std::optional(0.0) : readWorkoutWeight(weightInput);
    // Empty text has become 0 above. That passes for a set not done and for a bodyweight exercise,
    // where it means no added load, but not for a done set with an external load.
    if (!weight || (done && kind != LoadKind::bodyweight && *weight == 0))
        errors.weight =
            kind == LoadKind::bodyweight ? "Введите 0 или положительный вес" : positiveWeight;

    // Stays empty in per-side mode, where the repetitions come from the sides; `*reps` below is
    // read in the other mode, after its check has passed.
    std::optional<qint64> reps;
    if (input.perSide) {
        errors.reps = checkSides(done);
    } else {
        const QString repsInput = input.reps.trimmed();
        reps = repsInput.isEmpty() ? std::optional<qint64>(0) : readWorkoutCount(repsInput);
        if (!reps || (done && *reps == 0))
            errors.reps = "Введите число повторений больше нуля";
    }

    std::optional<double> bodyWeight;
    if (recordBodyWeight() && !input.bodyWeight.trimmed().isEmpty()) {
        bodyWeight = parsePositiveDecimal(input.bodyWeight.trimmed());
        if (!bodyWeight)
            errors.bodyWeight = positiveWeight;
    }

    // Editing a row replaces exactly one set, so the hidden count field is not read.
    std::optional<qint64> count =
        m_params.row ? std::optional<qint64>(1) : parsePositiveInteger(input.count.trimmed());
    if (!count || *count < 1 || *count > 99)
        errors.count = "От 1 до 99 за раз";
    if (errors.any())
        return std::nullopt;

    WorkoutSet::Fields fields{.kg = *weight, .done = done, .warmup = input.warmup};
    if (input.perSide) {
        fields.leftReps = sideValue(input.left);
        fields.rightReps = sideValue(input.right);
        fields.reps = addReps(fields.leftReps.value_or(0), fields.rightReps.value_or(0));
    } else {
        fields.reps = *reps;
    }
    // When the field is not offered, the set keeps the body weight it had instead of losing it.
    fields.bodyWeightKg = recordBodyWeight() ? bodyWeight : m_params.initial.bodyWeightKg();
    // A rating is stored on a done working set and within 0 to 5, the range the picker offers.
    // When the sets go to the plan, a chosen rating is dropped without an error.
    if (done && !input.warmup && input.rir && *input.rir >= 0 && *input.rir <= 5)
        fields.rir = input.rir;
    const WorkoutSet set(fields);
    if (done && !set.canComplete(kind)) {
        errors.weight = "Проверьте вес и число повторений";
        return std::nullopt;
    }
    // Asked again because the transfer choices survive when their chips are hidden: choosing to
    // transfer the weight and then turning on the warm-up must leave the other sets alone.
    const bool apply = canApplyToOthers();
    WorkoutSetResult result{.applyReps = apply && input.applyReps,
                            .applyWeight = apply && input.applyWeight};
    for (qint64 i = 0; i < *count; ++i)
        result.sets.append(set);
    return result;
}

// Returns a changed copy of the list. `index` must lie inside `sets`, and the result must hold at
// least one set, which submit() ensures by its count check. If 50 kg x 8 becomes 60 kg x 8 and the
// weight is transferred, an open 50 kg x 10 becomes 60 kg x 10.
QList<WorkoutSet> replaceWorkoutSet(const QList<WorkoutSet>& sets, qsizetype index,
                                    const WorkoutSetResult& result) {
    const WorkoutSet& edited = result.sets.first();
    QList<WorkoutSet> copy = sets;
    copy[index] = edited;
    // The done test looks at the set before the edit: correcting a done set changes nothing else,
    // while an open set marked done by this edit still passes its values on.
    if (sets[index].done() || edited.warmup() || (!result.applyWeight && !result.applyReps))
        return copy;
    for (qsizetype i = 0; i < copy.size(); ++i) {
        const WorkoutSet& old = sets[i];
        if (i == index || old.done() || old.warmup())
            continue;
        // The set is built anew, so a field not named here is not carried over. The body weight
        // stays its own, and no effort rating is set.
        WorkoutSet::Fields fields{.kg = result.applyWeight ? edited.kg() : old.kg(),
                                  .done = old.done(),
                                  .warmup = old.warmup(),
                                  .bodyWeightKg = old.bodyWeightKg()};
        // Total and sides are taken from the same set so that they cannot contradict each other. A
        // source with left 8 and no right gives a total of 8 and leaves the right side empty.
        const WorkoutSet& repsFrom = result.applyReps ? edited : old;
        fields.leftReps = repsFrom.leftReps();
        fields.rightReps = repsFrom.rightReps();
        fields.reps = fields.leftReps || fields.rightReps
                          ? addReps(fields.leftReps.value_or(0), fields.rightReps.value_or(0))
                          : repsFrom.reps();
        copy[i] = WorkoutSet(fields);
    }
    return copy;
}

namespace {

/// A chip that stands for a check box or a switch: tapping it flips it.
Chip* toggle(const QString& key, const QString& label, bool on, std::function<void(bool)> changed) {
    auto* chip = new Chip({.label = label, .selected = on});
    chip->setObjectName(key);
    // The chip is the context, so the connection ends with it. `changed` runs after the flip and
    // gets the new state.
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
    // Builds the widgets once and leaves most of the showing and hiding to refresh(). That method
    // uses the widgets made here, so it has to run after the last of them exists.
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
        m_weight = field("setWeight", form.weightLabel(), form.input.weight, "кг", {},
                         [this](const QString& text) { m_form.input.weight = text; });
        if (form.params().exercise.kind() == LoadKind::bodyweight)
            m_weight->editor()->setPlaceholderText("0");
        add(m_weight);

        add(toggle("setPerSide", "По сторонам", form.input.perSide, [this](bool on) {
            m_form.setPerSide(on);
            // setPerSide() may have just put the sum of the sides into the input, so the field is
            // filled again from there.
            m_reps->setText(m_form.input.reps);
            refresh();
        }));
        m_reps = field("setReps", "Повторения", form.input.reps, {}, {},
                       [this](const QString& text) { m_form.input.reps = text; });
        add(m_reps);
        m_sidesHeading = new Text("Повторения", textTheme().titleSmall);
        add(m_sidesHeading);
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
        // The width for the side fields is estimated from the screen, because the body is still
        // being built. A screen 360 wide gives 288, one 1280 wide is capped at 340, and without a
        // screen 1280 is assumed.
        const int available =
            std::min(std::max((QGuiApplication::primaryScreen()
                                   ? QGuiApplication::primaryScreen()->size().width()
                                   : 1280)
                                  - 72,
                              0),
                     340);
        // The limit grows with the text size: 288 is enough for a row at factor 1, but at factor
        // 1.5 the limit is 324 and the fields are stacked. The choice is made once per dialog.
        if (available < 216 * textScaler().factor())
            m_sides = new Column({m_left, m_right}, {.spacing = 8});
        else
            m_sides = new Row({expanded(m_left), expanded(m_right)}, {.spacing = 8});
        add(m_sides);
        m_sideStatus = note({}, "setSideStatus");
        add(m_sideStatus);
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

        // The two action buttons are handed to the dialog panel and not added to this column, so
        // their callbacks check that the body still exists.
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
        refresh();
    }

    QWidget* secondaryButton() const { return m_secondary; }
    QWidget* primaryButton() const { return m_primary; }
    const QString title() const { return m_form.title(); }

    /// Gives the keyboard to the first field the user types into.
    void focusFirst() {
        TextField* first = m_form.recordBodyWeight() && m_form.input.bodyWeight.isEmpty()
                               ? m_bodyWeight
                               : m_weight;
        first->editor()->setFocus();
    }

private:
    // Submitting from a field does the same as the primary button. `changed` must store the text
    // in the form, because submit() reads the form and not the widgets.
    TextField* field(const QString& key, const QString& label, const QString& text,
                     const QString& suffix, const QString& helper,
                     std::function<void(const QString&)> changed) {
        const QPointer<SetDialogBody> self(this);
        auto* field = new TextField({.label = label,
                                     .text = text,
                                     .helper = helper,
                                     .suffix = suffix.isEmpty() ? nullptr : new Text(suffix),
                                     .onChanged = std::move(changed),
                                     .onSubmitted = [self] {
                                         if (self)
                                             self->submit(self->m_form.recording());
                                     }});
        field->setObjectName(key);
        return field;
    }

    // Copies the form into the widgets. It has to follow each change of the form that affects a
    // label, an error or what is visible.
    void refresh() {
        const WorkoutSetForm& form = m_form;
        m_bodyWeight->setVisible(form.recordBodyWeight());
        m_reps->setVisible(!form.input.perSide);
        m_sidesHeading->setVisible(form.input.perSide);
        m_sides->setVisible(form.input.perSide);
        if (m_pairNote)
            m_pairNote->setVisible(form.input.perSide);
        m_sideStatus->setVisible(form.input.perSide);
        // The single field is hidden in per-side mode, so its error takes over the status line,
        // ahead of the accent.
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
        m_warmup->setSelected(form.input.warmup);
        m_effort->setVisible(form.effortShown());
        m_effort->setLabel(form.effortLabel());
        m_effortHint->setVisible(form.sharedEffortHint());
        m_apply->setVisible(form.canApplyToOthers());
    }

    void secondary() {
        if (m_form.secondarySubmits())
            submit(false);
        else
            m_route->close();
    }

    void submit(bool done) {
        const auto result = m_form.submit(done);
        // Runs whatever the outcome, so new errors appear and old ones vanish. Without a result
        // the dialog stays open and keeps the input.
        refresh();
        if (result)
            m_route.close(*result);
    }

    // The callback holds a guarded pointer because the body can be gone when the choice arrives.
    // An empty `rir` is a valid answer and removes the rating.
    Task<> pickEffort() {
        const QPointer<SetDialogBody> self(this);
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

// Finishes when the dialog closes, with an empty result after a cancel. The body comes before the
// panel because it supplies the title and both buttons.
Task<std::optional<WorkoutSetResult>> showWorkoutSetDialog(QWidget* context,
                                                           WorkoutSetDialogParams params) {
    const auto dialog = showDialog<WorkoutSetResult>(
        context, [params = std::move(params)](const TypedRoute<WorkoutSetResult>& route) {
            auto* body = new SetDialogBody(route, params);
            auto* panel =
                new AlertDialog({.title = body->title(),
                                 .content = body,
                                 .actions = {body->secondaryButton(), body->primaryButton()},
                                 .maxWidth = 340 + 48});
            QPointer<SetDialogBody> focus(body);
            // Queued so that the focus is set from the event loop, after the builder has returned
            // the panel, and not while the dialog is still being put together.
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

// `chosen` is called at most once, and not at all if the sheet is dismissed or `context` is gone.
// It is taken by value because the coroutine still needs it after the wait.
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
    for (int value = 0; value <= 5; ++value)
        sheet.choices.push_back({"effort" + QString::number(value), "RIR " + QString::number(value),
                                 "RPE " + QString::number(10 - value), value});
    const auto picking = pickFromSheet(context, sheet);
    const auto picked = co_await picking;
    if (!picked || !guard)
        co_return;
    // RIR 0 is a real rating, so clearing is recognised by a negative pick and passed on as no
    // value. Treating 0 the same way would lose the hardest rating.
    chosen(*picked < 0 ? std::nullopt : std::optional<int>(*picked));
}

} // namespace veltram

/*
 * Turns the text typed for a set into WorkoutSet values, and says what the dialog should show
 * meanwhile. The constructor fills the input from the initial set, the setters keep dependent
 * inputs consistent, and the const methods derive labels and visibility from parameters and
 * current input. submit() checks everything afresh and either fills `errors` or returns a result
 * with the finished sets. replaceWorkoutSet() is the later step that puts such a result into an
 * exercise's list and, if asked, copies weight or repetitions to other sets still to be done.
 */
#include "workouts/workout_set_form.h"

#include "engine/runtime/text_checks.h"

#include "data/numbers.h"

#include <QRegularExpression>

namespace veltram {

namespace {

constexpr auto positiveWeight = "Введите положительный вес";

// The decimal pattern also matches an empty text and a lone separator, so a 0 must be present too:
// "0,00" and ",0" are zero, "" and "," are not.
bool isZeroText(const QString& text, bool decimal) {
    static const engine::WholeTextPattern zeroDecimal("0*(?:[.,]0*)?");
    static const engine::WholeTextPattern zeroWhole("0+");
    return text.contains('0') && (decimal ? zeroDecimal : zeroWhole).matches(text);
}

/// "12,5" from a weight, "" for exactly 0.
QString weightText(double kg) {
    return kg == 0 ? QString() : formatDecimal(kg);
}

// None and 0 both give an empty field, so a total nobody entered is not shown as a number.
QString countText(std::optional<qint64> count) {
    return count && *count != 0 ? QString::number(*count) : QString();
}

/// A side field: none when empty or unreadable.
std::optional<qint64> sideValue(const QString& text) {
    return readWorkoutCount(text.trimmed());
}

} // namespace

// Zero is recognised before the parser for positive numbers gets the text. This keeps a typed 0
// apart from unreadable input, which gives none.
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
    input.perSide = initial.leftReps() || initial.rightReps();
    // Unlike the total, a side of 0 is written out: it means the side was skipped, while an empty
    // field means it was not recorded.
    input.left = initial.leftReps() ? QString::number(*initial.leftReps()) : QString();
    input.right = initial.rightReps() ? QString::number(*initial.rightReps()) : QString();
    input.count = QString::number(m_params.planCount.value_or(1));
    // A body weight stored with the set wins over the suggested one.
    if (const auto body =
            initial.bodyWeightKg() ? initial.bodyWeightKg() : m_params.suggestedBodyWeight)
        input.bodyWeight = formatDecimal(*body);
    input.warmup = initial.warmup();
    // A new set starts without an effort, even if the set it is modelled on has one.
    if (m_params.row)
        input.rir = initial.rir();
}

// Whether the primary button saves the sets as done. New sets outside the plan are; an existing
// row that is not done stays so unless markDone is set or the session is finished.
bool WorkoutSetForm::recording() const {
    return !planMode()
           && (m_params.finishedSession || m_params.markDone || !m_params.row
               || m_params.initial.done());
}

bool WorkoutSetForm::recordBodyWeight() const {
    return m_params.askBodyWeight && m_params.exercise.kind() == LoadKind::bodyweight;
}

// Needs an edited row that was not done at the start, is no warm-up now and is outside a drop
// block, plus at least one other open working set. In a list of done, open, open, editing the
// second qualifies because of the third.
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
    // A count that cannot be read is taken as 1, so the hint stays hidden until the number is
    // clear.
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

bool WorkoutSetForm::secondarySubmits() const {
    return !m_params.row && !planMode() && !m_params.finishedSession;
}

QString WorkoutSetForm::secondaryLabel() const {
    return secondarySubmits() ? "В план" : "Отмена";
}

// An existing row that is already done reads as a plain save, though recording() is true for it;
// the label tells a new completion from a correction.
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

QString WorkoutSetForm::sideStatus() const {
    const auto left = sideValue(input.left);
    const auto right = sideValue(input.right);
    const WorkoutSet& initial = m_params.initial;
    // The order of the checks matters: both sides missing, then one missing, then one skipped,
    // then the total. An old set with only a total of 20 shows that 20 as a reminder, since it
    // cannot be split between the sides.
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
    // An empty or unreadable side gives none, which does not equal 0, so only a typed zero is
    // accented.
    return sideValue(input.left) == 0 || sideValue(input.right) == 0;
}

// A warm-up carries no effort. Switching it off again does not bring the earlier effort back.
void WorkoutSetForm::setWarmup(bool warmup) {
    input.warmup = warmup;
    if (warmup)
        input.rir.reset();
}

void WorkoutSetForm::setPerSide(bool perSide) {
    // Only a real switch from sides to total carries the sum over. A sum of 0 leaves the earlier
    // total alone, so an accidental switch there and back does not erase it.
    if (input.perSide && !perSide) {
        const qint64 sum =
            addReps(sideValue(input.left).value_or(0), sideValue(input.right).value_or(0));
        if (sum > 0)
            input.reps = QString::number(sum);
    }
    input.perSide = perSide;
    // Both modes share this error, and its text fits just the mode it was made in.
    errors.reps.clear();
}

// Returns the first problem, left side before right, or an empty text. A done set needs both sides
// and at least one repetition; a planned one needs any one side. So 8 and an empty field can be
// planned but not done, and 0 with 0 likewise.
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
    const auto left = sideValue(input.left);
    const auto right = sideValue(input.right);
    if (done && addReps(left.value_or(0), right.value_or(0)) == 0)
        return "Укажите хотя бы один повтор";
    if (!done && !left && !right)
        return "Запишите повторы хотя бы для одной стороны";
    return {};
}

// Collects the errors of all fields before giving up, so the user sees them together. `done`
// decides how strict it is: a plan may leave weight and total repetitions empty, which count as 0.
std::optional<WorkoutSetResult> WorkoutSetForm::submit(bool done) {
    errors = {};
    const LoadKind kind = m_params.exercise.kind();
    const QString weightInput = input.weight.trimmed();
    const std::optional<double> weight =
        weightInput.isEmpty() ? std::optional(0.0) : readWorkoutWeight(weightInput);
    if (!weight || (done && kind != LoadKind::bodyweight && *weight == 0))
        errors.weight =
            kind == LoadKind::bodyweight ? "Введите 0 или положительный вес" : positiveWeight;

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
    // An empty body weight is allowed and means none.
    if (recordBodyWeight() && !input.bodyWeight.trimmed().isEmpty()) {
        bodyWeight = parsePositiveDecimal(input.bodyWeight.trimmed());
        if (!bodyWeight)
            errors.bodyWeight = positiveWeight;
    }

    // An edited row counts as 1 whatever the hidden count field holds.
    std::optional<qint64> count =
        m_params.row ? std::optional<qint64>(1) : parsePositiveInteger(input.count.trimmed());
    if (!count || *count < 1 || *count > 99)
        errors.count = "От 1 до 99 за раз";
    if (errors.any())
        return std::nullopt;

    // With no errors left, weight and count are known to hold values, and so is the total when
    // sides are off. The dereferences below rely on that.
    WorkoutSet::Fields fields{.kg = *weight, .done = done, .warmup = input.warmup};
    if (input.perSide) {
        fields.leftReps = sideValue(input.left);
        fields.rightReps = sideValue(input.right);
        fields.reps = addReps(fields.leftReps.value_or(0), fields.rightReps.value_or(0));
    } else {
        fields.reps = *reps;
    }
    // When the dialog does not ask for body weight, the stored one is kept. When it does, clearing
    // the field removes it.
    fields.bodyWeightKg = recordBodyWeight() ? bodyWeight : m_params.initial.bodyWeightKg();
    if (done && !input.warmup && input.rir && *input.rir >= 0 && *input.rir <= 5)
        fields.rir = input.rir;
    const WorkoutSet set(fields);
    // A last check by the set itself, on the values it really keeps, for what the separate field
    // checks let through.
    if (done && !set.canComplete(kind)) {
        errors.weight = "Проверьте вес и число повторений";
        return std::nullopt;
    }
    // The chips can stay selected after their block is hidden, for instance when the set becomes a
    // warm-up, so the choices are masked here.
    const bool apply = canApplyToOthers();
    WorkoutSetResult result{.applyReps = apply && input.applyReps,
                            .applyWeight = apply && input.applyWeight};
    for (qint64 i = 0; i < *count; ++i)
        result.sets.append(set);
    return result;
}

// Returns a changed copy. `index` must be valid and the result must hold a set; just the first one
// is used.
QList<WorkoutSet> replaceWorkoutSet(const QList<WorkoutSet>& sets, qsizetype index,
                                    const WorkoutSetResult& result) {
    const WorkoutSet& edited = result.sets.first();
    QList<WorkoutSet> copy = sets;
    copy[index] = edited;
    // This looks at the state before the edit: correcting a set that was already done spreads
    // nothing, while completing an open one can.
    if (sets[index].done() || edited.warmup() || (!result.applyWeight && !result.applyReps))
        return copy;
    for (qsizetype i = 0; i < copy.size(); ++i) {
        const WorkoutSet& old = sets[i];
        if (i == index || old.done() || old.warmup())
            continue;
        // Only open working sets get here. With the weight applied alone, 60 × 8 turns an old 50 ×
        // 10 into 60 × 10; the body weight stays the old set's own.
        WorkoutSet::Fields fields{.kg = result.applyWeight ? edited.kg() : old.kg(),
                                  .done = old.done(),
                                  .warmup = old.warmup(),
                                  .bodyWeightKg = old.bodyWeightKg()};
        // Sides and total come from the same set, so one set's sides never mix with another's
        // total.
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

} // namespace veltram

#include "programs/workout_program_import.h"

#include "data/text.h"
#include "engine/runtime/text_checks.h"
#include "programs/training_format.h"
#include "workouts/workout_catalog.h"
#include "workouts/workout_exercise_guide.h"
#include "workouts/workout_format.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace veltram {
namespace {

constexpr qsizetype lineLimit = 200;
constexpr qsizetype nameLimit = 80;
constexpr int maxSets = 50;
constexpr int maxReps = 999;

/// The patterns below are written with `\s` for any Unicode white space and `\d` for an ASCII
/// digit, as authors' texts need; PCRE2 reads both as ASCII only unless told, so they are spelled
/// out here.
QString spelledOut(QString pattern) {
    pattern.replace(QStringLiteral("\\s"),
                    QStringLiteral("[\\t\\n\\x{0B}\\f\\r \\x{A0}\\x{1680}\\x{2000}-\\x{200A}"
                                   "\\x{2028}\\x{2029}\\x{202F}\\x{205F}\\x{3000}\\x{FEFF}]"));
    pattern.replace(QStringLiteral("\\d"), QStringLiteral("[0-9]"));
    return pattern;
}

QRegularExpression pattern(const char* source, bool caseSensitive = false) {
    QRegularExpression expression(spelledOut(QString::fromUtf8(source)),
                                  caseSensitive ? QRegularExpression::NoPatternOption
                                                : QRegularExpression::CaseInsensitiveOption);
    Q_ASSERT(expression.isValid());
    return expression;
}

engine::WholeTextPattern wholeLine(const char* source) {
    return engine::WholeTextPattern(spelledOut(QString::fromUtf8(source)),
                                    QRegularExpression::CaseInsensitiveOption);
}

/// A leading bullet or list number.
const QRegularExpression& bullet() {
    static const QRegularExpression expression = pattern(R"(^\s*(?:[•*–—-]\s+|\d+[.)]\s+))", true);
    return expression;
}

/// Sets and repetitions in words, «3 подхода по 8-10 повторений». The longer endings of
/// «повторения» come first, or «2 повторения» would leave its last letter behind.
const QRegularExpression& written() {
    static const QRegularExpression expression = pattern(
        R"((\d+)\s+подход(?:а|ов)?\s+по\s+(\d+(?:\s*[-–—]\s*\d+)?)(?:\s+повтор(?:ения|ений|ение|а|ов)?)?)");
    return expression;
}

/// Name, weight, repetitions, sets: «Тяга 80 кг x 10 x 3».
const engine::WholeTextPattern& weightFirst() {
    static const engine::WholeTextPattern expression = wholeLine(
        R"((.+?)(?:\s*[:—–-]\s*|\s+)(\d+(?:[.,]\d+)?)\s*кг\s*[xх×*]\s*(\d+)\s*[xх×*]\s*(\d+))");
    return expression;
}

/// Name, sets, repetitions, upper repetitions, weight: «Жим лёжа 3x8-10 по 60 кг».
const engine::WholeTextPattern& setsFirst() {
    static const engine::WholeTextPattern expression =
        wholeLine(R"((.+?)(?:\s*[:—–-]\s*|\s+)(\d+)\s*[xх×*]\s*(\d+)(?:\s*[-–—]\s*(\d+))?)"
                  R"((?:\s*(?:по\s+|с\s+|[×xх@]\s*|[,;]\s*)?(\d+(?:[.,]\d+)?)\s*кг)?)");
    return expression;
}

/// A name that is really advice.
const QRegularExpression& instruction() {
    static const QRegularExpression expression = pattern(
        R"(^(?:отдых|пауза|темп|разминка|заминка|примечание|повторить|суперсет)(?:\s|[:—–-]|\z))");
    return expression;
}

const QRegularExpression& lineBreak() {
    static const QRegularExpression expression = pattern(R"(\r\n?|\n)");
    return expression;
}

/// A semicolon that does not lead to a weight.
const QRegularExpression& partBreak() {
    static const QRegularExpression expression = pattern(R"(;(?!\s*\d+(?:[.,]\d+)?\s*кг))");
    return expression;
}

/// Where a rest, pause or tempo note begins.
const QRegularExpression& noteStart() {
    static const QRegularExpression expression =
        pattern(R"((?:[.,]\s+|\s+[—–-]\s+)(?=(?:отдых|пауза|темп)\s))");
    return expression;
}

/// Where a name ends in «Жим лёжа: по самочувствию» or «Жим лёжа — как раньше».
const QRegularExpression& nameEnd() {
    static const QRegularExpression expression = pattern(R"(\s*:\s*|\s+[—–-]\s+)");
    return expression;
}

WorkoutExercise withSets(const WorkoutExercise& exercise, QList<WorkoutSet> sets) {
    return exercise.copyWith({.sets = std::move(sets)});
}

/// The preset with one empty set.
WorkoutExercise emptyPlan(const WorkoutPreset& preset) {
    return withSets(preset, {WorkoutSet({})});
}

std::optional<WorkoutExercise> presetLine(const QString& name) {
    const WorkoutPreset* preset = matchWorkoutPreset(name);
    if (!preset)
        return std::nullopt;
    return emptyPlan(*preset);
}

/// A count of the line, or none beyond `limit`; the digits may be many.
std::optional<int> count(const QString& digits, int limit) {
    bool ok = false;
    const qlonglong value = digits.toLongLong(&ok);
    if (!ok || value < 1 || value > limit)
        return std::nullopt;
    return static_cast<int>(value);
}

std::optional<double> weight(QString digits) {
    if (digits.isEmpty())
        return 0.0;
    bool ok = false;
    const double value = digits.replace(u',', u'.').toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

bool countsPerSide(const WorkoutExercise& exercise) {
    const ExerciseGuide* guide = workoutExerciseGuide(exercise.name());
    return guide && guide->repsPerSide();
}

QString dayNotes(const QString& text, const QList<TrainingPrescription>& prescriptions) {
    if (prescriptions.isEmpty())
        return text;
    QStringList parts;
    if (!text.isEmpty())
        parts.append(text);
    for (const TrainingPrescription& prescription : prescriptions)
        parts.append(prescription.exercise.name() + u'\n' + trainingTargetLabel(prescription)
                     + QStringLiteral(" · ") + trainingEffortLabel(prescription));
    return parts.join(QStringLiteral("\n\n"));
}

} // namespace

namespace detail {

QStringList trainingDayLines(const QString& text) {
    QStringList lines;
    for (const QString& line : text.split(lineBreak())) {
        for (const QString& part : line.split(partBreak()))
            lines.append(part.split(noteStart()).first());
    }
    return lines;
}

std::optional<WorkoutExercise> trainingDayLine(const QString& line) {
    QString cleaned = line;
    const QRegularExpressionMatch lead = bullet().match(cleaned);
    if (lead.hasMatch())
        cleaned.remove(0, lead.capturedLength());
    cleaned = trim(cleaned);
    if (cleaned.endsWith(u'.') || cleaned.endsWith(u';'))
        cleaned.chop(1);
    if (cleaned.isEmpty() || engine::characterCount(cleaned) > lineLimit)
        return std::nullopt;
    if (const WorkoutPreset* preset = matchWorkoutPreset(cleaned))
        return emptyPlan(*preset);

    QString rewritten = cleaned;
    const QRegularExpressionMatch words = written().match(rewritten);
    if (words.hasMatch())
        rewritten.replace(words.capturedStart(), words.capturedLength(),
                          words.captured(1) + u'×' + words.captured(2));

    QString name;
    QString sets;
    QString reps;
    QString upper;
    QString kg;
    if (const QRegularExpressionMatch match = weightFirst().match(rewritten); match.hasMatch()) {
        name = match.captured(1);
        kg = match.captured(2);
        reps = match.captured(3);
        sets = match.captured(4);
    } else if (const QRegularExpressionMatch other = setsFirst().match(rewritten);
               other.hasMatch()) {
        name = other.captured(1);
        sets = other.captured(2);
        reps = other.captured(3);
        upper = other.captured(4);
        kg = other.captured(5);
    } else {
        const QRegularExpressionMatch end = nameEnd().match(cleaned);
        if (!end.hasMatch())
            return std::nullopt;
        return presetLine(cleaned.first(end.capturedStart()));
    }

    name = trim(name);
    if (name.isEmpty() || engine::characterCount(name) > nameLimit
        || instruction().match(name).hasMatch())
        return std::nullopt;
    const std::optional<int> setCount = count(sets, maxSets);
    const std::optional<int> repCount = count(reps, maxReps);
    const std::optional<double> load = weight(kg);
    if (!setCount || !repCount || !load)
        return std::nullopt;
    const bool range = !upper.isEmpty();
    // Read as a double, an upper bound of any length compares.
    if (range && upper.toDouble() < *repCount)
        return std::nullopt;

    const WorkoutPreset* preset = matchWorkoutPreset(name);
    const WorkoutExercise exercise =
        preset ? WorkoutExercise(*preset)
               : WorkoutExercise({.name = name, .kind = LoadKind::external});
    const WorkoutSet planned({.kg = *load, .reps = range ? 0 : *repCount});
    return withSets(exercise, QList<WorkoutSet>(*setCount, planned));
}

} // namespace detail

QList<WorkoutExercise> plannedExercisesFromTrainingDay(const TrainingDay& day) {
    if (std::optional<QList<WorkoutExercise>> prescribed = day.exercises())
        return *std::move(prescribed);
    QList<WorkoutExercise> exercises;
    for (const QString& line : detail::trainingDayLines(day.text())) {
        if (std::optional<WorkoutExercise> exercise = detail::trainingDayLine(line))
            exercises.append(*std::move(exercise));
    }
    return exercises;
}

WorkoutSession sessionFromTrainingDay(const TrainingProgram& program, const QString& dayId,
                                      const TrainingDay& day,
                                      std::optional<QList<WorkoutExercise>> exercises,
                                      std::optional<QString> title, std::optional<Instant> now) {
    QString dayTitle = title.value_or(day.title());
    if (day.week())
        dayTitle = QStringLiteral("Неделя %1 · ").arg(*day.week()) + dayTitle;
    const QList<TrainingPrescription> targets =
        exercises ? day.targetsFor(*exercises) : day.prescriptions();
    WorkoutSource source{
        .programId = program.id(),
        .dayId = dayId,
        .programTitle = program.title(),
        .dayTitle = dayTitle,
        .text = dayNotes(day.text(), targets),
    };
    QList<WorkoutExercise> planned =
        exercises ? *std::move(exercises) : plannedExercisesFromTrainingDay(day);
    return WorkoutSession::start({.title = std::move(dayTitle),
                                  .source = std::move(source),
                                  .now = now,
                                  .exercises = std::move(planned)});
}

WorkoutExercise exerciseForTrainingPlan(const WorkoutExercise& exercise,
                                        const std::optional<WorkoutExercise>& replacing) {
    const bool perSide = countsPerSide(exercise);
    const bool replacedPerSide = replacing && countsPerSide(*replacing);
    const auto planned = [&](const WorkoutSet& model) {
        WorkoutSet::Fields fields{.warmup = model.warmup()};
        const bool sided = model.leftReps() || model.rightReps();
        if (perSide && sided) {
            fields.leftReps = model.leftReps();
            fields.rightReps = model.rightReps();
            return WorkoutSet(fields);
        }
        const qint64 n = sided
                             ? std::min(model.leftReps().value_or(0), model.rightReps().value_or(0))
                         : replacedPerSide ? 0
                                           : model.reps();
        if (perSide) {
            fields.leftReps = n;
            fields.rightReps = n;
        } else {
            fields.reps = n;
        }
        return WorkoutSet(fields);
    };
    QList<WorkoutSet> sets;
    if (replacing) {
        for (const WorkoutSet& model : replacing->sets())
            sets.append(planned(model));
    } else {
        sets = QList<WorkoutSet>(3, planned(WorkoutSet({.reps = 10})));
    }
    return withSets(exercise, std::move(sets));
}

} // namespace veltram

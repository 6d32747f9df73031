#include "body/body_training.h"

#include "data/numbers.h"
#include "workouts/workout_format.h"
#include "workouts/workout_statistics.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace veltram {
namespace {

/// Adds one session's working sets; false, changing nothing, when it has none.
bool addSession(BodyTrainingLoad& load, const WorkoutSession& session) {
    qint64 added = 0;
    for (const WorkoutExercise& exercise : session.exercises()) {
        const QString key = exercise.key();
        const bool perSide = workoutUsesBothSides(session.source(), exercise);
        for (const WorkoutSet& set : exercise.workingSets()) {
            ++added;
            ++load.sets;
            load.tonnage += set.tonnage(exercise.kind());
            if (exercise.kind() == LoadKind::bodyweight && !set.bodyWeightKg())
                load.missingBodyWeight = true;
            if (perSide)
                continue;
            const std::optional<double> estimate = estimateOneRepMax(set, exercise.kind());
            if (!estimate)
                continue;
            const BodyLiftBest best{key, *estimate, exercise.kind(),
                                    exercise.displayName().trimmed()};
            const auto stored =
                std::find_if(load.best.begin(), load.best.end(),
                             [&](const BodyLiftBest& each) { return each.key == key; });
            if (stored == load.best.end()) {
                if (*estimate > 0)
                    load.best.append(best);
            } else if (*estimate > stored->kg)
                *stored = best;
        }
    }
    if (added == 0)
        return false;
    ++load.sessions;
    return true;
}

int kindOrder(LoadKind kind) {
    return static_cast<int>(kind);
}

} // namespace

const BodyLiftBest* BodyTrainingLoad::find(const QString& key) const {
    for (const BodyLiftBest& each : best) {
        if (each.key == key)
            return &each;
    }
    return nullptr;
}

BodyTraining::BodyTraining(WorkoutPeriod period, bool partial)
    : m_period(std::move(period)), m_partial(partial) {}

BodyTraining BodyTraining::from(const QList<WorkoutSession>& sessions, QDate first, QDate last,
                                Instant now, bool partial) {
    BodyTraining training(WorkoutPeriod(first, last), partial);
    const WorkoutPeriod previous = training.m_period.previous();
    // The bounds are local midnights, each a look-up of the time zone: found once, not per
    // workout of a history of years.
    const Instant currentStart = training.m_period.start();
    const Instant currentEnd = training.m_period.afterEnd();
    const Instant previousStart = previous.start();
    const Instant previousEnd = previous.afterEnd();
    QSet<QString> counted;
    for (const WorkoutSession& session : sessions) {
        const std::optional<Instant> finished = session.finishedAt();
        const Instant started = session.startedAt();
        if (!finished || *finished > now || *finished < started)
            continue;
        const bool current = started >= currentStart && started < currentEnd;
        if (!current && !(started >= previousStart && started < previousEnd))
            continue;
        if (counted.contains(session.id()))
            continue;
        BodyTrainingLoad* target = current ? &training.m_current : &training.m_previous;
        if (addSession(*target, session))
            counted.insert(session.id());
    }

    if (training.comparable()) {
        for (const BodyLiftBest& after : training.m_current.best) {
            const BodyLiftBest* before = training.m_previous.find(after.key);
            if (!before || !(before->kg > 0))
                continue;
            const double percent = (after.kg - before->kg) / before->kg * 100;
            if (!std::isfinite(percent))
                continue;
            training.m_pairs.append({after.kg, before->kg, after.kind, after.name, percent});
        }
        std::stable_sort(training.m_pairs.begin(), training.m_pairs.end(),
                         [](const BodyStrengthPair& a, const BodyStrengthPair& b) {
                             const QString left = a.name.toLower();
                             const QString right = b.name.toLower();
                             if (left != right)
                                 return left < right;
                             return kindOrder(a.kind) < kindOrder(b.kind);
                         });
    }
    if (!training.m_pairs.isEmpty()) {
        double sum = 0;
        for (const BodyStrengthPair& pair : training.m_pairs)
            sum += pair.percent;
        training.m_strengthPercent = sum / double(training.m_pairs.size());
    }
    return training;
}

bool BodyTraining::comparable() const {
    return !m_partial && m_current.sets > 0 && m_previous.sets > 0;
}

bool BodyTraining::comparableKg() const {
    return comparable() && !m_current.missingBodyWeight && !m_previous.missingBodyWeight;
}

std::optional<double> BodyTraining::volumePercent() const {
    if (!comparable())
        return std::nullopt;
    return double(m_current.sets - m_previous.sets) * 100 / double(m_previous.sets);
}

QString BodyTraining::estimateLabel(double value) {
    // To one decimal by its written form, halves away from zero: 6.25 gives 6,3.
    QString oneDecimal = formatFixed(value, 1);
    return workoutNumber(oneDecimal.replace(u',', u'.').toDouble());
}

QString BodyTraining::percentLabel(double value) {
    const QString label = estimateLabel(value == 0 ? 0 : std::abs(value));
    if (label == "0")
        return "0%";
    return QString(value > 0 ? "+" : "\u2212") + label + '%';
}

QString BodyTraining::shareText() const {
    QStringList lines{"Тренировки · " + m_period.label()};
    if (m_current.sets > 0) {
        lines.append("Занятий — " + QString::number(m_current.sessions) + " · рабочих подходов — "
                     + QString::number(m_current.sets) + " · тоннаж — "
                     + workoutNumber(m_current.tonnage) + " кг");
    } else {
        lines.append("Нет записанных рабочих подходов");
    }
    if (m_current.missingBodyWeight)
        lines.append("Тоннаж неполный — местами не записан вес тела");
    if (m_partial)
        lines.append("Часть записей недоступна, сравнение скрыто");
    if (const auto volume = volumePercent()) {
        lines.append("К периоду " + m_period.previous().label() + " · подходы "
                     + percentLabel(*volume));
    }
    if (m_strengthPercent) {
        lines.append("Расчётный 1ПМ в среднем " + percentLabel(*m_strengthPercent)
                     + " · общих упражнений — " + QString::number(m_pairs.size()));
    }
    return lines.join('\n');
}

} // namespace veltram

/*
 * Groups finished workouts into one history per exercise and derives chart points, one-repetition
 * maximum estimates, comparisons and records from it. A history holds one performance per workout,
 * and a performance holds its working sets as a filtered view over the workouts' own set lists.
 * The grouping expects workouts sorted by start, so both callers sort first. The highlights rely
 * on that order too: the current workout is put last, the one before it is the comparison and all
 * earlier ones set the marks to beat.
 */
#include "workouts/workout_statistics.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <map>
#include <numeric>
#include <set>

namespace veltram {
namespace {

// Sums of fractional weights can differ in their last digits, so a gain in tonnage has to exceed
// this to count as a record.
constexpr double tolerance = 0.000001;
// Sets with more repetitions than this get no estimate of the one-repetition maximum.
constexpr qint64 maxEstimatedReps = 10;

double tonnage(const WorkingSets& sets, LoadKind kind) {
    double sum = 0;
    for (const WorkoutSet& set : sets)
        sum += set.tonnage(kind);
    return sum;
}

// True for no sets at all, as all_of has nothing to refuse.
bool allRecordBodyWeight(const WorkingSets& sets) {
    return std::all_of(sets.begin(), sets.end(),
                       [](const WorkoutSet& set) { return set.bodyWeightKg().has_value(); });
}

/// The first of the sets that `better` prefers to all before it.
template <typename Better>
std::optional<WorkoutSet> best(const WorkingSets& sets, Better better) {
    // The callback gets the kept set as an optional and must itself accept the first candidate,
    // when nothing is kept yet. With a strict comparison the earlier of two equal sets stays.
    std::optional<WorkoutSet> kept;
    for (const WorkoutSet& set : sets) {
        if (better(set, kept))
            kept = set;
    }
    return kept;
}

/// The distinct keys of the performances' sets, in their order.
template <typename Key>
QList<Key> distinctKeys(const QList<ExercisePerformance>& performances,
                        Key (*keyOf)(const WorkoutSet&)) {
    std::set<Key> distinct;
    for (const ExercisePerformance& performance : performances) {
        for (const WorkoutSet& set : performance.sets)
            distinct.insert(keyOf(set));
    }
    return QList<Key>(distinct.begin(), distinct.end());
}

/// What an exercise's key is made of, as it is written: the same spelling always has the same
/// key.
struct ExerciseSpelling {
    LoadKind kind = LoadKind::external;
    QString name;
    // No machine and a machine are told apart by the optional itself, and the hash below takes in
    // has_value() for the same reason.
    std::optional<QString> machine;

    friend bool operator==(const ExerciseSpelling&, const ExerciseSpelling&) = default;
};

// Built from the same three fields that equality compares. A field added to one must not make
// equal spellings hash differently, or lookups would miss them.
size_t qHash(const ExerciseSpelling& spelling, size_t seed = 0) {
    return qHashMulti(seed, int(spelling.kind), spelling.name, spelling.machine.has_value(),
                      spelling.machine.value_or(QString()));
}

ExerciseSpelling spellingOf(const WorkoutExercise& exercise) {
    return {.kind = exercise.kind(),
            .name = exercise.name(),
            .machine = exercise.machine() ? std::optional(exercise.machine()->id()) : std::nullopt};
}

} // namespace

QString label(WorkoutMetric metric) {
    switch (metric) {
    case WorkoutMetric::weight:
        return "Рабочий вес";
    case WorkoutMetric::reps:
        return "Повторы с весом";
    case WorkoutMetric::volume:
        return "Тоннаж";
    case WorkoutMetric::oneRepMax:
        return "Расчётный 1ПМ";
    }
    Q_UNREACHABLE();
}

QString unit(WorkoutMetric metric) {
    return metric == WorkoutMetric::reps ? "повт" : "кг";
}

bool isPerSide(const WorkoutSet& set) {
    return set.leftReps() || set.rightReps();
}

// The two keys mirror each other: this one fixes the weight so that repetitions can be compared,
// repKey fixes the repetitions so that weights can be. Both keep sets recorded per side apart from
// the others.
WorkoutLoadKey loadKey(const WorkoutSet& set) {
    return {.kg = set.kg(), .perSide = isPerSide(set)};
}

WorkoutRepKey repKey(const WorkoutSet& set) {
    return {.perSide = isPerSide(set), .reps = set.reps()};
}

// With working off the part is taken as it is and each of its sets counts, without looking at done
// or warm-up.
bool WorkingSets::Part::counts(const WorkoutSet& set) const {
    return !working || (set.done() && !set.warmup() && set.canComplete(kind));
}

// Moves forward to the first set that counts, starting with the current position, and crosses into
// later parts when one runs out. If a part's first set is a warm-up and the second works, m_set
// goes from 0 to 1. With nothing left it stops at m_part equal to parts() and m_set 0.
void WorkingSets::Iterator::settle() {
    while (m_part < m_of->parts()) {
        const Part& at = m_of->part(m_part);
        while (m_set < at.sets.size() && !at.counts(at.sets[m_set]))
            ++m_set;
        if (m_set < at.sets.size())
            return;
        ++m_part;
        m_set = 0;
    }
}

// A list given directly is not filtered: working stays off unless it is set.
WorkingSets::WorkingSets(QList<WorkoutSet> sets) {
    append(Part{.sets = std::move(sets)});
}

WorkingSets WorkingSets::of(const WorkoutExercise& exercise) {
    const QList<WorkoutSet>& all = exercise.sets();
    // The flag has to be on for this test, since counts() accepts everything without it. It is
    // switched off only when the whole list passes.
    Part part{.sets = all, .working = true, .kind = exercise.kind()};
    // Mostly every set works: then none needs a look again.
    if (std::ranges::all_of(all, [&](const WorkoutSet& set) { return part.counts(set); }))
        part.working = false;
    WorkingSets sets;
    sets.append(std::move(part));
    return sets;
}

// The first part has a place of its own and only further ones go into the list. Empty parts are
// dropped, so an empty m_first means that nothing has been added yet. A part that is kept may
// still have no set that counts.
void WorkingSets::append(Part part) {
    if (part.sets.isEmpty())
        return;
    if (m_first.sets.isEmpty())
        m_first = std::move(part);
    else
        m_more.append(std::move(part));
}

void WorkingSets::append(const WorkingSets& more) {
    for (qsizetype at = 0; at < more.parts(); ++at)
        append(more.part(at));
}

// Sets that do not count are skipped while iterating, so the size is found by walking through all
// parts, not read from a field.
qsizetype WorkingSets::size() const {
    return std::ranges::distance(begin(), end());
}

// At least one set must count, as there is no other set to return a reference to. The search runs
// from the front, so it takes as long as a full pass.
const WorkoutSet& WorkingSets::last() const {
    const WorkoutSet* kept = nullptr;
    for (const WorkoutSet& set : *this)
        kept = &set;
    return *kept;
}

// A single unfiltered part returns its own list, which Qt shares without copying the sets. Several
// parts or a filter need a new list.
QList<WorkoutSet> WorkingSets::toList() const {
    if (parts() == 1 && !m_first.working)
        return m_first.sets;
    return QList<WorkoutSet>(begin(), end());
}

// Each metric uses only some of the arguments: weight needs reps and perSide, repetitions need kg
// and perSide, tonnage and the estimate need just the kind. For 80 × 10, 85 × 8 and 82.5 × 10 the
// weight at 10 repetitions is 82.5. No matching set gives none rather than 0.
std::optional<double> ExercisePerformance::value(WorkoutMetric metric, qint64 reps, LoadKind kind,
                                                 bool perSide, double kg) const {
    std::optional<double> value;
    switch (metric) {
    case WorkoutMetric::weight:
        for (const WorkoutSet& set : sets) {
            if (repKey(set) == WorkoutRepKey{perSide, reps} && (!value || set.kg() > *value))
                value = set.kg();
        }
        return value;
    case WorkoutMetric::reps:
        for (const WorkoutSet& set : sets) {
            if (loadKey(set) == WorkoutLoadKey{kg, perSide}
                && (!value || double(set.reps()) > *value))
                value = double(set.reps());
        }
        return value;
    case WorkoutMetric::volume:
        return tonnage(sets, kind);
    case WorkoutMetric::oneRepMax:
        if (const auto strongest = strongestSet(kind))
            return strongest->estimate;
        return std::nullopt;
    }
    Q_UNREACHABLE();
}

// An exercise marked as done on both sides gets no estimate at all. Among equal estimates the
// earliest set is kept.
std::optional<StrongestSet> ExercisePerformance::strongestSet(LoadKind kind) const {
    if (usesBothSides)
        return std::nullopt;
    std::optional<StrongestSet> strongest;
    for (const WorkoutSet& set : sets) {
        const auto estimate = estimateOneRepMax(set, kind);
        if (estimate && (!strongest || *estimate > strongest->estimate))
            strongest = StrongestSet{*estimate, set};
    }
    return strongest;
}

QList<WorkoutSet> ExerciseHistory::sets() const {
    QList<WorkoutSet> all;
    for (const ExercisePerformance& performance : performances)
        all.append(performance.sets.toList());
    return all;
}

QList<WorkoutLoadKey> ExerciseHistory::weightOptions() const {
    // Ordered by kg first, as the pairs compare.
    return distinctKeys(performances, loadKey);
}

QList<WorkoutRepKey> ExerciseHistory::repOptions() const {
    QList<WorkoutRepKey> options = distinctKeys(performances, repKey);
    // Sorted again by repetitions alone. The sort is stable, so options with the same repetitions
    // keep the order they had among themselves.
    std::stable_sort(options.begin(), options.end(),
                     [](const auto& a, const auto& b) { return a.reps < b.reps; });
    return options;
}

// A workout that started exactly at since is included. One without a value for the metric gives no
// point, so a chart has no false zero there.
QList<WorkoutPoint> ExerciseHistory::points(WorkoutMetric metric, qint64 reps, bool perSide,
                                            std::optional<Instant> since, double kg) const {
    QList<WorkoutPoint> points;
    for (const ExercisePerformance& performance : performances) {
        if (since && performance.session.startedAt() < *since)
            continue;
        if (const auto value = performance.value(metric, reps, exercise.kind(), perSide, kg))
            points.append({performance, *value});
    }
    return points;
}

namespace {

// Only pointers are moved, so the sessions must outlive the list. Workouts with the same start
// keep the order they were given in.
void sortByStart(QList<const WorkoutSession*>& sessions) {
    std::stable_sort(sessions.begin(), sessions.end(),
                     [](const auto* a, const auto* b) { return a->startedAt() < b->startedAt(); });
}

/// `exerciseHistories` of finished workouts already in the order of their starts, of the exercises
/// whose keys are `only` when it is given.
QList<ExerciseHistory> historiesOf(const QList<const WorkoutSession*>& finished,
                                   const QSet<QString>* only) {
    QList<ExerciseHistory> histories;
    // The position in `finished` of each history's last performance, which tells whether this
    // workout has one already, also when the same workout was given twice.
    QList<qsizetype> lastWorkout;
    // Spellings that normalize to one key lead to the same position in histories. Positions are
    // stored rather than references, because the list may move its items as it grows.
    QHash<QString, qsizetype> byKey;
    // Years of workouts spell each exercise the same way thousands of times: its key, which
    // normalizes the name, is worked out once per spelling.
    QHash<ExerciseSpelling, qsizetype> bySpelling;
    // Whether each spelling is of an exercise asked for, when only some are.
    QHash<ExerciseSpelling, bool> asked;
    for (qsizetype at = 0; at < finished.size(); ++at) {
        const WorkoutSession& session = *finished[at];
        for (const WorkoutExercise& exercise : session.exercises()) {
            const ExerciseSpelling spelling = spellingOf(exercise);
            if (only) {
                // The answer is remembered per spelling, so the key is worked out here once and
                // unwanted exercises are dropped before their sets are looked at.
                auto wanted = asked.constFind(spelling);
                if (wanted == asked.cend())
                    wanted = asked.insert(spelling, only->contains(exercise.key()));
                if (!*wanted)
                    continue;
            }
            // An exercise without a working set creates neither a history nor a performance, so a
            // performance has at least one set.
            WorkingSets working = WorkingSets::of(exercise);
            if (working.isEmpty())
                continue;
            auto spelled = bySpelling.constFind(spelling);
            if (spelled == bySpelling.cend()) {
                const QString key = exercise.key();
                auto found = byKey.constFind(key);
                if (found == byKey.cend()) {
                    found = byKey.insert(key, histories.size());
                    // The history takes its exercise from the first entry met, which is the
                    // earliest workout, and its display name later decides the sorting.
                    histories.append({exercise, {}});
                    // No workout has position -1, so the first one always opens a performance.
                    lastWorkout.append(-1);
                }
                spelled = bySpelling.insert(spelling, *found);
            }
            const qsizetype index = *spelled;
            ExerciseHistory& history = histories[index];
            // An exercise entered twice in one workout gets one performance: the first entry opens
            // it and stores the position, the second finds the same position and only adds its
            // sets. Whether both sides are used is decided by the first entry.
            if (lastWorkout[index] != at) {
                lastWorkout[index] = at;
                history.performances.append(
                    {session, workoutUsesBothSides(session.source(), exercise), {}});
            }
            history.performances.last().sets.append(working);
        }
    }

    // The lower-case names are made once, not in every comparison. Sorting positions instead of
    // histories also avoids moving the large items about; equal names keep the order in which they
    // first appeared.
    QList<QString> names;
    names.reserve(histories.size());
    for (const ExerciseHistory& history : histories)
        names.append(history.exercise.displayName().toLower());
    QList<qsizetype> order(histories.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](qsizetype a, qsizetype b) { return names[a] < names[b]; });
    QList<ExerciseHistory> sorted;
    sorted.reserve(histories.size());
    for (const qsizetype at : order) {
        // Each position occurs once in the order, so no history is moved from twice.
        sorted.append(std::move(histories[at]));
        // A book keeps these for as long as its page lives: not with the room that growing left.
        sorted.back().performances.squeeze();
    }
    return sorted;
}

} // namespace

QList<ExerciseHistory> exerciseHistories(const QList<WorkoutSession>& sessions) {
    QList<const WorkoutSession*> finished;
    for (const WorkoutSession& session : sessions) {
        if (session.finishedAt())
            finished.append(&session);
    }
    sortByStart(finished);
    return historiesOf(finished, nullptr);
}

// Looks in the program's text for a line with the marking directly under a line that is the
// exercise's name. "Выпады" followed by "3 × 10 на сторону" matches the exercise "Выпады"; a
// marking on the name's own line does not.
bool workoutUsesBothSides(const std::optional<WorkoutSource>& source,
                          const WorkoutExercise& exercise) {
    static const QString marking = "на сторону";
    if (!source || !source->text.contains(marking))
        return false;
    const QStringList lines = source->text.split(u'\n');
    const QString name = WorkoutExercise::normalizedName(exercise.name());
    // Starts at 1 because the first line has no line above it to hold the name.
    for (qsizetype at = 1; at < lines.size(); ++at) {
        if (lines[at].contains(marking) && WorkoutExercise::normalizedName(lines[at - 1]) == name)
            return true;
    }
    return false;
}

std::optional<double> estimateOneRepMax(const WorkoutSet& set, LoadKind kind) {
    if (kind == LoadKind::bodyweight || isPerSide(set) || !set.done() || set.warmup()
        || !set.canComplete(kind) || set.reps() > maxEstimatedReps)
        return std::nullopt;
    // A single repetition is the maximum itself; the formula below would raise 100 kg to 103.3.
    if (set.reps() == 1)
        return set.kg();
    // The Epley formula: 100 kg for 5 repetitions gives 100 × (1 + 5 / 30), about 116.7 kg.
    return set.kg() * (1 + double(set.reps()) / 30);
}

// The estimate turned round, with two repetitions added so that the weight leaves some in reserve.
// A maximum of 120 kg for 4 repetitions gives 120 / (1 + 6 / 30) = 100 kg. The range of 2 to 8
// keeps the sum within the 10 repetitions the estimate accepts.
std::optional<double> estimateWorkingWeight(qint64 reps, double oneRepMax) {
    if (!std::isfinite(oneRepMax) || oneRepMax <= 0 || reps < 2 || reps > 8)
        return std::nullopt;
    return oneRepMax / (1 + double(reps + 2) / 30);
}

WorkoutHighlights workoutHighlights(const WorkoutSession& session,
                                    const QList<WorkoutSession>& history, bool partialHistory) {
    WorkoutHighlights highlights;
    // An earlier best could be absent from a partial history, so nothing is compared with one.
    if (history.isEmpty() || !session.finishedAt() || partialHistory)
        return highlights;

    // Only the exercises this workout did are compared: years of history hold many more, and a
    // workout opens and saves on the UI thread.
    QSet<QString> done;
    for (const WorkoutExercise& exercise : session.exercises()) {
        if (!WorkingSets::of(exercise).isEmpty())
            done.insert(exercise.key());
    }
    if (done.isEmpty())
        return highlights;
    QList<const WorkoutSession*> compared;
    // The session's own saved copy is left out by id, and only workouts that started strictly
    // earlier can set a mark.
    for (const WorkoutSession& other : history) {
        if (other.finishedAt() && other.id() != session.id()
            && other.startedAt() < session.startedAt())
            compared.append(&other);
    }
    sortByStart(compared);
    // Added after the sort, so that the current workout is the last performance of every exercise
    // it did.
    compared.append(&session);

    for (const ExerciseHistory& exerciseHistory : historiesOf(compared, &done)) {
        const QList<ExercisePerformance>& performances = exerciseHistory.performances;
        // An exercise done for the first time has nothing to be measured against and gets neither
        // a comparison nor a record.
        if (performances.size() < 2 || performances.last().session.id() != session.id())
            continue;
        const ExercisePerformance& cur = performances.last();
        const ExercisePerformance& prev = performances[performances.size() - 2];
        const WorkoutExercise& exercise = exerciseHistory.exercise;
        const LoadKind kind = exercise.kind();
        const bool bodyweight = kind == LoadKind::bodyweight;

        // The totals are taken from copies that hold only the working sets. Tonnage of a
        // bodyweight exercise is comparable only when each set of both workouts has a body weight.
        highlights.comparisons.append({
            .after = exercise.copyWith({.sets = cur.sets.toList()}).totals(),
            .before = exercise.copyWith({.sets = prev.sets.toList()}).totals(),
            .comparableVolume =
                !bodyweight || (allRecordBodyWeight(prev.sets) && allRecordBodyWeight(cur.sets)),
            .exercise = exercise,
            .previousDate = prev.session.startedAt(),
        });

        // The best weight is kept per number of repetitions and the best repetitions per weight,
        // each split by whether sides were recorded.
        std::map<WorkoutRepKey, double> bestKg;
        std::map<WorkoutLoadKey, qint64> bestReps;
        double bestTonnage = 0;
        bool everyBodyWeight = allRecordBodyWeight(cur.sets);
        // Stops one short of the end: the last performance is the current one and must not compete
        // with itself.
        for (qsizetype at = 0; at + 1 < performances.size(); ++at) {
            const WorkingSets& sets = performances[at].sets;
            for (const WorkoutSet& set : sets) {
                // Starting from -1 lets a set with 0 kg become the mark, so adding weight for the
                // first time can be a record.
                const auto kg = bestKg.try_emplace(repKey(set), -1).first;
                kg->second = std::max(kg->second, set.kg());
                const auto reps = bestReps.try_emplace(loadKey(set), 0).first;
                reps->second = std::max(reps->second, set.reps());
            }
            bestTonnage = std::max(bestTonnage, tonnage(sets, kind));
            everyBodyWeight = everyBodyWeight && allRecordBodyWeight(sets);
        }

        // Only repetitions done before can give a weight record. After an earlier 80 × 10, 82.5 ×
        // 10 is one, while 85 × 8 is not if 8 repetitions were never done. The heaviest such set
        // is kept.
        const auto weightCandidate =
            best(cur.sets, [&](const WorkoutSet& set, const std::optional<WorkoutSet>& kept) {
                const auto entry = bestKg.find(repKey(set));
                return entry != bestKg.end() && set.kg() > entry->second
                       && (!kept || set.kg() > kept->kg());
            });
        // The same at a fixed weight: after 80 × 10, 80 × 12 is a record, and a weight not used
        // before gives none.
        const auto repsCandidate =
            best(cur.sets, [&](const WorkoutSet& set, const std::optional<WorkoutSet>& kept) {
                const auto entry = bestReps.find(loadKey(set));
                return entry != bestReps.end() && set.reps() > entry->second
                       && (!kept || set.reps() > kept->reps());
            });
        const double currentTonnage = tonnage(cur.sets, kind);

        // At most one record per exercise: weight goes before repetitions, and tonnage counts only
        // if neither improved. The at() calls find their keys, since a candidate is accepted only
        // when its key has an earlier mark.
        if (weightCandidate) {
            highlights.records.append({exercise, WorkoutMetric::weight,
                                       bestKg.at(repKey(*weightCandidate)), weightCandidate,
                                       weightCandidate->kg()});
        } else if (repsCandidate) {
            highlights.records.append({exercise, WorkoutMetric::reps,
                                       double(bestReps.at(loadKey(*repsCandidate))), repsCandidate,
                                       double(repsCandidate->reps())});
        } else if (currentTonnage - bestTonnage > tolerance && (!bodyweight || everyBodyWeight)) {
            // Tonnage belongs to the whole workout, so no single set is named. A bodyweight
            // exercise gets here only if every set up to now has a body weight.
            highlights.records.append(
                {exercise, WorkoutMetric::volume, bestTonnage, std::nullopt, currentTonnage});
        }
    }
    return highlights;
}

QList<ExerciseRecord> workoutRecords(const WorkoutSession& session,
                                     const QList<WorkoutSession>& history) {
    // The history is passed as complete, so the caller must not hand over a partial one.
    return workoutHighlights(session, history, false).records;
}

} // namespace veltram

#include "workouts/workout_week_report.h"

#include "data/calendar_dates.h"
#include "engine/runtime/text_checks.h"
#include "workouts/workout_format.h"
#include "workouts/workout_statistics.h"

#include <QSet>

#include <algorithm>
#include <map>

namespace veltram {
namespace {

constexpr int shownDays = 7;
constexpr int listedDaysFrom = 11;
constexpr int shownGroups = 6;
constexpr int shownProgress = 4;
constexpr int shownPending = 5;

/// Trimmed, each run of whitespace one space, at most `limit` characters with "…" after a cut.
QString shortText(const QString& text, int limit = 60) {
    const QString simple = text.simplified();
    const QStringView kept = engine::leadingCharacters(simple, limit);
    return kept.size() < simple.size() ? kept.toString() + "…" : simple;
}

WorkoutTotals totalsOf(const QList<WorkoutSession>& sessions) {
    WorkoutTotals sum;
    for (const WorkoutSession& session : sessions) {
        const WorkoutTotals totals = session.totals();
        sum.sets += totals.sets;
        sum.reps += totals.reps;
        sum.tonnage += totals.tonnage;
    }
    return sum;
}

QString number(qint64 value) {
    return QString::number(value);
}

/// "дня" after 21, 31 …, "дней" otherwise: the count is at least 11.
QString daysWord(qsizetype count) {
    return count % 10 == 1 && count % 100 != 11 ? "дня" : "дней";
}

QString trainingDays(const QList<WorkoutSession>& sessions, const WorkoutPeriod& period) {
    QList<WorkoutSession> sorted = sessions;
    std::ranges::stable_sort(sorted, [](const WorkoutSession& a, const WorkoutSession& b) {
        if (a.startedAt() != b.startedAt())
            return a.startedAt() < b.startedAt();
        return a.id() < b.id();
    });
    std::map<QDate, QList<WorkoutSession>> days;
    for (const WorkoutSession& session : sorted)
        days[civil(session.startedAt())].append(session);
    const qsizetype count = qsizetype(days.size());
    QStringList lines;
    auto from = days.begin();
    if (count >= listedDaysFrom) {
        lines.append("Тренировки по дням · последние 7 из " + number(count) + " "
                     + daysWord(count));
        std::advance(from, count - shownDays);
    } else
        lines.append("Тренировки по дням");
    const bool withYear = period.days() > 365;
    for (auto day = from; day != days.end(); ++day) {
        QStringList titles;
        for (const WorkoutSession& session : day->second) {
            const QString title = shortText(
                session.title().trimmed().isEmpty() ? QString("Тренировка") : session.title(), 36);
            if (!titles.contains(title))
                titles.append(title);
        }
        QString line = "• " + workoutDate(localMidnight(day->first), withYear) + " · "
                       + titles.mid(0, 2).join(" / ");
        if (titles.size() >= 3)
            line += " / …";
        if (day->second.size() >= 2)
            line += " · занятий " + number(day->second.size());
        const WorkoutTotals totals = totalsOf(day->second);
        line += " — " + workoutNumber(double(totals.sets)) + " подх · "
                + workoutNumber(double(totals.reps)) + " повт · " + workoutNumber(totals.tonnage)
                + " кг";
        lines.append(line);
    }
    return lines.join('\n');
}

QString muscleLoad(const MuscleSummary& muscles) {
    QList<MuscleGroup> loaded;
    for (const MuscleGroup group : enumValues<MuscleGroup>())
        if (muscles.sets(group) > 0)
            loaded.append(group);
    std::ranges::stable_sort(
        loaded, [&](MuscleGroup a, MuscleGroup b) { return muscles.sets(a) > muscles.sets(b); });
    QStringList lines{"Нагрузка по мышцам · зачтённые подходы"};
    bool assisting = false;
    for (const MuscleGroup group : loaded.mid(0, shownGroups)) {
        lines.append("• " + label(group) + " — " + workoutNumber(muscles.sets(group)));
        assisting = assisting || muscles.assistingSets(group) > 0;
    }
    if (loaded.size() > shownGroups)
        lines.append("Ещё групп — " + number(loaded.size() - shownGroups));
    if (const double ungrouped = muscles.sets(std::nullopt); ungrouped > 0)
        lines.append("Без группы — " + workoutNumber(ungrouped) + " подх");
    if (assisting)
        lines.append("Основной мышце — 1 подход, вспомогательной — 0,5.");
    return lines.join('\n');
}

/// The best value of one comparable pair of one exercise.
struct Comparison {
    /// The period's workout that stands for the earlier work when the previous period has none.
    std::optional<QString> baselineId;
    std::optional<double> before;
    std::optional<double> after;

    static void raise(std::optional<double>& best, double value) {
        if (!best || value > *best)
            best = value;
    }

    void add(const WorkoutSession& workout, Instant periodStart, double value) {
        if (workout.startedAt() < periodStart)
            raise(before, value);
        else if (before && baselineId != workout.id())
            raise(after, value);
        else {
            if (!baselineId)
                baselineId = workout.id();
            raise(before, value);
        }
    }

    bool improved() const { return after && (!before || *after > *before); }

    QString change() const {
        return (before ? workoutNumber(*before) : QString()) + " → "
               + (after ? workoutNumber(*after) : QString());
    }
};

QString progress(const QList<WorkoutSession>& sessions, const WorkoutPeriod& period) {
    const Instant start = period.start();
    bool compared = false;
    QStringList lines;
    for (const ExerciseHistory& history : exerciseHistories(sessions)) {
        const QString name = shortText(history.exercise.displayName());
        const LoadKind kind = history.exercise.kind();
        QList<ExercisePerformance> performances = history.performances;
        std::ranges::stable_sort(performances,
                                 [](const ExercisePerformance& a, const ExercisePerformance& b) {
                                     const WorkoutSession& x = a.session;
                                     const WorkoutSession& y = b.session;
                                     if (x.startedAt() != y.startedAt())
                                         return x.startedAt() < y.startedAt();
                                     if (x.finishedAt() != y.finishedAt())
                                         return x.finishedAt() < y.finishedAt();
                                     return x.id() < y.id();
                                 });
        std::map<WorkoutRepKey, Comparison> weights;
        std::map<WorkoutLoadKey, Comparison> reps;
        for (const ExercisePerformance& performance : performances) {
            for (const WorkoutSet& set : performance.sets) {
                if (kind != LoadKind::bodyweight)
                    weights[repKey(set)].add(performance.session, start, set.kg());
                reps[loadKey(set)].add(performance.session, start, double(set.reps()));
            }
        }
        const auto anyAfter = [](const auto& pairs) {
            return std::ranges::any_of(
                pairs, [](const auto& pair) { return pair.second.after.has_value(); });
        };
        compared = compared || anyAfter(weights) || anyAfter(reps);

        const std::pair<const WorkoutRepKey, Comparison>* bestWeight = nullptr;
        for (const auto& pair : weights)
            if (pair.second.improved()
                && (!bestWeight || *pair.second.after > *bestWeight->second.after))
                bestWeight = &pair;
        if (bestWeight) {
            const WorkoutRepKey& key = bestWeight->first;
            lines.append("• " + name + " · " + number(key.reps) + " повт"
                         + (key.perSide ? " всего за обе стороны" : "") + " — "
                         + bestWeight->second.change() + " "
                         + (kind == LoadKind::dumbbellPair ? "кг на гантель" : "кг"));
            continue;
        }
        const std::pair<const WorkoutLoadKey, Comparison>* bestReps = nullptr;
        for (const auto& pair : reps)
            if (pair.second.improved() && (!bestReps || pair.first.kg > bestReps->first.kg))
                bestReps = &pair;
        if (!bestReps)
            continue;
        const WorkoutLoadKey& key = bestReps->first;
        QString load = workoutNumber(key.kg) + " кг";
        if (kind == LoadKind::dumbbellPair)
            load = "2 × " + load;
        else if (kind == LoadKind::bodyweight)
            load = key.kg == 0 ? QString("свой вес") : "свой вес + " + load;
        lines.append("• " + name + " · " + load + " — " + bestReps->second.change() + " повт"
                     + (key.perSide ? " всего за обе стороны" : ""));
    }
    QStringList section;
    QString heading = "Прогресс";
    if (lines.size() > shownProgress)
        heading += " · показано 4 из " + number(lines.size());
    section.append(heading);
    if (lines.isEmpty())
        section.append(compared ? "В сопоставимых подходах вес и число повторений не выросли."
                                : "Пока недостаточно сопоставимых рабочих подходов.");
    section.append(lines.mid(0, shownProgress));
    if (compared) {
        if (period.days() == 7)
            section.append("Сравнение лучших подходов с предыдущими 7 днями. Если пары нет, берём "
                           "первое сопоставимое занятие этой недели.");
        else
            section.append("Лучшие подходы сравниваются с периодом " + period.previous().label()
                           + ". Если пары нет, берём первое сопоставимое занятие выбранного "
                             "периода.");
    }
    return section.join('\n');
}

QString pending(const QList<WorkoutSession>& sessions, const std::optional<WorkoutSession>& draft) {
    std::map<QString, qint64> totals;
    std::map<QString, QString> names;
    qint64 grand = 0;
    qsizetype withoutMarks = 0;
    for (const WorkoutSession& session : sessions) {
        if (!session.unfinishedPlan()) {
            ++withoutMarks;
            continue;
        }
        for (const WorkoutPlanGap& gap : *session.unfinishedPlan()) {
            const QString key = WorkoutExercise::normalizedName(gap.exerciseName());
            totals[key] += gap.pendingSets();
            grand += gap.pendingSets();
            names[key] = shortText(gap.exerciseName());
        }
    }
    std::vector<std::pair<QString, qint64>> keys(totals.begin(), totals.end());
    std::ranges::stable_sort(keys,
                             [](const auto& a, const auto& b) { return a.second > b.second; });
    const qsizetype shown = shownPending - (withoutMarks > 0 ? 1 : 0) - (draft ? 1 : 0);
    QStringList lines;
    if (withoutMarks == sessions.size())
        lines.append("Неотмеченные подходы");
    else {
        QString heading = "Неотмеченные подходы при завершении — " + number(grand);
        if (qsizetype(keys.size()) > shown)
            heading +=
                " · показано " + number(shown) + " из " + number(qsizetype(keys.size())) + " упр.";
        lines.append(heading);
    }
    if (sessions.isEmpty())
        lines.append("За этот период нет завершённых тренировок.");
    for (qsizetype index = 0; index < std::min(shown, qsizetype(keys.size())); ++index)
        lines.append("• " + names[keys[index].first] + " — " + number(keys[index].second));
    if (withoutMarks > 0)
        lines.append("Тренировок без данных об отметках — " + number(withoutMarks));
    if (draft)
        lines.append("Черновик · " + workoutDate(draft->startedAt(), false) + " · "
                     + shortText(draft->title()) + " (в итоги не входит)");
    return lines.join('\n');
}

} // namespace

QString workoutSignedNumber(double value) {
    const QString text = workoutNumber(std::abs(value));
    if (text == "0")
        return text;
    return (value > 0 ? QString("+") : QString(QChar(0x2212))) + text;
}

WorkoutReport::WorkoutReport(const QList<WorkoutSession>& history, Instant now,
                             WorkoutPeriod period, const std::optional<WorkoutSession>& draft,
                             bool partialHistory)
    : m_period(period), m_partialHistory(partialHistory), m_muscles(MuscleSummary::Fields{}),
      m_previousMuscles(MuscleSummary::Fields{}) {
    const WorkoutPeriod previous = period.previous();
    QSet<QString> taken;
    for (const WorkoutSession& session : history) {
        const std::optional<Instant> finished = session.finishedAt();
        if (!finished || *finished > now || *finished < session.startedAt())
            continue;
        if (taken.contains(session.id()))
            continue;
        if (period.contains(session.startedAt()))
            m_sessions.append(session);
        else if (previous.contains(session.startedAt()))
            m_previousSessions.append(session);
        else
            continue;
        taken.insert(session.id());
    }
    if (draft && !draft->finishedAt() && !taken.contains(draft->id())
        && period.contains(draft->startedAt()) && draft->startedAt() <= now)
        m_draft = draft;
    m_totals = totalsOf(m_sessions);
    m_previousTotals = totalsOf(m_previousSessions);
    m_muscles = muscleSummary(m_sessions);
    m_previousMuscles = muscleSummary(m_previousSessions);
}

bool WorkoutReport::comparable() const {
    return !m_partialHistory && m_totals.sets > 0 && m_previousTotals.sets > 0;
}

QString WorkoutReport::heading() const {
    return m_period.days() == 7 ? "Неделя тренеру" : "Отчёт тренеру";
}

QList<QString> WorkoutReport::records() const {
    QStringList summary{m_period.label(), "Завершено тренировок — " + number(m_sessions.size()),
                        "Рабочие подходы — " + number(m_totals.sets) + " · повторы — "
                            + number(m_totals.reps),
                        "Рабочий тоннаж — " + workoutNumber(m_totals.tonnage) + " кг"};
    if (comparable()) {
        const QString prefix = m_period.days() == 7 ? QString("К предыдущим 7 дням")
                                                    : "К периоду " + m_period.previous().label();
        summary.append(prefix + " · "
                       + workoutSignedNumber(double(m_totals.sets - m_previousTotals.sets))
                       + " подх · "
                       + workoutSignedNumber(m_totals.tonnage - m_previousTotals.tonnage) + " кг");
    }
    const bool bodyweight = std::ranges::any_of(m_sessions, [](const WorkoutSession& session) {
        return std::ranges::any_of(session.exercises(), [](const WorkoutExercise& exercise) {
            return exercise.kind() == LoadKind::bodyweight && !exercise.workingSets().isEmpty();
        });
    });
    if (bodyweight)
        summary.append("Собственный вес учтён в тоннаже, только если записан.");
    if (m_partialHistory)
        summary.append("Часть истории недоступна. Итоги могут быть неполными.");

    QList<QString> records{summary.join('\n')};
    if (!m_sessions.isEmpty())
        records.append(trainingDays(m_sessions, m_period));
    if (m_totals.sets > 0)
        records.append(muscleLoad(m_muscles));
    if (!m_partialHistory)
        records.append(progress(m_previousSessions + m_sessions, m_period));
    records.append(pending(m_sessions, m_draft));
    return records;
}

WorkoutDayRange workoutReportPickerRange(Instant now, const QList<WorkoutSession>& history) {
    const QDate today = civil(now);
    QDate first = today.addYears(-1);
    for (const WorkoutSession& session : history)
        first = std::min(first, civil(session.startedAt()));
    return {first, today};
}

} // namespace veltram

namespace veltram {

QList<WorkoutMuscleBar> workoutReportBars(const WorkoutReport& report) {
    QList<std::optional<MuscleGroup>> groups;
    for (const MuscleGroup group : enumValues<MuscleGroup>())
        groups.append(group);
    groups.append(std::nullopt);
    QList<WorkoutMuscleBar> bars;
    for (const std::optional<MuscleGroup>& group : groups) {
        WorkoutMuscleBar bar{.group = group, .now = report.muscles().sets(group)};
        if (report.comparable())
            bar.prior = report.previousMuscles().sets(group);
        if (bar.now > 0 || bar.prior.value_or(0) > 0)
            bars.append(bar);
    }
    std::ranges::stable_sort(
        bars, [](const WorkoutMuscleBar& a, const WorkoutMuscleBar& b) { return a.now > b.now; });
    return bars;
}

} // namespace veltram

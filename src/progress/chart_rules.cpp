#include "progress/chart_rules.h"

#include "data/calendar_dates.h"
#include "workouts/workout_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace veltram {
namespace {

/// The value rounded to tenths from its shortest decimal text, so that 2.25, 0.25 and 2.75 go up
/// as written and not as the binary fraction nearest them would.
double tenths(double value) {
    if (!std::isfinite(value))
        return value;
    const double magnitude = std::abs(value);
    double rounded = 0;
    if (magnitude >= 1e15) {
        // No fraction is left to round at this size.
        rounded = std::round(magnitude * 10) / 10;
    } else {
        char buffer[64];
        const char* end =
            std::to_chars(buffer, std::end(buffer), magnitude, std::chars_format::fixed).ptr;
        const std::string_view text(buffer, size_t(end - buffer));
        const size_t point = text.find('.');
        std::string digits(text.substr(0, point));
        char next = '0';
        if (point != std::string_view::npos) {
            digits += text[point + 1];
            if (point + 2 < text.size())
                next = text[point + 2];
        } else {
            digits += '0';
        }
        long long count = 0;
        std::from_chars(digits.data(), digits.data() + digits.size(), count);
        if (next >= '5')
            ++count;
        rounded = double(count) / 10;
    }
    // Never -0: a negative value that rounds to nothing is nothing.
    return rounded == 0 ? 0 : std::copysign(rounded, value);
}

qint64 micros(Instant at) {
    return std::chrono::duration_cast<std::chrono::microseconds>(at.sinceEpoch()).count();
}

} // namespace

QString strengthNumber(double value) {
    return workoutNumber(tenths(value));
}

QString chartLoadKindLabel(LoadKind kind) {
    switch (kind) {
    case LoadKind::external:
        return "Общий вес";
    case LoadKind::dumbbellPair:
        return "Вес одной гантели";
    case LoadKind::bodyweight:
        return "Дополнительный вес";
    }
    Q_UNREACHABLE();
}

QString shortLabel(WorkoutMetric metric) {
    switch (metric) {
    case WorkoutMetric::weight:
        return "Вес";
    case WorkoutMetric::reps:
        return "Повторы";
    case WorkoutMetric::volume:
        return "Тоннаж";
    case WorkoutMetric::oneRepMax:
        return "≈ 1ПМ";
    }
    Q_UNREACHABLE();
}

namespace workout_chart {

int pageSize(double width) {
    const double fitting = std::floor(std::max(width, 0.0) / pointPitch);
    return int(std::clamp(fitting, 3.0, 16.0));
}

int selectedIndex(std::optional<int> stored, int count) {
    if (count <= 0)
        return 0;
    return std::clamp(stored.value_or(count - 1), 0, count - 1);
}

Page pageOf(int count, int selected, double width) {
    const int size = pageSize(width);
    if (count <= 0)
        return {size, 0, 0};
    const int s = selectedIndex(selected, count);
    const int pagesBack = (count - 1 - s) / size;
    const int end = count - size * pagesBack;
    return {size, std::max(0, end - size), end};
}

QString valueText(double value, bool estimate) {
    return estimate ? strengthNumber(value) : workoutNumber(value);
}

QString changeText(const QList<WorkoutPoint>& points, int selected, const QString& unit,
                   bool estimate) {
    if (selected <= 0 || selected >= points.size())
        return "Первая запись за период";
    const double change = points[selected].value - points[selected - 1].value;
    const double threshold = estimate ? 0.05 : 0.000001;
    if (std::abs(change) < threshold)
        return "Без изменений к прошлому результату";
    return QString(change > 0 ? "+" : "−") + valueText(std::abs(change), estimate) + ' ' + unit
           + " к прошлому результату";
}

Fractions fractionsOf(const QList<WorkoutPoint>& points, const Page& page) {
    Fractions fractions;
    if (page.begin >= page.end || page.end > points.size())
        return fractions;
    fractions.low = fractions.high = points[page.begin].value;
    for (int at = page.begin; at < page.end; ++at) {
        fractions.low = std::min(fractions.low, points[at].value);
        fractions.high = std::max(fractions.high, points[at].value);
    }
    const qint64 first = micros(points[page.begin].performance.session.startedAt());
    const qint64 last = micros(points[page.end - 1].performance.session.startedAt());
    for (int at = page.begin; at < page.end; ++at) {
        const qint64 start = micros(points[at].performance.session.startedAt());
        fractions.x.append(first == last ? 0.5 : double(start - first) / double(last - first));
        fractions.y.append(fractions.high == fractions.low
                               ? 0.5
                               : (fractions.high - points[at].value)
                                     / (fractions.high - fractions.low));
    }
    return fractions;
}

QPointF plotPosition(double x, double y, double width) {
    return {plotInsetX + x * (width - 2 * plotInsetX),
            plotInsetY + y * (plotHeight - 2 * plotInsetY)};
}

int tapped(const Fractions& fractions, double width, QPointF tap) {
    const double span = width - 2 * plotInsetX;
    const double rise = plotHeight - 2 * plotInsetY;
    const double u = (tap.x() - plotInsetX) / std::max(span, 1.0);
    const double v = (tap.y() - plotInsetY) / rise;
    int nearest = 0;
    double best = std::numeric_limits<double>::infinity();
    for (int at = 0; at < fractions.x.size(); ++at) {
        const double dx = (fractions.x[at] - u) * span;
        const double dy = (fractions.y[at] - v) * rise;
        const double distance = dx * dx + dy * dy;
        if (distance < best) {
            best = distance;
            nearest = at;
        }
    }
    return nearest;
}

std::optional<int> swiped(int count, const Page& page, double distance) {
    if (count <= page.size)
        return std::nullopt;
    if (distance > swipeDistance && page.begin > 0)
        return page.begin - 1;
    if (distance < -swipeDistance && page.end < count)
        return std::min(count - 1, page.end + page.size - 1);
    return std::nullopt;
}

std::pair<QString, std::optional<QString>> pageDates(const QList<WorkoutPoint>& points,
                                                     const Page& page) {
    if (page.begin >= page.end)
        return {};
    const Instant first = points[page.begin].performance.session.startedAt();
    const Instant last = points[page.end - 1].performance.session.startedAt();
    const QDate firstDay = first.localDate();
    const QDate lastDay = last.localDate();
    const bool year = firstDay.year() != lastDay.year();
    if (firstDay == lastDay)
        return {workoutDate(first, year), std::nullopt};
    return {workoutDate(first, year), workoutDate(last, year)};
}

QString pointMoment(const WorkoutPoint& point) {
    const Instant start = point.performance.session.startedAt();
    return workoutDate(start) + " · " + workoutTime(start);
}

QString spokenValue(const WorkoutPoint& point, const QString& unit, bool estimate) {
    return workoutDate(point.performance.session.startedAt()) + ", "
           + valueText(point.value, estimate) + ' ' + unit;
}

} // namespace workout_chart

ExerciseCharts::ExerciseCharts(QList<WorkoutSession> sessions, std::optional<QString> exerciseKey)
    : m_sessions(std::move(sessions)), m_exerciseKey(std::move(exerciseKey)) {
    index();
}

const ExerciseHistory* ExerciseCharts::chosen() const {
    return m_chosen ? &m_histories[*m_chosen] : nullptr;
}

QList<WorkoutMetric> ExerciseCharts::metrics() const {
    QList<WorkoutMetric> offered{WorkoutMetric::weight, WorkoutMetric::reps, WorkoutMetric::volume};
    const ExerciseHistory* history = chosen();
    if (!history || history->exercise.kind() != LoadKind::bodyweight)
        offered.append(WorkoutMetric::oneRepMax);
    return offered;
}

void ExerciseCharts::index() {
    const std::optional<QString> wanted = m_chosenKey ? m_chosenKey : m_exerciseKey;
    m_histories = exerciseHistories(m_sessions);
    if (m_histories.isEmpty()) {
        m_chosen.reset();
        m_chosenKey.reset();
        return;
    }
    qsizetype latest = 0;
    for (qsizetype at = 1; at < m_histories.size(); ++at) {
        if (m_histories[at].performances.last().session.startedAt()
            > m_histories[latest].performances.last().session.startedAt())
            latest = at;
    }
    qsizetype found = latest;
    if (wanted) {
        for (qsizetype at = 0; at < m_histories.size(); ++at) {
            if (m_histories[at].exercise.key() == *wanted) {
                found = at;
                break;
            }
        }
    }
    choose(found);
}

void ExerciseCharts::choose(qsizetype at, std::optional<bool> perSide) {
    const ExerciseHistory& history = m_histories[at];
    const QString key = history.exercise.key();
    const bool same = m_chosenKey == key;
    m_chosen = at;
    m_chosenKey = key;

    const QList<WorkoutRepKey> repOptions = history.repOptions();
    const bool anyPerSide = std::ranges::any_of(repOptions, &WorkoutRepKey::perSide);
    const bool anyPlain = std::ranges::any_of(
        repOptions, [](const WorkoutRepKey& option) { return !option.perSide; });
    m_bothKinds = anyPerSide && anyPlain;

    // A history holds only performances with working sets.
    const WorkoutSet& lastSet = history.performances.last().sets.last();
    if (perSide)
        m_perSide = *perSide;
    else if (!(same && (m_perSide ? anyPerSide : anyPlain)))
        m_perSide = isPerSide(lastSet);

    const WorkoutSet* reference = &lastSet;
    for (const ExercisePerformance& performance : history.performances) {
        for (const WorkoutSet& set : performance.sets) {
            if (isPerSide(set) == m_perSide)
                reference = &set;
        }
    }

    m_repChoices.clear();
    for (const WorkoutRepKey& option : repOptions) {
        if (option.perSide == m_perSide)
            m_repChoices.append(option.reps);
    }
    m_weightChoices.clear();
    for (const WorkoutLoadKey& option : history.weightOptions()) {
        if (option.perSide == m_perSide)
            m_weightChoices.append(option.kg);
    }
    if (!same || !m_repChoices.contains(m_reps))
        m_reps = m_repChoices.contains(5) ? 5 : reference->reps();
    if (!same || !m_weightChoices.contains(m_kg))
        m_kg = reference->kg();
    if (history.exercise.kind() == LoadKind::bodyweight
        && (m_metric == WorkoutMetric::oneRepMax || (!same && m_kg == 0)))
        m_metric = WorkoutMetric::reps;
}

void ExerciseCharts::replaceSession(const WorkoutSession& session) {
    for (WorkoutSession& each : m_sessions) {
        if (each.id() == session.id())
            each = session;
    }
    index();
}

std::optional<Instant> ExerciseCharts::periodStart(QDate today) const {
    if (m_period <= 0)
        return std::nullopt;
    return localMidnight(today.addDays(-(m_period - 1)));
}

QList<WorkoutPoint> ExerciseCharts::points(QDate today) const {
    const ExerciseHistory* history = chosen();
    if (!history)
        return {};
    return history->points(m_metric, m_reps, m_perSide, periodStart(today), m_kg);
}

ExerciseChartIdentity ExerciseCharts::identity() const {
    const ExerciseHistory* history = chosen();
    return {.exerciseKey = history ? history->exercise.key() : QString(),
            .metric = m_metric,
            .perSide = m_perSide,
            .reps = m_reps,
            .kg = m_kg,
            .period = m_period};
}

std::vector<QString> ExerciseCharts::shareBlocks(QDate today) const {
    const ExerciseHistory* history = chosen();
    if (!history)
        return {};
    QStringList lines{history->exercise.displayName()};
    switch (m_metric) {
    case WorkoutMetric::weight:
        lines.append(label(m_metric) + " · " + QString::number(m_reps) + " повт");
        break;
    case WorkoutMetric::reps:
        lines.append(label(m_metric) + " · " + workoutNumber(m_kg) + " кг");
        break;
    case WorkoutMetric::volume:
        lines.append(label(m_metric));
        break;
    case WorkoutMetric::oneRepMax:
        lines.append(label(m_metric) + " · "
                     + chartLoadKindLabel(history->exercise.kind()).toLower());
        break;
    }
    if (m_metric == WorkoutMetric::weight || m_metric == WorkoutMetric::reps) {
        if (m_perSide)
            lines.append("Сумма повторов левой и правой сторон");
        else if (m_bothKinds)
            lines.append("Повторы без разбивки по сторонам");
    }
    if (const auto start = periodStart(today))
        lines.append("С " + workoutDate(*start));
    std::vector<QString> blocks{lines.join('\n')};
    const bool estimate = m_metric == WorkoutMetric::oneRepMax;
    for (const WorkoutPoint& point : points(today)) {
        const Instant start = point.performance.session.startedAt();
        const QString value =
            estimate ? "≈ " + strengthNumber(point.value) : workoutNumber(point.value);
        blocks.push_back(workoutDate(start) + " · " + workoutTime(start) + " — " + value + ' '
                         + unit(m_metric));
    }
    return blocks;
}

} // namespace veltram

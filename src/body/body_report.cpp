#include "body/body_report.h"

#include "body/measurement_journal.h"
#include "data/browser_records.h"
#include "energy/daily_energy_journal.h"
#include "engine/runtime/async.h"
#include "engine/runtime/errors.h"
#include "platform/service.h"
#include "workouts/workout_journal.h"

#include <cmath>

namespace veltram {
namespace {

int sign(double value) {
    return value > 0 ? 1 : value < 0 ? -1 : 0;
}

/// The days from `first` to `last` in steps of 90, each only while the caller still wants them;
/// none at all once it does not.
Task<std::optional<QList<EnergyDay>>>
readRange(std::function<Task<QList<EnergyDay>>(QDate, QDate)> read,
          std::function<bool()> stillWanted, QDate first, QDate last) {
    QList<EnergyDay> days;
    for (QDate step = first; step <= last; step = step.addDays(90)) {
        if (!stillWanted())
            co_return std::nullopt;
        const Task<QList<EnergyDay>> reading = read(step, std::min(step.addDays(89), last));
        days += co_await reading;
    }
    co_return days;
}

} // namespace

BodyReportSources BodyReportSources::application() {
    return {
        .measurements = [] { return platform::service<MeasurementJournal>().load(); },
        .history =
            [](QDate first, QDate last) {
                return platform::service<WorkoutJournal>().readDays(first, last);
            },
        .energy =
            [](QDate from, QDate to) {
                return platform::service<DailyEnergyJournal>().readDays(from, to);
            },
    };
}

BodyReport::BodyReport(BodyWindow window, std::optional<BodyChanges> changes,
                       std::optional<BodyTraining> training, std::optional<BodyEnergy> energy)
    : m_window(window), m_changes(std::move(changes)), m_training(std::move(training)),
      m_energy(std::move(energy)) {}

Task<BodyReport> BodyReport::read(Instant now, std::function<bool()> stillWanted, BodyWindow window,
                                  BodyReportSources sources) {
    // Each source is summed on a worker once it is read.
    const auto measurements = [sources, window]() -> Task<BodyChanges> {
        const Task<QList<BodyMeasurement>> loading = sources.measurements();
        const QList<BodyMeasurement> records = co_await loading;
        const Task<BodyChanges> counting =
            engine::runInBackground([&records, window] { return BodyChanges(records, window); });
        co_return co_await counting;
    };
    const auto training = [sources, window, now]() -> Task<BodyTraining> {
        // The days the training is compared over, and no more of years of workouts.
        const Task<WorkoutHistory> reading = sources.history(window.priorStart(), window.end());
        const WorkoutHistory history = co_await reading;
        const Task<BodyTraining> counting = engine::runInBackground([&history, window, now] {
            return BodyTraining::from(history.sessions, window.start(), window.end(), now,
                                      history.unreadable > 0);
        });
        co_return co_await counting;
    };
    const auto energy = [sources, window, stillWanted]() -> Task<BodyEnergy> {
        const Task<std::optional<QList<EnergyDay>>> current =
            readRange(sources.energy, stillWanted, window.start(), window.end());
        const std::optional<QList<EnergyDay>> days = co_await current;
        // A load nobody wants any more keeps no days.
        const QList<EnergyDay> inWindow = days.value_or(QList<EnergyDay>{});
        std::optional<QList<EnergyDay>> prior;
        try {
            const Task<std::optional<QList<EnergyDay>>> before =
                readRange(sources.energy, stillWanted, window.priorStart(), window.priorEnd());
            prior = co_await before;
        } catch (const Error&) {
            // Shown as partial: the comparison with the earlier days is withheld.
        }
        QList<EnergyDay> all = prior.value_or(QList<EnergyDay>{});
        all += inWindow;
        const bool partial = !prior.has_value();
        const Task<BodyEnergy> counting = engine::runInBackground([&all, window, partial] {
            return BodyEnergy::from(all, window.start(), window.end(), partial);
        });
        co_return co_await counting;
    };
    // The diary's steps keep the scope this report was asked in.
    const auto boundEnergy = bindBrowserRecordScope(energy);
    Task<std::optional<BodyChanges>> changes = engine::orNothing(measurements());
    Task<std::optional<BodyTraining>> load = engine::orNothing(training());
    Task<std::optional<BodyEnergy>> food = engine::orNothing(boundEnergy());
    std::optional<BodyChanges> readChanges = co_await std::move(changes);
    std::optional<BodyTraining> readTraining = co_await std::move(load);
    std::optional<BodyEnergy> readEnergy = co_await std::move(food);
    co_return BodyReport(window, std::move(readChanges), std::move(readTraining),
                         std::move(readEnergy));
}

bool BodyReport::empty() const {
    return (!m_changes || m_changes->records().isEmpty())
           && (!m_training || m_training->current().sets == 0)
           && (!m_energy || !m_energy->meanKcal()) && (!m_energy || m_energy->openDays() == 0);
}

QString BodyReport::headline() const {
    const std::optional<BodySeries> weight = m_changes ? m_changes->weight() : std::nullopt;
    const std::optional<BodySeries> waist = m_changes ? m_changes->waist() : std::nullopt;
    const bool weightMoved = weight && weight->change();
    const bool waistMoved = waist && waist->change();
    const double weightChange = weightMoved ? *weight->change() : 0;
    const double waistChange = waistMoved ? *waist->change() : 0;
    if (weightMoved && waistMoved && weight->first().date == waist->first().date
        && weight->last().date == waist->last().date) {
        const int w = sign(weightChange);
        const int t = sign(waistChange);
        return QString(w > 0   ? "Вес выше"
                       : w < 0 ? "Вес ниже"
                               : "Вес тот же")
               + ", "
               + (t > 0   ? "талия больше"
                  : t < 0 ? "талия меньше"
                          : "талия без изменений");
    }
    if (weightMoved && weightChange == 0)
        return "Вес не изменился";
    if (weightMoved)
        return QString("Вес ") + (weightChange > 0 ? "вырос" : "снизился") + " на "
               + bodyNumber(std::abs(weightChange)) + " кг";
    if (weight && weight->points().size() == 1)
        return "Первый замер за период";
    if (m_training && m_training->strengthPercent())
        return "Динамика тренировок";
    if (!empty())
        return "Итоги за период";
    if (m_changes && m_training && m_energy && !m_training->partial() && !m_energy->partial())
        return "Пока нет записей";
    return "Не все данные доступны";
}

QStringList BodyReport::notes() const {
    QStringList notes;
    if (m_changes) {
        const std::optional<BodySeries> weight = m_changes->weight();
        const std::optional<BodySeries> waist = m_changes->waist();
        const std::optional<BodyWeeklyWeight> weekly = m_changes->weeklyWeight();
        const double delta = weekly ? weekly->lastMean - weekly->firstMean : 0;
        const double change = weight && weight->change() ? *weight->change() : 0;
        if (!weight) {
            notes << "Запишите вес в два разных дня, чтобы увидеть его изменение.";
        } else if (weight->points().size() == 1 && m_window.days() == 1) {
            notes << "Выберите период с замерами за разные дни.";
        } else if (weight->points().size() == 1) {
            notes << "Повторите замер в другой день. Дневник сравнит вес и общие обхваты.";
        } else if (weekly && std::abs(delta) >= 0.01 && sign(delta) != sign(change)) {
            notes << "По средним за первую и последнюю неделю вес "
                         + QString(weekly->lastMean > weekly->firstMean ? "выше" : "ниже") + " на "
                         + bodyNumber(std::abs(delta))
                         + " кг. Отдельные взвешивания дают другую картину.";
        } else if (!waist || !waist->change()) {
            notes << "Добавляйте талию при взвешивании, чтобы сравнить её с весом за те же даты.";
        } else if (weight->first().date != waist->first().date
                   || weight->last().date != waist->last().date) {
            notes << "Даты замеров веса и талии не совпадают. Откройте строки, чтобы сверить даты.";
        } else if (weekly && bodySigned(delta) == "0") {
            notes << "Средний вес в первую и последнюю неделю одинаковый.";
        } else if (weekly) {
            notes << "За последние 7 дней средний вес на " + bodyNumber(std::abs(delta)) + " кг "
                         + (delta > 0 ? "выше" : "ниже") + ", чем за первые 7 дней периода.";
        } else if (weight->points().size() == 2) {
            notes << "Пока есть только два взвешивания. Следующие замеры покажут, сохраняется ли "
                     "направление.";
        }
    }
    if (m_training && !m_training->partial()) {
        if (m_training->strengthPercent()) {
            const qsizetype n = m_training->pairs().size();
            qsizetype up = 0;
            qsizetype down = 0;
            for (const BodyStrengthPair& pair : m_training->pairs()) {
                up += pair.percent >= 0.05 ? 1 : 0;
                down += pair.percent <= -0.05 ? 1 : 0;
            }
            const QString count = QString::number(n);
            if (n == 1)
                notes << "Силу удалось сравнить только в одном упражнении. Это результат именно "
                         "этого движения.";
            else if (up == n)
                notes << "Расчётный максимум вырос во всех сопоставимых упражнениях (" + count
                             + ").";
            else if (down == n)
                notes << "Расчётный максимум снизился во всех сопоставимых упражнениях (" + count
                             + "). Сверьте веса и повторы в дневнике.";
            else if (up > 0 || down > 0)
                notes << "Из " + count + " общих упражнений расчётный максимум вырос в "
                             + QString::number(up) + ", снизился в " + QString::number(down)
                             + ". Подробности — в разделе «Тренировки».";
            else
                notes << "Расчётный максимум в сопоставимых упражнениях остался на прежнем уровне.";
        } else if (m_training->comparable()) {
            notes << "Для сравнения силы не хватает сопоставимых подходов. Можно сравнить число "
                     "рабочих подходов.";
        }
    }
    if (m_energy && !m_energy->partial()) {
        if (m_energy->openDays() > 0 && m_energy->completeDays() == 0)
            notes << "В дневнике энергии есть незавершённые дни. Закройте день с записью питания "
                     "для расчёта среднего.";
        else if (m_energy->completeDays() > 0 && 2 * m_energy->completeDays() < m_window.days())
            notes << "Калории указаны менее чем за половину периода. Среднее относится только к "
                     "заполненным дням.";
    }
    return notes;
}

QStringList BodyReport::shareRecords() const {
    QStringList blocks = {bodyDates(m_window.start(), m_window.end())};
    blocks << (m_changes ? m_changes->shareText() : QString("Замеры недоступны"));
    blocks << (m_training ? m_training->shareText() : QString("История тренировок недоступна"));
    blocks << (m_energy ? m_energy->shareText() : QString("История питания недоступна"));
    if (m_energy && !m_energy->partial() && m_energy->meanKcal() && m_energy->priorMeanKcal()
        && (!m_training || !m_training->volumePercent()))
        blocks << "Период для сравнения питания · " + m_window.priorLabel();
    return blocks;
}

QStringList BodyReport::unavailable() const {
    QStringList sources;
    if (!m_changes)
        sources << "замеры";
    if (!m_training || m_training->partial())
        sources << "тренировки";
    if (!m_energy || m_energy->partial())
        sources << "питание";
    return sources;
}

} // namespace veltram

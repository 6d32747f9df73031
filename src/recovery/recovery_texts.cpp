#include "recovery/recovery_texts.h"

#include "data/calendar_dates.h"
#include "data/numbers.h"
#include "workouts/workout_format.h"

#include <array>

namespace veltram {

QString wellbeingLabel(int score) {
    static constexpr std::array labels = {"Очень плохо", "Плохо", "Обычно", "Хорошо", "Отлично"};
    if (score < 1 || score > 5)
        return QStringLiteral("—");
    return QString::fromUtf8(labels.at(std::size_t(score - 1)));
}

QString sleepLabel(std::optional<int> minutes) {
    if (!minutes)
        return QStringLiteral("—");
    const int hours = *minutes / 60;
    const int rest = *minutes % 60;
    const QString whole = workoutNumber(hours) + " ч";
    return rest == 0 ? whole : whole + ' ' + workoutNumber(rest) + " мин";
}

QString recoveryDate(QDate date, bool year) {
    return workoutDate(localMidnight(date), year);
}

QString meanLabel(std::optional<double> mean) {
    if (!mean)
        return QStringLiteral("—");
    QString text = formatFixed(*mean, 1);
    if (text.endsWith(",0"))
        text.chop(2);
    return text;
}

QString comparisonShortfall(int count) {
    const QString days = "Подходящих дней · " + workoutNumber(count);
    if (count >= RecoverySplit::leastPairs)
        return days + ". Пока недостаточно разных значений, чтобы сравнить две группы.";
    return days + " из " + workoutNumber(RecoverySplit::leastPairs)
           + ". Нужны обе записи за каждую дату.";
}

QString comparisonRange(const QList<RecoveryPair>& group,
                        const std::function<QString(qint64)>& format) {
    if (group.isEmpty())
        return {};
    const qint64 first = group.front().value;
    const qint64 last = group.back().value;
    return first == last ? format(first) : format(first) + " – " + format(last);
}

std::vector<QString> recoveryShareBlocks(const RecoverySeries& series) {
    std::vector<QString> blocks;
    const QList<RecoveryDay>& days = series.days();
    for (auto day = days.rbegin(); day != days.rend(); ++day) {
        QStringList lines;
        if (const std::optional<int> sleep = day->sleep())
            lines.append("Сон · " + sleepLabel(sleep));
        if (day->entry)
            lines.append("Самочувствие · " + workoutNumber(day->entry->wellbeing()) + " из 5");
        if (day->sets > 0)
            lines.append("Рабочие подходы · " + workoutNumber(double(day->sets)));
        if (lines.isEmpty())
            continue;
        lines.prepend(recoveryDate(day->date));
        blocks.push_back(lines.join('\n'));
    }
    return blocks;
}

QString recoveryShareTitle(const RecoverySeries& series) {
    return "Восстановление · " + recoveryDate(series.days().front().date) + " — "
           + recoveryDate(series.last().date);
}

} // namespace veltram

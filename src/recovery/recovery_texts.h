#pragma once

// The short texts that every recovery card shares, and the share summary of a period.

#include "recovery/recovery_series.h"

#include <functional>
#include <vector>

namespace veltram {

/// 1 "Очень плохо", 2 "Плохо", 3 "Обычно", 4 "Хорошо", 5 "Отлично".
QString wellbeingLabel(int score);

/// "7 ч 30 мин", "8 ч", "0 ч 5 мин"; "—" for none.
QString sleepLabel(std::optional<int> minutes);

/// The day as `workoutDate` shows it: "7 мар 2025", or "7 мар" without the year.
QString recoveryDate(QDate date, bool year = true);

/// One decimal with a comma and without a trailing ",0": 4,5, 4, 3,7; "—" for none.
QString meanLabel(std::optional<double> mean);

/// "Подходящих дней · …": why two groups cannot be compared yet.
QString comparisonShortfall(int count);

/// The range of a group's values: the one value, or the first and the last joined by " – ".
QString comparisonRange(const QList<RecoveryPair>& group,
                        const std::function<QString(qint64)>& format);

/// One block per day that has a sleep, a check-in or working sets, newest first.
std::vector<QString> recoveryShareBlocks(const RecoverySeries& series);
/// "Восстановление · 4 мар 2025 — 10 мар 2025".
QString recoveryShareTitle(const RecoverySeries& series);

} // namespace veltram

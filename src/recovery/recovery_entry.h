#pragma once

// One day's check-in of how the athlete feels and how long they slept.

#include "data/json.h"

#include <QDate>

#include <optional>

namespace veltram {

/// A well-being score from 1 (the worst) to 5 (the best) and, when stated, the minutes slept in
/// the day's 24 hours. The constructor refuses a score outside 1..5 or a sleep outside 0..1440
/// with the FormatError "Проверьте самочувствие и длительность сна"; a sleep of 0 is a sleep.
class RecoveryEntry {
public:
    static constexpr int maxSleepMinutes = 1440;

    RecoveryEntry(QDate date, int wellbeing, std::optional<int> sleepMinutes = {});

    /// Reads the stored form: version 1, the date written exactly as `isoDay` writes a real day,
    /// an integer score and an absent, null or integer sleep. Another version or date form is a
    /// FormatError "Не удалось прочитать отметку", a member of another type a JsonTypeError.
    static RecoveryEntry fromJson(const Json& json);
    /// "version", "date", "wellbeing" and, only with a sleep, "sleepMinutes", in that order.
    Json toJson() const;

    QDate date() const { return m_date; }
    int wellbeing() const { return m_wellbeing; }
    std::optional<int> sleepMinutes() const { return m_sleepMinutes; }

    /// Field by field: an absent sleep equals only an absent sleep.
    bool operator==(const RecoveryEntry&) const = default;

private:
    QDate m_date;
    int m_wellbeing;
    std::optional<int> m_sleepMinutes;
};

/// The stored name of a day's check-in and of its date: "2025-03-07". Only years 1 to 9999 have
/// one; `parseIsoDay` reads it back.
QString recoveryKey(QDate date);

} // namespace veltram

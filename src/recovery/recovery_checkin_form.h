#pragma once

// The rules of the check-in form, apart from its widgets: what it starts with, which sleep it
// offers and what it stores.

#include "recovery/recovery_series.h"

#include <variant>

namespace veltram {

class RecoveryCheckinForm {
public:
    static constexpr auto noScore = "Выберите оценку от 1 до 5";
    static constexpr auto badSleep =
        "Укажите часы от 0 до 24 и минуты от 0 до 59. Всего не больше суток.";

    /// Starts with the day's stored check-in, and its sleep, or the diary's, in the fields.
    explicit RecoveryCheckinForm(RecoveryDay day);

    const RecoveryDay& day() const { return m_day; }

    std::optional<int> score() const { return m_score; }
    void setScore(int score) { m_score = score; }
    /// The sleep is typed in rather than taken from the energy diary.
    bool manual() const { return m_manual; }
    void setManual(bool manual) { m_manual = manual; }
    const QString& hours() const { return m_hours; }
    const QString& minutes() const { return m_minutes; }
    void setHours(QString hours) { m_hours = std::move(hours); }
    void setMinutes(QString minutes) { m_minutes = std::move(minutes); }

    /// The sleep of a complete diary day.
    std::optional<int> diarySleep() const;
    /// Without it, the sleep of a diary day that is not complete yet.
    std::optional<int> pendingSleep() const;
    /// What the form says of the day's sleep.
    QString sleepSentence() const;
    /// Takes the pending sleep over into the typed fields.
    void confirmPending();

    /// The check-in to store, or the sentence that refuses the input.
    std::variant<RecoveryEntry, QString> entry() const;

    /// The fields for a sleep: the whole hours, and the minutes in two digits; empty for none.
    static std::pair<QString, QString> fieldsOf(std::optional<int> minutes);
    /// The sleep typed: hours 0 to 24 (required), minutes 0 to 59 (empty counts as 0), at most a
    /// day in all; none when refused.
    static std::optional<int> typedSleep(const QString& hours, const QString& minutes);

private:
    void setTime(std::optional<int> minutes);

    RecoveryDay m_day;
    std::optional<int> m_score;
    bool m_manual;
    QString m_hours;
    QString m_minutes;
};

} // namespace veltram

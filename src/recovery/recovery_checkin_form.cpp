/*
 * Holds the input of the check-in form and turns it into an entry or a refusal. The constructor
 * fills score, mode and time from the day, setters and confirmPending change them, and entry()
 * checks them at the end.
 */
#include "recovery/recovery_checkin_form.h"

#include "recovery/recovery_texts.h"

namespace veltram {
namespace {

/// One or two digits.
std::optional<int> digits(const QString& text) {
    // Two digits at most keep the value within 99, so the sum below cannot overflow.
    if (text.isEmpty() || text.size() > 2)
        return std::nullopt;
    int value = 0;
    for (const QChar c : text) {
        // Compares with ASCII digits, so digits of other scripts are refused.
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

} // namespace

// The initialisers read m_day, as `day` has been moved from; m_day must therefore stay declared
// first. A stored sleep of 0 minutes still turns manual on, because only its presence counts.
RecoveryCheckinForm::RecoveryCheckinForm(RecoveryDay day)
    : m_day(std::move(day)),
      m_score(m_day.entry ? std::optional(m_day.entry->wellbeing()) : std::nullopt),
      m_manual(m_day.entry && m_day.entry->sleepMinutes()) {
    setTime(recoverySleep(m_day.entry, m_day.energy));
}

std::optional<int> RecoveryCheckinForm::diarySleep() const {
    // Leaving out the entry keeps a stored manual sleep from passing for the diary's.
    return recoverySleep(std::nullopt, m_day.energy);
}

std::optional<int> RecoveryCheckinForm::pendingSleep() const {
    if (diarySleep())
        return std::nullopt;
    return energySleep(m_day.energy);
}

QString RecoveryCheckinForm::sleepSentence() const {
    if (const std::optional<int> diary = diarySleep())
        return "Из дневника энергии · " + sleepLabel(diary);
    if (const std::optional<int> pending = pendingSleep())
        return "Незавершённый день · " + sleepLabel(pending)
               + ". Подтвердите сон, чтобы учесть его.";
    return "Можно пропустить. Сон появится, если указать его в дневнике энергии и завершить день.";
}

void RecoveryCheckinForm::confirmPending() {
    m_manual = true;
    // With nothing pending this empties both fields, which entry() then refuses.
    setTime(pendingSleep());
}

// The score is checked first, so its message wins when both inputs are wrong. Typed times are
// ignored unless manual is on.
std::variant<RecoveryEntry, QString> RecoveryCheckinForm::entry() const {
    if (!m_score)
        return QString(noScore);
    std::optional<int> sleep;
    if (m_manual) {
        sleep = typedSleep(m_hours, m_minutes);
        if (!sleep)
            return QString(badSleep);
    }
    // Without a typed sleep a completed diary day goes on supplying it.
    return RecoveryEntry(m_day.date, *m_score, sleep);
}

std::pair<QString, QString> RecoveryCheckinForm::fieldsOf(std::optional<int> minutes) {
    if (!minutes)
        return {};
    // 425 minutes become "7" and "05".
    const int rest = *minutes % 60;
    return {QString::number(*minutes / 60), (rest < 10 ? "0" : "") + QString::number(rest)};
}

std::optional<int> RecoveryCheckinForm::typedSleep(const QString& hours, const QString& minutes) {
    const std::optional<int> h = digits(hours);
    const std::optional<int> m = minutes.isEmpty() ? std::optional(0) : digits(minutes);
    // Presence is tested before the values are read. "24" with empty minutes gives 1440, while
    // "24" and "1" are refused.
    if (!h || !m || *h > 24 || *m > 59 || (*h == 24 && *m > 0))
        return std::nullopt;
    return *h * 60 + *m;
}

void RecoveryCheckinForm::setTime(std::optional<int> minutes) {
    std::tie(m_hours, m_minutes) = fieldsOf(minutes);
}

} // namespace veltram

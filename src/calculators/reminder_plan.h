#pragma once

// The dated administrations of one row of the elimination calculator's scheme, with the text a
// reminder of each would show. The reminder file stores this JSON form.

#include "calculators/calculator_options.h"
#include "data/json.h"
#include "platform/instant.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace veltram {

/// One planned injection or intake.
struct ReminderOccurrence {
    /// A whole minute of the local clock when generated.
    Instant time;
    QString body;
    /// "Левая" or "Правая" for an injection, empty for an intake.
    QString side;

    /// {"time": milliseconds since the epoch, "body", "side"}.
    Json toJson() const;
    /// Every key with exactly its type; anything else is a FormatError.
    static ReminderOccurrence fromJson(const Json& json);

    bool operator==(const ReminderOccurrence&) const = default;
};

/// The schedule of one row: its events in increasing time.
struct ReminderPlan {
    qint64 id = 0;
    QString title;
    QList<ReminderOccurrence> events;

    /// {"id", "title", "events"}.
    Json toJson() const;
    static ReminderPlan fromJson(const Json& json);

    /// The first event, in list order, strictly later than `moment`.
    std::optional<ReminderOccurrence> nextAfter(Instant moment) const;

    bool operator==(const ReminderPlan&) const = default;
};

/// The title of every generated plan.
inline constexpr auto reminderPlanTitle = "Напоминание по схеме";

struct ReminderPlanInputs {
    /// 1..52.
    int endWeek = 1;
    const FrequencyOption* frequency = nullptr;
    qint64 id = 0;
    /// "Тестостерон · Энантат".
    QString label;
    /// Taken by mouth: no site and no side.
    bool oral = false;
    InjectionSide side = InjectionSide::alternating;
    double dose = 0;
    InjectionSite site = InjectionSite::gluteal;
    /// The beginning of week 1 at the clock time of the first administration.
    QDateTime start;
    bool startOnRight = false;
    /// 1..endWeek.
    int startWeek = 1;
};

/// Every administration from the start week to the end of the end week. Each event keeps the
/// start's wall-clock time (plus the half days of a 0.5- or 3.5-day interval) across changes of
/// summer time; the start's seconds are dropped. ArgumentErrors "Проверьте дозу и недели
/// расписания" and "Слишком много событий в расписании".
ReminderPlan createReminderPlan(const ReminderPlanInputs& inputs);

} // namespace veltram

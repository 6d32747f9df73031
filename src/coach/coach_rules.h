#pragma once

// The coach screens' rules that need no screen: how a failure is worded, the form of a code, and
// which athletes the roster shows.

#include "coach/coach_records.h"

#include <exception>

namespace veltram {

/// The sentence a coach screen shows for a failed call.
QString coachFailureText(const std::exception_ptr& failure);
/// A room change that failed this way may still have been applied: no answer (status 0), a
/// conflict (409), a server error (500 and above), or an answer that is not the room expected.
bool coachOutcomeUnknown(const std::exception_ptr& failure);
/// The failure says that the room is no longer there for this user: 401, 403 or 404.
bool coachRoomDenied(const std::exception_ptr& failure);

/// The code as the athlete typed it, without runs of white space and hyphens, in upper case.
QString normalizedCoachCode(const QString& typed);
/// Exactly ten Latin capitals and digits.
bool isCoachCode(const QString& code);

/// The roster's filters.
enum class CoachRosterFilter { all, late, report };

template <>
struct EnumNames<CoachRosterFilter> {
    static constexpr auto type = "CoachRosterFilter";
    static constexpr std::array members = {"all", "late", "report"};
};

/// No report, or the latest ended before the six days before `today`.
bool needsCoachReport(const CoachLink& link, QDate today);

/// The entries the roster shows for a search and a filter, most recently changed first.
QList<CoachLink> coachRosterEntries(const QList<CoachLink>& athletes, const QString& search,
                                    CoachRosterFilter filter, QDate today);
/// How many entries the filter passes, whatever the search.
qsizetype coachRosterCount(const QList<CoachLink>& athletes, CoachRosterFilter filter, QDate today);

} // namespace veltram

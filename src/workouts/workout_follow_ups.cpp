/*
 * Keeps follow-ups in a list by program id prefix and finds one by scanning it in the order the
 * prefixes were first added.
 */
#include "workouts/workout_follow_ups.h"

#include <algorithm>

namespace veltram {

void FinishedWorkoutFollowUps::add(QString programPrefix, FinishedWorkoutFollowUp followUp) {
    const auto same = std::ranges::find(m_followUps, programPrefix,
                                        &std::pair<QString, FinishedWorkoutFollowUp>::first);
    // Replacing in place keeps the prefix's position, and with it its precedence in `of`.
    if (same != m_followUps.end())
        same->second = std::move(followUp);
    else
        m_followUps.emplace_back(std::move(programPrefix), std::move(followUp));
}

FinishedWorkoutFollowUp FinishedWorkoutFollowUps::of(const QString& programId) const {
    // The earliest match wins, not the longest: with "a-" added before "a-b-", the id "a-b-1" gets
    // the follow-up of "a-". An empty prefix, which would match every id, is skipped.
    for (const auto& [prefix, followUp] : m_followUps)
        if (!prefix.isEmpty() && programId.startsWith(prefix))
            return followUp;
    return {};
}

} // namespace veltram

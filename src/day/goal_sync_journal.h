#pragma once

// The sport goals as sync records: one record "sport:<id>" per goal, written and checked by the
// goal journal itself.

#include "day/goal_journal.h"
#include "sync/sync_journal.h"

namespace veltram {

/// The goal journal's side of personal sync. A record's value is the canonical text of the goal's
/// JSON form, and nothing but that exact text is accepted back. `apply` writes through the goal
/// journal's own save and removal, so each goal is compared with what sync read under the
/// journal's lock: an edit made meanwhile is refused, never overwritten.
class GoalSyncJournal final : public SyncJournal {
public:
    static constexpr auto prefix = "sport:";
    /// Every record the journal refuses fails with this.
    static constexpr auto refused = syncAthleteRefused;

    explicit GoalSyncJournal(GoalJournal goals = {}) : m_goals(goals) {}

    QString family() const override { return QStringLiteral("sport"); }
    bool athlete() const override { return true; }
    int place() const override { return 210; }

    /// Every goal by due date, as the journal loads them.
    Task<SyncRecordMap> read() override;
    /// A FormatError (`refused`) for the first record that is not a goal in its own text.
    void validate(const SyncRecordMap& records) const override;
    /// Saves the changed and new goals with the goal `before` held as the one expected, and
    /// removes the goals `after` lacks only where the stored file still holds them; the first
    /// refusal is the journal's StateError, and the goals written before it stay.
    Task<> apply(SyncRecordMap before, SyncRecordMap after) override;

    QString label(const QString& key) const override;
    SyncPreview preview(const QString& key, const Json& record) const override;

    /// "sport:" and the goal's id.
    static QString key(const SportGoal& goal);
    /// The canonical text of the goal's JSON form.
    static QString text(const SportGoal& goal);
    /// The goal of a record, which must be its own key and text exactly.
    static SportGoal decode(const QString& key, const QString& text);

private:
    GoalJournal m_goals;
};

} // namespace veltram

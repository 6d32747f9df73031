#pragma once

// The training settings that personal sync carries as the encrypted store keeps them: the
// training goal, the pinned program and the planned exercises of program days.

#include "sync/sync_journal.h"

namespace veltram {

/// The programs' settings of the profile. Program progress and the pin are written under the
/// record lock "training-progress" that their store takes.
class ProgramSyncSettings final : public SyncSetting {
public:
    /// "veltram.athlete.goal.v1", "veltram.training.pinned.v1" and
    /// "veltram.training.plan.v1." with a 64-digit content key.
    bool names(const QString& name) const override;
    /// Also a program day under another content key, as the day it names.
    bool shows(const QString& name) const override;
    /// The goal one of the four, the pin a program id, a day a list of exercises or an object
    /// with a title or exercises.
    void validate(const QString& name, const QString& value) const override;
    /// "training-progress" for the pin and for each program's done days.
    std::optional<QString> lock(const QString& name) const override;
    QString label(const QString& name) const override;
    SyncPreview preview(const QString& name, const QString& text) const override;

    /// A program's done days, `TrainingProgressStore::daysKey` of a program id, travel as one
    /// record "done:<program>:<day>" with the text "1" per day, in the stored order.
    bool packsInto(const QString& name) const override;
    SyncRecordMap unpack(const QString& name, const QString& text) const override;
    bool packs(const QString& key) const override { return key.startsWith(u"done:"); }
    /// Program and day ids, and the text "1".
    void checkPacked(const QString& key, const QString& value) const override;
    /// Each program's days under its storage name, the programs as their first day comes.
    SyncRecordMap pack(const SyncRecordMap& records) const override;
};

} // namespace veltram

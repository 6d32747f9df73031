#pragma once

#include "engine/runtime/task.h"
#include "medications/peptide_plan.h"

#include <QList>

#include <memory>
#include <optional>
#include <utility>

namespace veltram {

/// Plans by id, in the order in which new ones are added: as personal sync hands them over, so
/// that a key and the id of its plan can be told apart.
using PeptidePlansById = QList<std::pair<qint64, PeptidePlan>>;

/// The medication and peptide plans of a profile: "journal.json" of the journal "peptides-v1",
/// named through the record scope.
///
/// The application has one, `platform::service<PeptideJournal>()`; a test installs a fresh one
/// with `platform::ScopedService<PeptideJournal>`. Every operation works on the folder of the
/// record scope in which it was requested, one at a time in the order of the requests and under
/// the folder's lock. It reads, checks and, when it changes something, rewrites the whole
/// document off the UI thread, and answers the plans in journal order. A plan that fails its
/// checks is never stored, and a failed operation leaves the file as it was.
///
/// A document that cannot be read fails every operation with the FormatError "Не удалось
/// прочитать журнал введений" and is never written over; `setAsideDamaged` takes it out of the
/// way at the user's wish. A conflict with what the caller saw is a StateError.
class PeptideJournal {
public:
    PeptideJournal();
    ~PeptideJournal();
    Q_DISABLE_COPY_MOVE(PeptideJournal)

    static std::shared_ptr<PeptideJournal> createDefault();

    Task<QList<PeptidePlan>> load();

    /// Adds a dose taken, up to now, to the plan.
    Task<QList<PeptidePlan>> addDose(qint64 planId, PeptideDose dose);
    /// Replaces the plan's record taken at `replaced`.
    Task<QList<PeptidePlan>> replaceDose(qint64 planId, Instant replaced, PeptideDose dose);

    /// Removes, or with `restore` puts back, the whole plan as the caller saw it, or with a dose
    /// that one record of it. A plan or record that changed meanwhile is refused.
    Task<QList<PeptidePlan>> changeEntry(PeptidePlan seen, std::optional<PeptideDose> dose,
                                         bool restore);

    /// Adds the plan, or replaces the one of its id with it while keeping the stored records and
    /// place.
    Task<QList<PeptidePlan>> savePlan(PeptidePlan plan);

    /// Adds or updates medication plans with planned dates, all or nothing. An updated plan keeps
    /// its records and reminder settings.
    Task<QList<PeptidePlan>> importSchedules(QList<PeptidePlan> plans);

    /// Replaces the plans, which must be exactly `base` as personal sync last saw them, by the
    /// `synced` ones, keeping this device's reminder settings. Every synced plan is checked before
    /// anything is written.
    Task<QList<PeptidePlan>> applySynced(PeptidePlansById base, PeptidePlansById synced);

    /// Moves a document that cannot be read aside, as "journal.json.<random id>.damaged" in the
    /// same folder, so that the journal starts empty: bad text, or a folder, a pipe or a link
    /// that leads nowhere readable in its place. The name it stays under; none, and nothing done,
    /// when the document is readable or absent.
    Task<std::optional<QString>> setAsideDamaged();

    /// What an instance's operations share; they hold it until they end.
    struct State;

private:
    std::shared_ptr<State> m_state;
};

/// The synced plan with the reminder settings that the local plan of its id keeps on this device;
/// a plan new to the device takes none. Reminders on the planned dates survive only while those
/// dates are the same.
PeptidePlan preserveReminders(const PeptidePlan& synced, const PeptidePlan& local);

/// The reminders of the journal's plans on this device. The desktop delivers no notifications,
/// so there is nothing to schedule: each operation does nothing, as on every device without them.
class PeptideReminders {
public:
    /// Done when the device's reminders follow the stored plans.
    Task<> syncReminders() const;
    /// Whether the user lets the application notify: never here.
    Task<bool> requestPermission() const;
    Task<> openNotificationSettings() const;
};

} // namespace veltram

#pragma once

// The body analytics of one window: the measurements' changes, the training against the period
// before it and the food intake, read side by side so that one failing journal leaves the others,
// with the headline, notes and share text the analytics screen shows.

#include "body/body_changes.h"
#include "body/body_training.h"
#include "energy/body_energy.h"
#include "engine/runtime/task.h"
#include "workouts/workout_journal.h"

#include <QStringList>

#include <functional>
#include <optional>

namespace veltram {

/// Where the report reads; `application()` reads the application's journals.
struct BodyReportSources {
    std::function<Task<QList<BodyMeasurement>>()> measurements;
    /// The workouts that started on the local days from `first` to `last`, and what could not be
    /// read among them.
    std::function<Task<WorkoutHistory>(QDate first, QDate last)> history;
    std::function<Task<QList<EnergyDay>>(QDate from, QDate to)> energy;

    static BodyReportSources application();
};

class BodyReport {
public:
    BodyReport(BodyWindow window, std::optional<BodyChanges> changes,
               std::optional<BodyTraining> training, std::optional<BodyEnergy> energy);

    /// Never fails: a source that fails is absent. The diary is read in steps of 90 days, each
    /// only while `stillWanted` says so, all under the record scope of the call. Of the workouts,
    /// only the window's and those of the period it is compared with are read.
    static Task<BodyReport> read(Instant now, std::function<bool()> stillWanted, BodyWindow window,
                                 BodyReportSources sources = BodyReportSources::application());

    const BodyWindow& window() const { return m_window; }
    const std::optional<BodyChanges>& changes() const { return m_changes; }
    const std::optional<BodyTraining>& training() const { return m_training; }
    const std::optional<BodyEnergy>& energy() const { return m_energy; }

    /// Nothing to show.
    bool empty() const;
    QString headline() const;
    /// Up to three sentences: measurements, training, food.
    QStringList notes() const;
    QStringList shareRecords() const;
    /// The sources that could not be read, or only partly: "замеры", "тренировки", "питание".
    QStringList unavailable() const;

private:
    BodyWindow m_window;
    std::optional<BodyChanges> m_changes;
    std::optional<BodyTraining> m_training;
    std::optional<BodyEnergy> m_energy;
};

} // namespace veltram

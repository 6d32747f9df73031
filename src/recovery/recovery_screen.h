#pragma once

#include "engine/runtime/task.h"
#include "engine/ui/flex.h"
#include "recovery/recovery_series.h"

#include <QDate>

#include <memory>

namespace veltram {

namespace engine {
class IconButton;
} // namespace engine

class PageLayout;

/// The recovery journal of a period of 7, 28 or 90 days ending at a chosen day: the day card, the
/// chart by days, the comparisons, the results at the same load and the share summary. It reads
/// everything through `RecoverySeries::load` and writes only through the check-in form and the
/// undo of a deleted check-in. It belongs to the profile it was opened under: after a change it
/// only says so, and never reads or writes for another profile.
class RecoveryScreen : public engine::Column {
    Q_OBJECT

public:
    /// A `date` after today shows today.
    RecoveryScreen(QDate date, RecoveryJournal& journal, RecoveryEnergyDiary& energy,
                   WorkoutJournal& workouts);
    ~RecoveryScreen() override;

    QDate date() const { return m_date; }
    int dayCount() const { return m_days; }
    /// None while a load runs.
    const std::shared_ptr<const RecoverySeries>& series() const { return m_series; }

    /// Starts a new load and finishes when it has been shown, or dropped for a newer one.
    Task<> reload();

private:
    static QDate today();

    void rebuild();
    QWidget* controls();
    QWidget* content();
    void go(QDate date);
    void setDays(int days);
    Task<> chooseDate();
    Task<> edit();
    Task<> setDamagedAside();
    void share();

    RecoveryJournal& m_journal;
    RecoveryEnergyDiary& m_energy;
    WorkoutJournal& m_workouts;
    QDate m_date;
    QString m_scope;
    int m_days = 28;
    int m_generation = 0;
    bool m_refreshHadFocus = false;
    std::shared_ptr<const RecoverySeries> m_series;
    /// The check-in files that kept the check-ins from being read.
    QStringList m_damaged;

    engine::IconButton* m_refresh;
    PageLayout* m_page;
    engine::Column* m_body;
};

} // namespace veltram

#pragma once

#include "engine/ui/flex.h"
#include "engine/ui/lazy_list.h"
#include "medications/peptide_journal.h"
#include "widgets/damaged_journal.h"
#include "widgets/journal_undo.h"

#include <QPointer>

#include <optional>

namespace veltram {

/// The journal of one kind: its plans, the selected plan with its schedule and charts, and the
/// doses taken, each added, repeated, changed, shared or deleted with undo.
class PeptideTrackerScreen : public engine::Column {
public:
    PeptideTrackerScreen(PeptideJournal& journal, TrackerKind kind,
                         std::optional<qint64> planId = std::nullopt);
    ~PeptideTrackerScreen() override;

    std::optional<qint64> selectedPlan() const { return m_planId; }

private:
    Task<> load();
    Task<> setDamagedAside();
    void apply(QList<PeptidePlan> plans, std::optional<qint64> id = std::nullopt);
    Task<> sync();
    Task<> planEditor(std::optional<PeptidePlan> plan);
    Task<> doseEditor(PeptidePlan plan, std::optional<PeptideDose> dose, bool edit);
    Task<> remove(PeptidePlan plan, std::optional<PeptideDose> dose);
    Task<> pickPlan();
    void share(const QString& title, QStringList blocks);
    void select(qint64 id);

    void rebuild();
    QWidget* header();
    QWidget* planCard(const PeptidePlan& plan);
    QWidget* doseRow(const PeptidePlan& plan, const PeptideDose& dose);
    /// The doses of the plan in the list under the page, or none.
    void showDoses(const PeptidePlan* plan);
    QList<PeptidePlan> plansOfKind() const;
    const PeptidePlan* selected() const;
    bool medication() const { return m_kind == TrackerKind::medication; }

    PeptideJournal& m_journal;
    TrackerKind m_kind;
    std::optional<qint64> m_wanted;
    JournalUndo m_undo;
    QString m_scope;
    std::optional<QList<PeptidePlan>> m_plans;
    std::optional<qint64> m_planId;
    bool m_failed = false;
    /// Why the journal could not be read, and whether its document can be set aside.
    JournalFailure m_failure;
    bool m_remindersFailed = false;
    Instant m_now;
    engine::Column* m_body;
    /// The doses of the selected plan, which stay across builds with their view and focus.
    engine::LazyList* m_doses;
    std::optional<PeptidePlan> m_dosesOf;
    QWidget* m_historyHeading = nullptr;
};

} // namespace veltram

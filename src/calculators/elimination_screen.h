#pragma once

// The elimination calculator: a scheme of one to six rows, the plot of what remains of each drug,
// its comparison with the medication journal, the scheme saved to the journal as planned dates,
// and its reminder schedules.

#include "calculators/half_life_draft.h"
#include "calculators/half_life_model.h"
#include "calculators/reminder_plan.h"
#include "engine/runtime/task.h"
#include "medications/peptide_plan.h"
#include "widgets/tool_page.h"

#include <QDateTime>
#include <QPointer>

#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

namespace veltram {

namespace engine {
class Column;
}

class HalfLifeRegimenEditor;
class PeptideJournal;
class ReminderPanel;
class SurfaceCard;

/// Everything it holds lives while it is open; only the journal and the reminder file keep what
/// the user saves. Any edit of the scheme takes a shown result away until the next build.
class EliminationScreen : public SensitivePage {
    Q_OBJECT

public:
    explicit EliminationScreen(PeptideJournal& journal);
    ~EliminationScreen() override;

    static constexpr int maxRows = 6;

    const std::optional<HalfLifePlot>& plot() const { return m_plot; }
    const QDateTime& start() const { return m_start; }

    /// The journal plan of a row: its planned dates are the reminder plan's events, and its id
    /// stays the same for the same row, compound, form and site.
    PeptidePlan journalPlan(const HalfLifeDraft& row);
    ReminderPlan reminderPlanFor(const HalfLifeDraft& row) const;
    /// Validates the form; "Заполните дозу в мг для каждого препарата" when a field is invalid.
    QList<ReminderPlan> buildReminderPlans();

private:
    EliminationScreen(PeptideJournal& journal, engine::Column* content);

    void buildRows();
    void setWeeks(int weeks);
    void addRow();
    void remove(int rowId);
    void changed();
    void buildPlot();
    void showResult();
    QWidget* comparison();
    void readJournal();
    void sharePlot();
    Task<> saveToJournal();
    Task<> openJournal(std::optional<qint64> planId);
    void setStart(QDateTime start);
    void adaptTo(int windowWidth);

    PeptideJournal& m_journal;
    std::vector<std::unique_ptr<HalfLifeDraft>> m_drafts;
    int m_weeks = 20;
    int m_nextDraftId = 1;
    bool m_showRates = false;
    std::optional<HalfLifePlot> m_plot;
    QStringList m_labels;
    std::map<std::tuple<int, QString, QString, QString>, qint64> m_planIds;
    qint64 m_nextPlanId;
    /// The journal's plans for the comparison; none while they are read.
    std::optional<QList<PeptidePlan>> m_journalPlans;
    bool m_journalFailed = false;
    int m_journalRead = 0;
    bool m_saving = false;
    QString m_error;
    QDateTime m_start;

    engine::Column* m_form;
    engine::Column* m_rows;
    std::vector<QPointer<HalfLifeRegimenEditor>> m_editors;
    /// The build and add buttons.
    QWidget* m_buttons;
    QWidget* m_addButton;
    SurfaceCard* m_result;
    /// The result card after its gap, shown only with a result.
    QWidget* m_resultBlock;
    std::vector<QWidget*> m_gaps;
    engine::Column* m_resultContent;
    QPointer<QWidget> m_comparison;
    ReminderPanel* m_reminders;
};

} // namespace veltram

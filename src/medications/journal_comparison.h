#pragma once

// The residue comparison of journal plans and calculated scheme rows: which lines it offers and
// preselects, the period it compares and one dated curve per selected line. The drawing is the
// views'; everything here is computed once per change of the inputs, never while painting.

#include "calculators/residue_comparison.h"
#include "medications/peptide_plan.h"

#include <QSet>
#include <QStringList>

#include <optional>
#include <vector>

namespace veltram {

/// What the screen hands the comparison.
struct CombinedJournalInputs {
    /// In journal order; empty while the journal is not loaded.
    QList<PeptidePlan> plans;
    /// The tracker's selected plan, compared first.
    std::optional<qint64> focusPlanId;
    /// The calculator's rows; only the elimination screen has them.
    std::optional<ComparisonScenario> scenario;
    /// The present moment of every calculation; the current time when none.
    std::optional<Instant> now;
};

/// A line that can be offered: a journal plan ("j-" + its id) or a scheme row ("s-" + the row id).
struct ComparisonSource {
    QString id;
    QString label;
    std::optional<PeptidePlan> plan;
    std::optional<size_t> row;

    static ComparisonSource journal(const PeptidePlan& plan);
    static ComparisonSource scenario(const ComparisonScenario& scenario, size_t row);

    /// A scheme row, or a plan with a half-life.
    bool usable() const;
    /// "Расчёт по схеме", "Дневник препаратов" or "Дневник пептидов".
    QString kindLabel() const;
    /// Its plan's unit; mg for a scheme row.
    PeptideUnit unit() const { return plan ? plan->unit() : PeptideUnit::mg; }
};

/// The scheme rows in row order, then the plans in journal order.
std::vector<ComparisonSource> comparisonSources(const QList<PeptidePlan>& plans,
                                                const ComparisonScenario* scenario);

/// The selection with every id of an unusable or missing source dropped and, unless the user has
/// chosen the lines, the first line (the focus plan, else the first usable source) and a second
/// of another kind, plus a journal line in journal mode.
QSet<QString> preselectComparisonLines(const std::vector<ComparisonSource>& sources,
                                       const QSet<QString>& selected, bool manual,
                                       std::optional<qint64> focusPlanId, bool forecast);

/// The compared period and where a calculation puts the cursor and the scroll fraction.
struct ComparisonPeriod {
    ClockTime start;
    ClockTime end;
    Instant cursor;
    double scrollFraction = 0;
};

/// A forecast starts at the chosen date, the scheme's start or now; a look back through the
/// journal ends at the chosen date or now. `days` calendar days long, on the same clock time.
ComparisonPeriod comparisonPeriod(bool forecast, std::optional<ClockTime> chosen,
                                  std::optional<ClockTime> scenarioStart, ClockTime now, int days);

/// What the date button makes of a picked day: its 00:00 (a forecast), or its last microsecond (a
/// look back); now for today, or for an end that would lie after now.
ClockTime chosenComparisonDate(bool forecast, QDate picked, ClockTime now);

/// The line colours (ARGB); a source takes the entry of its position in the sources.
inline constexpr quint32 comparisonPalette[] = {0xFFFFA064, 0xFF84C5FF, 0xFF61DBB4, 0xFFD6A0FF,
                                                0xFFECD371, 0xFFFF98B8, 0xFF73D7DD, 0xFFAECE80};

/// One computed line.
struct ComparisonTrace {
    ComparisonSource source;
    std::vector<PeptidePoint> curve;
    quint32 color = 0;
    /// The largest amount, at least 0.
    double peak = 0;
};

struct ComparisonLines {
    std::vector<ComparisonTrace> traces;
    /// One sentence per selected line that cannot be drawn, in source order.
    QStringList notes;
};

/// The selected lines over the period: scheme rows only in a forecast; a plan needs a dose up to
/// the earlier of the period's end and now, unless a forecast may draw its schedule alone.
ComparisonLines computeComparisonLines(const std::vector<ComparisonSource>& sources,
                                       const QSet<QString>& selected, bool forecast,
                                       const ComparisonPeriod& period, Instant now,
                                       const ComparisonScenario* scenario);

/// The traces in charts: one of every mass line (left out when there is none), then each pen
/// plan apart, which is never drawn on a mass scale. Indices into the traces.
struct ComparisonGroup {
    bool pen = false;
    std::vector<size_t> traces;
    /// The largest peak of its traces.
    double upper = 0;
};
std::vector<ComparisonGroup> comparisonGroups(const std::vector<ComparisonTrace>& traces);

/// "12.03.2026 · 09:30" in the instant's own clock.
QString comparisonCursorLabel(ClockTime at);
/// The line's label, its value at `at` (mcg plans in мкг, "Вне периода" without one) and, on a
/// second line, the kind of its source.
QString comparisonLineDescription(const ComparisonTrace& trace, Instant at);

} // namespace veltram

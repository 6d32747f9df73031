#include "medications/journal_comparison.h"

#include "data/calendar_dates.h"
#include "engine/runtime/errors.h"
#include "medications/peptide_curve.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace veltram {
namespace {

using namespace std::chrono;

const ComparisonSource* firstUsable(const std::vector<ComparisonSource>& sources, auto accept) {
    for (const ComparisonSource& source : sources)
        if (source.usable() && accept(source))
            return &source;
    return nullptr;
}

/// A doses up to the cutoff, newest first as the plan keeps them.
bool dosedBy(const PeptidePlan& plan, Instant cutoff) {
    return std::ranges::any_of(plan.records(),
                               [cutoff](const PeptideDose& dose) { return dose.at() <= cutoff; });
}

} // namespace

ComparisonSource ComparisonSource::journal(const PeptidePlan& plan) {
    return {.id = "j-" + QString::number(plan.id()), .label = plan.name(), .plan = plan};
}

ComparisonSource ComparisonSource::scenario(const ComparisonScenario& scenario, size_t row) {
    return {.id = "s-" + QString::number(scenario.rowIds().value(qsizetype(row))),
            .label = scenario.rowLabels().value(qsizetype(row)),
            .row = row};
}

bool ComparisonSource::usable() const {
    return row.has_value() || (plan && plan->halfLifeHours());
}

QString ComparisonSource::kindLabel() const {
    if (!plan)
        return QStringLiteral("Расчёт по схеме");
    return plan->kind() == TrackerKind::medication ? QStringLiteral("Дневник препаратов")
                                                   : QStringLiteral("Дневник пептидов");
}

std::vector<ComparisonSource> comparisonSources(const QList<PeptidePlan>& plans,
                                                const ComparisonScenario* scenario) {
    std::vector<ComparisonSource> sources;
    if (scenario)
        for (qsizetype row = 0; row < scenario->rowLabels().size(); ++row)
            sources.push_back(ComparisonSource::scenario(*scenario, size_t(row)));
    for (const PeptidePlan& plan : plans)
        sources.push_back(ComparisonSource::journal(plan));
    return sources;
}

QSet<QString> preselectComparisonLines(const std::vector<ComparisonSource>& sources,
                                       const QSet<QString>& selected, bool manual,
                                       std::optional<qint64> focusPlanId, bool forecast) {
    QSet<QString> usable;
    for (const ComparisonSource& source : sources)
        if (source.usable())
            usable.insert(source.id);
    QSet<QString> result = selected & usable;
    if (manual || usable.isEmpty())
        return result;

    const ComparisonSource* first = firstUsable(sources, [&](const ComparisonSource& source) {
        return focusPlanId && source.plan && source.plan->id() == *focusPlanId;
    });
    if (!first)
        first = firstUsable(sources, [](const ComparisonSource&) { return true; });
    const ComparisonSource* second = firstUsable(sources, [&](const ComparisonSource& source) {
        if (!source.plan)
            return false;
        return first->plan ? source.plan->kind() != first->plan->kind()
                           : source.plan->kind() == TrackerKind::peptide;
    });
    if (!second) {
        // The elimination screen saves a row to the journal under its label without the number.
        static const QRegularExpression number(QStringLiteral("^\\d+\\.\\s+"));
        const QString saved = QString(first->label).remove(number);
        second = firstUsable(sources, [&](const ComparisonSource& source) {
            if (&source == first)
                return false;
            return first->plan || !source.plan || source.plan->name() != saved;
        });
    }
    result = {first->id};
    if (second)
        result.insert(second->id);
    if (!forecast) {
        const bool journalSelected = std::ranges::any_of(sources, [&](const auto& source) {
            return source.plan && source.usable() && result.contains(source.id);
        });
        if (!journalSelected)
            if (const ComparisonSource* journal =
                    firstUsable(sources, [](const ComparisonSource& source) {
                        return source.plan.has_value();
                    }))
                result.insert(journal->id);
    }
    return result;
}

ComparisonPeriod comparisonPeriod(bool forecast, std::optional<ClockTime> chosen,
                                  std::optional<ClockTime> scenarioStart, ClockTime now, int days) {
    ComparisonPeriod period;
    if (forecast) {
        const ClockTime anchor = chosen ? *chosen : scenarioStart ? *scenarioStart : now;
        period.start = anchor;
        period.end = journalCalendarTime(anchor, days);
        period.cursor = period.start.at;
        period.scrollFraction = 0;
    } else {
        const ClockTime anchor = chosen ? *chosen : now;
        period.end = anchor;
        period.start = journalCalendarTime(anchor, -days);
        period.cursor = period.end.at;
        period.scrollFraction = 1;
    }
    return period;
}

ClockTime chosenComparisonDate(bool forecast, QDate picked, ClockTime now) {
    if (forecast)
        return picked == civil(now.toDateTime()) ? now : ClockTime::local(localMidnight(picked));
    const Instant last = localMidnight(picked.addDays(1)) - microseconds(1);
    return last > now.at ? now : ClockTime::local(last);
}

ComparisonLines computeComparisonLines(const std::vector<ComparisonSource>& sources,
                                       const QSet<QString>& selected, bool forecast,
                                       const ComparisonPeriod& period, Instant now,
                                       const ComparisonScenario* scenario) {
    ComparisonLines lines;
    const Instant cutoff = std::min(period.end.at, now);
    for (size_t i = 0; i < sources.size(); ++i) {
        const ComparisonSource& source = sources[i];
        if (!selected.contains(source.id) || (source.row && !forecast))
            continue;
        if (source.row && !scenario)
            continue;
        if (source.plan && !(forecast && source.plan->scheduleEnabled())
            && !dosedBy(*source.plan, cutoff)) {
            lines.notes.append(source.label + " · к выбранной дате нет записанных введений");
            continue;
        }
        std::vector<PeptidePoint> curve;
        try {
            curve = source.row ? scenario->curve(*source.row, period.start, period.end)
                               : peptideCurve(*source.plan, period.end, now, period.start);
        } catch (const ArgumentError&) {
            lines.notes.append(source.label + " · проверьте дозу и период полувыведения");
            continue;
        }
        if (curve.empty()) {
            lines.notes.append(source.label + " · за выбранные даты нет расчёта");
            continue;
        }
        double peak = 0;
        for (const PeptidePoint& point : curve)
            peak = std::max(peak, point.amount);
        lines.traces.push_back({.source = source,
                                .curve = std::move(curve),
                                .color = comparisonPalette[i % std::size(comparisonPalette)],
                                .peak = peak});
    }
    return lines;
}

std::vector<ComparisonGroup> comparisonGroups(const std::vector<ComparisonTrace>& traces) {
    std::vector<ComparisonGroup> groups;
    ComparisonGroup mass;
    for (size_t i = 0; i < traces.size(); ++i) {
        if (traces[i].source.unit() == PeptideUnit::pen)
            continue;
        mass.traces.push_back(i);
        mass.upper = std::max(mass.upper, traces[i].peak);
    }
    if (!mass.traces.empty())
        groups.push_back(std::move(mass));
    for (size_t i = 0; i < traces.size(); ++i)
        if (traces[i].source.unit() == PeptideUnit::pen)
            groups.push_back({.pen = true, .traces = {i}, .upper = std::max(0.0, traces[i].peak)});
    return groups;
}

QString comparisonCursorLabel(ClockTime at) {
    const QDateTime shown = at.toDateTime();
    return shown.date().toString(QStringLiteral("dd.MM.yyyy")) + " · "
           + shown.time().toString(QStringLiteral("HH:mm"));
}

QString comparisonLineDescription(const ComparisonTrace& trace, Instant at) {
    const std::optional<double> value = comparisonValueAt(trace.curve, at);
    const PeptideUnit unit = trace.source.unit();
    QString text;
    if (!value)
        text = QStringLiteral("Вне периода");
    else if (unit == PeptideUnit::mcg && std::isfinite(*value * 1000))
        text = comparisonNumberText(*value * 1000) + " мкг";
    else
        text = comparisonNumberText(*value) + " "
               + (unit == PeptideUnit::pen ? QStringLiteral("ед. ручки") : QStringLiteral("мг"));
    return trace.source.label + " · " + text + '\n' + trace.source.kindLabel();
}

} // namespace veltram

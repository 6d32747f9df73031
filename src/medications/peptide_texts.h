#pragma once

// The numbers, dates and shared texts of the medication and peptide journal.

#include "medications/peptide_plan.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace veltram {

/// The shortest decimal that reads back as the value, with a comma and no ".0": 2, 1,5, 1500.
QString peptideNumber(double value);
/// A trimmed text with a comma or a point, read as a finite number above zero; none otherwise.
std::optional<double> positivePeptideNumber(const QString& text);
/// "30 мин", "1,35 ч", "1,042 сут": four significant digits in the unit that suits.
QString peptideHalfLife(double hours);
/// "05.03.2026 · 14:07" in local time.
QString peptideDate(Instant at);
QString peptideDate(const QDateTime& at);

/// "250 мкг · 10 ед. ручки".
QString peptideAmount(PeptideUnit unit, std::optional<double> penUnits, double amount);
/// The moment and the amount of a dose taken.
QString peptideRecordText(const PeptideDose& dose);
/// The planned dates of a plan as a range, with their caption and count.
QString plannedDatesLabel(const PeptidePlan& plan);
/// The blocks that share a plan: its settings, its planned dates and its records.
QStringList peptidePlanText(const PeptidePlan& plan);

/// What a journal screen says of a failed operation: a state error's sentence, an argument
/// error's sentence, or else that the change could not be saved.
QString peptideFailureText(const std::exception_ptr& failure);

} // namespace veltram

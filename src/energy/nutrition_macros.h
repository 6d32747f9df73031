#pragma once

// The day's energy split into its macros, and how the nutrition screen draws that split.

#include "energy/nutrition_calculator.h"

#include <QColor>
#include <QList>
#include <QString>

class QWidget;

namespace veltram {

/// One macro of the shown estimate: its share of the day's energy.
struct MacroEntry {
    QColor color;
    double grams = 0;
    double kcal = 0;
    QString name;
    int percent = 0;
};

/// Protein, fat and carbohydrate; the carbohydrates take the percent that is left.
QList<MacroEntry> macroEntries(const NutritionEstimate& estimate);

/// The summary's energy split in the form its own width allows.
QWidget* energySplit(QList<MacroEntry> macros, double targetKcal);

} // namespace veltram

#pragma once

// The model half-lives behind the elimination calculator: one table of esters shared by the
// injectable compounds, and two oral compounds with a form of their own.

#include <QString>

#include <array>
#include <optional>

namespace veltram {

struct HalfLifeReference {
    /// The half-life the model uses, in days.
    double days;
    /// The published range and the value used, as shown.
    QString range;
    QString typical;
    /// What is shown with the value.
    QString note;
    /// A secure link to where the value comes from.
    std::optional<QString> source;
};

/// In the order of the option list.
extern const std::array<QString, 15> halfLifeCompounds;
/// The forms of the injectable compounds, in the order of the option list.
extern const std::array<QString, 9> halfLifeForms;

/// The reference of a compound in a form, compared exactly; none for a pair the table lacks.
const HalfLifeReference* referenceFor(QStringView compound, QStringView form);
/// The only form of a compound taken by mouth; none for the injectable ones.
std::optional<QString> fixedFormFor(QStringView compound);

} // namespace veltram

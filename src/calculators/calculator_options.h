#pragma once

// The choices that the drug calculators and reminder schedules offer.

#include <QDateTime>
#include <QString>

#include <array>
#include <optional>

namespace veltram {

/// How often a drug is given. The rows of `frequencyOptions` are the only ones; a chosen option
/// is one of them and is compared by address.
struct FrequencyOption {
    QString id;
    QString label;
    double intervalDays;
    /// ISO weekday, 1 = Monday, on the options of one weekday.
    std::optional<int> weekday;

    /// Days from the date of `start`, in its own zone, to the next one on the option's weekday:
    /// 0..6, and 0 without a weekday.
    int offsetFrom(const QDateTime& start) const;
};

/// In the order of the option lists.
extern const std::array<FrequencyOption, 24> frequencyOptions;

/// The option of that id, or null.
const FrequencyOption* frequencyOption(QStringView id);

enum class InjectionSite { gluteal, deltoid, thigh, abdomen };
inline constexpr std::array injectionSites = {InjectionSite::gluteal, InjectionSite::deltoid,
                                              InjectionSite::thigh, InjectionSite::abdomen};
QString labelOf(InjectionSite site);
/// Multiplies a catalog half-life for injections into that site.
double halfLifeFactorOf(InjectionSite site);

enum class InjectionSide { left, right, alternating };
inline constexpr std::array injectionSides = {InjectionSide::left, InjectionSide::right,
                                              InjectionSide::alternating};
QString labelOf(InjectionSide side);

} // namespace veltram

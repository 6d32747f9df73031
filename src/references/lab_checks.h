#pragma once

// The built-in laboratory check lists: five scenarios of sections of checks, eight general
// sections that every scenario can show, and the guidelines the checks rest on.

#include "data/enum_names.h"

#include <QString>

#include <optional>
#include <vector>

namespace veltram {

enum class LabSource {
    asrm,
    androgenExcessInWomen,
    jcem,
    bjgp,
    endocrineSociety,
    aua,
    eau,
    maleHypogonadism,
    nice,
    kdigo,
    liver,
    haemostasis,
    ash,
    ferritin,
    crp,
    glucose,
    vitaminD,
    hiv,
    hepatitisB,
    hepatitisC,
    lipoproteinA,
    ecg,
    echo,
};

/// The caption of the source's button.
QString labelOf(LabSource source);
/// The https page of the guideline or reference.
QString linkOf(LabSource source);

struct LabCheck {
    /// ASCII letters and digits; the same test has the same id and name in every list.
    QString id;
    QString name;
    /// When to take or discuss it.
    QString when;
    /// What to consider.
    QString why;
    LabSource source;
    /// False for examinations and measurements, which are never ticked or listed.
    bool isLabTest = true;
};

struct LabSection {
    QString id;
    QString title;
    std::vector<LabCheck> checks;
    /// Its lab tests make up the scenario's main list.
    bool inMainList = false;
};

struct LabScenario {
    QString id;
    QString title;
    /// On the scenario's card, as the share title and in the calendar task's title.
    QString shortTitle;
    QString intro;
    std::vector<LabSection> sections;
};

const std::vector<LabScenario>& labScenarios();
const std::vector<LabSection>& generalLabSections();
const LabScenario* labScenario(const QString& id);

/// Stored by its member name; `none` is never stored.
enum class LabMark { none, discuss, planned, done, unnecessary };

template <>
struct EnumNames<LabMark> {
    static constexpr auto type = "LabMark";
    static constexpr std::array members = {"none", "discuss", "planned", "done", "unnecessary"};
};

QString labelOf(LabMark mark);

} // namespace veltram

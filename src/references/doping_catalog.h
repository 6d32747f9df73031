#pragma once

// The built-in anti-doping catalogue: the anabolic agents of section S1.1 of the Prohibited List
// with the detection studies behind each summary, and the rules that explain how to read it.

#include <QHash>
#include <QString>

#include <vector>

namespace veltram {

/// One published observation of how long a substance or its marker was detected.
struct DopingStudy {
    /// "И" and two digits, unique across the catalogue.
    QString id;
    /// Who took what, how often, and how long samples were collected.
    QString design;
    /// Sample material, marker and method joined by " · ".
    QString analysis;
    /// What was detected and for how long.
    QString finding;
    /// The publication; studies of one publication share the exact text.
    QString link;
};

struct DopingSubstance {
    QString name;
    QString latinName;
    /// Esters, trade names and synonyms; empty when there are none.
    QString forms;
    QString detection;
    std::vector<DopingStudy> studies;
};

struct DopingRule {
    QString title;
    /// The document the rule rests on; the caption of its link.
    QString source;
    QString text;
    QString link;
};

/// The detection text of every substance that no checked study covers.
inline constexpr auto dopingDetectionUnknown =
    u"Срок по проверенным для этой версии источникам не установлен";

/// The 68 substances in the order of the list; it is never sorted.
const std::vector<DopingSubstance>& dopingSubstances();
const std::vector<DopingRule>& dopingRules();

/// Short citations of the publications that carry more than one study, by link.
const QHash<QString, QString>& publicationLabels();

/// Every study of every substance, in catalogue order.
const std::vector<DopingStudy>& dopingObservations();
/// The ids of all studies of the study's publication, in ascending order.
std::vector<QString> observationIdsOf(const DopingStudy& study);
/// How many publications the studies come from.
int dopingPublicationCount();

/// What the catalogue's search field finds.
struct DopingSearch {
    /// The normalised, trimmed field text.
    QString query;
    /// The query as a study id: upper case, a leading Latin "I" read as "И".
    QString idQuery;
    /// The listed substances, in catalogue order; all of them for an empty query.
    std::vector<const DopingSubstance*> substances;
};

/// Lower case, "ё" as "е", the non-breaking hyphen as "-".
QString normalizeDopingText(const QString& text);
DopingSearch searchDopingCatalog(const QString& fieldText);

} // namespace veltram

#pragma once

// The rows a new plan is picked from: a fixed catalog of peptides and similar substances, and
// the medications of the elimination calculator's half-life table, so that a medication plan and
// an elimination scheme of one compound and form share an id.

#include "medications/peptide_plan.h"

#include <QList>
#include <QString>

#include <optional>

namespace veltram {

struct PeptideCatalogEntry {
    /// Stable: it becomes the plan's `profileId`.
    QString id;
    /// Usually the substance, the product and the route.
    QString name;
    /// The heading of the group; rows of one group stand together.
    QString group;
    /// Where the half-life comes from, or why there is none.
    QString note;
    /// The public reference the note cites; empty when the row names none.
    QString source;
    /// Absent when no reliable value exists.
    std::optional<double> halfLifeHours;

    /// Every word of the query, split at white space, hyphens and dashes, occurs in the name, the
    /// id or the group, case aside. A blank query matches every row.
    bool matches(QStringView query) const;
};

/// 62 rows in 8 groups.
const QList<PeptideCatalogEntry>& peptideCatalog();
/// Made from the half-life table on first use: one row per compound and form it knows.
const QList<PeptideCatalogEntry>& medicationCatalog();
/// The medication catalog for `medication`, the peptide catalog otherwise.
const QList<PeptideCatalogEntry>& catalogFor(TrackerKind kind);

/// "medication:" + compound + "/" + form.
QString medicationProfileId(const QString& compound, const QString& form);

} // namespace veltram

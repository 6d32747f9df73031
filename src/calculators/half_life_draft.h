#pragma once

// One row of the elimination calculator's scheme as the user edits it.

#include "calculators/calculator_options.h"
#include "calculators/half_life_catalog.h"
#include "calculators/half_life_model.h"

#include <QDateTime>
#include <QString>

namespace veltram {

/// The editable row. Compounds taken by mouth have a form of their own and no site or side; the
/// ester chosen before comes back when the user returns to an injectable compound.
class HalfLifeDraft {
public:
    /// Rows are numbered 0, 1, 2, … in the order the screen creates them.
    HalfLifeDraft(int id, int endWeek) : endWeek(endWeek), m_id(id) {}

    int id() const { return m_id; }

    QString dose;
    QString compound = halfLifeCompounds[0];
    const FrequencyOption* frequency = frequencyOption(u"3.5d");
    InjectionSite site = InjectionSite::gluteal;
    InjectionSide side = InjectionSide::alternating;
    /// Alternation begins on the right.
    bool startOnRight = false;
    int startWeek = 1;
    int endWeek;

    /// Taken by mouth: the form is fixed and site and side do not apply.
    bool isOral() const { return fixedFormFor(compound).has_value(); }
    /// The compound's fixed form, or the chosen one.
    QString form() const;
    /// Ignored while the compound has a fixed form.
    void setForm(const QString& form) { m_form = form; }
    /// "Тестостерон · Энантат".
    QString label() const;
    const HalfLifeReference* reference() const { return referenceFor(compound, form()); }
    /// The reference's days times the site's factor; by mouth the reference's days. Requires a
    /// reference.
    double halfLifeDays() const;
    /// "8 ч" by mouth, otherwise the days: "4,5 сут".
    QString halfLifeLabel() const;
    /// "Приём внутрь", or the site and the side: "Ягодичная · Чередование".
    QString administrationLabel() const;

    /// The model's row for a scheme that starts at `start`. The dose must be valid.
    HalfLifeRegimen toRegimen(const QDateTime& start) const;

private:
    int m_id;
    QString m_form = halfLifeForms[3];
};

} // namespace veltram

/*
 * Resolves an edited row into the texts shown for it and into the model's input, with the
 * compound's fixed form taking precedence over the chosen one wherever a form is needed.
 */
#include "calculators/half_life_draft.h"

#include "data/numbers.h"
#include "engine/runtime/errors.h"

namespace veltram {

QString HalfLifeDraft::form() const {
    return fixedFormFor(compound).value_or(m_form);
}

QString HalfLifeDraft::label() const {
    return compound + " · " + form();
}

double HalfLifeDraft::halfLifeDays() const {
    const HalfLifeReference* found = reference();
    if (!found)
        throw engine::StateError(
            QStringLiteral("Для выбранного препарата и формы не задан ПП модели"));
    return isOral() ? found->days : found->days * halfLifeFactorOf(site);
}

QString HalfLifeDraft::halfLifeLabel() const {
    // By mouth without a reference the text falls through to halfLifeDays(), which throws.
    if (isOral() && reference())
        return reference()->typical;
    return formatDecimal(halfLifeDays()) + " сут";
}

QString HalfLifeDraft::administrationLabel() const {
    if (isOral())
        return QStringLiteral("Приём внутрь");
    return labelOf(site) + " · " + labelOf(side);
}

// Besides a valid dose this needs a reference, since halfLifeDays() throws without one, and a
// frequency that is not null.
HalfLifeRegimen HalfLifeDraft::toRegimen(const QDateTime& start) const {
    return {.id = QString::number(m_id),
            .doseMg = parsePositiveDecimal(dose).value(),
            .intervalDays = frequency->intervalDays,
            .startWeek = startWeek,
            .endWeek = endWeek,
            .halfLifeDays = halfLifeDays(),
            .weekdayOffset = frequency->offsetFrom(start)};
}

} // namespace veltram

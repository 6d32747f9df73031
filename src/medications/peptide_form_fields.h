#pragma once

#include "engine/runtime/task.h"
#include "engine/ui/flex.h"
#include "medications/peptide_plan.h"

#include <QDateTime>

#include <functional>

namespace veltram {

namespace engine {
class Chip;
class OutlinedButton;
class Text;
class TextField;
} // namespace engine

/// The dose, its unit and the pen's divisions. Switching between mg and mcg converts the dose;
/// switching to or from pen units empties both numbers.
class PeptideAmountFields : public engine::Column {
public:
    struct Options {
        QString amount;
        QString pen;
        PeptideUnit unit = PeptideUnit::mg;
        std::function<void(PeptideUnit)> onUnitChanged;
        QList<PeptideUnit> units = {PeptideUnit::mg, PeptideUnit::mcg, PeptideUnit::pen};
        /// An empty dose is allowed.
        bool optional = false;
    };

    explicit PeptideAmountFields(Options options);

    QString amount() const;
    QString pen() const;
    PeptideUnit unit() const { return m_unit; }
    /// Chooses another unit as the user's chip does.
    void changeUnit(PeptideUnit unit);

private:
    void showUnit();

    Options m_options;
    PeptideUnit m_unit;
    std::vector<std::pair<PeptideUnit, engine::Chip*>> m_chips;
    engine::Text* m_suffix;
    engine::TextField* m_amount;
    engine::TextField* m_pen;
};

/// A date and a time of day as two buttons; `pastOnly` ends the calendar today.
class PeptideDateField : public engine::Column {
public:
    PeptideDateField(const QString& label, QDateTime value,
                     std::function<void(QDateTime)> onChanged, bool pastOnly);

    QDateTime value() const { return m_value; }
    void setValue(QDateTime value);

private:
    Task<> pickDay();
    Task<> pickTime();

    QDateTime m_value;
    std::function<void(QDateTime)> m_onChanged;
    bool m_pastOnly;
    engine::OutlinedButton* m_day;
    engine::OutlinedButton* m_time;
};

} // namespace veltram

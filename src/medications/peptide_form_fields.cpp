#include "medications/peptide_form_fields.h"

#include "engine/ui/buttons.h"
#include "engine/ui/chip.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "medications/chart_date_picker.h"
#include "medications/peptide_texts.h"
#include "platform/clock.h"
#include "platform/service.h"
#include "widgets/illustrated_icon/illustrated_icon.h"
#include "widgets/time_picker.h"

#include <QLineEdit>
#include <QPointer>

#include <cmath>

namespace veltram {

using namespace engine;

PeptideAmountFields::PeptideAmountFields(Options options)
    : Column({}, {.spacing = 10, .align = Align::stretch}), m_options(std::move(options)),
      m_unit(m_options.unit) {
    setObjectName("peptideAmountFields");
    add(new Text("Единица дозы", textTheme().labelLarge));
    auto* chips = new Wrap({}, {.spacing = 8, .runSpacing = 8});
    for (const PeptideUnit each : m_options.units) {
        auto* chip = new Chip({.label = label(each), .onTap = [this, each] { changeUnit(each); }});
        chip->setObjectName("peptideUnit:" + enumName(each));
        m_chips.push_back({each, chip});
        chips->add(chip);
    }
    add(chips);
    const bool optional = m_options.optional;
    m_suffix =
        new Text(label(m_unit), textTheme().bodyLarge.withColor(colorScheme().onSurfaceVariant));
    m_amount = new TextField({.label = optional ? "Доза по умолчанию (необязательно)" : "Доза",
                              .text = m_options.amount,
                              .suffix = m_suffix,
                              .validator = [optional](const QString& text) {
                                  if (!optional || !text.trimmed().isEmpty())
                                      if (!positivePeptideNumber(text))
                                          return QString("Введите дозу больше нуля");
                                  return QString();
                              }});
    m_amount->setObjectName("peptideDose");
    m_amount->editor()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_pen = new TextField({.label = "Деления шприц-ручки",
                           .text = m_options.pen,
                           .helper = "По желанию, вместе с дозой",
                           .validator = [](const QString& text) {
                               if (!text.trimmed().isEmpty() && !positivePeptideNumber(text))
                                   return QString("Введите число больше нуля");
                               return QString();
                           }});
    m_pen->setObjectName("peptidePen");
    m_pen->editor()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    add(m_amount);
    add(m_pen);
    showUnit();
}

QString PeptideAmountFields::amount() const {
    return m_amount->text();
}

QString PeptideAmountFields::pen() const {
    return m_unit == PeptideUnit::pen ? QString() : m_pen->text();
}

void PeptideAmountFields::changeUnit(PeptideUnit unit) {
    if (unit == m_unit)
        return;
    if (unit == PeptideUnit::pen || m_unit == PeptideUnit::pen) {
        m_amount->setText({});
        m_pen->setText({});
    } else if (const std::optional<double> value = positivePeptideNumber(m_amount->text())) {
        const double converted = unit == PeptideUnit::mg ? *value / 1000 : *value * 1000;
        m_amount->setText(std::isfinite(converted) ? peptideNumber(converted) : QString());
    }
    m_unit = unit;
    showUnit();
    if (m_options.onUnitChanged)
        m_options.onUnitChanged(unit);
}

void PeptideAmountFields::showUnit() {
    for (const auto& [each, chip] : m_chips)
        chip->setSelected(each == m_unit);
    m_suffix->setText(label(m_unit));
    m_pen->setVisible(m_unit != PeptideUnit::pen);
}

PeptideDateField::PeptideDateField(const QString& label, QDateTime value,
                                   std::function<void(QDateTime)> onChanged, bool pastOnly)
    : Column({}, {.spacing = 8}), m_value(std::move(value)), m_onChanged(std::move(onChanged)),
      m_pastOnly(pastOnly) {
    add(new Text(label, textTheme().labelLarge));
    m_day = new OutlinedButton(new IllustratedIcon(Glyph::calendar, 18), {},
                               [this] { spawn(pickDay()); });
    m_day->setObjectName("peptideDay");
    m_time = new OutlinedButton(new IllustratedIcon(Glyph::clock, 18), {},
                                [this] { spawn(pickTime()); });
    m_time->setObjectName("peptideTime");
    add(new Wrap({m_day, m_time}, {.spacing = 8, .runSpacing = 8}));
    setValue(m_value);
}

void PeptideDateField::setValue(QDateTime value) {
    m_value = std::move(value);
    m_day->setLabel(m_value.toString("dd.MM.yyyy"));
    m_time->setLabel(m_value.toString("HH:mm"));
}

Task<> PeptideDateField::pickDay() {
    const QDate last =
        m_pastOnly ? platform::service<platform::Clock>().now().localDate() : QDate(2100, 12, 31);
    const Task<std::optional<QDate>> picker =
        pickChartDay(this, m_value.date(), QDate(1900, 1, 1), last);
    const std::optional<QDate> day = co_await guarded(this, picker);
    if (!day)
        co_return;
    const QDateTime chosen(*day, QTime(m_value.time().hour(), m_value.time().minute()));
    setValue(chosen);
    m_onChanged(chosen);
}

Task<> PeptideDateField::pickTime() {
    const Task<std::optional<QTime>> picker =
        veltram::pickTime(this, QTime(m_value.time().hour(), m_value.time().minute()));
    const std::optional<QTime> time = co_await guarded(this, picker);
    if (!time)
        co_return;
    const QDateTime chosen(m_value.date(), *time);
    setValue(chosen);
    m_onChanged(chosen);
}

} // namespace veltram

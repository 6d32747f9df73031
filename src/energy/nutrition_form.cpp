// The nutrition screen's form: the person's data, the activity and the goal, and the newest
// measurement taken over into it.

#include "data/numbers.h"
#include "energy/nutrition_screen_parts.h"
#include "engine/ui/accessibility.h"
#include "engine/ui/card.h"
#include "widgets/illustrated_icon/illustrated_icon.h"
#include "widgets/page_layout.h"
#include "widgets/scrolling_form.h"

namespace veltram {
namespace {

using namespace engine;
using namespace nutrition_view;

QString boundsMessage(bool integer, int minimum, int maximum) {
    return QString("Введите ") + (integer ? "целое число" : "число") + " от "
           + QString::number(minimum) + " до " + QString::number(maximum);
}

std::function<QString(const QString&)> numberRule(bool integer, int minimum, int maximum) {
    return [=](const QString& raw) {
        const QString text = raw.trimmed();
        if (text.isEmpty())
            return QString("Заполните поле");
        std::optional<double> value;
        if (integer) {
            if (const std::optional<qint64> read = parsePositiveInteger(text))
                value = double(*read);
        } else {
            value = parsePositiveDecimal(text);
        }
        if (!value || *value < minimum || *value > maximum)
            return boundsMessage(integer, minimum, maximum);
        return QString();
    };
}

QString bodyFatRule(const QString& raw) {
    const QString text = raw.trimmed();
    if (text.isEmpty())
        return {};
    const std::optional<double> value = parsePositiveDecimal(text);
    if (!value || !isUsableBodyFat(*value))
        return "Введите процент больше 0 и меньше 100";
    return {};
}

QString activityNote(std::optional<NutritionActivity> activity) {
    if (!activity)
        return "Учитывайте работу, ходьбу и тренировки";
    switch (*activity) {
    case NutritionActivity::low:
        return "Большую часть дня вы сидите";
    case NutritionActivity::moderate:
        return "Сидячие занятия чередуются с ходьбой и движением";
    case NutritionActivity::high:
        return "Вы много двигаетесь в течение дня или интенсивно тренируетесь";
    case NutritionActivity::veryHigh:
        return "В течение дня у вас длительные тяжёлые нагрузки";
    }
    return {};
}

} // namespace

QWidget* NutritionScreen::form() {
    State& s = *m_state;
    const auto field = [this](const QString& key, const QString& label, const QString& hint,
                              std::function<QString(const QString&)> rule,
                              const QString& helper = {}) {
        auto* text = new TextField({.label = label,
                                    .placeholder = hint,
                                    .helper = helper,
                                    .validator = std::move(rule),
                                    .onChanged = [this](const QString&) { clearResult(); }});
        text->setObjectName(key);
        return text;
    };
    s.sexField = new OptionField<NutritionSex>(
        {.label = "Пол для формулы",
         .options = {NutritionSex::male, NutritionSex::female},
         .optionLabel = [](const NutritionSex& each) { return label(each); },
         .onChanged =
             [this](const NutritionSex& chosen) {
                 m_state->sex = chosen;
                 clearResult();
             },
         .validator =
             [](const std::optional<NutritionSex>& value) {
                 return value ? QString() : QString("Выберите пол для формулы");
             }});
    s.sexField->setObjectName("nutritionSex");
    s.age = field("nutritionAge", "Возраст, лет", {}, numberRule(true, 18, 100));
    s.height = field("nutritionHeight", "Рост, см", "Например, 175", numberRule(false, 120, 230));
    s.weight =
        field("nutritionWeight", "Масса тела, кг", "Например, 75,5", numberRule(false, 30, 350));
    s.bodyFat = field("nutritionBodyFat", "Доля жира, %", {}, bodyFatRule, "Можно оставить пустым");

    s.activityField = new OptionField<NutritionActivity>(
        {.label = "Активность за день",
         .options = {NutritionActivity::low, NutritionActivity::moderate, NutritionActivity::high,
                     NutritionActivity::veryHigh},
         .optionLabel = [](const NutritionActivity& each) { return label(each); },
         .onChanged =
             [this](const NutritionActivity& chosen) {
                 m_state->activity = chosen;
                 m_state->activityLine->setText(activityNote(chosen));
                 clearResult();
             },
         .validator =
             [](const std::optional<NutritionActivity>& value) {
                 return value ? QString() : QString("Выберите активность");
             }});
    s.activityField->setObjectName("nutritionActivity");
    s.activityLine = new Text(activityNote(std::nullopt),
                              textTheme().bodySmall.withColor(colorScheme().onSurfaceVariant));
    s.goalField = new OptionField<NutritionGoal>(
        {.label = "Цель",
         .options = {NutritionGoal::lose, NutritionGoal::maintain, NutritionGoal::gain},
         .optionLabel = [](const NutritionGoal& each) { return label(each); },
         .onChanged = [this](const NutritionGoal& chosen) { selectGoal(chosen); },
         .validator =
             [](const std::optional<NutritionGoal>& value) {
                 return value ? QString() : QString("Выберите цель питания");
             }});
    s.goalField->setObjectName("nutritionGoal");

    s.pharmaNo = new Chip({.label = "Нет", .onTap = [this] {
                               m_state->pharma = false;
                               m_state->pharmaNo->setSelected(true);
                               m_state->pharmaYes->setSelected(false);
                               m_state->pharmaLine->hide();
                               clearResult();
                           }});
    s.pharmaNo->setObjectName("nutritionPharmaNo");
    s.pharmaYes = new Chip({.label = "Да", .onTap = [this] {
                                m_state->pharma = true;
                                m_state->pharmaNo->setSelected(false);
                                m_state->pharmaYes->setSelected(true);
                                m_state->pharmaLine->show();
                                clearResult();
                            }});
    s.pharmaYes->setObjectName("nutritionPharmaYes");
    s.pharmaNo->setSelected(true);
    auto* pharma = new Row({s.pharmaNo, s.pharmaYes}, {.spacing = 8});
    pharma->setAccessibleName("Использование фармы");
    setAccessibleRole(pharma, QAccessible::Grouping);
    s.pharmaLine = new Text("Применяются пользовательские коэффициенты БЖУ",
                            textTheme().bodySmall.withColor(colorScheme().onSurfaceVariant));
    s.pharmaLine->hide();

    s.calculateButton = new FilledButton(new IllustratedIcon(Glyph::calculator, 18),
                                         "Рассчитать КБЖУ", [this] { spawn(calculate()); });
    s.calculateButton->setObjectName("nutritionCalculate");
    auto* headingRow = new Row(
        {new IllustratedIcon(Glyph::profile, 22), new Text("Ваши данные", textTheme().titleMedium)},
        {.spacing = 10});
    s.heading = headingRow;
    s.prefillRow = new Row;
    auto* body =
        new Column({headingRow, s.prefillRow,
                    new FieldGrid({s.sexField, s.age, s.height, s.weight, s.bodyFat}), new Divider,
                    new Row({new IllustratedIcon(Glyph::flag, 22),
                             new Text("Активность и цель", textTheme().titleMedium)},
                            {.spacing = 10}),
                    new FieldGrid({new Column({s.activityField, s.activityLine}, {.spacing = 4}),
                                   s.goalField}),
                    new Text("Использование фармы", textTheme().titleSmall), pharma, s.pharmaLine,
                    s.calculateButton},
                   {.spacing = 14});
    s.formCard = new SurfaceCard(body);
    s.formCard->setObjectName("nutritionForm");
    return s.formCard;
}

void NutritionScreen::prefill() {
    const std::optional<BodyMeasurement>& record = m_state->newest;
    if (!record)
        return;
    const auto text = [](std::optional<double> value) {
        return value ? formatDecimal(*value) : QString();
    };
    m_state->weight->setText(text(record->values().value(BodyMetric::weight)));
    m_state->height->setText(text(record->values().value(BodyMetric::height)));
    m_state->bodyFat->setText(text(record->bodyFat()));
    clearResult();
}

} // namespace veltram

#include "energy/energy_forms.h"

#include "data/numbers.h"
#include "energy/energy_diary.h"
#include "engine/ui/alert_dialog.h"
#include "engine/ui/buttons.h"
#include "engine/ui/chip.h"
#include "engine/ui/dialog_route.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "widgets/option_field.h"
#include "widgets/scrolling_form.h"

#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace veltram {
namespace {

using namespace engine;

/// The content width of every form; the dialog adds its insets.
constexpr int formWidth = 384;
constexpr int dialogWidth = formWidth + 48;

/// A form's column: as wide as every form, where the window leaves the room.
class FormColumn : public Column {
public:
    using Column::Column;

protected:
    int naturalWidth() const override { return formWidth; }
};

QString decimalText(std::optional<double> value) {
    return value ? formatDecimal(*value) : QString();
}

TextStyle hintStyle() {
    return textTheme().bodySmall.withColor(colorScheme().onSurfaceVariant);
}

TextField* numberField(const QString& label, const QString& key, const QString& unit,
                       const QString& text, std::function<QString(const QString&)> validator,
                       bool decimals, std::function<void()> onSubmitted = {}) {
    auto* suffix = new Text(unit, textTheme().bodyLarge.withColor(colorScheme().onSurfaceVariant));
    auto* field = new TextField({.label = label,
                                 .text = text,
                                 .suffix = suffix,
                                 .validator = std::move(validator),
                                 .onSubmitted = std::move(onSubmitted)});
    field->setObjectName(key);
    field->editor()->setInputMethodHints(decimals ? Qt::ImhFormattedNumbersOnly
                                                  : Qt::ImhDigitsOnly);
    return field;
}

bool hasIntensity(EnergyActivityKind kind) {
    return met(kind, EnergyIntensity::light) != met(kind, EnergyIntensity::vigorous);
}

std::vector<EnergyActivityKind> allKinds() {
    std::vector<EnergyActivityKind> kinds;
    for (int index = 0; index < int(EnumNames<EnergyActivityKind>::members.size()); ++index)
        kinds.push_back(EnergyActivityKind(index));
    return kinds;
}

class EnergyActivityForm : public FormColumn {
public:
    EnergyActivityForm(std::optional<EnergyActivity> activity,
                       std::optional<EnergyActivityKind> fixedKind, bool showsJournalWorkouts,
                       std::optional<QString> workoutTitle)
        : FormColumn({}, {.spacing = 12}), m_showsJournalWorkouts(showsJournalWorkouts),
          m_workout(workoutTitle.has_value()),
          m_kind(fixedKind.value_or(activity ? activity->kind() : EnergyActivityKind::walking)),
          m_intensity(activity ? activity->intensity() : EnergyIntensity::moderate) {
        setObjectName("energyActivityForm");
        if (workoutTitle) {
            auto* title = new Text(*workoutTitle, textTheme().titleSmall);
            title->setObjectName("energyActivityWorkout");
            add(title);
        } else if (!fixedKind) {
            auto* kind = new OptionField<EnergyActivityKind>(
                {.label = "Занятие",
                 .value = m_kind,
                 .options = allKinds(),
                 .optionLabel = [](const EnergyActivityKind& each) { return label(each); },
                 .onChanged =
                     [this](const EnergyActivityKind& chosen) {
                         m_kind = chosen;
                         refresh();
                     }});
            kind->setObjectName("energyActivityKind");
            add(kind);
        }
        m_minutes = numberField(
            "Время", "energyActivityMinutes", "мин",
            activity ? QString::number(activity->minutes()) : QString(),
            [](const QString& text) {
                const std::optional<qint64> minutes = parsePositiveInteger(text);
                return energyBoundsMessage(minutes ? std::optional(double(*minutes)) : std::nullopt,
                                           1, 1440);
            },
            false);
        add(m_minutes);
        m_chips = new Wrap({}, {.spacing = 8, .runSpacing = 8});
        add(m_chips);
        m_intensityField = new OptionField<EnergyIntensity>(
            {.label = "Интенсивность",
             .value = m_intensity,
             .options = {EnergyIntensity::light, EnergyIntensity::moderate,
                         EnergyIntensity::vigorous},
             .optionLabel = [](const EnergyIntensity& each) { return label(each); },
             .onChanged = [this](const EnergyIntensity& chosen) { m_intensity = chosen; }});
        m_intensityField->setObjectName("energyActivityIntensity");
        add(m_intensityField);
        m_hint = new Text({}, hintStyle());
        m_hint->setObjectName("energyActivityHint");
        add(m_hint);
        refresh();
    }

    EnergyActivity result() const {
        return EnergyActivity({.kind = m_kind,
                               .minutes = parsePositiveInteger(m_minutes->text()).value_or(0),
                               .intensity = m_intensity});
    }

private:
    void refresh() {
        m_chips->clear();
        const bool sleep = m_kind == EnergyActivityKind::sleep;
        const std::array<qint64, 4> choices = sleep ? std::array<qint64, 4>{360, 420, 480, 540}
                                                    : std::array<qint64, 4>{15, 30, 45, 60};
        for (const qint64 minutes : choices) {
            auto* chip = new Chip(
                {.label = energyMinutesLabel(minutes),
                 .onTap = [this, minutes] { m_minutes->setText(QString::number(minutes)); },
                 .showCheckmark = false});
            chip->setObjectName("energyActivityChoice:" + QString::number(minutes));
            m_chips->add(chip);
        }
        m_intensityField->setVisible(hasIntensity(m_kind));
        if (m_kind != EnergyActivityKind::strength) {
            m_hint->hide();
        } else {
            m_hint->setText(
                m_workout || !m_showsJournalWorkouts
                    ? "Укажите время занятия вместе с паузами между подходами. Выберите "
                      "интенсивность всего занятия."
                    : "Тренировки из дневника уже учтены. Здесь можно добавить "
                      "отдельное занятие. Время указывайте вместе с паузами между "
                      "подходами.");
            m_hint->show();
        }
    }

    bool m_showsJournalWorkouts;
    bool m_workout;
    EnergyActivityKind m_kind;
    EnergyIntensity m_intensity;
    TextField* m_minutes;
    Wrap* m_chips;
    OptionField<EnergyIntensity>* m_intensityField;
    Text* m_hint;
};

template <typename T>
Button* cancelButton(const TypedRoute<T>& route) {
    auto* cancel = new TextButton("Отмена", [route] {
        if (route.get())
            route->close();
    });
    cancel->setObjectName("energyFormCancel");
    return cancel;
}

} // namespace

Task<std::optional<EnergyActivity>> editEnergyActivity(const QWidget* context,
                                                       std::optional<EnergyActivity> activity,
                                                       std::optional<EnergyActivityKind> fixedKind,
                                                       bool showsJournalWorkouts,
                                                       std::optional<QString> workoutTitle) {
    QString title = workoutTitle ? "Время и интенсивность"
                    : fixedKind == EnergyActivityKind::sleep ? "Записать сон"
                    : !activity                              ? "Добавить занятие"
                                                             : "Изменить занятие";
    const TypedRoute<EnergyActivity> dialog =
        showDialog<EnergyActivity>(context, [=](const TypedRoute<EnergyActivity>& route) {
            auto* form =
                new EnergyActivityForm(activity, fixedKind, showsJournalWorkouts, workoutTitle);
            auto* save = new FilledButton("Сохранить", [route, form] {
                if (validateScrollingForm(form))
                    route.close(form->result());
            });
            save->setObjectName("energyFormSave");
            return new AlertDialog({.title = title,
                                    .content = form,
                                    .actions = {cancelButton(route), save},
                                    .maxWidth = dialogWidth});
        });
    co_return co_await dialog.result();
}

Task<std::optional<EnergyNumberResult>> editEnergyNumber(const QWidget* context,
                                                         EnergyNumberForm form) {
    const TypedRoute<EnergyNumberResult> dialog = showDialog<EnergyNumberResult>(
        context, [form](const TypedRoute<EnergyNumberResult>& route) {
            auto* content =
                new FormColumn({new Text(form.help, textTheme().bodyMedium)}, {.spacing = 12});
            content->setObjectName("energyNumberForm");
            const auto read = [decimals = form.decimals](const QString& text) {
                return readEnergyNumber(text, decimals);
            };
            TextField* number = numberField(
                form.label, form.fieldKey, form.unit, decimalText(form.initial),
                [read, min = form.min, max = form.max](const QString& text) {
                    return energyBoundsMessage(read(text), min, max);
                },
                form.decimals);
            content->add(number);
            const QPointer<TextField> shown(number);
            const auto finish = [route, content, read, shown] {
                if (shown && validateScrollingForm(content))
                    route.close(EnergyNumberResult{read(shown->text())});
            };
            QObject::connect(number->editor(), &QLineEdit::returnPressed, number, finish);
            // The one field takes the keyboard as the dialog opens.
            QTimer::singleShot(0, number->editor(), [editor = number->editor()] {
                editor->setFocus(Qt::OtherFocusReason);
                editor->selectAll();
            });
            auto* saveButton = new FilledButton("Сохранить", finish);
            saveButton->setObjectName("energyFormSave");
            std::vector<QWidget*> actions;
            if (form.initial) {
                auto* clear = new TextButton(
                    "Очистить", [route] { route.close(EnergyNumberResult{std::nullopt}); });
                clear->setObjectName("energyFormClear");
                actions.push_back(clear);
            }
            actions.push_back(cancelButton(route));
            actions.push_back(saveButton);
            return new AlertDialog({.title = form.title,
                                    .content = content,
                                    .actions = actions,
                                    .maxWidth = dialogWidth});
        });
    co_return co_await dialog.result();
}

Task<std::optional<EnergyProfile>> editEnergyProfile(const QWidget* context,
                                                     std::optional<double> measuredHeight,
                                                     std::optional<NutritionSex> measuredSex,
                                                     std::optional<double> measuredWeight,
                                                     std::optional<EnergyProfile> initial) {
    const TypedRoute<EnergyProfile> dialog =
        showDialog<EnergyProfile>(context, [=](const TypedRoute<EnergyProfile>& route) {
            auto* content = new FormColumn({}, {.spacing = 12});
            content->setObjectName("energyProfileForm");
            auto* sex = new OptionField<NutritionSex>(
                {.label = "Пол для формулы",
                 .value = initial ? std::optional(initial->sex()) : measuredSex,
                 .options = {NutritionSex::male, NutritionSex::female},
                 .optionLabel = [](const NutritionSex& each) { return label(each); },
                 .onChanged = [](const NutritionSex&) {},
                 .validator =
                     [](const std::optional<NutritionSex>& value) {
                         return value ? QString() : QString("Выберите пол");
                     }});
            sex->setObjectName("energyProfileSex");
            content->add(sex);
            auto* age = numberField(
                "Возраст", "energyProfileAge", "лет",
                initial ? QString::number(initial->ageYears()) : QString(),
                [](const QString& text) {
                    const std::optional<qint64> years = parsePositiveInteger(text);
                    return energyBoundsMessage(years ? std::optional(double(*years)) : std::nullopt,
                                               18, 100);
                },
                false);
            content->add(age);
            auto* height = numberField(
                "Рост", "energyProfileHeight", "см",
                decimalText(initial ? std::optional(initial->heightCm()) : measuredHeight),
                [](const QString& text) {
                    return energyBoundsMessage(parsePositiveDecimal(text), 120, 230);
                },
                true);
            content->add(height);
            auto* weight = numberField(
                "Резервный вес", "energyProfileWeight", "кг",
                decimalText(initial ? initial->weightKg() : std::nullopt),
                [](const QString& text) {
                    if (text.trimmed().isEmpty())
                        return QString();
                    return energyBoundsMessage(parsePositiveDecimal(text), 30, 350);
                },
                true);
            content->add(weight);
            auto* hint = new Text(
                measuredWeight ? "В замерах записано " + formatDecimal(*measuredWeight)
                                     + " кг. Резервный вес нужен для дней без замеров."
                               : QString("Введите вес здесь, если у вас пока нет замеров. Вес "
                                         "можно также указать для отдельного дня."),
                hintStyle());
            hint->setObjectName("energyProfileHint");
            content->add(hint);
            auto* save = new FilledButton("Сохранить", [route, content, sex, age, height, weight] {
                if (!validateScrollingForm(content))
                    return;
                const QString weightText = weight->text().trimmed();
                route.close(EnergyProfile(
                    {.sex = *sex->value(),
                     .ageYears = parsePositiveInteger(age->text()).value_or(0),
                     .heightCm = parsePositiveDecimal(height->text()).value_or(0),
                     .weightKg =
                         weightText.isEmpty() ? std::nullopt : parsePositiveDecimal(weightText)}));
            });
            save->setObjectName("energyFormSave");
            return new AlertDialog({.title = "Данные для оценки расхода",
                                    .content = content,
                                    .actions = {cancelButton(route), save},
                                    .maxWidth = dialogWidth});
        });
    co_return co_await dialog.result();
}

} // namespace veltram

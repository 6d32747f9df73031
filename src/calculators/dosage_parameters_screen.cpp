#include "calculators/dosage_parameters_screen.h"

#include "data/numbers.h"
#include "engine/ui/buttons.h"
#include "engine/ui/card.h"
#include "engine/ui/text_field.h"
#include "engine/ui/window_width.h"
#include "widgets/illustrated_icon/illustrated_icon.h"
#include "widgets/option_field.h"
#include "widgets/page_layout.h"
#include "widgets/personal_data_share.h"
#include "widgets/scrolling_form.h"

#include <QLineEdit>

namespace veltram {
namespace {

using namespace engine;

const QString experienceCaption = "Стаж приёма фармакологии";

QString checkBodyMass(const QString& text) {
    return parsePositiveDecimal(text) ? QString() : "Введите число больше нуля";
}

} // namespace

DosageParametersScreen::DosageParametersScreen()
    : ToolPage("Дозировки"), m_confirmation(new Column({}, {.spacing = 14})) {
    setObjectName("dosageParametersScreen");
    m_bodyMass = new TextField({
        .label = "Масса тела",
        .suffix = new Text("кг", textTheme().bodyLarge.withColor(colorScheme().onSurfaceVariant)),
        .validator = checkBodyMass,
        .onChanged =
            [this](const QString&) {
                m_bodyMass->validate();
                clearResult();
            },
    });
    m_bodyMass->setObjectName("bodyMass");
    m_bodyMass->editor()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);

    auto* experience = new OptionField<QString>({
        .label = "Выберите стаж",
        .options = {"0", "1 год", "Больше 3 лет"},
        .optionLabel = [](const QString& option) { return option; },
        .onChanged =
            [this](const QString& option) {
                m_experience = option;
                clearResult();
                findChild<FormField*>("experience")->validate();
            },
        .validator =
            [](const std::optional<QString>& value) {
                return value ? QString() : "Выберите один из вариантов";
            },
    });
    experience->setObjectName("experience");
    experience->setAccessibleName(experienceCaption);

    auto* check = new FilledButton(Icons::check, "Проверить параметры", [this] { checkInputs(); });
    check->setObjectName("dosageCheck");
    auto* button = new Stretchable(check);
    m_confirmation->hide();
    m_confirmation->setObjectName("dosageConfirmation");

    m_form = new Column({m_bodyMass, gap(18), new Text(experienceCaption, textTheme().titleSmall),
                         gap(8), experience, gap(20), button, m_confirmation});
    m_form->setObjectName("dosageForm");

    auto* badge = new StatusBadge("В разработке", Icons::info);
    auto* heading = new PageHeading("Расчёт дозировок",
                                    "Доступна только проверка заполнения формы. Приложение не "
                                    "рассчитывает и не назначает дозы.",
                                    badge);
    setBody(new PageLayout(new Column({heading, gap(24), new SurfaceCard(m_form)}), 760,
                           Qt::AlignHCenter));
    watchWindowWidth(this, [button](int width) { button->setStretched(width < 600); });
}

void DosageParametersScreen::checkInputs() {
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    m_confirmed = validateScrollingForm(m_form);
    showConfirmation();
}

void DosageParametersScreen::clearResult() {
    if (!std::exchange(m_confirmed, false))
        return;
    showConfirmation();
}

void DosageParametersScreen::showConfirmation() {
    m_confirmation->clear();
    m_confirmation->setVisible(m_confirmed);
    if (!m_confirmed)
        return;
    const QColor accent =
        colorScheme().tertiary.isValid() ? colorScheme().tertiary : colorScheme().secondary;
    auto* done = new Text("Параметры заполнены. Формула ещё не задана");
    done->setObjectName("dosageConfirmed");
    auto* share = new OutlinedButton(new IllustratedIcon(Glyph::send, 18), "Поделиться параметрами",
                                     [this] { shareInputs(); });
    share->setObjectName("dosageShare");
    m_confirmation->add(gap(6));
    m_confirmation->add(new Divider);
    m_confirmation->add(new Row({new Icon(Icons::check, 22, accent), gap(10), expanded(done)}));
    m_confirmation->add(new Row({share, spacer()}));
}

void DosageParametersScreen::shareInputs() {
    const auto mass = parsePositiveDecimal(m_bodyMass->text());
    if (!m_confirmed || !mass || !m_experience)
        return;
    const QString block = "Масса тела — " + formatDecimal(*mass) + " кг\n" + experienceCaption
                          + " — " + *m_experience;
    spawn(showPersonalDataShare(this, {block}, "Параметры для расчёта дозировок"));
}

} // namespace veltram

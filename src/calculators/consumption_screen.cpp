#include "calculators/consumption_screen.h"

#include "data/numbers.h"
#include "engine/runtime/errors.h"
#include "engine/ui/accessibility.h"
#include "engine/ui/buttons.h"
#include "engine/ui/frame_scheduler.h"
#include "engine/ui/text_field.h"
#include "engine/ui/text_scaler.h"
#include "engine/ui/window_width.h"
#include "widgets/illustrated_icon/illustrated_icon.h"
#include "widgets/option_field.h"
#include "widgets/page_layout.h"
#include "widgets/personal_data_share.h"
#include "widgets/scrolling_form.h"

#include <QLineEdit>

#include <numeric>

namespace veltram {
namespace {

using namespace engine;

constexpr std::array concentrations = {1.0,   2.0,   5.0,   10.0,  20.0,  25.0,
                                       40.0,  50.0,  75.0,  100.0, 125.0, 150.0,
                                       200.0, 250.0, 300.0, 350.0, 400.0, 500.0};
constexpr std::array vialVolumes = {1.0, 5.0, 10.0, 20.0, 30.0};

std::vector<const FrequencyOption*> offeredFrequencies() {
    std::vector<const FrequencyOption*> offered;
    for (const FrequencyOption& option : frequencyOptions)
        if (!option.weekday)
            offered.push_back(&option);
    return offered;
}

/// A small caption over a value in large type.
QWidget* value(const QString& caption, const QString& text, const QColor& color) {
    auto* shown = new Text(text, textTheme().headlineSmall.withColor(color));
    shown->setAccessibleName(caption + ": " + text);
    return new Column(
        {new Text(caption, textTheme().labelMedium.withColor(colorScheme().onSurfaceVariant)),
         shown},
        {.spacing = 4});
}

int valueColumns(int width) {
    const qreal scale = textScaler().factor();
    return width >= 640 * scale ? 4 : width >= 268 * scale ? 2 : 1;
}

} // namespace

ConsumptionScreen::ConsumptionScreen()
    : ToolPage("Расход препарата"), m_frequency(frequencyOption(u"7d")),
      m_headingGap(verticalGap(24)), m_formHeadingGap(verticalGap(20)),
      m_resultContent(new Column({}, {.spacing = 14})) {
    setObjectName("consumptionScreen");
    m_resultCard = new SurfaceCard(m_resultContent);
    m_resultCard->setObjectName("consumptionResult");
    m_resultCard->hide();
    auto* heading =
        new PageHeading("Рассчитайте запас",
                        "Для жидкого препарата возьмите концентрацию и объём флакона с упаковки.");
    auto* content =
        new Column({heading, m_headingGap, new SurfaceCard(buildForm()), gap(16), m_resultCard});
    setBody(new PageLayout(content, 880, Qt::AlignHCenter));
    watchWindowWidth(this, [this](int width) { adaptTo(width); });
}

QWidget* ConsumptionScreen::buildForm() {
    m_dose = new TextField({
        .label = "Разовая доза, мг",
        .labelAbove = true,
        .validator = [](const QString& text) { return positiveDecimalError(text); },
        .onChanged =
            [this](const QString&) {
                m_dose->validate();
                change([] {});
            },
    });
    m_dose->setObjectName("doseMg");
    m_dose->editor()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);

    auto* frequency = new OptionField<const FrequencyOption*>({
        .label = "Частота введений",
        .value = m_frequency,
        .options = offeredFrequencies(),
        .optionLabel = [](const FrequencyOption* option) { return option->label; },
        .onChanged =
            [this](const FrequencyOption* option) { change([&] { m_frequency = option; }); },
    });
    frequency->setObjectName("consumptionFrequency");

    std::vector<int> weeks(52);
    std::iota(weeks.begin(), weeks.end(), 1);
    auto* duration = new OptionField<int>({
        .label = "Длительность, недель",
        .value = m_weeks,
        .options = weeks,
        .optionLabel = [](int count) { return QString::number(count); },
        .onChanged = [this](int count) { change([&] { m_weeks = count; }); },
    });
    duration->setObjectName("durationWeeks");

    auto* concentration = new OptionField<double>({
        .label = "Концентрация, мг/мл",
        .value = m_concentration,
        .options = {concentrations.begin(), concentrations.end()},
        .optionLabel = [](double mg) { return formatDecimal(mg); },
        .onChanged = [this](double mg) { change([&] { m_concentration = mg; }); },
    });
    concentration->setObjectName("concentrationMgPerMl");

    auto* volume = new OptionField<double>({
        .label = "Объём флакона, мл",
        .value = m_vialVolume,
        .options = {vialVolumes.begin(), vialVolumes.end()},
        .optionLabel = [](double ml) { return formatDecimal(ml); },
        .onChanged = [this](double ml) { change([&] { m_vialVolume = ml; }); },
    });
    volume->setObjectName("vialVolumeMl");

    auto* button = new FilledButton(new IllustratedIcon(Glyph::calculator, 18), "Рассчитать расход",
                                    [this] { calculate(); });
    button->setObjectName("consumptionCalculate");
    m_button = new Stretchable(button);

    auto* title = new Text("Ваша схема", textTheme().titleLarge);
    title->markAsHeading();
    auto* note = new Text("Первое введение — в день 1, далее учитываются только введения внутри "
                          "выбранного числа недель",
                          textTheme().bodySmall.withColor(colorScheme().onSurfaceVariant));
    auto* form = new Column({title, m_formHeadingGap,
                             new FieldGrid({m_dose, frequency, duration, concentration, volume}),
                             gap(14), note, gap(18), m_button});
    form->setObjectName("consumptionForm");
    return form;
}

void ConsumptionScreen::adaptTo(int windowWidth) {
    const bool narrow = windowWidth < 600;
    m_headingGap->setFixedHeight(narrow ? 14 : 24);
    m_formHeadingGap->setFixedHeight(narrow ? 14 : 20);
    m_button->setStretched(narrow);
}

void ConsumptionScreen::calculate() {
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    if (!validateScrollingForm(findChild<QWidget*>("consumptionForm")))
        return;
    try {
        m_result = calculateConsumption({.singleDoseMg = *parsePositiveDecimal(m_dose->text()),
                                         .intervalDays = m_frequency->intervalDays,
                                         .durationDays = qint64(m_weeks) * 7,
                                         .concentrationMgPerMl = m_concentration,
                                         .vialVolumeMl = m_vialVolume});
        m_error.clear();
    } catch (const ArgumentError&) {
        m_result.reset();
        m_error = "Проверьте значения — они слишком велики для расчёта";
    }
    showResult();
    afterNextFrame(this, [this] {
        if (m_resultCard->isVisible())
            scrollIntoView(m_resultCard, 0.05, 300);
    });
}

void ConsumptionScreen::change(const std::function<void()>& step) {
    step();
    if (!m_result && m_error.isEmpty())
        return;
    m_result.reset();
    m_error.clear();
    showResult();
}

void ConsumptionScreen::showResult() {
    m_resultContent->clear();
    m_resultCard->setVisible(m_result || !m_error.isEmpty());
    if (!m_resultCard->isVisibleTo(this))
        return;
    auto* heading = new Text("Ваш расчёт", textTheme().titleLarge);
    heading->markAsHeading();
    m_resultContent->add(heading);
    if (!m_result) {
        auto* error = new Text(m_error, textTheme().bodyMedium.withColor(colorScheme().error));
        error->setObjectName("consumptionError");
        error->markAsLive();
        m_resultContent->add(error);
        return;
    }
    const ConsumptionResult& result = *m_result;
    auto* values = new ValueGrid(valueColumns, 12, 16);
    values->setObjectName("consumptionValues");
    const QColor plain = colorScheme().onSurface;
    values->add(
        value("Количество флаконов", QString::number(result.vials) + " шт", colorScheme().primary));
    values->add(value("Число введений", QString::number(result.administrations), plain));
    values->add(value("Общий расход в мг", formatDecimal(result.totalMg) + " мг", plain));
    values->add(value("Общий расход в мл", formatDecimal(result.totalMl) + " мл", plain));
    m_resultContent->add(values);
    // The four values are read out together, as they appear and whenever they change.
    announce(values, QStringList{"Количество флаконов " + QString::number(result.vials) + " шт",
                                 "Число введений " + QString::number(result.administrations),
                                 "Общий расход в мг " + formatDecimal(result.totalMg) + " мг",
                                 "Общий расход в мл " + formatDecimal(result.totalMl) + " мл"}
                         .join(". "));

    auto* share =
        new OutlinedButton(Icons::share, "Поделиться расчётом", [this] { shareResult(); });
    share->setObjectName("consumptionShare");
    m_resultContent->add(new Row({share, spacer()}));
    m_resultContent->add(new Text(
        "Флаконы округляются вверх — потери при наборе и остатки одноразовых ампул не учитываются",
        textTheme().bodySmall.withColor(colorScheme().onSurfaceVariant)));
}

void ConsumptionScreen::shareResult() {
    if (!m_result)
        return;
    const ConsumptionResult& result = *m_result;
    const QString outcome = QStringList{"Введений — " + QString::number(result.administrations),
                                        "Общий расход — " + formatDecimal(result.totalMg) + " мг · "
                                            + formatDecimal(result.totalMl) + " мл",
                                        "Флаконов — " + QString::number(result.vials) + " шт"}
                                .join(u'\n');
    const QString inputs =
        QStringList{"Исходные данные",
                    "Разовая доза — " + formatDecimal(*parsePositiveDecimal(m_dose->text()))
                        + " мг",
                    "Частота — " + m_frequency->label,
                    "Длительность, недель — " + QString::number(m_weeks),
                    "Концентрация — " + formatDecimal(m_concentration) + " мг/мл",
                    "Объём флакона — " + formatDecimal(m_vialVolume) + " мл"}
            .join(u'\n');
    spawn(showPersonalDataShare(this, {outcome, inputs}, "Расход препарата"));
}

} // namespace veltram

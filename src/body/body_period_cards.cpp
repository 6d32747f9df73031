/*
 * Builds the training card and the energy card of a period as widget trees, filled once from data
 * that arrives already computed. Small helpers make the captions, figures and headings, and
 * trainingContent and energyContent stack them into a column. The order of tests in those two
 * decides what is shown, since missing or partial data ends or shortens the column. Colours and
 * text styles are read from the theme while the widgets are built. Afterwards the code here
 * changes only the details section, which opens and closes. Object names serve as keys to single
 * widgets, so several are kept the same across alternative texts.
 */
#include "body/body_period_cards.h"

#include "data/numbers.h"
#include "engine/ui/accessibility.h"
#include "engine/ui/card.h"
#include "engine/ui/icons.h"
#include "engine/ui/progress_indicator.h"
#include "engine/ui/tappable.h"
#include "engine/ui/text.h"
#include "widgets/breaking_row.h"
#include "widgets/illustrated_icon/illustrated_icon.h"
#include "workouts/workout_format.h"

#include <cmath>

namespace veltram {
namespace {

using namespace engine;

// A scheme may leave its tertiary colour unset, which QColor reports as invalid. With the
// secondary colour in its place, change() shows growth and decline in the same colour.
QColor tertiaryOrSecondary() {
    const ColorScheme& scheme = colorScheme();
    return scheme.tertiary.isValid() ? scheme.tertiary : scheme.secondary;
}

TextStyle noteStyle() {
    return textTheme().bodySmall.withColor(colorScheme().onSurfaceVariant);
}

Text* note(const QString& text, const QString& key = {}) {
    auto* shown = new Text(text, noteStyle());
    if (!key.isEmpty())
        shown->setObjectName(key);
    return shown;
}

Text* line(const QString& text, const QString& key = {}) {
    auto* shown = new Text(text, textTheme().bodyMedium);
    if (!key.isEmpty())
        shown->setObjectName(key);
    return shown;
}

QWidget* header(Glyph glyph, const QColor& color, const QString& title) {
    auto* heading = new Text(title, textTheme().titleMedium);
    heading->markAsHeading();
    return new Row({new IllustratedIcon(glyph, 20, color), expanded(heading)}, {.spacing = 10});
}

/// The percent of a change, in the tertiary colour when it grew.
Text* change(double percent, const QString& key) {
    // Only a percent above 0 counts as growth; exactly 0 takes the secondary colour, as a decline
    // does.
    auto* shown = new Text(BodyTraining::percentLabel(percent),
                           textTheme().labelLarge.withTabularFigures().withColor(
                               percent > 0 ? tertiaryOrSecondary() : colorScheme().secondary));
    shown->setObjectName(key);
    return shown;
}

/// A small caption over a large value, and the change after it.
QWidget* figure(const QString& caption, const QString& value, Text* trailing, const QString& key) {
    // The key names the value and not the caption, so a lookup by it finds the text that varies
    // with the data.
    auto* shown = new Text(value, textTheme().titleLarge.withTabularFigures());
    shown->setObjectName(key);
    Row* values = new Row({shown}, {.spacing = 8});
    // The change may be null: the tonnage has none, nor have the sets when there is no percent for
    // them.
    if (trailing)
        values->add(trailing);
    return new Column({note(caption), values}, {.spacing = 2});
}

QString wholeKcal(double kcal) {
    // Adding 0.0 turns a negative zero into a plain one: -0.3 rounds to -0.0, and -0.0 + 0.0 is
    // 0.0, so no minus sign can reach the text.
    return formatDecimal(std::round(kcal) + 0.0);
}

QString kg(double value) {
    return workoutNumber(value) + " кг";
}

/// Shows the content below the heading only once it is opened.
class Expandable : public Column {
public:
    // The content and the chevron are members because toggle() changes them later. The chevron
    // must exist before the heading is built, as it becomes part of the heading's row; the
    // initialiser list sees to that.
    Expandable(const QString& title, QWidget* content)
        : Column({}, {.spacing = 8}), m_content(content),
          m_chevron(new Icon(Icons::chevronDown, 20, colorScheme().onSurfaceVariant)) {
        auto* heading =
            new Tappable([this] { toggle(); },
                         new Row({expanded(new Text(title, textTheme().titleSmall)), m_chevron},
                                 {.spacing = 8, .padding = {0, 8, 0, 8}}));
        heading->setObjectName("body-training-details");
        heading->setAccessibleName(title);
        heading->setSurface({.radius = 8});
        add(heading);
        // Hidden from the start, in keeping with the downward chevron, so the first tap opens the
        // section.
        m_content->hide();
        add(m_content);
    }

private:
    void toggle() {
        // isHidden tells whether this widget itself was hidden, while isVisible would also be
        // false whenever a parent is not on screen. The next line reads the state after the
        // change, so the two must stay in this order: the chevron points up once the content is
        // open.
        m_content->setVisible(m_content->isHidden());
        m_chevron->setIcon(m_content->isHidden() ? Icons::chevronDown : Icons::chevronUp);
    }

    QWidget* m_content;
    Icon* m_chevron;
};

QWidget* strengthDetails(const BodyTraining& training) {
    auto* details = new Column({}, {.spacing = 8});
    details->add(note("В каждом периоде берём лучший расчётный вес на один повтор для каждого "
                      "общего упражнения. Затем считаем среднее изменение в процентах, давая всем "
                      "упражнениям одинаковый вес"));
    details->add(note("Учитываем рабочие подходы на 1–10 повторов с одинаковым способом учёта "
                      "веса. Упражнения с собственным весом входят только в подходы и тоннаж"));
    // Numbers the pairs in the order they are given, from 0, so the keys of a name and of its
    // change match and stay distinct even if two exercises share a name.
    qsizetype index = 0;
    for (const BodyStrengthPair& pair : training.pairs()) {
        details->add(new Divider);
        auto* name = new Text(pair.name, textTheme().titleSmall);
        name->setObjectName("bodyTrainingPair:" + QString::number(index));
        details->add(name);
        details->add(
            note(pair.kind == LoadKind::dumbbellPair ? "Вес одной гантели" : "Общий вес снаряда"));
        details->add(
            new Row({expanded(line(BodyTraining::estimateLabel(pair.before) + " → "
                                   + BodyTraining::estimateLabel(pair.after) + " кг")),
                     change(pair.percent, "bodyTrainingPairChange:" + QString::number(index))},
                    {.spacing = 8}));
        ++index;
    }
    details->add(new Divider);
    const BodyTrainingLoad& current = training.current();
    const BodyTrainingLoad& previous = training.previous();
    // Both outcomes carry the same key, so a lookup finds either the two tonnages or the reason
    // why they are not compared.
    details->add(
        training.comparableKg()
            ? line("Тоннаж · " + workoutNumber(previous.tonnage) + " → " + kg(current.tonnage),
                   "bodyTrainingTonnageChange")
            : note("Для сравнения тоннажа нужен вес тела в обоих периодах",
                   "bodyTrainingTonnageChange"));
    return details;
}

QWidget* trainingContent(const BodyTraining& training) {
    auto* column = new Column({}, {.spacing = 12});
    column->add(header(Glyph::dumbbell, colorScheme().primary, "Тренировки"));
    // The warning goes above the figures and does not end the card: what could be read is still
    // shown, and the comparison is left out further down.
    if (training.partial()) {
        column->add(
            new Text("Часть записей недоступна, показаны только прочитанные данные без сравнения",
                     textTheme().bodyMedium.withColor(colorScheme().primary)));
    }
    const BodyTrainingLoad& current = training.current();
    const BodyTrainingLoad& previous = training.previous();
    // Without sets in the current period the card ends here, whatever the previous one held. A
    // warning about partial data, added above, stays.
    if (current.sets == 0) {
        column->add(line("За выбранные дни нет записанных рабочих подходов", "bodyTrainingEmpty"));
        return column;
    }
    column->add(line("Занятий с рабочими подходами — " + QString::number(current.sessions),
                     "bodyTrainingSessions"));
    // One optional decides both the text and the percent beside it: with a value the sets read
    // like "12 → 15" and the change follows, without one only the current count stands there.
    const std::optional<double> volume = training.volumePercent();
    const QString sets =
        volume ? QString::number(previous.sets) + " → " + QString::number(current.sets)
               : QString::number(current.sets);
    column->add(new BreakingRow(
        {{figure("Рабочие подходы", sets,
                 volume ? change(*volume, "bodyTrainingSetsChange") : nullptr, "bodyTrainingSets"),
          1},
         {figure(current.missingBodyWeight ? "Известный тоннаж" : "Тоннаж", kg(current.tonnage),
                 nullptr, "bodyTrainingTonnage"),
          1}},
        {.breakAt = 280, .spacing = 16, .stackedSpacing = 12}));
    if (current.missingBodyWeight)
        column->add(note("В подходах без указанного веса тела учтено только отягощение"));
    // Leaving before the divider drops the whole comparison, details included, as the warning at
    // the top announces.
    if (training.partial())
        return column;

    column->add(new Divider);
    const QString previousLabel = training.period().previous().label();
    // The heading of the comparison and this request for more data share a key, so exactly one of
    // them is present on a card that gets this far.
    if (!training.comparable()) {
        column->add(note("Для сравнения нужны рабочие подходы за " + previousLabel,
                         "bodyTrainingComparison"));
        return column;
    }
    column->add(note("Сравнение с периодом " + previousLabel, "bodyTrainingComparison"));
    const std::optional<double> strength = training.strengthPercent();
    if (strength) {
        column->add(
            new Row({expanded(line("Сила по 1ПМ")), change(*strength, "bodyTrainingStrength")},
                    {.spacing = 8}));
    } else {
        column->add(line("Для оценки силы пока нет общих упражнений с расчётом 1ПМ",
                         "bodyTrainingStrength"));
    }
    // The details are offered even without a strength figure, since they also explain the method
    // and compare the tonnage. The title then asks how strength is counted instead of giving a
    // number of shared exercises.
    column->add(new Expandable(strength ? "Общие упражнения · "
                                              + QString::number(training.matchedExercises())
                                        : "Как считаем силу",
                               strengthDetails(training)));
    return column;
}

/// A text button with a chevron at its end.
Tappable* openButton(const QString& label, std::function<void()> action) {
    auto* button = new Tappable(
        [action = std::move(action)] {
            // Calling an empty std::function throws, so a button without an action simply does
            // nothing when tapped.
            if (action)
                action();
        },
        new Row({new Text(label, textTheme().labelLarge.withColor(colorScheme().primary)),
                 new Icon(Icons::chevronRight, 18, colorScheme().primary)},
                {.spacing = 4, .padding = {12, 8, 8, 8}}));
    button->setAccessibleName(label);
    button->setSurface({.radius = 20});
    button->setObjectName("bodyEnergyOpen");
    return button;
}

QWidget* energyContent(const BodyEnergy& energy, std::function<void()> onEnergy) {
    auto* column = new Column({}, {.spacing = 10});
    column->add(new Row({expanded(header(Glyph::nutrition, tertiaryOrSecondary(), "Питание")),
                         openButton("Энергия за день", std::move(onEnergy))},
                        {.spacing = 8}));
    const QString days = QString::number(energy.days());
    // The mean governs the whole block: without it there is no count of complete days, no bar and
    // no comparison with the previous period.
    if (const std::optional<double> mean = energy.meanKcal()) {
        auto* value =
            new Text(wholeKcal(*mean) + " ккал", textTheme().headlineSmall.withTabularFigures());
        value->setObjectName("bodyEnergyMean");
        column->add(value);
        column->add(note("Среднее потребление за день"));
        column->add(line("Завершённые дни с питанием · " + QString::number(energy.completeDays())
                             + " из " + days,
                         "bodyEnergyDays"));
        // Without the test an empty period would divide 0 by 0 and hand the bar a NaN. The casts
        // keep the fraction: 5 of 7 days is about 0.71, where whole numbers would give 0.
        auto* bar = new LinearProgressIndicator(
            energy.days() > 0 ? double(energy.completeDays()) / double(energy.days()) : 0.0, 6);
        // The bar repeats the count given in words just above, so nothing is lost by hiding it
        // from assistive tools and keeping it out of the keyboard order.
        setAccessibilityHidden(bar);
        bar->setFocusPolicy(Qt::NoFocus);
        bar->setObjectName("bodyEnergyBar");
        column->add(bar);
        // The previous mean is shown only along with a change label. Its complete days are counted
        // against the same number of days as the current ones.
        if (const std::optional<QString> label = energy.changeLabel()) {
            auto* shown = new Text(*label, textTheme().labelLarge.withTabularFigures());
            shown->setObjectName("bodyEnergyChange");
            column->add(new Row({expanded(line("К прошлому периоду")), shown}, {.spacing = 8}));
            column->add(note("Ранее " + wholeKcal(energy.priorMeanKcal().value_or(0))
                                 + " ккал в день · учтено "
                                 + QString::number(energy.priorCompleteDays()) + " из " + days,
                             "bodyEnergyPrior"));
        }
    } else if (!energy.partial()) {
        // The hint is held back for partial data, where the mean may be missing because records
        // could not be read and not because the user entered none; the note at the end covers that
        // case.
        column->add(note("Чтобы увидеть среднее, запишите калории и нажмите «Завершить день» в "
                         "дневнике энергии",
                         "bodyEnergyEmpty"));
    }
    // Stands outside the branches above, so open days are reported with or without a mean.
    if (energy.openDays() > 0) {
        column->add(note("Незавершённые дни · " + QString::number(energy.openDays()),
                         "bodyEnergyOpenDays"));
    }
    if (energy.partial())
        column->add(note("Часть записей недоступна. Сравнение скрыто", "bodyEnergyPartial"));
    return column;
}

} // namespace

// The base class is initialised before the members, so the content is built from the argument
// while it is still whole, and only then is it moved into m_training.
BodyTrainingCard::BodyTrainingCard(BodyTraining training)
    : SurfaceCard(trainingContent(training)), m_training(std::move(training)) {
    setObjectName("bodyTrainingCard");
}

// The content gets its own copy of the callback, which ends up in the button, and the argument is
// moved into the member afterwards. Assigning m_onEnergy later would therefore not change what the
// button calls.
BodyEnergyCard::BodyEnergyCard(BodyEnergy energy, std::function<void()> onEnergy)
    : SurfaceCard(energyContent(energy, onEnergy)), m_energy(energy),
      m_onEnergy(std::move(onEnergy)) {
    setObjectName("bodyEnergyCard");
}

} // namespace veltram

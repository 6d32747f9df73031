#include "energy/nutrition_calibration_card.h"

#include "engine/ui/accessibility.h"
#include "engine/ui/alert_dialog.h"
#include "engine/ui/buttons.h"
#include "engine/ui/card.h"
#include "engine/ui/dialog_route.h"
#include "engine/ui/flex.h"
#include "engine/ui/progress_indicator.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/share_bar.h"
#include "engine/ui/text.h"
#include "engine/ui/text_scaler.h"
#include "widgets/illustrated_icon/illustrated_icon.h"
#include "widgets/switch_tile.h"
#include "workouts/workout_format.h"

#include <cmath>

namespace veltram {
namespace {

using namespace engine;

QColor accent() {
    return colorScheme().tertiary.isValid() ? colorScheme().tertiary : colorScheme().secondary;
}

QColor withAlpha(QColor color, qreal alpha) {
    color.setAlphaF(alpha);
    return color;
}

/// Half away from zero.
qint64 whole(double value) {
    return qint64(std::round(value));
}

QString kcal(double value) {
    return workoutNumber(double(whole(value)));
}

Text* muted(const QString& text) {
    return new Text(text, textTheme().bodyMedium.withColor(colorScheme().onSurfaceVariant));
}

/// One maintenance value: the formula's or the diary's.
QWidget* comparisonTile(const QString& caption, double value, bool selected) {
    const QColor color = selected ? accent() : colorScheme().onSurfaceVariant;
    auto* head =
        new Row({new Text(caption, textTheme().labelLarge.withColor(color))}, {.spacing = 6});
    if (selected)
        head->add(new Icon(Icons::check, 18, accent()));
    auto* number = new Text(kcal(value), textTheme().headlineSmall.withTabularFigures().withColor(
                                             selected ? accent() : colorScheme().onSurface));
    auto* tile = new Card(
        new Column({head, number}, {.spacing = 4}), insets(12),
        {.color = selected ? withAlpha(accent(), 0.085) : colorScheme().surfaceContainerLowest,
         .radius = 12,
         .border = {selected ? withAlpha(accent(), 0.6) : colorScheme().outline}});
    tile->setObjectName(selected ? "nutritionSelectedTile" : "nutritionOtherTile");
    tile->setAccessibleName(caption + ", " + number->text() + (selected ? ", выбрано" : ""));
    setAccessibleRole(tile, QAccessible::StaticText);
    return tile;
}

QWidget* comparison(const NutritionCalibration& calibration, bool diarySelected) {
    auto* formula = comparisonTile("По формуле", calibration.base.maintenanceKcal, !diarySelected);
    auto* diary =
        comparisonTile("По дневнику", calibration.proposed->maintenanceKcal, diarySelected);
    QWidget* tiles = nullptr;
    // Side by side when there is room for both.
    if (textScaler().factor() * 272 <= 560)
        tiles =
            new Row({expanded(formula), expanded(diary)}, {.spacing = 10, .align = Align::stretch});
    else
        tiles = new Column({formula, diary}, {.spacing = 10});
    return new Column({new Text("Поддержание · ккал в день", textTheme().titleSmall), tiles},
                      {.spacing = 8});
}

/// One row of the coverage: a bar per week against its threshold.
QWidget* coverageRow(const QString& title, const NutritionCalibration& calibration, bool food) {
    const int threshold = food ? 6 : 3;
    const QColor reached = food ? accent() : colorScheme().secondary;
    auto* cells = new Row({}, {.spacing = 8});
    for (const NutritionWeek& week : calibration.weeks) {
        const int count = int(food ? week.intakes.size() : week.weights.size());
        // How many of the week's seven days hold the record, in the colour of whether that is
        // enough.
        const QColor color = count >= threshold ? reached : colorScheme().primary;
        auto* bar = new ShareBar(
            count / 7.0, {.height = 6, .radius = 3, .track = withAlpha(color, 0.2), .fill = color});
        setAccessibilityHidden(bar);
        bar->setAccessibleName(bodyDates(week.start, week.end()));
        setAccessibleRole(bar, QAccessible::ProgressBar);
        bar->setObjectName(count >= threshold ? "coverageReached" : "coverageShort");
        cells->add(
            expanded(new Column({bar, muted(QString::number(count) + " из 7")}, {.spacing = 4})));
    }
    return new Column({new Text(title, textTheme().labelLarge), cells}, {.spacing = 6});
}

} // namespace

QString dayWord(int count) {
    const int hundred = count % 100;
    if (hundred >= 11 && hundred <= 14)
        return "дней";
    switch (count % 10) {
    case 1:
        return "день";
    case 2:
    case 3:
    case 4:
        return "дня";
    default:
        return "дней";
    }
}

QString calibrationExplanation(const NutritionCalibration& calibration) {
    const std::optional<double> delta = calibration.weightDelta();
    const QString direction = delta && *delta > 0 ? "растёт" : "снижается";
    switch (calibration.signal) {
    case NutritionSignal::unavailable: {
        QStringList sources;
        if (calibration.energyUnavailable)
            sources << "дневник питания";
        if (calibration.measurementsUnavailable)
            sources << "замеры";
        return "Не удалось прочитать " + sources.join(" и ") + ". Данные не изменены.";
    }
    case NutritionSignal::collecting:
        return "Для первой подстройки нужны две недели подряд. В каждой завершите минимум 6 дней с "
               "калориями и запишите вес хотя бы в 3 разных дня.";
    case NutritionSignal::profileMismatch:
        return "Данные в форме расходятся с замерами. Сверьте пол, рост и текущий вес.";
    case NutritionSignal::checkIntake:
        return "Проверьте калории в завершённых днях. Разброс или расхождение с формулой слишком "
               "велики для подстройки.";
    case NutritionSignal::routineChanged:
        return calibration.review.trainingChanged
                   ? "Нагрузка на тренировках заметно изменилась. Дайте дневнику собрать данные "
                     "при "
                     "новом режиме."
                   : "Повседневная активность сильно изменилась. Дайте дневнику собрать данные при "
                     "новом режиме.";
    case NutritionSignal::fluctuating:
        return "Вес менялся скачками. Дождёмся более устойчивой динамики, чтобы уточнить расчёт.";
    case NutritionSignal::trending:
        return "Вес " + direction + ". По этим записям пока нельзя надёжно уточнить поддержание.";
    case NutritionSignal::stable: {
        const int days = calibration.foodDays();
        return "Вес стабилен. По записям за " + QString::number(days) + " " + dayWord(days)
               + " в среднем выходит " + kcal(calibration.intake().value_or(0)) + " ккал в сутки.";
    }
    case NutritionSignal::directional:
        return "Вес " + direction
               + ", хотя по формуле ожидалась обратная динамика. Учитываем "
                 "только часть разницы с дневником.";
    case NutritionSignal::noTarget:
        return "Для выбранной цели не удалось получить подходящее распределение КБЖУ. Проверьте "
               "исходные данные.";
    }
    return {};
}

namespace {

QWidget* cardBody(const NutritionCalibrationCard::Options& options, QWidget* owner);

} // namespace

NutritionCalibrationCard::NutritionCalibrationCard(const Options& options)
    : SurfaceCard(new QWidget) {
    setObjectName("nutritionCalibrationCard");
    // The body opens the dialog over this card, so it is built once the card exists.
    clear();
    add(cardBody(options, this));
}

namespace {

QWidget* cardBody(const NutritionCalibrationCard::Options& options, QWidget* owner) {
    auto* body = new Column({}, {.spacing = 12});
    const NutritionCalibration& calibration = *options.calibration;
    auto* toggle = new SwitchTile(
        "Учитывать дневник",
        options.saveFailed ? "Выбор не сохранился на устройстве" : "Для этого и следующих расчётов",
        options.enabled, [onToggle = options.onToggle](bool wanted) { onToggle(wanted); });
    toggle->setObjectName("nutritionAdaptiveToggle");
    toggle->setEnabled(!options.busy);
    body->add(toggle);
    if (calibration.proposed)
        body->add(comparison(calibration, options.enabled));
    auto* explanation = new Text(calibrationExplanation(calibration), textTheme().bodyMedium);
    explanation->setObjectName("nutritionExplanation");
    body->add(explanation);
    if (calibration.signal == NutritionSignal::collecting) {
        auto* coverage = new Column({coverageRow("Дни с питанием по неделям", calibration, true),
                                     coverageRow("Дни с весом по неделям", calibration, false)},
                                    {.spacing = 10});
        coverage->setObjectName("nutritionCoverage");
        body->add(coverage);
    }
    if (!calibration.proposed && options.enabled) {
        auto* formula = new Text("Пока используем формулу",
                                 textTheme().bodyMedium.withColor(colorScheme().primary));
        formula->setObjectName("nutritionFormulaNote");
        body->add(formula);
    }
    const NutritionCalibration copy = calibration;
    auto* details = new TextButton(new IllustratedIcon(Glyph::chart, 18),
                                   calibration.signal == NutritionSignal::collecting
                                       ? "Каких записей не хватает"
                                       : "Как получился расчёт",
                                   [owner, copy] { showCalibrationEvidence(owner, copy); });
    details->setObjectName("nutritionAdaptiveDetails");
    auto* actions = new Wrap({details}, {.spacing = 8, .runSpacing = 8});
    if (calibration.energyUnavailable || calibration.measurementsUnavailable
        || calibration.review.partial) {
        auto* retry = new TextButton(Icons::refresh, "Повторить", options.onRetry);
        retry->setObjectName("nutritionRetry");
        actions->add(retry);
    }
    body->add(actions);
    if (calibration.signal == NutritionSignal::collecting
        || calibration.signal == NutritionSignal::checkIntake
        || calibration.signal == NutritionSignal::profileMismatch) {
        auto* food = new OutlinedButton(new IllustratedIcon(Glyph::nutrition, 18), "Питание",
                                        options.onRecordFood);
        food->setObjectName("nutritionRecordFood");
        auto* weight = new OutlinedButton(new IllustratedIcon(Glyph::tape, 18), "Замеры",
                                          options.onRecordWeight);
        weight->setObjectName("nutritionRecordWeight");
        body->add(new Wrap({food, weight}, {.spacing = 8, .runSpacing = 8}));
    }
    return body;
}

} // namespace

void showCalibrationEvidence(const QWidget* context, const NutritionCalibration& calibration) {
    showDialog(
        context,
        [calibration](QWidget*) -> QWidget* {
            auto* body = new Column({}, {.spacing = 10});
            body->add(muted(calibration.dates()));
            body->add(new Text("Учтённые недели", textTheme().titleSmall));
            body->add(muted("Для каждой недели показаны средние калории и медиана веса. Медиана — "
                            "середина значений после сортировки."));
            for (const NutritionWeek& week : calibration.weeks) {
                body->add(new Divider);
                auto* period =
                    new Row({new Text(bodyDates(week.start, week.end()), textTheme().labelLarge)},
                            {.spacing = 8});
                if (week.intakes.size() < 6 || week.weights.size() < 3)
                    period->add(new Text("Мало записей",
                                         textTheme().labelMedium.withColor(colorScheme().primary)));
                body->add(period);
                double sum = 0;
                for (const double intake : week.intakes)
                    sum += intake;
                const double mean =
                    week.intakes.isEmpty() ? NAN : sum / double(week.intakes.size());
                body->add(
                    new Text(std::isfinite(mean) ? kcal(mean) + " ккал" : QString("Нет калорий"),
                             textTheme().bodyMedium.withColor(accent())));
                const std::optional<double> weight = week.weight();
                body->add(new Text(weight ? bodyNumber(*weight) + " кг" : QString("Нет веса"),
                                   textTheme().bodyMedium.withColor(colorScheme().secondary)));
                body->add(muted("Дней с питанием — " + QString::number(week.intakes.size())
                                + " · с весом — " + QString::number(week.weights.size())));
            }
            body->add(new Divider);
            body->add(new Text("Что повлияло", textTheme().titleSmall));
            body->add(new Text(calibrationExplanation(calibration), textTheme().bodyMedium));
            if (!calibration.energyUnavailable)
                body->add(muted("Дней с записью активности — "
                                + QString::number(calibration.review.recordedDays) + " из "
                                + QString::number(7 * calibration.weeks.size())));
            if (calibration.review.partial)
                body->add(
                    new Text("Часть записей о нагрузке недоступна. Влияние дневника ограничено.",
                             textTheme().bodyMedium.withColor(colorScheme().primary)));
            else
                body->add(muted("Дней с тренировками — "
                                + QString::number(calibration.review.trainingDays)));
            if (!calibration.girths.isEmpty()) {
                QStringList changed;
                for (const BodySeries& girth : calibration.girths)
                    if (girth.change().value_or(0) != 0)
                        changed << girth.label() + " " + girth.difference();
                if (changed.isEmpty()) {
                    body->add(muted("Обхваты без изменений"));
                } else {
                    body->add(new Text("Изменение обхватов", textTheme().labelLarge));
                    body->add(muted(changed.join(" · ")));
                }
            }
            if (calibration.girthShift)
                body->add(muted("Обхваты заметно изменились. Влияние дневника ограничено."));
            if (calibration.proposed) {
                body->add(new Divider);
                body->add(new Text("Как меняется цель", textTheme().titleSmall));
                body->add(muted("Поддержание по формуле — "
                                + QString::number(whole(calibration.base.maintenanceKcal))
                                + " ккал. Учитываем "
                                + QString::number(whole(calibration.influence * 100))
                                + "% разницы между этой оценкой и записанным питанием."));
                if (calibration.limited)
                    body->add(muted(
                        "Сработал предел поправки — до 15% от формулы и не больше 350 ккал."));
                body->add(muted(
                    "Суточная цель по формуле — "
                    + QString::number(whole(calibration.base.targetKcal)) + " ккал, с дневником — "
                    + QString::number(whole(calibration.proposed->targetKcal)) + " ккал."));
            }
            body->add(
                muted("Каждый расчёт начинается с исходной формулы. Нагрузка помогает оценить "
                      "сопоставимость недель. Калории тренировок повторно не прибавляем. "
                      "Пропущенные дни и черновики питания в среднее не входят."));
            auto* close = new IconButton(Icons::close, "Закрыть", closing(body));
            close->setObjectName("nutritionAdaptiveClose");
            auto* header =
                new Row({expanded(new Text("По данным дневника", textTheme().titleLarge)), close});
            auto* scroll = new ScrollView(body);
            auto* panel =
                new Card(new Column({header, expanded(scroll)}, {.spacing = 12}), insets(20));
            panel->setObjectName("nutritionEvidence");
            panel->setMaximumWidth(540);
            return panel;
        },
        {.insets = {16, 24, 16, 24}});
}

} // namespace veltram

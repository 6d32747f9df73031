#include "energy/nutrition_screen.h"

#include "body/measurement_journal.h"
#include "data/numbers.h"
#include "energy/energy_views.h"
#include "energy/nutrition_calibration_card.h"
#include "energy/nutrition_screen_parts.h"
#include "engine/runtime/async.h"
#include "engine/runtime/errors.h"
#include "engine/ui/accessibility.h"
#include "engine/ui/buttons.h"
#include "engine/ui/card.h"
#include "engine/ui/chip.h"
#include "engine/ui/progress_indicator.h"
#include "engine/ui/snack_bar.h"
#include "engine/ui/tappable.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "engine/ui/text_scaler.h"
#include "engine/ui/window_width.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/service.h"
#include "programs/athlete_goal_preference.h"
#include "scopes/privacy.h"
#include "widgets/illustrated_icon/illustrated_icon.h"
#include "widgets/open_external.h"
#include "widgets/option_field.h"
#include "widgets/page_layout.h"
#include "widgets/personal_data_share.h"
#include "widgets/scrolling_form.h"
#include "widgets/tool_opening.h"
#include "widgets/tool_page.h"
#include "workouts/workout_format.h"

#include <QPainter>
#include <QPainterPath>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>

namespace veltram {
namespace {

using namespace engine;
using namespace nutrition_view;
using namespace std::chrono_literals;

std::optional<NutritionGoal> goalOf(std::optional<TrainingGoal> goal) {
    if (!goal)
        return std::nullopt;
    switch (*goal) {
    case TrainingGoal::muscleGain:
        return NutritionGoal::gain;
    case TrainingGoal::weightLoss:
        return NutritionGoal::lose;
    case TrainingGoal::maintenance:
        return NutritionGoal::maintain;
    case TrainingGoal::strength:
        return std::nullopt;
    }
    return std::nullopt;
}

TrainingGoal trainingGoalOf(NutritionGoal goal) {
    switch (goal) {
    case NutritionGoal::lose:
        return TrainingGoal::weightLoss;
    case NutritionGoal::maintain:
        return TrainingGoal::maintenance;
    case NutritionGoal::gain:
        return TrainingGoal::muscleGain;
    }
    return TrainingGoal::maintenance;
}

} // namespace

NutritionScreen::NutritionScreen() : NutritionScreen(Options{}) {}

NutritionScreen::NutritionScreen(Options options) : m_state(std::make_unique<State>()) {
    m_state->options = std::move(options);
    setObjectName("nutritionScreen");
    add(new SensitiveAppBar({.leading = backButton(), .title = "КБЖУ"}));
    auto* energy = new OutlinedButton(new IllustratedIcon(Glyph::fire, 18), "Энергия за день",
                                      [this] { spawn(openEnergyDiary()); });
    energy->setObjectName("openDailyEnergy");
    m_state->progress = new Column;
    m_state->resultBlock = new Column({}, {.spacing = 16});
    m_state->resultBlock->setObjectName("nutritionResult");
    auto* content = new Column(
        {new PageHeading("КБЖУ на день",
                         "Рассчитайте норму для своей цели и сравните её с оценкой по дневнику "
                         "питания и замерам",
                         energy),
         form(), m_state->progress, m_state->resultBlock, method()},
        {.spacing = 16, .padding = insets(16, 12)});
    add(expanded(new PageLayout(content, 820, Qt::AlignTop | Qt::AlignLeft)));
    showResult();
    spawn(restoreGoal());
    spawn(loadLatest());
}

NutritionScreen::~NutritionScreen() = default;

Task<> NutritionScreen::restoreGoal() {
    std::optional<TrainingGoal> stored;
    try {
        const Task<std::optional<TrainingGoal>> reading = m_state->goalPreference.read();
        stored = co_await guarded(this, reading);
    } catch (const Error&) {
        co_return;
    }
    if (m_state->goalChosen)
        co_return;
    if (const std::optional<NutritionGoal> goal = goalOf(stored)) {
        m_state->goal = goal;
        m_state->goalField->setValue(goal);
    }
}

Task<> NutritionScreen::loadLatest() {
    std::optional<BodyMeasurement> newest;
    try {
        const Task<QList<BodyMeasurement>> loading = platform::service<MeasurementJournal>().load();
        const QList<BodyMeasurement> records = co_await guarded(this, loading);
        if (!records.isEmpty())
            newest = records.first();
    } catch (const Error&) {
        // No measurement to take over: the form is filled by hand.
    }
    m_state->newest = newest;
    m_state->prefillRow->clear();
    if (newest) {
        auto* button = new OutlinedButton(new IllustratedIcon(Glyph::tape, 18),
                                          "Взять данные замера за " + newest->dateLabel(),
                                          [this] { prefill(); });
        button->setObjectName("nutritionPrefill");
        m_state->prefillRow->add(button);
    }
}

void NutritionScreen::clearResult() {
    State& s = *m_state;
    if (!s.result && !s.error && !s.busy)
        return;
    ++s.generation;
    s.result.reset();
    s.error.reset();
    s.busy = false;
    showResult();
}

void NutritionScreen::selectGoal(NutritionGoal goal) {
    m_state->goal = goal;
    m_state->goalChosen = true;
    clearResult();
    spawn(storeGoal(goal));
}

Task<> NutritionScreen::storeGoal(NutritionGoal goal) {
    try {
        const Task<> writing = m_state->goalPreference.write(trainingGoalOf(goal));
        co_await guarded(this, writing);
        co_return;
    } catch (const Error&) {
    }
    // The choice still counts on this screen; only the next visit does not find it.
    showSnackBar(this, "Цель выбрана для текущего расчёта");
}

Task<bool> NutritionScreen::readMode() {
    if (m_state->useDiary)
        co_return *m_state->useDiary;
    try {
        const Task<bool> reading = m_state->preference.read();
        co_return co_await withTimeout(reading, 6s);
    } catch (const Error&) {
        // The diary's correction stays off until its setting can be read.
        co_return false;
    }
}

Task<> NutritionScreen::calculate(bool dropFocus) {
    State& s = *m_state;
    if (QWidget* focused = focusWidget(); focused && dropFocus)
        focused->clearFocus();
    // Asked for, the result is read out even when it says what it said before.
    if (dropFocus)
        s.spoken.clear();
    if (!validateScrollingForm(s.formCard))
        co_return;
    const int generation = ++s.generation;
    s.result.reset();
    s.error.reset();
    s.busy = true;
    showResult();
    try {
        NutritionInput input{
            .sex = *s.sex,
            .ageYears = *parsePositiveInteger(s.age->text().trimmed()),
            .weightKg = *parsePositiveDecimal(s.weight->text().trimmed()),
            .heightCm = *parsePositiveDecimal(s.height->text().trimmed()),
            .activity = *s.activity,
            .goal = *s.goal,
            .bodyFat = parsePositiveDecimal(s.bodyFat->text().trimmed()),
            .usesPharma = s.pharma,
        };
        const Instant now = platform::service<platform::Clock>().now();
        const Task<NutritionObservations> observing =
            NutritionObservations::read(now, s.options.sources);
        const Task<bool> mode = readMode();
        const NutritionObservations observations = co_await guarded(this, observing);
        const bool useDiary = co_await guarded(this, mode);
        if (generation != m_state->generation)
            co_return;
        NutritionCalibration calibration = NutritionCalibration::from(input, now, observations);
        m_state->useDiary = useDiary;
        m_state->busy = false;
        m_state->result.emplace(input, std::move(calibration));
    } catch (const ArgumentError& refused) {
        if (generation != m_state->generation)
            co_return;
        m_state->busy = false;
        m_state->error = refused.message();
    }
    showResult();
    const Task<> frame = nextTurn();
    co_await guarded(this, frame);
    if (generation == m_state->generation)
        scrollIntoView(m_state->resultBlock, 0.05, 250);
}

Task<> NutritionScreen::toggle(bool useDiary) {
    State& s = *m_state;
    if (s.savingMode)
        co_return;
    s.useDiary = useDiary;
    s.savingMode = true;
    showResult();
    bool failed = false;
    try {
        const Task<> writing = s.preference.write(useDiary);
        co_await guarded(this, writing);
    } catch (const Error&) {
        failed = true;
    }
    m_state->savingMode = false;
    m_state->modeSaveFailed = failed;
    showResult();
}

std::optional<EnergyProfile> NutritionScreen::diaryProfile() const {
    const State& s = *m_state;
    const std::optional<qint64> age = parsePositiveInteger(s.age->text().trimmed());
    const std::optional<double> height = parsePositiveDecimal(s.height->text().trimmed());
    if (!age || !height || !s.sex)
        return std::nullopt;
    return EnergyProfile({.sex = *s.sex,
                          .ageYears = *age,
                          .heightCm = *height,
                          .weightKg = parsePositiveDecimal(s.weight->text().trimmed())});
}

Task<> NutritionScreen::openEnergyDiary() {
    // The form's data fill the diary's own form while it has no profile stored.
    const Task<> page =
        platform::service<EnergyViews>().openDay(this, std::nullopt, diaryProfile());
    co_await guarded(this, page);
    // What was recorded there counts from now on.
    if ((m_state->result || m_state->error || m_state->busy))
        spawn(calculate(false));
}

Task<> NutritionScreen::openMeasurements() {
    // The journal opens on today: the measurements page then has no way on to the analytics.
    const QDate today = platform::service<platform::Clock>().now().localDate();
    const Task<bool> page = veltram::openTool(this, "/measurements", today);
    const bool opened = co_await guarded(this, page);
    if (!opened)
        co_return;
    // A measurement recorded there is the one to take over.
    spawn(loadLatest());
    if (m_state->result || m_state->error || m_state->busy)
        spawn(calculate(false));
}

QString NutritionScreen::title() const {
    return "КБЖУ на сутки · " + label(m_state->result->first.goal);
}

std::vector<QString> NutritionScreen::records() const {
    const auto& [input, calibration] = *m_state->result;
    const bool diary = m_state->useDiary.value_or(false) && calibration.proposed;
    const NutritionEstimate& shown = diary ? *calibration.proposed : calibration.base;
    QStringList targets = {
        "Энергия — " + wholeText(shown.targetKcal) + " ккал",
        "Белки — " + wholeText(shown.proteinGrams) + " г",
        "Жиры — " + wholeText(shown.fatGrams) + " г",
        "Углеводы — " + wholeText(shown.carbohydrateGrams) + " г",
        "Расход в покое — " + wholeText(shown.restingKcal) + " ккал",
        "Для поддержания — " + wholeText(shown.maintenanceKcal) + " ккал",
    };
    if (diary)
        targets << "С учётом дневника за " + calibration.dates();
    if (shown.leanMassKg)
        targets << "Оценка безжировой массы — "
                       + formatDecimal(std::round(*shown.leanMassKg * 10) / 10) + " кг";
    QStringList data = {
        "Исходные данные",
        "Пол для формулы — " + label(input.sex),
        "Возраст — " + QString::number(input.ageYears) + " лет",
        "Рост — " + formatDecimal(input.heightCm) + " см",
        "Масса тела — " + formatDecimal(input.weightKg) + " кг",
    };
    if (input.bodyFat)
        data << "Доля жира — " + formatDecimal(*input.bodyFat) + " %";
    data << "Активность — " + label(input.activity);
    data << QString("Использование фармы — ") + (input.usesPharma ? "да" : "нет");
    return {targets.join('\n'), data.join('\n')};
}

Task<> NutritionScreen::copy() {
    const std::vector<QString> blocks = records();
    const QString text = title() + "\n\n" + blocks[0] + "\n\n" + blocks[1];
    QString message = "КБЖУ скопировано";
    try {
        const Task<> copying = platform::service<platform::Clipboard>().setText(text);
        co_await guarded(this, copying);
    } catch (const PlatformError&) {
        message = "Не удалось скопировать КБЖУ";
    }
    if (auto* messenger = SnackBarMessenger::of(this)) {
        messenger->hideCurrentSnackBar();
        spawn(messenger->showSnackBar({.message = message}));
    }
}

QWidget* NutritionScreen::summary(const NutritionEstimate& shown, const NutritionInput& input,
                                  const std::optional<QString>& diaryDates) {
    auto* split = energySplit(macroEntries(shown), shown.targetKcal);
    auto* copyButton =
        new OutlinedButton(Icons::copy, "Скопировать КБЖУ", [this] { spawn(copy()); });
    copyButton->setObjectName("nutritionCopy");
    auto* share = new OutlinedButton(Icons::share, "Поделиться", [this] {
        spawn(showPersonalDataShare(this, records(), title()));
    });
    share->setObjectName("nutritionShare");
    auto* edit =
        new TextButton("Изменить данные", [this] { scrollIntoView(m_state->heading, 0.05, 250); });
    edit->setObjectName("nutritionEdit");
    const QString goalLine = label(input.goal) + (diaryDates ? " · с учётом дневника" : "");
    auto* body = new Column(
        {new Text("Ваш ориентир на сутки", textTheme().titleMedium),
         new Text(goalLine, textTheme().bodyMedium.withColor(colorScheme().onSurfaceVariant)),
         split, new Divider, new Wrap({copyButton, share, edit}, {.spacing = 8, .runSpacing = 8}),
         new Divider,
         new Text("В покое " + wholeText(shown.restingKcal) + " ккал · для поддержания "
                      + wholeText(shown.maintenanceKcal) + " ккал",
                  textTheme().bodyMedium),
         new Text(shown.leanMassKg
                      ? "Белок рассчитан по безжировой массе — около "
                            + formatDecimal(std::round(*shown.leanMassKg * 10) / 10)
                            + " кг. Она включает мышцы, кости, органы и воду"
                      : QString("Белок рассчитан по общей массе тела. Для учёта состава тела "
                                "укажите процент жира"),
                  textTheme().bodySmall.withColor(colorScheme().onSurfaceVariant)),
         new Text(shown.usesTenHaaf
                      ? "Расход в покое рассчитан по формуле ten Haaf для атлетов 18–35 лет"
                      : "Расход в покое рассчитан по формуле Миффлина — Сан Жеора",
                  textTheme().bodySmall.withColor(colorScheme().onSurfaceVariant))},
        {.spacing = 10});
    auto* card = new SurfaceCard(body);
    card->setObjectName("nutritionSummary");
    // What a screen reader hears of the summary as it appears or changes.
    QStringList spoken;
    for (const Text* text : body->findChildren<Text*>())
        if (text->isVisibleTo(body) && !isAccessibilityHidden(text) && !text->text().isEmpty())
            spoken << text->text();
    m_state->spoken = spoken.join(". ");
    return card;
}

void NutritionScreen::showResult() {
    State& s = *m_state;
    s.calculateButton->setEnabled(!s.busy);
    s.progress->clear();
    if (s.busy) {
        auto* bar = new LinearProgressIndicator;
        bar->setAccessibleName("Сверяем записи дневника");
        bar->setObjectName("nutritionBusy");
        s.progress->add(bar);
    }
    s.resultBlock->clear();
    if (s.error) {
        auto* text = new Text(*s.error, textTheme().bodyMedium.withColor(colorScheme().error));
        text->setObjectName("nutritionError");
        s.resultBlock->add(new SurfaceCard(text));
        if (std::exchange(s.spoken, *s.error) != *s.error)
            announce(text);
        return;
    }
    if (!s.result) {
        // While it is worked out again, the result read last is kept: the same words are not
        // read out twice.
        if (!s.busy)
            s.spoken.clear();
        return;
    }
    const auto& [input, calibration] = *s.result;
    const bool enabled = s.useDiary.value_or(false);
    s.resultBlock->add(new NutritionCalibrationCard({
        .calibration = &calibration,
        .enabled = enabled,
        .busy = s.savingMode,
        .saveFailed = s.modeSaveFailed,
        .onToggle = [this](bool wanted) { spawn(toggle(wanted)); },
        .onRetry = [this] { spawn(calculate()); },
        .onRecordFood = [this] { spawn(openEnergyDiary()); },
        .onRecordWeight = [this] { spawn(openMeasurements()); },
    }));
    const bool diary = enabled && calibration.proposed;
    const QString before = s.spoken;
    s.resultBlock->add(summary(diary ? *calibration.proposed : calibration.base, input,
                               diary ? std::optional(calibration.dates()) : std::nullopt));
    // The summary is a live region: read out when it appears and when what it says changes.
    if (s.spoken != before)
        announce(this, s.spoken);
}

} // namespace veltram

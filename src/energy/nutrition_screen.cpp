#include "energy/nutrition_screen.h"

#include "body/measurement_journal.h"
#include "data/numbers.h"
#include "energy/energy_views.h"
#include "energy/nutrition_calibration_card.h"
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
#include <QPointer>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>

namespace veltram {
namespace {

using namespace engine;
using namespace std::chrono_literals;

qint64 whole(double value) {
    return qint64(std::round(value));
}

QString wholeText(double value) {
    return QString::number(whole(value));
}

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

/// The day's energy as a ring of the three macros, `side` square, with the total inside it.
class MacroRing : public QWidget {
public:
    MacroRing(QList<MacroEntry> entries, Text* total, int side) : m_entries(std::move(entries)) {
        setFixedSize(side, side);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        const int inset = int(std::round(0.13 * side));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(inset, inset, inset, inset);
        layout->addWidget(total, 0, Qt::AlignCenter);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        double total = 0;
        for (const MacroEntry& entry : m_entries)
            total += entry.kcal;
        if (total <= 0)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal stroke = 0.075 * width();
        const QRectF ring =
            QRectF(rect()).adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
        int start = 90 * 16;
        for (const MacroEntry& entry : m_entries) {
            const int span = -int(std::round(entry.kcal / total * 360 * 16));
            painter.setPen(QPen(entry.color, stroke, Qt::SolidLine, Qt::FlatCap));
            painter.drawArc(ring, start, span);
            start += span;
        }
    }

private:
    QList<MacroEntry> m_entries;
};

/// The day's energy as a bar of the three macros, for a narrow summary.
class MacroBar : public QWidget {
public:
    explicit MacroBar(QList<MacroEntry> entries) : m_entries(std::move(entries)) {
        setFixedHeight(12);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setAccessibilityHidden(this);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        double total = 0;
        for (const MacroEntry& entry : m_entries)
            total += std::ceil(entry.kcal * 100);
        if (total <= 0)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath track;
        track.addRoundedRect(QRectF(rect()), 6, 6);
        painter.setClipPath(track);
        qreal left = 0;
        for (const MacroEntry& entry : m_entries) {
            const qreal part = std::ceil(entry.kcal * 100) / total * width();
            painter.fillRect(QRectF(left, 0, part, height()), entry.color);
            left += part;
        }
    }

private:
    QList<MacroEntry> m_entries;
};

/// A dot of the macro's colour, its name, grams and share.
QWidget* macroLegend(const MacroEntry& entry, bool stacked) {
    class Dot : public QWidget {
    public:
        explicit Dot(QColor color) : m_color(color) { setFixedSize(8, 8); }

    protected:
        void paintEvent(QPaintEvent*) override {
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(m_color);
            painter.drawEllipse(rect());
        }

    private:
        QColor m_color;
    };
    const QString grams = wholeText(entry.grams) + " г";
    const QString share = QString::number(entry.percent) + "%";
    auto* name = new Row({new Dot(entry.color), new Text(entry.name, textTheme().bodyMedium)},
                         {.spacing = 8});
    auto* numbers = new Text(
        grams + " · " + share,
        textTheme().bodyMedium.withTabularFigures().withColor(colorScheme().onSurfaceVariant));
    QWidget* item = stacked ? static_cast<QWidget*>(new Column({name, numbers}, {.spacing = 2}))
                            : new Row({expanded(name), numbers});
    item->setObjectName("macro:" + entry.name);
    item->setAccessibleName(entry.name + ", " + grams + ", " + QString::number(entry.percent)
                            + "% суточной энергии");
    setAccessibleRole(item, QAccessible::StaticText);
    return item;
}

/// The summary's energy split in the form its own width allows: narrow, the total above a bar of
/// the macros; otherwise the ring with the total inside it beside the legend.
class EnergySplit : public Column {
public:
    EnergySplit(QList<MacroEntry> macros, double targetKcal)
        : Column({}, {.spacing = 8}), m_macros(std::move(macros)),
          m_target(wholeText(targetKcal) + " ккал") {
        setObjectName("nutritionSplit");
        watchWidth(this, [this](int width) { layOut(width); });
        layOut(600);
    }

private:
    void layOut(int width) {
        const qreal scale = textScaler().factor();
        const Form form = width < 310 * scale   ? Form::narrow
                          : width < 480 * scale ? Form::stacked
                                                : Form::wide;
        const int side = int(std::min(0.52 * width, 220 * scale));
        if (form == m_form && (form == Form::narrow || side == m_side))
            return;
        m_form = form;
        m_side = side;
        clear();
        const TextStyle bold =
            (form == Form::narrow ? textTheme().headlineMedium : textTheme().titleLarge)
                .withTabularFigures()
                .withWeight(800)
                .withColor(colorScheme().primary);
        auto* total = new Text(m_target, bold, {.alignment = Qt::AlignHCenter});
        total->setObjectName("nutritionTarget");
        auto* legend =
            new Column({new Text("Доли суточной энергии", textTheme().bodySmall)}, {.spacing = 8});
        for (const MacroEntry& entry : m_macros)
            legend->add(macroLegend(entry, form == Form::stacked));
        if (form == Form::narrow) {
            add(new Column({total, new MacroBar(m_macros), legend}, {.spacing = 12}));
            return;
        }
        add(new Row({new MacroRing(m_macros, total, side), expanded(legend)},
                    {.spacing = 20, .align = Align::center}));
    }

    enum class Form { none, narrow, stacked, wide };
    QList<MacroEntry> m_macros;
    QString m_target;
    Form m_form = Form::none;
    int m_side = 0;
};

struct Source {
    const char* label;
    const char* terms;
};

/// Each opens a search of the public medical literature database for the study it names.
constexpr std::array sources = {
    Source{"Холл и Чоу · длительность наблюдений за весом",
           "Hall Chow estimating changes in free-living energy intake"},
    Source{"Каплинг и соавт. · точность дневников питания атлетов",
           "Capling validity of dietary assessment in athletes"},
    Source{"тен Хааф и Вейс · расход энергии у атлетов",
           "ten Haaf Weijs resting energy expenditure prediction athletes"},
    Source{"Миффлин — Сан Жеор · расход в покое",
           "Mifflin St Jeor new predictive equation resting energy expenditure"},
    Source{"Мортон и соавт. · белок и силовые тренировки",
           "Morton protein supplementation resistance training meta-analysis"},
    Source{"Хелмс и соавт. · белок и безжировая масса",
           "Helms dietary protein caloric restriction resistance trained lean athletes"},
    Source{"ISSN · белок при дефиците энергии",
           "International Society of Sports Nutrition position stand protein and exercise"},
    Source{"ISSN · питание спортсменок", "International Society of Sports Nutrition position stand "
                                         "nutritional concerns female athlete"},
    Source{"ACSM · жиры и углеводы у атлетов", "American College of Sports Medicine joint position "
                                               "statement nutrition athletic performance"},
    Source{"Рацион бодибилдеров с приёмом препаратов и без",
           "bodybuilders dietary intake anabolic androgenic steroid users non-users"},
};

} // namespace

QList<MacroEntry> macroEntries(const NutritionEstimate& estimate) {
    const double target = estimate.targetKcal;
    const int protein = int(whole(estimate.proteinGrams * 4 * 100 / target));
    const int fat = int(whole(100 * estimate.fatGrams * 9 / target));
    return {
        {colorScheme().primary, estimate.proteinGrams, estimate.proteinGrams * 4, "Белки", protein},
        {QColor::fromRgba(0xFFA6A5EA), estimate.fatGrams, estimate.fatGrams * 9, "Жиры", fat},
        {QColor::fromRgba(0xFF79CCBA), estimate.carbohydrateGrams, estimate.carbohydrateGrams * 4,
         "Углеводы", 100 - protein - fat},
    };
}

struct NutritionScreen::State {
    Options options;
    NutritionPreference preference;
    AthleteGoalPreference goalPreference;
    TextField* age = nullptr;
    TextField* height = nullptr;
    TextField* weight = nullptr;
    TextField* bodyFat = nullptr;
    OptionField<NutritionSex>* sexField = nullptr;
    OptionField<NutritionActivity>* activityField = nullptr;
    OptionField<NutritionGoal>* goalField = nullptr;
    Text* activityLine = nullptr;
    Chip* pharmaNo = nullptr;
    Chip* pharmaYes = nullptr;
    Text* pharmaLine = nullptr;
    FilledButton* calculateButton = nullptr;
    QWidget* formCard = nullptr;
    Row* prefillRow = nullptr;
    Column* progress = nullptr;
    Column* resultBlock = nullptr;
    QWidget* heading = nullptr;

    std::optional<NutritionSex> sex;
    std::optional<NutritionActivity> activity;
    std::optional<NutritionGoal> goal;
    bool goalChosen = false;
    bool pharma = false;
    std::optional<BodyMeasurement> newest;
    std::optional<std::pair<NutritionInput, NutritionCalibration>> result;
    std::optional<QString> error;
    bool busy = false;
    int generation = 0;
    std::optional<bool> useDiary;
    bool savingMode = false;
    bool modeSaveFailed = false;
    /// What the result block last read out: the error or the summary.
    QString spoken;
};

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

Task<> NutritionScreen::restoreGoal() {
    const QPointer<NutritionScreen> self(this);
    std::optional<TrainingGoal> stored;
    try {
        const Task<std::optional<TrainingGoal>> reading = m_state->goalPreference.read();
        stored = co_await reading;
    } catch (const Error&) {
        co_return;
    }
    if (!self || m_state->goalChosen)
        co_return;
    if (const std::optional<NutritionGoal> goal = goalOf(stored)) {
        m_state->goal = goal;
        m_state->goalField->setValue(goal);
    }
}

Task<> NutritionScreen::loadLatest() {
    const QPointer<NutritionScreen> self(this);
    std::optional<BodyMeasurement> newest;
    try {
        const Task<QList<BodyMeasurement>> loading = platform::service<MeasurementJournal>().load();
        const QList<BodyMeasurement> records = co_await loading;
        if (!records.isEmpty())
            newest = records.first();
    } catch (const Error&) {
    }
    if (!self)
        co_return;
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
    const QPointer<NutritionScreen> self(this);
    try {
        const Task<> writing = m_state->goalPreference.write(trainingGoalOf(goal));
        co_await writing;
        co_return;
    } catch (...) {
    }
    // The choice still counts on this screen; only the next visit does not find it.
    if (self)
        showSnackBar(this, "Цель выбрана для текущего расчёта");
}

Task<bool> NutritionScreen::readMode() {
    if (m_state->useDiary)
        co_return *m_state->useDiary;
    try {
        const Task<bool> reading = m_state->preference.read();
        co_return co_await withTimeout(reading, 6s);
    } catch (...) {
        co_return false;
    }
}

Task<> NutritionScreen::calculate() {
    State& s = *m_state;
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    if (!validateScrollingForm(s.formCard))
        co_return;
    const int generation = ++s.generation;
    s.result.reset();
    s.error.reset();
    s.busy = true;
    showResult();
    const QPointer<NutritionScreen> self(this);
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
        const NutritionObservations observations = co_await observing;
        const bool useDiary = co_await mode;
        if (!self || generation != m_state->generation)
            co_return;
        NutritionCalibration calibration = NutritionCalibration::from(input, now, observations);
        m_state->useDiary = useDiary;
        m_state->busy = false;
        m_state->result.emplace(input, std::move(calibration));
    } catch (const ArgumentError& refused) {
        if (!self || generation != m_state->generation)
            co_return;
        m_state->busy = false;
        m_state->error = refused.message();
    }
    showResult();
    const Task<> frame = nextTurn();
    co_await frame;
    if (self && generation == m_state->generation)
        scrollIntoView(m_state->resultBlock, 0.05, 250);
}

Task<> NutritionScreen::toggle(bool useDiary) {
    State& s = *m_state;
    if (s.savingMode)
        co_return;
    s.useDiary = useDiary;
    s.savingMode = true;
    showResult();
    const QPointer<NutritionScreen> self(this);
    bool failed = false;
    try {
        const Task<> writing = s.preference.write(useDiary);
        co_await writing;
    } catch (...) {
        failed = true;
    }
    if (!self)
        co_return;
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
    const QPointer<NutritionScreen> self(this);
    // The form's data fill the diary's own form while it has no profile stored.
    const Task<> page =
        platform::service<EnergyViews>().openDay(this, std::nullopt, diaryProfile());
    co_await page;
    // What was recorded there counts from now on.
    if (self && (m_state->result || m_state->error || m_state->busy))
        spawn(calculate());
}

Task<> NutritionScreen::openMeasurements() {
    const QPointer<NutritionScreen> self(this);
    // The journal opens on today: the measurements page then has no way on to the analytics.
    const QDate today = platform::service<platform::Clock>().now().localDate();
    const Task<bool> page = veltram::openTool(this, "/measurements", today);
    if (!co_await page || !self)
        co_return;
    // A measurement recorded there is the one to take over.
    spawn(loadLatest());
    if (m_state->result || m_state->error || m_state->busy)
        spawn(calculate());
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
    const QPointer<NutritionScreen> self(this);
    QString message = "КБЖУ скопировано";
    try {
        const Task<> copying = platform::service<platform::Clipboard>().setText(text);
        co_await copying;
    } catch (const PlatformError&) {
        message = "Не удалось скопировать КБЖУ";
    }
    if (!self)
        co_return;
    if (auto* messenger = SnackBarMessenger::of(this)) {
        messenger->hideCurrentSnackBar();
        spawn(messenger->showSnackBar({.message = message}));
    }
}

QWidget* NutritionScreen::summary(const NutritionEstimate& shown, const NutritionInput& input,
                                  const std::optional<QString>& diaryDates) {
    auto* split = new EnergySplit(macroEntries(shown), shown.targetKcal);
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

QWidget* NutritionScreen::method() {
    auto* body = new Column({}, {.spacing = 10});
    body->setObjectName("nutritionMethodBody");
    for (
        const char* paragraph : {
            "Для мужчин и женщин 18–35 лет расход в покое оцениваем по формуле ten Haaf, "
            "разработанной на тренирующихся взрослых. После 35 лет применяем формулу Миффлина — "
            "Сан Жеора. Обе учитывают пол. Суточный расход получаем с коэффициентом активности от "
            "1,4 до 2,0. Для снижения веса модель вычитает 10%, для набора прибавляет 10%.",
            "Если включён дневник, сначала уточняем поддержание, затем применяем цель один раз. "
            "Для "
            "этого нужны 2–4 последние недели подряд. За каждую неделю нужно хотя бы 6 завершённых "
            "дней с калориями и 3 дня со взвешиваниями. Если сегодня ещё не закрыто, отсчёт идёт "
            "по вчерашний день. Вес дня берём из «Энергии за день» или из замера на ту же дату.",
            "При стабильном весе за 2, 3 или 4 недели учитываем до 35%, 65% или 100% разницы между "
            "средним питанием и формулой. Пропуски, изменения обхватов и нехватка данных о "
            "нагрузке уменьшают поправку. Если вес устойчиво движется вопреки расчёту, с третьей "
            "недели возможна уменьшенная поправка. Предел — 15% от формулы и не более 350 ккал. "
            "Это правила приложения. Оценка зависит от точности записей.",
            "При известной доле жира оцениваем безжировую массу. Для поддержания и набора массы "
            "используем 2,2 г белка на кг безжировой массы в пределах 1,5–2,1 г на кг общего веса. "
            "При снижении веса берём 2,4 г на кг безжировой массы, минимум 1,5 г на кг общего "
            "веса.",
            "Если процент жира неизвестен, используем 1,7 г белка на кг общего веса при "
            "поддержании и наборе, 1,9 г при снижении. При выборе «Использование фармы» каждый "
            "коэффициент белка, включая границы, увеличивается на 0,1 г/кг у обоих полов.",
            "На жиры отводим 25% калорий у мужчин и 30% у женщин. В режиме «Использование фармы» у "
            "мужчин доля составляет 18%, у женщин остаётся 30%. Остальные калории после белков и "
            "жиров идут на углеводы.",
            "Поправки для режима «Использование фармы» — пользовательские коэффициенты "
            "калькулятора. В спортивных рекомендациях ACSM обычный диапазон доли жиров составляет "
            "20–35%.",
            "Это приблизительный ориентир для здоровых взрослых. Во время беременности, грудного "
            "вскармливания или при лечебной диете нужен индивидуальный расчёт.",
        })
        body->add(new Text(paragraph, textTheme().bodyMedium));
    int index = 0;
    for (const Source& source : sources) {
        const QString address = "https://pubmed.ncbi.nlm.nih.gov/?term="
                                + QString::fromUtf8(QUrl::toPercentEncoding(source.terms));
        auto* link = new TextButton(Icons::openInNew, source.label,
                                    [this, address] { spawn(openExternal(this, address)); });
        link->setObjectName("nutritionSource:" + QString::number(++index));
        body->add(new Row({link}));
    }
    body->hide();
    auto* chevron = new Icon(Icons::chevronDown);
    auto* header = new Tappable(
        [body, chevron] {
            body->setVisible(!body->isVisible());
            chevron->setIcon(body->isVisible() ? Icons::chevronUp : Icons::chevronDown);
        },
        new Row({expanded(new Column(
                     {new Text("Как считается КБЖУ", textTheme().titleMedium),
                      new Text("Методика и источники",
                               textTheme().bodyMedium.withColor(colorScheme().onSurfaceVariant))})),
                 chevron},
                {.padding = {4, 4, 4, 4}}));
    header->setObjectName("nutritionMethod");
    header->setSurface({.radius = 12});
    header->setAccessibleName("Как считается КБЖУ, Методика и источники");
    return new SurfaceCard(new Column({header, body}, {.spacing = 12}));
}

} // namespace veltram

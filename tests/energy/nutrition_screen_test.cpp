/*
 * Drives the nutrition screen through its widgets, after a few direct checks of the texts it
 * shows. The fixture opens the screen with a fixed clock, fake storage and clipboard, and a diary
 * source that hands out the fixture's own list of days. A typical test adjusts that list, calls
 * fill() and then calculate(), and looks widgets up by name. The read counter shows whether an
 * action went back to the diary or only redrew what was known.
 */
#include "energy/nutrition_screen.h"

#include "body/measurement_journal.h"
#include "energy/energy_views.h"
#include "energy/nutrition_calibration_card.h"
#include "engine/ui/buttons.h"
#include "engine/ui/text.h"
#include "tests/support/await.h"
#include "tests/support/fake_clipboard.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_secure_store.h"
#include "tests/support/scoped_record_scope.h"
#include "tests/support/screens_test.h"
#include "tests/support/temporary_app_paths.h"
#include "tests/support/themed.h"
#include "tests/support/widgets.h"

#include "routes/tool_registry.h"

namespace veltram::test {
namespace {

using namespace std::chrono_literals;

const QDate today(2025, 5, 31);

// A null widget, or one that is not an engine::Text, gives an empty string instead of a crash, so
// the result of visible() can be passed straight in.
QString textOf(QWidget* widget) {
    auto* text = qobject_cast<engine::Text*>(widget);
    return text ? text->text() : QString();
}

TEST(NutritionTexts, NameTheDaysInRussian) {
    // The last digit alone does not decide: 21 takes the singular, but 111 ends in 11 and takes
    // the same form as 5 and 12.
    const struct {
        int count;
        const char* word;
    } cases[] = {{1, "день"}, {21, "день"}, {23, "дня"}, {12, "дней"}, {111, "дней"}, {5, "дней"}};
    for (const auto& [count, word] : cases)
        EXPECT_EQ(dayWord(count), word) << count;
}

TEST(NutritionTexts, SayWhichJournalCouldNotBeRead) {
    NutritionCalibration calibration;
    calibration.signal = NutritionSignal::unavailable;
    calibration.energyUnavailable = true;
    calibration.measurementsUnavailable = true;
    EXPECT_EQ(calibrationExplanation(calibration),
              "Не удалось прочитать дневник питания и замеры. Данные не изменены.");
    calibration.energyUnavailable = false;
    EXPECT_EQ(calibrationExplanation(calibration),
              "Не удалось прочитать замеры. Данные не изменены.");
}

TEST(NutritionTexts, TheCarbohydratesTakeWhatIsLeft) {
    // Protein gives 150.3 × 4 / 2501 = 24 % and fat 69.5 × 9 / 2501 = 25 %. Carbohydrates worked
    // out the same way would be 48 %, and the three would add up to 97. Taking the remainder makes
    // them 51 % and keeps the total at 100.
    const NutritionEstimate estimate{
        .targetKcal = 2501, .proteinGrams = 150.3, .fatGrams = 69.5, .carbohydrateGrams = 300.2};
    const QList<MacroEntry> entries = macroEntries(estimate);
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0].percent, 24);
    EXPECT_EQ(entries[1].percent, 25);
    EXPECT_EQ(entries[0].percent + entries[1].percent + entries[2].percent, 100);
}

// Holds the services and diary data that the page uses. The energy source reads the list through
// this at the time of the call, so a test can still shorten it after SetUp, as long as it does so
// before calculate().
class NutritionScreenTest : public FormFixture {
protected:
    void SetUp() override {
        // Set before the page opens, so the screen finds the same date as the newest diary day
        // from its first moment.
        clock->set(Instant::fromLocal(today, QTime(20, 0)));
        // Two complete weeks of 2400 kcal at a steady 80 kg, today included.
        for (int i = 0; i < 14; ++i)
            days.push_back(EnergyDay(EnergyDay::Fields{.date = today.addDays(-i),
                                                       .intakeKcal = 2400,
                                                       .weightKg = 80,
                                                       .isComplete = true}));
        NutritionSources sources{
            .energy = [this](QDate, QDate) -> Task<QList<EnergyDay>> {
                // Counts calls to the energy source alone. The requested range is ignored and the
                // whole list is returned, newest day first.
                ++reads;
                co_return days;
            },
            .measurements = []() -> Task<QList<BodyMeasurement>> { co_return {}; },
            .history = []() -> Task<WorkoutHistory> { co_return {}; },
        };
        // The builder keeps its own copy of the sources, since the local one ends with SetUp.
        openPage([sources](QWidget*) { return new NutritionScreen({.sources = sources}); },
                 {1100, 900});
    }

    // Enters a complete, valid form. The weight equals the 80 kg in the diary, so profile and
    // records agree. Choosing the goal also stores it, which matters to a test that makes writes
    // fail.
    void fill() {
        choose("nutritionSex", "Мужской");
        type("nutritionAge", "40");
        type("nutritionHeight", "180");
        type("nutritionWeight", "80");
        choose("nutritionActivity", label(NutritionActivity::moderate));
        choose("nutritionGoal", label(NutritionGoal::maintain));
    }

    // Returns once a summary or an error is visible, so a caller that needs the summary has to
    // check for it. A failed ASSERT here leaves only this helper, and the test goes on after
    // recording the failure.
    void calculate() {
        tap("nutritionCalculate");
        ASSERT_TRUE(
            waitUntil([this] { return visible("nutritionSummary") || visible("nutritionError"); }));
        settle();
    }

    TemporaryAppPaths paths;
    ScopedFakeSecureStore store;
    ScopedFakeClipboard clipboard;
    ScopedRecordScope scope;
    platform::ScopedService<platform::Clock, FakeClock> clock;
    platform::ScopedService<MeasurementJournal> measurements;
    QList<EnergyDay> days;
    int reads = 0;
};

TEST_F(NutritionScreenTest, TheSummaryIsReadOutAndItsSplitFollowsItsWidth) {
    fill();
    calculate();
    auto* status = window->findChild<QWidget*>("veltramLiveStatus");
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(status->accessibleName().startsWith("Ваш ориентир на сутки"))
        << status->accessibleName().toStdString();
    EXPECT_TRUE(status->accessibleName().contains(textOf(visible("nutritionTarget"))));

    // Wide, the total stands inside the ring.
    QWidget* split = visible("nutritionSplit");
    ASSERT_NE(split, nullptr);
    QWidget* ring = visible("nutritionTarget")->parentWidget();
    EXPECT_EQ(ring->width(), ring->height());
    // The ring may take up to 52 % of the split's width; the extra pixel allows for rounding.
    EXPECT_LE(ring->width(), 0.52 * split->width() + 1);
    EXPECT_TRUE(ring->rect().contains(visible("nutritionTarget")->geometry()));

    saveScreenshot("nutrition_split_1100", *window);
    resize(700, 900);
    settle();
    saveScreenshot("nutrition_split_700", *window);

    // Narrowed live, the total stands above a bar across the whole width, and no macro's name
    // breaks inside the word.
    resize(360, 900);
    settle();
    // Looked up again because the narrow layout may have built a new widget, which would leave the
    // earlier pointer stale.
    split = visible("nutritionSplit");
    ASSERT_NE(split, nullptr);
    EXPECT_EQ(visible("nutritionTarget")->parentWidget()->width(), split->width());
    for (const QString name : {"Белки", "Жиры", "Углеводы"}) {
        auto* text = findText(*split, name);
        ASSERT_NE(text, nullptr) << name.toStdString();
        // A label at least as wide as its size hint has room for its text on one line.
        EXPECT_GE(text->width(), text->sizeHint().width()) << name.toStdString();
    }
    saveScreenshot("nutrition_split_360", *window);
}

TEST_F(NutritionScreenTest, AskAgainForWhatIsMissing) {
    tap("nutritionCalculate");
    settle();
    EXPECT_FALSE(visible("nutritionSummary"));
    EXPECT_TRUE(findText(*window, "Выберите пол для формулы"));
    EXPECT_TRUE(findText(*window, "Заполните поле"));
    type("nutritionAge", "17");
    tap("nutritionCalculate");
    settle();
    EXPECT_TRUE(findText(*window, "Введите целое число от 18 до 100"));
    // A form that fails its checks never gets as far as the diary.
    EXPECT_EQ(reads, 0);
}

TEST_F(NutritionScreenTest, ComputesTheDayAndFollowsTheDiaryOnlyWhenAsked) {
    fill();
    calculate();
    EXPECT_EQ(reads, 1);
    const QString formula = textOf(visible("nutritionTarget"));
    EXPECT_TRUE(formula.endsWith(" ккал"));
    EXPECT_TRUE(visible("nutritionOtherTile") || visible("nutritionSelectedTile"));
    EXPECT_TRUE(
        textOf(visible("nutritionExplanation")).startsWith("Вес стабилен. По записям за 14 дней"));
    saveScreenshot("nutrition_formula", *window);

    tap("nutritionAdaptiveToggle");
    // The switch can be disabled while the choice is being handled, so its return to enabled marks
    // the end of that work.
    ASSERT_TRUE(waitUntil([this] { return visible("nutritionAdaptiveToggle")->isEnabled(); }));
    settle();
    EXPECT_EQ(reads, 1); // switching shows the other estimate without reading again
    EXPECT_NE(textOf(visible("nutritionTarget")), formula);
    EXPECT_TRUE(findText(*window, label(NutritionGoal::maintain) + " · с учётом дневника"));
    // Read back through a new NutritionPreference, which shows that the choice was stored and not
    // merely held by the screen.
    EXPECT_EQ(await(NutritionPreference().read()), true);
    saveScreenshot("nutrition_diary", *window);

    tap("nutritionCopy");
    ASSERT_TRUE(waitUntil([this] { return snackBar() == "КБЖУ скопировано"; }));
    EXPECT_TRUE(clipboard->text.startsWith("КБЖУ на сутки · " + label(NutritionGoal::maintain)
                                           + "\n\nЭнергия — "));
    EXPECT_TRUE(clipboard->text.contains("С учётом дневника за "));
    EXPECT_TRUE(clipboard->text.contains("Использование фармы — нет"));
}

TEST_F(NutritionScreenTest, AnyChangeClearsTheResult) {
    fill();
    calculate();
    type("nutritionWeight", "81");
    // Checked without settling: the old result has to be gone as soon as the field changes, so
    // that it never stands beside data it was not computed from.
    EXPECT_FALSE(visible("nutritionSummary"));
    calculate();
    EXPECT_EQ(reads, 2);
    tap("nutritionPharmaYes");
    EXPECT_FALSE(visible("nutritionSummary"));
    EXPECT_TRUE(findText(*window, "Применяются пользовательские коэффициенты БЖУ"));
}

TEST_F(NutritionScreenTest, AFewDaysAskForMore) {
    // The list runs from the newest day back, so this keeps today and the two days before it.
    // Three days do not fill even one week, and the screen asks for records instead of offering a
    // diary estimate.
    days.erase(days.begin() + 3, days.end());
    fill();
    calculate();
    EXPECT_TRUE(visible("nutritionCoverage"));
    EXPECT_TRUE(visible("nutritionRecordFood"));
    EXPECT_EQ(qobject_cast<engine::Button*>(visible("nutritionAdaptiveDetails"))->label(),
              "Каких записей не хватает");
    tap("nutritionAdaptiveDetails");
    ASSERT_TRUE(visible("nutritionEvidence"));
    EXPECT_TRUE(findText(*window, "Мало записей"));
    saveScreenshot("nutrition_evidence", *window);
    tap("nutritionAdaptiveClose");
    settle();
    EXPECT_FALSE(visible("nutritionEvidence"));
}

/// Remembers what the screen hands to the energy diary.
class RecordingEnergyViews : public EnergyViews {
public:
    // Finishes at once and opens nothing. Both lists grow by one entry per call, so their last
    // entries belong to the same call.
    Task<> openDay(const QWidget* /*context*/, std::optional<QDate> day,
                   std::optional<EnergyProfile> profile) override {
        days.append(day);
        profiles.append(profile);
        co_return;
    }

    QList<std::optional<QDate>> days;
    QList<std::optional<EnergyProfile>> profiles;
};

TEST_F(NutritionScreenTest, TheEnergyDiaryGetsTheFormsDataOnceSexAgeAndHeightRead) {
    const platform::ScopedService<EnergyViews, RecordingEnergyViews> diary;
    const auto male = [](qint64 age, double height, std::optional<double> weight) {
        return EnergyProfile(
            {.sex = NutritionSex::male, .ageYears = age, .heightCm = height, .weightKg = weight});
    };
    type("nutritionAge", "40");
    type("nutritionHeight", "180");
    tap("openDailyEnergy");
    ASSERT_EQ(diary->profiles.size(), 1);
    EXPECT_EQ(diary->profiles.last(), std::nullopt) << "no sex chosen";
    EXPECT_EQ(diary->days.last(), std::nullopt) << "the diary's own day";

    choose("nutritionSex", "Мужской");
    // Decimal commas and points are both read, as in 80,5 and 180.5. An empty weight still passes
    // a profile, only without the weight. A missing age, a height that is not a number or a
    // fractional age such as 40,5 withholds the whole profile, while an age of 17 goes through.
    const struct {
        const char* age;
        const char* height;
        const char* weight;
        std::optional<EnergyProfile> passed;
    } cases[] = {
        {"40", "180", "80,5", male(40, 180, 80.5)},
        // Read, not checked: the diary's form says what is out of bounds.
        {"17", "180.5", "", male(17, 180.5, std::nullopt)},
        {"", "180", "80", std::nullopt},
        {"40", "рост", "80", std::nullopt},
        {"40,5", "180", "80", std::nullopt},
    };
    for (const auto& [age, height, weight, passed] : cases) {
        type("nutritionAge", age);
        type("nutritionHeight", height);
        type("nutritionWeight", weight);
        // Each tap has to add exactly one call; otherwise last() would return the entry of the
        // previous case and could match by chance.
        const qsizetype before = diary->profiles.size();
        tap("openDailyEnergy");
        ASSERT_EQ(diary->profiles.size(), before + 1);
        EXPECT_EQ(diary->profiles.last(), passed) << age << " " << height << " " << weight;
    }
}

TEST_F(NutritionScreenTest, AMeasurementRecordedInTheJournalCanBeTakenOverOnReturn) {
    platform::ScopedService<ToolRegistry> tools;
    // Gives the journal's route a bare page, so the test can leave the screen and return without
    // the real journal.
    tools->add({.route = "/measurements", .build = [] { return keyed("journalPage")(nullptr); }});
    days.erase(days.begin() + 3, days.end());
    fill();
    calculate();
    EXPECT_FALSE(visible("nutritionPrefill"));
    // Focus is placed by hand before the tap, so that there is a known position to come back to.
    visible("nutritionRecordWeight")->setFocus();
    tap("nutritionRecordWeight");
    ASSERT_TRUE(visible("journalPage"));
    await(measurements->add(
        {.values = {{BodyMetric::weight, 79.4}, {BodyMetric::height, 181}}, .date = today}));
    navigator().pop();
    // Nobody presses the calculate button here: the second read shows that returning from the
    // journal runs the calculation again by itself.
    ASSERT_TRUE(waitUntil([this] { return visible("nutritionPrefill") && reads == 2; }));
    settle();
    // The card that held the button is built anew by the calculation that follows: the focus
    // comes back to the button made in its place.
    EXPECT_EQ(focused(), "nutritionRecordWeight");
    EXPECT_EQ(qobject_cast<engine::Button*>(visible("nutritionPrefill"))->label(),
              "Взять данные замера за 31.05.2025");
    tap("nutritionPrefill");
    // Values are written the way the form displays them, with a decimal comma and without a
    // trailing fraction: 79.4 becomes 79,4 and 181 stays 181.
    EXPECT_EQ(qobject_cast<engine::TextField*>(visible("nutritionWeight"))->text(), "79,4");
    EXPECT_EQ(qobject_cast<engine::TextField*>(visible("nutritionHeight"))->text(), "181");
}

TEST_F(NutritionScreenTest, BackFromTheJournalTheSummaryIsReadOutOnlyWhenItChanged) {
    platform::ScopedService<ToolRegistry> tools;
    tools->add({.route = "/measurements", .build = [] { return keyed("journalPage")(nullptr); }});
    days.erase(days.begin() + 3, days.end());
    fill();
    calculate();
    auto* status = window->findChild<QWidget*>("veltramLiveStatus");
    ASSERT_NE(status, nullptr);
    ASSERT_TRUE(status->accessibleName().startsWith("Ваш ориентир на сутки"));
    tap("nutritionRecordWeight");
    ASSERT_TRUE(visible("journalPage"));
    // Each announcement shows the live status anew.
    status->hide();
    navigator().pop();
    // Waiting for the second read matters: without it the silence checked below could simply mean
    // that nothing had been recalculated yet.
    ASSERT_TRUE(waitUntil([this] { return reads == 2 && visible("nutritionSummary"); }));
    settle();
    EXPECT_TRUE(status->isHidden()) << status->accessibleName().toStdString();

    // Asked for again, the same result is read out once more.
    calculate();
    EXPECT_FALSE(status->isHidden());
    EXPECT_TRUE(status->accessibleName().startsWith("Ваш ориентир на сутки"));
}

TEST_F(NutritionScreenTest, AGoalThatCannotBeStoredStillCountsAndSaysSo) {
    // Has to precede fill(), because choosing the goal there is what triggers the failing write.
    // The choice stays in the form, and the calculation goes on with it.
    store->failWrites = true;
    fill();
    ASSERT_TRUE(waitUntil([this] { return snackBar() == "Цель выбрана для текущего расчёта"; }));
    calculate();
    EXPECT_TRUE(findText(*window, label(NutritionGoal::maintain)));
    EXPECT_TRUE(visible("nutritionSummary"));
}

} // namespace
} // namespace veltram::test

/*
 * Drives the consumption form the way a user would: type a dose, choose the other values, press
 * calculate, then read the texts of the result. The form opens with defaults for all but the dose,
 * so a test sets just the values it cares about. Results, field errors, the overflow message and
 * the shared text are compared as shown on screen, which covers number formatting along with the
 * arithmetic.
 */
#include "calculators/consumption_screen.h"

#include "engine/ui/buttons.h"
#include "tests/support/fake_clipboard.h"
#include "tests/support/screens_test.h"

namespace veltram::test {
namespace {

class ConsumptionScreenTest : public FormFixture {
protected:
    void SetUp() override {
        openPage([](QWidget*) { return new ConsumptionScreen; });
    }

    QStringList result() const { return textsUnder(visible("consumptionResult")); }

    // As a fixture member it is constructed before SetUp opens the screen and outlives the test
    // body.
    ScopedFakeClipboard clipboard;
};

TEST_F(ConsumptionScreenTest, TheDefaultsWithADoseMakeOneVial) {
    EXPECT_THAT(textsUnder(visible("consumptionForm")),
                testing::IsSupersetOf({"Ваша схема", "Каждые 7 дней", "1", "250", "10"}));
    type("doseMg", "250");
    tap("consumptionCalculate");
    // ElementsAre pins the complete list and its order, button and footnote included. The numbers
    // follow from the defaults: one week at one dose in 7 days is 1 administration, and 250 mg at
    // 250 mg/ml is 1 ml, a tenth of the 10 ml vial, rounded up to 1.
    EXPECT_THAT(result(),
                testing::ElementsAre("Ваш расчёт", "Количество флаконов", "1 шт", "Число введений",
                                     "1", "Общий расход в мг", "250 мг", "Общий расход в мл",
                                     "1 мл", "Поделиться расчётом",
                                     "Флаконы округляются вверх — потери при наборе и остатки "
                                     "одноразовых ампул не учитываются"));
    saveScreenshot("consumption_result", *window);
}

TEST_F(ConsumptionScreenTest, CountsTheVialsOnTheDigitsShown) {
    // Fifteen weeks are 105 days, or 210 doses at two a day, and 210 × 1.1 mg is exactly 231. At 1
    // mg/ml in 1 ml vials that is 231 vials, where a ceiling taken on doubles would give 232.
    type("doseMg", "1,1");
    choose("consumptionFrequency", "Дважды в день");
    choose("durationWeeks", "15");
    choose("concentrationMgPerMl", "1");
    choose("vialVolumeMl", "1");
    tap("consumptionCalculate");
    EXPECT_THAT(result(), testing::IsSupersetOf({"231 шт", "210", "231 мг", "231 мл"}));

    // The form keeps its earlier choices, so all five values are set again. Now 84 days ÷ 3.5 give
    // 24 doses, 6000 mg and 24 ml, and 2.4 vials become 3.
    type("doseMg", "250");
    choose("consumptionFrequency", "Каждые 3,5 дня");
    choose("durationWeeks", "12");
    choose("concentrationMgPerMl", "250");
    choose("vialVolumeMl", "10");
    tap("consumptionCalculate");
    EXPECT_THAT(result(), testing::IsSupersetOf({"3 шт", "24", "6000 мг", "24 мл"}));
}

TEST_F(ConsumptionScreenTest, OffersOnlyTheFrequenciesWithoutAWeekday) {
    tap("consumptionFrequency");
    QStringList entries;
    for (const engine::ListTile* tile : navigator().topRoute()->findChildren<engine::ListTile*>())
        entries.push_back(tile->title());
    // Of the 24 frequency options the 7 tied to a weekday are left out. They have an interval of 7
    // days as well, so here they would only repeat the weekly choice.
    ASSERT_EQ(entries.size(), 17);
    EXPECT_EQ(entries.front(), "Дважды в день");
    EXPECT_EQ(entries.back(), "Каждые 8 недель");
    EXPECT_FALSE(entries.contains("По средам"));
}

TEST_F(ConsumptionScreenTest, RefusesADoseThatIsNoPositiveNumber) {
    // A dose left empty has its own message, distinct from the one for text that is no positive
    // number.
    tap("consumptionCalculate");
    EXPECT_TRUE(findText(*window, "Заполните поле"));
    EXPECT_FALSE(visible("consumptionResult"));
    saveScreenshot("consumption_empty", *window);

    // Exponents, signs, a dangling comma and grouping spaces are refused even where a lenient
    // parser would take them. The 400 nines are plain digits but lie beyond the largest double,
    // about 1.8e308.
    for (const QString& dose :
         QStringList{"0", "1e3", "-1", "inf", "5,", "1 000", QString(400, u'9')}) {
        type("doseMg", dose);
        tap("consumptionCalculate");
        EXPECT_TRUE(findText(*window, "Введите число больше нуля")) << dose;
        EXPECT_FALSE(visible("consumptionResult")) << dose;
    }
    type("doseMg", "0.5");
    // Typing a good dose clears the error at once, before the next press of the button.
    EXPECT_FALSE(findText(*window, "Введите число больше нуля"));
    tap("consumptionCalculate");
    EXPECT_TRUE(visible("consumptionResult"));
}

TEST_F(ConsumptionScreenTest, SaysSoWhenTheValuesAreTooLarge) {
    // 300 nines are about 1e300, still a finite double, so the field accepts them and the failure
    // comes from the calculation instead. With 728 doses in 52 weeks the total is about 7e302 mg,
    // and the result area shows a message in place of numbers.
    type("doseMg", QString(300, u'9'));
    choose("consumptionFrequency", "Дважды в день");
    choose("durationWeeks", "52");
    choose("concentrationMgPerMl", "1");
    tap("consumptionCalculate");
    EXPECT_THAT(result(), testing::ElementsAre(
                              "Ваш расчёт", "Проверьте значения — они слишком велики для расчёта"));
    saveScreenshot("consumption_error", *window);
}

TEST_F(ConsumptionScreenTest, AnyChangeTakesTheResultAway) {
    const std::vector<std::function<void()>> changes = {
        [&] { type("doseMg", "300"); },
        [&] { choose("consumptionFrequency", "Каждый день"); },
        [&] { choose("durationWeeks", "2"); },
        [&] { choose("concentrationMgPerMl", "100"); },
        [&] { choose("vialVolumeMl", "5"); },
    };
    type("doseMg", "250");
    for (const auto& change : changes) {
        // The previous change removed the result, so it must be calculated anew or the next change
        // would have nothing to take away. Each change sets a value that differs from the one the
        // form holds, such as 2 weeks after the default 1.
        tap("consumptionCalculate");
        ASSERT_TRUE(visible("consumptionResult"));
        change();
        EXPECT_FALSE(visible("consumptionResult"));
    }
}

TEST_F(ConsumptionScreenTest, SharesTheResultAndItsInputs) {
    type("doseMg", "0,5");
    choose("consumptionFrequency", "Каждый день");
    tap("consumptionCalculate");
    tap("consumptionShare");
    // Seven daily doses of 0.5 mg make 3.5 mg, and 3.5 ÷ 250 is 0.014 ml, still one whole vial.
    // Numbers are written with a decimal comma.
    const QString expected = "Расход препарата\n\n"
                             "Введений — 7\nОбщий расход — 3,5 мг · 0,014 мл\nФлаконов — 1 шт\n\n"
                             "Исходные данные\nРазовая доза — 0,5 мг\nЧастота — Каждый день\n"
                             "Длительность, недель — 1\nКонцентрация — 250 мг/мл\n"
                             "Объём флакона — 10 мл";
    EXPECT_TRUE(findText(*window, expected));
    saveScreenshot("consumption_share", *window);
    tap("copyForTelegram");
    EXPECT_EQ(clipboard->text, expected);
    EXPECT_TRUE(
        findText(*window, "Текст скопирован. Вставьте его в чат Telegram сочетанием Ctrl+V"));
}

TEST_F(ConsumptionScreenTest, ANarrowWindowStretchesTheButton) {
    // Both lambdas look their widget up on each call, so they measure the layout after the latest
    // resize.
    const auto buttonWidth = [&] { return visible("consumptionCalculate")->width(); };
    const auto formWidth = [&] { return visible("consumptionForm")->width(); };
    EXPECT_LT(buttonWidth(), formWidth() / 2);
    resize(420);
    EXPECT_EQ(buttonWidth(), formWidth());
    saveScreenshot("consumption_narrow", *window);
    // Widening again checks that the stretched button returns to its smaller width.
    resize(1280);
    EXPECT_LT(buttonWidth(), formWidth() / 2);
}

} // namespace
} // namespace veltram::test

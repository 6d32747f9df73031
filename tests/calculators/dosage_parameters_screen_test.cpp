/*
 * Tests a form that checks and shares two parameters but calculates nothing. A successful check
 * shows a confirmation and the share button, and a later edit of either parameter withdraws the
 * confirmation, so what can be shared matches what was checked.
 */
#include "calculators/dosage_parameters_screen.h"

#include "tests/support/fake_clipboard.h"
#include "tests/support/screens_test.h"

namespace veltram::test {
namespace {

class DosageParametersScreenTest : public FormFixture {
protected:
    void SetUp() override {
        openPage([](QWidget*) { return new DosageParametersScreen; });
    }

    bool confirmed() const {
        return findText(*window, "Параметры заполнены. Формула ещё не задана");
    }

    ScopedFakeClipboard clipboard;
};

TEST_F(DosageParametersScreenTest, AnEmptyFormShowsBothErrorsAndNoConfirmation) {
    EXPECT_TRUE(findText(*window, "Расчёт дозировок") && findText(*window, "В разработке"));
    // Both fields report their errors in one press, and an empty mass gets the same message as a
    // malformed one.
    tap("dosageCheck");
    EXPECT_TRUE(findText(*window, "Введите число больше нуля"));
    EXPECT_TRUE(findText(*window, "Выберите один из вариантов"));
    EXPECT_FALSE(confirmed());
    saveScreenshot("dosage_empty", *window);
}

TEST_F(DosageParametersScreenTest, FilledParametersAreConfirmedAndShared) {
    // The mass may be typed with a decimal comma, as here, or with a point, as in the next test.
    type("bodyMass", "82,5");
    choose("experience", "1 год");
    tap("dosageCheck");
    EXPECT_TRUE(confirmed());
    saveScreenshot("dosage_confirmed", *window);

    tap("dosageShare");
    const QString expected = "Параметры для расчёта дозировок\n\n"
                             "Масса тела — 82,5 кг\nСтаж приёма фармакологии — 1 год";
    EXPECT_TRUE(findText(*window, expected));
    tap("copyForTelegram");
    EXPECT_EQ(clipboard->text, expected);
}

TEST_F(DosageParametersScreenTest, AChangeTakesTheConfirmationAway) {
    type("bodyMass", "82.5");
    choose("experience", "0");
    tap("dosageCheck");
    ASSERT_TRUE(confirmed());
    type("bodyMass", "80");
    // Joined by "or", so the confirmation and the share button must both be gone.
    EXPECT_FALSE(confirmed() || visible("dosageShare"));

    // Confirms again first, otherwise the change of experience would have no confirmation to
    // remove.
    tap("dosageCheck");
    ASSERT_TRUE(confirmed());
    choose("experience", "Больше 3 лет");
    EXPECT_FALSE(confirmed());
}

TEST_F(DosageParametersScreenTest, RefusesABodyMassThatIsNoPositiveNumber) {
    // With a valid experience chosen, the mass alone can hold the confirmation back.
    choose("experience", "0");
    // A unit after the number is refused as well: "80кг" does not count as 80.
    for (const QString& mass : QStringList{"0", "восемьдесят", "80кг", "-80", "1e2", ""}) {
        type("bodyMass", mass);
        tap("dosageCheck");
        EXPECT_TRUE(findText(*window, "Введите число больше нуля")) << mass;
        EXPECT_FALSE(confirmed()) << mass;
    }
}

} // namespace
} // namespace veltram::test

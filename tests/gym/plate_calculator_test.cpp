/*
 * Drives the plate calculator, its settings page and the ways into it from a workout through their
 * widgets, found by key, over a record store in memory. A test usually opens the calculator from
 * the page "home", types or taps, and then compares the texts on screen, the record in the store
 * and the result of the task the calculator returned. The kit is read and saved asynchronously, so
 * such steps are followed by waitUntil before anything is checked. Weights are kilograms on screen
 * and whole grams in the record and in widget keys: 1,25 kg is "plateMinus-1250". Two further
 * tests paint the barbell and a plate's ring into images and compare single pixels.
 */
#include "gym/plate_calculator.h"
#include "gym/plate_settings.h"
#include "gym/plate_widgets.h"
#include "workouts/workout_launch.h"
#include "workouts/workout_set_dialog.h"

#include "data/browser_records.h"
#include "engine/ui/buttons.h"
#include "engine/ui/card.h"
#include "engine/ui/chip.h"
#include "engine/ui/dialog_route.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "tests/support/fake_secure_store.h"
#include "tests/support/scoped_record_scope.h"
#include "tests/support/temporary_app_paths.h"
#include "tests/support/window_fixture.h"
#include "tests/workouts/workout_samples.h"
#include "tests/workouts/workout_window_fixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QTest>

#include <cmath>

namespace veltram::test {
namespace {

using namespace engine;

/// The calculator and its settings driven through their widgets, over a store in memory.
class PlateCalculatorTest : public WorkoutWindowFixture {
protected:
    void SetUp() override { openPage(keyed("home"), {900, 1000}); }

    /// Opens the calculator and waits until the kit is read.
    void openCalculator(double kg, bool allowApply = true) {
        // The task is kept in the fixture and not awaited here, because it finishes only when the
        // calculator closes; a test looks at it after its last tap.
        result = showPlateCalculator(visible("home"), kg, allowApply);
        // A failed ASSERT leaves only this helper, not the test that called it, so the test's own
        // checks still run after it.
        ASSERT_TRUE(waitUntil([this] { return visible("plateWeight") != nullptr; }));
        settle();
    }

    /// As the fixture's, with the keyboard given to the field first.
    void type(const QString& key, const QString& text) {
        // Looks among all children of the window, shown or not, hence the separate test of
        // visibility.
        auto* field = window->findChild<TextField*>(key);
        ASSERT_TRUE(field && field->isVisible()) << key.toStdString();
        field->editor()->setFocus();
        field->editor()->selectAll();
        // Backspace over the selected text empties the field, so typing "" is the way to clear it.
        QTest::keyClick(field->editor(), Qt::Key_Backspace);
        for (const QChar character : text) {
            // The editor inserts the text an event carries, so the key code may stay unknown and
            // Cyrillic input such as "сто" gets through. This local key hides the parameter of the
            // same name.
            QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(character));
            QApplication::sendEvent(field->editor(), &key);
        }
        settle();
    }

    // Null when nothing visible has the key or when it is not a text field.
    TextField* field(const QString& key) const { return qobject_cast<TextField*>(visible(key)); }

    // "(none)" stands for a text that is not shown, which lets a table of cases expect absence as
    // an ordinary value.
    QString textOf(const QString& key) const {
        auto* text = qobject_cast<Text*>(visible(key));
        return text ? text->text() : QString("(none)");
    }

    /// What a button or a chip reads.
    QString label(const QString& key) const {
        // A button knows its label; a chip's is read from the Text inside it.
        if (auto* button = qobject_cast<Button*>(visible(key)))
            return button->label();
        if (auto* chip = qobject_cast<Chip*>(visible(key)))
            return chip->findChild<Text*>()->text();
        return "(none)";
    }

    // Also false when no such chip is shown.
    bool selected(const QString& key) const {
        auto* chip = qobject_cast<Chip*>(visible(key));
        return chip && chip->isSelected();
    }

    /// The texts of the plate chips on each side, from the collar out.
    QStringList sideChips() const {
        QStringList chips;
        // No wrap gives an empty list, the same as a wrap without visible chips; the bar alone is
        // told apart by "plateBarOnly".
        QWidget* wrap = visible("plateChips");
        if (!wrap)
            return chips;
        // Direct children only, so that a card nested inside a chip would not be counted as
        // another plate.
        for (auto* chip : wrap->findChildren<Card*>(Qt::FindDirectChildrenOnly))
            if (chip->isVisible())
                chips.append(chip->findChild<Text*>()->text());
        return chips;
    }

    // Nullopt means there is no record at all, which differs from a record with an empty text.
    std::optional<QString> stored() const {
        const auto found = store->records.find(key);
        return found == store->records.end() ? std::nullopt : std::optional(found->second);
    }

    // Members are built in this order and destroyed in reverse: the scope and the store exist
    // before the key is computed, and the pending result goes before both.
    ScopedRecordScope scope;
    ScopedFakeSecureStore store;
    // Computed once per test, so it still names the first profile's record after a test switches
    // the scope.
    const QString key = browserRecordKey(PlateKitStorage::recordName);
    // The outer optional is empty until a calculator is opened; the inner one is empty when the
    // calculator closed without a weight being applied.
    std::optional<Task<std::optional<double>>> result;
};

// 102,5 kg less the 20 kg bar leaves 82,5, or 41,25 a side: 2 × 20 and 1 × 1,25. The task must
// finish with the same 102,5 that the button offers.
TEST_F(PlateCalculatorTest, AStartingWeightShowsItsExactLoadingAndApplies) {
    openCalculator(102.5);
    EXPECT_EQ(field("plateWeight")->text(), "102,5");
    EXPECT_TRUE(findText(*window, "Блины на штангу"));
    EXPECT_EQ(textOf("plateBar"), "Гриф 20 кг");
    EXPECT_EQ(textOf("plateExact"), "Точный вес");
    EXPECT_EQ(textOf("plateTotal"), "102,5 кг");
    EXPECT_EQ(textOf("plateMakeUp"), "Гриф 20 кг + 2 × 41,25 кг");
    EXPECT_EQ(sideChips(), (QStringList{"2 × 20 кг", "1 × 1,25 кг"}));
    EXPECT_TRUE(findText(*window, "На каждую сторону"));
    EXPECT_TRUE(findText(*window, "От центра к краю"));
    EXPECT_TRUE(findText(*window, "Проверьте число доступных пар и длину втулок перед сборкой."));
    saveScreenshot("plate_calculator_exact", *window);
    EXPECT_EQ(label("plateApply"), "Применить 102,5 кг");
    tap("plateApply");
    ASSERT_TRUE(waitUntil([this] { return result->isDone(); }));
    EXPECT_EQ(result->result(), 102.5);
}

TEST_F(PlateCalculatorTest, EachTargetShowsItsResultCard) {
    // Worked with the standard kit. 61,25 lies 1,25 from both 60 and 62,5, and the tie goes to the
    // lighter. 22 is 2 away from the bare bar but 0,5 from 22,5, so the heavier wins. For 500 all
    // the pairs make 193,75 a side, and 20 + 387,5 = 407,5. For 100 the 40 a side is 2 × 20,
    // though 25 + 15 would make it too.
    const struct {
        QString typed;
        QString title;
        QString hint;
        QString distance;
        QStringList chips;
        QString apply;
    } cases[] = {
        {"61,25",
         "Точно собрать не получится",
         "Выберите ближайший вес",
         "\u22121,25 кг к цели",
         {"1 × 20 кг"},
         "Применить 60 кг"},
        {"15",
         "Гриф тяжелее цели",
         "Можно выбрать более лёгкий гриф в настройках.",
         "+5 кг к цели",
         {},
         "Применить 20 кг"},
        {"500",
         "Точно собрать не получится",
         "Показан максимум из доступных пар.",
         "\u221292,5 кг к цели",
         {"2 × 25 кг", "4 × 20 кг", "2 × 15 кг", "2 × 10 кг", "2 × 5 кг", "1 × 2,5 кг",
          "1 × 1,25 кг"},
         "Применить 407,5 кг"},
        {"100", "(none)", "(none)", "(none)", {"2 × 20 кг"}, "Применить 100 кг"},
        {"22",
         "Точно собрать не получится",
         "Выберите ближайший вес",
         "+0,5 кг к цели",
         {"1 × 1,25 кг"},
         "Применить 22,5 кг"},
    };
    // A starting weight of 0 counts as none: the field is empty and a prompt takes the place of a
    // result.
    openCalculator(0);
    EXPECT_EQ(field("plateWeight")->text(), "");
    EXPECT_TRUE(visible("platePrompt"));
    EXPECT_FALSE(visible("plateApply"));
    // The cases are typed one after another into the same open calculator, so each also shows that
    // nothing of the previous card is left, such as the hint of 500 when 100 follows.
    for (const auto& expected : cases) {
        const std::string name = expected.typed.toStdString();
        type("plateWeight", expected.typed);
        EXPECT_EQ(field("plateWeight")->errorText(), "") << name;
        EXPECT_EQ(textOf("plateTitle"), expected.title) << name;
        EXPECT_EQ(textOf("plateHint"), expected.hint) << name;
        EXPECT_EQ(textOf("plateDistance"), expected.distance) << name;
        EXPECT_EQ(sideChips(), expected.chips) << name;
        EXPECT_EQ(label("plateApply"), expected.apply) << name;
        // The mark of a bare bar and the plate chips exclude each other.
        EXPECT_EQ(visible("plateBarOnly") != nullptr, expected.chips.isEmpty()) << name;
    }
    // The tie again, to test the choice between the two neighbours: the chips 60 and 62,5 start
    // with the lighter selected, and a tap on the other changes the distance and the weight to
    // apply along with it.
    type("plateWeight", "61,25");
    EXPECT_EQ(label("plateBelow"), "60 кг");
    EXPECT_EQ(label("plateAbove"), "62,5 кг");
    EXPECT_TRUE(selected("plateBelow"));
    EXPECT_FALSE(selected("plateAbove"));
    saveScreenshot("plate_calculator_nearest", *window);
    tap("plateAbove");
    EXPECT_TRUE(selected("plateAbove"));
    EXPECT_EQ(textOf("plateDistance"), "+1,25 кг к цели");
    EXPECT_EQ(label("plateApply"), "Применить 62,5 кг");
    // Another edit starts from the result's own choice again.
    type("plateWeight", "61,250");
    // The weight ends up the same 61,25 kg, yet the tapped 62,5 does not outlive the retyping.
    EXPECT_TRUE(selected("plateBelow"));

    // A text that is no number shows an error and an empty one does not, but both bring back the
    // prompt and take away the apply button, so no earlier result can be applied.
    type("plateWeight", "сто");
    EXPECT_EQ(field("plateWeight")->errorText(), "Введите вес с точностью до грамма");
    EXPECT_TRUE(visible("platePrompt"));
    EXPECT_FALSE(visible("plateApply"));
    type("plateWeight", "");
    EXPECT_EQ(field("plateWeight")->errorText(), "");
    EXPECT_TRUE(visible("platePrompt"));
    EXPECT_FALSE(visible("plateApply"));
}

TEST_F(PlateCalculatorTest, ForReferenceOnlyNothingIsApplied) {
    // NaN is taken as no starting weight, like 0. With allowApply false the result is still worked
    // out, but the only way out used here is the back button, which ends the task with nullopt.
    openCalculator(std::nan(""), false);
    EXPECT_EQ(field("plateWeight")->text(), "");
    type("plateWeight", "100");
    EXPECT_TRUE(visible("plateExact"));
    EXPECT_FALSE(visible("plateApply"));
    tap("toolBack");
    ASSERT_TRUE(waitUntil([this] { return result->isDone(); }));
    EXPECT_EQ(result->result(), std::nullopt);
}

TEST_F(PlateCalculatorTest, AKitThatCannotBeReadIsNeverWrittenOverFromHere) {
    // The JSON itself is well formed, but the count of the 5 kg pairs is a word. The whole record
    // is refused, not just that entry: the bar shown below is the standard 20 kg, not the record's
    // 15.
    const QString damaged = R"({"bar":15000,"pairs":{"5000":"две"}})";
    store->records[key] = damaged;
    openCalculator(60);
    EXPECT_TRUE(findText(*window, "Не удалось прочитать ваш инвентарь. Сейчас используется "
                                  "стандартный набор."));
    EXPECT_EQ(textOf("plateBar"), "Гриф 20 кг");
    // With the settings closed there is no way to save from here, so the standard kit standing in
    // cannot replace the user's record. The tap below checks that the disabled button really opens
    // nothing.
    EXPECT_FALSE(visible("plateSettings")->isEnabled());
    EXPECT_TRUE(visible("plateExact")) << "the standard kit stands in";
    saveScreenshot("plate_calculator_unreadable", *window);
    tap("plateSettings");
    EXPECT_FALSE(visible("plateSettingsPage"));
    EXPECT_EQ(stored(), damaged);

    // The record becomes readable behind the calculator's back; only the retry makes it read the
    // store again.
    store->records[key] = R"({"bar":15000,"pairs":{"5000":2}})";
    tap("plateRetry");
    ASSERT_TRUE(waitUntil([this] { return visible("plateBar") != nullptr; }));
    settle();
    EXPECT_FALSE(visible("plateRetry"));
    EXPECT_EQ(textOf("plateBar"), "Гриф 15 кг");
    EXPECT_TRUE(visible("plateSettings")->isEnabled());
    // The new kit reaches 15 + 2 × (2 × 5) = 35 kg at most, short of the 60 asked for, which
    // proves that the plates were taken from the record as well as the bar.
    EXPECT_EQ(textOf("plateHint"), "Показан максимум из доступных пар.");
}

TEST_F(PlateCalculatorTest, ADamagedKitIsSetAsideAsItIsAndTheKitCanBeEditedAgain) {
    // Two kinds of damage must end alike: a text that opens but does not decode as a kit, and a
    // record that the store itself reports as damaged.
    for (const bool sealed : {false, true}) {
        SCOPED_TRACE(sealed ? "a record the store cannot open" : "a text that is no kit");
        store->records.clear();
        const QString damaged = R"({"bar":15000,"pairs":{"5000":"две"}})";
        store->records[key] = damaged;
        store->damaged = sealed ? QStringList{key} : QStringList();
        openCalculator(60);
        ASSERT_TRUE(visible("setDamagedAside"));
        EXPECT_FALSE(visible("plateSettings")->isEnabled());
        if (!sealed)
            saveScreenshot("plate_calculator_damaged", *window);

        tap("setDamagedAside");
        // Setting aside is asynchronous: the message and the calculator's return are waited for
        // separately before the store is examined.
        ASSERT_TRUE(waitUntil([this] { return !snackBar().isEmpty(); }));
        ASSERT_TRUE(waitUntil([this] { return visible("plateSettings") != nullptr; }));
        settle();
        EXPECT_EQ(snackBar(), "Копия отложена в защищённом хранилище");
        EXPECT_FALSE(visible("plateRetry"));
        EXPECT_FALSE(visible("setDamagedAside"));
        EXPECT_EQ(textOf("plateBar"), "Гриф 20 кг");
        // A single record means that the damaged one was moved: its old key is free again, and its
        // text is unchanged under a key that extends the old one.
        ASSERT_EQ(store->records.size(), 1u);
        const auto& [asideKey, kept] = *store->records.begin();
        EXPECT_TRUE(asideKey.startsWith(key + ".aside.")) << asideKey.toStdString();
        EXPECT_EQ(kept, damaged);
        // In the sealed round the mark of damage has moved along with the record, so the copy is
        // still one that the store cannot open.
        EXPECT_EQ(store->damaged, sealed ? QStringList{asideKey} : QStringList());

        ASSERT_TRUE(visible("plateSettings")->isEnabled());
        tap("plateSettings");
        EXPECT_TRUE(visible("plateSettingsPage"));
        // The window with its open settings page goes before the next round, which needs a fresh
        // "home" to open its calculator from and no message left on screen.
        window.reset();
        settle();
        openPage(keyed("home"), {900, 1000});
    }
}

TEST_F(PlateCalculatorTest, AStoreThatCannotBeReachedOffersOnlyToTryAgain) {
    // A failed read says nothing about the record's condition, so setting it aside is not offered;
    // that could move away a kit that is perfectly readable.
    store->failReads = true;
    openCalculator(60);
    EXPECT_TRUE(visible("plateRetry"));
    EXPECT_FALSE(visible("setDamagedAside"));
}

TEST_F(PlateCalculatorTest, TheSettingsEditTheKitAndTheCalculatorUsesWhatWasSaved) {
    openCalculator(22.5);
    EXPECT_EQ(sideChips(), QStringList{"1 × 1,25 кг"});
    tap("plateSettings");
    ASSERT_TRUE(visible("plateSettingsPage"));
    EXPECT_EQ(field("plateBarWeight")->text(), "20");
    EXPECT_TRUE(selected("plateBarChip-20"));
    EXPECT_FALSE(selected("plateBarChip-15"));
    QStringList counts;
    // The keys carry grams and the counts are pairs, so "4" for 20000 means four plates of 20 kg
    // on each side.
    for (const int size : {25'000, 20'000, 15'000, 10'000, 5'000, 2'500, 1'250})
        counts.append(textOf("plateCount-" + QString::number(size)));
    EXPECT_EQ(counts, (QStringList{"2", "4", "2", "2", "2", "1", "1"}));
    EXPECT_EQ(visible("plateMinus-1250")->toolTip(), "Убрать пару 1,25 кг");
    EXPECT_EQ(visible("platePlus-1250")->toolTip(), "Добавить пару 1,25 кг");
    saveScreenshot("plate_settings", *window);

    // Down to 0 the minus turns into a delete; deleted, the size can come back by the dialog.
    tap("plateMinus-1250");
    EXPECT_EQ(textOf("plateCount-1250"), "0");
    EXPECT_EQ(visible("plateDelete-1250")->toolTip(), "Убрать размер 1,25 кг");
    tap("plateDelete-1250");
    EXPECT_FALSE(visible("plateRow-1250"));
    tap("plateAddSize");
    ASSERT_TRUE(visible("newPlateWeight"));
    EXPECT_TRUE(field("newPlateWeight")->editor()->hasFocus());
    EXPECT_FALSE(visible("newPlateAdd")->isEnabled());
    EXPECT_EQ(field("newPlateWeight")->errorText(), "");
    // 0,03 is within the limits but 30 g is not a multiple of 25 g; 100,025 is a multiple but over
    // the top. An empty field is not called an error, yet nothing can be added from it. 0,75 comes
    // last because the tap after the loop adds what the field then holds.
    const std::pair<QString, QString> messages[] = {
        {"2,5", "Этот размер уже есть в списке"},
        {"0,03", "От 0,025 до 100 кг с шагом 0,025 кг"},
        {"100,025", "От 0,025 до 100 кг с шагом 0,025 кг"},
        {"блин", "Введите вес в килограммах"},
        {"", ""},
        {"0,75", ""},
    };
    for (const auto& [typed, message] : messages) {
        type("newPlateWeight", typed);
        EXPECT_EQ(field("newPlateWeight")->errorText(), message) << typed.toStdString();
        EXPECT_EQ(visible("newPlateAdd")->isEnabled(), typed == "0,75") << typed.toStdString();
    }
    tap("newPlateAdd");
    EXPECT_FALSE(visible("newPlateWeight"));
    // A new size starts with one pair, not with 0, which would show it ready for deletion.
    EXPECT_EQ(textOf("plateCount-750"), "1");

    // Twenty pairs is the most of one size.
    for (int i = 0; i < 18; ++i)
        tap("platePlus-25000");
    // The kit began with 2 pairs of 25 kg, so 18 taps reach the limit exactly.
    EXPECT_EQ(textOf("plateCount-25000"), "20");
    EXPECT_FALSE(visible("platePlus-25000")->isEnabled());

    // A bar out of range or empty refuses saving; a chip writes its weight.
    const std::pair<QString, bool> bars[] = {
        {"100", true}, {"100,001", false}, {"0", false}, {"", false}, {"15", true}};
    // The limit of 100 kg is itself allowed and one gram more is not. The list ends with a valid
    // weight, so the check after the loop also sees that the error goes away once the text is
    // corrected.
    for (const auto& [typed, valid] : bars) {
        type("plateBarWeight", typed);
        EXPECT_EQ(field("plateBarWeight")->errorText().isEmpty(), valid) << typed.toStdString();
        EXPECT_EQ(visible("plateSave")->isEnabled(), valid) << typed.toStdString();
    }
    EXPECT_EQ(field("plateBarWeight")->errorText(), "");
    type("plateBarWeight", "");
    EXPECT_EQ(field("plateBarWeight")->errorText(), "Укажите вес до 100 кг с точностью до грамма");
    // The field is empty and in error at this point, so the chip has to write the text, clear the
    // error and open saving again.
    tap("plateBarChip-15");
    EXPECT_EQ(field("plateBarWeight")->text(), "15");
    EXPECT_TRUE(selected("plateBarChip-15"));
    EXPECT_TRUE(visible("plateSave")->isEnabled());

    tap("plateSave");
    ASSERT_TRUE(waitUntil([this] { return !visible("plateSettingsPage"); }));
    settle();
    // Sizes are written from the heaviest down by number, which puts 750 after 2500. The deleted
    // 1250 has no entry at all, rather than one with a count of 0.
    EXPECT_EQ(stored(), R"({"bar":15000,"pairs":{"25000":20,"20000":4,"15000":2,"10000":2,)"
                        R"("5000":2,"2500":1,"750":1}})");
    EXPECT_EQ(textOf("plateBar"), "Гриф 15 кг");
    // 22,5 kg needs 3,75 kg a side, which the new kit cannot make: 2,5 + 0,75 is the nearest under
    // it and 5 the nearest over it.
    EXPECT_EQ(label("plateBelow"), "21,5 кг");
    // With the 15 kg bar the two neighbours are 15 + 2 × 3,25 = 21,5 and 15 + 2 × 5 = 25.
    EXPECT_EQ(label("plateAbove"), "25 кг");
}

TEST_F(PlateCalculatorTest, SixteenSizesAreTheMost) {
    PlatePairs pairs;
    for (int i = 1; i <= 16; ++i)
        pairs[i * 1'000] = 1;
    // Written to the store before the calculator opens, since the kit is read on opening. Sixteen
    // sizes of one pair each, 1 to 16 kg, fill the list.
    store->records[key] = PlateKit(20'000, pairs).encode();
    openCalculator(20);
    tap("plateSettings");
    EXPECT_TRUE(findText(*window, "Чтобы добавить другой вес, обнулите и удалите лишний размер."));
    EXPECT_FALSE(visible("plateAddSize")->isEnabled());
    // A size can be deleted only at a count of 0, so the minus comes first; with a single pair one
    // tap is enough.
    tap("plateMinus-7000");
    tap("plateDelete-7000");
    EXPECT_FALSE(findText(*window, "Чтобы добавить другой вес, обнулите и удалите лишний размер."));
    EXPECT_TRUE(visible("plateAddSize")->isEnabled());
}

TEST_F(PlateCalculatorTest, AFailedSaveKeepsThePageWithItsEdits) {
    openCalculator(20);
    tap("plateSettings");
    tap("platePlus-1250");
    // Set only after the kit was read and edited, so that the save alone fails.
    store->failWrites = true;
    tap("plateSave");
    ASSERT_TRUE(waitUntil([this] { return !snackBar().isEmpty(); }));
    EXPECT_EQ(snackBar(),
              "Не удалось сохранить инвентарь. Проверьте профиль и попробуйте ещё раз.");
    EXPECT_TRUE(visible("plateSettingsPage"));
    // The edit from 1 to 2 pairs survives the failure and the button is back to its normal label,
    // so the user can simply save again.
    EXPECT_EQ(textOf("plateCount-1250"), "2");
    EXPECT_EQ(label("plateSave"), "Сохранить инвентарь");
    EXPECT_TRUE(visible("plateSave")->isEnabled());
    EXPECT_FALSE(stored());

    // After a change of profile the page's storage refuses, and the other profile keeps its kit.
    store->failWrites = false;
    // The page was opened under the first scope, and its storage does not follow the switch.
    setActiveRecordScope("guest");
    tap("plateSave");
    ASSERT_TRUE(waitUntil([this] { return !snackBar().isEmpty(); }));
    EXPECT_TRUE(visible("plateSettingsPage"));
    // Looks at the whole store, because stored() knows only the first profile's key and would miss
    // a kit written for the guest.
    EXPECT_TRUE(store->records.empty());

    // Back in its own scope the same page saves without being reopened, so the refusal did not
    // spoil its storage.
    setActiveRecordScope("");
    tap("plateSave");
    ASSERT_TRUE(waitUntil([this] { return !visible("plateSettingsPage"); }));
    EXPECT_TRUE(stored());
}

TEST_F(PlateCalculatorTest, WhileSavingThePageTakesNoInput) {
    openCalculator(20);
    tap("plateSettings");
    // Holds the store until the gate completes, which keeps the save pending long enough to look
    // at the page in the middle of it.
    Completer<> gate = store->hold();
    tap("plateSave");
    EXPECT_EQ(label("plateSave"), "Сохранение…");
    EXPECT_FALSE(visible("plateSave")->isEnabled());
    // The counts are locked too: an edit made now would not be in the kit being written and would
    // vanish with the page.
    EXPECT_FALSE(visible("platePlus-1250")->isEnabled());
    gate.complete();
    ASSERT_TRUE(waitUntil([this] { return !visible("plateSettingsPage"); }));
}

TEST_F(PlateCalculatorTest, ASavedKitReachesTheCalculatorAlsoWhenSomethingCoversTheSettings) {
    openCalculator(22);
    tap("plateSettings");
    tap("plateMinus-1250");
    Completer<> gate = store->hold();
    tap("plateSave");
    // Whatever comes over the page meanwhile, such as a dialog of the application.
    const auto cover = showDialog<bool>(visible("plateSettingsPage"), keyed<bool>("cover"));
    settle();
    gate.complete();
    ASSERT_TRUE(waitUntil([this] { return !visible("plateSettingsPage"); }));
    EXPECT_TRUE(cover->isActive()) << "what covered it stays";
    cover.close(true);
    settle();
    // Without the 1,25 kg pair the nearest to 22 kg are the bar alone and 2 × 2,5 kg.
    EXPECT_EQ(label("plateBelow"), "20 кг");
    EXPECT_EQ(label("plateAbove"), "25 кг");
    // The bare bar is 2 kg off and 25 kg is 3 kg off, so the lighter one is chosen. With the old
    // kit it would have been 22,5, so the calculator did receive the saved one.
    EXPECT_EQ(textOf("plateDistance"), "\u22122 кг к цели");
}

TEST(PlateDrawingTest, TheBarbellIsDrawnToScale) {
    const auto draw = [](const PlateLoad& load) {
        QImage image(400, 104, QImage::Format_ARGB32);
        // Starting from transparent makes 0 the value of any pixel that nothing was painted on,
        // which the checks of height rely on.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        paintBarbell(painter, image.size(), load);
        return image;
    };
    const auto at = [](const QImage& image, int x, int y) { return image.pixelColor(x, y).rgba(); };
    // The steel's light middle, which no pixel centre meets exactly.
    const auto steel = [](const QImage& image, int x, int y) {
        const QColor color = image.pixelColor(x, y);
        // Each channel may differ by less than 24, but the pixel must be opaque, so a half-covered
        // edge does not pass for steel.
        const QColor middle(0xFFECF2F9);
        return color.alpha() == 255 && std::abs(color.red() - middle.red()) < 24
               && std::abs(color.green() - middle.green()) < 24
               && std::abs(color.blue() - middle.blue()) < 24;
    };
    // Half width 200, sleeves from 86: one 20 kg plate 14 thick from 88, 77 high.
    const QImage one = draw({.grams = 60'000, .pairs = {{20'000, 1}}});
    // A pixel covers x to x + 1, so the mirror of 200 + 95 about the centre line is 200 - 96, not
    // 200 - 95. Both lie in the middle of a plate that runs from 88 to 102.
    for (const int x : {200 + 95, 200 - 96})
        EXPECT_EQ(at(one, x, 52), 0xFF66A9F6u) << x;
    EXPECT_TRUE(steel(one, 200, 52)) << "the grip's middle";
    // Around the axis at 52 the grip spans 48 to 56, so row 47 is the first one above it.
    EXPECT_EQ(at(one, 200, 47), 0u) << "the grip is 8 high";
    EXPECT_TRUE(steel(one, 200 + 150, 52)) << "the sleeve";
    EXPECT_EQ(at(one, 200 + 150, 44), 0u) << "the sleeve is 13 high";
    EXPECT_EQ(at(one, 200 + 83, 40), at(one, 200 - 84, 40)) << "the collar, mirrored";
    // 77 high means 38,5 either way from 52, that is 13,5 to 90,5: row 16 is inside the plate and
    // row 12 is above it.
    EXPECT_EQ(at(one, 200 + 95, 52 - 36), at(one, 200 - 96, 52 - 36));
    EXPECT_NE(at(one, 200 + 95, 52 - 36), 0u) << "the plate is 77 high";
    EXPECT_EQ(at(one, 200 + 95, 52 - 40), 0u);
    // The plate's top is lighter than its middle and its bottom darker.
    const QColor top = one.pixelColor(295, 15);
    const QColor bottom = one.pixelColor(295, 89);
    EXPECT_GT(top.lightness(), QColor(0xFF66A9F6).lightness());
    EXPECT_LT(bottom.lightness(), QColor(0xFF66A9F6).lightness());

    // Twenty 25 kg plates would run off the sleeve: drawn at 104 / 320 of their thickness, the
    // last ends before the edge.
    const QImage full = draw({.grams = 1'020'000, .pairs = {{25'000, 20}}});
    // 320 for twenty plates is 16 each. Scaled down they take 104 in all, from 88 to 192, so 190
    // is still in the last plate and 194 is bare sleeve.
    EXPECT_EQ(at(full, 200 + 190, 52), 0xFFF1746Bu);
    EXPECT_TRUE(steel(full, 200 + 194, 52));
    EXPECT_EQ(at(full, 200 - 191, 52), 0xFFF1746Bu);

    // The bar alone: nothing but steel.
    const QImage bare = draw({.grams = 20'000, .pairs = {}});
    // The same column that held the plate in the first image; row 30 is well above the sleeve and
    // must stay empty.
    EXPECT_TRUE(steel(bare, 295, 52));
    EXPECT_EQ(at(bare, 295, 30), 0u);
}

TEST(PlateDrawingTest, ThePlateChipIsARingInItsColour) {
    PlateDot dot(1'250);
    QImage image(15, 15, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // DrawChildren alone leaves out the window background, which would otherwise fill the ring's
    // hole and spoil the check of its transparent centre.
    dot.render(&image, {}, {}, QWidget::DrawChildren);
    EXPECT_EQ(image.pixelColor(2, 7).rgba(), 0xFFC09CECu);
    EXPECT_EQ(image.pixelColor(12, 7).rgba(), 0xFFC09CECu);
    EXPECT_EQ(image.pixelColor(7, 7).alpha(), 0);
}

/// The ways into the calculator from a workout.
class PlateEntriesTest : public PlateCalculatorTest {};

// Follows a weight there and back: the dialog's 140 starts the calculator, 142,5 is applied there,
// lands in the dialog's field and is finally submitted as the set's weight.
TEST_F(PlateEntriesTest, TheSetDialogOpensTheCalculatorAndTakesItsWeight) {
    WorkoutSetDialogParams params{.exercise = exercise("Присед", {plannedSet(100, 5)}),
                                  .initial = plannedSet(100, 5),
                                  .row = 0};
    auto dialog = showWorkoutSetDialog(visible("home"), params);
    settle();
    ASSERT_TRUE(visible("setPlates"));
    EXPECT_EQ(visible("setPlates")->toolTip(), "Рассчитать блины");
    // Submitting a text that is no weight puts the field in error first, so that the flow ends by
    // checking that no error is left.
    type("setWeight", "abc");
    tap("setPrimary");
    EXPECT_FALSE(field("setWeight")->errorText().isEmpty());
    type("setWeight", "140");
    tap("setPlates");
    ASSERT_TRUE(waitUntil([this] { return visible("plateApply") != nullptr; }));
    EXPECT_EQ(field("plateWeight")->text(), "140");
    type("plateWeight", "142,5");
    EXPECT_TRUE(visible("plateExact"));
    saveScreenshot("plate_calculator_from_set", *window);
    tap("plateApply");
    ASSERT_TRUE(waitUntil([this] { return visible("setWeight") != nullptr; }));
    EXPECT_EQ(field("setWeight")->text(), "142,5");
    EXPECT_EQ(field("setWeight")->errorText(), "") << "the calculator's weight clears the error";
    tap("setPrimary");
    // The dialog's task is a local and not the fixture's result, hence the capture by reference.
    ASSERT_TRUE(waitUntil([&] { return dialog.isDone(); }));
    const auto submitted = dialog.result();
    ASSERT_TRUE(submitted);
    EXPECT_EQ(submitted->sets[0].kg(), 142.5);
}

TEST_F(PlateEntriesTest, OnlyABarbellExerciseHasThePlateButton) {
    for (const LoadKind kind : {LoadKind::dumbbellPair, LoadKind::bodyweight}) {
        auto dialog = showWorkoutSetDialog(
            visible("home"), {.exercise = WorkoutExercise({.name = "Жим гантелей", .kind = kind}),
                              .initial = plannedSet(20, 10)});
        settle();
        // Makes sure that the dialog is up with its weight field, since a missing plate button
        // would prove nothing otherwise.
        ASSERT_TRUE(visible("setWeight"));
        EXPECT_FALSE(visible("setPlates"));
        tap("setSecondary");
    }
}

TEST_F(PlateEntriesTest, TheGymToolsOpenItForReferenceWithTheFirstOpenSet) {
    // The first set not yet done gives the weight, 80 and not 90. When all are done the last one
    // does, 72,5. Without an exercise index, or with an exercise that has no sets, the field stays
    // empty.
    const struct {
        QList<WorkoutSet> sets;
        std::optional<int> index;
        QString shown;
    } cases[] = {
        {{doneSet(60), plannedSet(80), plannedSet(90)}, 0, "80"},
        {{doneSet(60), doneSet(72.5)}, 0, "72,5"},
        {{plannedSet(80)}, std::nullopt, ""},
        {{}, 0, ""},
    };
    for (const auto& [sets, index, shown] : cases) {
        auto opening = openPlateTool(visible("home"), workout({exercise("Тяга", sets)}), index);
        ASSERT_TRUE(waitUntil([this] { return visible("plateWeight") != nullptr; }));
        settle();
        EXPECT_EQ(field("plateWeight")->text(), shown);
        type("plateWeight", "100");
        EXPECT_FALSE(visible("plateApply"));
        // Leaving ends the task, so that the next case opens its tool from "home" again and not
        // over the previous one.
        tap("toolBack");
        ASSERT_TRUE(waitUntil([&] { return opening.isDone(); }));
    }
}

/// The editor's gym tools with a journal under them.
class PlateEditorTest : public PlateCalculatorTest {
protected:
    // The navigator was given a bare pointer to the live workout by bind, so the workout is
    // released only after the fixture's own teardown.
    void TearDown() override {
        PlateCalculatorTest::TearDown();
        live.reset();
    }

    TemporaryAppPaths paths;
    platform::ScopedService<WorkoutJournal> journal;
    // Built on the journal and therefore declared after it; the temporary paths come before both.
    std::unique_ptr<LiveWorkout> live = std::make_unique<LiveWorkout>(*journal);
};

TEST_F(PlateEditorTest, TheToolsMenuOfAnExerciseOpensTheCalculatorForReference) {
    // Bound before the editor opens, on the navigator that will carry it.
    LiveWorkout::bind(navigator(), live.get());
    live->start();
    const Task<> launched = openWorkoutEditor(
        visible("home"),
        workout({exercise("Становая тяга", {doneSet(100, 5), plannedSet(142.5, 3)})}), {},
        *journal);
    ASSERT_TRUE(waitUntil([this] { return visible("exercise0_tools") != nullptr; }));
    settle();
    tap("exercise0_tools");
    tap("tool_plates");
    ASSERT_TRUE(waitUntil([this] { return visible("plateWeight") != nullptr; }));
    settle();
    // The first set is done, so the open one gives its 142,5 and not the 100 before it.
    EXPECT_EQ(field("plateWeight")->text(), "142,5");
    EXPECT_TRUE(visible("plateExact"));
    EXPECT_FALSE(visible("plateApply"));
    EXPECT_FALSE(snackBar().contains("обновлений"));
    tap("toolBack");
    EXPECT_TRUE(visible("exercise0_tools"));

    // The menu of the whole workout has an item with the same key, but it belongs to no exercise,
    // which is the case of the missing index above.
    tap("workoutTools");
    tap("tool_plates");
    ASSERT_TRUE(waitUntil([this] { return visible("plateWeight") != nullptr; }));
    EXPECT_EQ(field("plateWeight")->text(), "") << "no exercise, no weight";
    tap("toolBack");
}

} // namespace
} // namespace veltram::test

#include "calculators/half_life_regimen_editor.h"

#include "engine/runtime/errors.h"
#include "engine/ui/text_field.h"
#include "tests/support/screens_test.h"

namespace veltram::test {
namespace {

class HalfLifeRegimenEditorTest : public FormFixture {
protected:
    void show(HalfLifeRegimenEditorOptions options = {.weeks = 12, .number = 1}) {
        options.onChanged = [this] { ++changes; };
        openPage([this, options](QWidget*) {
            return new PageLayout(editor = new HalfLifeRegimenEditor(draft, options));
        });
    }

    /// The key of the option field of that name, which carries its value.
    QString field(const QString& name) const {
        const QString prefix = "pk_" + name + "_0_";
        for (const QWidget* widget : editor->findChildren<QWidget*>())
            if (widget->objectName().startsWith(prefix) && widget->isVisible())
                return widget->objectName();
        return {};
    }

    QStringList texts() const { return textsUnder(editor); }

    /// The label of the field of that key, as the input announces it.
    QString labelOf(const QString& key) const {
        for (const QWidget* input : visible(key)->findChildren<QWidget*>())
            if (!input->accessibleName().isEmpty())
                return input->accessibleName();
        return {};
    }

    HalfLifeDraft draft{0, 12};
    QPointer<HalfLifeRegimenEditor> editor;
    int changes = 0;
};

TEST_F(HalfLifeRegimenEditorTest, ANewRowShowsTheDefaults) {
    show();
    EXPECT_THAT(texts(), testing::IsSupersetOf(
                             {"Препарат 01", "Тестостерон", "Энантат", "Каждые 3,5 дня", "Неделя 1",
                              "Неделя 12", "Ягодичная", "Чередование", "С левой стороны",
                              "Место и сторона", "Период полувыведения", "Базовый ПП модели: 5 сут",
                              "Заданный диапазон: 4,5–5,5 сут", "Параметры модели Divarivu"}));
    EXPECT_EQ(qobject_cast<engine::Text*>(visible("pk_adjusted_0"))->text(),
              "ПП модели: 5 сут · коэффициент 1");
    EXPECT_EQ(field("start"), "pk_start_0_1");
    EXPECT_EQ(field("end"), "pk_end_0_12");
    EXPECT_FALSE(visible("pk_remove_0"));
    EXPECT_EQ(qobject_cast<engine::TextField*>(visible("pk_dose_0"))->text(), "");
    saveScreenshot("half_life_regimen_editor", *window);
}

TEST_F(HalfLifeRegimenEditorTest, ScalesTheHalfLifeBySite) {
    show();
    choose(field("site"), "Дельтовидная (плечо)");
    EXPECT_EQ(draft.site, InjectionSite::deltoid);
    EXPECT_EQ(qobject_cast<engine::Text*>(visible("pk_adjusted_0"))->text(),
              "ПП модели: 4,5 сут · коэффициент 0,9");
    choose(field("site"), "Живот (подкожно)");
    EXPECT_EQ(qobject_cast<engine::Text*>(visible("pk_adjusted_0"))->text(),
              "ПП модели: 5,5 сут · коэффициент 1,1");
    EXPECT_EQ(changes, 2);
}

TEST_F(HalfLifeRegimenEditorTest, LocksTheFormOfCompoundsTakenByMouth) {
    show();
    choose(field("form"), "Деканоат");
    choose(field("compound"), "Оральные стероиды");
    auto* locked = qobject_cast<engine::TextField*>(visible("pk_locked_form_0"));
    ASSERT_TRUE(locked);
    EXPECT_EQ(locked->text(), "17α-алкилированные ААС (таблетированные)");
    EXPECT_TRUE(field("form").isEmpty());
    EXPECT_TRUE(field("site").isEmpty());
    EXPECT_TRUE(field("side").isEmpty());
    EXPECT_EQ(labelOf(field("frequency")), "Частота приёма");
    EXPECT_THAT(texts(), testing::Not(testing::Contains("Место и сторона")));
    EXPECT_EQ(qobject_cast<engine::Text*>(visible("pk_adjusted_0"))->text(),
              "ПП модели: 8 ч · приём внутрь");

    choose(field("compound"), "Анастрозол");
    EXPECT_TRUE(std::ranges::any_of(texts(), [](const QString& text) {
        return text.startsWith("После одной дозы в этой модели: через 46 ч — 50%");
    }));
    choose(field("compound"), "Тестостерон");
    EXPECT_EQ(field("form"), "pk_form_0_Деканоат");
    EXPECT_EQ(labelOf(field("frequency")), "Частота введений");
}

TEST_F(HalfLifeRegimenEditorTest, RaisesTheEndWeekWithTheStartWeek) {
    draft.endWeek = 8;
    show();
    choose(field("start"), "Неделя 10");
    EXPECT_EQ(draft.startWeek, 10);
    EXPECT_EQ(draft.endWeek, 10);
    EXPECT_EQ(field("end"), "pk_end_0_10");
    tap(field("end"));
    QStringList entries;
    for (const engine::ListTile* tile : navigator().topRoute()->findChildren<engine::ListTile*>())
        entries.push_back(tile->title());
    EXPECT_EQ(entries, QStringList({"Неделя 10", "Неделя 11", "Неделя 12"}));
}

TEST_F(HalfLifeRegimenEditorTest, SaysWhenTheModelHasNoHalfLifeForTheRow) {
    draft.compound = "Инсулин";
    show();
    auto* missing = qobject_cast<engine::Text*>(visible("pk_no_reference_0"));
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->text(), "Для выбранного препарата и формы не задан ПП модели");
    EXPECT_FALSE(visible("pk_adjusted_0"));
    EXPECT_EQ(failureOf<engine::StateError>([&] { draft.halfLifeDays(); }),
              "Для выбранного препарата и формы не задан ПП модели");
}

TEST_F(HalfLifeRegimenEditorTest, KeepsTheTypedDoseAndChecksIt) {
    show({.weeks = 12, .number = 2, .onRemove = [] {}});
    EXPECT_TRUE(visible("pk_remove_0"));
    EXPECT_EQ(visible("pk_remove_0")->toolTip(), "Убрать препарат 2");
    EXPECT_THAT(texts(), testing::Contains("Препарат 02"));
    auto* dose = qobject_cast<engine::TextField*>(visible("pk_dose_0"));
    for (const char* valid : {" 250 ", "250,5", ".5"}) {
        type("pk_dose_0", QString::fromUtf8(valid));
        EXPECT_TRUE(dose->validate()) << valid;
    }
    const std::pair<const char*, const char*> refused[] = {{"", "Заполните поле"},
                                                           {"0", "Введите число больше нуля"},
                                                           {"-5", "Введите число больше нуля"},
                                                           {"1e3", "Введите число больше нуля"}};
    for (const auto& [text, error] : refused) {
        type("pk_dose_0", QString::fromUtf8(text));
        EXPECT_FALSE(dose->validate()) << text;
        EXPECT_THAT(texts(), testing::Contains(QString::fromUtf8(error))) << text;
    }
    type("pk_dose_0", "300");
    choose(field("frequency"), "По средам");
    EXPECT_EQ(visible("pk_dose_0"), dose);
    EXPECT_EQ(dose->text(), "300");
    EXPECT_EQ(draft.dose, "300");
    EXPECT_EQ(draft.frequency->id, "wed");
}

} // namespace
} // namespace veltram::test

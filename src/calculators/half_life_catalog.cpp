#include "calculators/half_life_catalog.h"

#include <algorithm>

namespace veltram {
namespace {

const QString orals = QStringLiteral("Оральные стероиды");
const QString anastrozole = QStringLiteral("Анастрозол");
const QString oralForm = QStringLiteral("17α-алкилированные ААС (таблетированные)");
const QString tablets = QStringLiteral("Таблетки");

const QString esterNote =
    QStringLiteral("Единая таблица Divarivu: ПП зависит от выбранного эфира, без различий между "
                   "препаратами — это упрощение для сценарного графика, а не подтверждённый "
                   "универсальный ПП всех веществ и растворов");

/// In the order of `halfLifeForms`.
const std::array<HalfLifeReference, 9> esters = {{
    {0.03819444444444445, "10–100 мин", "55 мин", esterNote, std::nullopt},
    {1.15, "0,8–1,5 сут", "1,15 сут", esterNote, std::nullopt},
    {3.5, "3–4 сут", "3,5 сут", esterNote, std::nullopt},
    {5.0, "4,5–5,5 сут", "5 сут", esterNote, std::nullopt},
    {6.0, "5,5–6,5 сут", "6 сут", esterNote, std::nullopt},
    {7.0, "7 сут", "7 сут", esterNote, std::nullopt},
    {8.0, "7–9 сут", "8 сут", esterNote, std::nullopt},
    {13.0, "12–14 сут", "13 сут", esterNote, std::nullopt},
    {27.5, "20–35 сут", "27,5 сут", esterNote, std::nullopt},
}};

const HalfLifeReference oralReference{
    0.3333333333333333, "8 ч", "8 ч",
    "Обобщённый профиль «Оральные стероиды»: 8 часов заданы Велтрамом для модели — реальные ПП "
    "отдельных таблетированных ААС различаются",
    std::nullopt};

// The data sheet's address is not known to the program, so the row names no source and the
// editor shows no link for it.
const HalfLifeReference anastrozoleReference{
    1.9166666666666667, "40–50 ч", "46 ч",
    "Для модели Велтрам выбрал 46 часов — это значение внутри диапазона 40–50 часов из "
    "инструкции Anatrole, а не универсальная индивидуальная оценка",
    std::nullopt};

} // namespace

const std::array<QString, 15> halfLifeCompounds = {
    "Тестостерон", "Тренболон",   "Мастерон",    "Нандролон",   "Болденон",
    "Примоболан",  "Галотестин",  "Оксиметалон", "Метандиенон", "Туринабол",
    "Станозолол",  "Оксандролон", "Метастерон",  orals,         anastrozole,
};

const std::array<QString, 9> halfLifeForms = {
    "Суспензия (без эфира)",
    "Пропионат",
    "Фенилпропионат",
    "Энантат",
    "Ципионат",
    "Гексагидробензилкарбонат (Параболан)",
    "Изокапроат",
    "Деканоат",
    "Ундеканоат",
};

const HalfLifeReference* referenceFor(QStringView compound, QStringView form) {
    if (std::ranges::find(halfLifeCompounds, compound) == halfLifeCompounds.end())
        return nullptr;
    if (compound == orals)
        return form == oralForm ? &oralReference : nullptr;
    if (compound == anastrozole)
        return form == tablets ? &anastrozoleReference : nullptr;
    const auto found = std::ranges::find(halfLifeForms, form);
    return found == halfLifeForms.end() ? nullptr : &esters[size_t(found - halfLifeForms.begin())];
}

std::optional<QString> fixedFormFor(QStringView compound) {
    if (compound == orals)
        return oralForm;
    if (compound == anastrozole)
        return tablets;
    return std::nullopt;
}

} // namespace veltram

#include "calculators/calculator_options.h"

#include <algorithm>

namespace veltram {

const std::array<FrequencyOption, 24> frequencyOptions = {{
    {"twice", "Дважды в день", 0.5, {}}, {"daily", "Каждый день", 1, {}},
    {"2d", "Через день", 2, {}},         {"3d", "Каждые 3 дня", 3, {}},
    {"3.5d", "Каждые 3,5 дня", 3.5, {}}, {"4d", "Каждые 4 дня", 4, {}},
    {"5d", "Каждые 5 дней", 5, {}},      {"6d", "Каждые 6 дней", 6, {}},
    {"7d", "Каждые 7 дней", 7, {}},      {"10d", "Каждые 10 дней", 10, {}},
    {"14d", "Каждые 14 дней", 14, {}},   {"21d", "Каждые 21 день", 21, {}},
    {"4w", "Каждые 4 недели", 28, {}},   {"5w", "Каждые 5 недель", 35, {}},
    {"6w", "Каждые 6 недель", 42, {}},   {"7w", "Каждые 7 недель", 49, {}},
    {"8w", "Каждые 8 недель", 56, {}},   {"mon", "По понедельникам", 7, 1},
    {"tue", "По вторникам", 7, 2},       {"wed", "По средам", 7, 3},
    {"thu", "По четвергам", 7, 4},       {"fri", "По пятницам", 7, 5},
    {"sat", "По субботам", 7, 6},        {"sun", "По воскресеньям", 7, 7},
}};

int FrequencyOption::offsetFrom(const QDateTime& start) const {
    if (!weekday)
        return 0;
    return (*weekday - start.date().dayOfWeek() + 7) % 7;
}

const FrequencyOption* frequencyOption(QStringView id) {
    const auto found = std::ranges::find(frequencyOptions, id, &FrequencyOption::id);
    return found == frequencyOptions.end() ? nullptr : &*found;
}

QString labelOf(InjectionSite site) {
    switch (site) {
    case InjectionSite::gluteal:
        return "Ягодичная";
    case InjectionSite::deltoid:
        return "Дельтовидная (плечо)";
    case InjectionSite::thigh:
        return "Бедро";
    case InjectionSite::abdomen:
        return "Живот (подкожно)";
    }
    Q_UNREACHABLE();
    return {};
}

double halfLifeFactorOf(InjectionSite site) {
    switch (site) {
    case InjectionSite::gluteal:
        return 1.0;
    case InjectionSite::deltoid:
        return 0.9;
    case InjectionSite::thigh:
        return 0.95;
    case InjectionSite::abdomen:
        return 1.1;
    }
    Q_UNREACHABLE();
    return 1.0;
}

QString labelOf(InjectionSide side) {
    switch (side) {
    case InjectionSide::left:
        return "Левая";
    case InjectionSide::right:
        return "Правая";
    case InjectionSide::alternating:
        return "Чередование";
    }
    Q_UNREACHABLE();
    return {};
}

} // namespace veltram

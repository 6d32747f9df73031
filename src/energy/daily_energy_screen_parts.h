#pragma once

// What the files of the day screen share: the look of its notes and headings, and the test of a
// day's activities. Only those files include it.

#include "energy/daily_energy.h"
#include "engine/ui/text.h"

namespace veltram::energy_day {

inline engine::TextStyle noteStyle() {
    return engine::textTheme().bodySmall.withColor(engine::colorScheme().onSurfaceVariant);
}

template <typename T>
T* keyed(T* widget, const QString& key) {
    widget->setObjectName(key);
    return widget;
}

inline engine::Text* sectionHeading(const QString& title) {
    auto* text = new engine::Text(title, engine::textTheme().titleLarge);
    text->markAsHeading();
    return text;
}

inline bool hasKind(const EnergyDay& day, EnergyActivityKind kind) {
    return std::any_of(day.activities().cbegin(), day.activities().cend(),
                       [kind](const EnergyActivity& activity) { return activity.kind() == kind; });
}

} // namespace veltram::energy_day

#include "app/shell/standard_navigation.h"

#include "engine/ui/paragraph.h"
#include "engine/ui/text_scaler.h"
#include "widgets/illustrated_icon/illustrated_icon.h"

namespace veltram {
namespace {

using namespace engine;

NavigationBarOptions barOptions(const SectionChoice& choice) {
    NavigationBarOptions options{
        .selectedIndex = indexOf(choice.current.value()),
        .onDestinationSelected = [select =
                                      choice.select](int index) { select(appSections[index]); },
        .indicator = {colorScheme().primary, 11},
        .indicatorSize = {44, 32},
        .topBorder = {colorScheme().outlineVariant},
        .animationDuration = std::chrono::milliseconds(220),
    };
    for (const AppSection section : appSections) {
        options.destinations.push_back({new IllustratedIcon(glyphOf(section)), titleOf(section),
                                        subtitleOf(section), navigationKey(section)});
    }
    return options;
}

} // namespace

StandardNavigation::StandardNavigation(const SectionChoice& choice)
    : NavigationBar(barOptions(choice)) {
    setObjectName("standardNavigation");
    choice.current.watch(this, [this](AppSection current) { setSelectedIndex(indexOf(current)); });
    textScaler().addListener(this, [this] { fitLabels(); });
}

TextStyle StandardNavigation::navigationLabelStyle(int width) {
    const TextStyle full{.size = 12, .weight = 600, .color = colorScheme().primary};
    qreal widest = 1;
    for (const AppSection section : appSections)
        widest = std::max(widest, measureLine(titleOf(section), full).width());
    const qreal room = qreal(width) / appSections.size() - 4;
    return full.withSize(full.size * std::clamp(room / widest, 0.1, 1.0));
}

void StandardNavigation::resizeEvent(QResizeEvent*) {
    fitLabels();
}

void StandardNavigation::fitLabels() {
    const TextStyle selected = navigationLabelStyle(width());
    setLabelStyles(selected.withWeight(500).withColor(colorScheme().onSurfaceVariant), selected);
}

} // namespace veltram

#pragma once

#include "engine/ui/flex.h"
#include "engine/ui/icons.h"
#include "engine/ui/theme.h"

#include <chrono>
#include <functional>

namespace veltram::engine {

struct NavigationDestination {
    AnyIcon icon;
    QString label;
    QString tooltip;
    /// The `objectName` of the destination's control.
    QString key;
};

struct NavigationBarOptions {
    std::vector<NavigationDestination> destinations;
    int selectedIndex = 0;
    /// Told of every tap. The selection moves only through `setSelectedIndex`.
    std::function<void(int index)> onDestinationSelected;
    /// The pill behind the selected icon.
    Surface indicator = Theme::current().navigationBar.indicator;
    QSize indicatorSize{64, 32};
    BorderSide topBorder;
    std::chrono::milliseconds animationDuration{500};
};

/// The bottom bar of a narrow window: destinations of equal width, each an icon over a label.
class NavigationBar : public Row {
    Q_OBJECT

public:
    explicit NavigationBar(NavigationBarOptions options);

    int selectedIndex() const { return m_options.selectedIndex; }
    void setSelectedIndex(int index);

    void setLabelStyles(const TextStyle& unselected, const TextStyle& selected);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    class Destination;

    NavigationBarOptions m_options;
    TextStyle m_label = Theme::current().navigationBar.label;
    TextStyle m_selectedLabel = Theme::current().navigationBar.selectedLabel;
    std::vector<Destination*> m_destinations;
};

} // namespace veltram::engine

#pragma once

#include "engine/ui/animated_value.h"
#include "engine/ui/flex.h"

#include <QStringList>

#include <functional>

namespace veltram::engine {

class Tappable;
class Text;

/// Tabs of equal width with an indicator that slides under the selected one's label.
class TabBar : public Row {
    Q_OBJECT

public:
    /// A tap selects the tab and, when that is a change, tells `onChanged`.
    explicit TabBar(const QStringList& labels, std::function<void(int index)> onChanged = {});

    int selectedIndex() const { return m_selected; }
    /// An index without a tab is ignored.
    void setSelectedIndex(int index);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Tab {
        Tappable* button;
        Text* label;
    };

    QRectF indicatorUnder(const Tab& tab) const;

    std::vector<Tab> m_tabs;
    int m_selected = 0;
    AnimatedValue m_position{this};
};

} // namespace veltram::engine

#pragma once

#include "widgets/tool_page.h"

namespace veltram {

namespace engine {
class TabBar;
}

/// The anti-doping tool: the athlete's memo and the searchable catalogue of anabolic agents, as
/// two tabs. The catalogue is built when its tab is first shown and then kept, search included.
class DopingReferenceScreen : public ToolPage {
    Q_OBJECT

public:
    DopingReferenceScreen();

private:
    void select(int index);

    engine::TabBar* m_tabs;
    engine::Column* m_bodies;
    QWidget* m_guide;
    QWidget* m_catalog = nullptr;
};

/// The memo tab: topics in two groups and the official services.
class DopingGuideView : public PageLayout {
    Q_OBJECT

public:
    DopingGuideView();
};

} // namespace veltram

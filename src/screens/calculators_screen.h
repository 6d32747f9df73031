#pragma once

#include "screens/tool_page.h"
#include "widgets/page_layout.h"

namespace veltram {

/// The home of the calculators section: its four tools as cards, each opening its named route.
class CalculatorsScreen : public PageLayout {
    Q_OBJECT

public:
    CalculatorsScreen();
};

/// The page of a calculator that the application does not have yet: its name and what it is for.
class PendingToolScreen : public ToolPage {
    Q_OBJECT

public:
    PendingToolScreen(const QString& title, const QString& subtitle);
};

} // namespace veltram

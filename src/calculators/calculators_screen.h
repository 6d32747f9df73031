#pragma once

#include "widgets/page_layout.h"

namespace veltram {

/// The home of the calculators section: its four tools as cards, each opening its named route.
class CalculatorsScreen : public PageLayout {
    Q_OBJECT

public:
    CalculatorsScreen();
};

} // namespace veltram

#pragma once

#include "engine/ui/tappable.h"

namespace veltram {

/// A square box that shows a tick, read as a check box; the owner decides what a tap means and
/// shows the outcome with `setSelected`.
class TickBox : public engine::Tappable {
public:
    explicit TickBox(engine::Action onTap);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace veltram

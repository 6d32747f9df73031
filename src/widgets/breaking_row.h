#pragma once

#include "engine/ui/box.h"

#include <QPointer>

#include <vector>

namespace veltram {

struct BreakingRowOptions {
    /// Side by side from this width in logical pixels, multiplied by the text factor.
    int breakAt = 0;
    /// Between neighbours side by side.
    int spacing = 0;
    /// Between neighbours one below the other.
    int stackedSpacing = 0;
};

/// Children side by side when the row is wide enough, and one below the other when it is not.
/// Side by side, children of flex 0 keep their natural width and those of a larger flex share
/// the rest in proportion; stacked, these take the whole width and the others their own.
class BreakingRow : public engine::Box {
public:
    struct Child {
        QWidget* widget;
        int flex = 1;
    };

    BreakingRow(std::vector<Child> children, const BreakingRowOptions& options);

    /// Whether the children stand side by side at that width.
    bool sideBySideAt(int width) const;

protected:
    int naturalWidth() const override;
    int arrange(const engine::LayoutPass& pass) const override;

private:
    struct Entry {
        QPointer<QWidget> widget;
        int flex;
    };

    std::vector<Entry> shown() const;

    std::vector<Entry> m_children;
    BreakingRowOptions m_options;
};

} // namespace veltram

/*
 * Lays out a list of widgets in a row or in a stack, depending on the width offered. The children
 * that currently take room are picked anew for each measurement, so a hidden one leaves neither a
 * place nor a gap. The width limit follows the text factor, which makes larger text stack sooner.
 */
#include "widgets/breaking_row.h"

#include "engine/ui/text_scaler.h"

namespace veltram {

using namespace engine;

BreakingRow::BreakingRow(std::vector<Child> children, const BreakingRowOptions& options)
    : m_options(options) {
    for (const Child& child : children) {
        // Null widgets are dropped, so a caller can pass an optional child as it is.
        if (!child.widget)
            continue;
        adopt(child.widget);
        m_children.push_back({child.widget, child.flex});
    }
}

bool BreakingRow::sideBySideAt(int width) const {
    return width >= m_options.breakAt * textScaler().factor();
}

std::vector<BreakingRow::Entry> BreakingRow::shown() const {
    std::vector<Entry> entries;
    for (const Entry& entry : m_children) {
        if (takesRoom(entry.widget))
            entries.push_back(entry);
    }
    return entries;
}

// The width of the side-by-side form, even if the row ends up stacked. Children of 100 and 80 with
// a spacing of 8 give 108 + 88 - 8 = 188; with none shown the negative sum becomes 0.
int BreakingRow::naturalWidth() const {
    int width = 0;
    for (const Entry& entry : shown())
        width += naturalWidthOf(entry.widget) + m_options.spacing;
    return std::max(0, width - m_options.spacing);
}

int BreakingRow::arrange(const LayoutPass& pass) const {
    const std::vector<Entry> entries = shown();
    const int width = pass.width();
    if (entries.empty())
        return 0;

    if (!sideBySideAt(width)) {
        int top = 0;
        for (const Entry& entry : entries) {
            const int childWidth =
                entry.flex > 0 ? width : std::min(width, naturalWidthOf(entry.widget));
            const int height = heightOf(entry.widget, childWidth);
            pass.place(entry.widget, {0, top, childWidth, height});
            top += height + m_options.stackedSpacing;
        }
        // The loop adds a gap after the last child too, which is taken off here.
        return top - m_options.stackedSpacing;
    }

    int fixed = m_options.spacing * int(entries.size() - 1);
    int flexes = 0;
    for (const Entry& entry : entries) {
        if (entry.flex > 0)
            flexes += entry.flex;
        else
            fixed += naturalWidthOf(entry.widget);
    }
    // Fixed children wider than the row leave 0 for the flexible ones, never a negative width.
    const int free = std::max(0, width - fixed);
    std::vector<int> widths;
    int height = 0;
    int shared = 0;
    int flexesSeen = 0;
    for (const Entry& entry : entries) {
        int childWidth = naturalWidthOf(entry.widget);
        if (entry.flex > 0) {
            // Rounded on the running sum, so that the shares fill the room exactly.
            flexesSeen += entry.flex;
            // With 280 free and flexes 1 and 2, the ends are 93 and 280, so the widths are 93 and
            // 187. The divisor is at least 1, as this child's own flex is in it.
            const int end = free * flexesSeen / flexes;
            childWidth = end - shared;
            shared = end;
        }
        widths.push_back(childWidth);
        height = std::max(height, heightOf(entry.widget, childWidth));
    }
    // A second pass, because centring needs the height of the tallest child. In a row 40 high a
    // fixed child of 24 starts at 8, while flexible ones start at the top.
    int left = 0;
    for (std::size_t index = 0; index < entries.size(); ++index) {
        const int childHeight = heightOf(entries[index].widget, widths[index]);
        const int top = entries[index].flex > 0 ? 0 : (height - childHeight) / 2;
        pass.place(entries[index].widget, {left, top, widths[index], childHeight});
        left += widths[index] + m_options.spacing;
    }
    return height;
}

} // namespace veltram

#include "engine/ui/flex.h"

#include "engine/ui/focus_waiting.h"

#include <QChildEvent>
#include <QSet>

#include <numeric>

namespace veltram::engine {
namespace {

using Entries = std::vector<FlexChild>;

int offsetFor(Align align, int freeRoom) {
    freeRoom = std::max(0, freeRoom);
    return align == Align::center ? freeRoom / 2 : align == Align::end ? freeRoom : 0;
}

int totalLength(const std::vector<int>& lengths, int spacing) {
    const int gaps = std::max(0, int(lengths.size()) - 1);
    return std::accumulate(lengths.begin(), lengths.end(), gaps * spacing);
}

template <typename Measure>
std::vector<int> lengthsOf(const Entries& entries, Measure measure) {
    std::vector<int> lengths;
    lengths.reserve(entries.size());
    for (const FlexChild& entry : entries)
        lengths.push_back(entry.gap ? *entry.gap : measure(entry));
    return lengths;
}

/// Gives the expanded entries what the others leave of `room`, to the pixel.
void shareRest(const Entries& entries, std::vector<int>& lengths, int room, int spacing) {
    int flex = 0;
    for (size_t index = 0; index < entries.size(); ++index) {
        flex += entries[index].flex;
        if (entries[index].flex > 0)
            lengths[index] = 0;
    }
    int rest = std::max(0, room - totalLength(lengths, spacing));
    for (size_t index = 0; flex > 0; ++index) {
        if (entries[index].flex == 0)
            continue;
        lengths[index] = rest * entries[index].flex / flex;
        rest -= lengths[index];
        flex -= entries[index].flex;
    }
}

} // namespace

FlexChild gap(int length) {
    FlexChild child(nullptr);
    child.gap = length;
    return child;
}

FlexChild expanded(QWidget* widget, int flex) {
    FlexChild child(widget);
    child.flex = flex;
    return child;
}

FlexChild spacer() {
    FlexChild child = gap(0);
    child.flex = 1;
    return child;
}

Flex::Flex(std::initializer_list<FlexChild> children, const FlexOptions& options)
    : m_options(options) {
    setContentsMargins(options.padding);
    for (const FlexChild& child : children)
        add(child);
}

void Flex::add(const FlexChild& child) {
    adopt(child.widget);
    m_children.push_back(child);
    relayout();
    partsArrived();
}

void Flex::setPadding(const QMargins& padding) {
    m_options.padding = padding;
    setContentsMargins(padding);
    relayout();
}

void Flex::clear() {
    for (const FlexChild& child : std::exchange(m_children, {})) {
        if (child.widget)
            letGo(this, child.widget);
    }
    relayout();
}

void Flex::setChildren(const std::vector<FlexChild>& children) {
    QSet<QWidget*> kept;
    for (const FlexChild& child : children) {
        if (child.widget)
            kept.insert(child.widget);
    }
    QSet<QWidget*> held;
    for (const FlexChild& child : std::exchange(m_children, children)) {
        if (!child.widget)
            continue;
        held.insert(child.widget);
        if (!kept.contains(child.widget))
            letGo(this, child.widget);
    }
    // Invalidated before the new ones show, so that the layout their showing runs places them.
    relayout();
    for (const FlexChild& child : children) {
        if (child.widget && !held.contains(child.widget))
            adopt(child.widget);
    }
    partsArrived();
}

void Flex::release() {
    m_children.clear();
    relayout();
}

std::vector<FlexChild> Flex::entries() const {
    Entries entries;
    std::ranges::copy_if(m_children, std::back_inserter(entries), [](const FlexChild& child) {
        return child.gap || takesRoom(child.widget);
    });
    return entries;
}

int Flex::lineWidth() const {
    return totalLength(
        lengthsOf(entries(), [](const FlexChild& entry) { return naturalWidthOf(entry.widget); }),
        m_options.spacing);
}

void Flex::childEvent(QChildEvent* event) {
    if (event->removed()) {
        // A child let go before, as `clear` lets go, stood nowhere: its deletion changes none of
        // the places, and laying the window out again for it would cost a frame for nothing.
        const auto gone = std::erase_if(m_children, [&](const FlexChild& child) {
            return !child.gap && (!child.widget || child.widget == event->child());
        });
        if (gone == 0)
            return;
    }
    Box::childEvent(event);
}

int Row::arrange(const LayoutPass& pass) const {
    const Entries row = entries();
    const int spacing = options().spacing;
    std::vector<int> widths = lengthsOf(row, [](const FlexChild& entry) {
        return entry.flex > 0 ? 0 : naturalWidthOf(entry.widget);
    });
    int excess = totalLength(widths, spacing) - pass.width();
    for (size_t index = row.size(); index-- > 0 && excess > 0;) {
        if (row[index].gap)
            continue;
        const int cut = std::clamp(widths[index] - minimumWidthOf(row[index].widget), 0, excess);
        widths[index] -= cut;
        excess -= cut;
    }
    shareRest(row, widths, pass.width(), spacing);

    std::vector<int> heights;
    int needed = 0;
    for (size_t index = 0; index < row.size(); ++index) {
        heights.push_back(row[index].gap ? 0 : heightOf(row[index].widget, widths[index]));
        needed = std::max(needed, heights.back());
    }

    const Align align = options().align.value_or(Align::center);
    const int room = pass.heightOr(needed);
    int left = offsetFor(options().justify, pass.width() - totalLength(widths, spacing));
    for (size_t index = 0; index < row.size(); ++index) {
        const int height = align == Align::stretch ? room : std::min(heights[index], room);
        if (!row[index].gap)
            pass.place(row[index].widget,
                       {left, offsetFor(align, room - height), widths[index], height});
        left += widths[index] + spacing;
    }
    return needed;
}

int Column::naturalWidth() const {
    int width = 0;
    for (const FlexChild& entry : entries()) {
        if (!entry.gap)
            width = std::max(width, naturalWidthOf(entry.widget));
    }
    return width;
}

int Column::arrange(const LayoutPass& pass) const {
    const Entries column = entries();
    const int spacing = options().spacing;
    const Align align = options().align.value_or(Align::stretch);
    const auto widthOf = [&](QWidget* child) {
        const bool grows = child->sizePolicy().horizontalPolicy() & QSizePolicy::GrowFlag;
        return align == Align::stretch && grows ? std::min(pass.width(), child->maximumWidth())
                                                : looseSizeOf(child, pass.width()).width();
    };
    std::vector<int> heights = lengthsOf(column, [&](const FlexChild& entry) {
        return heightOf(entry.widget, widthOf(entry.widget));
    });
    const int needed = totalLength(heights, spacing);
    if (!pass.isPlacing())
        return needed;

    const int room = pass.heightOr(needed);
    shareRest(column, heights, room, spacing);
    int top = offsetFor(options().justify, room - totalLength(heights, spacing));
    for (size_t index = 0; index < column.size(); ++index) {
        if (QWidget* child = column[index].widget) {
            const int width = widthOf(child);
            pass.place(child, {offsetFor(align, pass.width() - width), top, width, heights[index]});
        }
        top += heights[index] + spacing;
    }
    return needed;
}

int Wrap::arrange(const LayoutPass& pass) const {
    const int spacing = options().spacing;
    const int runSpacing = options().runSpacing.value_or(spacing);
    std::vector<std::pair<QWidget*, QSize>> line;
    QSize lineSize(-spacing, 0);
    int top = 0;
    const auto finishLine = [&] {
        int left = offsetFor(options().justify, pass.width() - lineSize.width());
        for (const auto& [child, size] : line) {
            const int down = offsetFor(options().align.value_or(Align::center),
                                       lineSize.height() - size.height());
            pass.place(child, {QPoint(left, top + down), size});
            left += size.width() + spacing;
        }
        top += lineSize.height() + runSpacing;
        line.clear();
        lineSize = {-spacing, 0};
    };
    for (const FlexChild& entry : entries()) {
        if (entry.gap)
            continue;
        const QSize size = looseSizeOf(entry.widget, pass.width());
        if (!line.empty() && lineSize.width() + spacing + size.width() > pass.width())
            finishLine();
        line.emplace_back(entry.widget, size);
        lineSize = {lineSize.width() + spacing + size.width(),
                    std::max(lineSize.height(), size.height())};
    }
    finishLine();
    return top - runSpacing;
}

QWidget* padded(QWidget* child, const QMargins& padding) {
    return new Column({expanded(child)}, {.padding = padding});
}

QWidget* centered(QWidget* child) {
    return new Column({child}, {.justify = Align::center, .align = Align::center});
}

} // namespace veltram::engine

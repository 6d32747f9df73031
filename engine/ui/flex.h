#pragma once

// Rows and columns, written the way they look:
//     new Row({icon, gap(12), expanded(new Column({title, subtitle})), button})

#include "engine/ui/box.h"

#include <QPointer>

#include <vector>

namespace veltram::engine {

/// A widget, or empty room. A null or hidden widget is passed over.
struct FlexChild {
    FlexChild(QWidget* child) : widget(child) {}

    QPointer<QWidget> widget;
    std::optional<int> gap;
    int flex = 0;
};

FlexChild gap(int length);
/// The child shares what its fixed siblings leave, in proportion to `flex`.
FlexChild expanded(QWidget* child, int flex = 1);
/// Empty room that takes what is left.
FlexChild spacer();

enum class Align { start, center, end, stretch };

struct FlexOptions {
    /// Between each two children.
    int spacing = 0;
    /// Along the direction, when no child is expanded.
    Align justify = Align::start;
    /// Across the direction; by default a row centres its children and a column stretches them.
    std::optional<Align> align;
    QMargins padding;
    /// Between the lines of a Wrap, when it differs from `spacing`.
    std::optional<int> runSpacing;
};

/// What Row, Column and Wrap share: they own their children and keep them in order.
class Flex : public Box {
public:
    Flex(std::initializer_list<FlexChild> children = {}, const FlexOptions& options = {});

    void add(const FlexChild& child);
    void setPadding(const QMargins& padding);
    /// Removes all children. They are deleted later, so a child's own action may call this.
    void clear();
    /// Forgets all children without deleting them: they stay this widget's until the caller
    /// adds them again, hides them or gives them away.
    void release();
    /// Holds these children in this order: the ones it holds already stay as they stand, new ones
    /// are added, and those it held and holds no more are let go, as `clear` lets them go.
    void setChildren(const std::vector<FlexChild>& children);

protected:
    const FlexOptions& options() const { return m_options; }
    /// The children that take room.
    std::vector<FlexChild> entries() const;
    /// The width of all children side by side.
    int lineWidth() const;

    void childEvent(QChildEvent* event) override;

private:
    std::vector<FlexChild> m_children;
    FlexOptions m_options;
};

/// Children side by side at their natural widths; short of room, the later ones give way first.
class Row : public Flex {
public:
    using Flex::Flex;

protected:
    int naturalWidth() const override { return lineWidth(); }
    int arrange(const LayoutPass& pass) const override;
};

/// Children one below the other, each as tall as it needs to be.
class Column : public Flex {
public:
    using Flex::Flex;

protected:
    int naturalWidth() const override;
    int arrange(const LayoutPass& pass) const override;
};

/// Widgets side by side that continue on further lines, `spacing` apart in both directions.
class Wrap : public Flex {
public:
    using Flex::Flex;

protected:
    int naturalWidth() const override { return lineWidth(); }
    int arrange(const LayoutPass& pass) const override;
};

/// The child with room around it.
QWidget* padded(QWidget* child, const QMargins& padding);
/// The child at its own size in the middle of whatever room there is.
QWidget* centered(QWidget* child);

} // namespace veltram::engine

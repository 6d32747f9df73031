#pragma once

#include "routes/tool_registry.h"

#include <QColor>

namespace veltram {

/// The workout journal, with its card, link and start-guide row.
void registerWorkouts(ToolRegistry& tools);

/// The workout card's picture: a dumbbell across two rings, in one colour and its shades.
class DumbbellPainter {
public:
    explicit DumbbellPainter(QColor color) : m_color(std::move(color)) {}

    void paint(QPainter& painter, const QRectF& rect) const;
    bool shouldRepaint(const DumbbellPainter& old) const { return old.m_color != m_color; }

private:
    QColor m_color;
};

} // namespace veltram

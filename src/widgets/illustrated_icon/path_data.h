#pragma once

#include <QPainterPath>

#include <string_view>

namespace veltram::art {

/// A path from SVG path data: the absolute commands M, L, Q, C and Z, separated by spaces.
/// It fills by the non-zero winding rule. Throws `std::invalid_argument` on anything else.
QPainterPath path(std::string_view data);

QPainterPath oval(qreal left, qreal top, qreal right, qreal bottom);

} // namespace veltram::art

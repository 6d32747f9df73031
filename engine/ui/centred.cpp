/*
 * Gives one child a width capped at a maximum and places it in the middle, at the height it needs
 * for that width.
 */
#include "engine/ui/centred.h"

namespace veltram::engine {

Centred::Centred(QWidget* child, int maxWidth, Asks asks)
    : m_child(child), m_maxWidth(maxWidth), m_asks(asks) {
    adopt(child);
}

int Centred::naturalWidth() const {
    if (m_asks == Asks::maxWidth)
        return m_maxWidth;
    return m_child ? std::min(naturalWidthOf(m_child), m_maxWidth) : 0;
}

int Centred::arrange(const LayoutPass& pass) const {
    if (!takesRoom(m_child))
        return 0;
    const int width = std::min(pass.width(), m_maxWidth);
    const int height = heightOf(m_child, width);
    // Offered 500 with a maximum of 300, the child starts at 100.
    pass.place(m_child, {(pass.width() - width) / 2, 0, width, height});
    return height;
}

} // namespace veltram::engine

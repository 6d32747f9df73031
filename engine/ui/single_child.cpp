/*
 * Sizes its child straight to its own rectangle, both when the child is set and on each resize.
 */
#include "engine/ui/single_child.h"

#include "engine/ui/focus_waiting.h"

#include <utility>

namespace veltram::engine {

void SingleChild::setChild(QWidget* child) {
    if (child == m_child)
        return;
    if (QWidget* replaced = std::exchange(m_child, child))
        letGo(this, replaced);
    if (!child)
        return;
    if (child->parentWidget() != this)
        child->setParent(this);
    child->setGeometry(rect());
    // Qt hides a widget when its parent changes, so it must be shown again.
    child->show();
    partsArrived();
}

void SingleChild::resizeEvent(QResizeEvent*) {
    if (m_child)
        m_child->setGeometry(rect());
}

} // namespace veltram::engine

#include "engine/ui/single_child.h"

#include <utility>

namespace veltram::engine {

void SingleChild::setChild(QWidget* child) {
    delete std::exchange(m_child, child);
    if (!child)
        return;
    if (child->parentWidget() != this)
        child->setParent(this);
    child->setGeometry(rect());
    child->show();
}

void SingleChild::resizeEvent(QResizeEvent*) {
    if (m_child)
        m_child->setGeometry(rect());
}

} // namespace veltram::engine

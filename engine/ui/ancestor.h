#pragma once

#include <QWidget>

namespace veltram::engine {

/// The nearest `T` at or above `context`, or null: how a screen finds what surrounds it.
template <typename T>
T* findAncestor(const QWidget* context) {
    for (auto* widget = const_cast<QWidget*>(context); widget; widget = widget->parentWidget()) {
        if (auto* found = dynamic_cast<T*>(widget))
            return found;
    }
    return nullptr;
}

} // namespace veltram::engine

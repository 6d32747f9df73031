#pragma once

#include <QWidget>

namespace veltram {

/// The keyed place of a control that the application does not offer. It takes no room.
inline QWidget* emptyPlace(const QString& key) {
    auto* place = new QWidget;
    place->setObjectName(key);
    place->hide();
    return place;
}

} // namespace veltram

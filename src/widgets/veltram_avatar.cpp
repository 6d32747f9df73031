#include "widgets/veltram_avatar.h"

#include "engine/ui/painting.h"
#include "engine/ui/theme.h"

#include <QPainter>

namespace veltram {

using namespace engine;

VeltramAvatar::VeltramAvatar(int size) {
    setFixedSize(size, size);
}

void VeltramAvatar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintSurface(painter, rect(),
                 {colorScheme().primaryContainer, width() / 2.0, {colorScheme().primary, 1.5}});
    QFont monogram = font();
    monogram.setPixelSize(width() / 2);
    monogram.setBold(true);
    painter.setFont(monogram);
    painter.setPen(colorScheme().onPrimaryContainer);
    painter.drawText(rect(), Qt::AlignCenter, "В");
}

} // namespace veltram

#pragma once

#include "engine/runtime/task.h"

class QWidget;

namespace veltram {

/// The PNG bytes of a publication's square card, 1080 pixels a side.
Task<QByteArray> renderNewsCard(QString summary, QString title, QString url);

/// Shows the card and lets the user copy its link. True only after a share through the system,
/// which the dialog does not offer.
Task<bool> showNewsShareCard(const QWidget* context, Task<QByteArray> image, QString title,
                             QString url);

} // namespace veltram

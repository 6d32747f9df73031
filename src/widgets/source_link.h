#pragma once

#include "engine/ui/buttons.h"

#include <QString>

namespace veltram {

/// A button with the open-in-new icon that opens a reference's source through `openExternal`.
engine::TextButton* sourceLinkButton(const QString& label, const QString& link);
engine::OutlinedButton* outlinedSourceLinkButton(const QString& label, const QString& link);

} // namespace veltram

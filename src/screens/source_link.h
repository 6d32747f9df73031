#pragma once

#include "engine/runtime/task.h"
#include "engine/ui/buttons.h"

#include <QString>

class QWidget;

namespace veltram {

/// Opens a reference's https source in the browser. Any other address, or one that the browser
/// does not open, shows "Не удалось открыть ссылку" while the calling page is still there; the
/// caller never sees a failure.
Task<> openSourceLink(const QWidget* context, QString link);

/// A button with the open-in-new icon that opens the link.
engine::TextButton* sourceLinkButton(const QString& label, const QString& link);
engine::OutlinedButton* outlinedSourceLinkButton(const QString& label, const QString& link);

} // namespace veltram

#include "platform/desktop/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace veltram::platform {

Task<> QtClipboard::setText(QString text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(text);
    // Qt only logs a refusal, as when another program holds the clipboard open.
    if (clipboard->text() != text)
        throw PlatformError("clipboard", "Буфер обмена недоступен");
    co_return;
}

} // namespace veltram::platform

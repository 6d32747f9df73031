#pragma once

#include "engine/runtime/task.h"

#include <QString>

class QWidget;

namespace veltram {

struct ConfirmOptions {
    QString title;
    /// None where empty: the title asks the whole question. A long one scrolls with the title.
    QString text;
    /// The label of the confirming button, the last of the two.
    QString action;
    /// The object names of the confirming button and of "Отмена"; none where empty.
    QString confirmKey;
    QString cancelKey;
    /// An action that deletes or ends something for good: its button is in the error colours.
    bool destructive = false;
};

/// A modal question with "Отмена" and a filled button with `action`: true only for that button.
/// Esc, "Отмена" or a click outside answer false.
Task<bool> confirmAction(const QWidget* context, ConfirmOptions options);

} // namespace veltram

#pragma once

#include <QString>
#include <QWidgetList>

namespace veltram::engine {

/// What tells a control apart from its replacement: its key (`objectName`) and its accessible
/// name.
struct FocusKey {
    QString objectName;
    QString name;

    bool isEmpty() const { return objectName.isEmpty() && name.isEmpty(); }
};
FocusKey focusKey(const QWidget* control);

/// What the keyboard can reach under `root`, `root` included, in reading order.
QWidgetList focusStops(QWidget* root);
/// The stop that stands for the control `key` was taken from: the one with the same key and
/// name, else the first with the same key, else the first with the same name; or null.
QWidget* replacementOf(const QWidgetList& stops, const FocusKey& key);

/// Gives `control` the focus and shows it: once what is pending has been laid out, every scroll
/// area around it, below `within` when given, that holds it out of view scrolls to it, as a page
/// that the window was resized under while it was covered may.
void focusInView(QWidget* control, const QWidget* within);

/// Hides `part` at once and deletes it later, as `owner` replaces it. When the keyboard focus
/// was inside it, the focus goes, once the replacement has been put in (after the current
/// event), to the control under `owner` that replaced it (`replacementOf`), or else to the first
/// one there, unless something else has taken it meanwhile; it never passes to the next control
/// outside.
void letGo(QWidget* owner, QWidget* part);

} // namespace veltram::engine

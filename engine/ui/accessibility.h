#pragma once

#include <QAccessible>
#include <QRectF>

#include <functional>

class QTextBlock;
class QTextDocument;

namespace veltram::engine {

/// Tells assistive technology what a custom-painted widget is. Its name and description are the
/// widget's `accessibleName` and `accessibleDescription`; a tooltip that only repeats the name is
/// no description. A control that can be selected (`Tappable::setSelected`) reports itself
/// checked or not when it is a button, a check box or a radio button, and selected otherwise.
/// A dialog without a name of its own is named by its first heading.
void setAccessibleRole(QWidget* widget, QAccessible::Role role);
/// Tells assistive technology that a control is a toggle, on or off, whatever it looks like
/// selected: a switch, a check box drawn by hand.
void setAccessibleChecked(QWidget* widget, bool checked);
/// The role given with `setAccessibleRole`, or `NoRole`.
QAccessible::Role accessibleRoleOf(const QWidget* widget);

/// Takes `widget` and everything inside it out of what assistive technology sees, or puts it
/// back: a portrait beside the name it shows, a decoration, a glyph that the label beside it
/// already says. Widgets that are hidden are left out as well, and neither can be pressed.
void setAccessibilityHidden(QWidget* widget, bool hidden = true);
bool isAccessibilityHidden(const QWidget* widget);

/// Has assistive technology read out `text` at once, wherever the focus is: the window of
/// `context` keeps one live status, a notification whose name becomes the text and which is
/// shown anew for each announcement (screen readers speak a notification as it appears, and a
/// live status as its name changes). Nothing happens for an empty text.
void announce(const QWidget* context, const QString& text);
/// Reads out the widget's accessible name, as a live region does when it changes.
void announce(QWidget* widget);

/// Where a widget that paints a text document finds it, for assistive technology.
struct TextDocumentSource {
    /// The document as the widget shows it now, or null.
    std::function<const QTextDocument*()> document;
    /// Where a block stands, in the widget's coordinates.
    std::function<QRectF(const QTextBlock&)> blockRect;
};

/// Exposes the text that `widget` paints from a text document: one paragraph per block, with its
/// text, or a heading where the block's format has a heading level. The widget is a document.
void exposeTextDocument(QWidget* widget, TextDocumentSource source);
/// Moves the reading point of an exposed document to a position of its text, as a search does:
/// the paragraph there tells assistive technology that its caret moved.
void moveReadingPoint(QWidget* widget, int position);

} // namespace veltram::engine

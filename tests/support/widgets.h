#pragma once

#include "tests/support/testing.h"

#include <QColor>
#include <QImage>
#include <QWidget>

#include <functional>

class QScrollArea;

inline void PrintTo(const QColor& color, std::ostream* out) {
    *out << color.name(QColor::HexArgb);
}

namespace veltram::test {

/// Writes `name`.png into $VELTRAM_SCREENSHOT_DIR, for people to look at; nothing when unset.
void saveScreenshot(const QString& name, const QImage& image);
void saveScreenshot(const QString& name, QWidget& widget);

/// The visible descendant with that key, or null.
QWidget* findVisible(const QWidget& root, const QString& key);

/// Clicks the middle of the widget through its window, so that whatever covers it gets the click.
void click(QWidget* widget);

/// Where the top of `widget` stands in the view of the scroll area around it, as the user sees
/// it; -1 when it is hidden or in no scroll area.
int topInView(const QWidget* widget);
/// Whether `widget` shows whole in the view of the scroll area around it.
bool wholeInView(const QWidget* widget);
/// Scrolls the area around `widget` down as a person does, a step at a time, until `find` gives a
/// widget, and then on until that widget stands at the top of the view; returns it, or null.
QWidget* scrollToTop(QScrollArea& area, const std::function<QWidget*()>& find);

} // namespace veltram::test

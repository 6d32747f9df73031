#pragma once

#include "tests/support/testing.h"

#include <QColor>
#include <QImage>
#include <QWidget>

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

} // namespace veltram::test

#include "tests/support/widgets.h"

#include <QDir>
#include <QTest>

namespace veltram::test {

void saveScreenshot(const QString& name, const QImage& image) {
    const QString folder = qEnvironmentVariable("VELTRAM_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    EXPECT_TRUE(image.save(QDir(folder).filePath(name + ".png")));
}

void saveScreenshot(const QString& name, QWidget& widget) {
    saveScreenshot(name, widget.grab().toImage());
}

QWidget* findVisible(const QWidget& root, const QString& key) {
    for (auto* widget : root.findChildren<QWidget*>(key)) {
        if (widget->isVisible())
            return widget;
    }
    return nullptr;
}

void click(QWidget* widget) {
    ASSERT_NE(widget, nullptr);
    QWidget* window = widget->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                      widget->mapTo(window, widget->rect().center()));
    drainEvents();
}

} // namespace veltram::test

#include "tests/support/widgets.h"

#include <QDir>
#include <QScrollArea>
#include <QScrollBar>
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

namespace {

QScrollArea* areaAround(const QWidget* widget) {
    for (QWidget* above = widget->parentWidget(); above; above = above->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(above))
            return area;
    }
    return nullptr;
}

} // namespace

int topInView(const QWidget* widget) {
    QScrollArea* area = widget && widget->isVisible() ? areaAround(widget) : nullptr;
    return area ? widget->mapTo(area->viewport(), QPoint()).y() : -1;
}

bool wholeInView(const QWidget* widget) {
    QScrollArea* area = widget && widget->isVisible() ? areaAround(widget) : nullptr;
    return area
           && area->viewport()->rect().contains(
               QRect(widget->mapTo(area->viewport(), QPoint()), widget->size()));
}

QWidget* scrollToTop(QScrollArea& area, const std::function<QWidget*()>& find) {
    QScrollBar* bar = area.verticalScrollBar();
    for (int value = bar->value(); !find() && value < bar->maximum(); value += 200) {
        bar->setValue(value);
        drainEvents();
    }
    QWidget* found = find();
    if (!found)
        return nullptr;
    bar->setValue(bar->value() + topInView(found));
    drainEvents();
    return find();
}

} // namespace veltram::test

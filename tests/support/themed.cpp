#include "tests/support/themed.h"

#include <QTest>
#include <QVBoxLayout>

namespace veltram::test {

TestWindow::TestWindow(QWidget* content, QSize size) {
    // Keys that an earlier test pressed must not make the focus show in this one.
    QTest::mouseClick(this, Qt::LeftButton);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(content);
    move(100, 100); // Away from the pointer, or something would start out hovered.
    resize(size);
    show();
    activateWindow();
    EXPECT_TRUE(waitUntil([this] { return isActiveWindow(); }));
    drainEvents();
}

void TestWindow::setWidth(int width) {
    resize(width, height());
    drainEvents();
}

void TestWindow::press(Qt::Key key) {
    QTest::keyClick(windowHandle(), key);
    drainEvents();
}

QWidget* block(int width, int height) {
    auto* widget = new QWidget;
    widget->setFixedSize(width, height);
    return widget;
}

engine::Text* findText(const QWidget& root, const QString& text) {
    for (auto* candidate : root.findChildren<engine::Text*>()) {
        if (candidate->isVisible() && candidate->text() == text)
            return candidate;
    }
    return nullptr;
}

QRect rectIn(const QWidget& ancestor, const QWidget* widget) {
    return {widget->mapTo(&ancestor, QPoint()), widget->size()};
}

QImage render(QWidget& widget, const QRect& part) {
    QWidget* window = widget.window();
    const QRect area = part.isNull() ? widget.rect() : part;
    return window->grab(area.translated(widget.mapTo(window, QPoint()))).toImage();
}

QColor pixelAt(QWidget& widget, QPoint point) {
    return render(widget, {point, QSize(1, 1)}).pixelColor(0, 0);
}

bool hasColor(const QImage& image, const QColor& color) {
    constexpr int tolerance = 12;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (std::max({std::abs(pixel.red() - color.red()),
                          std::abs(pixel.green() - color.green()),
                          std::abs(pixel.blue() - color.blue())})
                <= tolerance)
                return true;
        }
    }
    return false;
}

} // namespace veltram::test

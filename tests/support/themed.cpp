#include "tests/support/themed.h"

namespace veltram::test {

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

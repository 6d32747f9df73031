#pragma once

// For tests of how things look. Every GUI test starts in the application's theme.

#include "engine/ui/text.h"
#include "engine/ui/text_scaler.h"
#include "tests/support/widgets.h"

inline void PrintTo(const QRect& rect, std::ostream* out) {
    *out << rect.width() << 'x' << rect.height() << " at " << rect.x() << ',' << rect.y();
}

namespace veltram::test {

/// Sets the text factor for as long as it lives.
class ScopedTextScale {
public:
    explicit ScopedTextScale(qreal factor) { engine::textScaler().setFactor(factor); }
    ~ScopedTextScale() { engine::textScaler().setFactor(m_previous); }
    Q_DISABLE_COPY_MOVE(ScopedTextScale)

private:
    qreal m_previous = engine::textScaler().factor();
};

/// Makes animations end at once for as long as it lives.
class ScopedReducedAnimations {
public:
    ScopedReducedAnimations() { engine::setReducedAnimations(true); }
    ~ScopedReducedAnimations() { engine::setReducedAnimations(m_previous); }
    Q_DISABLE_COPY_MOVE(ScopedReducedAnimations)

private:
    bool m_previous = engine::reducedAnimations();
};

/// A shown, active window that `content` fills.
class TestWindow : public QWidget {
public:
    explicit TestWindow(QWidget* content, QSize size = {600, 400});

    /// Resizes the window and lets the layout settle.
    void setWidth(int width);
    /// Presses a key in whatever has the focus.
    void press(Qt::Key key);
};

/// A plain widget of a fixed size.
QWidget* block(int width, int height);

/// The visible Text under `root` that reads exactly so, or null.
engine::Text* findText(const QWidget& root, const QString& text);

/// Where the widget stands in one of its ancestors.
QRect rectIn(const QWidget& ancestor, const QWidget* widget);

/// What the widget's window shows where the widget is, or in a part of it.
QImage render(QWidget& widget, const QRect& part = {});

/// The colour that the window shows at that point of the widget.
QColor pixelAt(QWidget& widget, QPoint point);

/// Whether some pixel has that colour, give or take the anti-aliasing of thin strokes.
bool hasColor(const QImage& image, const QColor& color);

} // namespace veltram::test

#pragma once

#include <QWidget>

#include <optional>

namespace veltram::engine {

inline QMargins insets(int all) {
    return {all, all, all, all};
}

inline QMargins insets(int horizontal, int vertical) {
    return {horizontal, vertical, horizontal, vertical};
}

/// Whether the widget exists and was not hidden on purpose.
bool takesRoom(const QWidget* widget);

/// The width the widget has when nothing presses it, and the least it can do with.
int naturalWidthOf(QWidget* widget);
int minimumWidthOf(QWidget* widget);

int heightOf(QWidget* widget, int width);

/// The natural width, but at most `maxWidth`, and the height that goes with it.
QSize looseSizeOf(QWidget* widget, int maxWidth);

/// One run of a Box's layout, which either only measures or also moves the children.
class LayoutPass {
public:
    explicit LayoutPass(int width) : m_width(width) {}
    explicit LayoutPass(const QRect& area) : m_width(area.width()), m_area(area) {}

    int width() const { return m_width; }
    bool isPlacing() const { return m_area.has_value(); }
    /// The height that was given; while measuring, the one that is `needed`.
    int heightOr(int needed) const { return m_area ? m_area->height() : needed; }

    void place(QWidget* child, const QRect& rect) const {
        if (m_area)
            child->setGeometry(rect.translated(m_area->topLeft()));
    }

private:
    int m_width;
    std::optional<QRect> m_area;
};

/// A widget that lays its children out by a rule of its own: it is offered a width and answers
/// with a height. Its padding is its contents margins. It asks for no minimum size, mixes with
/// Qt's layouts either way round, and lays out again when a child or the text scale changes.
class Box : public QWidget {
public:
    Box();

protected:
    virtual int naturalWidth() const = 0;
    /// Places the children within the pass's width and returns the height they need.
    virtual int arrange(const LayoutPass& pass) const = 0;

    /// Takes ownership of the child, if there is one.
    void adopt(QWidget* child);
    /// To be called when something else that `arrange` depends on has changed.
    void relayout();

    void childEvent(QChildEvent* event) override;

private:
    class Layout;
};

} // namespace veltram::engine

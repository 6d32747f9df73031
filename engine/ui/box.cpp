/*
 * Lets a QWidget subclass lay out its children with one arrange method that serves both to measure
 * and to place. Qt asks the inner layout for sizes; it runs arrange with a bare width, which moves
 * nothing, and remembers the answers. When Qt sets the geometry, arrange runs again with a
 * rectangle and moves the children. The answers are kept until the layout is invalidated, so
 * whatever else arrange depends on has to be reported through relayout.
 */
#include "engine/ui/box.h"

#include "engine/ui/text_scaler.h"

#include <QChildEvent>
#include <QHash>
#include <QLayout>

namespace veltram::engine {

bool takesRoom(const QWidget* widget) {
    // A widget also counts as hidden until its new parent has shown it.
    return widget && !(widget->isHidden() && widget->testAttribute(Qt::WA_WState_ExplicitShowHide));
}

int naturalWidthOf(QWidget* widget) {
    return std::clamp(widget->sizeHint().width(), widget->minimumWidth(), widget->maximumWidth());
}

int minimumWidthOf(QWidget* widget) {
    const bool shrinks = widget->sizePolicy().horizontalPolicy() & QSizePolicy::ShrinkFlag;
    return shrinks ? widget->minimumWidth() : naturalWidthOf(widget);
}

int heightOf(QWidget* widget, int width) {
    const int height =
        widget->hasHeightForWidth() ? widget->heightForWidth(width) : widget->sizeHint().height();
    return std::clamp(height, widget->minimumHeight(), widget->maximumHeight());
}

QSize looseSizeOf(QWidget* widget, int maxWidth) {
    // The minimum is applied last and wins over maxWidth: a widget that cannot shrink, with a
    // natural width of 300 and offered 200, still gets 300.
    const int width = std::max(minimumWidthOf(widget), std::min(naturalWidthOf(widget), maxWidth));
    return {width, heightOf(widget, width)};
}

/// Holds no items. It is there because Qt tells a widget's layout, and nothing else, about every
/// change of a child's size or visibility.
class Box::Layout : public QLayout {
public:
    explicit Layout(Box* box) : QLayout(box), m_box(*box) { setSizeConstraint(SetNoConstraint); }

    void addItem(QLayoutItem*) override { qFatal("Children are given to the Box, not its layout"); }
    int count() const override { return 0; }
    QLayoutItem* itemAt(int) const override { return nullptr; }
    QLayoutItem* takeAt(int) override { return nullptr; }

    // QLayout's default is both directions, with which a Box would claim spare room in an outer Qt
    // layout.
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }

    QSize sizeHint() const override {
        if (!m_naturalWidth)
            m_naturalWidth = m_box.naturalWidth();
        return {*m_naturalWidth, heightForWidth(*m_naturalWidth)};
    }

    int heightForWidth(int width) const override {
        if (const auto known = m_heights.constFind(width); known != m_heights.cend())
            return *known;
        if (m_heights.size() == rememberedWidths)
            m_heights.clear();
        // Qt takes the contents margins off the width first, so a narrow widget can ask with a
        // negative one.
        const int height = m_box.arrange(LayoutPass(std::max(0, width)));
        m_heights.insert(width, height);
        return height;
    }

    void setGeometry(const QRect& area) override {
        QLayout::setGeometry(area);
        m_box.arrange(LayoutPass(QRect(area.topLeft(), area.size().expandedTo({0, 0}))));
    }

    void invalidate() override {
        m_naturalWidth.reset();
        m_heights.clear();
        QLayout::invalidate();
        // Qt would tell the ancestors one level per turn of the event loop, painting in between.
        m_box.updateGeometry();
    }

private:
    static constexpr int rememberedWidths = 8;

    Box& m_box;
    mutable std::optional<int> m_naturalWidth;
    mutable QHash<int, int> m_heights;
};

Box::Box() {
    new Layout(this);
    textScaler().addListener(this, [this] { relayout(); });
}

void Box::adopt(QWidget* child) {
    if (!child)
        return;
    child->setParent(this);
    // Qt shows children together with their parent, but one that joins a visible parent stays
    // hidden until it is shown itself.
    if (isVisible() && takesRoom(child))
        child->show();
    relayout();
}

void Box::relayout() {
    layout()->invalidate();
}

void Box::childEvent(QChildEvent* event) {
    if (event->removed())
        relayout();
}

} // namespace veltram::engine

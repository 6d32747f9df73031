#pragma once

#include <QWidget>

namespace veltram::engine {

/// A widget that one child fills. Unlike a layout it never asks for room on the child's behalf,
/// so nothing inside can keep the window from shrinking.
class SingleChild : public QWidget {
public:
    using QWidget::QWidget;

    QWidget* child() const { return m_child; }
    /// Shows `child`, or nothing. The previous child is deleted at once.
    void setChild(QWidget* child);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* m_child = nullptr;
};

} // namespace veltram::engine

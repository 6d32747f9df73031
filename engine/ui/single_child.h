#pragma once

#include <QPointer>
#include <QWidget>

namespace veltram::engine {

/// A widget that one child fills. Unlike a layout it never asks for room on the child's behalf,
/// so nothing inside can keep the window from shrinking.
class SingleChild : public QWidget {
public:
    using QWidget::QWidget;

    QWidget* child() const { return m_child; }
    /// Shows `child`, or nothing; the child it already shows stays as it is. A child replaced is
    /// hidden and deleted later, so the action of a control inside it may call this.
    void setChild(QWidget* child);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<QWidget> m_child;
};

} // namespace veltram::engine

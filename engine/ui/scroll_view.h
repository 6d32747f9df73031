#pragma once

#include <QScrollArea>

namespace veltram::engine {

/// Scrolls its content vertically when it gets less height than the content needs at its width.
/// It asks for the content's size, is transparent, and can shrink to nothing.
class ScrollView : public QScrollArea {
public:
    explicit ScrollView(QWidget* content, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, 0}; }
    int heightForWidth(int width) const override;

protected:
    void changeEvent(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void followStyle();
};

} // namespace veltram::engine

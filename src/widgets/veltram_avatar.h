#pragma once

#include <QWidget>

namespace veltram {

/// The author's round portrait; `size` is its outer diameter. To assistive technology it is one
/// image named "Велтрам".
class VeltramAvatar : public QWidget {
    Q_OBJECT

public:
    explicit VeltramAvatar(qreal size);

    qreal diameter() const { return m_size; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal m_size;
};

/// Draws the portrait to cover `square`, a drawing of our own rather than a photograph.
void paintVeltramPortrait(QPainter& painter, const QRectF& square);

} // namespace veltram

#pragma once

#include "widgets/illustrated_icon/glyph.h"

#include <QWidget>

#include <optional>

namespace veltram {

/// Shows a glyph, centred in a larger space and shrunk in a smaller one. A missing size or colour
/// comes from the icon theme, and failing that is 24 or the theme's primary colour.
class IllustratedIcon : public QWidget {
    Q_OBJECT

public:
    explicit IllustratedIcon(Glyph glyph, std::optional<qreal> size = {},
                             std::optional<QColor> color = {}, QWidget* parent = nullptr);

    Glyph glyph() const { return m_glyph; }

    /// Setting what the icon already has repaints nothing.
    void setGlyph(Glyph glyph);
    void setSize(std::optional<qreal> size);
    void setColor(std::optional<QColor> color);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Glyph m_glyph;
    std::optional<qreal> m_size;
    std::optional<QColor> m_color;
};

} // namespace veltram

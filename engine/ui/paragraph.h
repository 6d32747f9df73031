#pragma once

#include "engine/ui/text_style.h"

#include <QFont>
#include <QTextLayout>

#include <memory>

namespace veltram::engine {

/// The interface font in that style at the current text scale, to the nearest whole pixel.
QFont fontOf(const TextStyle& style);

/// The size of the text laid out without wrapping, at the current text scale.
QSizeF measureLine(const QString& text, const TextStyle& style);

struct TextOptions {
    /// Vertically the text is centred unless this says otherwise.
    Qt::Alignment alignment = Qt::AlignLeft;
    /// What does not fit in that many lines ends in an ellipsis; 0 is no limit.
    int maxLines = 0;
    /// The text does not wrap: it shrinks until it fits the width.
    bool scaleDown = false;
};

/// Plain text in one style that can be measured and painted at any width. It follows the text
/// scale and does no work until it is first asked.
class Paragraph {
public:
    /// A width at which nothing wraps.
    static constexpr qreal unbounded = 1e6;

    Paragraph() = default;
    Paragraph(QString text, const TextStyle& style, const TextOptions& options = {});

    const QString& text() const { return m_text; }
    const TextStyle& style() const { return m_style; }
    const TextOptions& options() const { return m_options; }

    QSizeF size(qreal maxWidth = unbounded) const;
    /// The same, rounded up to whole pixels.
    QSize pixelSize(qreal maxWidth = unbounded) const;

    /// `ambientColor` serves when the style has no colour.
    void paint(QPainter& painter, const QRectF& rect, const QColor& ambientColor) const;
    /// Paints in exactly that colour, whatever the style says.
    void paintIn(QPainter& painter, const QRectF& rect, const QColor& color) const;

private:
    /// The lines at one width, in the units of the font; `zoom` brings them to logical pixels.
    struct Lines {
        QTextLayout layout;
        qreal fontSize = 0;
        qreal maxWidth = -1;
        qreal zoom = 1;
        qreal lineHeight = 0;
        QSizeF size;
        /// Stands in for the last line when text was left over.
        QString elidedLine;
    };

    const Lines& linesAt(qreal maxWidth) const;
    void breakLines(qreal width) const;

    QString m_text;
    TextStyle m_style;
    TextOptions m_options;
    mutable std::unique_ptr<Lines> m_lines;
};

} // namespace veltram::engine

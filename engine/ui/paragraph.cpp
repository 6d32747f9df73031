/*
 * Lays out plain text in one style, then measures or paints it, wrapped, cut to a number of lines
 * or shrunk to a width. Measuring and painting both go through `linesAt`, which builds the layout
 * on first use, builds it anew when the scaled font size changes and breaks the lines again when a
 * new width calls for it. Broken lines are kept in the units of a font of whole pixel size, so a
 * width is divided by `zoom` on its way in and a size multiplied by it on its way out.
 */
#include "engine/ui/paragraph.h"

#include "engine/ui/text_scaler.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QtMath>

namespace veltram::engine {
namespace {

/// Keeps text that was given exactly its own width from wrapping over a rounding error.
constexpr qreal widthTolerance = 0.05;

/// The part of the free room that goes before the text.
qreal leadingShare(Qt::Alignment alignment, Qt::AlignmentFlag middle, Qt::AlignmentFlag end) {
    // Of 40 free pixels a centred text gets 20 before it, one aligned to the end all 40, any other
    // none.
    return alignment.testFlag(middle) ? 0.5 : alignment.testFlag(end) ? 1 : 0;
}

/// Pads every digit to the advance of the widest, whatever the font's own figures are.
QList<QTextLayout::FormatRange> tabularDigits(const QString& text, const QFont& font,
                                              qreal letterSpacing) {
    const QFontMetricsF metrics(font);
    qreal widest = 0;
    for (char16_t digit = u'0'; digit <= u'9'; ++digit)
        widest = std::max(widest, metrics.horizontalAdvance(QChar(digit)));
    QList<QTextLayout::FormatRange> ranges;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9')
            continue;
        QTextCharFormat format;
        format.setFontLetterSpacingType(QFont::AbsoluteSpacing);
        // The format takes the place of the font's own letter spacing for this digit, so the
        // style's spacing is added in again. A digit 5.5 wide, where the widest is 6, gets 0.5
        // more.
        format.setFontLetterSpacing(letterSpacing + widest - metrics.horizontalAdvance(text[i]));
        ranges.append({.start = int(i), .length = 1, .format = format});
    }
    return ranges;
}

} // namespace

QFont fontOf(const TextStyle& style) {
    // Read once, on the first call: a later change of the application font does not reach the
    // fallback family.
    static const QStringList families{QStringLiteral("Roboto"), QGuiApplication::font().family()};
    QFont font(families);
    // Qt takes only pixel sizes above zero, hence the 1. A scaled size of 16.1 becomes 16 here,
    // and `linesAt` makes up the rest.
    font.setPixelSize(std::max(1, qRound(textScaler().scale(style.size))));
    font.setWeight(static_cast<QFont::Weight>(style.weight));
    font.setLetterSpacing(QFont::AbsoluteSpacing, style.letterSpacing);
    // Hinting would round every advance to whole pixels and so undo the letter spacing.
    font.setHintingPreference(QFont::PreferNoHinting);
    // Pairs of figures must not move closer than their cells.
    if (style.tabularFigures)
        font.setKerning(false);
    return font;
}

// The layout is thrown away after the call; text that is also painted is better kept as a
// `Paragraph`.
QSizeF measureLine(const QString& text, const TextStyle& style) {
    return Paragraph(text, style).size();
}

Paragraph::Paragraph(QString text, const TextStyle& style, const TextOptions& options)
    : m_text(std::move(text)), m_style(style), m_options(options) {}

QSizeF Paragraph::size(qreal maxWidth) const {
    const Lines& lines = linesAt(maxWidth);
    return lines.size * lines.zoom;
}

QSize Paragraph::pixelSize(qreal maxWidth) const {
    // Without it a width of 48.004, off by a rounding error, would become 49 instead of 48.
    constexpr qreal roundingError = 0.01;
    const QSizeF exact = size(maxWidth);
    return {qCeil(exact.width() - roundingError), qCeil(exact.height() - roundingError)};
}

void Paragraph::paint(QPainter& painter, const QRectF& rect, const QColor& ambientColor) const {
    paintIn(painter, rect, m_style.color.isValid() ? m_style.color : ambientColor);
}

void Paragraph::paintIn(QPainter& painter, const QRectF& rect, const QColor& color) const {
    const Lines& lines = linesAt(rect.width());
    Qt::Alignment alignment = m_options.alignment;
    if (!(alignment & Qt::AlignVertical_Mask))
        alignment |= Qt::AlignVCenter;
    const qreal across = leadingShare(alignment, Qt::AlignHCenter, Qt::AlignRight);
    const qreal down = leadingShare(alignment, Qt::AlignVCenter, Qt::AlignBottom);
    // Text higher than the rectangle has no free room: it starts at the top and runs over the
    // bottom.
    const qreal freeHeight = std::max(0.0, rect.height() - lines.size.height() * lines.zoom);
    // The painter is scaled by `zoom` below, so everything drawn is placed in font units.
    const qreal width = rect.width() / lines.zoom;
    const QFontMetricsF metrics(lines.layout.font());

    painter.save();
    painter.setPen(color);
    painter.translate(rect.left(), rect.top() + std::floor(freeHeight * down));
    painter.scale(lines.zoom, lines.zoom);
    const int count = lines.layout.lineCount();
    for (int index = 0; index < count; ++index) {
        // Centres ascent and descent in the line: with a height of 20, an ascent of 13 and a
        // descent of 4 the baseline is 14.5 down, rounded to 15.
        const qreal baseline =
            index * lines.lineHeight
            + std::round((lines.lineHeight + metrics.ascent() - metrics.descent()) / 2);
        // The layout's last line still holds the text as it was broken, without an ellipsis, so
        // the cut string is drawn in its place.
        if (index == count - 1 && !lines.elidedLine.isEmpty()) {
            const qreal left = (width - metrics.horizontalAdvance(lines.elidedLine)) * across;
            painter.setFont(lines.layout.font());
            painter.drawText(QPointF(left, baseline), lines.elidedLine);
        } else {
            const QTextLine line = lines.layout.lineAt(index);
            // `QTextLine::draw` wants the top of the line, not the baseline, so the ascent is
            // taken off.
            line.draw(&painter,
                      {(width - line.naturalTextWidth()) * across, baseline - line.ascent()});
        }
    }
    painter.restore();
}

// The reference holds the lines of the latest width asked for; a call after a change of text scale
// replaces the object behind it.
const Paragraph::Lines& Paragraph::linesAt(qreal maxWidth) const {
    const qreal fontSize = textScaler().scale(m_style.size);
    if (!m_lines || m_lines->fontSize != fontSize) {
        m_lines = std::make_unique<Lines>();
        m_lines->fontSize = fontSize;
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        m_lines->layout.setTextOption(option);
        // Otherwise Qt drops most of the layout's data at `endLayout` and has to shape the text
        // again to paint it.
        m_lines->layout.setCacheEnabled(true);
        m_lines->layout.setFont(fontOf(m_style));
        // A layout takes a single paragraph and breaks it by force at line separators only. The
        // digit formats below count positions in this changed text, not in `m_text`.
        m_lines->layout.setText(QString(m_text).remove('\r').replace('\n', QChar::LineSeparator));
        if (m_style.tabularFigures)
            m_lines->layout.setFormats(tabularDigits(m_lines->layout.text(), m_lines->layout.font(),
                                                     m_style.letterSpacing));
    }
    Lines& lines = *m_lines;
    // Keeps the zoom of shrunk text above zero, and differs from the -1 of new `Lines`, so that
    // these are always broken.
    maxWidth = std::max(maxWidth, 1.0);
    const qreal before = std::exchange(lines.maxWidth, maxWidth);
    if (before == maxWidth)
        return lines;
    // Lines broken without a bound lie the same way at any width that the widest of them fits,
    // with room to spare for rounding: a text measured unwrapped and painted where it fits, as
    // most labels are, is broken once.
    if (!m_options.scaleDown && before >= unbounded
        && lines.size.width() + 1 < maxWidth / lines.zoom) {
        // The lines are still the unbounded ones and stay recorded as such, so the next width can
        // take this way too: a text 80 wide, broken once, serves 200 and then 300.
        lines.maxWidth = before;
        return lines;
    }

    // Qt's fonts come in whole pixel sizes; the zoom makes up the fraction.
    const QFont font = lines.layout.font();
    // For a size of 16.1 in a font of 16 pixels this is 1.00625.
    lines.zoom = fontSize / font.pixelSize();
    const qreal lineHeight =
        m_style.height > 0 ? m_style.height * fontSize : QFontMetricsF(font).height() * lines.zoom;
    // Rounded in logical pixels, then turned back into font units: a height of 1.5 at size 16.1 is
    // 24.15, so lines lie 24 apart unless the text is shrunk.
    lines.lineHeight = std::round(lineHeight) / lines.zoom;
    breakLines(m_options.scaleDown ? unbounded : maxWidth / lines.zoom + widthTolerance);
    // Only the zoom changes, so nothing is broken twice: 200 units in a width of 150 get 0.75. As
    // the zoom is set afresh above for each new width, the text grows back when there is room.
    if (m_options.scaleDown && lines.size.width() * lines.zoom > maxWidth)
        lines.zoom = maxWidth / lines.size.width();
    return lines;
}

// Takes the width in font units. The lines get no positions here, as `paintIn` places them itself.
void Paragraph::breakLines(qreal width) const {
    Lines& lines = *m_lines;
    QTextLayout& layout = lines.layout;
    const QString text = layout.text();
    qreal widest = 0;
    lines.elidedLine.clear();
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // Line numbers start at 0, so a `maxLines` of 0 never matches and sets no limit.
        const bool last = line.lineNumber() + 1 == m_options.maxLines;
        if (last && line.textStart() + line.textLength() < text.size()) {
            const QFontMetricsF metrics(layout.font());
            // Starts from all the text left, so that the ellipsis comes as late as the width
            // allows. Where a forced break ends the line, the ellipsis is added by hand, since
            // `elidedText` adds none to a part that fits.
            QString rest = text.mid(line.textStart());
            if (const qsizetype end = rest.indexOf(QChar::LineSeparator); end >= 0)
                rest = rest.left(end) + u'…';
            lines.elidedLine = metrics.elidedText(rest, Qt::ElideRight, width);
            widest = std::max(widest, metrics.horizontalAdvance(lines.elidedLine));
        } else {
            widest = std::max(widest, line.naturalTextWidth());
        }
        if (last)
            break;
    }
    layout.endLayout();
    // The height is never less than one line, even when there is no text.
    lines.size = {widest, std::max(1, layout.lineCount()) * lines.lineHeight};
}

} // namespace veltram::engine

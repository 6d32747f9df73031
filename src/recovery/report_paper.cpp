#include "recovery/report_paper.h"

#include "engine/runtime/errors.h"

#include <QBuffer>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>

// Outside any namespace, as the resource's own initialiser is.
static void initReportFonts() {
    Q_INIT_RESOURCE(report_fonts);
}

namespace veltram {
namespace {

QByteArray assetFont(const QString& style) {
    // The fonts are bundled in this static library: name them, or the linker leaves them out.
    initReportFonts();
    QFile file(":/assets/report_fonts/roboto-" + style + ".ttf");
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

ReportFontSource& fontSource() {
    static ReportFontSource source = assetFont;
    return source;
}

std::shared_ptr<const ReportFonts>& loadedFonts() {
    static std::shared_ptr<const ReportFonts> fonts;
    return fonts;
}

/// Registers the bytes with the font database and answers the registered font at one em, so
/// that the PDF embeds exactly this file: a font made from bytes alone would be drawn as paths.
QRawFont registered(const QByteArray& bytes, bool bold) {
    const QRawFont probe(bytes, 16);
    if (!probe.isValid())
        throw StateError("Не удалось загрузить шрифты отчёта");
    const int id = QFontDatabase::addApplicationFontFromData(bytes);
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (id < 0 || families.isEmpty())
        throw StateError("Не удалось загрузить шрифты отчёта");
    QFont font(families.first());
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setStyle(QFont::StyleNormal);
    font.setPixelSize(probe.unitsPerEm() > 0 ? int(probe.unitsPerEm()) : 2048);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::PreferMatch));
    QRawFont raw = QRawFont::fromFont(font);
    if (!raw.isValid() || raw.familyName() != probe.familyName()
        || (raw.weight() >= QFont::DemiBold) != bold)
        throw StateError("Не удалось загрузить шрифты отчёта");
    return raw;
}

std::shared_ptr<const ReportFonts> reportFonts() {
    std::shared_ptr<const ReportFonts>& fonts = loadedFonts();
    if (fonts)
        return fonts;
    // Loading is synchronous on the UI thread, so two `create`s never load side by side; a
    // failure leaves nothing behind and the next `create` loads again.
    auto loaded = std::make_shared<ReportFonts>();
    loaded->regularBytes = fontSource()("regular");
    loaded->boldBytes = fontSource()("bold");
    if (loaded->regularBytes.isEmpty() || loaded->boldBytes.isEmpty())
        throw StateError("Не удалось загрузить шрифты отчёта");
    loaded->regular = registered(loaded->regularBytes, false);
    loaded->bold = registered(loaded->boldBytes, true);
    fonts = std::move(loaded);
    return fonts;
}

QColor argb(quint32 color, bool opaque) {
    QColor result = QColor::fromRgba(color);
    if (opaque)
        result.setAlpha(255);
    return result;
}

} // namespace

void ReportPage::box(quint32 color, double x, double y, double w, double h, double radius) {
    m_steps.push_back([color, rect = QRectF(x, y, w, h), radius](QPainter& painter, bool pdf) {
        const QColor fill = argb(color, pdf);
        if (radius > 0) {
            QPainterPath path;
            path.addRoundedRect(rect, radius, radius);
            painter.fillPath(path, fill);
        } else {
            painter.fillRect(rect, fill);
        }
    });
}

UnprintableText::UnprintableText() : FormatError(QString::fromUtf8(ReportPage::unprintable)) {}

double ReportPage::advance(const QString& text, bool bold) const {
    const QRawFont& font = bold ? m_fonts->bold : m_fonts->regular;
    const QList<quint32> glyphs = font.glyphIndexesForString(text);
    double sum = 0;
    for (const QPointF& step : font.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics))
        sum += step.x();
    return sum / font.pixelSize();
}

void ReportPage::label(const QString& text, quint32 color, double x, double y, double size,
                       bool bold, bool right, std::optional<double> width) {
    const QRawFont& font = bold ? m_fonts->bold : m_fonts->regular;
    for (const char32_t point : text.toUcs4()) {
        if (!font.supportsCharacter(uint(point)))
            throw UnprintableText();
    }
    const QList<quint32> glyphs = font.glyphIndexesForString(text);
    const QList<QPointF> advances =
        font.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics);
    QList<QPointF> positions;
    positions.reserve(advances.size());
    double pen = 0;
    for (const QPointF& step : advances) {
        positions.append(QPointF(pen, 0));
        pen += step.x();
    }
    const double em = font.pixelSize();
    const double a = pen / em;
    if (width && a != 0)
        size = std::min(size, *width / a);
    if (right)
        x -= a * size;
    if (glyphs.isEmpty())
        return;
    QGlyphRun run;
    run.setRawFont(font);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    const double scale = size / em;
    m_steps.push_back([run, color, x, y, scale](QPainter& painter, bool pdf) {
        painter.save();
        painter.translate(x, y);
        painter.scale(scale, scale);
        painter.setPen(argb(color, pdf));
        painter.drawGlyphRun(QPointF(0, 0), run);
        painter.restore();
    });
}

void ReportPage::replay(QPainter& painter, bool pdf) const {
    for (const Step& step : m_steps)
        step(painter, pdf);
}

void ReportPage::paint(QPainter& painter, QSizeF size) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size.width() / width, size.height() / height);
    painter.fillRect(QRectF(0, 0, width, height), Qt::white);
    replay(painter, false);
    painter.restore();
}

namespace {

/// The writer keeps a page's size in whole points, so A4 comes out as 595 by 842. Its media box is
/// written over with the exact size in text of the same length, which keeps every offset of the
/// file's cross-reference table.
void exactPageSize(QByteArray& pdf, QSize written) {
    const auto box = [](double width, double height) {
        return "/MediaBox [0 0 " + QByteArray::number(width, 'f', 6) + ' '
               + QByteArray::number(height, 'f', 6) + ']';
    };
    const QByteArray rounded = box(written.width(), written.height());
    const QByteArray exact = box(ReportPage::width, ReportPage::height);
    if (rounded.size() == exact.size())
        pdf.replace(rounded, exact);
}

} // namespace

ReportPaper::ReportPaper(std::shared_ptr<const ReportFonts> fonts) : m_fonts(std::move(fonts)) {}

void ReportPaper::setFontSource(ReportFontSource source) {
    fontSource() = source ? std::move(source) : ReportFontSource(assetFont);
    loadedFonts().reset();
}

Task<std::shared_ptr<ReportPaper>> ReportPaper::create() {
    co_return std::make_shared<ReportPaper>(reportFonts());
}

ReportPage& ReportPaper::add() {
    m_pages.push_back(std::make_shared<ReportPage>(m_fonts));
    return *m_pages.back();
}

Task<QByteArray> ReportPaper::save() const {
    QByteArray bytes;
    QSize written;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(72);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setTitle(title);
        writer.setCreator(creator);
        QPainter painter;
        if (!painter.begin(&writer))
            throw StateError("Не удалось записать PDF");
        written = writer.pageLayout().fullRectPoints().size();
        painter.setRenderHint(QPainter::Antialiasing);
        // The writer turns y over at its own page height: moved by the difference, a position y
        // lands at `ReportPage::height` − y of the exact page.
        painter.translate(0, written.height() - ReportPage::height);
        for (std::size_t index = 0; index < m_pages.size(); ++index) {
            if (index > 0 && !writer.newPage())
                throw StateError("Не удалось записать PDF");
            m_pages[index]->replay(painter, true);
        }
        if (!painter.end())
            throw StateError("Не удалось записать PDF");
    }
    exactPageSize(bytes, written);
    co_return bytes;
}

} // namespace veltram

#include "recovery/report_paper.h"

#include "engine/runtime/async.h"
#include "engine/runtime/errors.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QThread>

#include <cmath>
#include <map>
#include <mutex>
#include <optional>
#include <unordered_map>

// Outside any namespace, as the resource's own initialiser is.
static void initReportFonts() {
    Q_INIT_RESOURCE(report_fonts);
}

namespace veltram {

struct ReportFonts::Advances {
    std::mutex mutex;
    /// Per glyph index, of the regular font and of the bold one.
    std::unordered_map<quint32, double> regular;
    std::unordered_map<quint32, double> bold;
};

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

/// A font file registered with the font database under its family.
struct RegisteredFont {
    QString family;
    int unitsPerEm = 2048;
};

struct FontFiles {
    RegisteredFont regular;
    RegisteredFont bold;
    /// Shared by every thread's fonts of these files, and gone with them.
    std::shared_ptr<ReportFonts::Advances> advances;
};

/// The files are read and registered once per process, by whichever thread needs them first.
std::mutex& filesMutex() {
    static std::mutex mutex;
    return mutex;
}

std::optional<FontFiles>& loadedFiles() {
    static std::optional<FontFiles> files;
    return files;
}

/// The UI thread's pair, made at its first use and kept for the process.
std::unique_ptr<const ReportFonts>& uiFonts() {
    static std::unique_ptr<const ReportFonts> fonts;
    return fonts;
}

thread_local const ReportFonts* scopedFonts = nullptr;

StateError fontsFailed() {
    return StateError("Не удалось загрузить шрифты отчёта");
}

/// Registers the bytes with the font database, so that the PDF embeds exactly this file: a font
/// made from bytes alone would be drawn as paths. A file registered before is taken as it was, so
/// that every thread finds the very same font and writes the very same file. Under the files'
/// mutex.
RegisteredFont registered(const QByteArray& bytes) {
    static std::map<QByteArray, RegisteredFont> before;
    if (const auto found = before.find(bytes); found != before.end())
        return found->second;
    const QRawFont probe(bytes, 16);
    if (!probe.isValid())
        throw fontsFailed();
    const int id = QFontDatabase::addApplicationFontFromData(bytes);
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (id < 0 || families.isEmpty() || families.first() != probe.familyName())
        throw fontsFailed();
    const RegisteredFont font{families.first(),
                              probe.unitsPerEm() > 0 ? int(probe.unitsPerEm()) : 2048};
    before.emplace(bytes, font);
    return font;
}

FontFiles fontFiles() {
    const std::lock_guard lock(filesMutex());
    std::optional<FontFiles>& files = loadedFiles();
    if (files)
        return *files;
    // A failure leaves nothing behind, and the next use loads again.
    const QByteArray regularBytes = fontSource()("regular");
    const QByteArray boldBytes = fontSource()("bold");
    if (regularBytes.isEmpty() || boldBytes.isEmpty())
        throw fontsFailed();
    FontFiles loaded{registered(regularBytes), registered(boldBytes),
                     std::make_shared<ReportFonts::Advances>()};
    files = std::move(loaded);
    return *files;
}

/// The registered font at one em, for the calling thread.
QRawFont rawFont(const RegisteredFont& file, bool bold) {
    QFont font(file.family);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setStyle(QFont::StyleNormal);
    font.setPixelSize(file.unitsPerEm);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::PreferMatch));
    QRawFont raw = QRawFont::fromFont(font);
    if (!raw.isValid() || raw.familyName() != file.family
        || (raw.weight() >= QFont::DemiBold) != bold)
        throw fontsFailed();
    return raw;
}

std::unique_ptr<const ReportFonts> threadFonts() {
    const FontFiles files = fontFiles();
    auto fonts = std::make_unique<ReportFonts>();
    fonts->regular = rawFont(files.regular, false);
    fonts->bold = rawFont(files.bold, true);
    fonts->advances = files.advances;
    return fonts;
}

bool onUiThread() {
    const QCoreApplication* application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

QColor argb(quint32 color, bool opaque) {
    QColor result = QColor::fromRgba(color);
    if (opaque)
        result.setAlpha(255);
    return result;
}

} // namespace

QList<double> ReportFonts::advancesOf(const QList<quint32>& glyphs, bool bold) const {
    const QRawFont& font = bold ? this->bold : regular;
    QList<double> result(glyphs.size());
    QList<quint32> unknown;
    {
        const std::lock_guard lock(advances->mutex);
        const auto& known = bold ? advances->bold : advances->regular;
        for (qsizetype index = 0; index < glyphs.size(); ++index) {
            const auto found = known.find(glyphs.at(index));
            if (found != known.end())
                result[index] = found->second;
            else
                unknown.append(glyphs.at(index));
        }
    }
    if (unknown.isEmpty())
        return result;
    // Measured by this thread's font, outside the lock: without kerning each glyph's advance is
    // its own, whatever stands beside it.
    const QList<QPointF> measured =
        font.advancesForGlyphIndexes(unknown, QRawFont::UseDesignMetrics);
    const std::lock_guard lock(advances->mutex);
    auto& known = bold ? advances->bold : advances->regular;
    for (qsizetype index = 0; index < unknown.size(); ++index)
        known.emplace(unknown.at(index), measured.at(index).x());
    for (qsizetype index = 0; index < glyphs.size(); ++index)
        result[index] = known.at(glyphs.at(index));
    return result;
}

const ReportFonts& ReportFonts::current() {
    if (scopedFonts)
        return *scopedFonts;
    if (!onUiThread())
        throw StateError("Шрифты отчёта не загружены в этом потоке");
    std::unique_ptr<const ReportFonts>& fonts = uiFonts();
    if (!fonts)
        fonts = threadFonts();
    return *fonts;
}

ReportFontsScope::ReportFontsScope() : m_fonts(threadFonts()), m_outer(scopedFonts) {
    scopedFonts = m_fonts.get();
}

ReportFontsScope::~ReportFontsScope() {
    scopedFonts = m_outer;
}

void ReportPage::box(quint32 color, double x, double y, double w, double h, double radius) {
    m_steps.push_back([color, rect = QRectF(x, y, w, h), radius](QPainter& painter, bool pdf) {
        const QColor fill = argb(color, pdf);
        // On a screen, a corner of less than half a pixel is drawn square: a year's bars, each a
        // fraction of a point wide, would cost a path apiece for nothing to see.
        const double pixel = std::sqrt(std::abs(painter.deviceTransform().determinant()));
        if (radius > 0 && (pdf || radius * pixel >= 0.5)) {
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
    const ReportFonts& fonts = ReportFonts::current();
    const QRawFont& font = bold ? fonts.bold : fonts.regular;
    const QList<quint32> glyphs = font.glyphIndexesForString(text);
    double sum = 0;
    for (const double step : fonts.advancesOf(glyphs, bold))
        sum += step;
    return sum / font.pixelSize();
}

void ReportPage::label(const QString& text, quint32 color, double x, double y, double size,
                       bool bold, bool right, std::optional<double> width) {
    const ReportFonts& fonts = ReportFonts::current();
    const QRawFont& font = bold ? fonts.bold : fonts.regular;
    for (const char32_t point : text.toUcs4()) {
        if (!font.supportsCharacter(uint(point)))
            throw UnprintableText();
    }
    const QList<quint32> glyphs = font.glyphIndexesForString(text);
    const QList<double> advances = fonts.advancesOf(glyphs, bold);
    QList<QPointF> positions;
    positions.reserve(advances.size());
    double pen = 0;
    for (const double step : advances) {
        positions.append(QPointF(pen, 0));
        pen += step;
    }
    const double em = font.pixelSize();
    const double a = pen / em;
    if (width && a != 0)
        size = std::min(size, *width / a);
    if (right)
        x -= a * size;
    if (glyphs.isEmpty())
        return;
    const double scale = size / em;
    // The same glyphs of the same file, in whichever thread's font replays them.
    m_steps.push_back([glyphs, positions, bold, color, x, y, scale](QPainter& painter, bool pdf) {
        const ReportFonts& replaying = ReportFonts::current();
        QGlyphRun run;
        run.setRawFont(bold ? replaying.bold : replaying.regular);
        run.setGlyphIndexes(glyphs);
        run.setPositions(positions);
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

void ReportPaper::writeExactPageBoxes(QByteArray& pdf, QSizeF written, qsizetype pages) {
    const auto box = [](double width, double height, int decimals) {
        return "/MediaBox [0 0 " + QByteArray::number(width, 'f', decimals) + ' '
               + QByteArray::number(height, 'f', decimals) + ']';
    };
    // Every page's box as the writer wrote it, and no other: anything else would leave a page
    // of the wrong size without a word.
    const QByteArray rounded = box(written.width(), written.height(), 6);
    if (pdf.count(rounded) != pages || pdf.count("/MediaBox") != pages)
        throw StateError("Не удалось записать PDF");
    // The exact size in text of the same length keeps every offset of the file's cross-reference
    // table: with fewer decimals where six would be longer, and blanks before the bracket where
    // it is shorter.
    QByteArray exact;
    for (int decimals = 6; decimals >= 0; --decimals) {
        exact = box(ReportPage::width, ReportPage::height, decimals);
        if (exact.size() <= rounded.size())
            break;
    }
    if (exact.size() > rounded.size())
        throw StateError("Не удалось записать PDF");
    exact.insert(exact.size() - 1, QByteArray(rounded.size() - exact.size(), ' '));
    pdf.replace(rounded, exact);
}

void ReportPaper::setFontSource(ReportFontSource source) {
    const std::lock_guard lock(filesMutex());
    fontSource() = source ? std::move(source) : ReportFontSource(assetFont);
    loadedFiles().reset();
    uiFonts().reset();
}

Task<std::shared_ptr<ReportPaper>> ReportPaper::create() {
    // The files are read and registered on a worker; the UI thread only makes its pair.
    const Task<FontFiles> loading = engine::runInBackground(fontFiles);
    co_await loading;
    ReportFonts::current();
    co_return std::make_shared<ReportPaper>();
}

Task<> ReportPaper::loadFonts() {
    const Task<> loading = engine::runInBackground([] {
        try {
            fontFiles();
        } catch (const Error&) {
            // The layout that needs the files reads them again and fails with this.
        }
    });
    co_await loading;
}

ReportPage& ReportPaper::add() {
    m_pages.push_back(std::make_shared<ReportPage>());
    return *m_pages.back();
}

Task<QByteArray> ReportPaper::save() const {
    const Task<QByteArray> writing = engine::runInBackground([pages = m_pages] {
        const ReportFontsScope fonts;
        return write(pages);
    });
    co_return co_await writing;
}

QByteArray ReportPaper::write(const std::vector<std::shared_ptr<ReportPage>>& pages) {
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
        for (std::size_t index = 0; index < pages.size(); ++index) {
            if (index > 0 && !writer.newPage())
                throw StateError("Не удалось записать PDF");
            pages[index]->replay(painter, true);
        }
        if (!painter.end())
            throw StateError("Не удалось записать PDF");
    }
    writeExactPageBoxes(bytes, written, qsizetype(pages.size()));
    return bytes;
}

} // namespace veltram

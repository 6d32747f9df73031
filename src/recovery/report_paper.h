#pragma once

// The paper of the athlete's report: A4 pages that offer two drawing operations, a filled box and
// a one-line label. Each call is measured and placed once and kept as a painting step; the PDF
// and the preview replay the very same steps, so the preview shows what the file holds.
//
// A QRawFont serves only the thread that made it. The steps keep glyph indexes and positions, not
// fonts, and take the fonts of the thread that replays them: a report is laid out and written on
// a worker (`ReportFontsScope`) and its pages are painted on the UI thread.

#include "engine/runtime/errors.h"
#include "engine/runtime/task.h"

#include <QByteArray>
#include <QList>
#include <QRawFont>
#include <QSizeF>

#include <functional>
#include <memory>
#include <vector>

class QPainter;

namespace veltram {

/// The two embedded fonts of the report for one thread. Their files are read and registered once
/// per process; every thread makes its own pair from them.
struct ReportFonts {
    struct Advances;

    /// At a size of one em in font units, so advances are the font's own.
    QRawFont regular;
    QRawFont bold;
    /// The glyphs' advances, learned by every thread's fonts of the same files: a font engine
    /// keeps no advance in design metrics, and loads the glyph again for each one it is asked.
    std::shared_ptr<Advances> advances;

    /// The advance of each glyph of the chosen font, at its size of one em, as
    /// `QRawFont::advancesForGlyphIndexes` gives it in design metrics.
    QList<double> advancesOf(const QList<quint32>& glyphs, bool bold) const;

    /// The fonts of the calling thread: those of its `ReportFontsScope`, or on the UI thread the
    /// pair it keeps for the process, made at the first call. Elsewhere a StateError.
    static const ReportFonts& current();
};

/// The report's fonts for the calling worker thread while it lives: pages are measured, written
/// and painted with them, and they go with it, on the thread that made them. The files are read
/// and registered first when no load has succeeded yet; a failure is a StateError.
class ReportFontsScope {
public:
    ReportFontsScope();
    ~ReportFontsScope();
    ReportFontsScope(const ReportFontsScope&) = delete;
    ReportFontsScope& operator=(const ReportFontsScope&) = delete;

private:
    std::unique_ptr<const ReportFonts> m_fonts;
    const ReportFonts* m_outer;
};

/// Where the report's font files come from: by default the application's bundled assets
/// ":/assets/report_fonts/roboto-regular.ttf" and "…-bold.ttf". Tests give another.
using ReportFontSource = std::function<QByteArray(const QString& style)>;

/// A text holds a character that the report's fonts cannot draw. The name is the only text of
/// the report that the user types, so the sentence asks for another name.
class UnprintableText : public FormatError {
public:
    UnprintableText();
};

/// One A4 page: 595.28 by 841.89 points, positions from the top-left corner, y downwards.
class ReportPage {
public:
    static constexpr double width = 595.275590551181;
    static constexpr double height = 841.8897637795275;
    static constexpr auto unprintable = "Введите имя без эмодзи и специальных символов";

    /// Painting steps: the PDF draws every colour opaque, the preview with its alpha.
    using Step = std::function<void(QPainter& painter, bool pdf)>;

    /// A rectangle in an ARGB colour, with round corners of `radius` when it is above 0; on a
    /// screen a corner of less than half a pixel is drawn square.
    void box(quint32 color, double x, double y, double w, double h, double radius = 0);
    /// One line of text with its baseline at y. With `width` a wider text shrinks to it; with
    /// `right` it ends at x. A code point that the font lacks is an `UnprintableText`,
    /// and nothing is drawn.
    void label(const QString& text, quint32 color, double x, double y, double size,
               bool bold = false, bool right = false, std::optional<double> width = {});

    /// The page on a white sheet scaled to `size`, as the preview shows it.
    void paint(QPainter& painter, QSizeF size) const;
    /// The steps into a painter whose units are points, as the PDF takes them, with the fonts of
    /// the calling thread.
    void replay(QPainter& painter, bool pdf) const;

    const std::vector<Step>& steps() const { return m_steps; }

    /// The advance of the text at size 1 in the chosen font.
    double advance(const QString& text, bool bold) const;

private:
    std::vector<Step> m_steps;
};

/// The report's document: its pages in order. `save` writes the PDF.
class ReportPaper {
public:
    static constexpr auto title = "Отчёт спортсмена";
    static constexpr auto creator = "Велтрам";

    /// A new empty document on the UI thread, once its fonts are there. The files are read and
    /// registered once per process on a worker; a failed load is tried again by the next
    /// `create` or `ReportFontsScope`.
    static Task<std::shared_ptr<ReportPaper>> create();
    /// Reads and registers the font files on a worker unless that was done before, so that a
    /// report's first layout, started later, finds them there. A failure is left for the layout,
    /// which meets it again.
    static Task<> loadFonts();

    /// Replaces where the fonts come from and forgets the loaded ones. On the UI thread, while no
    /// report is being made.
    static void setFontSource(ReportFontSource source);

    /// A new page at the end.
    ReportPage& add();
    const std::vector<std::shared_ptr<ReportPage>>& pages() const { return m_pages; }
    /// The fonts of the calling thread.
    const ReportFonts& fonts() const { return ReportFonts::current(); }

    /// The whole PDF: A4 pages of exactly `ReportPage::width` by `ReportPage::height` points
    /// without margins, the information entries title and creator, the fonts embedded. Written
    /// on a worker.
    Task<QByteArray> save() const;
    /// The same PDF written on the calling thread with its fonts.
    static QByteArray write(const std::vector<std::shared_ptr<ReportPage>>& pages);
    /// Qt's writer keeps a page's size in whole points, so A4 comes out as 595 by 842: writes the
    /// exact size over the box of each of the `pages` pages of `pdf`, whose size was `written`.
    /// Fails with a StateError unless every page has that box.
    static void writeExactPageBoxes(QByteArray& pdf, QSizeF written, qsizetype pages);

    ReportPaper() = default;

private:
    std::vector<std::shared_ptr<ReportPage>> m_pages;
};

} // namespace veltram

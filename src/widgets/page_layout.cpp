/*
 * Lays out pages, headings, cards, badges and field grids according to the width they get. In the
 * boxes here a single `arrange` serves both measuring and placing: it computes the positions,
 * hands them to the pass and returns the height used. Page bodies and bands share the same inset
 * and width rules, so that their edges can line up. Where text has to fit, the breakpoints grow
 * with the text scale; the page insets depend on the plain width.
 */
#include "widgets/page_layout.h"

#include "engine/ui/text_scaler.h"
#include "engine/ui/window_width.h"

namespace veltram {

using namespace engine;

namespace {

constexpr int minimumBandWidth = 1000;
constexpr int widestPageInset = 40;
constexpr int widestCardInset = 22;
constexpr int subtitleGap = 5;
constexpr int subtitleMaxWidth = 760;
constexpr int fieldColumnGap = 16;
constexpr int fieldRowGap = 18;

QMargins pageInsets(int width) {
    if (width < 600)
        return {16, 12, 16, 28};
    // The margins step with the width: 16 at the sides below 600, 24 up to 959 and 40 from there.
    // The content therefore narrows at the last step, from 959 - 48 = 911 to 960 - 80 = 880, if
    // its maximum allows that much.
    const int side = width >= 960 ? widestPageInset : 24;
    return {side, 32, side, 48};
}

/// What scrolls in a PageLayout: the content with the page's insets around it.
class PageBody : public Box {
public:
    PageBody(QWidget* content, int maxWidth, bool centered)
        : m_content(content), m_maxWidth(maxWidth), m_centered(centered) {
        adopt(content);
        // It paints nothing itself: when the page grows or shrinks, Qt paints again only what
        // moved in it, not the whole of what shows.
        setAttribute(Qt::WA_StaticContents);
    }

    /// Once placed, the height at the width it was given: measured at its natural width, a page
    /// narrower than that would lay a long text out at a width it never gets.
    QSize sizeHint() const override {
        if (m_placedWidth <= 0)
            return Box::sizeHint();
        return {naturalWidth(), heightForWidth(m_placedWidth)};
    }

protected:
    // Leaves room for the widest insets, so at this width the content reaches its full maximum.
    int naturalWidth() const override { return m_maxWidth + 2 * widestPageInset; }

    int arrange(const LayoutPass& pass) const override {
        // The content can be deleted independently of this box; the weak pointer is then null and
        // the page takes no height.
        if (!m_content)
            return 0;
        // Only a real placement is remembered. A trial width from a measuring pass would otherwise
        // end up in `sizeHint`.
        if (pass.isPlacing())
            m_placedWidth = pass.width();
        const QMargins insets = pageInsets(pass.width());
        const int room = std::max(0, pass.width() - insets.left() - insets.right());
        const int width = pageContentWidth(pass.width(), m_maxWidth);
        // Content that is not centred starts at the left of a band that is itself centred, so
        // pages with different maximums up to 1000 share a left edge. On a page of 1400 with a
        // maximum of 760, the room is 1320 and the band 1000, so the content starts at 40 + 160 =
        // 200; centred, it would start at 40 + 280 = 320.
        const int band =
            m_centered ? width : std::min(room, std::max(m_maxWidth, minimumBandWidth));
        const int height = heightOf(m_content, width);
        pass.place(m_content, {insets.left() + (room - band) / 2, insets.top(), width, height});
        return insets.top() + height + insets.bottom();
    }

private:
    QPointer<QWidget> m_content;
    int m_maxWidth;
    bool m_centered;
    mutable int m_placedWidth = 0;
};

// Puts content in the same column as a centred PageBody of equal width and maximum, since both
// derive the left edge alike. It adds no space above or below.
class PageBand : public Box {
public:
    PageBand(QWidget* content, int maxWidth) : m_content(content), m_maxWidth(maxWidth) {
        adopt(content);
    }

protected:
    int naturalWidth() const override { return m_maxWidth + 2 * widestPageInset; }

    int arrange(const LayoutPass& pass) const override {
        if (!m_content)
            return 0;
        const QMargins insets = pageInsets(pass.width());
        const int room = std::max(0, pass.width() - insets.left() - insets.right());
        const int width = pageContentWidth(pass.width(), m_maxWidth);
        const int height = heightOf(m_content, width);
        pass.place(m_content, {insets.left() + (room - width) / 2, 0, width, height});
        return height;
    }

private:
    QPointer<QWidget> m_content;
    int m_maxWidth;
};

/// Measures the text as it would be in that style; only a placing pass gives it the style.
QSize arrangeText(const LayoutPass& pass, Text* text, const TextStyle& style, int width, int top) {
    const QSize size = Paragraph(text->text(), style).pixelSize(width);
    if (pass.isPlacing())
        text->setTextStyle(style);
    // The widget gets the whole width, while the size returned holds the text's own width, which
    // PageHeading needs to see whether a control fits beside it.
    pass.place(text, {0, top, width, size.height()});
    return size;
}

int cardInset(int windowWidth) {
    return windowWidth >= 600 ? widestCardInset : windowWidth >= 360 ? 16 : 14;
}

QWidget* badgeContent(const QString& label, Icons icon, const QColor& color) {
    const TextStyle style = textTheme().labelMedium.withSize(12).withWeight(600).withColor(color);
    return new Row({new Icon(icon, 16, color), gap(8), new Text(label, style)});
}

} // namespace

const TextStyle& pageTitleStyle(int width) {
    // Dividing by the text scale compares the room with unscaled text: a width of 600 at a factor
    // of 1.5 counts as 400 and gets the medium headline.
    const qreal room = width / textScaler().factor();
    if (room >= 520)
        return textTheme().headlineLarge;
    if (room >= 280)
        return textTheme().headlineMedium;
    return room >= 190 ? textTheme().headlineSmall : textTheme().titleLarge;
}

TextStyle pageSubtitleStyle(int width) {
    return textTheme()
        .bodyMedium.withSize(width >= 520 ? 15 : 14)
        .withColor(colorScheme().onSurfaceVariant);
}

int pageContentWidth(int pageWidth, int maxWidth) {
    const QMargins insets = pageInsets(pageWidth);
    // With a maximum of 760, a page of 1200 has 1200 - 80 = 1120 free and gives 760; a page
    // narrower than its insets gives 0. `maxWidth` must not be negative, because std::clamp needs
    // ordered bounds.
    return std::clamp(pageWidth - insets.left() - insets.right(), 0, maxWidth);
}

QWidget* pageBand(QWidget* content, int maxWidth) {
    return new PageBand(content, maxWidth);
}

// Only the horizontal centre flag of `alignment` is looked at; without it the content keeps to the
// left of its band.
PageLayout::PageLayout(QWidget* content, int maxWidth, Qt::Alignment alignment,
                       QScrollBar* scrollController)
    : ScrollView(new PageBody(content, maxWidth, alignment.testFlag(Qt::AlignHCenter))) {
    // A page takes the room there is instead of asking for the height of its content.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    if (scrollController)
        setVerticalScrollBar(scrollController);
}

PageHeading::PageHeading(const QString& title, const QString& subtitle, QWidget* trailing)
    : m_title(new Text(title, textTheme().headlineLarge)),
      m_subtitle(subtitle.isEmpty() ? nullptr : new Text(subtitle)), m_trailing(trailing) {
    m_title->markAsHeading();
    adopt(m_title);
    adopt(m_subtitle);
    adopt(trailing);
}

/// A heading takes the width of its page.
int PageHeading::naturalWidth() const {
    return minimumBandWidth;
}

int PageHeading::arrange(const LayoutPass& pass) const {
    const int width = pass.width();
    if (!takesRoom(m_trailing))
        return arrangeBlock(pass, width, 0).height();

    // Used for trials: choosing between the two arrangements takes sizes, and a measuring pass
    // yields them without changing the style of the texts.
    const LayoutPass measuring(width);
    const QSize control = looseSizeOf(m_trailing, width);
    const int besideControl = width - control.width() - (m_subtitle ? 20 : 12);
    // With a subtitle the width alone decides: 560 at normal text scale, 840 at a factor of 1.5.
    // Without one, the title must fit beside the control: at a width of 500 and a control of 120,
    // 500 - 120 - 12 = 368 remains, so a title 360 wide shares the row and one of 380 goes above
    // the control.
    const bool oneRow = m_subtitle ? width >= 560 * textScaler().factor()
                                   : arrangeBlock(measuring, width, 0).width() <= besideControl;
    if (!oneRow) {
        const int top = arrangeBlock(pass, width, 0).height() + (m_subtitle ? 10 : 8);
        pass.place(m_trailing, {QPoint(0, top), control});
        return top + control.height();
    }

    // Measured again because the text may wrap into more lines in the narrower space, and its
    // height must be known before it can be centred.
    const int blockHeight = arrangeBlock(measuring, besideControl, 0).height();
    const int height = std::max(blockHeight, control.height());
    // The lower of the two is centred against the other: a block of 60 and a control of 40 give a
    // height of 60, with the block at 0 and the control at 10.
    arrangeBlock(pass, besideControl, (height - blockHeight) / 2);
    pass.place(m_trailing,
               {QPoint(width - control.width(), (height - control.height()) / 2), control});
    return height;
}

QSize PageHeading::arrangeBlock(const LayoutPass& pass, int width, int top) const {
    // The style follows the width of the whole pass, not the `width` left for the block. The title
    // thus keeps the style it was measured in when it moves beside the control, and the choice of
    // a single row stays valid.
    const QSize title = arrangeText(pass, m_title, pageTitleStyle(pass.width()), width, top);
    if (!m_subtitle)
        return title;
    const int above = title.height() + subtitleGap;
    const QSize subtitle = arrangeText(pass, m_subtitle, pageSubtitleStyle(pass.width()),
                                       std::min(width, subtitleMaxWidth), top + above);
    // The height does not include `top`, so callers add their own offset.
    return {std::max(title.width(), subtitle.width()), above + subtitle.height()};
}

// An inset that is passed in stays fixed. Otherwise 22 is only the start, and the padding follows
// the window: 16 from 360 to 599, and 14 below that.
SurfaceCard::SurfaceCard(QWidget* content, std::optional<QMargins> inset)
    : Card(content, inset.value_or(insets(widestCardInset))) {
    if (!inset)
        watchWindowWidth(this, [this](int width) { setPadding(insets(cardInset(width))); });
}

StatusBadge::StatusBadge(const QString& label, Icons icon, const QColor& color)
    : Card(badgeContent(label, icon, color), insets(10, 6),
           {.color = withOpacity(color, 0.1), .radius = 20, .border = {withOpacity(color, 0.2)}}) {
    // Keeps the badge from stretching across a wide layout; it may still become narrower than its
    // hint.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
}

FieldGrid::FieldGrid(const std::vector<QWidget*>& fields) : Flex({}, {.spacing = fieldColumnGap}) {
    for (QWidget* field : fields)
        add(field);
}

int FieldGrid::arrange(const LayoutPass& pass) const {
    const qreal factor = textScaler().factor();
    // The limits grow with the text: at a factor of 1.25, three columns need 1000 pixels and two
    // need 650.
    const int columns = pass.width() >= 800 * factor ? 3 : pass.width() >= 520 * factor ? 2 : 1;
    // One extra gap is added so that each column counts as a field plus a gap: a width of 800
    // gives 816 / 3 = 272, which is fields of 256 at 0, 272 and 544, the last ending at 800.
    const qreal pitch = qreal(pass.width() + fieldColumnGap) / columns;
    int column = 0;
    int top = 0;
    int bottom = 0;
    for (const FlexChild& field : entries()) {
        if (column == columns) {
            column = 0;
            // `bottom` is the lowest edge so far, so the new row clears the tallest field above
            // it.
            top = bottom + fieldRowGap;
        }
        const int left = qRound(pitch * column);
        // Rounding the edges and not the widths keeps the gaps at exactly 16 and the last field
        // flush with the right side. A width of 801 gives fields of 256, 257 and 256 at 0, 272 and
        // 545.
        const int width = qRound(pitch * ++column) - fieldColumnGap - left;
        const int height = heightOf(field.widget, width);
        pass.place(field.widget, {left, top, width, height});
        bottom = std::max(bottom, top + height);
    }
    return bottom;
}

} // namespace veltram

/*
 * Lays out a list of shops as cards: advertising banners on top, then tiles in rows of one or two.
 * The constructor splits the shops into the two groups, and build() makes a card for each
 * according to m_form, which holds the layout choices that depend on width and text size.
 * arrange() positions the cards and, when the width it is given calls for another form, queues a
 * new build(). Each card is a ShopLink frame around a banner or tile body, with a reviews row at
 * the bottom if the shop has a summary and an id.
 */
#include "shops/shop_showcase.h"

#include "engine/ui/accessibility.h"
#include "engine/ui/card.h"
#include "engine/ui/flex.h"
#include "engine/ui/icons.h"
#include "engine/ui/tappable.h"
#include "engine/ui/text.h"
#include "engine/ui/text_scaler.h"
#include "shops/review_stars.h"
#include "shops/shop_brand_mark.h"

#include <QPainter>
#include <QPainterPath>

namespace veltram {

using namespace engine;

namespace {

/// A child centred in a box of its own height and at most `maxWidth` wide, or at a fixed aspect.
class CoverBox : public Box {
public:
    // A given height wins over the aspect. Without a height the aspect must not be zero, since the
    // width is divided by it.
    CoverBox(QWidget* child, int maxWidth, std::optional<int> height, qreal aspect = 0,
             QWidget* corner = nullptr)
        : m_child(child), m_maxWidth(maxWidth), m_height(height), m_aspect(aspect),
          m_corner(corner) {
        adopt(child);
        adopt(corner);
    }

protected:
    int naturalWidth() const override { return m_maxWidth; }
    int arrange(const LayoutPass& pass) const override {
        // With an aspect of 2.4 and a limit of 315, a pass 500 wide gives a child 315 wide and 131
        // high, starting at x = 92.
        const int width = std::min(pass.width(), m_maxWidth);
        const int height = m_height ? *m_height : qRound(width / m_aspect);
        pass.place(m_child, {(pass.width() - width) / 2, 0, width, height});
        if (m_corner) {
            const QSize size = m_corner->sizeHint();
            // The corner widget sits at the right edge of the whole box, not of the centred child,
            // and adds nothing to the returned height.
            pass.place(m_corner, {pass.width() - size.width(), 0, size.width(), size.height()});
        }
        return height;
    }

private:
    QWidget* m_child;
    int m_maxWidth;
    std::optional<int> m_height;
    qreal m_aspect;
    QWidget* m_corner;
};

/// The card's content at the top and its reviews row at the bottom of whatever height it gets,
/// so that the rows of two cards side by side line up.
class ShopCardBody : public Box {
public:
    ShopCardBody(QWidget* content, QWidget* reviews) : m_content(content), m_reviews(reviews) {
        adopt(content);
        adopt(reviews);
    }

protected:
    int naturalWidth() const override { return naturalWidthOf(m_content); }
    int arrange(const LayoutPass& pass) const override {
        const int content = heightOf(m_content, pass.width());
        const int reviews = m_reviews ? heightOf(m_reviews, pass.width()) : 0;
        // Any height beyond the natural one goes to the content, which keeps the reviews row at
        // the bottom edge.
        const int height = pass.heightOr(content + reviews);
        pass.place(m_content, {0, 0, pass.width(), height - reviews});
        if (m_reviews)
            pass.place(m_reviews, {0, height - reviews, pass.width(), reviews});
        // Reports the natural height even when the card was stretched, so that the stretched
        // height does not feed back into later measuring.
        return content + reviews;
    }

private:
    QWidget* m_content;
    QWidget* m_reviews;
};

/// The frame of one shop: a link to its site, or inert without an address.
class ShopLink : public Tappable {
public:
    ShopLink(const Shop& shop, bool featured, QWidget* content,
             const std::function<void(const QString&)>& onOpen,
             const std::function<void(const Shop&)>& onReviews)
        : m_featured(featured) {
        const ColorScheme& colors = colorScheme();
        const QString url = shop.url();
        const QString title = shop.title().value_or(QString());
        setObjectName(QString("shop-%1-%2")
                          .arg(featured ? "featured" : "regular", shop.id().value_or(QString())));
        setSurface(
            {.radius = featured ? 20.0 : 16.0,
             .border = {featured ? withOpacity(colors.primary, 0.38) : colors.outlineVariant}});
        // Read out as one sentence list, for example "Реклама. category. summary"; a regular shop
        // without details gets an empty description.
        QStringList hint;
        if (featured)
            hint << "Реклама";
        hint << shopDetails(shop);
        setAccessibleDescription(hint.join(". "));
        if (!url.isEmpty()) {
            setAccessibleName("Открыть сайт магазина " + title);
            setAccessibleRole(this, QAccessible::Link);
            setInk(Ink::of(colors.onSurface));
            // The callback and the address are captured by value, because the constructor's
            // references do not outlive the call.
            connect(this, &QAbstractButton::clicked, this, [onOpen, url] {
                if (onOpen)
                    onOpen(url);
            });
        } else {
            // The frame becomes inert but is not disabled: Qt disables children along with their
            // parent, which would take the reviews button with it.
            setAccessibleName(title);
            setFocusPolicy(Qt::NoFocus);
            setInk({});
        }
        setContent(new ShopCardBody(content, reviewsRow(shop, onReviews)));
    }

protected:
    // The gradient is filled first, so that what the base class paints lands on top of it instead
    // of being covered.
    void paintBackground(QPainter& painter) override {
        if (m_featured) {
            const QRectF area = rect();
            // The warm dark ground marks advertising.
            QLinearGradient ground(area.bottomLeft(), area.topRight());
            ground.setColorAt(0, argb(0xFF201F21));
            ground.setColorAt(0.5, argb(0xFF332922));
            ground.setColorAt(1, argb(0xFF4A3324));
            painter.fillPath(shape(), ground);
        }
        Tappable::paintBackground(painter);
    }

private:
    // Without a summary there is nothing to show, and without an id the reviews could not be asked
    // for, so either case leaves the row out. A summary with a count of 0 still gets a row, with
    // its star unrated and no figures, so that the reviews page stays reachable.
    static QWidget* reviewsRow(const Shop& shop,
                               const std::function<void(const Shop&)>& onReviews) {
        const std::optional<ShopReviewSummary>& summary = shop.reviews();
        if (!summary || !shop.id())
            return nullptr;
        const ColorScheme& colors = colorScheme();
        const bool rated = summary->count >= 1;
        auto* row = new Row({new ReviewStar(rated, 18, colors.primary)}, {.spacing = 6});
        if (const QString figures = shopReviewFigures(*summary); !figures.isEmpty()) {
            auto* text = new Text(figures, textTheme().labelLarge);
            text->setObjectName("shopReviewFigures");
            row->add(text);
        }
        row->add(new Text("Отзывы", textTheme().labelLarge));
        row->add(new Icon(Icons::chevronRight, 18, colors.onSurfaceVariant));
        // A button of its own inside the link, holding copies of the shop and the callback. It
        // therefore works for shops without an address too.
        auto* button = new Tappable(
            [onReviews, shop] {
                if (onReviews)
                    onReviews(shop);
            },
            centered(row));
        button->setObjectName("shopReviews");
        button->setAccessibleName("Отзывы");
        button->setMinimumSize(48, 48);
        button->setInk(Ink::of(colors.onSurface));
        return new Column({new Divider(), button});
    }

    bool m_featured;
};

QWidget* adBadge() {
    const ColorScheme& colors = colorScheme();
    auto* label = new Text("Реклама", textTheme().labelSmall.withLetterSpacing(0.3));
    setTextColor(label, colors.primary);
    auto* badge =
        new Card(label, {8, 3, 8, 3}, {.color = withOpacity(colors.primary, 0.13), .radius = 6});
    badge->setObjectName("shopAdBadge");
    return badge;
}

QWidget* details(const Shop& shop) {
    auto* column = new Column({}, {.spacing = 6});
    for (const QString& line : shopDetails(shop)) {
        auto* text = new Text(line, textTheme().bodySmall);
        setTextColor(text, colorScheme().onSurfaceVariant);
        column->add(text);
    }
    return column;
}

QWidget* northEast(int size) {
    return new Icon(Icons::openInNew, size, colorScheme().primary);
}

// Builds the body of a featured card in one of five arrangements, chosen by whether the cover is
// built in, by the compact and large text flags, and by whether there is anything to show besides
// the picture.
QWidget* banner(const Shop& shop, bool compact, bool largeText, AppBackend& backend) {
    const ColorScheme& colors = colorScheme();
    const TextTheme& text = textTheme();
    const bool builtIn = localShopCover(shop).has_value();
    const bool hasUrl = !shop.url().isEmpty();
    // Built-in covers get the larger box: 440 by 136 compact and 440 by 162 otherwise, against 130
    // by 84 and 250 by 130 for other shops.
    const int boxWidth = builtIn ? 440 : compact ? 130 : 250;
    const int boxHeight = compact ? (builtIn ? 136 : 84) : (builtIn ? 162 : 130);
    auto* mark = new ShopBrandMark(shop, true, backend);

    // With neither an address nor details, a text column would hold just the badge, so the picture
    // takes the whole card. Its height follows from the 2.4 aspect.
    if (builtIn && !hasUrl && shopDetails(shop).isEmpty()) {
        // A poster: the picture alone on a near-black ground.
        auto* poster = new Column({new Row({spacer(), adBadge()}),
                                   new CoverBox(mark, compact ? 315 : 400, std::nullopt, 2.4)},
                                  {.spacing = 8, .padding = insets(compact ? 12 : 18)});
        auto* ground = new Card(poster, {}, {.color = argb(0xFF090909), .radius = 20});
        ground->setObjectName("shopPoster");
        return ground;
    }

    auto* cover = new CoverBox(mark, boxWidth, boxHeight);
    auto* column = new Column({}, {.spacing = 0, .align = Align::stretch});
    // Large text on a narrow card leaves little room beside the cover, so the badge moves next to
    // the cover and the text goes below at full width. The column must then skip its own badge, or
    // it would appear twice.
    const bool badgeBesideCover = compact && largeText && !builtIn;
    if (!badgeBesideCover)
        column->add(new Row({adBadge(), spacer()}));
    // A built-in cover stands without a written title; the shop's name is then found in the
    // accessible name that ShopLink sets.
    if (!builtIn) {
        auto* title = new Text(shop.title().value_or(QString()),
                               (compact ? text.titleLarge : text.headlineMedium)
                                   .withWeight(700)
                                   .withHeight(1.12)
                                   .withLetterSpacing(-0.4));
        title->setObjectName("shopTitle");
        setTextColor(title, argb(0xFFF5EFE8));
        column->add(gap(10));
        column->add(title);
    }
    column->add(gap(6));
    column->add(details(shop));
    if (hasUrl) {
        auto* call = new Text("Открыть сайт", text.labelLarge);
        setTextColor(call, colors.primary);
        column->add(gap(10));
        column->add(new Row({call, gap(4), northEast(16)}));
    }

    const int spacing = compact ? 10 : 24;
    QWidget* arranged = nullptr;
    // The order of the tests matters. The third branch is reached by built-in covers on wide
    // cards, and the last by other shops, either wide or compact with normal text.
    if (builtIn && compact)
        arranged = new Column({cover, gap(spacing), column});
    else if (badgeBesideCover)
        arranged = new Column(
            {new Row({adBadge(), gap(spacing), expanded(cover)}, {.align = Align::start}),
             gap(spacing), column});
    else if (builtIn)
        arranged = new Row({expanded(cover, 4), gap(spacing), expanded(column, 3)});
    else
        arranged = new Row({expanded(column, 3), gap(spacing), expanded(cover, 2)});
    return padded(arranged, insets(compact ? 14 : 20));
}

QWidget* tile(const Shop& shop, bool compact, bool largeText, AppBackend& backend) {
    const bool hasUrl = !shop.url().isEmpty();
    // On a narrow card with large text the arrow moves from the title row to the cover's corner,
    // leaving the title the full width. The same flag guards both places, so the arrow is shown
    // once.
    const bool arrowInCorner = compact && largeText && hasUrl;
    auto* cover = new CoverBox(new ShopBrandMark(shop, false, backend), 220, compact ? 62 : 84, 0,
                               arrowInCorner ? northEast(14) : nullptr);
    auto* title =
        new Text(shop.title().value_or(QString()), textTheme().titleMedium.withHeight(1.2));
    title->setObjectName("shopTitle");
    auto* titleRow = new Row({expanded(title)}, {.spacing = 6, .align = Align::start});
    if (hasUrl && !arrowInCorner)
        titleRow->add(northEast(14));
    return new Column({padded(cover, insets(12, 10)), new Divider(),
                       padded(new Column({titleRow, gap(6), details(shop)}), insets(14, 12))});
}

} // namespace

ShopShowcase::ShopShowcase(Options options) : m_options(std::move(options)) {
    setObjectName("shopShowcase");
    // Works on a copy from which each featured shop is removed, so no entry is shown both as a
    // banner and as a tile. Banners follow the order of the ids, tiles that of the list: ids C, A
    // with shops A, B, C give banners C, A and tile B. Ids missing from the list, as the fallback
    // id may be, are skipped.
    std::vector<Shop> rest = m_options.shops;
    for (const QString& id : m_options.featuredIds) {
        const auto found =
            std::ranges::find_if(rest, [&](const Shop& shop) { return shop.id() == id; });
        if (found != rest.end()) {
            m_featured.push_back(*found);
            rest.erase(found);
        }
    }
    m_regular = std::move(rest);
    // No width is known yet, so the form starts from the natural width of 1000. It must be set
    // before build(), which reads it, and arrange() corrects it later.
    m_form = formFor(1000);
    build();
}

// The two-column limit grows with the text: 195 at a factor of 1, 390 at a factor of 2. Large text
// begins when size 16 is scaled above 23.
ShopShowcase::Form ShopShowcase::formFor(int width) {
    return {.compact = width<520, .twoColumns = width >= 195 * textScaler().factor(),
                             .largeText = textScaler().scale(16)> 23};
}

// Replaces all cards with new ones for the current form. The backend is dereferenced for every
// shop, so it must be set unless the list is empty.
void ShopShowcase::build() {
    for (const auto& list : {&m_banners, &m_tiles}) {
        for (const auto& card : *list)
            if (card)
                card->deleteLater();
        list->clear();
    }
    for (const Shop& shop : m_featured) {
        auto* card = new ShopLink(
            shop, true, banner(shop, m_form.compact, m_form.largeText, *m_options.backend),
            m_options.onOpen, m_options.onReviews);
        adopt(card);
        m_banners.emplace_back(card);
    }
    for (const Shop& shop : m_regular) {
        auto* card = new ShopLink(shop, false,
                                  tile(shop, m_form.compact, m_form.largeText, *m_options.backend),
                                  m_options.onOpen, m_options.onReviews);
        adopt(card);
        m_tiles.emplace_back(card);
    }
    // The new cards have no geometry until another layout pass places them.
    relayout();
}

int ShopShowcase::arrange(const LayoutPass& pass) const {
    const Form form = formFor(pass.width());
    // Only a placing pass may change the form, since measuring can try widths that are never used.
    // Storing the form at once keeps a second pass at the same width from queuing another rebuild.
    if (pass.isPlacing() && form != m_form) {
        const_cast<ShopShowcase*>(this)->m_form = form;
        // Queued because build() replaces the very children this pass is placing. With the
        // showcase as context object, Qt drops the call if the showcase is destroyed first.
        QMetaObject::invokeMethod(
            const_cast<ShopShowcase*>(this), [this] { const_cast<ShopShowcase*>(this)->build(); },
            Qt::QueuedConnection);
    }
    const int spacing = m_form.compact ? 10 : 16;
    const int width = pass.width();
    int y = 0;
    bool first = true;
    for (const auto& card : m_banners) {
        if (!card)
            continue;
        // The flag is shared by banners and tiles, so gaps fall only between rows, with none above
        // the first or below the last.
        if (!first)
            y += spacing;
        first = false;
        const int height = heightOf(card, width);
        pass.place(card, {0, y, width, height});
        y += height;
    }
    const int columns = m_form.twoColumns ? 2 : 1;
    // The division rounds down and the right tile takes what is left: a width of 401 with a
    // spacing of 10 gives 195 and 196.
    const int columnWidth = columns == 2 ? (width - spacing) / 2 : width;
    for (std::size_t n = 0; n < m_tiles.size(); n += columns) {
        QWidget* left = m_tiles[n];
        // The last tile of an odd number has no neighbour and keeps the width of one column.
        QWidget* right = columns == 2 && n + 1 < m_tiles.size() ? m_tiles[n + 1].data() : nullptr;
        if (!left)
            continue;
        if (!first)
            y += spacing;
        first = false;
        // Both tiles of a row get the taller one's height. Natural heights of 150 and 180 give two
        // tiles of 180, and ShopCardBody puts the extra 30 above the reviews row.
        const int height =
            std::max(heightOf(left, columnWidth), right ? heightOf(right, columnWidth) : 0);
        pass.place(left, {0, y, columnWidth, height});
        if (right)
            pass.place(right, {columnWidth + spacing, y, width - columnWidth - spacing, height});
        y += height;
    }
    return y;
}

} // namespace veltram

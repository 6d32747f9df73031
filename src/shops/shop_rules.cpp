/*
 * Picks the featured shops, finds pictures the application carries itself, and makes the short
 * texts that shop cards show. Nothing here changes a shop: the functions read the records passed
 * in and a few constant tables built on first use. The featured choice goes slug by slug, trying
 * ids before titles, while the cover lookup compares a shop with the built-in table.
 */
#include "shops/shop_rules.h"

#include "data/numbers.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>

namespace veltram {
namespace {

// Covers white space, the ASCII hyphen, the Unicode hyphens and dashes up to the em dash, and the
// minus sign, so a title matches whichever of them it was typed with.
bool isShopNameSeparator(QChar c) {
    return c.isSpace() || c == u'-' || c == QChar(0x2010) || c == QChar(0x2011)
           || c == QChar(0x2012) || c == QChar(0x2013) || c == QChar(0x2014) || c == QChar(0x2212);
}

/// The title in lower case with every separator left out.
QString squeezedTitle(const QString& title) {
    QString squeezed;
    for (const QChar c : title.toLower())
        if (!isShopNameSeparator(c))
            squeezed += c;
    return squeezed;
}

} // namespace

const std::vector<QString>& featuredShopSlugs() {
    static const std::vector<QString> slugs{"atlet-market", "protein-dom"};
    return slugs;
}

QString fallbackShopId() {
    return QStringLiteral("3f6b2c1e-8d4a-4e7b-9c2f-5a1d7e9b0c43");
}

QString fallbackShopCover() {
    return QStringLiteral("/v1/media/9a2e4c6b-1f3d-4b8a-a7e5-2c9d0f1b3e68.jpg");
}

QString fallbackShopPicture() {
    return QStringLiteral("assets/branding/partner.webp");
}

const std::vector<BuiltInShopCover>& builtInShopCovers() {
    static const std::vector<BuiltInShopCover> covers{
        {"atlet-market", "asset:atlet", "assets/branding/atlet-market.webp"},
        {"protein-dom", "asset:protein", "assets/branding/protein-dom.webp"},
        {"sila-nutrition", "asset:sila", "assets/branding/sila-nutrition.webp"},
        {"zhelezny-klub", "asset:zhelezo", "assets/branding/zhelezny-klub.webp"},
        {"vitamin-lavka", "asset:vitamin", "assets/branding/vitamin-lavka.webp"},
        {"formula-sporta", "asset:formula", "assets/branding/formula-sporta.webp"},
        {"laboratoria", "asset:laboratoria", "assets/branding/laboratoria.webp"},
        {"start-fit", "asset:startfit", "assets/branding/start-fit.webp"},
    };
    return covers;
}

std::optional<QString> localShopCover(const Shop& shop) {
    const std::optional<QString>& id = shop.id();
    const std::optional<QString>& image = shop.image();
    if (!id || !image)
        return std::nullopt;
    // Slug and marker must both match. A listed shop whose image holds anything else gets no
    // built-in picture, so a new cover from the service is not hidden by the bundled one.
    for (const BuiltInShopCover& cover : builtInShopCovers())
        if (cover.slug == *id && cover.marker == *image)
            return cover.picture;
    return std::nullopt;
}

QString shopInitials(const QString& title) {
    static const QRegularExpression words(R"([\p{L}\p{N}][\p{L}\p{M}\p{N}]*)",
                                          QRegularExpression::UseUnicodePropertiesOption);
    QString initials;
    auto match = words.globalMatch(title);
    for (int n = 0; n < 2 && match.hasNext(); ++n) {
        const QString word = match.next().captured();
        // Cuts by grapheme, not by QChar, so a letter keeps its combining marks and a surrogate
        // pair stays whole. "протеин-дом 24" gives "ПД": the hyphen ends the first word and the
        // third is not read.
        QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, word);
        const qsizetype end = graphemes.toNextBoundary();
        initials += word.left(end > 0 ? end : word.size()).toUpper();
    }
    return initials;
}

QStringList featuredShopIds(const std::vector<Shop>& shops) {
    QStringList taken;
    for (const QString& slug : featuredShopSlugs()) {
        const auto exact =
            std::ranges::find_if(shops, [&](const Shop& shop) { return shop.id() == slug; });
        if (exact != shops.end()) {
            taken << slug;
            continue;
        }
        // No shop has the slug as its id, so titles are compared: "protein-dom" becomes
        // "proteindom", which "Protein Dom" also squeezes to. Shops without an id are passed over
        // because the result consists of ids.
        const QString squeezedSlug = QString(slug).remove('-');
        for (const Shop& shop : shops) {
            const QString id = shop.id().value_or(QString());
            if (id.isEmpty() || taken.contains(id))
                continue;
            if (squeezedTitle(shop.title().value_or(QString())) == squeezedSlug) {
                taken << id;
                break;
            }
        }
    }
    if (taken.isEmpty())
        taken << fallbackShopId();
    return taken;
}

QStringList shopDetails(const Shop& shop) {
    QStringList lines;
    for (const QString& text : {shop.category(), shop.summary()}) {
        const QString line = text.trimmed();
        if (!line.isEmpty())
            lines << line;
    }
    return lines;
}

QString shopReviewFigures(const ShopReviewSummary& summary) {
    if (summary.count <= 0 || !summary.rating)
        return {};
    return formatFixed(*summary.rating, 1) + " · " + QString::number(summary.count);
}

} // namespace veltram

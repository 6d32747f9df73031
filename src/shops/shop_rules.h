#pragma once

// The shops' rules that need no widgets: which shops are featured, which covers the application
// carries itself, and what a shop's card says.

#include "shops/shop_records.h"

#include <optional>
#include <vector>

namespace veltram {

/// A partner shop whose cover the application carries itself: the service names it by a marker.
struct BuiltInShopCover {
    QString slug;
    /// What the service sends as the shop's `image`.
    QString marker;
    /// The picture the application draws for it.
    QString picture;
};

/// The shops shown first, in this order, when the list holds them.
const std::vector<QString>& featuredShopSlugs();
/// The shop featured when neither slug is in the list.
QString fallbackShopId();
/// The service's own cover of the fallback shop, replaced by a drawn one.
QString fallbackShopCover();
/// The drawn picture that replaces it.
QString fallbackShopPicture();
const std::vector<BuiltInShopCover>& builtInShopCovers();

/// The built-in picture of a shop whose id and image name one, else none.
std::optional<QString> localShopCover(const Shop& shop);

/// The first letters of the first two words of a title, in capitals; empty without a word.
QString shopInitials(const QString& title);

/// The ids of the shops to show first: for each featured slug the shop with that id, else the
/// first one not taken whose title spells the slug; the fallback shop when none matched.
QStringList featuredShopIds(const std::vector<Shop>& shops);

/// The category and the summary of a shop that have more than blanks, in that order.
QStringList shopDetails(const Shop& shop);

/// The reviews row's figures: "4,2 · 3" when rated, else empty.
QString shopReviewFigures(const ShopReviewSummary& summary);

} // namespace veltram

#pragma once

#include "backend/app_backend.h"

#include <functional>
#include <vector>

namespace veltram {

/// The news feed paged back from a page the caller already has, through "news/after/" and the
/// id of the last publication, until enough are loaded or the feed ends.
struct NewsArchive {
    static constexpr int defaultMinimum = 1000;

    /// The first page first, then each later one; no id twice.
    std::vector<Json> items;
    /// Where paging can go on from.
    std::optional<QString> next;
    /// Paging stopped early because a page failed or its cursor was broken.
    bool partial = false;

    /// Fails only when the first page's `items` is not an array of objects. `isCurrent` is asked
    /// before every request: once it answers false, paging ends quietly with what it has.
    static Task<NewsArchive> read(AppBackend* backend, Json firstPage,
                                  std::function<bool()> isCurrent, int minimum = defaultMinimum);
};

/// The objects of a page's `items`; a FormatError when that is no array of objects.
std::vector<Json> pageItems(const Json& page);

/// 8-4-4-4-12 hexadecimal digits, in either case.
bool isPublicationId(const QString& text);

} // namespace veltram

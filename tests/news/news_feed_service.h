#pragma once

#include "data/json.h"
#include "news/news_records.h"
#include "tests/support/test_service.h"

namespace veltram::test {

/// The id of the publication number `n`: a UUID.
inline QString publicationId(int n) {
    return QStringLiteral("00000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0'));
}

inline Json publication(int n) {
    return {{"kind", "news"},
            {"id", publicationId(n)},
            {"title", QStringLiteral("Выпуск %1").arg(n)},
            {"summary", "Кратко о главном"}};
}

/// The same, as the feed's record.
inline NewsItem publicationItem(int n) {
    return NewsItem::fromJson(publication(n));
}

/// A page of publications `first` to `first + count - 1`, pointing to the next one while the feed
/// of `total` goes on.
inline Json newsPage(int first, int count, int total) {
    Json page = {{"items", Json::array()}, {"next", nullptr}};
    const int last = std::min(first + count, total);
    for (int n = first; n < last; ++n)
        page["items"].push_back(publication(n));
    if (last < total)
        page["next"] = publicationId(last - 1);
    return page;
}

/// Serves a feed of `total` publications in pages of `size` at "news" and "news/after/".
inline void serveFeed(TestService& service, int total, int size = 20) {
    service.answer("/v1/news", newsPage(0, size, total));
    for (int first = size; first < total; first += size)
        service.answer(("/v1/news/after/" + publicationId(first - 1)).toUtf8(),
                       newsPage(first, size, total));
}

} // namespace veltram::test

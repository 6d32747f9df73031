/*
 * Pages through a news feed backwards, one request at a time, and checks the page shape and id
 * format that this relies on. The id of the last item collected serves as the key of the next
 * request, so the loop continues only while the server's cursor names that item. Ids already
 * collected are filtered out of later pages.
 */
#include "news/news_archive.h"

#include "engine/runtime/text_checks.h"

#include <QRegularExpression>
#include <QSet>

namespace veltram {

std::vector<Json> pageItems(const Json& page) {
    const Json& items = jsonMember(page, "items");
    if (!items.is_array())
        throw FormatError("Не удалось прочитать ответ сервера");
    std::vector<Json> objects;
    objects.reserve(items.size());
    for (const Json& element : items) {
        if (!element.is_object())
            throw FormatError("Не удалось прочитать ответ сервера");
        objects.push_back(element);
    }
    return objects;
}

bool isPublicationId(const QString& text) {
    static const engine::WholeTextPattern pattern("[0-9a-f]{8}-(?:[0-9a-f]{4}-){3}[0-9a-f]{12}",
                                                  QRegularExpression::CaseInsensitiveOption);
    return pattern.matches(text);
}

Task<NewsArchive> NewsArchive::read(AppBackend* backend, Json firstPage,
                                    std::function<bool()> isCurrent, int minimum) {
    // Parsed outside the try below, so a malformed first page throws to the caller, while a
    // malformed later page only marks the result partial.
    NewsArchive archive{.items = pageItems(firstPage), .next = std::nullopt, .partial = false};
    QSet<QString> seen;
    for (const Json& item : archive.items) {
        if (const auto id = jsonText(jsonMember(item, "id")))
            seen.insert(*id);
    }
    Json cursor = jsonMember(firstPage, "next");
    while (true) {
        // Both endings leave `next` empty and `partial` false, so the result does not tell them
        // apart.
        if (cursor.is_null() || !isCurrent())
            co_return archive;
        const auto id = jsonText(cursor);
        if (!id || !isPublicationId(*id) || archive.items.empty()
            || jsonText(jsonMember(archive.items.back(), "id")) != id) {
            archive.partial = true;
            co_return archive;
        }
        // Tested only after the cursor check, so a returned `next` has the id format.
        if (std::ssize(archive.items) >= minimum) {
            archive.next = id;
            co_return archive;
        }
        Json page;
        std::vector<Json> items;
        try {
            page = co_await backend->readPublic("news/after/" + *id);
            items = pageItems(page);
        } catch (const Error&) {
            archive.partial = true;
            co_return archive;
        }
        std::vector<Json> fresh;
        for (Json& item : items) {
            const auto itemId = jsonText(jsonMember(item, "id"));
            if (itemId && seen.contains(*itemId))
                continue;
            // Items without a readable id are kept, as they cannot be compared.
            if (itemId)
                seen.insert(*itemId);
            fresh.push_back(std::move(item));
        }
        cursor = jsonMember(page, "next");
        // A page of nothing but repeats that still has a cursor would not advance the feed.
        if (fresh.empty() && !cursor.is_null()) {
            archive.partial = true;
            co_return archive;
        }
        std::ranges::move(fresh, std::back_inserter(archive.items));
    }
}

} // namespace veltram

/*
 * Stores the news of an origin as one JSON object with `updated`, `items` and `texts`. Each public
 * operation puts its work into an action on that object and hands it to `run`, which queues it,
 * locks and reads the file on a worker, and writes the object back when the action returns true.
 * Reads carry their result out through a shared optional, which stays empty if anything fails.
 * Saved cards carry a hash of the body, by which a saved text is recognised as the same edition or
 * dropped.
 */
#include "news/public_news_cache.h"

#include "engine/runtime/text_checks.h"

#include "data/identifiers.h"
#include "engine/runtime/async.h"
#include "platform/app_paths.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/service.h"

#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

namespace veltram {
namespace {

constexpr std::array<std::string_view, 3> optionalCardTexts{"summary", "publishedAt", "category"};

// Capital letters are refused: digests are compared as text, so two spellings of one value would
// count as different.
bool isDigest(const QString& text) {
    return text.size() == 64 && std::ranges::all_of(text, [](QChar c) {
               return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
           });
}

/// The elements of an array that are objects; nothing for any other value.
std::vector<const Json*> rowsOf(const Json& value) {
    std::vector<const Json*> rows;
    if (!value.is_array())
        return rows;
    for (const Json& element : value) {
        if (element.is_object())
            rows.push_back(&element);
    }
    return rows;
}

// Empty when the row has no usable id. Comparing that with a real id gives unequal, so such rows
// never match a publication.
std::optional<QString> rowId(const Json& row) {
    return jsonText(jsonMember(row, "id"));
}

// A body in the row goes before the hash given with it, so a text row is judged by what it really
// holds. The given hash serves rows without a body, such as saved cards.
std::optional<QString> bodyHash(const Json& row) {
    if (const auto body = jsonText(jsonMember(row, "body")))
        return contentKey(*body);
    if (auto given = jsonText(jsonMember(row, "bodySha256")); given && isDigest(*given))
        return given;
    return std::nullopt;
}

qsizetype bodyLength(const Json& row) {
    return jsonText(jsonMember(row, "body")).value_or(QString()).size();
}

/// A body that may be saved.
std::optional<QString> keptBody(const Json& row) {
    auto body = jsonText(jsonMember(row, "body"));
    if (body && body->size() <= PublicNewsCache::bodyLimit)
        return body;
    return std::nullopt;
}

// Compares the cards first, so a changed title or category makes another edition even under the
// same body. A feed row with neither body nor usable hash cannot tell bodies apart, and there
// equal cards are enough.
bool sameEdition(const Json& feedRow, const Json& textRow) {
    if (!jsonMember(textRow, "body").is_string())
        return false;
    const Json card = PublicNewsCache::cardOf(feedRow);
    if (card.is_null() || card != PublicNewsCache::cardOf(textRow))
        return false;
    const auto feedHash = bodyHash(feedRow);
    return !feedHash || feedHash == bodyHash(textRow);
}

/// The saved texts that match the saved feed, in stored order.
std::vector<Json> validTexts(const Json& file) {
    // Asks whether the key is there, not whether it has rows. Without a feed every well-formed
    // text is valid; an empty feed lists nothing and so makes every text invalid.
    const bool hasFeed = file.contains("items");
    QHash<QString, const Json*> feedRows;
    if (hasFeed) {
        for (const Json* row : rowsOf(file["items"])) {
            if (const auto id = rowId(*row))
                feedRows.insert(*id, row);
        }
    }
    std::vector<Json> valid;
    for (const Json* row : rowsOf(jsonMember(file, "texts"))) {
        if (PublicNewsCache::cardOf(*row).is_null() || !jsonMember(*row, "body").is_string())
            continue;
        if (hasFeed) {
            // The id can be read without a check, because a row that has a card has an id.
            const auto found = feedRows.constFind(*rowId(*row));
            if (found == feedRows.constEnd() || !sameEdition(**found, *row))
                continue;
        }
        valid.push_back(*row);
    }
    return valid;
}

/// The first 30 texts, cut before the first one that takes the bodies past their limit.
Json bounded(std::vector<Json> texts) {
    // Bodies of 600,000, 300,000, 200,000 and 50,000 units keep the first two: the third brings
    // the total to 1,100,000 and ends the loop, so the fourth goes too although it would fit. A
    // total of exactly 1,000,000 is kept. Callers put what matters most first.
    Json kept = Json::array();
    qsizetype total = 0;
    for (Json& text : texts) {
        if (std::ssize(kept) == PublicNewsCache::textLimit)
            break;
        total += bodyLength(text);
        if (total > PublicNewsCache::bodyLimit)
            break;
        kept.push_back(std::move(text));
    }
    return kept;
}

// Takes the card by value, so the caller's own stays without a body. `saved` is an ISO 8601 time;
// readers pass over a row whose time cannot be parsed.
Json textRow(Json card, const QString& body, const QString& saved) {
    card["body"] = body;
    card["saved"] = saved;
    return card;
}

/// Reads the object of the file, setting aside a file that holds anything else.
Json readObject(const QString& path) {
    // A file that cannot be read counts as empty and is not set aside; only content that was read
    // and is no JSON object gets renamed.
    const std::optional<QByteArray> content = platform::readFile(path);
    if (!content)
        return Json::object();
    try {
        Json decoded = decodeJson(*content);
        if (decoded.is_object())
            return decoded;
    } catch (const FormatError&) {
    }
    try {
        platform::renameFile(path, path + ".damaged");
    } catch (const PlatformError&) {
        // The next write replaces it all the same.
    }
    return Json::object();
}

QString cacheFolder() {
    return platform::service<platform::AppPaths>().cache;
}

// The origin enters the name only as a key, so its colons and slashes never reach the file system.
QString cachePath(const QString& origin) {
    return cacheFolder() + "/public-news-v1-" + contentKey(origin) + ".json";
}

/// The temporary files that writers of the file left when they died or failed: one of every
/// write, by a name of its own, or the shared one of older versions.
void removeLeftovers(const QString& folder, const QString& path) {
    // Must run under the file's lock, or it could delete the temporary file of a writer still at
    // work. It takes the cache file's name followed by `.tmp`, or by a dot, hexadecimal digits and
    // `.tmp`, so the `.lock` and `.damaged` files stay.
    const QString file = QFileInfo(path).fileName();
    static const engine::WholeTextPattern leftover(R"(\.(?:[0-9a-f]+\.)?tmp)");
    for (const QString& name : platform::listFiles(folder)) {
        if (!name.startsWith(file) || !leftover.matches(name.mid(file.size())))
            continue;
        try {
            platform::removeFile(folder + '/' + name);
        } catch (const PlatformError&) {
            // Tried again by the next operation; the cache works without it.
        }
    }
}

} // namespace

PublicNewsCache::PublicNewsCache(QString origin)
    : m_state(std::make_shared<State>(State{.origin = std::move(origin), .queue = {}})) {}

// An explicit port 443 on https is dropped, so the address with it and the one without share a
// file. Any other port makes a separate origin.
PublicNewsCache PublicNewsCache::forServer(const QUrl& server) {
    QUrl origin = server;
    if (origin.scheme() == "https" && origin.port() == 443)
        origin.setPort(-1);
    return PublicNewsCache(origin.toString(QUrl::RemoveUserInfo | QUrl::RemovePath
                                           | QUrl::RemoveQuery | QUrl::RemoveFragment));
}

QString PublicNewsCache::filePath() const {
    return cachePath(m_state->origin);
}

// Builds a new object from known keys alone, so `body`, `saved` and `bodySha256` play no part when
// two cards are compared, and the card of a card is the same card. An optional value that is not a
// string is left out without spoiling the row.
Json PublicNewsCache::cardOf(const Json& row) {
    if (!row.is_object() || jsonMember(row, "kind") != "news")
        return nullptr;
    const auto id = rowId(row);
    const Json& title = jsonMember(row, "title");
    if (!id || id->isEmpty() || !title.is_string())
        return nullptr;
    Json card = {{"kind", "news"}, {"id", *id}, {"title", title}};
    for (const std::string_view key : optionalCardTexts) {
        if (const Json& value = jsonMember(row, key); value.is_string())
            card[std::string(key)] = value;
    }
    return card;
}

// True means that the operation went through, even if the action asked for no write. The
// background work may refer to the locals here because this coroutine waits for it.
Task<bool> PublicNewsCache::run(Action action) const {
    return m_state->queue.run(
        [action = std::move(action), origin = m_state->origin]() -> Task<bool> {
            // Worked out in the operation's turn: the folder may have changed since it was asked
            // for.
            const QString folder = cacheFolder();
            const QString path = cachePath(origin);
            try {
                // Under the file's lock, writers of every process take turns with one temporary
                // file, and whatever a dead one left is nobody's any more.
                co_return co_await engine::runInBackground(
                    [&] {
                        // The folder comes first, since the lock file lies in it. The lock is then
                        // held from the reading to the end of the writing, so no other process can
                        // change the file in between and have its change overwritten.
                        platform::createPrivateFolder(folder);
                        const platform::FileLock lock(path + ".lock");
                        removeLeftovers(folder, path);
                        Json file = readObject(path);
                        if (action(file))
                            platform::writeFileAtomically(path, encodeJsonUtf8(file));
                        return true;
                    },
                    engine::Worker::dedicated);
            } catch (const Error&) {
                co_return false;
            } catch (const nlohmann::json::exception&) {
                co_return false;
            }
        });
}

Task<std::optional<PublicNewsCache::Feed>> PublicNewsCache::feed() const {
    // Shared with the action, which runs on a worker, and assigned only as its last step, so no
    // half-filled feed gets out.
    auto found = std::make_shared<std::optional<Feed>>();
    Action action = [found](Json& file) {
        const auto updatedText = jsonText(jsonMember(file, "updated"));
        const auto updated = updatedText ? Instant::fromIso8601(*updatedText) : std::nullopt;
        // A file that `saveText` began has texts but no `updated`, and so gives no feed, while
        // `text` can still read from it.
        if (!updated)
            return false;
        Feed saved{.items = {}, .textIds = {}, .updated = *updated};
        for (const Json* row : rowsOf(jsonMember(file, "items"))) {
            if (Json card = cardOf(*row); !card.is_null()) {
                saved.items.push_back(std::move(card));
                if (std::ssize(saved.items) == cardLimit)
                    break;
            }
        }
        // Only texts that `text` would give back count as saved.
        for (const Json& text : validTexts(file)) {
            if (const auto at = jsonText(jsonMember(text, "saved"));
                at && Instant::fromIso8601(*at))
                saved.textIds.insert(*rowId(text));
        }
        *found = std::move(saved);
        return false;
    };
    co_await run(std::move(action));
    co_return std::move(*found);
}

// Texts are only refreshed here, never added: a body that comes with the feed is used just where
// that publication already has a saved text.
Task<> PublicNewsCache::saveFeed(std::vector<Json> items, Instant received) const {
    const QString saved = received.toIso8601();
    Action action = [items = std::move(items), saved](Json& file) {
        Json cards = Json::array();
        QHash<QString, Json> fresh;
        for (const Json& item : items) {
            Json card = cardOf(item);
            if (card.is_null())
                continue;
            const QString id = *rowId(card);
            if (const auto body = keptBody(item))
                fresh.insert(id, textRow(card, *body, saved));
            // Recorded even for a body too long to keep. An older saved text then no longer
            // matches and is dropped below.
            if (const auto hash = bodyHash(item))
                card["bodySha256"] = *hash;
            cards.push_back(std::move(card));
            // Counts cards, not rows: with two rows of another kind at the start, the first 32
            // rows give the 30 cards.
            if (std::ssize(cards) == cardLimit)
                break;
        }
        Json texts = Json::array();
        for (const Json* row : rowsOf(jsonMember(file, "texts"))) {
            if (cardOf(*row).is_null())
                continue;
            const auto found = fresh.constFind(*rowId(*row));
            texts.push_back(found != fresh.constEnd() ? *found : *row);
        }
        Json next = {{"updated", saved}, {"items", std::move(cards)}, {"texts", std::move(texts)}};
        // Checked against the new feed, already in `next`, so texts of publications that left it
        // go away before the limits are applied.
        next["texts"] = bounded(validTexts(next));
        file = std::move(next);
        return true;
    };
    co_await run(std::move(action));
}

Task<std::optional<PublicNewsCache::Text>> PublicNewsCache::text(QString id) const {
    auto found = std::make_shared<std::optional<Text>>();
    Action action = [found, id](Json& file) {
        for (Json& row : validTexts(file)) {
            if (rowId(row) != id)
                continue;
            const auto savedText = jsonText(jsonMember(row, "saved"));
            const auto saved = savedText ? Instant::fromIso8601(*savedText) : std::nullopt;
            if (!saved)
                continue;
            Json article = cardOf(row);
            article["body"] = row["body"];
            *found = Text{.article = std::move(article), .updated = *saved};
            break;
        }
        return false;
    };
    co_await run(std::move(action));
    co_return std::move(*found);
}

// The time is taken at the call, not when the operation's turn comes.
Task<> PublicNewsCache::saveText(QString id, Json article) const {
    const QString saved = platform::now().toIso8601();
    Action action = [id, article = std::move(article), saved](Json& file) {
        const Json card = cardOf(article);
        const auto body = keptBody(article);
        if (card.is_null() || rowId(card) != id || !body)
            return false;
        // The feed may have changed while the article was loading. An article that the saved feed
        // does not list in this edition is not stored.
        if (file.contains("items")) {
            const auto rows = rowsOf(file["items"]);
            if (std::ranges::none_of(rows, [&](const Json* row) {
                    return rowId(*row) == id && sameEdition(*row, article);
                }))
                return false;
        }
        // The new text goes first and replaces any earlier one of the same id. As its body alone
        // is within the limit, it always survives the cut, which takes texts from the end: with 30
        // saved, a new one pushes out the last.
        std::vector<Json> texts{textRow(card, *body, saved)};
        for (const Json* row : rowsOf(jsonMember(file, "texts"))) {
            if (rowId(*row) != id)
                texts.push_back(*row);
        }
        file["texts"] = bounded(std::move(texts));
        return true;
    };
    co_await run(std::move(action));
}

Task<> PublicNewsCache::remove(QString id) const {
    Action action = [id](Json& file) {
        for (const char* key : {"items", "texts"}) {
            // A missing key is not created: an empty `items` would count as a feed and make every
            // saved text invalid.
            if (!file.contains(key))
                continue;
            Json kept = Json::array();
            for (const Json* row : rowsOf(file[key])) {
                if (rowId(*row) != id)
                    kept.push_back(*row);
            }
            file[key] = std::move(kept);
        }
        return true;
    };
    co_await run(std::move(action));
}

Task<> PublicNewsCache::clear() const {
    // The file itself remains, holding an empty object, which later reads take as nothing saved.
    Action action = [](Json& file) {
        file = Json::object();
        return true;
    };
    co_await run(std::move(action));
}

} // namespace veltram

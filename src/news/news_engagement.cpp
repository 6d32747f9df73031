/*
 * Sends the reader's news feedback through the backend's single newsFeedback() call and turns the
 * answers into NewsStats. Loads, actions and suggestions first fetch the key of their scope from
 * NewsFeedbackKeys, then look whether the backend still exists, and only then send a body and
 * check its answer. Events take another path: they wait for the consent and carry no key. A key
 * comes from the secure store or is made on the spot, and is then kept in memory under its scope
 * hash.
 */
#include "news/news_engagement.h"

#include "data/identifiers.h"
#include "data/text.h"
#include "engine/runtime/text_checks.h"
#include "news/news_consent.h"
#include "platform/secure_store.h"
#include "platform/service.h"

namespace veltram {
namespace {

constexpr std::array<QStringView, 7> eventKinds{u"impression", u"open",  u"finish", u"time",
                                                u"save",       u"share", u"tool"};

[[noreturn]] void wrongType(const char* key) {
    throw FormatError(
        QStringLiteral("Неверное значение «%1» в статистике новости").arg(QLatin1String(key)));
}

// Null gives no value, while a value of another type throws: the number 5 is not turned into text.
std::optional<QString> optionalText(const Json& object, const char* key) {
    const Json& value = jsonMember(object, key);
    if (value.is_null())
        return std::nullopt;
    if (!value.is_string())
        wrongType(key);
    return jsonText(value);
}

std::optional<int> optionalInteger(const Json& object, const char* key) {
    const Json& value = jsonMember(object, key);
    if (value.is_null())
        return std::nullopt;
    // The range is checked before the conversion, so 3000000000 throws instead of being cut down
    // to an int. A number with a fraction part, even 2.0, is not an integer here.
    if (!value.is_number_integer() || value < std::numeric_limits<int>::min()
        || value > std::numeric_limits<int>::max())
        wrongType(key);
    return value.get<int>();
}

template <typename T, typename Read>
std::vector<T> optionalList(const Json& object, const char* key, Read read) {
    const Json& value = jsonMember(object, key);
    std::vector<T> list;
    if (value.is_null())
        return list;
    if (!value.is_array())
        wrongType(key);
    for (const Json& element : value) {
        // One element that cannot be read fails the whole list; dropping it would shift the later
        // ones, and options and votes are matched by index.
        const std::optional<T> read_ = read(element);
        if (!read_)
            wrongType(key);
        list.push_back(*read_);
    }
    return list;
}

std::optional<int> integerOf(const Json& value) {
    if (!value.is_number_integer() || value < std::numeric_limits<int>::min()
        || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return value.get<int>();
}

// Gives the stored key, or a new one that it tries to store.
Task<QString> readKey(QString scopeHash) {
    const QString candidate = newRecordId();
    const QString name = NewsEngagement::keyPrefix + scopeHash;
    // Looked up at each step: nothing here may outlive the store it began with.
    const auto store = []() -> platform::SecureStore& {
        return platform::service<platform::SecureStore>();
    };
    std::optional<QString> stored;
    try {
        stored = co_await store().read(name);
    } catch (const Error&) {
        // The record may still hold a good key that just could not be read, so the candidate is
        // used without being written over it.
        co_return candidate;
    }
    // A stored text of another length or with capital letters does not count as a key and is
    // replaced below.
    static const engine::WholeTextPattern pattern("[a-f0-9]{32}");
    if (stored && pattern.matches(*stored))
        co_return *stored;
    try {
        co_await store().write(name, candidate);
    } catch (const Error&) {
        // A key that was not kept only means that the service sees a new reader next time.
    }
    co_return candidate;
}

} // namespace

// Members are read before the poll is judged, so a vote or question of the wrong type throws even
// where the poll would have been dropped.
NewsStats NewsStats::parse(const Json& object) {
    NewsStats stats;
    stats.options = optionalList<QString>(object, "options", jsonText);
    stats.votes = optionalList<int>(object, "votes", integerOf);
    const std::optional<int> vote = optionalInteger(object, "vote");
    const Json& reactions = jsonMember(object, "reactions");
    if (!reactions.is_null()) {
        if (!reactions.is_object())
            wrongType("reactions");
        for (const auto& [key, count] : reactions.items()) {
            const auto value = integerOf(count);
            if (!value)
                wrongType("reactions");
            stats.reactions[QString::fromStdString(key)] = *value;
        }
    }
    stats.reaction = optionalText(object, "reaction");
    stats.pollId = optionalText(object, "pollId");
    stats.target = optionalText(object, "target");
    stats.targetId = optionalText(object, "targetId");
    stats.rank = optionalInteger(object, "rank");
    const std::optional<QString> question = optionalText(object, "question");
    // Only a boolean true asks; any other value, the text "true" among them, does not.
    stats.detail = jsonMember(object, "detail") == true;

    const auto count = std::ssize(stats.options);
    // With three options there must be three counts, and a vote must be 0, 1 or 2. A vote of 3
    // discards the whole poll, not just the vote: question and vote stay unset and both lists are
    // emptied.
    const bool validPoll = count >= 2 && count <= 5 && std::ssize(stats.votes) == count
                           && (!vote || (*vote >= 0 && *vote < count));
    if (validPoll) {
        stats.question = question;
        stats.vote = vote;
    } else {
        stats.options.clear();
        stats.votes.clear();
    }
    return stats;
}

// The stored key's name is derived from this text, so a change to its form or order would leave
// the existing keys unfound. As JSON, the origin and the reader cannot run into each other.
QString newsScope(const AppBackend& backend) {
    Json reader = nullptr;
    if (backend.accountId())
        reader = *backend.accountId();
    else if (backend.login())
        reader = *backend.login();
    return encodeJson(Json::array({backend.origin(), reader}));
}

std::shared_ptr<NewsFeedbackKeys> NewsFeedbackKeys::createDefault() {
    return std::make_shared<NewsFeedbackKeys>();
}

// Calls that overlap share one read. The first puts its task in pending and the second finds and
// awaits the same task; with two reads, each could make a different new key for the same scope.
Task<QString> NewsFeedbackKeys::keyOf(std::shared_ptr<State> state, QString scopeHash) {
    if (const auto known = state->known.find(scopeHash); known != state->known.end())
        co_return known->second;
    auto pending = state->pending.find(scopeHash);
    if (pending == state->pending.end())
        pending = state->pending.emplace(scopeHash, readKey(scopeHash)).first;
    // A copy, because the entry in the map may be erased while this call is waiting.
    const Task<QString> read = pending->second;
    try {
        QString key = co_await read;
        // Each waiting call passes here after a success; erasing again and storing the same key
        // again change nothing.
        state->pending.erase(scopeHash);
        state->known[scopeHash] = key;
        co_return key;
    } catch (...) {
        // Whatever the failure, a cancellation too, the next call reads the key again.
        state->pending.erase(scopeHash);
        throw;
    }
}

// The backend must not be null. The hash is computed once, so a later sign-in on the same backend
// does not move this object to another scope.
NewsEngagement::NewsEngagement(AppBackend* backend)
    : m_backend(backend), m_scopeHash(contentKey(newsScope(*backend))) {}

Task<> NewsEngagement::track(QString id, QString kind, int seconds) const {
    // Held by the coroutine itself, so that nothing after the first wait needs this object; the
    // methods below do the same.
    const QPointer<AppBackend> backend = m_backend;
    if (std::ranges::find(eventKinds, QStringView(kind)) == eventKinds.end())
        co_return;
    // The backend is tested after the consent has been awaited, since it may go during that wait.
    if (!co_await NewsConsent::instance().allowed() || !backend)
        co_return;
    // Times of zero or less are not sent, so the clamp below matters only at the top: 5000 seconds
    // become 3600.
    if (kind == u"time" && seconds <= 0)
        co_return;
    Json body = {{"kind", kind}, {"id", id}};
    if (kind == u"time")
        body["seconds"] = std::clamp(seconds, 1, longestReading);
    co_await backend->newsFeedback(std::move(body));
}

Task<std::map<QString, NewsStats>> NewsEngagement::load() const {
    const QPointer<AppBackend> backend = m_backend;
    const QString key = co_await platform::service<NewsFeedbackKeys>().key(m_scopeHash);
    if (!backend)
        throw engine::CancelledError();
    Json body = {{"kind", "load"}, {"key", key}};
    const Json answer = co_await backend->newsFeedback(std::move(body));
    const Json& items = jsonMember(answer, "items");
    if (!items.is_array())
        throw ApiException("Не удалось получить реакции");
    std::map<QString, NewsStats> stats;
    // An element without a text id is skipped, but a wrongly typed member in one that has an id
    // fails the whole load. If an id comes twice, the later element wins.
    for (const Json& element : items) {
        const auto id = jsonText(jsonMember(element, "id"));
        if (element.is_object() && id)
            stats[*id] = NewsStats::parse(element);
    }
    co_return stats;
}

Task<NewsStats> NewsEngagement::action(QString id, QString kind, std::optional<QString> pollId,
                                       std::optional<QString> value) const {
    const QPointer<AppBackend> backend = m_backend;
    const QString key = co_await platform::service<NewsFeedbackKeys>().key(m_scopeHash);
    if (!backend)
        throw engine::CancelledError();
    Json body = {{"kind", kind}, {"key", key}, {"id", id}};
    // An absent value is sent as an explicit null, and so is the poll's id, which goes along only
    // with a vote.
    body["value"] = value ? Json(*value) : Json(nullptr);
    if (kind == u"vote")
        body["pollId"] = pollId ? Json(*pollId) : Json(nullptr);
    const Json answer = co_await backend->newsFeedback(std::move(body));
    const Json& item = jsonMember(answer, "item");
    // The answer must name the publication that was acted on, or another one's counts would be
    // returned as its own.
    if (!item.is_object() || jsonText(jsonMember(item, "id")) != id)
        throw ApiException("Не удалось подтвердить ответ");
    co_return NewsStats::parse(item);
}

Task<> NewsEngagement::suggest(QString topic) const {
    const QPointer<AppBackend> backend = m_backend;
    const QString key = co_await platform::service<NewsFeedbackKeys>().key(m_scopeHash);
    if (!backend)
        throw engine::CancelledError();
    Json body = {{"kind", "suggest"}, {"key", key}, {"topic", trim(topic)}};
    const Json answer = co_await backend->newsFeedback(std::move(body));
    // An answer that arrives is not enough: without a true "ok" the topic counts as not sent.
    if (jsonMember(answer, "ok") != true)
        throw ApiException("Не удалось отправить тему");
}

} // namespace veltram

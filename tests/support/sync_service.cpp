#include "tests/support/sync_service.h"

#include "engine/runtime/errors.h"
#include "platform/clock.h"

namespace veltram::test {
namespace {

void send(const ServiceCall& call, int status, const Json& answer) {
    call.respond(status, "application/json", encodeJsonUtf8(answer));
}

bool isRecordMap(const Json& records) {
    if (!records.is_object())
        return false;
    for (const auto& [key, text] : records.items()) {
        if (!text.is_string() || key.empty())
            return false;
    }
    return true;
}

/// Adds a member whose name the object does not hold yet, without looking through the others:
/// a map of years of records would take quadratic time.
void appendNew(Json& object, const std::string& key, const Json& value) {
    static_cast<std::vector<std::pair<const std::string, Json>>&>(object.get_ref<Json::object_t&>())
        .emplace_back(key, value);
}

Json withoutAthlete(const Json& records) {
    Json kept = Json::object();
    for (const auto& [key, text] : records.items()) {
        if (!PersonalSyncService::isAthleteKey(key))
            appendNew(kept, key, text);
    }
    return kept;
}

} // namespace

PersonalSyncService::PersonalSyncService(std::function<Instant()> now)
    : m_now(now ? std::move(now) : [] { return platform::now(); }) {}

bool PersonalSyncService::isAthleteKey(const std::string& key) {
    return key == "athlete:v1" || key.starts_with("sport:") || key.starts_with("recovery:")
           || key.starts_with("task:");
}

qint64 PersonalSyncService::revision(const QString& accountId) const {
    const auto found = m_accounts.find(accountId);
    return found == m_accounts.end() || found->second.empty() ? 0 : found->second.back().number;
}

Json PersonalSyncService::records(const QString& accountId) const {
    const auto found = m_accounts.find(accountId);
    return found == m_accounts.end() || found->second.empty() ? Json::object()
                                                              : found->second.back().records;
}

Json PersonalSyncService::backups(const std::vector<Revision>& revisions) const {
    Json list = Json::array();
    // Newest first, the current revision left out.
    for (auto revision = revisions.rbegin(); revision != revisions.rend(); ++revision) {
        if (revision == revisions.rbegin())
            continue;
        list.push_back(Json{{"revision", revision->number}, {"updated", revision->updated}});
    }
    return list;
}

void PersonalSyncService::serve(const ServiceCall& call, const QString& accountId,
                                const Json& body) {
    const auto [status, answer] = reply(accountId, body);
    send(call, status, answer);
}

std::pair<int, Json> PersonalSyncService::reply(const QString& accountId, const Json& body) {
    const auto refuse = [](int status, const QString& error) {
        return std::pair<int, Json>(status, Json{{"error", error}});
    };
    const auto send = [](int status, Json answer) {
        return std::pair<int, Json>(status, std::move(answer));
    };
    if (!body.is_object())
        return refuse(400, "Некорректный запрос");
    if (jsonText(jsonMember(body, "accountId")) != accountId)
        return refuse(403, "Нет доступа к записям этого аккаунта");
    const std::optional<QString> action = jsonText(jsonMember(body, "action"));
    std::vector<Revision>& revisions = m_accounts[accountId];
    const qint64 current = revisions.empty() ? 0 : revisions.back().number;
    if (action == u"head")
        return send(200, Json{{"revision", current}, {"backups", backups(revisions)}});

    const std::optional<QString> view = jsonText(jsonMember(body, "view"));
    const Json& revision = jsonMember(body, "revision");
    if ((view != u"video-v2" && view != u"athlete-v1") || !revision.is_number_integer())
        return refuse(400, "Некорректный запрос");
    const bool athlete = view == u"athlete-v1";
    const qint64 asked = revision.get<qint64>();

    if (action == u"read") {
        for (const Revision& kept : revisions) {
            if (kept.number == asked) {
                return send(
                    200, Json{{"revision", asked},
                              {"records", athlete ? kept.records : withoutAthlete(kept.records)}});
            }
        }
        return refuse(404, "Такой версии записей нет");
    }
    if (action != u"write")
        return refuse(400, "Некорректный запрос");
    const Json& records = jsonMember(body, "records");
    if (!isRecordMap(records))
        return refuse(400, "Некорректный запрос");
    if (asked != current)
        return refuse(409, "Записи уже изменились");

    Revision next{.number = current + 1,
                  .updated = m_now().sinceEpoch().count() / 1000000,
                  .records = Json::object()};
    // The names of a record map are unique, and those of the athlete sections come from one side.
    for (const auto& [key, text] : records.items()) {
        if (athlete || !isAthleteKey(key))
            appendNew(next.records, key, text);
    }
    if (!athlete && !revisions.empty()) {
        for (const auto& [key, text] : revisions.back().records.items()) {
            if (isAthleteKey(key))
                appendNew(next.records, key, text);
        }
    }
    revisions.push_back(std::move(next));
    if (revisions.size() > keptBackups + 1)
        revisions.erase(revisions.begin());
    return send(200, Json{{"revision", current + 1}, {"backups", backups(revisions)}});
}

Json PersonalSyncService::state() const {
    Json accounts = Json::object();
    for (const auto& [account, revisions] : m_accounts) {
        Json list = Json::array();
        for (const Revision& revision : revisions) {
            list.push_back(Json{{"revision", revision.number},
                                {"updated", revision.updated},
                                {"records", revision.records}});
        }
        accounts[account.toStdString()] = std::move(list);
    }
    return Json{{"version", 1}, {"accounts", std::move(accounts)}};
}

void PersonalSyncService::restore(const Json& state) {
    const Json& accounts = jsonMember(state, "accounts");
    if (jsonMember(state, "version") != 1 || !accounts.is_object())
        throw engine::FormatError("Неизвестный формат записей синхронизации");
    std::map<QString, std::vector<Revision>> restored;
    for (const auto& [account, list] : accounts.items()) {
        if (!list.is_array())
            throw engine::FormatError("Неизвестный формат записей синхронизации");
        std::vector<Revision>& revisions = restored[QString::fromStdString(account)];
        for (const Json& item : list) {
            const Json& number = jsonMember(item, "revision");
            const Json& updated = jsonMember(item, "updated");
            const Json& records = jsonMember(item, "records");
            if (!number.is_number_integer() || !updated.is_number_integer() || !isRecordMap(records)
                || (!revisions.empty() && number.get<qint64>() != revisions.back().number + 1))
                throw engine::FormatError("Неизвестный формат записей синхронизации");
            revisions.push_back({.number = number.get<qint64>(),
                                 .updated = updated.get<qint64>(),
                                 .records = records});
        }
    }
    m_accounts = std::move(restored);
}

} // namespace veltram::test

#include "coach/coach_api.h"

#include "data/json_members.h"

namespace veltram {
namespace {

constexpr auto coachPath = "coach";

/// The room an answer must be: the one asked for, in the same role.
CoachRoom expectRoom(const Json& answer, const QString& id, CoachRole role) {
    CoachRoom room = CoachRoom::fromJson(answer);
    if (room.id != id || room.role != role)
        throw FormatError("Сервер прислал другой кабинет");
    return room;
}

} // namespace

CoachApi::CoachApi(AppBackend& backend)
    : m_backend(&backend), m_generation(backend.accountGeneration()),
      m_accountId(backend.accountId()) {}

bool CoachApi::valid() const {
    return m_backend->login().has_value() && m_accountId.has_value()
           && m_backend->accountId() == m_accountId
           && m_backend->accountGeneration() == m_generation;
}

ApiException CoachApi::accountChanged() {
    return ApiException("Аккаунт изменился. Откройте кабинет заново", 401);
}

void CoachApi::guard() const {
    if (!valid())
        throw accountChanged();
}

Task<Json> CoachApi::call(QString action, Json payload) const {
    return send(*this, std::move(action), std::move(payload));
}

/// A copy of the object travels with the request, so the caller's may go meanwhile.
Task<Json> CoachApi::send(CoachApi api, QString action, Json payload) {
    api.guard();
    Json body = payload.is_object() ? std::move(payload) : Json::object();
    // Assigning keeps the place of a payload key of the same name.
    body["accountId"] = *api.m_accountId;
    body["action"] = action;
    const Json answer =
        co_await api.m_backend->request(HttpMethod::post, coachPath, std::move(body));
    api.guard();
    if (!answer.is_object())
        throw JsonTypeError("coach");
    co_return answer;
}

CoachInvitation readCoachInvitation(const Json& json) {
    if (!json.is_object())
        throw JsonTypeError("invite");
    return {.code = requiredMember<QString>(json, "code"),
            .expires = coach_detail::readTime(jsonMember(json, "expires"), "expires")};
}

Task<CoachList> CoachApi::list() const {
    const Json answer = co_await call("list");
    const Json& links = jsonMember(answer, "links");
    if (!links.is_array())
        throw JsonTypeError("links");
    CoachList result;
    for (const Json& link : links) {
        if (!link.is_object())
            throw JsonTypeError("links");
        result.links.append(CoachLink::fromJson(link));
    }
    if (const Json& invite = jsonMember(answer, "invite"); !invite.is_null())
        result.invite = readCoachInvitation(invite);
    co_return result;
}

Task<CoachInvitation> CoachApi::invite() const {
    const Json answer = co_await call("invite");
    co_return readCoachInvitation(answer);
}

Task<> CoachApi::cancel(CoachInvitation invitation) const {
    Json payload = {{"code", invitation.code}};
    co_await call("cancel", std::move(payload));
}

Task<QString> CoachApi::preview(QString code) const {
    Json payload = {{"code", code}};
    const Json answer = co_await call("preview", std::move(payload));
    co_return requiredMember<QString>(answer, "name");
}

Task<CoachRoom> CoachApi::join(QString code) const {
    Json payload = {{"code", code}};
    const Json answer = co_await call("join", std::move(payload));
    CoachRoom room = CoachRoom::fromJson(answer);
    // Whoever joins with a code is the athlete.
    if (room.role != CoachRole::athlete)
        throw FormatError("Сервер прислал кабинет с другой ролью");
    co_return room;
}

Task<CoachRoom> CoachApi::open(QString id, CoachRole role) const {
    Json payload = {{"id", id}};
    const Json answer = co_await call("open", std::move(payload));
    co_return expectRoom(answer, id, role);
}

Task<> CoachApi::leave(CoachRoom room) const {
    Json payload = {{"id", room.id}, {"revision", room.revision}};
    co_await call("leave", std::move(payload));
}

Task<CoachRoom> CoachApi::update(CoachRoom room, QString action, Json payload) const {
    if (std::ranges::none_of(updateActions,
                             [&](const char* known) { return action == QLatin1String(known); }))
        throw ArgumentError("Неизвестное изменение кабинета: " + action);
    Json body = payload.is_object() ? std::move(payload) : Json::object();
    body["id"] = room.id;
    body["revision"] = room.revision;
    const Json answer = co_await call(action, std::move(body));
    CoachRoom changed = expectRoom(answer, room.id, room.role);
    if (changed.revision <= room.revision)
        throw FormatError("Сервер прислал прежнюю версию кабинета");
    co_return changed;
}

} // namespace veltram

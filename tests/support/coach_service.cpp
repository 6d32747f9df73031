/*
 * Answers the JSON requests of coaches and athletes from maps held in memory. serve records the
 * caller and the request, lets a planned refusal or lost answer step in, and otherwise sends what
 * answer returned. answer handles listing, invitations, opening and leaving itself; requests that
 * alter a room's content go on to change, which wraps applyChange with the byte limit, the
 * rollback and the revision step. roomFor and linkFor build the full and the short view of a room,
 * and state and restore carry nicknames, invitations and rooms from one run to the next.
 */
#include "tests/support/coach_service.h"

#include "coach/coach_plan_task.h"
#include "data/identifiers.h"
#include "data/json_members.h"
#include "data/text.h"
#include "platform/clock.h"

#include <QRandomGenerator>

namespace veltram::test {
namespace {

// 32 characters, without I, O, 0 and 1, which are easily misread; ten of them give 2^50 possible
// codes.
constexpr auto codeAlphabet = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
constexpr int codeLength = 10;
constexpr qsizetype maxCommentCharacters = 2000;
/// As many as the reports tab lets an athlete keep.
constexpr qsizetype maxReports = 104;

/// What the plan tab says of a plan that holds as many tasks as it may.
constexpr auto fullPlan = "В плане 250 заданий. Освободите место, удалив ненужное задание.";

Json refusal(const QString& error) {
    return Json{{"error", error}};
}

// A member that yields no text comes back as an empty string, so callers can compare it directly.
// Absent and empty look the same: applyChange takes a task without an id for a new one on this
// ground.
QString textOf(const Json& body, const char* key) {
    return jsonText(jsonMember(body, key)).value_or(QString());
}

} // namespace

// An empty function is replaced once here, so seconds and linkFor can call m_now without checking
// it.
CoachService::CoachService(std::function<Instant()> now)
    : m_now(now ? std::move(now) : [] { return platform::now(); }) {}

qint64 CoachService::seconds() const {
    return std::chrono::duration_cast<std::chrono::seconds>(m_now().sinceEpoch()).count();
}

// Draws codes until one is unused. Expired invitations still in the map count as taken, and so
// does the caller's own current one, so a renewed code differs from the code it replaces.
QString CoachService::newCode() const {
    const QLatin1String alphabet(codeAlphabet);
    while (true) {
        QString code;
        // The bound is exclusive: with 32 characters the index runs from 0 to 31.
        for (int i = 0; i < codeLength; ++i)
            code += alphabet[QRandomGenerator::system()->bounded(int(alphabet.size()))];
        const bool taken = std::ranges::any_of(
            m_invitations, [&](const auto& entry) { return entry.second.code == code; });
        if (!taken)
            return code;
    }
}

QString CoachService::nicknameOf(const QString& accountId) const {
    const auto found = m_nicknames.find(accountId);
    return found == m_nicknames.end() ? QString() : found->second;
}

// One loss is held per action; a second call before it is used up replaces the first.
void CoachService::loseNextAnswer(const QString& action, LostAnswer how) {
    m_losses[action] = how;
}

void CoachService::refuseNext(const QString& action, int status) {
    m_refusals[action] = status;
}

int CoachService::requests(const QString& action) const {
    const auto found = m_requests.find(action);
    return found == m_requests.end() ? 0 : found->second;
}

void CoachService::serve(const ServiceCall& call, const Member& member, const Json& body) {
    // Taken from every request, even one refused below, so a new nickname reaches the other
    // participant's view without moving the room's revision.
    m_nicknames[member.accountId] = member.nickname;
    const QString action = textOf(body, "action");
    ++m_requests[action];
    // A planned refusal comes before answer runs, so no room or invitation is touched, yet the
    // request has already been counted. It is erased on use, and a planned loss for the same
    // action stays in place.
    if (const auto refused = m_refusals.find(action); refused != m_refusals.end()) {
        const int status = refused->second;
        m_refusals.erase(refused);
        const QString error = status == 429   ? "Слишком много запросов"
                              : status == 413 ? "Слишком большой запрос"
                                              : "Запрос отклонён";
        call.respond(status, "application/json", encodeJsonUtf8(refusal(error)));
        return;
    }
    Answer reply;
    // Reading a task or report from JSON can throw. applyChange reads before it stores, so the
    // room is still unaltered when the exception becomes a 400.
    try {
        reply = answer(member, body);
    } catch (const Error&) {
        reply = {400, refusal("Некорректный запрос")};
    }
    const auto lost = m_losses.find(action);
    // By now the change is applied; only its answer is altered. A request answered with another
    // status leaves the loss waiting: if a stale "task" gets its own 409, the next accepted "task"
    // is the one whose answer is lost.
    if (lost != m_losses.end() && reply.status == 200) {
        const LostAnswer how = lost->second;
        m_losses.erase(lost);
        switch (how) {
        case LostAnswer::connection:
            call.close();
            return;
        case LostAnswer::conflict:
            reply = {409, refusal("Кабинет изменился. Обновите его и повторите")};
            break;
        case LostAnswer::serverError:
            reply = {503, refusal("Сервис перегружен")};
            break;
        case LostAnswer::unreadable:
            reply = {200, Json{{"ok", true}}};
            break;
        }
    }
    call.respond(reply.status, "application/json", encodeJsonUtf8(reply.body));
}

// Searches by value because the map is keyed by coach. An invitation that expires at second 1000
// serves at 999 and no longer at 1000. The result is a copy, so it outlives the erasure of the map
// entry during a join.
std::optional<CoachService::Invitation> CoachService::validInvitation(const QString& code) const {
    for (const auto& [coach, invitation] : m_invitations) {
        if (invitation.code == code && invitation.expires > seconds())
            return invitation;
    }
    return std::nullopt;
}

// Handles the actions in order of what they need: first those without a room, then "open", which
// needs membership, then "leave" and the changes, which also need the current revision. An unknown
// action passes the same checks and gets its 400 only at the end of applyChange.
CoachService::Answer CoachService::answer(const Member& member, const Json& body) {
    if (!body.is_object())
        return {400, refusal("Некорректный запрос")};
    // The body names the account the device thinks it speaks for: another one's is refused.
    if (textOf(body, "accountId") != member.accountId)
        return {403, refusal("Нет доступа к кабинету этого аккаунта")};
    const QString action = textOf(body, "action");
    const QString me = member.accountId;
    if (action == u"list") {
        Json links = Json::array();
        std::vector<const Room*> mine;
        for (const auto& [id, room] : m_rooms) {
            if (room.coachId == me || room.athleteId == me)
                mine.push_back(&room);
        }
        // Latest change first. Rooms updated in the same second keep the map's order by id, so the
        // list is stable between calls.
        std::ranges::stable_sort(
            mine, [](const Room* a, const Room* b) { return a->updated > b->updated; });
        for (const Room* room : mine)
            links.push_back(linkFor(*room, me));
        Json reply = {{"links", links}};
        const auto invitation = m_invitations.find(me);
        if (invitation != m_invitations.end() && invitation->second.expires > seconds())
            reply["invite"] = {{"code", invitation->second.code},
                               {"expires", invitation->second.expires}};
        return {200, reply};
    }
    if (action == u"invite") {
        Invitation invitation{.code = newCode(),
                              .coachId = me,
                              .expires = seconds() + std::chrono::seconds(invitationLife).count()};
        // The map holds one entry per coach, so this also ends the coach's earlier code. A code
        // made at second 1,000,000 expires at 1,086,400, which is 24 hours later.
        m_invitations[me] = invitation;
        return {200, Json{{"code", invitation.code}, {"expires", invitation.expires}}};
    }
    if (action == u"cancel") {
        const auto invitation = m_invitations.find(me);
        if (invitation == m_invitations.end() || invitation->second.code != textOf(body, "code"))
            return {404, refusal("Приглашение уже отозвано или истекло")};
        m_invitations.erase(invitation);
        return {200, Json{{"ok", true}}};
    }
    // Both actions share the checks, so a preview is refused for the same reasons as the join that
    // would follow it. A preview leaves the code usable.
    if (action == u"preview" || action == u"join") {
        const auto invitation = validInvitation(textOf(body, "code"));
        if (!invitation)
            return {404, refusal("Код не найден или истёк. Попросите у тренера новый")};
        if (invitation->coachId == me)
            return {409, refusal("Это ваш собственный код приглашения")};
        const bool joined = std::ranges::any_of(m_rooms, [&](const auto& entry) {
            return entry.second.coachId == invitation->coachId && entry.second.athleteId == me;
        });
        if (joined)
            return {409, refusal("Вы уже подключены к этому тренеру")};
        if (action == u"preview")
            return {200, Json{{"name", nicknameOf(invitation->coachId)}}};
        // A code serves one athlete.
        m_invitations.erase(invitation->coachId);
        Room room{.id = newRecordId(),
                  .coachId = invitation->coachId,
                  .athleteId = me,
                  .updated = seconds(),
                  .lastActor = "athlete"};
        // The id is copied first because the room is moved into the map, and the stored room is
        // then looked up by it. The room starts at revision 1, the default of the field.
        const QString id = room.id;
        m_rooms[id] = std::move(room);
        return {200, roomFor(m_rooms.at(id), me)};
    }
    // The remaining actions name a room. A caller who belongs to neither side gets the same 404 as
    // for a room that does not exist, so the answer does not tell the two apart.
    const auto found = m_rooms.find(textOf(body, "id"));
    if (found == m_rooms.end() || (found->second.coachId != me && found->second.athleteId != me))
        return {404, refusal("Кабинет не найден. Возможно, участник отключился")};
    if (action == u"open")
        return {200, roomFor(found->second, me)};
    // Two devices may both hold revision 4. The first change is accepted and moves the room to 5;
    // the second still names 4 and gets 409, so it can't overwrite what its sender has not seen.
    const Json& revision = jsonMember(body, "revision");
    if (!revision.is_number_integer() || revision.get<qint64>() != found->second.revision)
        return {409, refusal("Кабинет изменился. Обновите его и повторите")};
    // Leaving erases the room for both participants, with its plan, discussion and reports.
    if (action == u"leave") {
        m_rooms.erase(found);
        return {200, Json{{"ok", true}}};
    }
    return change(member, action, body);
}

// Encodes the room once, for the coach, and derives the athlete's size from it. The coach's answer
// carries the athlete's nickname and the other way round. With athlete "Ann" (5 bytes quoted) and
// coach "Robert" (8), the athlete's answer is 8 - 5 + 9 - 7 = 5 bytes longer.
qsizetype CoachService::roomSize(const Room& room) const {
    // Each participant is sent the room under the other's name and with its own role; the rest
    // is the same text.
    const auto bytes = [](const QString& text) { return encodeJsonUtf8(Json(text)).size(); };
    const qsizetype coach = encodeJsonUtf8(roomFor(room, room.coachId)).size();
    const qsizetype athlete = coach - bytes(nicknameOf(room.athleteId))
                              + bytes(nicknameOf(room.coachId)) - bytes("coach") + bytes("athlete");
    return std::max(coach, athlete);
}

// Expects that answer has already checked membership and revision, since the room is fetched with
// at and changed in place. A copy is kept so that a result over the byte limit can be undone
// whole.
CoachService::Answer CoachService::change(const Member& member, const QString& action,
                                          const Json& body) {
    Room& room = m_rooms.at(textOf(body, "id"));
    const Room before = room;
    Answer applied = applyChange(member, action, body);
    if (applied.status != 200)
        return applied;
    // The discussion keeps its latest messages that fit, as it keeps its latest 300.
    qsizetype size = roomSize(room);
    // Stops at one message, so the one just added is never dropped to make room for itself. While
    // two or more are left, the first is followed by a comma, which is why one byte more is taken
    // off each time.
    while (action == u"comment" && size > m_roomBytes && room.comments.size() > 1) {
        // The message and the comma after it.
        size -= encodeJsonUtf8(room.comments.front()).size() + 1;
        room.comments.erase(room.comments.begin());
    }
    if (size > m_roomBytes) {
        // Brings back everything, including the older messages the loop above removed: a message
        // that does not fit even alone costs the discussion nothing.
        room = before;
        // The advice depends on what the caller may do: the coach can delete tasks, an athlete
        // sending a report can delete an old one, and otherwise the athlete has to ask the coach.
        const bool coach = room.coachId == member.accountId;
        const QString way = coach ? " Освободите место, удалив ненужное задание."
                            : action == u"report"
                                ? " Удалите старый отчёт или попросите тренера освободить место "
                                  "в плане."
                                : " Попросите тренера освободить место в плане.";
        return {422, refusal(roomFull + way)};
    }
    // Reached only by an accepted change, so a refusal leaves revision, time and last actor as
    // they were.
    room.revision += 1;
    room.updated = seconds();
    room.lastActor = room.coachId == member.accountId ? "coach" : "athlete";
    return {200, roomFor(room, member.accountId)};
}

// Each branch checks the role first, then the input, and alters the room last, so a status other
// than 200 means nothing was changed. change relies on this when it returns a refusal without
// restoring its copy.
CoachService::Answer CoachService::applyChange(const Member& member, const QString& action,
                                               const Json& body) {
    Room& room = m_rooms.at(textOf(body, "id"));
    const bool coach = room.coachId == member.accountId;
    const auto onlyCoach = [] { return Answer{403, refusal("Это может сделать только тренер")}; };
    const auto onlyAthlete = [] {
        return Answer{403, refusal("Это может сделать только спортсмен")};
    };
    const auto taskAt = [&room](const QString& id) {
        return std::ranges::find_if(room.tasks,
                                    [&](const Json& task) { return textOf(task, "id") == id; });
    };
    if (action == u"task") {
        if (!coach)
            return onlyCoach();
        const Json& sent = jsonMember(body, "task");
        if (!sent.is_object())
            return {400, refusal("Некорректное задание")};
        const QString id = textOf(sent, "id");
        // The end iterator stands for a new task from here on. An id that is given but not found
        // is refused, so an edit can't bring back a deleted task.
        const auto existing = id.isEmpty() ? room.tasks.end() : taskAt(id);
        if (!id.isEmpty() && existing == room.tasks.end())
            return {404, refusal("Задание уже удалено")};
        // Only a new task counts against the limit; a full plan can still be edited.
        if (id.isEmpty() && std::ssize(room.tasks) >= PlanLimits::tasks)
            return {422, refusal(fullPlan)};
        // refuses a task the application could not read, or one beyond the editor's limits: a
        // task too large to read would lock both people out of the room
        Json sentTask = sent;
        // The id and the done mark are the service's own, whatever was sent. A new task sent with
        // done set to true is stored as not done, and editing a task keeps the mark the athlete
        // gave it.
        sentTask["id"] = id.isEmpty() ? newRecordId() : id;
        sentTask["done"] = existing != room.tasks.end() && flagMember(*existing, "done");
        const CoachTask task = CoachTask::fromJson(sentTask);
        // Trimmed before counting, so a title made only of spaces has length 0 and is refused.
        const qsizetype title = codePoints(trim(task.title));
        const bool namesFit =
            std::ranges::all_of(task.exercises, [](const WorkoutExercise& exercise) {
                return codePoints(exercise.name()) <= PlanLimits::exerciseName;
            });
        if (planTaskWorkoutProblem(task) || title < 1 || title > PlanLimits::title
            || codePoints(trim(task.description)) > PlanLimits::description || !namesFit)
            return {400, refusal("Задание выходит за допустимые пределы")};
        // Only the task's own members are kept, in its written form: nothing else a client
        // sends grows the room.
        Json stored = task.toJson();
        // linkFor and the next edit read the mark from the stored JSON, so it is set here whatever
        // toJson wrote.
        stored["done"] = task.done;
        if (existing != room.tasks.end())
            *existing = std::move(stored);
        else
            room.tasks.push_back(std::move(stored));
    } else if (action == u"removeTask") {
        if (!coach)
            return onlyCoach();
        const auto task = taskAt(textOf(body, "taskId"));
        if (task == room.tasks.end())
            return {404, refusal("Задание уже удалено")};
        room.tasks.erase(task);
    } else if (action == u"check") {
        if (coach)
            return onlyAthlete();
        const auto task = taskAt(textOf(body, "taskId"));
        const Json& done = jsonMember(body, "done");
        if (task == room.tasks.end() || !done.is_boolean())
            return {404, refusal("Задание уже удалено")};
        (*task)["done"] = done;
    } else if (action == u"report") {
        if (coach)
            return onlyAthlete();
        const CoachReport report = CoachReport::fromJson(jsonMember(body, "report"));
        // A report replaces the one with the same start, and then goes to the end of the list. The
        // limit applies only when nothing was replaced, so the refusal below never follows a
        // removal, and with 104 reports kept a week can still be updated.
        const auto replaced = std::erase_if(room.reports, [&](const Json& kept) {
            return textOf(kept, "start") == coachDate(report.start);
        });
        if (replaced == 0 && std::ssize(room.reports) >= maxReports)
            return {413,
                    refusal("Уже есть 104 отчёта. Удалите старый или обновите одну из недель.")};
        room.reports.push_back(report.toJson());
    } else if (action == u"removeReport") {
        if (coach)
            return onlyAthlete();
        const QString start = textOf(body, "start");
        if (std::erase_if(room.reports,
                          [&](const Json& kept) { return textOf(kept, "start") == start; })
            == 0)
            return {404, refusal("Отчёт уже удалён")};
    } else if (action == u"comment") {
        const QString text = trim(textOf(body, "text"));
        // QString::size counts UTF-16 units, so a character such as an emoji can use two of the
        // 2000.
        if (text.isEmpty() || text.size() > maxCommentCharacters)
            return {400, refusal("Сообщение пустое или слишком длинное")};
        room.comments.push_back({{"id", newRecordId()},
                                 {"role", coach ? "coach" : "athlete"},
                                 {"text", text},
                                 {"created", seconds()}});
        // One message arrives per call, so one removal brings a list of 301 back to 300.
        if (room.comments.size() > keptComments)
            room.comments.erase(room.comments.begin());
    } else {
        return {400, refusal("Неизвестное действие")};
    }
    // The default status of 200 with no body; change builds the room's answer once the size and
    // revision are settled.
    return {};
}

// Gives the room as one participant sees it: own role, the other's nickname. Any account but the
// coach's is treated as the athlete, so the caller must have checked membership. Nicknames are
// looked up on each call, not stored in the room.
Json CoachService::roomFor(const Room& room, const QString& accountId) const {
    const bool coach = room.coachId == accountId;
    // Starting from an array keeps an empty list as [] in the answer instead of null.
    Json tasks = Json::array();
    for (const Json& task : room.tasks)
        tasks.push_back(task);
    Json comments = Json::array();
    for (const Json& comment : room.comments)
        comments.push_back(comment);
    Json reports = Json::array();
    for (const Json& report : room.reports)
        reports.push_back(report);
    return {{"id", room.id},
            {"role", coach ? "coach" : "athlete"},
            {"name", nicknameOf(coach ? room.athleteId : room.coachId)},
            {"revision", room.revision},
            {"updated", room.updated},
            {"tasks", tasks},
            {"comments", comments},
            {"reports", reports}};
}

// The short form for "list", with counts in place of the plan. Of 10 tasks with 4 done and 3
// others dated before today, it gives tasks 10, done 4 and late 3; the remaining 3 are due today
// or later.
Json CoachService::linkFor(const Room& room, const QString& accountId) const {
    const bool coach = room.coachId == accountId;
    const QString today = coachDate(m_now());
    qint64 done = 0;
    qint64 late = 0;
    for (const Json& task : room.tasks) {
        // Dates are compared as text, which relies on their written form sorting like the days
        // themselves. A done task is not late, however old it is.
        if (flagMember(task, "done"))
            ++done;
        else if (textOf(task, "date") < today)
            ++late;
    }
    Json link = {{"id", room.id},
                 {"role", coach ? "coach" : "athlete"},
                 {"name", nicknameOf(coach ? room.athleteId : room.coachId)},
                 {"revision", room.revision},
                 {"updated", room.updated},
                 {"tasks", qint64(room.tasks.size())},
                 {"done", done},
                 {"late", late},
                 {"lastActor", room.lastActor}};
    QString last;
    // Takes the greatest end, not the last element, because an updated report moves to the end of
    // the list whatever week it covers. Without any end, the member is left out.
    for (const Json& report : room.reports)
        last = std::max(last, textOf(report, "end"));
    if (!last.isEmpty())
        link["lastReport"] = last;
    return link;
}

// Holds nicknames, invitations, expired ones included, and rooms. Planned refusals and losses,
// request counts and the byte limit are not part of it, and restore leaves those as they are.
Json CoachService::state() const {
    Json nicknames = Json::object();
    for (const auto& [id, nickname] : m_nicknames)
        nicknames[id.toStdString()] = nickname;
    Json invitations = Json::array();
    for (const auto& [coach, invitation] : m_invitations)
        invitations.push_back({{"code", invitation.code},
                               {"coachId", invitation.coachId},
                               {"expires", invitation.expires}});
    Json rooms = Json::array();
    for (const auto& [id, room] : m_rooms) {
        Json tasks = Json::array();
        for (const Json& task : room.tasks)
            tasks.push_back(task);
        Json comments = Json::array();
        for (const Json& comment : room.comments)
            comments.push_back(comment);
        Json reports = Json::array();
        for (const Json& report : room.reports)
            reports.push_back(report);
        rooms.push_back({{"id", room.id},
                         {"coachId", room.coachId},
                         {"athleteId", room.athleteId},
                         {"revision", room.revision},
                         {"updated", room.updated},
                         {"lastActor", room.lastActor},
                         {"tasks", tasks},
                         {"comments", comments},
                         {"reports", reports}});
    }
    return {{"nicknames", nicknames}, {"invitations", invitations}, {"rooms", rooms}};
}

// Reads everything into local maps first, so an exception while reading leaves the members
// untouched.
void CoachService::restore(const Json& state) {
    const Json& names = jsonMember(state, "nicknames");
    if (!names.is_object())
        throw JsonTypeError("nicknames");
    std::map<QString, QString> nicknames;
    for (const auto& [id, nickname] : names.items())
        nicknames[QString::fromStdString(id)] = jsonText(nickname).value_or(QString());
    std::map<QString, Invitation> invitations;
    for (const Json& entry : jsonMember(state, "invitations")) {
        Invitation invitation{.code = requiredMember<QString>(entry, "code"),
                              .coachId = requiredMember<QString>(entry, "coachId"),
                              .expires = requiredMember<qint64>(entry, "expires")};
        invitations[invitation.coachId] = invitation;
    }
    std::map<QString, Room> rooms;
    for (const Json& entry : jsonMember(state, "rooms")) {
        Room room{.id = requiredMember<QString>(entry, "id"),
                  .coachId = requiredMember<QString>(entry, "coachId"),
                  .athleteId = requiredMember<QString>(entry, "athleteId"),
                  .revision = requiredMember<qint64>(entry, "revision"),
                  .updated = requiredMember<qint64>(entry, "updated"),
                  .lastActor = requiredMember<QString>(entry, "lastActor")};
        for (const Json& task : jsonMember(entry, "tasks"))
            room.tasks.push_back(task);
        for (const Json& comment : jsonMember(entry, "comments"))
            room.comments.push_back(comment);
        for (const Json& report : jsonMember(entry, "reports"))
            room.reports.push_back(report);
        // The index is evaluated before the assignment moves the room, so its id is still intact
        // as the key.
        rooms[room.id] = std::move(room);
    }
    // roomFor takes names from m_nicknames, so the new ones must be in place for the check below.
    // The local map holds the old ones meanwhile, and a second swap puts them back if a room does
    // not read.
    std::swap(m_nicknames, nicknames);
    // What the application reads must read; otherwise the state stays as it was.
    try {
        for (const auto& [id, room] : rooms)
            CoachRoom::fromJson(roomFor(room, room.coachId));
    } catch (const Error&) {
        std::swap(m_nicknames, nicknames);
        throw;
    }
    // Replaced only after every room has passed, so invitations and rooms need no undoing.
    m_invitations = std::move(invitations);
    m_rooms = std::move(rooms);
}

} // namespace veltram::test

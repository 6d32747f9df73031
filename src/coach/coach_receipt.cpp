#include "coach/coach_receipt.h"

#include "data/json_members.h"

#include <algorithm>

namespace veltram {
namespace {

bool sameText(const Json& a, const Json& b) {
    try {
        return encodeJsonUtf8(a) == encodeJsonUtf8(b);
    } catch (const FormatError&) {
        return false;
    }
}

} // namespace

CoachReceipt::CoachReceipt(const CoachRoom& room, QString action, Json payload)
    : m_action(std::move(action)),
      m_payload(payload.is_object() ? std::move(payload) : Json::object()),
      m_revision(room.revision), m_role(room.role), m_roomId(room.id) {
    if (m_action == u"comment") {
        for (const CoachComment& comment : room.comments)
            m_priorIds.insert(comment.id);
    } else if (m_action == u"task") {
        for (const CoachTask& task : room.tasks)
            m_priorIds.insert(task.id);
    }
}

bool CoachReceipt::sameRequest(const Json& payload) const {
    return sameText(payload, m_payload);
}

bool CoachReceipt::observed(const CoachRoom& room) const {
    if (room.revision <= m_revision || room.role != m_role || room.id != m_roomId)
        return false;
    const auto text = [this](std::string_view key) { return jsonText(jsonMember(m_payload, key)); };
    if (m_action == u"comment") {
        const std::optional<QString> sent = text("text");
        return sent && std::ranges::any_of(room.comments, [&](const CoachComment& comment) {
                   return comment.role == m_role && !m_priorIds.contains(comment.id)
                          && comment.text == *sent;
               });
    }
    if (m_action == u"task") {
        const Json& sent = jsonMember(m_payload, "task");
        if (!sent.is_object())
            return false;
        if (jsonMember(sent, "id").is_null()) {
            return std::ranges::any_of(room.tasks, [&](const CoachTask& task) {
                if (m_priorIds.contains(task.id))
                    return false;
                Json written = task.toJson();
                written.erase("id");
                return sameText(written, sent);
            });
        }
        return std::ranges::any_of(
            room.tasks, [&](const CoachTask& task) { return sameText(task.toJson(), sent); });
    }
    if (m_action == u"report") {
        const Json& sent = jsonMember(m_payload, "report");
        return std::ranges::any_of(room.reports, [&](const CoachReport& report) {
            return sameText(report.toJson(), sent);
        });
    }
    if (m_action == u"removeReport") {
        const std::optional<QString> start = text("start");
        return start && std::ranges::none_of(room.reports, [&](const CoachReport& report) {
                   return coachDate(report.start) == *start;
               });
    }
    if (m_action == u"check") {
        const std::optional<QString> id = text("taskId");
        const Json& done = jsonMember(m_payload, "done");
        return id && done.is_boolean()
               && std::ranges::any_of(room.tasks, [&](const CoachTask& task) {
                      return task.id == *id && task.done == done.get<bool>();
                  });
    }
    if (m_action == u"removeTask") {
        const std::optional<QString> id = text("taskId");
        return id && std::ranges::none_of(room.tasks, [&](const CoachTask& task) {
                   return task.id == *id;
               });
    }
    return false;
}

} // namespace veltram

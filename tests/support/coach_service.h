#pragma once

#include "data/json.h"
#include "platform/instant.h"
#include "tests/support/service_call.h"

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace veltram::test {

/// The service's `coach` path in memory: rooms of one coach and one athlete with their plan,
/// reports and discussion, one open invitation per coach, and a revision per room that every
/// accepted change moves on. A change must name the room's current revision (409 otherwise) and
/// come from the role it belongs to (403).
class CoachService {
public:
    /// The signed-in caller.
    struct Member {
        QString accountId;
        QString nickname;
    };

    /// How long a code serves.
    static constexpr std::chrono::hours invitationLife{24};
    /// The discussion keeps this many of its latest messages.
    static constexpr std::size_t keptComments = 300;
    /// The most bytes of a room's answer: below the 4 MiB the client reads of one, so that every
    /// room stays open to both participants, whatever the editors let through. A change that
    /// would pass it is refused with status 422 and `roomFull`, and the discussion gives up its
    /// oldest messages for a new one.
    static constexpr qsizetype roomBytes = 3 * 1024 * 1024;
    static constexpr auto roomFull = "В кабинете не осталось места.";

    /// How the answer of a change goes astray after the service applied it.
    enum class LostAnswer {
        /// The connection breaks before any answer: the client sees status 0.
        connection,
        /// 409, as if the change had come too late.
        conflict,
        /// 503, as a failing gateway answers.
        serverError,
        /// 200 with an object that is not a room.
        unreadable,
    };

    /// `now` gives the service's time; the platform clock by default.
    explicit CoachService(std::function<Instant()> now = {});

    /// Answers one POST of `member` to the path; `body` is its decoded JSON.
    void serve(const ServiceCall& call, const Member& member, const Json& body);

    /// The next request of `action` that the service accepts and applies is answered as `how`
    /// says instead of with the room.
    void loseNextAnswer(const QString& action, LostAnswer how);
    /// The next request of `action` is refused with `status` and changes nothing.
    void refuseNext(const QString& action, int status);
    /// Rooms take no more than `bytes` from now on, so that a test fills one with a few tasks.
    void limitRoomBytes(qsizetype bytes) { m_roomBytes = bytes; }
    /// How many requests of `action` reached the service.
    int requests(const QString& action) const;

    /// The whole state, for a service that keeps it between runs; `restore` of what `state` gave
    /// brings it back, and anything unreadable is a FormatError with nothing changed.
    Json state() const;
    void restore(const Json& state);

private:
    struct Invitation {
        QString code;
        QString coachId;
        qint64 expires = 0;
    };
    struct Room {
        QString id;
        QString coachId;
        QString athleteId;
        qint64 revision = 1;
        qint64 updated = 0;
        QString lastActor = "coach";
        std::vector<Json> tasks;
        std::vector<Json> comments;
        std::vector<Json> reports;
    };
    struct Answer {
        int status = 200;
        Json body;
    };

    Answer answer(const Member& member, const Json& body);
    /// Applies the change within the room's bytes, and moves its revision on.
    Answer change(const Member& member, const QString& action, const Json& body);
    /// The change itself; status 200 with no body when it was applied.
    Answer applyChange(const Member& member, const QString& action, const Json& body);
    /// The bytes of the larger of the room's two answers.
    qsizetype roomSize(const Room& room) const;
    Json roomFor(const Room& room, const QString& accountId) const;
    Json linkFor(const Room& room, const QString& accountId) const;
    std::optional<Invitation> validInvitation(const QString& code) const;
    QString nicknameOf(const QString& accountId) const;
    qint64 seconds() const;
    QString newCode() const;

    std::function<Instant()> m_now;
    std::map<QString, QString> m_nicknames;
    /// By coach.
    std::map<QString, Invitation> m_invitations;
    std::map<QString, Room> m_rooms;
    std::map<QString, LostAnswer> m_losses;
    std::map<QString, int> m_refusals;
    std::map<QString, int> m_requests;
    qsizetype m_roomBytes = roomBytes;
};

} // namespace veltram::test

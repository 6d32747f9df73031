#pragma once

#include "backend/app_backend.h"
#include "coach/coach_records.h"

namespace veltram {

/// The coach's open invitation.
struct CoachInvitation {
    /// What the athlete enters.
    QString code;
    /// When the code stops working.
    Instant expires;

    bool operator==(const CoachInvitation&) const = default;
};

/// The answer of `CoachApi::list`.
struct CoachList {
    std::optional<CoachInvitation> invite;
    /// In the service's order.
    QList<CoachLink> links;
};

/// The client of the service's `coach` path, bound to the account it was made under: once the
/// client signs out, signs in again or changes account it refuses every call for good, so that no
/// answer meant for one account reaches another. Every request is a POST whose body names the
/// action; ids travel in the body, never in the path.
class CoachApi {
public:
    /// The room changes that `update` sends.
    static constexpr std::array updateActions = {"task",   "removeTask",   "check",
                                                 "report", "removeReport", "comment"};

    /// Bound to the client's current account and generation.
    explicit CoachApi(AppBackend& backend);

    AppBackend& backend() const { return *m_backend; }

    /// Signed in to the account it was made under, with no sign-in or sign-out since.
    bool valid() const;

    Task<CoachList> list() const;
    Task<CoachInvitation> invite() const;
    /// Withdraws the invitation.
    Task<> cancel(CoachInvitation invitation) const;
    /// The nickname of the coach who gave the code.
    Task<QString> preview(QString code) const;
    /// The coach's room, which the user joins as the athlete.
    Task<CoachRoom> join(QString code) const;
    /// The room `id` read again, in the user's `role` in it.
    Task<CoachRoom> open(QString id, CoachRole role) const;
    Task<> leave(CoachRoom room) const;
    /// One change of `room`: the answer must be that room, in the same role, at a later revision.
    /// An action not in `updateActions` is an ArgumentError before anything is sent.
    Task<CoachRoom> update(CoachRoom room, QString action, Json payload = Json::object()) const;

    /// The ApiException of a call made after the account changed.
    static ApiException accountChanged();

private:
    void guard() const;
    Task<Json> call(QString action, Json payload = Json::object()) const;
    static Task<Json> send(CoachApi api, QString action, Json payload);

    AppBackend* m_backend;
    int m_generation;
    std::optional<QString> m_accountId;
};

/// An invitation object of the service: "code", and "expires" in whole seconds since 1970.
CoachInvitation readCoachInvitation(const Json& json);

} // namespace veltram

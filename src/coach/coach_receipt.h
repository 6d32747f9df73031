#pragma once

#include "coach/coach_records.h"

#include <QSet>

namespace veltram {

/// What a room looked like when a change was sent, and what was asked: a room read later tells
/// whether the service applied the change although its answer never arrived. It is a local note
/// of a request, made before sending and never changed.
class CoachReceipt {
public:
    /// From the room as shown just before `action` is sent with `payload`, which holds neither
    /// the room's id nor its revision.
    CoachReceipt(const CoachRoom& room, QString action, Json payload);

    const QString& action() const { return m_action; }
    const Json& payload() const { return m_payload; }
    qint64 revision() const { return m_revision; }
    CoachRole role() const { return m_role; }
    const QString& roomId() const { return m_roomId; }
    /// The ids of the room's comments for "comment", of its tasks for "task", otherwise none.
    const QSet<QString>& priorIds() const { return m_priorIds; }

    /// `room` is this room, in the same role, at a later revision, and already shows the change.
    bool observed(const CoachRoom& room) const;
    /// `payload` encodes to the same text as the one sent: key order and number forms count.
    bool sameRequest(const Json& payload) const;

private:
    QString m_action;
    Json m_payload;
    qint64 m_revision;
    CoachRole m_role;
    QString m_roomId;
    QSet<QString> m_priorIds;
};

} // namespace veltram

#pragma once

#include "coach/coach_api.h"
#include "engine/ui/flex.h"

namespace veltram {

/// A room's page: the other participant, the plan's progress and what the room holds so far.
class CoachRoomPage : public engine::Column {
    Q_OBJECT

public:
    CoachRoomPage(CoachApi api, CoachRoom room);

    const CoachRoom& room() const { return m_room; }

private:
    CoachApi m_api;
    CoachRoom m_room;
};

/// Pushes the page of `room` over the navigator of `context` and waits until it closes; the page
/// may close with a message for the cabinet to show.
Task<std::optional<QString>> showCoachRoom(QWidget* context, CoachApi api, CoachRoom room);

} // namespace veltram

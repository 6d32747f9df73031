#pragma once

// The tabs of a room page. Each gets the room the page shows, and every newer one, and the page's
// busy flag; it keeps its own state while the room and the tab stay the same, and changes the
// room only through the page's send operation.

#include "coach/coach_api.h"
#include "engine/ui/flex.h"

#include <functional>

namespace veltram::engine {
class Text;
} // namespace veltram::engine

namespace veltram {

/// The room page's send operation: an action and its payload without the room's id and revision.
/// It answers true once the room shown contains the change, and reports every failure itself.
using CoachSend = std::function<Task<bool>(QString action, Json payload)>;

/// The content of one tab of a room page.
class CoachRoomTab : public engine::Column {
    Q_OBJECT

public:
    CoachRoomTab() : engine::Column({}, {.spacing = 12}) {}

    /// A newer room of the same id.
    virtual void setRoom(const CoachRoom& room) = 0;
    virtual void setBusy(bool busy) = 0;
};

/// The room's plan of dated tasks. Until the plan's own screens arrive it tells what the room
/// holds and what is to come here.
class CoachPlan : public CoachRoomTab {
    Q_OBJECT

public:
    CoachPlan(const CoachRoom& room, CoachApi api, CoachSend send, bool busy);

    void setRoom(const CoachRoom& room) override;
    void setBusy(bool busy) override;

private:
    CoachApi m_api;
    CoachSend m_send;
    engine::Text* m_summary;
};

/// The athlete's weekly reports. Until the reports' own screens arrive it tells what the room
/// holds and what is to come here.
class CoachReports : public CoachRoomTab {
    Q_OBJECT

public:
    CoachReports(const CoachRoom& room, CoachSend send, bool busy);

    void setRoom(const CoachRoom& room) override;
    void setBusy(bool busy) override;

private:
    CoachSend m_send;
    engine::Text* m_summary;
};

} // namespace veltram

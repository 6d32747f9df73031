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

} // namespace veltram

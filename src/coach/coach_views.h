#pragma once

// What the coach cabinet offers other features: the profile's card opens the cabinet through it.
// The cabinet's views install the application's implementation (`registerCoach`); another feature
// reaches it as `platform::service<CoachViews>()`, without linking those views.

#include "coach/coach_api.h"

class QWidget;

namespace veltram {

class CoachViews {
public:
    virtual ~CoachViews() = default;

    /// Pushes the cabinet for `api`'s account on the navigator of `context`.
    virtual void openCabinet(const QWidget* context, CoachApi api) = 0;
};

} // namespace veltram

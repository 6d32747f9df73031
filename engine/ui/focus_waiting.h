#pragma once

#include "engine/ui/focus_handover.h"

namespace veltram::engine {

// A control let go with the focus (`letGo`) before anything has come in its place, as a
// progress bar stands there while a screen loads, leaves the focus waiting on the first control
// under its owner, or else on the route around it, and the focus goes on to the control with its
// key as soon as one comes under the owner.

/// Lets the focus, which `parked` holds meanwhile, go on to the control with `key` as soon as
/// one comes under `owner`, for as long as nothing but a rebuild moves it from `parked`.
void waitForReplacement(QWidget* owner, const FocusKey& key, QWidget* parked);
/// Tells the controls that wait for their replacement that a rebuild has put in new parts.
void partsArrived();

} // namespace veltram::engine

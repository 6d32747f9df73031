#pragma once

#include "engine/runtime/notifier.h"
#include "engine/runtime/task.h"

namespace veltram {

/// The update controller. It asks the service for no releases, so it never has one to offer.
class AppUpdates : public engine::ChangeNotifier {
public:
    virtual Task<> initialize();

    /// A newer release is known and may be offered without the user asking.
    virtual bool canPromptAutomatically() const;
    /// Takes that one offer; false when there is none.
    virtual bool claimAutomaticPrompt();
};

} // namespace veltram

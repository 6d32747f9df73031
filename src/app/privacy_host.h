#pragma once

#include "engine/runtime/notifier.h"
#include "engine/ui/single_child.h"

namespace veltram {

/// Keeps the application alive but out of sight and reach while the privacy flag is set.
class PrivacyHost : public engine::SingleChild {
    Q_OBJECT

public:
    PrivacyHost(engine::ValueNotifier<bool>& hidden, QWidget* child, QWidget* parent);

    /// The flag belongs to the app object and outlives every change of account.
    engine::ValueNotifier<bool>& hidden() const { return m_hidden; }

private:
    engine::ValueNotifier<bool>& m_hidden;
};

} // namespace veltram

#pragma once

#include "engine/runtime/notifier.h"

namespace veltram::engine {

/// The text size the user chose in the system. Text and controls follow it by themselves; a screen
/// whose layout depends on it listens.
class TextScaler : public ChangeNotifier {
public:
    explicit TextScaler(qreal factor) : m_factor(factor) {}

    /// The size at which text of that font size is shown.
    qreal scale(qreal fontSize) const { return fontSize * m_factor; }

    /// The text factor: 1 at the default size. Widths are divided by it to choose a layout.
    qreal factor() const { return m_factor; }
    void setFactor(qreal factor);

private:
    qreal m_factor;
};

/// The scaler of the process.
TextScaler& textScaler();

/// Whether the platform asks for reduced animations.
bool reducedAnimations();
void setReducedAnimations(bool reduced);

} // namespace veltram::engine

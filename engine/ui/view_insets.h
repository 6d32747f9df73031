#pragma once

#include <QMargins>

#include <memory>

namespace veltram::engine {

/// The parts of the screen that a phone's system keeps for itself; a desktop has none.
/// Reached with `platform::service<ViewInsets>()`.
struct ViewInsets {
    static std::shared_ptr<ViewInsets> createDefault() { return std::make_shared<ViewInsets>(); }

    /// The edge strips in which a drag is the system's own gesture.
    QMargins systemGestures;
    /// The height of the on-screen keyboard.
    int keyboard = 0;
};

} // namespace veltram::engine

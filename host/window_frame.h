#pragma once

namespace veltram::host {

/// The frame and place of one native window, which it can give up to cover its whole monitor
/// and get back. What it saved stays until it saves again.
class WindowFrame {
public:
    virtual ~WindowFrame() = default;

    /// Remembers the window's style, its placement and the monitor nearest to it. False when
    /// one of them cannot be read.
    virtual bool Save() = 0;
    /// Takes caption, system menu, frame and the minimise and maximise boxes away and puts the
    /// window on top over the whole saved monitor, task bar included. False when it could not
    /// be placed there.
    virtual bool CoverMonitor() = 0;
    /// Puts the saved style and placement back. False when not all of them could be.
    virtual bool Restore() = 0;
};

} // namespace veltram::host

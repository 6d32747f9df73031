#pragma once

#include "engine/ui/frame_scheduler.h"

#include <QPointer>
#include <QWidget>

#include <optional>

namespace veltram::engine {

/// The window's content: empty at first, then filled by the application's root widget.
/// No frame ends while it is empty.
class AppView : public QWidget {
public:
    AppView();
    ~AppView() override;

    bool hasRoot() const { return !m_root.isNull(); }
    /// Takes `root` over; a view gets one root in its life.
    void setRoot(QWidget* root);

    /// Makes every widget measure and paint its text again.
    void refreshFonts();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void drawWhileHidden();

    QPointer<QWidget> m_root;
    std::optional<FrameHold> m_hold{std::in_place};
};

} // namespace veltram::engine

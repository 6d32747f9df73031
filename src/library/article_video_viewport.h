#pragma once

#include "engine/ui/box.h"

#include <QPointer>

#include <functional>

namespace veltram {

/// The place of a video on its page: a 16:9 area, whose video can also fill the whole window over
/// everything else, in which case the window goes full screen too. The same view moves between
/// the two places, so the video plays on without reloading.
class ArticleVideoViewport : public engine::Box {
public:
    /// `player` becomes this viewport's; `onExit` leaves the expanded mode (its exit button, Esc
    /// and the back action).
    ArticleVideoViewport(QWidget* player, std::function<void()> onExit);
    ~ArticleVideoViewport() override;

    bool expanded() const { return m_expanded; }
    /// Shows or hides the overlay and asks the host to switch the window; a repeat is ignored.
    void setExpanded(bool expanded);
    /// The overlay above the whole window while expanded.
    QWidget* overlay() const { return m_overlay; }
    QWidget* player() const { return m_player; }

protected:
    int naturalWidth() const override { return 640; }
    int arrange(const engine::LayoutPass& pass) const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void resizeWindow(bool fullScreen) const;
    void placeOverlay();

    QPointer<QWidget> m_player;
    std::function<void()> m_onExit;
    QPointer<QWidget> m_overlay;
    QWidget* m_exit = nullptr;
    bool m_expanded = false;
};

} // namespace veltram

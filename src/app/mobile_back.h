#pragma once

#include "engine/ui/page_transitions.h"
#include "engine/ui/single_child.h"

#include <functional>
#include <optional>

class QPointerEvent;

namespace veltram {

/// Whether a swipe goes back: only on a phone platform with a phone-sized screen.
bool usesPhoneBackNavigation(const QWidget* context);

/// Goes back when a finger swipes to the left across the child, which gets its events all the
/// same. Without a back operation it is just its child.
class MobileBackSwipe : public engine::SingleChild {
    Q_OBJECT

public:
    MobileBackSwipe(std::function<void()> onBack, QWidget* child, QWidget* parent = nullptr);

    void setOnBack(std::function<void()> onBack);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Drag {
        QPointF start;
        /// The finger has left the spot, and did so sideways.
        bool horizontal = false;
    };

    void track(const QPointerEvent& event);
    void start(QPointF position);
    void follow(QPointF position);
    void end(QPointF position);

    std::function<void()> m_onBack;
    std::optional<Drag> m_drag;
};

/// The page transitions of a phone: every page but the first goes back on a swipe.
class MobileBackPageTransitions : public engine::PageTransitionsBuilder {
public:
    engine::PageTransition buildTransitions(engine::Route& route, QWidget* page) const override;
};

} // namespace veltram

#pragma once

class QWidget;

namespace veltram::engine {

class Route;

enum class PageTransitionKind {
    /// The desktop's default.
    zoom,
    fadeForwards,
    /// The leaving page shrinks to the side and shows the one underneath.
    predictiveBack,
};

struct PageTransition {
    /// The page itself, or a widget that wraps it.
    QWidget* content;
    PageTransitionKind kind;
};

/// Decides how the pages of one platform come and go. The theme holds one per platform.
class PageTransitionsBuilder {
public:
    virtual ~PageTransitionsBuilder() = default;

    /// Called once, when `page` has been built inside `route`.
    virtual PageTransition buildTransitions(Route& route, QWidget* page) const = 0;
};

} // namespace veltram::engine

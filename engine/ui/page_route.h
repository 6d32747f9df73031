#pragma once

#include "engine/ui/page_transitions.h"
#include "engine/ui/route.h"

namespace veltram::engine {

/// A page on the theme's page background. The routes under it are hidden and keep their state.
class PageRoute : public Route {
public:
    explicit PageRoute(WidgetBuilder builder, QString name = {});

    bool isPopup() const override { return false; }

protected:
    void install() override;
    std::optional<Transition> transition(Change change) override;
    bool entersOverPicture() const override { return true; }
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    WidgetBuilder m_builder;
    PageTransition m_page = {nullptr, PageTransitionKind::zoom};
};

} // namespace veltram::engine

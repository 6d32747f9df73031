#pragma once

#include "engine/ui/flex.h"
#include "engine/ui/theme.h"

namespace veltram::engine {

class Text;

struct AppBarOptions {
    /// Centred in an area `leadingWidth` wide.
    QWidget* leading = nullptr;
    QWidget* title = nullptr;
    std::vector<QWidget*> actions;
    int leadingWidth = 56;
    int titleSpacing = Theme::current().appBar.titleSpacing;
    int toolbarHeight = 56;
};

/// The bar at the top of a page: `new AppBar({.title = AppBar::titleText("Профиль")})`.
class AppBar : public Row {
    Q_OBJECT

public:
    explicit AppBar(const AppBarOptions& options);

    /// The usual title: one line in the large title style that ends in an ellipsis, or shrinks.
    static Text* titleText(const QString& text, bool scaleDown = false);

    /// Replaces the actions, deleting the previous ones.
    void setActions(const std::vector<QWidget*>& actions);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Row* m_actions;
};

} // namespace veltram::engine

#pragma once

#include "engine/ui/route.h"

#include <QColor>

namespace veltram::engine {

/// A modal panel over a barrier. Dialogs, bottom sheets and menus differ in where they put it.
class PopupRoute : public Route {
public:
    bool isPopup() const override { return true; }

protected:
    /// A `dismissible` pop-up answers Esc and a click on the barrier as a request to go back.
    PopupRoute(WidgetBuilder builder, QColor barrier, bool dismissible);

    /// The barrier that dims what is under it.
    static QColor modalBarrier();

    /// Where the panel belongs in the route's present size.
    virtual QRect placePanel() const = 0;

    QWidget& panel() const { return *m_panel; }
    const QColor& barrier() const { return m_barrier; }
    /// The height the panel asks for when it is `width` wide.
    int panelHeight(int width) const;
    void layOut();
    void dismiss();

    void install() override;
    std::optional<Transition> transition(Change change) override;
    bool entersOverPicture() const override { return true; }
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void keepFocusInside();

    WidgetBuilder m_builder;
    QColor m_barrier;
    bool m_dismissible;
    QWidget* m_panel = nullptr;
};

} // namespace veltram::engine

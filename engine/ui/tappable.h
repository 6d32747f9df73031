#pragma once

#include "engine/ui/animated_value.h"
#include "engine/ui/theme.h"

#include <QAbstractButton>
#include <QPainterPath>

#include <functional>

namespace veltram::engine {

using Action = std::function<void()>;

/// What a tappable lays over its surface while it is hovered, focused or pressed.
struct Ink {
    /// Highlights that are a tint of the content's colour.
    static Ink of(const QColor& color);

    QColor hover;
    QColor focus;
    QColor ripple;
    /// Drawn just inside the edge while the control has the keyboard focus.
    BorderSide focusRing;
};

/// Any content as one control: a click, Space or Enter activates it, with highlights and a ripple.
/// The base of every button, row and card that reacts to a tap.
class Tappable : public QAbstractButton {
    Q_OBJECT

public:
    /// `onTap` may be empty for those who connect to `clicked`.
    explicit Tappable(Action onTap = {}, QWidget* content = nullptr);

    /// Takes ownership of the one widget that fills the control. Called at most once.
    void setContent(QWidget* content);

    const Surface& surface() const { return m_surface; }
    void setSurface(const Surface& surface);
    /// From now on a new colour of the surface eases in over `duration` instead of replacing the
    /// old one at once.
    void setSurfaceFade(std::chrono::milliseconds duration) { m_surfaceFade = duration; }
    void setInk(const Ink& ink);

    /// Only the owner changes the selection; a tap does not.
    bool isSelected() const { return isChecked(); }
    void setSelected(bool selected);

    /// Whether it has the focus and the user is working with the keyboard.
    bool hasKeyboardFocus() const;

protected:
    /// Called when the control is enabled, disabled, selected or deselected, and when it gains or
    /// loses the keyboard focus.
    virtual void stateChanged() {}
    /// The part of the control that the surface and the ink cover.
    virtual QRectF surfaceRect() const { return rect(); }
    /// Paints what lies under the ink and the content.
    virtual void paintBackground(QPainter& painter);
    /// The surface's shape, less what a card around the control cuts off.
    QPainterPath shape() const;
    /// Paints the highlights, the ripple and the focus ring over the background, as `paintEvent`
    /// does after `paintBackground`: for a control that paints its content with the same painter.
    void paintInk(QPainter& painter);

    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void nextCheckState() override {}

private:
    void refresh();
    void startRipple();
    void paintRipple(QPainter& painter, const QPainterPath& area) const;

    /// The colour of the surface as it is painted now.
    QColor paintedFill() const;

    Surface m_surface;
    std::chrono::milliseconds m_surfaceFade{0};
    /// Where a fade of the surface's colour started; `m_fill` tells how far it has come.
    QColor m_fadingFrom;
    AnimatedValue m_fill{this, 1};
    Ink m_ink;
    bool m_hovered = false;
    std::optional<QPointF> m_pressPosition;
    QPointF m_rippleCenter;
    AnimatedValue m_hover{this};
    AnimatedValue m_focus{this};
    AnimatedValue m_rippleSpread{this};
    AnimatedValue m_rippleOpacity{this};
};

} // namespace veltram::engine

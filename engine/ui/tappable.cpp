#include "engine/ui/tappable.h"

#include "engine/ui/accessibility.h"
#include "engine/ui/card.h"
#include "engine/ui/input_mode.h"
#include "engine/ui/painting.h"
#include "engine/ui/pressed_control.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <optional>
#include <utility>
#include <vector>

namespace veltram::engine {
namespace {

using namespace std::chrono_literals;

constexpr auto highlightDuration = 200ms;
constexpr auto rippleSpreadDuration = 400ms;
constexpr auto rippleFadeDuration = 500ms;

QColor faded(const QColor& color, qreal share) {
    return withOpacity(color, color.alphaF() * share);
}

/// The controls disabled while they held the focus, as a button is while the work it started
/// runs, each with where Qt passed the focus on. Kept apart from the controls' children: Qt
/// disables and hides children while it walks them.
std::vector<std::pair<QPointer<QWidget>, QPointer<QWidget>>>& focusLentOut() {
    static std::vector<std::pair<QPointer<QWidget>, QPointer<QWidget>>> lent;
    return lent;
}

/// Forgets what `control` lent out; true, with where it went, when it had.
std::optional<QPointer<QWidget>> takeLentFocus(const QWidget* control) {
    auto& lent = focusLentOut();
    std::optional<QPointer<QWidget>> holder;
    std::erase_if(lent, [&](const auto& entry) {
        if (entry.first == control)
            holder = entry.second;
        return !entry.first || entry.first == control;
    });
    return holder;
}

} // namespace

Ink Ink::of(const QColor& color) {
    return {.hover = withOpacity(color, 0.08),
            .focus = withOpacity(color, 0.12),
            .ripple = withOpacity(color, 0.12),
            .focusRing = {colorScheme().primary, 2}};
}

Tappable::Tappable(Action onTap, QWidget* content) : m_ink(Ink::of(colorScheme().onSurface)) {
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setAccessibleRole(this, QAccessible::Button);
    keyboardInUse().addListener(this, [this] {
        if (hasFocus())
            refresh();
    });
    connect(this, &QAbstractButton::pressed, this, &Tappable::startRipple);
    connect(this, &QAbstractButton::released, this,
            [this] { m_rippleOpacity.animateTo(0, rippleFadeDuration); });
    // Told before the action runs, which may open a route over this one or rebuild this control.
    connect(this, &QAbstractButton::clicked, this, [this] { notePressed(this); });
    if (onTap)
        connect(this, &QAbstractButton::clicked, this, std::move(onTap));
    if (content)
        setContent(content);
}

void Tappable::setContent(QWidget* content) {
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins({});
    box->addWidget(content);
}

void Tappable::setSurface(const Surface& surface) {
    if (m_surfaceFade.count() > 0 && surface.color != m_surface.color) {
        m_fadingFrom = paintedFill();
        m_surface = surface;
        m_fill.jumpTo(0);
        m_fill.animateTo(1, m_surfaceFade);
        return;
    }
    m_surface = surface;
    update();
}

QColor Tappable::paintedFill() const {
    const qreal share = m_fill.value();
    if (share >= 1 || (!m_fadingFrom.isValid() && !m_surface.color.isValid()))
        return m_surface.color;
    // A missing colour is the other one made transparent, so the fill fades without a shift of hue.
    const QColor to = m_surface.color.isValid() ? m_surface.color : withOpacity(m_fadingFrom, 0);
    const QColor from = m_fadingFrom.isValid() ? m_fadingFrom : withOpacity(to, 0);
    return mixed(from, to, share);
}

void Tappable::setInk(const Ink& ink) {
    m_ink = ink;
    update();
}

void Tappable::setSelected(bool selected) {
    setCheckable(true);
    setChecked(selected);
    refresh();
}

bool Tappable::hasKeyboardFocus() const {
    return hasFocus() && keyboardInUse().value();
}

void Tappable::paintBackground(QPainter& painter) {
    // A fill with no colour left changes no pixel, and its shape is a path to work out.
    if (const QColor fill = paintedFill();
        fill.isValid()
        && (fill.alpha() > 0 || painter.compositionMode() != QPainter::CompositionMode_SourceOver))
        painter.fillPath(shape(), fill);
    paintSurface(painter, surfaceRect(), {.radius = m_surface.radius, .border = m_surface.border});
}

QPainterPath Tappable::shape() const {
    return Card::clip(this, roundedRect(surfaceRect(), m_surface.radius));
}

bool Tappable::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::Hide:
        m_hovered = event->type() == QEvent::Enter;
        [[fallthrough]];
    case QEvent::FocusIn:
        takeLentFocus(this);
        refresh();
        break;
    case QEvent::FocusOut:
        // Disabled with the focus: Qt has already given it to the next control (or to none).
        if (!isEnabled()) {
            takeLentFocus(this);
            focusLentOut().emplace_back(this, QApplication::focusWidget());
        }
        refresh();
        break;
    case QEvent::EnabledChange:
        // Enabled again: the focus comes back, unless the user has moved it meanwhile.
        if (isEnabled()) {
            if (const auto holder = takeLentFocus(this)) {
                QWidget* now = QApplication::focusWidget();
                if ((!now || now == *holder || now == window()) && isVisible())
                    setFocus(Qt::OtherFocusReason);
            }
        }
        refresh();
        break;
    default:
        break;
    }
    // Last, because a tap's action may destroy the control.
    return QAbstractButton::event(event);
}

void Tappable::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        QAbstractButton::keyPressEvent(event);
    else if (!event->isAutoRepeat())
        click();
}

void Tappable::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        m_pressPosition = event->position();
    QAbstractButton::mousePressEvent(event);
}

void Tappable::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintBackground(painter);
    paintInk(painter);
}

void Tappable::paintInk(QPainter& painter) {
    if (m_hover.value() == 0 && m_focus.value() == 0 && m_rippleOpacity.value() == 0)
        return;

    const QPainterPath area = shape();
    painter.fillPath(area, faded(m_ink.hover, m_hover.value()));
    painter.fillPath(area, faded(m_ink.focus, m_focus.value()));
    paintRipple(painter, area);
    if (const BorderSide& ring = m_ink.focusRing; ring.color.isValid() && m_focus.value() > 0) {
        const qreal half = ring.width / 2;
        const QRectF edge = surfaceRect().adjusted(half, half, -half, -half);
        painter.strokePath(Card::clip(this, roundedRect(edge, m_surface.radius - half)),
                           QPen(faded(ring.color, m_focus.value()), ring.width));
    }
}

void Tappable::refresh() {
    m_hover.animateTo(m_hovered && isEnabled() ? 1 : 0, highlightDuration);
    m_focus.animateTo(hasKeyboardFocus() ? 1 : 0, highlightDuration);
    stateChanged();
}

void Tappable::startRipple() {
    m_rippleCenter = std::exchange(m_pressPosition, {}).value_or(surfaceRect().center());
    m_rippleOpacity.jumpTo(1);
    m_rippleSpread.jumpTo(0.1);
    m_rippleSpread.animateTo(1, rippleSpreadDuration);
}

void Tappable::paintRipple(QPainter& painter, const QPainterPath& area) const {
    if (m_rippleOpacity.value() == 0)
        return;
    const QRectF bounds = surfaceRect();
    const qreal reach = std::hypot(
        std::max(m_rippleCenter.x() - bounds.left(), bounds.right() - m_rippleCenter.x()),
        std::max(m_rippleCenter.y() - bounds.top(), bounds.bottom() - m_rippleCenter.y()));
    // A disc as a brush keeps the smooth edge of the area, which a clip would not.
    constexpr qreal solidShare = 0.85;
    const QColor color = faded(m_ink.ripple, m_rippleOpacity.value());
    QRadialGradient disc(m_rippleCenter, reach * m_rippleSpread.value() / solidShare);
    disc.setStops({{solidShare, color}, {1, withOpacity(color, 0)}});
    painter.fillPath(area, disc);
}

} // namespace veltram::engine

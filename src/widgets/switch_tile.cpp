#include "widgets/switch_tile.h"

#include "engine/ui/accessibility.h"
#include "engine/ui/theme.h"

#include <QPainter>

namespace veltram {

using namespace engine;

/// The track and the thumb, or the box and its tick, drawn from the state of the tile around them.
class SwitchTile::Mark : public QWidget {
public:
    Mark(const SwitchTile* tile, bool checkBox) : m_tile(tile), m_checkBox(checkBox) {
        setObjectName("switchMark");
        setFixedSize(checkBox ? QSize(40, 40) : QSize(52, 32));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const ColorScheme& colors = colorScheme();
        const bool on = m_tile->value();
        const bool enabled = m_tile->isEnabled();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (m_checkBox) {
            paintBox(painter, on, enabled);
            return;
        }
        const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
        QColor fill = on ? colors.primary : colors.surfaceContainerHighest;
        QColor outline = on ? fill : colors.outline;
        QColor thumb = on ? colors.onPrimary : colors.outline;
        if (!enabled) {
            fill =
                on ? colors.disabledContainer() : withOpacity(colors.surfaceContainerHighest, 0.12);
            outline = on ? fill : colors.disabledContainer();
            thumb = on ? colors.surface : colors.disabledContent();
        }
        painter.setPen(QPen(outline, 2));
        painter.setBrush(fill);
        painter.drawRoundedRect(track, track.height() / 2, track.height() / 2);
        const qreal radius = on ? 12 : 8;
        const QPointF center(on ? track.right() - 15 : track.left() + 15, track.center().y());
        painter.setPen(Qt::NoPen);
        painter.setBrush(thumb);
        painter.drawEllipse(center, radius, radius);
    }

private:
    void paintBox(QPainter& painter, bool on, bool enabled) const {
        const ColorScheme& colors = colorScheme();
        const QRectF box(11, 11, 18, 18);
        if (!on) {
            painter.setPen(QPen(enabled ? colors.onSurfaceVariant : colors.disabledContent(), 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), 2, 2);
            return;
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(enabled ? colors.primary : colors.disabledContent());
        painter.drawRoundedRect(box, 2, 2);
        painter.setPen(QPen(enabled ? colors.onPrimary : colors.surface, 2, Qt::SolidLine,
                            Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPolyline(QPolygonF({{15.5, 20}, {18.5, 23}, {24.5, 17}}));
    }

    const SwitchTile* m_tile;
    bool m_checkBox;
};

SwitchTile::SwitchTile(const QString& title, const QString& subtitle, bool value,
                       std::function<void(bool wanted)> onChanged, bool checkBox, bool boxFirst)
    : ListTile({.leading = checkBox && boxFirst ? new Mark(this, true) : nullptr,
                .title = title,
                .subtitle = subtitle,
                .trailing = checkBox&& boxFirst ? nullptr : new Mark(this, checkBox),
                .onTap = [this, onChanged = std::move(onChanged)] { onChanged(!m_value); },
                .padding = {0, 8, 0, 8}}),
      m_mark(findChild<QWidget*>("switchMark")), m_subtitle(subtitle), m_value(value),
      m_checkBox(checkBox) {
    // Qt has no role of a switch; a check box is what readers know to be on or off.
    setAccessibleRole(this, QAccessible::CheckBox);
    setValue(value);
}

void SwitchTile::setValue(bool value) {
    m_value = value;
    const QString state = m_checkBox ? (value ? "Отмечено. " : "Не отмечено. ")
                                     : (value ? "Включено. " : "Выключено. ");
    setAccessibleDescription(state + m_subtitle);
    setAccessibleChecked(this, value);
    m_mark->update();
}

} // namespace veltram

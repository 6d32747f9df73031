#include "widgets/switch_tile.h"

#include "engine/ui/theme.h"

#include <QPainter>

namespace veltram {

using namespace engine;

/// The track and the thumb, drawn from the state of the tile around them.
class SwitchTile::Mark : public QWidget {
public:
    explicit Mark(const SwitchTile* tile) : m_tile(tile) {
        setObjectName("switchMark");
        setFixedSize(52, 32);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const ColorScheme& colors = colorScheme();
        const bool on = m_tile->value();
        const bool enabled = m_tile->isEnabled();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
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
    const SwitchTile* m_tile;
};

SwitchTile::SwitchTile(const QString& title, const QString& subtitle, bool value,
                       std::function<void(bool wanted)> onChanged)
    : ListTile({.title = title,
                .subtitle = subtitle,
                .trailing = new Mark(this),
                .onTap = [this, onChanged = std::move(onChanged)] { onChanged(!m_value); },
                .padding = {0, 8, 0, 8}}),
      m_mark(findChild<QWidget*>("switchMark")), m_subtitle(subtitle), m_value(value) {
    setValue(value);
}

void SwitchTile::setValue(bool value) {
    m_value = value;
    setAccessibleDescription((value ? "Включено. " : "Выключено. ") + m_subtitle);
    m_mark->update();
}

} // namespace veltram

/*
 * Makes a list tile that behaves as a checkbox, with the mark drawn by a small child widget. The
 * tile holds the value and the child reads it at each paint, so there is one state to keep. A tap
 * only asks for the opposite value through the callback; the mark changes when setValue is called.
 */
#include "widgets/check_tile.h"

#include "engine/ui/accessibility.h"
#include "engine/ui/theme.h"

#include <QPainter>

namespace veltram {

using namespace engine;

/// The box and its tick, drawn from the state of the tile around it.
class CheckTile::Box : public QWidget {
public:
    explicit Box(const CheckTile* tile) : m_tile(tile) {
        setObjectName("checkBox");
        setFixedSize(24, 24);
        // Lets clicks on the mark through to the tile, which handles the tap.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const ColorScheme& colors = colorScheme();
        const bool on = m_tile->value();
        const bool enabled = m_tile->isEnabled();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(3, 3, -3, -3);
        if (!on) {
            painter.setPen(QPen(enabled ? colors.onSurfaceVariant : colors.disabledContent(), 2));
            painter.setBrush(Qt::NoBrush);
            // The pen is 2 wide and centred on the path, so an inset of 1 makes the outline's
            // outer edge match the filled box.
            painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), 2, 2);
            return;
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(enabled ? colors.primary : colors.disabledContent());
        painter.drawRoundedRect(box, 2, 2);
        painter.setPen(QPen(enabled ? colors.onPrimary : colors.surface, 2, Qt::SolidLine,
                            Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPolyline(QPolygonF({{7.5, 12}, {10.5, 15}, {16.5, 9}}));
    }

private:
    const CheckTile* m_tile;
};

// The box is created while the base is still being built, so its constructor may only store the
// tile's pointer. It is then found again by its object name.
CheckTile::CheckTile(const QString& title, const QString& subtitle, bool value,
                     std::function<void(bool wanted)> onChanged)
    : ListTile({.leading = new Box(this),
                .title = title,
                .subtitle = subtitle,
                .onTap = [this, onChanged = std::move(onChanged)] { onChanged(!m_value); },
                .padding = {0, 8, 0, 8}}),
      m_box(findChild<QWidget*>("checkBox")), m_subtitle(subtitle), m_value(value) {
    setAccessibleRole(this, QAccessible::CheckBox);
    setAccessibleName(title);
    setValue(value);
}

void CheckTile::setValue(bool value) {
    m_value = value;
    // The state is also put into words before the subtitle, so it has to be rebuilt with each
    // change.
    setAccessibleDescription((value ? "Отмечено. " : "Не отмечено. ") + m_subtitle);
    m_box->update();
}

} // namespace veltram

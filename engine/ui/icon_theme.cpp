#include "engine/ui/icon_theme.h"

#include "engine/ui/theme.h"

#include <QVariant>
#include <QWidget>

namespace veltram::engine {
namespace {

constexpr char propertyName[] = "veltramIconTheme";

IconTheme ownTheme(const QWidget* widget) {
    // Icons ask through every ancestor at each layout; most of them hold no property at all,
    // which is told without looking the name up among the declared ones.
    if (widget->dynamicPropertyNames().isEmpty())
        return {};
    return widget->property(propertyName).value<IconTheme>();
}

void fillGaps(IconTheme& theme, const IconTheme& outer) {
    if (!theme.size)
        theme.size = outer.size;
    if (!theme.color)
        theme.color = outer.color;
    if (!theme.opacity)
        theme.opacity = outer.opacity;
}

} // namespace

IconTheme IconTheme::of(const QWidget* widget) {
    IconTheme theme;
    for (; widget; widget = widget->parentWidget())
        fillGaps(theme, ownTheme(widget));
    fillGaps(theme, Theme::current().iconTheme);
    return theme;
}

void IconTheme::applyTo(QWidget* widget) const {
    const IconTheme previous = ownTheme(widget);
    if (previous == *this)
        return;
    widget->setProperty(propertyName, QVariant::fromValue(*this));
    if (previous.size != size) {
        widget->updateGeometry();
        for (QWidget* descendant : widget->findChildren<QWidget*>())
            descendant->updateGeometry();
    }
    widget->update();
}

} // namespace veltram::engine

#include "app/shell/desktop_sidebar.h"

#include "app/shell/empty_place.h"
#include "engine/ui/card.h"
#include "engine/ui/list_tile.h"
#include "engine/ui/painting.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "engine/ui/text_scaler.h"
#include "scopes/privacy.h"
#include "widgets/illustrated_icon/illustrated_icon.h"
#include "widgets/veltram_avatar.h"

#include <QPainter>

namespace veltram {
namespace {

using namespace engine;

constexpr int borderWidth = 1;

class Destination : public ListTile {
public:
    Destination(AppSection section, const SectionChoice& choice)
        : ListTile({.leading = new IllustratedIcon(glyphOf(section), 22),
                    .title = titleOf(section),
                    .onTap = [section, select = choice.select] { select(section); },
                    .selectedFill = withOpacity(colorScheme().primary, 0.115),
                    .radius = 12}) {
        setObjectName(navigationKey(section));
        Ink ink = Ink::of(colorScheme().onSurface);
        ink.focus = withOpacity(colorScheme().primary, 0.22);
        setInk(ink);
        choice.current.watch(this, [this, section](AppSection current) {
            setTitleStyle(textTheme()
                              .titleSmall.withSize(15)
                              .withWeight(section == current ? 700 : 500)
                              .withColor(colorScheme().onSurfaceVariant));
            setSelected(section == current);
        });
    }

protected:
    void paintBackground(QPainter& painter) override {
        ListTile::paintBackground(painter);
        if (isSelected())
            paintSurface(painter, {3, height() / 2.0 - 12, 3, 24}, {colorScheme().primary, 2});
    }
};

QWidget* brandRow() {
    const TextStyle name =
        textTheme().titleLarge.withSize(22).withWeight(800).withLetterSpacing(-0.6).withColor(
            colorScheme().onSurface);
    auto* titles =
        new Column({new Text("Велтрам", name, {.scaleDown = true}),
                    new Text("Для спортсменов", textTheme().bodySmall, {.scaleDown = true})});
    return new Row({new VeltramAvatar(42), gap(12), expanded(titles), new PrivacyButton},
                   {.padding = {24, 28, 12, 22}});
}

} // namespace

DesktopSidebar::DesktopSidebar(const SectionChoice& choice) {
    setObjectName("desktopSidebar");
    setContentsMargins(0, 0, borderWidth, 0);
    auto* destinations = new Column({}, {.spacing = 4, .padding = insets(12, 16)});
    for (const AppSection section : appSections)
        destinations->add(new Destination(section, choice));
    add(expanded(new ScrollView(new Column({brandRow(), new Divider({.indent = 24}), destinations,
                                            spacer(), emptyPlace("startGuide")}))));

    const auto fitText = [this] { setFixedWidth(textScaler().scale(14) > 19 ? 272 : 248); };
    textScaler().addListener(this, fitText);
    fitText();
}

void DesktopSidebar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), colorScheme().surfaceContainerLow);
    painter.fillRect(width() - borderWidth, 0, borderWidth, height(), colorScheme().outlineVariant);
}

} // namespace veltram

#include "app/shell/desktop_sidebar.h"

#include "app/shell/empty_place.h"
#include "engine/ui/accessibility.h"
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
        setSurfaceFade(std::chrono::milliseconds(200));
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

/// The name over its subtitle, both shrunk by one factor when the wider does not fit.
class BrandTitles : public Column {
public:
    BrandTitles()
        : m_name(new Text("Велтрам", nameStyle())),
          m_subtitle(new Text("Для спортсменов", textTheme().bodySmall)) {
        add(m_name);
        add(m_subtitle);
        textScaler().addListener(this, [this] { fit(); });
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        fit();
        Column::resizeEvent(event);
    }

private:
    static TextStyle nameStyle() {
        return textTheme()
            .titleLarge.withSize(22)
            .withWeight(800)
            .withLetterSpacing(-0.6)
            .withColor(colorScheme().onSurface);
    }

    void fit() {
        const TextStyle name = nameStyle();
        const TextStyle subtitle = textTheme().bodySmall;
        const qreal natural = std::max(measureLine(m_name->text(), name).width(),
                                       measureLine(m_subtitle->text(), subtitle).width());
        const qreal zoom = natural > width() && width() > 0 ? width() / natural : 1;
        const auto shrunk = [zoom](const TextStyle& style) {
            return style.withSize(style.size * zoom).withLetterSpacing(style.letterSpacing * zoom);
        };
        m_name->setTextStyle(shrunk(name));
        m_subtitle->setTextStyle(shrunk(subtitle));
    }

    Text* m_name;
    Text* m_subtitle;
};

/// The entry into the start guide, at the foot of the sidebar.
QWidget* startGuideEntry(const std::function<void()>& open) {
    if (!open)
        return emptyPlace("startGuide");
    auto* entry = new ListTile({.leading = new IllustratedIcon(Glyph::compass, 22),
                                .title = "С чего начать",
                                .onTap = open,
                                .titleStyle = textTheme().titleSmall.withSize(15).withColor(
                                    colorScheme().onSurfaceVariant),
                                .radius = 12});
    entry->setObjectName("startGuide");
    Ink ink = Ink::of(colorScheme().onSurface);
    ink.focus = withOpacity(colorScheme().primary, 0.22);
    entry->setInk(ink);
    return padded(entry, QMargins(12, 0, 12, 16));
}

QWidget* brandRow() {
    auto* titles = new BrandTitles;
    titles->setObjectName("brandTitles");
    auto* avatar = new VeltramAvatar(42);
    setAccessibilityHidden(avatar); // the titles beside it say the name
    return new Row({avatar, gap(12), expanded(titles), new PrivacyButton},
                   {.padding = {24, 28, 12, 22}});
}

} // namespace

DesktopSidebar::DesktopSidebar(const SectionChoice& choice,
                               const std::function<void()>& openStartGuide) {
    setObjectName("desktopSidebar");
    setContentsMargins(0, 0, borderWidth, 0);
    auto* destinations = new Column({}, {.spacing = 4, .padding = insets(12, 16)});
    for (const AppSection section : appSections)
        destinations->add(new Destination(section, choice));
    QWidget* guide = startGuideEntry(openStartGuide);
    add(expanded(new ScrollView(
        new Column({brandRow(), new Divider({.indent = 24}), destinations, spacer(), guide}))));
    // Only once it has a parent, where showing it does not make it a window of its own.
    if (openStartGuide) {
        choice.current.watch(
            guide, [guide](AppSection current) { guide->setVisible(current != AppSection::news); });
    }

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

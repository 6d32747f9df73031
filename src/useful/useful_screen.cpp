/*
 * Builds a page of tool cards from the tool registry, with two buttons that open fixed routes. The
 * cards are rebuilt whenever the width crosses a limit that grows with the text, since headings,
 * gaps and card groups differ between the two forms. A tapped card looks its tool up again by
 * route, reports its use and pushes its page; the two buttons push theirs without a report.
 */
#include "useful/useful_screen.h"

#include "engine/ui/buttons.h"
#include "engine/ui/navigator.h"
#include "engine/ui/painting.h"
#include "engine/ui/text_scaler.h"
#include "widgets/illustrated_icon/illustrated_icon.h"
#include "widgets/section_card.h"
#include "widgets/tool_opening.h"

#include <QPainter>
#include <QPointer>

namespace veltram {
namespace {

using namespace engine;

// A tertiary colour that was never set is an invalid QColor; the secondary one then stands in for
// it.
QColor tertiaryOrSecondary() {
    return colorScheme().tertiary.isValid() ? colorScheme().tertiary : colorScheme().secondary;
}

QColor accentColor(ToolAccent accent) {
    switch (accent) {
    case ToolAccent::primary:
        return colorScheme().primary;
    case ToolAccent::tertiary:
        return tertiaryOrSecondary();
    case ToolAccent::secondary:
        return colorScheme().secondary;
    }
    // Reached only by a value outside the enumerators, as each of them returns above.
    return colorScheme().primary;
}

/// The section's groups of cards, in order; one without a heading continues the one before it.
constexpr auto usefulGroups = std::to_array<std::pair<UsefulGroup, const char*>>({
    {UsefulGroup::training, "Тренировки"},
    {UsefulGroup::nutrition, "Питание и замеры"},
    {UsefulGroup::body, ""},
    {UsefulGroup::references, "Справочники"},
    {UsefulGroup::plans, "Планы и результаты"},
    {UsefulGroup::results, ""},
});

/// Opens a registered tool on the section's navigator, reporting its use first if it has one.
void openTool(const QWidget* context, const Tool& tool, const UsefulScreen::OpenTool& onOpenTool) {
    // Checked before the report, so that a use is not counted when there is no navigator to open
    // the tool on.
    if (!Navigator::of(context))
        return;
    if (tool.usage && onOpenTool)
        onOpenTool(*tool.usage);
    pushTool(context, tool.route);
}

/// The groups, side by side from 740 logical pixels (scaled with the text), stacked below that.
class UsefulGroups : public Box {
public:
    explicit UsefulGroups(UsefulScreen::OpenTool onOpenTool) : m_onOpenTool(std::move(onOpenTool)) {
        setObjectName("usefulGroups");
        // Starts stacked, as the final width is not known yet; the first resize to a wide enough
        // size rebuilds it.
        build(false);
    }

protected:
    int naturalWidth() const override { return 1000; }

    int arrange(const LayoutPass& pass) const override {
        const int height = heightOf(m_content, pass.width());
        pass.place(m_content, {0, 0, pass.width(), height});
        return height;
    }

    void resizeEvent(QResizeEvent* event) override {
        // Rebuilds only when the form changes, not on each resize. At a text factor of 1.5 the
        // limit is 1110, so going from 1100 to 1120 rebuilds once and going on to 1200 does
        // nothing.
        if (wideAt(width()) != m_wide)
            build(!m_wide);
        Box::resizeEvent(event);
    }

private:
    static bool wideAt(int width) { return width >= 740 * textScaler().factor(); }

    SectionCard* card(const Tool& tool) {
        const QPointer<UsefulGroups> self(this);
        // Relies on cards(group) giving only tools that have a card.
        const ToolCard& entry = *tool.card;
        const QColor accent = accentColor(entry.accent);
        IllustrationPainter illustration;
        if (entry.illustration) {
            // Holds copies of the paint function and the accent, so that painting later does not
            // reach back to the registry's entry.
            illustration = [paint = entry.illustration, accent](QPainter& painter,
                                                                const QRectF& rect) {
                paint(painter, rect, accent);
            };
        }
        auto* widget = new SectionCard({
            .title = entry.title,
            .subtitle = entry.subtitle,
            .glyph = entry.glyph,
            .onTap =
                [self, route = tool.route] {
                    // The route is kept instead of the tool's address and looked up at the tap, so
                    // a tool no longer registered does nothing. The guarded pointer does the same
                    // for a tap that outlives this widget.
                    if (const Tool* tool = applicationTools().route(route); self && tool)
                        openTool(self, *tool, self->m_onOpenTool);
                },
            .accent = accent,
            .grouped = true,
            .illustration = std::move(illustration),
        });
        widget->setObjectName(entry.key);
        return widget;
    }

    void build(bool wide) {
        m_wide = wide;
        // The old cards go before the new ones are made; on the first call the pointer is null and
        // the delete does nothing.
        delete m_content;
        auto* column = new Column;
        bool first = true;
        for (const auto& [group, name] : usefulGroups) {
            const std::vector<const Tool*> tools = applicationTools().cards(group);
            if (tools.empty())
                continue;
            const QString heading = name;
            // A group without a heading sits 10 below the previous cards, close enough to read as
            // their continuation; a headed one gets 28 or 18. Empty groups were skipped before
            // this, so they leave no gap.
            if (!first)
                column->add(gap(heading.isEmpty() ? 10 : (wide ? 28 : 18)));
            first = false;
            if (!heading.isEmpty()) {
                auto* text =
                    new Text(heading, wide ? textTheme().titleLarge : textTheme().titleMedium);
                text->markAsHeading();
                column->add(text);
                column->add(gap(wide ? 12 : 8));
            }
            std::vector<QWidget*> cards;
            for (const Tool* tool : tools)
                cards.push_back(card(*tool));
            column->add(new SectionGroup(cards, wide));
        }
        m_content = column;
        adopt(m_content);
        m_content->show();
        relayout();
    }

    UsefulScreen::OpenTool m_onOpenTool;
    QWidget* m_content = nullptr;
    bool m_wide = false;
};

/// A button that only opens a registered tool's page; none when the tool is not there.
template <typename ButtonType>
ButtonType* opener(const QString& key, Glyph glyph, const QString& label, const QString& route) {
    if (!applicationTools().route(route))
        return nullptr;
    // The callback must exist before the button does, so it shares a pointer that is filled in
    // just after construction. It is a QPointer, so it turns null when the button is destroyed.
    const auto self = std::make_shared<QPointer<QWidget>>();
    auto* button = new ButtonType(new IllustratedIcon(glyph, 18), label, [self, route] {
        if (*self)
            pushTool(*self, route);
    });
    *self = button;
    button->setObjectName(key);
    return button;
}

} // namespace

UsefulScreen::UsefulScreen(OpenTool onOpenTool)
    : PageLayout(new Column({
                     new PageHeading(
                         "Полезное", {},
                         opener<TonalButton>("todayButton", Glyph::calendar, "Сегодня", "/today")),
                     gap(20),
                     new UsefulGroups(std::move(onOpenTool)),
                     gap(8),
                     opener<TextButton>("offlineButton", Glyph::bolt, "Без интернета", "/offline"),
                 }),
                 1000, Qt::AlignLeft) {
    setObjectName("useful");
}

} // namespace veltram

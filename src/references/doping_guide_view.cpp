/*
 * Builds the memo tab, with its groups of topic cards and its service links, and the page that
 * opens for a topic. The groups name topics by id and set their order, glyphs and accents, while
 * the wording comes from `dopingGuideTopics()`. A tap finds the navigator through the card and
 * pushes a route that builds the topic's page. The cards' callbacks keep pointers to the listed
 * topics, so that list must stay in place while a card lives.
 */
#include "engine/ui/dot.h"
#include "engine/ui/navigator.h"
#include "engine/ui/page_route.h"
#include "engine/ui/text_scaler.h"
#include "references/doping_guide.h"
#include "references/doping_reference_screen.h"
#include "widgets/section_card.h"
#include "widgets/source_link.h"

#include <QPointer>

#include <algorithm>

namespace veltram {
namespace {

using namespace engine;

Text* heading(const QString& title) {
    auto* text = new Text(title, textTheme().titleLarge);
    text->markAsHeading();
    return text;
}

/// A titled group of outlined buttons that open their links, flowing in rows.
QWidget* guideLinks(const QString& title, const std::vector<DopingGuideLink>& links) {
    auto* buttons = new Wrap({}, {.spacing = 10, .align = Align::start, .runSpacing = 8});
    for (const DopingGuideLink& link : links) {
        auto* button = outlinedSourceLinkButton(link.label, link.link);
        // The name follows the visible label, so rewording a label in the data changes the name by
        // which the button can be found.
        button->setObjectName("guideLink:" + link.label);
        buttons->add(button);
    }
    return new Column({heading(title), buttons}, {.spacing = 12});
}

/// Cards two per row from 680 logical pixels (scaled with the text), the two of a row as tall as
/// the taller; one per row below that.
class TopicGrid : public Box {
public:
    // Copies the pointers, so the caller's vector may go. Their order is the reading order: left
    // to right, then down.
    explicit TopicGrid(const std::vector<QWidget*>& cards) : m_cards(cards) {
        for (QWidget* card : cards)
            adopt(card);
    }

protected:
    // The same 1000 that the tab gives its page layout as width.
    int naturalWidth() const override { return 1000; }

    // Places the cards row by row from the top and returns the height they take.
    int arrange(const LayoutPass& pass) const override {
        constexpr int gapBetween = 12;
        // Larger text needs wider cards, so the limit grows with it: at a factor of 1.5 two
        // columns need 1020 pixels.
        const bool twoColumns = pass.width() >= 680 * textScaler().factor();
        const int columns = twoColumns ? 2 : 1;
        // One column has no gap to subtract. The division rounds down: 801 pixels give two cards
        // of 394, and the odd pixel stays free at the right.
        const int width = (pass.width() - gapBetween * (columns - 1)) / columns;
        int top = 0;
        for (std::size_t first = 0; first < m_cards.size(); first += columns) {
            // An odd last card has a row of its own and keeps the width of one column: with three
            // cards the second row runs from 2 to min(3, 4) = 3.
            const std::size_t end = std::min(m_cards.size(), first + columns);
            int height = 0;
            // A row is measured in full before any of its cards is placed, since each takes the
            // height of the tallest.
            for (std::size_t i = first; i < end; ++i)
                height = std::max(height, heightOf(m_cards[i], width));
            for (std::size_t i = first; i < end; ++i)
                pass.place(m_cards[i], {int(i - first) * (width + gapBetween), top, width, height});
            top += height + gapBetween;
        }
        // Every row added a gap below itself, so the last one is taken off. Without cards this
        // would be -12, hence the lower bound of 0.
        return std::max(0, top - gapBetween);
    }

private:
    std::vector<QWidget*> m_cards;
};

/// A small filled circle in the primary colour before a check point, 3.5 pixels around (5, 12).
QWidget* bullet() {
    return new Dot(colorScheme().primary, {16, 22}, QRectF(1.5, 8.5, 7, 7));
}

// The page of one topic: its heading, a card for each section and its sources. The topic is read
// while the page is built, and this class keeps no reference to it.
class DopingGuideTopicScreen : public ToolPage {
public:
    explicit DopingGuideTopicScreen(const DopingGuideTopic& topic) : ToolPage("Памятка") {
        setObjectName("guideTopic");
        auto* content = new Column({}, {.spacing = 16});
        content->add(new PageHeading(topic.title, topic.subtitle));
        int index = 0;
        for (const DopingGuideSection& section : topic.sections) {
            auto* column = new Column({heading(section.title)}, {.spacing = 10});
            for (const QString& paragraph : section.paragraphs) {
                auto* text = new Text(paragraph, textTheme().bodyLarge);
                text->setObjectName("guideParagraph");
                column->add(text);
            }
            for (const QString& point : section.checkPoints) {
                // Aligned at the start so that the bullet stays beside the first line when a point
                // wraps.
                auto* row =
                    new Row({bullet(), gap(6), expanded(new Text(point, textTheme().bodyLarge))},
                            {.align = Align::start});
                row->setObjectName("guideCheckPoint");
                column->add(row);
            }
            auto* card = new SurfaceCard(column);
            card->setObjectName("guideSection:" + QString::number(index++));
            content->add(card);
        }
        // Sets the sources further apart from the sections than the sections are from each other.
        content->add(gap(8));
        content->add(guideLinks("Источники", topic.links));
        setBody(new PageLayout(content, 760, Qt::AlignLeft));
    }
};

// Cards follow the order of `entries`, not that of the guide. An id that no topic has adds no
// card.
QWidget* guideTopics(const QString& title, const std::vector<std::pair<QString, Glyph>>& entries) {
    std::vector<QWidget*> cards;
    for (const auto& [id, glyph] : entries) {
        for (const DopingGuideTopic& topic : dopingGuideTopics()) {
            if (topic.id != id)
                continue;
            // The callback is written before the card exists, so it shares a pointer that is
            // filled in once the card is made. QPointer turns null when the card is destroyed, and
            // the callback then does nothing.
            const auto self = std::make_shared<QPointer<QWidget>>();
            // Points at the element in the guide's list, which outlasts this loop, so the callback
            // can use it at a later tap.
            const DopingGuideTopic* shown = &topic;
            // Only the medications card takes the primary colour as its accent; the others take
            // the secondary one.
            auto* card = new SectionCard({
                .title = topic.title,
                .subtitle = topic.subtitle,
                .glyph = glyph,
                .onTap =
                    [self, shown] {
                        Navigator* navigator = *self ? Navigator::of(*self) : nullptr;
                        if (!navigator)
                            return;
                        // The page is built when the route calls the function, from the captured
                        // pointer. Every topic shares one route name.
                        navigator->push(std::make_unique<PageRoute>(
                            [shown](QWidget*) { return new DopingGuideTopicScreen(*shown); },
                            "/antidoping/guide"));
                    },
                .accent = id == "medications" ? colorScheme().primary : colorScheme().secondary,
            });
            *self = card;
            card->setObjectName("guideTopic:" + id);
            cards.push_back(card);
        }
    }
    return new Column({heading(title), new TopicGrid(cards)}, {.spacing = 12});
}

} // namespace

// The whole content is built as the argument of the base class. The two groups together list all
// seven topic ids, so a topic added to the guide appears here only after its id is added to one of
// them.
DopingGuideView::DopingGuideView()
    : PageLayout(
        new Column(
            {
                new PageHeading("Памятка спортсмена", "Лекарства, сдача проб и результаты"),
                guideTopics("До старта", {{"medications", Glyph::pill},
                                          {"tue", Glyph::shield},
                                          {"supplements", Glyph::jar},
                                          {"rules", Glyph::checklist}}),
                guideTopics("Тестирование и результаты", {{"testing", Glyph::tubes},
                                                          {"results", Glyph::report},
                                                          {"laboratory", Glyph::microscope}}),
                guideLinks("Официальные сервисы", dopingOfficialServices()),
            },
            {.spacing = 24}),
        1000, Qt::AlignLeft) {
    setObjectName("dopingGuide");
}

} // namespace veltram

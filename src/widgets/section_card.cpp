#include "widgets/section_card.h"

#include "engine/ui/painting.h"
#include "engine/ui/text_scaler.h"
#include "engine/ui/window_width.h"
#include "widgets/illustrated_icon/illustrated_icon.h"

#include <QPainter>

namespace veltram {

using namespace engine;

namespace {

constexpr qreal wideFrom = 800;
constexpr int toolIconSide = 40;

class Picture : public QWidget {
public:
    explicit Picture(IllustrationPainter painter) : m_painter(std::move(painter)) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        m_painter(painter, rect());
    }

private:
    IllustrationPainter m_painter;
};

QWidget* joinCards(const std::vector<QWidget*>& cards, bool sideBySide) {
    Flex* line = nullptr;
    if (sideBySide)
        line = new Row({}, {.align = Align::stretch});
    else
        line = new Column;
    const DividerOptions divider{.orientation = sideBySide ? Qt::Vertical : Qt::Horizontal,
                                 .indent = sideBySide ? 18 : 16};
    for (QWidget* card : cards) {
        if (card != cards.front())
            line->add(new Divider(divider));
        line->add(sideBySide ? expanded(card) : card);
    }
    return line;
}

} // namespace

SectionCard::SectionCard(SectionCardOptions options)
    : Tappable(options.onTap), m_options(std::move(options)), m_content(new Column) {
    setAccessibleName(m_options.title);
    setAccessibleDescription(m_options.subtitle);
    setContent(m_content);
    setInk({.hover = withOpacity(colorScheme().onSurface, 0.06),
            .focus = withOpacity(m_options.accent, 0.18),
            .ripple = withOpacity(colorScheme().onSurface, 0.08)});
    if (!m_options.grouped) {
        const Surface& card = Theme::current().card;
        setContentsMargins(insets(qRound(card.border.width)));
        setSurface({.radius = card.radius - card.border.width});
    }
    adaptTo(wideFrom);
    watchWindowWidth(this, [this](int width) { adaptTo(width / textScaler().factor()); });
}

void SectionCard::paintBackground(QPainter& painter) {
    const Surface& card = Theme::current().card;
    if (!m_options.grouped)
        paintSurface(painter, rect(), card);
    if (m_options.illustration) {
        QLinearGradient wash(surfaceRect().bottomLeft(), surfaceRect().topRight());
        // Blended beforehand: so faint a translucent gradient would come out in coloured bands.
        wash.setColorAt(0, tinted(card.color, m_options.accent, 0.025F));
        wash.setColorAt(1, tinted(card.color, m_options.accent, 0.15F));
        painter.fillPath(shape(), wash);
    }
}

void SectionCard::setTexts(QString title, QString subtitle, Glyph glyph, QColor accent) {
    m_options.title = std::move(title);
    m_options.subtitle = std::move(subtitle);
    m_options.glyph = glyph;
    m_options.accent = accent;
    setAccessibleName(m_options.title);
    setAccessibleDescription(m_options.subtitle);
    m_variant.reset();
    adaptTo(m_room);
}

void SectionCard::adaptTo(qreal room) {
    m_room = room;
    Variant variant{.wide = room >= wideFrom, .emblem = room >= 285};
    if (m_options.illustration && room >= 310)
        variant.pictureSide = variant.wide ? 128 : room >= 360 ? 100 : 78;
    if (std::exchange(m_variant, variant) == variant)
        return;
    m_content->clear();
    m_content->add(
        expanded(variant.pictureSide > 0 ? buildIllustrated(variant) : buildPlain(variant)));
}

QWidget* SectionCard::buildTextBlock(const TextStyle& titleStyle) const {
    auto* block = new Column({new Text(m_options.title, titleStyle)},
                             {.spacing = m_options.illustration ? 6 : 3});
    if (!m_options.subtitle.isEmpty()) {
        const TextStyle style = textTheme().bodyMedium.withHeight(1.35).withColor(
            m_options.subtitleInAccent ? m_options.accent : colorScheme().onSurfaceVariant);
        block->add(new Text(m_options.subtitle, style));
    }
    return block;
}

QWidget* SectionCard::buildIllustrated(const Variant& variant) const {
    QWidget* text =
        buildTextBlock(variant.wide ? textTheme().headlineSmall : textTheme().titleLarge);
    auto* arrow = new Icon(Icons::arrowForward, {}, m_options.accent);
    auto* picture = new Picture(m_options.illustration);
    const FlexOptions inset{.padding = insets(variant.wide ? 24 : 16)};
    if (m_options.illustrationOnTop)
        return new Column({expanded(picture), gap(18), new Row({expanded(text), gap(12), arrow})},
                          inset);
    picture->setFixedSize(variant.pictureSide, variant.pictureSide);
    return new Row({expanded(new Column({text, gap(10), arrow})), gap(8), picture}, inset);
}

QWidget* SectionCard::buildPlain(const Variant& variant) const {
    auto* row = new Row({}, {.padding = variant.wide ? insets(22, 26) : insets(14, 12)});
    if (variant.emblem) {
        row->add(new ToolIcon(m_options.glyph, m_options.accent));
        row->add(gap(variant.wide ? 16 : 12));
    }
    row->add(expanded(buildTextBlock(textTheme().titleMedium)));
    row->add(gap(4));
    row->add(new Icon(Icons::chevronRight, 20,
                      m_options.illustration ? m_options.accent : colorScheme().onSurfaceVariant));
    return row;
}

SectionGroup::SectionGroup(const std::vector<QWidget*>& cards, bool sideBySide)
    : SurfaceCard(joinCards(cards, sideBySide), QMargins()) {}

ToolIcon::ToolIcon(Glyph glyph, const QColor& color) : m_color(color) {
    setFixedSize(toolIconSide, toolIconSide);
    (new IllustratedIcon(glyph, 22, color, this))->setGeometry(rect());
}

void ToolIcon::paintEvent(QPaintEvent*) {
    constexpr qreal radius = 13;
    constexpr qreal half = toolIconSide / 2.0;
    QRadialGradient glow(half * (1 - 0.28), half * (1 - 0.45), 1.15 * toolIconSide);
    glow.setStops({{0, withOpacity(m_color, 0.19)}, {1, withOpacity(m_color, 0.065)}});
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(roundedRect(rect(), radius), glow);
    paintSurface(painter, rect(), {.radius = radius, .border = {withOpacity(m_color, 0.18)}});
}

} // namespace veltram

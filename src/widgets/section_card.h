#pragma once

// The tappable cards with which hub pages offer their tools.

#include "engine/ui/tappable.h"
#include "widgets/illustrated_icon/glyph.h"
#include "widgets/page_layout.h"

namespace veltram {

/// Draws a card's picture into the rectangle it is given.
using IllustrationPainter = std::function<void(QPainter& painter, const QRectF& rect)>;

struct SectionCardOptions {
    QString title;
    QString subtitle;
    Glyph glyph;
    engine::Action onTap;
    QColor accent = engine::colorScheme().primary;
    /// The card stands inside a SectionGroup and has no border or corners of its own.
    bool grouped = false;
    IllustrationPainter illustration;
    /// The picture takes the height that the text leaves, so the card must be given a height.
    bool illustrationOnTop = false;
    /// The subtitle is a status and takes the accent colour rather than the muted one.
    bool subtitleInAccent = false;
};

/// An emblem or an illustration, a title, a subtitle and an arrow as one tap target. Its variant
/// follows the window's width, not its own.
class SectionCard : public engine::Tappable {
    Q_OBJECT

public:
    explicit SectionCard(SectionCardOptions options);

    /// Shows other texts, emblem and accent, as a card whose state changes does.
    void setTexts(QString title, QString subtitle, Glyph glyph, QColor accent);

protected:
    QRectF surfaceRect() const override { return contentsRect(); }
    void paintBackground(QPainter& painter) override;

private:
    struct Variant {
        bool wide = false;
        /// 0 when no picture is shown.
        int pictureSide = 0;
        bool emblem = false;

        bool operator==(const Variant&) const = default;
    };

    void adaptTo(qreal room);
    QWidget* buildTextBlock(const engine::TextStyle& titleStyle) const;
    QWidget* buildIllustrated(const Variant& variant) const;
    QWidget* buildPlain(const Variant& variant) const;

    SectionCardOptions m_options;
    std::optional<Variant> m_variant;
    qreal m_room = 0;
    engine::Column* m_content;
};

/// Grouped cards in one bordered card, with dividers between them.
class SectionGroup : public SurfaceCard {
    Q_OBJECT

public:
    explicit SectionGroup(const std::vector<QWidget*>& cards, bool sideBySide = false);
};

/// A tool's glyph on a small tinted tile.
class ToolIcon : public QWidget {
    Q_OBJECT

public:
    ToolIcon(Glyph glyph, const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
};

} // namespace veltram

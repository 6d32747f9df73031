/*
 * Shows one publication as a button that opens its page. The constructor builds the header, title,
 * summary, action row and cover once from the options, leaving out what has no data, and
 * `CardBody` arranges them anew for each width. The list behind the card can be replaced later
 * through `setList`; `open` reads it only at the click, so the page gets the latest one.
 */
#include "news/publication_card.h"

#include "engine/ui/flex.h"
#include "engine/ui/icons.h"
#include "engine/ui/navigator.h"
#include "engine/ui/page_route.h"
#include "engine/ui/text.h"
#include "engine/ui/text_scaler.h"
#include "engine/ui/window_width.h"
#include "news/material_screen.h"
#include "news/news_consent.h"
#include "news/news_controls.h"
#include "news/news_reading_model.h"
#include "news/news_visibility.h"
#include "widgets/content_cover.h"
#include "widgets/illustrated_icon/illustrated_icon.h"

#include <algorithm>
#include <climits>

namespace veltram {

using namespace engine;

// Day and time come from one local value, so they agree across midnight: 21:30 UTC shows as 00:30
// of the next day in a zone three hours ahead.
QString newsLocalDateTime(Instant time) {
    const QDateTime local = time.toLocal();
    return local.date().toString("dd.MM.yyyy") + " · " + local.time().toString("HH:mm");
}

// Skips a blank category and a missing time, so no separator is left hanging. With neither the
// result is empty, which the card takes as having no header text.
QString publicationMetadata(const QString& category, const std::optional<Instant>& published) {
    QStringList parts;
    if (const QString trimmed = category.trimmed(); !trimmed.isEmpty())
        parts << trimmed;
    if (published)
        parts << newsLocalDateTime(*published);
    return parts.join(" · ");
}

// 359 is compact, 360 is not.
bool compactNewsTitle(int screenWidth) {
    return screenWidth < 360;
}

// A given value below 1 counts as missing and the body is measured instead. A value too large for
// `int` is cut to `INT_MAX` before the cast. Without a usable value or a body there is no
// estimate.
std::optional<int> publicationReadingMinutes(const NewsItem& item) {
    if (const std::optional<qint64>& given = item.readingMinutes(); given && *given >= 1)
        return static_cast<int>(std::min<qint64>(*given, INT_MAX));
    if (const QString body = item.body(); !body.trimmed().isEmpty())
        return newsReadingMinutes(body);
    return std::nullopt;
}

namespace {

/// The text beside the cover where the card is wide, else the cover between title and summary.
class CardBody : public Box {
public:
    CardBody(QWidget* header, Text* title, Text* summary, QWidget* actions, QWidget* cover,
             bool lead)
        : m_header(header), m_title(title), m_summary(summary), m_actions(actions), m_cover(cover),
          m_lead(lead) {
        // The casts give the list one element type; with `Text*` beside `QWidget*` it could not be
        // deduced.
        for (QWidget* child :
             {header, static_cast<QWidget*>(title), static_cast<QWidget*>(summary), actions, cover})
            adopt(child);
        setContentsMargins(insets(18, 16));
    }

protected:
    int naturalWidth() const override { return 640; }

    // Places the children for the width of the pass and returns the whole height, margins
    // included. The header and the cover may be null, so `takesRoom` is asked before either is
    // measured.
    int arrange(const LayoutPass& pass) const override {
        const QMargins margins = contentsMargins();
        const int width = pass.width() - margins.left() - margins.right();
        // Enlarged text would be squeezed beside a cover, so a size of 16 may grow to 24 at most
        // before the card goes back to one column.
        const bool side = takesRoom(m_cover) && pass.width() >= 620 && textScaler().scale(16) <= 24;
        if (side) {
            // The share is of the full width, margins included. At 620 a lead card gives the cover
            // 285 and another card 211; at 1100 the shares would be 506 and 374, and the upper
            // bounds make them 460 and 320.
            const qreal share = m_lead ? 0.46 : 0.34;
            const int coverWidth =
                std::clamp(qRound(pass.width() * share), 190, m_lead ? 460 : 320);
            const int coverHeight = heightOf(m_cover, coverWidth);
            pass.place(m_cover, {margins.left(), margins.top(), coverWidth, coverHeight});
            const int left = margins.left() + coverWidth + 18;
            const int textHeight = column(pass, {m_header, m_title, m_summary, m_actions}, left,
                                          width - coverWidth - 18, margins.top());
            // The taller of cover and text decides, so neither runs out of the card.
            return margins.top() + std::max(coverHeight, textHeight) + margins.bottom();
        }
        const int height = column(pass, {m_header, m_title, m_cover, m_summary, m_actions},
                                  margins.left(), width, margins.top());
        return margins.top() + height + margins.bottom();
    }

private:
    // Stacks the children that take room, 10 apart, and returns the height used without margins.
    // Heights of 20, 30 and 40 start at 0, 30 and 70 and give 110. A hidden or absent child leaves
    // no double gap.
    static int column(const LayoutPass& pass, std::initializer_list<QWidget*> children, int left,
                      int width, int top) {
        int y = 0;
        for (QWidget* child : children) {
            if (!takesRoom(child))
                continue;
            if (y > 0)
                y += 10;
            const int height = heightOf(child, width);
            pass.place(child, {left, top + y, width, height});
            y += height;
        }
        return y;
    }

    QWidget* m_header;
    Text* m_title;
    Text* m_summary;
    QWidget* m_actions;
    QWidget* m_cover;
    bool m_lead;
};

} // namespace

PublicationCard::PublicationCard(Options options) : m_options(std::move(options)) {
    const NewsItem& item = m_options.item;
    m_id = item.id();
    setObjectName("publicationCard");
    const ColorScheme& colors = colorScheme();
    const TextTheme& text = textTheme();
    // The first card is the lead: larger text, a coloured header and a wider cover.
    const bool lead = m_options.first;

    QString headerText = publicationMetadata(item.category(), item.published());
    if (const auto minutes = publicationReadingMinutes(item)) {
        const QString time = QStringLiteral("≈ %1 мин").arg(*minutes);
        headerText = headerText.isEmpty() ? time : headerText + " · " + time;
    }
    QWidget* header = nullptr;
    // A rank alone is enough for a header row. With neither rank nor text `header` stays null and
    // the title moves to the top. The rank also goes before the clock, so a ranked lead card shows
    // only its number.
    if (!headerText.isEmpty() || m_options.rank) {
        auto* row = new Row({}, {.spacing = 6});
        if (m_options.rank) {
            auto* rank = new Text(QStringLiteral("№%1").arg(*m_options.rank),
                                  text.labelLarge.withWeight(600));
            setTextColor(rank, colors.primary);
            rank->setObjectName("publicationRank");
            row->add(rank);
        } else if (lead) {
            auto* clock = new IllustratedIcon(Glyph::clock, 16, colors.primary);
            clock->setObjectName("publicationClock");
            row->add(clock);
        }
        auto* meta = new Text(headerText, text.labelLarge.withWeight(600));
        meta->setObjectName("publicationHeader");
        setTextColor(meta, lead ? colors.primary : colors.onSurfaceVariant);
        row->add(expanded(meta));
        header = row;
    }

    auto* title = new Text(item.title(), lead ? text.headlineSmall : text.titleLarge);
    title->setObjectName("publicationTitle");
    title->markAsHeading();
    if (lead) {
        // By the window's width, which the user may change while the list is shown.
        watchWindowWidth(title, [title](int width) {
            title->setTextStyle(compactNewsTitle(width) ? textTheme().titleLarge
                                                        : textTheme().headlineSmall);
        });
    }

    auto* summary =
        new Text(item.summary(), lead ? text.bodyLarge : text.bodyMedium, {.maxLines = 3});
    summary->setObjectName("publicationSummary");
    // Hidden only when empty: shown before it has a parent, it would be a window of its own.
    if (summary->text().isEmpty())
        summary->hide();

    // Being unavailable goes before the kind, so a video that cannot be loaded asks for the
    // internet too.
    const QString prompt = m_options.unavailable ? "Для чтения нужен интернет"
                           : item.kind() == "video" ? "Открыть видео"
                                                    : "Читать";
    auto* promptText = new Text(prompt, text.labelLarge);
    promptText->setObjectName("publicationPrompt");
    setTextColor(promptText, colors.primary);
    auto* actions = new Row(
        {new Icon(Icons::arrowForward, 18, colors.primary), gap(6), expanded(promptText)}, {});
    if (m_options.reader) {
        actions->add(new NewsMarkButton(m_options.reader, m_id, false));
        actions->add(new NewsMarkButton(m_options.reader, m_id, true));
    }

    // Stays null without an image or without a backend to load it, and the card then keeps to one
    // column at every width.
    QWidget* cover = nullptr;
    const QString image = item.image();
    if (!image.isEmpty() && m_options.backend) {
        // The picture is decoded at the most the frame shows of it, once for every card of it.
        constexpr qreal coverHeight = 320;
        auto* frame = new ArticleCoverFrame(
            coverHeight, new ContentCover(*m_options.backend, image, false,
                                          ArticleCoverFrame::largest(coverHeight)));
        // Qt paints the palette's window colour behind a child only with this on; the colour set
        // below would not show otherwise.
        frame->setAutoFillBackground(true);
        QPalette palette = frame->palette();
        palette.setColor(QPalette::Window, colors.surfaceContainerLowest);
        frame->setPalette(palette);
        cover = frame;
    }

    setContent(new CardBody(header, title, summary, actions, cover, lead));
    setSurface({.color = colors.surface, .radius = 16, .border = {colors.outlineVariant}});
    // The button has no text of its own, so a screen reader would have nothing to call it by.
    setAccessibleName(title->text());
    connect(this, &QAbstractButton::clicked, this, [this] { open(); });
}

// Gives the widget to put into the list: the card itself, or a wrapper around it that watches its
// visibility. Consent is read at this call alone, so a later change does not alter a card already
// placed.
QWidget* PublicationCard::tracked() {
    if (m_options.reader && m_options.onVisible && NewsConsent::instance().enabled()
        && NewsReader::supported(m_id))
        return new NewsVisibility(this, m_options.onVisible);
    return this;
}

// Cards can share one list through the pointer. Nothing is redrawn, as the list matters only to
// the page opened from here.
void PublicationCard::setList(std::shared_ptr<const std::vector<NewsItem>> readable,
                              QStringList order) {
    m_options.readable = std::move(readable);
    m_options.order = std::move(order);
}

void PublicationCard::open() {
    Navigator* navigator = Navigator::of(this);
    if (!navigator || !m_options.backend)
        return;
    // Items without an id are shown but lead nowhere.
    if (m_id.isEmpty())
        return;
    AppBackend* backend = m_options.backend;
    // The page gets its own copy of the list, or an empty one when none was set, so later calls of
    // `setList` do not reach a page already open.
    MaterialScreen::Options material{
        .id = m_id,
        .newsCache = m_options.cache,
        .savedFeed = m_options.offline,
        .feedItems = m_options.readable ? *m_options.readable : std::vector<NewsItem>(),
        .visibleIds = m_options.order,
    };
    // The builder holds the backend pointer and the options by value and nothing of the card, so
    // it still works if the list has dropped the card by the time it runs.
    navigator->push(std::make_unique<PageRoute>(
        [backend, material = std::move(material)](QWidget*) -> QWidget* {
            return new MaterialScreen(*backend, material);
        },
        "material"));
}

} // namespace veltram

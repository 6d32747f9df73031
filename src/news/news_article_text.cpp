/*
 * Turns the plain text of a publication into a column of widgets. The constructor splits it into
 * paragraphs, cuts off the closing sources, then looks in the rest for a paragraph that equals a
 * known signature. What stands before the signature becomes one selectable block, the signature a
 * button, what follows it another block, and the sources come last. Pressed links are handed to
 * the caller's callback. The summary check works separately, on text alone.
 */
#include "news/news_article_text.h"

#include "backend/service_origin.h"
#include "data/text.h"
#include "engine/ui/accessibility.h"
#include "engine/ui/buttons.h"
#include "engine/ui/flex.h"
#include "engine/ui/text.h"
#include "engine/ui/theme.h"
#include "widgets/selectable_text.h"

#include <QPainter>
#include <QRegularExpression>
#include <QUrl>

namespace veltram {

using namespace engine;

namespace {

const QString sourcesHeading = QStringLiteral("Источники");

struct Signature {
    QString text;
    QString label;
    QString link;
};

// Each address is listed in two written forms, "label (address)" and "[label](address)", both
// showing just the label on the button. The table is built once, on the first call, and lives
// until the program ends.
const std::vector<Signature>& signatures() {
    static const std::vector<Signature> table = [] {
        const QString app = QStringLiteral("Уникальное приложение Divarivu");
        const QStringList posts = newsChannelPosts();
        // `value` gives an empty string when the list is shorter, where indexing would be out of
        // range.
        const QString newer = posts.value(0);
        const QString older = posts.value(1);
        std::vector<Signature> entries;
        const auto both = [&](const QString& written, const QString& opens) {
            entries.push_back({app + " (" + written + ")", app, opens});
            entries.push_back({"[" + app + "](" + written + ")", app, opens});
        };
        both(serviceOrigin() + "/download", serviceOrigin() + "/download");
        both(newer, newer);
        // Texts that carry the older post's address still match, but their button opens the newer
        // one.
        both(older, newer);
        for (const QString& label :
             {QStringLiteral("Новости Велтрам"), QStringLiteral("Лайфхаки Велтрам"),
              QStringLiteral("Разбор Divarivu")})
            entries.push_back({label + " (" + newsChannel() + ")", label, newsChannel()});
        return entries;
    }();
    return table;
}

// The whole trimmed paragraph has to equal an entry, so a signature inside a longer paragraph is
// not found. The pointer refers to the static table and needs no owner.
const Signature* signatureOf(const QString& paragraph) {
    const QString trimmed = trim(paragraph);
    const auto found = std::ranges::find(signatures(), trimmed, &Signature::text);
    return found == signatures().end() ? nullptr : &*found;
}

TextStyle articleStyle(qreal factor) {
    return {.size = 17 * factor,
            .weight = 400,
            .letterSpacing = 0,
            .height = 1.55,
            .color = colorScheme().onSurface};
}

/// A thin line across the column.
class Divider : public QWidget {
public:
    Divider() { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), colorScheme().outlineVariant);
    }
};

/// A label with a line under it, as links are drawn.
class UnderlinedText : public Text {
public:
    using Text::Text;

protected:
    void paintEvent(QPaintEvent* event) override {
        Text::paintEvent(event);
        QPainter painter(this);
        painter.setPen(QPen(textStyle().color, 1));
        const int y = height() - 1;
        // The label may be given more width than its words need; the line stops at the natural
        // width.
        painter.drawLine(0, y, std::min(width(), sizeHint().width()), y);
    }
};

/// One entry of the sources: a button with the site's host when its last line is a safe address.
QWidget* reference(const QString& paragraph, const NewsArticleText::OpenLink& onLink) {
    // The last line is taken as the address and the lines before it are joined with spaces: "A",
    // "B", address gives the label "A B". A single line leaves the label empty, so the entry is
    // shown as plain selectable text.
    const QStringList lines = trim(paragraph).split('\n');
    const QString label = trim(QStringList(lines.begin(), lines.end() - 1).join(' '));
    const QUrl link(trim(lines.last()), QUrl::StrictMode);
    // Only an https address with a host and no user name or password before it becomes a button;
    // any other entry stays readable as text.
    if (label.isEmpty() || !link.isValid() || link.scheme() != u"https" || link.host().isEmpty()
        || !link.userInfo().isEmpty())
        return padded(new SelectableText(paragraph, textTheme().bodyMedium), {0, 8, 0, 8});
    auto* button = new Tappable([onLink, address = link.toString()] { onLink(address); });
    button->setObjectName("newsReference");
    button->setToolTip(link.toString());
    TextStyle title = textTheme().titleMedium.withColor(colorScheme().primary);
    auto* caption = new UnderlinedText(label, title);
    button->setContent(new Row(
        {expanded(new Column({caption, new Text(link.host(), textTheme().bodySmall.withColor(
                                                                 colorScheme().onSurfaceVariant))},
                             {.spacing = 2, .align = Align::start})),
         new Icon(Icons::openInNew, 18, colorScheme().primary)},
        {.spacing = 8, .padding = {4, 10, 4, 10}}));
    return button;
}

} // namespace

// Compares with white space collapsed, so line breaks do not matter. The ellipsis is cut only for
// the comparison with the body: "Сон важен…" over a body that begins "Сон важен для роста" gives
// an empty result. The title is compared with the ellipsis in place, and a summary that is kept is
// returned with it.
QString distinctNewsSummary(const QString& summary, const QString& title, const QString& body) {
    const QString folded = collapseWhiteSpace(summary);
    QString core = folded;
    if (core.endsWith(u'…'))
        core.chop(1);
    else if (core.endsWith(u"..."))
        core.chop(3);
    while (!core.isEmpty() && isWhiteSpace(core.back()))
        core.chop(1);
    if (core.isEmpty() || folded == collapseWhiteSpace(title)
        || collapseWhiteSpace(body).startsWith(core))
        return {};
    return folded;
}

NewsArticleText::NewsArticleText(const QString& text, OpenLink onLink, qreal textFactor)
    : Column({}, {.align = Align::stretch}) {
    setObjectName("newsArticleText");
    QString normalised = text;
    // Must come before the split, because the paragraph pattern allows only spaces and tabs
    // between two line feeds.
    normalised.replace("\r\n", "\n");
    static const QRegularExpression paragraphBreak(R"(\n[ \t]*\n)");
    QStringList paragraphs = trim(normalised).split(paragraphBreak);

    QStringList sources;
    // The last heading counts, and only with something after it; a heading that ends the text
    // stays in the text.
    const qsizetype heading = paragraphs.lastIndexOf(sourcesHeading);
    if (heading >= 0 && heading + 1 < paragraphs.size()) {
        sources = paragraphs.mid(heading + 1);
        paragraphs = paragraphs.first(heading);
    }
    qsizetype signature = -1;
    // Searches from the end, so with several signatures the last becomes the button and earlier
    // ones remain in the main text.
    for (qsizetype i = paragraphs.size() - 1; i >= 0 && signature < 0; --i) {
        if (signatureOf(paragraphs[i]))
            signature = i;
    }

    const QString main =
        trim((signature < 0 ? paragraphs : paragraphs.first(signature)).join("\n\n"));
    if (!main.isEmpty())
        add(new SelectableText(main, articleStyle(textFactor)));
    if (signature >= 0) {
        const Signature* entry = signatureOf(paragraphs[signature]);
        auto* button = new TextButton(entry->label, [onLink, link = entry->link] { onLink(link); });
        button->setObjectName("newsSignature");
        add(new Row({button}, {.justify = Align::start}));
        if (signature + 1 < paragraphs.size())
            add(new SelectableText(paragraphs.mid(signature + 1).join("\n\n"),
                                   articleStyle(textFactor)));
    }
    if (!sources.isEmpty()) {
        auto* title = new Text(sourcesHeading, textTheme().titleMedium);
        title->markAsHeading();
        auto* list =
            new Column({padded(new Divider, {0, 20, 0, 16}), title}, {.align = Align::stretch});
        list->add(padded(new QWidget, {0, 4, 0, 0}));
        for (const QString& source : sources)
            list->add(reference(source, onLink));
        add(list);
    }
}

QSize NewsArticleText::sizeHint() const {
    return {naturalWidth(), height()};
}

} // namespace veltram

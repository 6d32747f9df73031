/*
 * Builds the news page as one column of heading, contact buttons and publication list, and keeps
 * the list's content informed of whether it is in view. NewsScreen owns the ServerContent that the
 * list works on; changes of section, route and application state, and the page being shown, all
 * end in updateVisibility, which passes them on. Heading and Contacts choose their form from the
 * width met while placing, then rebuild their children in a queued call, after the layout pass has
 * ended.
 */
#include "news/news_screen.h"

#include "engine/runtime/task.h"
#include "engine/ui/buttons.h"
#include "engine/ui/lifecycle.h"
#include "engine/ui/navigator.h"
#include "engine/ui/page_route.h"
#include "engine/ui/route.h"
#include "engine/ui/text_scaler.h"
#include "news/news_controls.h"
#include "news/news_reader.h"
#include "news/publication_feed_view.h"
#include "news/server_content.h"
#include "widgets/illustrated_icon/illustrated_icon.h"
#include "widgets/open_external.h"
#include "widgets/tool_opening.h"
#include "widgets/tool_page.h"

#include <QPointer>

namespace veltram {

using namespace engine;

namespace {

/// The side of an icon button, which the bar's other actions are, and the room around a label
/// of that height.
constexpr int barButtonHeight = 40;
// Ten above and ten below leave 20 of the 40 pixels for the label.
constexpr QMargins barButtonPadding{14, 10, 14, 10};

void openToday(QWidget* context) {
    pushTool(context, "/today");
}

QWidget* todayButton(QWidget* owner, bool compact, bool inBar) {
    // The button keeps the callback, so the owner is held weakly: a click that comes after the
    // owner is gone opens nothing.
    const QPointer<QWidget> self(owner);
    auto open = [self] {
        if (self)
            openToday(self);
    };
    QWidget* button = nullptr;
    if (compact) {
        button = new IconButton(new IllustratedIcon(Glyph::calendar, 19), "Сегодня", open);
    } else {
        auto* labelled = new TonalButton(new IllustratedIcon(Glyph::calendar, 19), "Сегодня", open);
        // A button of the page's height would fill the bar from edge to edge.
        if (inBar) {
            labelled->setPadding(barButtonPadding);
            labelled->setFixedHeight(barButtonHeight);
        }
        button = labelled;
    }
    button->setObjectName("open-today");
    return button;
}

/// One of the two contacts in the messenger.
struct TelegramContact {
    Glyph glyph;
    QString title;
    QString subtitle;
    QString link;
    QString name;
};

// The order counts: Contacts puts the first entry on the left or on top, and it lays out nothing
// unless there are exactly two.
std::vector<TelegramContact> contacts() {
    return {{Glyph::chat, "Чат по приложению", "Вопросы и обратная связь в Telegram",
             NewsScreen::chatLink(), "newsContactChat"},
            {Glyph::send, "Платная консультация", "Велтрам · спортивная фармакология и анализы",
             NewsScreen::consultationLink(), "newsContactConsultation"}};
}

// The wide form shows the subtitle and an icon for leaving the app; the narrow one keeps only a
// smaller icon and the title, centred.
QWidget* contactButton(const TelegramContact& contact, bool wide) {
    const ColorScheme& colors = colorScheme();
    const TextTheme& text = textTheme();
    QWidget* content = nullptr;
    if (wide) {
        auto* subtitle = new Text(contact.subtitle, text.bodySmall);
        setTextColor(subtitle, colors.onSurfaceVariant);
        content =
            new Row({new IllustratedIcon(contact.glyph, 24, colors.secondary), gap(12),
                     expanded(new Column({new Text(contact.title, text.titleMedium), subtitle},
                                         {.spacing = 2})),
                     gap(8), new Icon(Icons::openInNew, 18, colors.onSurfaceVariant)},
                    {.padding = insets(16, 12)});
    } else {
        content = centered(new Row({new IllustratedIcon(contact.glyph, 17, colors.secondary),
                                    gap(8), new Text(contact.title, text.labelLarge.withSize(13))},
                                   {.padding = insets(12, 12)}));
    }
    auto* button = new Tappable({}, content);
    button->setSurface({.radius = 14, .border = {colors.outlineVariant}});
    button->setInk(Ink::of(colors.onSurface));
    // The narrow form does not draw the subtitle, so there the tooltip is what still carries it.
    button->setToolTip(contact.subtitle);
    button->setAccessibleName(contact.title);
    button->setObjectName(contact.name);
    const QPointer<QWidget> self(button);
    // The link is copied into the handler because `contact` refers to an element of a temporary
    // list that ends with the loop in Contacts::build.
    QObject::connect(button, &QAbstractButton::clicked, button, [self, link = contact.link] {
        if (self)
            spawn(openExternal(self, link));
    });
    return button;
}

/// The two contacts: side by side 47 : 53 where there is room, else one under the other.
class Contacts : public Box {
public:
    Contacts() { build(); }

protected:
    int naturalWidth() const override { return 1000; }

    int arrange(const LayoutPass& pass) const override {
        // Both limits grow with the text size: at a factor of 1.5 the wide buttons need 1110
        // pixels and the side-by-side layout 426.
        const qreal scale = textScaler().factor();
        const bool wide = pass.width() >= 740 * scale;
        // Only a placing pass changes the form, since a measuring pass may try a width that is not
        // used in the end. m_wide changes at once, so further passes at this width queue nothing
        // more; the rebuild waits in the event queue because it replaces the very buttons this
        // pass is placing.
        if (pass.isPlacing() && wide != m_wide) {
            const_cast<Contacts*>(this)->m_wide = wide;
            QMetaObject::invokeMethod(
                const_cast<Contacts*>(this), [this] { const_cast<Contacts*>(this)->build(); },
                Qt::QueuedConnection);
        }
        // The pointers turn null when a button is destroyed, so a missing one gives an empty box
        // and not a dangling pointer.
        if (m_buttons.size() != 2 || !m_buttons[0] || !m_buttons[1])
            return 0;
        QWidget* first = m_buttons[0];
        QWidget* second = m_buttons[1];
        if (pass.width() >= 284 * scale) {
            const int spacing = m_wide ? 16 : 8;
            // The second width is what remains, so rounding loses no pixel: at 800 wide with
            // spacing 16, the first gets 784 * 47 / 100 = 368 and the second 416.
            const int firstWidth = (pass.width() - spacing) * 47 / 100;
            const int secondWidth = pass.width() - spacing - firstWidth;
            // Both take the taller one's height, so their lower edges line up when one needs more
            // lines.
            const int height = std::max(heightOf(first, firstWidth), heightOf(second, secondWidth));
            pass.place(first, {0, 0, firstWidth, height});
            pass.place(second, {firstWidth + spacing, 0, secondWidth, height});
            return height;
        }
        // Too narrow for a pair: each button gets the full width and its own height, with 8
        // between them.
        const int firstHeight = heightOf(first, pass.width());
        const int secondHeight = heightOf(second, pass.width());
        pass.place(first, {0, 0, pass.width(), firstHeight});
        pass.place(second, {0, firstHeight + 8, pass.width(), secondHeight});
        return firstHeight + 8 + secondHeight;
    }

private:
    void build() {
        // Deletion is deferred, but clearing the list takes the old buttons out of arrange at
        // once.
        for (const auto& button : m_buttons)
            if (button)
                button->deleteLater();
        m_buttons.clear();
        for (const TelegramContact& contact : contacts()) {
            QWidget* button = contactButton(contact, m_wide);
            adopt(button);
            // Qt leaves a child hidden when it joins a parent that is already visible, so it is
            // shown explicitly.
            button->show();
            m_buttons.emplace_back(button);
        }
        relayout();
    }

    bool m_wide = false;
    std::vector<QPointer<QWidget>> m_buttons;
};

} // namespace

// The shortcut passes itself as the owner, so the day's page is pushed from its own place in the
// widget tree.
TodayShortcut::TodayShortcut(AppBackend& /*backend*/, bool compact, bool inBar) {
    setObjectName("todayShortcut");
    add(todayButton(this, compact, inBar));
}

/// "Новости" with its actions beside it where the width allows, else under it.
class NewsScreen::Heading : public Box {
public:
    Heading(AppBackend& backend, std::function<void()> openStartGuide)
        : m_backend(backend), m_openStartGuide(std::move(openStartGuide)) {
        // build has to read the member and not the parameter, which has been moved from. The first
        // form built is the one with the actions beside the title.
        build();
    }

    void setShowToday(bool show) {
        // build replaces the whole heading, so an unchanged value must not reach it.
        if (m_showToday == show)
            return;
        m_showToday = show;
        build();
    }

protected:
    int naturalWidth() const override { return m_child ? naturalWidthOf(m_child) : 0; }

    int arrange(const LayoutPass& pass) const override {
        const bool beside = pass.width() >= 284 * textScaler().factor();
        // The same deferred change of form as in Contacts: m_child is still measured and placed
        // below, so it must not be replaced during the pass. At a text factor of 1.25 the limit is
        // 355.
        if (pass.isPlacing() && beside != m_beside) {
            const_cast<Heading*>(this)->m_beside = beside;
            QMetaObject::invokeMethod(
                const_cast<Heading*>(this), [this] { const_cast<Heading*>(this)->build(); },
                Qt::QueuedConnection);
        }
        if (!m_child)
            return 0;
        const int height = heightOf(m_child, pass.width());
        pass.place(m_child, {0, 0, pass.width(), height});
        return height;
    }

private:
    // Makes new buttons for each build, as the heading around them is replaced as a whole. With
    // neither action on offer the wrap stays empty.
    QWidget* actions() {
        auto* wrap = new Wrap({}, {.spacing = 4});
        if (m_showToday)
            wrap->add(new TodayShortcut(m_backend, false));
        if (m_openStartGuide) {
            auto* guide = new TextButton(new IllustratedIcon(Glyph::compass, 19), "С чего начать",
                                         m_openStartGuide);
            guide->setObjectName("news-start-guide");
            guide->setMinimumSize(48, 48);
            wrap->add(guide);
        }
        return wrap;
    }

    void build() {
        if (m_child)
            m_child->deleteLater();
        if (m_beside) {
            m_child = new PageHeading("Новости", {}, actions());
        } else {
            auto* title = new Text("Новости", textTheme().headlineSmall);
            title->markAsHeading();
            m_child = new Column({title, gap(8), actions()}, {.align = Align::start});
        }
        adopt(m_child);
        m_child->show();
        relayout();
    }

    AppBackend& m_backend;
    std::function<void()> m_openStartGuide;
    bool m_showToday = false;
    bool m_beside = true;
    QPointer<QWidget> m_child;
};

namespace {

Column* newsContent() {
    auto* column = new Column({});
    // The page's constructor finds the column again by this name, because the pointer itself goes
    // straight to PageLayout.
    column->setObjectName("newsContent");
    return column;
}

/// Tells the news page when something is pushed over it or taken off.
class TopWatch : public NavigatorObserver {
public:
    explicit TopWatch(std::function<void()> changed) : m_changed(std::move(changed)) {}
    void didChangeTop(Route&, Route*) override { m_changed(); }

private:
    std::function<void()> m_changed;
};

} // namespace

QString NewsScreen::chatLink() {
    // QStringLiteral takes only a string literal, so the macro has to expand to one.
    return QStringLiteral(VELTRAM_NEWS_CHAT_LINK);
}

QString NewsScreen::consultationLink() {
    return QStringLiteral(VELTRAM_NEWS_CONSULTATION_LINK);
}

NewsScreen::NewsScreen(AppBackend& backend, NewsPushService& /*newsPush*/, PublicNewsCache& cache,
                       std::function<void()> openStartGuide)
    : PageLayout(newsContent()), m_backend(backend),
      m_content(std::make_unique<ServerContent>(backend, ServerContent::newsPath, cache)),
      m_openStartGuide(std::move(openStartGuide)) {
    setObjectName("news");
    auto* column = findChild<Column*>("newsContent");
    m_heading = new Heading(backend, m_openStartGuide);
    m_feed = new PublicationFeedView(*m_content, backend, &cache);
    column->add(m_heading);
    column->add(gap(12));
    column->add(new Contacts);
    column->add(gap(16));
    column->add(m_feed);
    m_lifecycle = connect(&Lifecycle::instance(), &Lifecycle::stateChanged, this,
                          [this] { updateVisibility(); });
    m_content->addListener(this, [this] { tellSetAside(); });
    // m_active starts as true without a call of setActive, so the content gets its first state
    // here. m_feed must exist by now.
    updateVisibility();
}

void NewsScreen::tellSetAside() {
    // Kept by the reader until the section is in view, so that it is said once and seen.
    const std::shared_ptr<NewsReader>& reader = m_content->reader();
    // The order of the tests matters: takeSetAside uses the notice up, so it runs only once the
    // section is active and visible. The reader can be null.
    if (m_active && isVisible() && reader && reader->takeSetAside())
        newsMessage(this, NewsReader::setAsideNotice);
}

// The list goes before the state it shows.
NewsScreen::~NewsScreen() {
    // Left to the QWidget base, the list would be deleted only after the members, when the
    // m_content it refers to is already gone.
    delete m_feed;
}

void NewsScreen::setActive(bool active) {
    m_active = active;
    updateVisibility();
}

void NewsScreen::setShowToday(bool show) {
    m_showToday = show;
    m_heading->setShowToday(show);
}

bool NewsScreen::event(QEvent* event) {
    if (event->type() == QEvent::Show) {
        // The navigator is looked up on show, when the page has its place in the widget tree.
        // m_watched keeps later shows from adding a second observer; if no navigator was found,
        // the next show tries again.
        if (Navigator* navigator = Navigator::of(this); navigator && !m_watched) {
            m_watched = true;
            // The observer is handed to the navigator and may outlive the page, hence the weak
            // pointer.
            const QPointer<NewsScreen> self(this);
            navigator->addObserver(std::make_shared<TopWatch>([self] {
                if (self)
                    self->updateVisibility();
            }));
        }
        updateVisibility();
    }
    return PageLayout::event(event);
}

void NewsScreen::updateVisibility() {
    const Route* route = Route::of(this);
    m_content->setActive(m_active);
    // A page that sits in no route counts as current.
    m_content->setRouteCurrent(!route || route->isCurrent());
    const auto state = Lifecycle::instance().state();
    // `inactive` still counts as foreground, and a state not yet known is passed on as no value.
    m_content->setForeground(state ? std::optional(*state == LifecycleState::resumed
                                                   || *state == LifecycleState::inactive)
                                   : std::nullopt);
    m_feed->setActive(m_active);
    // Any of these changes can be the one that brings the section into view, so a waiting notice
    // is tried again here.
    tellSetAside();
}

} // namespace veltram

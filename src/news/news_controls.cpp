/*
 * Builds the controls around the news feed: a filter bar, the mark buttons of a publication, the
 * dialog for proposing a topic and the short message they report with. The bar picks one of three
 * layouts from its width and builds its content anew when a resize changes the layout. A chosen
 * filter goes out through the callback, while the bar's own current filter stays as constructed.
 * The mark buttons and the dialog act on a shared NewsReader and wait for it in coroutines.
 * Widgets may go during a wait, so pointers to them are checked before they are used for a
 * message.
 */
#include "news/news_controls.h"

#include "data/text.h"
#include "engine/runtime/text_checks.h"
#include "engine/ui/accessibility.h"
#include "engine/ui/alert_dialog.h"
#include "engine/ui/dialog_route.h"
#include "engine/ui/flex.h"
#include "engine/ui/form_field.h"
#include "engine/ui/list_tile.h"
#include "engine/ui/menu_route.h"
#include "engine/ui/paragraph.h"
#include "engine/ui/plain_text_field.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/snack_bar.h"
#include "engine/ui/text.h"
#include "engine/ui/text_scaler.h"
#include "engine/ui/theme.h"
#include "widgets/illustrated_icon/illustrated_icon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>

namespace veltram {

using namespace engine;

namespace {

// The popular filter must stay last: shownNewsFilters() drops it with pop_back(), and NewsFilters
// takes a list of four to mean that it is offered.
constexpr std::array allFilters{NewsFilter::all, NewsFilter::unread, NewsFilter::favorites,
                                NewsFilter::popular};

/// The four marks, drawn on a grid of 24.
class MarkIcon : public QWidget {
public:
    enum class Shape { bookmark, filledBookmark, unreadMail, openedMail };

    MarkIcon(Shape shape, QColor color) : m_shape(shape), m_color(std::move(color)) {
        setFixedSize(24, 24);
        // The icon lies inside a button, so mouse events pass through it to reach the button.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The coordinates below are grid units whatever the widget's size; the pen's width is
        // scaled with them.
        painter.scale(width() / 24.0, height() / 24.0);
        QPen pen(m_color, 1.8);
        pen.setJoinStyle(Qt::RoundJoin);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        QPainterPath path;
        switch (m_shape) {
        case Shape::bookmark:
        case Shape::filledBookmark:
            path.moveTo(6.5, 3.5);
            path.lineTo(17.5, 3.5);
            path.lineTo(17.5, 20.5);
            path.lineTo(12, 16.5);
            path.lineTo(6.5, 20.5);
            path.closeSubpath();
            // The painter starts without a brush, so the plain bookmark is an outline; the filled
            // one has the same outline and only adds the brush.
            if (m_shape == Shape::filledBookmark)
                painter.setBrush(m_color);
            painter.drawPath(path);
            break;
        case Shape::unreadMail:
            painter.drawRoundedRect(QRectF(3, 6, 15, 12), 1.5, 1.5);
            path.moveTo(3.5, 7);
            path.lineTo(10.5, 12.5);
            path.lineTo(17.5, 7);
            painter.drawPath(path);
            // The dot is filled without an outline. Centred at 19, 6 with radius 3, it spans 16 to
            // 22 across and 3 to 9 down: over the envelope's corner and still inside the grid.
            painter.setPen(Qt::NoPen);
            painter.setBrush(m_color);
            painter.drawEllipse(QPointF(19, 6), 3, 3);
            break;
        case Shape::openedMail:
            path.moveTo(3.5, 10);
            path.lineTo(12, 4);
            path.lineTo(20.5, 10);
            path.lineTo(20.5, 19.5);
            path.lineTo(3.5, 19.5);
            path.closeSubpath();
            // A second subpath: the fold runs from the left corner down to the middle and up to
            // the right one, open at the top.
            path.moveTo(3.5, 10);
            path.lineTo(12, 15);
            path.lineTo(20.5, 10);
            painter.drawPath(path);
            break;
        }
    }

private:
    Shape m_shape;
    QColor m_color;
};

/// A text button in the secondary colour with a glyph before its label.
TextButton* glyphButton(Glyph glyph, qreal size, const QString& label, Action onPressed) {
    auto* button = new TextButton(new IllustratedIcon(glyph, size, colorScheme().onSurfaceVariant),
                                  label, std::move(onPressed));
    button->setColors(colorScheme().onSurfaceVariant);
    button->setMinimumSize(48, 48);
    return button;
}

/// The field of the topic: two to four lines, at most 180 characters and an error of up to five
/// lines, which a service's sentence may need.
PlainTextField* topicField() {
    auto* field = new PlainTextField({.label = "Тема", .limit = 180, .errorMaxLines = 5});
    field->editor()->setObjectName("topicText");
    return field;
}

/// The controls of the topic dialog, made before the dialog that lays them out.
struct TopicParts {
    PlainTextField* field = topicField();
    TextButton* cancel = new TextButton("Отмена");
    FilledButton* send = new FilledButton("Отправить");

    // Lays out the same controls in a new column at each call, so it is called once for each
    // TopicParts.
    AlertDialogOptions options() const {
        auto* content =
            new Column({new Text("Какой вопрос разобрать в новостях? Не указывай имена, "
                                 "контакты и личные медицинские данные.",
                                 textTheme().bodyMedium),
                        field},
                       {.spacing = 16});
        content->setFixedWidth(420);
        return {.title = "Предложить тему", .content = content, .actions = {cancel, send}};
    }
};

// Sends one topic at a time and closes with true only after the reader's suggest() succeeded. A
// failure leaves the dialog open with the text kept and the error under the field, for another
// attempt.
class TopicDialog : public AlertDialog {
public:
    // The base class wants the finished options before any member of the dialog exists, so the
    // controls are made first, in a temporary TopicParts. It lives until the delegated constructor
    // ends, long enough for that one to copy the three pointers.
    TopicDialog(std::shared_ptr<NewsReader> reader, TypedRoute<bool> route)
        : TopicDialog(std::move(reader), std::move(route), TopicParts()) {}

private:
    Task<> submit() {
        if (m_sending)
            co_return;
        const QString topic = trimmedTopic();
        // Counted after trimming: two letters between spaces are two characters and are refused
        // here, without a call to the reader.
        if (characterCount(topic) < 3) {
            m_field->setErrorText("Напиши хотя бы 3 символа");
            co_return;
        }
        m_field->setErrorText({});
        setSending(true);
        QString error;
        try {
            co_await guarded(this, m_reader->suggest(topic));
            // Only the flag is reset, since the pop guard must not report a sending dialog when
            // the route closes. The controls stay disabled, so the send button cannot start a
            // second suggestion on the way out.
            m_sending = false;
            m_route.closing(true)();
            co_return;
        } catch (const ApiException& failure) {
            // This failure brings its own sentence, shown as it is; the handler below has only a
            // general one to offer.
            error = failure.error();
        } catch (const Error&) {
            error = "Не удалось отправить тему. Попробуй ещё раз";
        }
        setSending(false);
        m_field->setErrorText(error);
    }

    TopicDialog(std::shared_ptr<NewsReader> reader, TypedRoute<bool> route, const TopicParts& parts)
        : AlertDialog(parts.options()), m_reader(std::move(reader)), m_route(std::move(route)),
          m_field(parts.field), m_cancel(parts.cancel), m_send(parts.send) {
        setObjectName("topicDialog");
        m_cancel->setObjectName("topicCancel");
        m_send->setObjectName("topicSend");
        connect(m_cancel, &Tappable::clicked, this, [this] { m_route->close(); });
        connect(m_send, &Tappable::clicked, this, [this] { spawn(submit()); });
        // The disabled cancel button covers just one way out. The guard holds the dialog open
        // against the others while a topic is being sent, so that the outcome can still be shown.
        m_route->addPopGuard(this, [this] { return m_sending; });
    }

    QString trimmedTopic() const { return trim(m_field->text()); }

    void setSending(bool sending) {
        m_sending = sending;
        m_field->editor()->setEnabled(!sending);
        m_cancel->setEnabled(!sending);
        m_send->setEnabled(!sending);
        m_send->setLabel(sending ? "Отправляем…" : "Отправить");
    }

    std::shared_ptr<NewsReader> m_reader;
    TypedRoute<bool> m_route;
    PlainTextField* m_field;
    TextButton* m_cancel;
    FilledButton* m_send;
    bool m_sending = false;
};

} // namespace

void newsMessage(const QWidget* context, const QString& text) {
    // The callers here arrive after a wait, when their widget may be hidden or its page left; the
    // message is then dropped.
    if (!context || !context->isVisible())
        return;
    SnackBarMessenger* messenger = SnackBarMessenger::of(context);
    if (!messenger)
        return;
    messenger->hideCurrentSnackBar();
    spawn(messenger->showSnackBar({.message = text}));
}

QString newsFilterLabel(NewsFilter filter) {
    switch (filter) {
    case NewsFilter::all:
        return "Все новости";
    case NewsFilter::unread:
        return "Непрочитанные";
    case NewsFilter::favorites:
        return "Избранное";
    case NewsFilter::popular:
        return "Популярные за неделю";
    }
    // Reached only by a value without a case above.
    return {};
}

Glyph newsFilterGlyph(NewsFilter filter) {
    switch (filter) {
    case NewsFilter::all:
        return Glyph::news;
    case NewsFilter::unread:
        return Glyph::mail;
    case NewsFilter::favorites:
        return Glyph::bookmark;
    case NewsFilter::popular:
        return Glyph::chart;
    }
    return Glyph::news;
}

std::vector<NewsFilter> shownNewsFilters(const NewsReader& reader, bool savedFeed) {
    std::vector<NewsFilter> shown(allFilters.begin(), allFilters.end());
    // Popular needs both a fresh feed and an online reader. If either is lacking, three filters
    // remain, in the same order.
    if (savedFeed || !reader.online())
        shown.pop_back();
    return shown;
}

// The filters offered are fixed here from the reader's state at this moment. Members are
// initialised in their order of declaration, which this relies on: m_shown reads through m_reader,
// because the parameter has been moved from by then, and m_popular counts m_shown.
NewsFilters::NewsFilters(NewsFilter current, std::shared_ptr<NewsReader> reader, bool savedFeed,
                         Select onSelected)
    : m_current(current), m_reader(std::move(reader)),
      m_shown(shownNewsFilters(*m_reader, savedFeed)), m_popular(std::ssize(m_shown) == 4),
      m_onSelected(std::move(onSelected)) {
    setObjectName("newsFilters");
    // Width 0 gives the column form, so the bar has content to measure before the first resize
    // picks the form for its real width.
    build(formFor(0));
}

// Dividing by the text scale makes larger text switch to a narrower form sooner: 900 pixels at a
// factor of 1.5 count as 600, a row instead of the wide form. The row's button shows the current
// filter, and the popular one has the longest label. At 300 the popular filter therefore falls
// back to the column, while the others keep the row.
NewsFilters::Form NewsFilters::formFor(int width) const {
    const qreal unscaled = width / textScaler().factor();
    if (unscaled >= wideWidth)
        return Form::wide;
    if (unscaled >= rowWidth && (unscaled >= popularRowWidth || m_current != NewsFilter::popular))
        return Form::row;
    return Form::column;
}

QWidget* NewsFilters::suggestButton() {
    // Null stands for no button; build() passes it on to the layouts as it is.
    if (!m_popular)
        return nullptr;
    auto* button = glyphButton(Glyph::lamp, 20, "Предложить тему", [this] {
        spawn([self = QPointer(this), reader = m_reader]() -> Task<> {
            const bool sent = co_await suggestNewsTopic(self, reader);
            // The bar may go while the dialog is open. The topic is sent all the same through the
            // captured reader, and only the message is left out.
            if (sent && self)
                newsMessage(self, "Тема отправлена в редакцию");
        });
    });
    button->setObjectName("newsSuggest");
    return button;
}

QWidget* NewsFilters::menuButton() {
    auto* button = new Tappable;
    button->setObjectName("newsFilterMenu");
    button->setToolTip("Фильтр новостей");
    button->setAccessibleName(newsFilterLabel(m_current));
    button->setMinimumHeight(48);
    button->setContent(
        new Row({new Text(newsFilterLabel(m_current),
                          textTheme().titleMedium.withColor(colorScheme().onSurface)),
                 new Icon(Icons::dropDown, 24, colorScheme().primary)},
                {.spacing = 4, .padding = insets(8, 8)}));
    // The menu drops down from the whole bar: the button alone may be narrow. The button is what
    // says it opens one.
    opensMenu(button);
    connect(button, &Tappable::clicked, this, [this] { openMenu(this); });
    return button;
}

// Each entry closes the menu with its own filter, the current one included, and the coroutine
// below receives it as the route's result. A menu left without a choice gives no value, and the
// callback is not called.
void NewsFilters::openMenu(QWidget* anchor) {
    const auto route = showMenu<NewsFilter>(anchor, [this](const TypedRoute<NewsFilter>& menu) {
        auto* list = new Column({}, {.padding = insets(0, 6)});
        for (const NewsFilter filter : m_shown) {
            const bool current = filter == m_current;
            auto* icon = new IllustratedIcon(newsFilterGlyph(filter), 20,
                                             current ? colorScheme().primary
                                                     : colorScheme().onSurfaceVariant);
            auto* tile = new ListTile({.leading = icon,
                                       .title = newsFilterLabel(filter),
                                       .onTap = menu.closing(filter),
                                       .selected = current,
                                       .minHeight = 48,
                                       .padding = {16, 0, 16, 0},
                                       .spacing = 10});
            tile->setObjectName("newsFilterEntry");
            setAccessibleRole(tile, QAccessible::MenuItem);
            list->add(tile);
        }
        return list;
    });
    spawn([self = QPointer(this), route]() -> Task<> {
        const std::optional<NewsFilter> chosen = co_await route.result();
        if (chosen && self)
            self->m_onSelected(*chosen);
    });
}

// m_form starts out empty, so the constructor's call gets past this check. Later calls with the
// same form return at once, and a resize within one form keeps the existing buttons.
void NewsFilters::build(Form form) {
    if (m_form == form)
        return;
    m_form = form;
    // Null at the first call, which delete ignores.
    delete m_content;
    if (form == Form::wide) {
        auto* wrap = new Wrap({}, {.spacing = 6});
        for (const NewsFilter filter : m_shown) {
            const bool current = filter == m_current;
            const QColor color = current ? colorScheme().primary : colorScheme().onSurfaceVariant;
            // In the wide form a press reports the filter directly; the other two forms go through
            // openMenu().
            auto* button =
                new TextButton(new IllustratedIcon(newsFilterGlyph(filter), 18, color),
                               newsFilterLabel(filter), [this, filter] { m_onSelected(filter); });
            button->setObjectName("newsFilter");
            button->setColors(color, current ? colorScheme().primaryContainer : QColor());
            button->setSelected(current);
            button->setMinimumSize(48, 48);
            button->setPadding(insets(10, 8));
            wrap->add(button);
        }
        wrap->add(suggestButton());
        m_content = wrap;
    } else if (form == Form::row) {
        m_content = new Row({expanded(menuButton()), suggestButton()}, {.spacing = 8});
    } else {
        m_content = new Column({menuButton(), suggestButton()}, {.align = Align::start});
    }
    // The content was made without a parent. Qt keeps a child hidden when it joins a parent that
    // is already visible, so it has to be shown explicitly, or the bar would turn blank after a
    // change of form.
    m_content->setParent(this);
    m_content->show();
    // The forms differ in height, so the surrounding layout must ask for the size again.
    updateGeometry();
}

int NewsFilters::naturalWidth() const {
    // The bar takes the whole width it is offered: its form depends on it.
    return QWIDGETSIZE_MAX;
}

// The content gets the full width, and the height it needs at that width becomes the height of the
// bar.
int NewsFilters::arrange(const LayoutPass& pass) const {
    const int height = heightOf(m_content, pass.width());
    pass.place(m_content, {0, 0, pass.width(), height});
    return height;
}

// Shrinking from 900 to 700 at the default text size replaces the wide form with the row after the
// base class has handled the resize. The remembered form tells that this happened, and the new
// content is then placed at once.
void NewsFilters::resizeEvent(QResizeEvent* event) {
    Box::resizeEvent(event);
    const std::optional<Form> before = m_form;
    build(formFor(width()));
    // A new form has not been laid out yet.
    if (m_form != before)
        arrange(LayoutPass(contentsRect()));
}

// Icon, colour and tooltip are taken from the reader's marks once, here; toggle() does not update
// them.
NewsMarkButton::NewsMarkButton(std::shared_ptr<NewsReader> reader, QString id, bool favoriteMode)
    : IconButton({}, {}, [this] { spawn(toggle()); }), m_reader(std::move(reader)),
      m_id(std::move(id)), m_favoriteMode(favoriteMode) {
    setObjectName(favoriteMode ? "newsFavorite" : "newsRead");
    const bool marked = favoriteMode ? m_reader->favorite(m_id) : m_reader->isRead(m_id);
    // The accent marks opposite states: a favourite stands out once it is marked, a publication as
    // long as it is unread.
    const bool emphasised = favoriteMode ? marked : !marked;
    const QColor color = emphasised ? colorScheme().primary : colorScheme().onSurfaceVariant;
    using Shape = MarkIcon::Shape;
    if (favoriteMode) {
        // The text names what a press will do, while the icon shows the present state.
        setIcon(new MarkIcon(marked ? Shape::filledBookmark : Shape::bookmark, color),
                marked ? "Убрать из избранного" : "В избранное");
    } else {
        setIcon(new MarkIcon(marked ? Shape::openedMail : Shape::unreadMail, color),
                marked ? "Отметить непрочитанным" : "Отметить прочитанным");
    }
    setColor(color);
}

// The change in the reader may lead the owner to replace this button before the wait ends. The
// coroutine therefore holds its own reader and a checked pointer to the button, and uses the
// members only up to the wait.
Task<> NewsMarkButton::toggle() {
    const QPointer<NewsMarkButton> self(this);
    const std::shared_ptr<NewsReader> reader = m_reader;
    try {
        // The new read mark is the opposite of what the reader holds at the press, not of what the
        // icon was drawn for.
        if (m_favoriteMode)
            co_await reader->toggleFavorite(m_id);
        else
            co_await reader->markRead(m_id, !reader->isRead(m_id));
    } catch (const StateError& refused) {
        // Nothing changed, not even in memory.
        if (self)
            newsMessage(self, refused.message());
    } catch (const Error&) {
        // Unlike the refusal above, the mark did change in memory here and only saving it failed,
        // as the message says.
        if (self)
            newsMessage(self, "Отметка сохранена только до выхода из приложения");
    }
}

Task<bool> suggestNewsTopic(const QWidget* context, std::shared_ptr<NewsReader> reader) {
    const TypedRoute<bool> route =
        showDialog<bool>(context, [reader](const TypedRoute<bool>& dialog) {
            return new TopicDialog(reader, dialog);
        });
    const std::optional<bool> sent = co_await route.result();
    // Cancelling closes the route without a result, which counts as not sent.
    co_return sent.value_or(false);
}

} // namespace veltram

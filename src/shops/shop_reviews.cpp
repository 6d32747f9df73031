/*
 * Shows a shop's reviews page by page and lets the user write, change or share their own. The
 * members hold the state and rebuild() redraws the page from them: load(), save(), edit() and the
 * cancel button change members first and call it afterwards. The editor is the exception: it is
 * kept across rebuilds and only refreshed by updateEditor(), so typed text survives. save()
 * refuses to run during a load, the loading buttons are disabled during a save, and a successful
 * save ends by starting a new load.
 */
#include "shops/shop_reviews.h"

#include "data/numbers.h"
#include "data/text.h"
#include "engine/runtime/errors.h"
#include "engine/runtime/task.h"
#include "engine/ui/accessibility.h"
#include "engine/ui/app_bar.h"
#include "engine/ui/buttons.h"
#include "engine/ui/card.h"
#include "engine/ui/navigator.h"
#include "engine/ui/page_route.h"
#include "engine/ui/plain_text_field.h"
#include "engine/ui/progress_indicator.h"
#include "engine/ui/text.h"
#include "shops/review_stars.h"
#include "widgets/page_layout.h"
#include "widgets/personal_data_share.h"
#include "widgets/tool_page.h"

#include <QPlainTextEdit>
#include <QPointer>

namespace veltram {

using namespace engine;

namespace {

const QString loadFailed = QStringLiteral("Не удалось загрузить отзывы");
const QString saveFailed = QStringLiteral("Не удалось отправить отзыв");
constexpr int commentLimit = 500;

QString statusText(const ShopReview& review) {
    if (review.status() == "published")
        return "Опубликован";
    if (review.status() == "hidden")
        return "Скрыт после проверки";
    return "На проверке";
}

Card* outlinedCard(QWidget* content, const QMargins& padding, qreal radius) {
    const ColorScheme& colors = colorScheme();
    return new Card(content, padding,
                    {.color = colors.surface, .radius = radius, .border = {colors.outlineVariant}});
}

QString averageText(double average, int count) {
    return formatFixed(average, 1) + " из 5 · Оценок " + QString::number(count);
}

} // namespace

ShopReviewsPage::ShopReviewsPage(AppBackend& backend, Options options)
    : m_backend(backend), m_options(std::move(options)) {
    setObjectName("shopReviewsPage");
    m_refresh = new IconButton(Icons::refresh, "Обновить отзывы", [this] { spawn(load()); });
    m_refresh->setObjectName("shopReviewsRefresh");
    add(new AppBar({.leading = backButton(),
                    .title = AppBar::titleText("Отзывы", true),
                    .actions = {m_refresh}}));

    // These containers stay in place and rebuild() only refills them, so the order of the sections
    // is set once, in `body`.
    m_progress = new Column({});
    m_failure = new Column({}, {.spacing = 4, .align = Align::start});
    m_summary = new Text({}, textTheme().titleMedium);
    m_summary->setObjectName("shopReviewsSummary");
    m_own = new Column({});
    m_list = new Column({}, {.spacing = 10});
    m_more = new Column({}, {.align = Align::start});
    auto* body = new Column(
        {new PageHeading(m_options.title), m_progress, m_failure, m_summary, m_own, m_list, m_more},
        {.spacing = 14, .padding = {0, 8, 0, 24}});
    add(expanded(new PageLayout(body, 680)));
    // Needs the containers above, since rebuild() uses them without null checks.
    rebuild();
    spawn(load());
}

// Without `more` the first page replaces the list; with it the page at m_nextAfter is appended.
// The flag is set before the first wait, so a second press during a load returns at once.
Task<> ShopReviewsPage::load(bool more) {
    if (m_loading || (more && !m_nextAfter))
        co_return;
    m_loading = true;
    m_loadFailure.reset();
    rebuild();
    try {
        const auto path = shopReviewsPath(m_options.id, more ? m_nextAfter : std::nullopt);
        if (!path)
            throw FormatError(loadFailed);
        const Json answer = co_await guarded(this, m_backend.request(HttpMethod::get, *path));
        // The answer is parsed in full before the review members change, so an unreadable one
        // leaves the reviews, the cursor and the summary on show as they were.
        const ShopReviewsAnswer page = ShopReviewsAnswer::fromJson(answer);
        if (!more)
            m_reviews.clear();
        std::ranges::copy(page.items(), std::back_inserter(m_reviews));
        m_average = page.average();
        m_count = page.count();
        m_mine = page.mine();
        m_canReview = page.canReview();
        m_nextAfter = page.nextAfter();
        m_loaded = true;
        if (m_options.onSummary)
            m_options.onSummary(page.summary());
    } catch (const ApiException& failure) {
        m_loadFailure = failure.error();
    } catch (const Error&) {
        m_loadFailure = loadFailed;
    }
    // Reached on success and after either failure; load() and save() both refuse to start while
    // the flag is set.
    m_loading = false;
    rebuild();
}

void ShopReviewsPage::edit() {
    m_chosen = m_mine ? m_mine->rating() : 0;
    m_saveFailure.reset();
    m_editing = true;
    rebuild();
    // The field exists only once rebuild() has built the editor, so the text comes last. The
    // button that leads here is shown only when the editor's other conditions hold.
    m_comment->setText(m_mine ? m_mine->text() : QString());
}

Task<> ShopReviewsPage::save() {
    if (m_chosen == 0 || m_saving || m_loading || !m_comment)
        co_return;
    // These copies are taken before the wait because the page may be gone after it. If 5 ratings
    // were counted, the card is told 4, with no average, as the new one is not known here; max()
    // keeps 0 from becoming -1.
    const bool wasPublished = m_mine && m_mine->published();
    const int count = m_count;
    const auto onSummary = m_options.onSummary;
    const QPointer<ShopReviewsPage> self(this);
    m_saving = true;
    m_saveFailure.reset();
    rebuild();
    const Json body = {{"rating", m_chosen}, {"text", trim(m_comment->text())}};
    try {
        const auto path = shopReviewsPath(m_options.id);
        if (!path)
            throw FormatError(saveFailed);
        // Awaited without guarded(), unlike load(), so that onSummary can be called even when the
        // page is gone. Until `self` is tested, the code below may use only locals.
        const Json answer = co_await m_backend.request(HttpMethod::post, *path, body);
        const ShopReview mine = ShopReview::savedIn(answer);
        // The card stops counting a review that went back to be checked, even if the page went.
        if (wasPublished && !mine.published() && onSummary)
            onSummary({.rating = std::nullopt, .count = std::max(0, count - 1)});
        if (!self)
            co_return;
        m_mine = mine;
        closeEditor();
        // What was loaded is dropped, but m_mine is set, so rebuild() keeps the own card on show
        // while the reload runs.
        m_reviews.clear();
        m_nextAfter.reset();
        m_average.reset();
        m_count = 0;
        m_loaded = false;
        if (QWidget* focused = window()->focusWidget())
            focused->clearFocus();
        // Cleared here because the co_return below skips the shared reset at the end of the
        // method.
        m_saving = false;
        rebuild();
        spawn(load());
        co_return;
    } catch (const ApiException& failure) {
        if (!self)
            co_return;
        m_saveFailure = failure.error();
        if (failure.statusCode() == 401) {
            // The client has forgotten the session: only the sign-in hint is left.
            m_mine.reset();
            // m_reviews and m_loaded are left alone, so reviews already loaded stay readable
            // beneath the hint.
            m_canReview = false;
            closeEditor();
        }
    } catch (const Error&) {
        if (!self)
            co_return;
        m_saveFailure = saveFailed;
    }
    m_saving = false;
    rebuild();
}

// Drops the editor together with the pointers into it, so that none is left to a dying widget.
// Deletion is deferred because the cancel button, a child of the editor, calls this from its own
// handler. Outside rebuild(), the caller has to call rebuild() afterwards to bring the own card
// back.
void ShopReviewsPage::closeEditor() {
    m_editing = false;
    if (m_editor)
        m_editor->deleteLater();
    m_editor = nullptr;
    m_starButtons.clear();
    m_comment = nullptr;
    m_saveError = nullptr;
    m_send = nullptr;
    m_cancel = nullptr;
}

void ShopReviewsPage::rebuild() {
    const TextTheme& text = textTheme();
    const ColorScheme& colors = colorScheme();
    m_refresh->setEnabled(!m_loading && !m_saving);

    m_progress->clear();
    if (m_loading) {
        auto* bar = new LinearProgressIndicator();
        bar->setObjectName("shopReviewsProgress");
        m_progress->add(bar);
    }
    m_progress->setVisible(m_loading);

    m_failure->clear();
    if (m_loadFailure) {
        auto* message = new Text(*m_loadFailure, text.bodyMedium);
        message->setObjectName("shopReviewsFailure");
        setTextColor(message, colors.error);
        auto* retry = new TextButton("Повторить", [this] { spawn(load()); });
        retry->setObjectName("shopReviewsRetry");
        retry->setEnabled(!m_saving);
        m_failure->add(message);
        m_failure->add(retry);
    }
    m_failure->setVisible(m_loadFailure.has_value());

    m_summary->setText(!m_average ? QString("Пока нет опубликованных отзывов")
                                  : averageText(*m_average, m_count));
    m_summary->setVisible(m_loaded);

    const bool body = m_loaded || m_mine;
    if (m_editing && m_canReview && body) {
        // Built once per editing session; a new card at each rebuild would lose the typed text and
        // the cursor.
        if (!m_editor) {
            m_own->clear();
            m_editor = editorCard();
            m_own->add(m_editor.data());
        }
        updateEditor();
    } else {
        // A reload can withdraw m_canReview while the editor is open; it is then closed and
        // ownCard() shows the sign-in hint.
        if (m_editing)
            closeEditor();
        m_own->clear();
        if (body)
            m_own->add(ownCard());
    }
    m_own->setVisible(body);

    m_list->clear();
    for (const ShopReview& review : body ? m_reviews : std::vector<ShopReview>{}) {
        // The date is the reader's local one: a review of 22:30 UTC on the 1st reads as the 2nd at
        // UTC+3.
        auto* date =
            new Text(review.updatedAt().toLocal().date().toString("dd.MM.yyyy"), text.bodySmall);
        setTextColor(date, colors.onSurfaceVariant);
        auto* column = new Column({new Row({new ReviewStars(review.rating()), gap(10), date}, {})},
                                  {.spacing = 8, .align = Align::stretch});
        if (!review.text().isEmpty())
            column->add(new Text(review.text(), text.bodyMedium));
        auto* card = outlinedCard(column, insets(16, 14), 14);
        card->setObjectName("shopReviewCard");
        m_list->add(card);
    }
    m_list->setVisible(body && !m_reviews.empty());

    m_more->clear();
    if (body && m_nextAfter) {
        auto* more = new OutlinedButton("Ещё отзывы", [this] { spawn(load(true)); });
        more->setObjectName("shopReviewsMore");
        more->setEnabled(!m_loading && !m_saving);
        m_more->add(more);
    }
    m_more->setVisible(body && m_nextAfter);
}

QWidget* ShopReviewsPage::ownCard() {
    const TextTheme& text = textTheme();
    const ColorScheme& colors = colorScheme();
    // Comes before m_mine, so without the right to review even an existing own review gives way to
    // the hint.
    if (!m_canReview) {
        auto* hint = new Text("Чтобы оставить отзыв, войдите в аккаунт в разделе «Профиль»",
                              text.bodyMedium);
        hint->setObjectName("shopReviewsSignIn");
        setTextColor(hint, colors.onSurfaceVariant);
        return hint;
    }
    auto* column = new Column({}, {.spacing = 10, .align = Align::start});
    if (m_mine) {
        column->add(new Text("Ваш отзыв", text.titleMedium));
        column->add(new ReviewStars(m_mine->rating()));
        if (!m_mine->text().isEmpty())
            column->add(new Text(m_mine->text(), text.bodyMedium));
        auto* status = new Text(statusText(*m_mine), text.labelLarge);
        status->setObjectName("shopOwnReviewStatus");
        setTextColor(status, colors.primary);
        column->add(status);
    }
    auto* actions = new Wrap({}, {.spacing = 8});
    auto* write =
        new FilledButton(m_mine ? "Изменить отзыв" : "Оставить отзыв", [this] { edit(); });
    write->setObjectName("shopReviewWrite");
    // Disabled while a request runs, which may replace m_mine; sharing only reads m_mine and stays
    // enabled.
    write->setEnabled(!m_loading && !m_saving);
    actions->add(write);
    if (m_mine) {
        auto* shareButton =
            new TextButton(Icons::share, "Поделиться моим отзывом", [this] { share(); });
        shareButton->setObjectName("shopReviewShare");
        actions->add(shareButton);
    }
    column->add(actions);
    auto* card = outlinedCard(column, insets(16), 16);
    card->setObjectName("shopOwnReview");
    return card;
}

// Creates the controls and fills the pointers updateEditor() needs, but leaves their state to it.
// The caller must store the card in m_editor first, as updateEditor() does nothing without it.
QWidget* ShopReviewsPage::editorCard() {
    const TextTheme& text = textTheme();
    const ColorScheme& colors = colorScheme();
    auto* stars = new Row({}, {.spacing = 2});
    m_starButtons.clear();
    for (int rating = 1; rating <= 5; ++rating) {
        auto* star = new Tappable(
            [this, rating] {
                // Choosing a star only restyles the editor; a full rebuild() would recreate the
                // review list for nothing.
                m_chosen = rating;
                updateEditor();
            },
            padded(new ReviewStar(false, 28, colors.primary), insets(8)));
        star->setObjectName(QStringLiteral("shopReviewStar%1").arg(rating));
        star->setToolTip(QStringLiteral("%1 из 5").arg(rating));
        star->setAccessibleName(star->toolTip());
        // 28 px of star and 8 px of padding on each side make 44, so a radius of 22 rounds the
        // surface to a circle.
        star->setSurface({.radius = 22});
        star->setInk(Ink::of(colors.primary));
        stars->add(star);
        m_starButtons.push_back(star);
    }
    m_comment = new PlainTextField(
        {.label = "Комментарий · по желанию", .limit = commentLimit, .minLines = 2, .maxLines = 4});
    m_comment->setObjectName("shopReviewComment");
    auto* note =
        new Text("Отзыв появится после проверки. Пожалуйста, уберите из текста личные данные",
                 text.bodySmall);
    setTextColor(note, colors.onSurfaceVariant);
    m_saveError = new Text({}, text.bodyMedium);
    m_saveError->setObjectName("shopReviewSaveError");
    setTextColor(m_saveError, colors.error);
    m_send = new FilledButton("Отправить на проверку", [this] { spawn(save()); });
    m_send->setObjectName("shopReviewSend");
    m_cancel = new TextButton("Отмена", [this] {
        closeEditor();
        rebuild();
    });
    m_cancel->setObjectName("shopReviewCancel");
    auto* column = new Column({new Text("Ваша оценка", text.titleMedium), stars, m_comment, note,
                               m_saveError, new Wrap({m_send, m_cancel}, {.spacing = 8})},
                              {.spacing = 12});
    auto* card = outlinedCard(column, insets(16), 16);
    card->setObjectName("shopReviewEditor");
    return card;
}

void ShopReviewsPage::updateEditor() {
    if (!m_editor)
        return;
    for (std::size_t n = 0; n < m_starButtons.size(); ++n) {
        Tappable* star = m_starButtons[n];
        const int rating = static_cast<int>(n) + 1;
        // With 3 chosen, stars 1 to 3 are filled but only the third is selected.
        star->setSelected(rating == m_chosen);
        star->setEnabled(!m_saving);
        // The shape is looked up by type, so each button should hold just one ReviewStar.
        if (auto* shape = star->findChild<ReviewStar*>())
            shape->setFilled(rating <= m_chosen);
    }
    m_comment->editor()->setEnabled(!m_saving);
    m_saveError->setText(m_saveFailure.value_or(QString()));
    m_saveError->setVisible(m_saveFailure.has_value());
    m_send->setLabel(m_saving ? "Отправляем…" : "Отправить на проверку");
    // Mirrors the conditions under which save() would return at once.
    m_send->setEnabled(m_chosen > 0 && !m_saving && !m_loading);
    m_cancel->setEnabled(!m_saving);
}

void ShopReviewsPage::share() {
    if (!m_mine)
        return;
    // Gives, for instance, the title, "Оценка · 4 из 5" and the text on separate lines; an empty
    // text adds no line, and the status is not shared.
    QStringList lines{m_options.title, QStringLiteral("Оценка · %1 из 5").arg(m_mine->rating())};
    if (!m_mine->text().isEmpty())
        lines << m_mine->text();
    spawn(showPersonalDataShare(this, {lines.join("\n")}, "Мой отзыв о магазине"));
}

void showShopReviews(QWidget* context, AppBackend& backend, const Shop& shop,
                     std::function<void(const ShopReviewSummary&)> onSummary) {
    const std::optional<QString>& id = shop.id();
    Navigator* navigator = Navigator::of(context);
    if (!id || !navigator)
        return;
    const QString title = shop.title().value_or("Магазин");
    AppBackend* client = &backend;
    // The page may be built after this function returns, so the id and title are kept by value.
    // The callback is copied into the page, not moved, so the builder can run again; the backend
    // is held by pointer and must outlive the route.
    navigator->push(std::make_unique<PageRoute>(
        [client, id = *id, title, onSummary = std::move(onSummary)](QWidget*) -> QWidget* {
            return new ShopReviewsPage(*client, {.id = id, .title = title, .onSummary = onSummary});
        },
        "shopReviews"));
}

} // namespace veltram

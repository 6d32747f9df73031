/*
 * Shows one video in an embedded web page and keeps the widgets around it in step. open() clears
 * the previous state, takes a new generation and spawns opening(), which awaits the loader, the
 * web page service and, for some playbacks, the notes, and then has createView() build the page.
 * From then on the page drives the player through callbacks for navigation, load end, title
 * changes and named messages. A direct page counts as opened when its title says so, an outside
 * page when it has loaded. failed() and close() undo all of this and raise the generation, and
 * rebuild() turns the state into widget visibility.
 */
#include "library/article_player.h"

#include "backend/api_exception.h"
#include "backend/service_origin.h"
#include "engine/runtime/async.h"
#include "engine/ui/buttons.h"
#include "engine/ui/flex.h"
#include "engine/ui/progress_indicator.h"
#include "engine/ui/text.h"
#include "engine/ui/text_scaler.h"
#include "library/article_player_document.h"
#include "library/article_video_navigation.h"
#include "library/article_video_viewport.h"
#include "platform/service.h"
#include "platform/web_page.h"
#include "scopes/usage_scope.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

namespace veltram {
namespace {

using engine::Icons;

// Shown when a failure brings no text of its own, such as a timeout or a page error. The message
// of an ApiException takes its place.
const QString defaultFailure =
    QStringLiteral("Не удалось открыть видео. Проверьте подключение и попробуйте ещё раз");

// The title the hosted page must carry at the moment our document is written into it;
// installPrivateDocument() compares it inside the page.
const QString protectedTitle = QStringLiteral("veltram-protected-player");

QString jsString(const QString& text) {
    // A JSON string is a script string literal; U+2028 and U+2029 are escaped by Qt too.
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    // The text is wrapped in a one-element array, so the first and last bytes are the brackets:
    // a"b is serialized as ["a\"b"] and comes back as "a\"b", with its quotes.
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

bool isNumber(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

// A strict type test: toBool() alone would also turn a non-zero number or a string such as "yes"
// into true.
bool isBool(const QVariant& value) {
    return value.typeId() == QMetaType::Bool;
}

// Compares the full encoded text, so a different query or fragment makes two addresses differ.
bool sameText(const QUrl& left, const QUrl& right) {
    return left.toString(QUrl::FullyEncoded) == right.toString(QUrl::FullyEncoded);
}

} // namespace

// The order decides: a token makes the playback hosted whatever its address is, and an address
// that no test recognizes is shown as an outside page.
PlaybackPage playbackPage(const ArticlePlayback& playback) {
    if (playback.sessionToken())
        return PlaybackPage::hosted;
    if (isStorageVideo(playback.playerUrl()))
        return PlaybackPage::own;
    // A throw from libraryIntroVideo() does not fail the playback. The address then cannot be the
    // introduction, and the result is outside.
    try {
        if (playback.playerUrl() == libraryIntroVideo())
            return PlaybackPage::own;
    } catch (const ApiException&) { // an origin without https has no introduction
    }
    return PlaybackPage::outside;
}

bool playbackNavigationAllowed(const ArticlePlayback& playback, const QUrl& url,
                               bool givenDocument) {
    const QUrl& player = playback.playerUrl();
    switch (playbackPage(playback)) {
    case PlaybackPage::hosted:
        // The whole address has to match, query included, because the request for it carries the
        // token.
        return sameText(url, player);
    case PlaybackPage::own:
        return url.toString() == "about:blank" || (givenDocument && url.scheme() == "data");
    case PlaybackPage::outside:
        return url.scheme() == "https" && url.userInfo().isEmpty() && url.host() == player.host()
               && url.port(443) == player.port(443) && url.path() == player.path();
    }
    return false;
}

// Builds the child widgets once; afterwards rebuild() merely shows, hides and relabels them.
// Widgets created without a parent get one when they are added to a layout, and are destroyed with
// it.
ArticlePlayer::ArticlePlayer(ArticlePlayerOptions options, QWidget* parent)
    : QWidget(parent), m_options(std::move(options)) {
    setObjectName("articlePlayer");
    // createView() compares this origin with that of a hosted page, so it is filled in before
    // anything can open.
    if (m_options.serviceOrigin.isEmpty())
        m_options.serviceOrigin = serviceOrigin();
    m_timeout.setSingleShot(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    m_errorText = new engine::Text();
    m_errorText->setObjectName("videoError");
    auto* retry = new engine::OutlinedButton(Icons::refresh, "Повторить", [this] { open(); });
    retry->setObjectName("videoRetry");
    m_errorBox =
        new engine::Column({m_errorText, retry}, {.spacing = 8, .align = engine::Align::start});
    layout->addWidget(m_errorBox);

    auto* progress = new engine::LinearProgressIndicator();
    progress->setAccessibleName("Открываем видео");
    progress->setObjectName("videoProgress");
    m_progress = progress;
    layout->addWidget(m_progress);

    m_viewSlot = new QWidget;
    auto* slotLayout = new QVBoxLayout(m_viewSlot);
    slotLayout->setContentsMargins(0, 0, 0, 0);
    slotLayout->setSpacing(0);
    layout->addWidget(m_viewSlot);

    auto* fullscreen =
        new engine::TextButton(Icons::fullscreen, "Во весь экран", [this] { setFullscreen(true); });
    fullscreen->setObjectName("videoFullscreen");
    m_fullscreenButton = fullscreen;
    layout->addWidget(m_fullscreenButton, 0, Qt::AlignLeft);

    auto* closeButton = new engine::TextButton(Icons::close, "Закрыть плеер", [this] { close(); });
    closeButton->setObjectName("videoClose");
    auto* external = new engine::TextButton({}, "Открыть в VK Видео", [this] {
        if (m_options.onExternal)
            m_options.onExternal();
    });
    external->setObjectName("videoExternal");
    m_external = external;
    m_closeRow = new engine::Row({closeButton, external}, {.spacing = 8});
    layout->addWidget(m_closeRow, 0, Qt::AlignLeft);

    // The factory is called here once, and setOptions() does not take a new one. It may return
    // null, which is why m_preview is tested before use.
    if (m_options.preview) {
        m_preview = m_options.preview([this] { open(); });
        if (m_preview)
            layout->addWidget(m_preview);
    }
    layout->addStretch();
    // The generation is read when the timer fires. open(), close() and failed() each stop the
    // timer, so a limit set for an earlier opening cannot end a later one.
    connect(&m_timeout, &QTimer::timeout, this, [this] { failed(m_generation); });
    rebuild();
}

// releaseNotes() still writes to the visit, which is held as a plain pointer, so the visit has to
// outlive the player.
ArticlePlayer::~ArticlePlayer() {
    m_timeout.stop();
    releaseNotes();
    dropView();
}

// The address is worked out when intro() is called, not when the loader runs, so an ApiException
// from it reaches the caller of intro() and not opening().
ArticlePlayerOptions::Loader ArticlePlayer::intro() {
    return ready(libraryIntroVideo());
}

// The loader gives the same address at each call, so a retry opens the same video. Having no
// token, such a playback is own or outside, not hosted.
ArticlePlayerOptions::Loader ArticlePlayer::ready(QUrl playerUrl) {
    return [playerUrl = std::move(playerUrl)]() -> Task<ArticlePlayback> {
        co_return ArticlePlayback(playerUrl);
    };
}

// Takes over all options except preview and openingLimit, which stay as constructed. With the same
// account and material a running playback goes on, and the new loader is used at the next open().
void ArticlePlayer::setOptions(ArticlePlayerOptions options) {
    // Compared before the assignments below, which overwrite the old ids.
    const bool other =
        options.accountId != m_options.accountId || options.materialId != m_options.materialId;
    if (options.serviceOrigin.isEmpty())
        options.serviceOrigin = m_options.serviceOrigin;
    m_options.loader = std::move(options.loader);
    m_options.onExternal = std::move(options.onExternal);
    m_options.accountId = options.accountId;
    m_options.materialId = options.materialId;
    m_options.visit = options.visit;
    m_options.chapterText = options.chapterText;
    m_options.serviceOrigin = options.serviceOrigin;
    if (other)
        close();
    else
        rebuild();
}

void ArticlePlayer::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // m_opened is not cleared again, so the automatic opening happens once: hiding and showing the
    // player, or closing it, does not start the video anew.
    if (!m_opened && !m_options.preview) {
        m_opened = true;
        open();
    }
}

// True when the page shown is our own document, which has the script hooks and reports through its
// title. It is false while there is no playback.
bool ArticlePlayer::direct() const {
    return m_playback && playbackPage(*m_playback) != PlaybackPage::outside;
}

void ArticlePlayer::open() {
    m_opened = true;
    // Raised before anything else, so that a coroutine still waiting for an earlier opening stops
    // at its next check: one started as 4 finds 5 and returns.
    const int generation = ++m_generation;
    if (m_options.visit)
        m_options.visit->video.setValue(true);
    m_timeout.stop();
    releaseNotes();
    if (m_options.visit) // the release above ends the previous opening's pause only
        m_options.visit->video.setValue(true);
    dropView();
    m_error.reset();
    // Set together with the cleared playback, so rebuild() shows the progress bar and does not
    // take the player for closed.
    m_loading = true;
    m_playback.reset();
    m_written = false;
    rebuild();
    engine::spawn(opening(generation));
}

// The player can be destroyed or reopened during each wait. After each one, self is therefore
// tested before m_generation, which is a member, and nothing is stored for an outdated opening.
Task<> ArticlePlayer::opening(int generation) {
    const QPointer<ArticlePlayer> self(this);
    try {
        Task<ArticlePlayback> loading = m_options.loader();
        ArticlePlayback playback = co_await loading;
        if (!self || generation != m_generation)
            co_return;
        Task<> engineLoad = platform::service<platform::WebPages>().load();
        co_await engineLoad;
        if (!self || generation != m_generation)
            co_return;
        m_playback = playback;
        // Marks and position need our own script in the page, so an outside page gets no notes
        // even when both ids are set.
        if (!m_options.accountId.isEmpty() && !m_options.materialId.isEmpty() && direct()) {
            ArticleVideoStore store(m_options.accountId, m_options.materialId, playback.mediaUrl());
            Task<std::shared_ptr<ArticleVideoNotes>> notesLoad =
                ArticleVideoNotes::load(std::move(store), m_options.chapterText);
            std::shared_ptr<ArticleVideoNotes> notes = co_await notesLoad;
            if (!self || generation != m_generation) {
                // These notes are not in m_notes yet, so releaseNotes() cannot reach them and they
                // have to be disposed of here.
                notes->dispose();
                co_return;
            }
            // Stored before createView(), which builds the navigation from the notes and asks
            // document() for a page that depends on the notes and the statistics.
            m_notes = std::move(notes);
            UsageAnalytics* analytics = UsageScope::maybeOf(this);
            if (m_options.visit && analytics && analytics->enabled()
                && analytics->extendedEnabled())
                m_stats = new ArticlePlaybackStats(analytics, m_options.materialId, this);
        }
        // The limit starts here, so it covers the loading of the page but not the waits for the
        // loader, the page service or the notes.
        m_timeout.start(m_options.openingLimit);
        createView(generation);
        rebuild();
    } catch (const ApiException& failure) {
        // The exception's own message is shown, and report is false, so this kind of failure is
        // not recorded as a video error. The branch below records it and shows the default text.
        if (self)
            self->failed(generation, failure.message(), false);
    } catch (const Error&) {
        if (self)
            self->failed(generation);
    }
}

// Needs m_playback. The video starts by itself unless the notes hold a position to resume from;
// without notes it starts too. Time reports are switched on exactly when there are notes to
// receive them.
QString ArticlePlayer::document() const {
    std::optional<QString> watch;
    if (m_stats)
        watch = m_stats->handler();
    const bool autoplay = !m_notes || !m_notes->resumeAt();
    return articlePlayerDocument(m_playback->mediaUrl(), autoplay, m_notes != nullptr, watch);
}

void ArticlePlayer::createView(int generation) {
    m_page = platform::service<platform::WebPages>().create();
    const PlaybackPage kind = playbackPage(*m_playback);
    QPointer<ArticlePlayer> self(this);
    // Set before the page is given an address, so the first navigation is already judged by
    // allowed(). The callbacks hold a guarded pointer and the generation, because a page may still
    // report after the player has moved on.
    m_page->setCallbacks({
        .navigation = [self](const QUrl& url) { return self && self->allowed(url); },
        .handler =
            [self, generation](const QString& name, const QVariantList& arguments) {
                if (self)
                    self->handle(generation, name, arguments);
            },
        .loaded =
            [self, generation](const QUrl& url, bool ok) {
                if (self)
                    self->loaded(generation, url, ok);
            },
        .title =
            [self, generation](const QString& title) {
                if (self)
                    self->titled(generation, title);
            },
    });
    QWidget* view = m_page->widget();
    view->setObjectName("videoWebView");
    m_viewport = new ArticleVideoViewport(view, [this] { setFullscreen(false); });
    m_viewSlot->layout()->addWidget(m_viewport);
    // The functions hold a plain this. dropView() deletes the navigation, and the destructor calls
    // it while the player is still whole.
    if (m_notes) {
        m_navigation = new ArticleVideoNavigation(
            m_notes, [this](qint64 second) { return seek(second); },
            [this] { return readSecond(); });
        m_viewSlot->layout()->addWidget(m_navigation);
    }
    switch (kind) {
    case PlaybackPage::own:
        // Has to precede setHtml(), whose content arrives as a data address that allowed() lets
        // through once.
        m_firstOwnLoad = true;
        m_page->setHtml(document());
        break;
    case PlaybackPage::hosted:
        // The token goes to the service alone, and only on this request: the navigation rule
        // refuses every other address, redirects included.
        if (urlOrigin(m_playback->playerUrl()) != m_options.serviceOrigin)
            throw engine::Error("the hosted player is not the service's");
        m_page->load(m_playback->playerUrl(), "Bearer " + m_playback->sessionToken()->toUtf8());
        break;
    case PlaybackPage::outside:
        m_page->load(m_playback->playerUrl());
        break;
    }
}

bool ArticlePlayer::allowed(const QUrl& url) {
    if (!m_playback)
        return false;
    // The exchange comes last in the chain, so about:blank does not use up the permission: the
    // first data address of our own page spends it, and a second one is refused.
    const bool first = m_playback && playbackPage(*m_playback) == PlaybackPage::own
                       && url.scheme() == "data" && std::exchange(m_firstOwnLoad, false);
    return playbackNavigationAllowed(*m_playback, url, first);
}

// The arguments come from script in the page, so their number and types are checked for each name,
// and a message that does not fit is dropped without an answer.
void ArticlePlayer::handle(int generation, const QString& name, const QVariantList& arguments) {
    if (generation != m_generation || !m_playback)
        return;
    if (name == "articleFullscreen") {
        if (arguments.size() != 1 || !isBool(arguments[0]))
            return;
        ++m_fullscreenChange;
        const bool value = arguments[0].toBool();
        // Our own pages are obeyed at once, and so is leaving full screen on any page. Entering it
        // from an outside page waits for the check below.
        if (direct() || !value) {
            setFullscreen(value);
            return;
        }
        // An outside page may only report its own full screen, which is checked. The answer
        // comes later: a report or a switch in between (the page leaving, Esc) makes it stale.
        const QPointer<ArticlePlayer> self(this);
        // Taken after the increment above. If this report made the count 5 and Esc raises it to 6
        // before the answer arrives, the answer for 5 is dropped.
        const int change = m_fullscreenChange;
        runScript("Boolean(document.fullscreenElement)",
                  [self, generation, change](const QVariant& v) {
                      if (self && generation == self->m_generation
                          && change == self->m_fullscreenChange && isBool(v) && v.toBool())
                          self->setFullscreen(true);
                  });
    } else if (name == "articleVideoTime" && m_notes) {
        // In order: position, duration, whether the video has ended, and whether the report was
        // forced and not just the next second.
        if (arguments.size() != 4 || !isNumber(arguments[0]) || !isNumber(arguments[1])
            || !isBool(arguments[2]) || !isBool(arguments[3]))
            return;
        m_notes->report(arguments[0].toDouble(), arguments[1].toDouble(), arguments[2].toBool(),
                        arguments[3].toBool());
    } else if (m_stats && name == m_stats->handler()) {
        if (arguments.size() != 1 || !isBool(arguments[0]))
            return;
        m_stats->report(arguments[0].toBool());
    }
}

// Reports for a hidden player are ignored. A successful load ends the opening for an outside page
// alone; a hosted page gets its document now, and our own pages are finished by titled().
void ArticlePlayer::loaded(int generation, const QUrl& url, bool ok) {
    if (generation != m_generation || !m_playback || !isVisible())
        return;
    if (!ok) {
        failed(generation);
        return;
    }
    switch (playbackPage(*m_playback)) {
    case PlaybackPage::hosted:
        installPrivateDocument(generation, url);
        break;
    case PlaybackPage::outside:
        m_timeout.stop();
        m_loading = false;
        rebuild();
        // A document may finish loading more than once; it reports each change once.
        runScript("if(!window.veltramFullscreenHeard){window.veltramFullscreenHeard=true;"
                  "document.addEventListener('fullscreenchange',function(event){"
                  "if(!event.isTrusted||!window.veltramHost)return;"
                  "window.veltramHost.callHandler('articleFullscreen',"
                  "Boolean(document.fullscreenElement));});}true");
        break;
    case PlaybackPage::own:
        break;
    }
}

// An outside page's titles are its own affair, hence the direct() test. An error title ends the
// playback at any time, while a ready title counts only during loading.
void ArticlePlayer::titled(int generation, const QString& title) {
    if (generation != m_generation || !direct() || !isVisible())
        return;
    if (title == "video-error") {
        failed(generation);
    } else if (title == "video-ready" && m_loading) {
        m_timeout.stop();
        m_loading = false;
        rebuild();
    }
}

void ArticlePlayer::installPrivateDocument(int generation, const QUrl& url) {
    if (m_written || !sameText(url, m_playback->playerUrl()))
        return;
    // Writing the document can bring another load report, which must not write it again. open()
    // clears the flag for the next opening.
    m_written = true;
    // Address and title are checked inside the page, in the same script that writes, because the
    // page may have changed since its load was reported. jsString() keeps the quotes and line
    // breaks of the document intact.
    const QString script = "(function(address,text){if(location.href!==address||document.title!=="
                           + jsString(protectedTitle)
                           + ")return false;document.open();document.write(text);"
                             "document.close();return true;})("
                           + jsString(m_playback->playerUrl().toString(QUrl::FullyEncoded)) + ","
                           + jsString(document()) + ")";
    const QPointer<ArticlePlayer> self(this);
    // Any answer but true, an invalid value included, fails the opening. failed() ignores it if
    // the generation has changed.
    runScript(script, [self, generation](const QVariant& answer) {
        if (self && !(isBool(answer) && answer.toBool()))
            self->failed(generation);
    });
}

// Expands or restores the viewport and then tells the page. The count rises even without a
// viewport, which makes a pending check in handle() stale.
void ArticlePlayer::setFullscreen(bool value) {
    ++m_fullscreenChange;
    if (!m_viewport)
        return;
    m_viewport->setExpanded(value);
    // Our page updates its button through its hook. An outside page is only asked to leave: its
    // fullscreenchange then reports false and leads back here, where the second script finds no
    // full-screen element and the exchange ends.
    if (direct())
        runScript(QString("if (window.articleFullscreenChanged) window.articleFullscreenChanged(")
                  + (value ? "true" : "false") + ")");
    else if (!value)
        runScript("if (document.fullscreenElement) document.exitFullscreen()");
}

void ArticlePlayer::runScript(const QString& script, std::function<void(const QVariant&)> done) {
    // Without a page the callback runs at once with an invalid value, so a coroutine waiting in
    // evaluate() goes on instead of hanging.
    if (!m_page) {
        if (done)
            done({});
        return;
    }
    m_page->runScript(script, [done = std::move(done)](const QVariant& value) {
        if (done)
            done(value);
    });
}

// Turns the callback into a task. The callback holds its own copy of the completer, since the
// local one is gone when the page answers.
Task<QVariant> ArticlePlayer::evaluate(const QString& script) {
    const Completer<QVariant> answer;
    runScript(script, [answer](const QVariant& value) { answer.complete(value); });
    return answer.task();
}

Task<bool> ArticlePlayer::seek(qint64 second) {
    const int generation = m_generation;
    const QPointer<ArticlePlayer> self(this);
    // The page checks the range itself. Where articleSeek is not defined the expression is false,
    // so the seek is refused without a script error.
    Task<QVariant> seeking = evaluate("Boolean(window.articleSeek && window.articleSeek("
                                      + QString::number(second) + "))");
    const QVariant answer = co_await seeking;
    if (!self || generation != m_generation || !isVisible() || !isBool(answer) || !answer.toBool())
        co_return false;
    scrollToViewport();
    co_return true;
}

// Uses nothing but the answer after the wait, so it needs no check of the player or its
// generation. A position of 83.9 gives 83; an answer that is no finite number gives no value, as
// it could not be converted to an integer.
Task<std::optional<qint64>> ArticlePlayer::readSecond() {
    Task<QVariant> reading = evaluate("Math.floor(document.getElementById('movie').currentTime)");
    const QVariant answer = co_await reading;
    if (!isNumber(answer) || !std::isfinite(answer.toDouble()))
        co_return std::nullopt;
    co_return qint64(std::floor(answer.toDouble()));
}

void ArticlePlayer::scrollToViewport() {
    if (!m_viewport)
        return;
    QScrollArea* area = nullptr;
    // Finds the nearest scroll area among the ancestors; without one there is nothing to scroll.
    for (QWidget* up = parentWidget(); up && !area; up = up->parentWidget())
        area = qobject_cast<QScrollArea*>(up);
    if (!area || !area->widget())
        return;
    const int top = m_viewport->mapTo(area->widget(), QPoint()).y();
    // Leaves a margin of 8% of the visible height above the video: with the video at 1000 and a
    // height of 600 the target is 1000 - 48 = 952.
    const int target = top - int(0.08 * area->viewport()->height());
    QScrollBar* bar = area->verticalScrollBar();
    if (engine::reducedAnimations()) {
        bar->setValue(target);
        return;
    }
    auto* animation = new QPropertyAnimation(bar, "value", bar);
    animation->setDuration(220);
    // Limited to the bar's range, so the movement does not reach the end of the bar before the
    // animation is over. The bar is the animation's parent, so neither outlives its use.
    animation->setEndValue(qBound(bar->minimum(), target, bar->maximum()));
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// Ends an opening or a running playback with an error. The first report wins: it raises the
// generation, so a timeout or title that follows for the same opening is dropped.
void ArticlePlayer::failed(int generation, std::optional<QString> message, bool report) {
    if (generation != m_generation)
        return;
    if (report && m_options.visit)
        if (UsageAnalytics* analytics = UsageScope::maybeOf(this))
            analytics->recordError("video");
    m_timeout.stop();
    releaseNotes();
    dropView();
    ++m_generation;
    m_error = message.value_or(defaultFailure);
    m_loading = false;
    m_playback.reset();
    rebuild();
}

// Used by open(), failed(), close() and the destructor, and may run twice in a row because the
// pointers are cleared. The statistics are disposed of at once, as deleteLater() leaves the object
// alive until the event loop runs.
void ArticlePlayer::releaseNotes() {
    if (m_options.visit)
        m_options.visit->video.setValue(false);
    if (m_stats) {
        m_stats->dispose();
        m_stats->deleteLater();
    }
    m_stats = nullptr;
    if (m_notes)
        m_notes->dispose();
    m_notes.reset();
}

void ArticlePlayer::dropView() {
    delete m_navigation.data();
    // A failure may come from one of the page's own signals, so the view and its viewport go once
    // the event loop is back; the window leaves full screen at once.
    if (ArticleVideoViewport* viewport = std::exchange(m_viewport, nullptr)) {
        viewport->setExpanded(false);
        viewport->hide();
        viewport->deleteLater();
    }
    m_page.reset();
}

// The same teardown as in failed(), but with no error left behind, which rebuild() takes as
// closed. The new generation also stops an opening that is still waiting.
void ArticlePlayer::close() {
    m_timeout.stop();
    releaseNotes();
    dropView();
    ++m_generation;
    m_playback.reset();
    m_error.reset();
    m_loading = false;
    rebuild();
}

void ArticlePlayer::rebuild() {
    const bool closed = !m_playback && !m_error && !m_loading;
    m_errorBox->setVisible(m_error.has_value());
    if (m_error)
        m_errorText->setText(*m_error);
    m_progress->setVisible(m_loading);
    // Visible as soon as there is a playback, even during loading, since loaded() and titled()
    // ignore reports while the player is not visible.
    m_viewSlot->setVisible(m_playback.has_value());
    // For outside pages alone: our own document has a full-screen button among its controls.
    m_fullscreenButton->setVisible(m_playback && !direct() && !m_loading);
    // Offered only with a preview, because without one a closed player would show nothing to open
    // it again.
    m_closeRow->setVisible(m_options.preview && !closed);
    m_external->setVisible(bool(m_options.onExternal));
    if (m_preview)
        m_preview->setVisible(closed);
}

} // namespace veltram

#pragma once

#include "library/article_engagement.h"
#include "library/article_playback.h"
#include "library/article_video_navigation.h"
#include "library/article_video_notes.h"
#include "library/article_video_viewport.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <functional>

namespace veltram {

namespace platform {
class WebPage;
}
namespace engine {
class Text;
}

/// What a player shows and for whom.
struct ArticlePlayerOptions {
    using Loader = std::function<Task<ArticlePlayback>()>;

    Loader loader;
    /// Shown while the player is closed, given the action that opens it; without one the player
    /// opens as soon as it is shown.
    std::function<QWidget*(std::function<void()> open)> preview;
    /// The action of "Открыть в VK Видео".
    std::function<void()> onExternal;
    /// With both, a direct playback keeps its marks and position.
    QString accountId;
    QString materialId;
    /// Only for library materials: the player pauses its reading time and reports playbacks.
    ArticleVisit* visit = nullptr;
    /// The material's text, which names the chapters.
    QString chapterText;
    /// The only origin that is given the playback's token.
    QString serviceOrigin;
    std::chrono::milliseconds openingLimit = std::chrono::seconds(30);
};

/// How a playback is shown.
enum class PlaybackPage {
    /// Our page in a blank document, for a file.
    own,
    /// The service's player page, fetched with the token, with our page written into it.
    hosted,
    /// An outside player page as it is.
    outside,
};

PlaybackPage playbackPage(const ArticlePlayback& playback);

/// Whether the main frame of a playback's page may go to `url`: the hosted page only to its own
/// address, our page only to the blank page (and `givenDocument`, the data address that the page
/// written into the view arrives as), an outside page only within its own path.
bool playbackNavigationAllowed(const ArticlePlayback& playback, const QUrl& url,
                               bool givenDocument = false);

/// The video area of a material or of the library's introduction: the playback that its loader
/// gives, in the embedded browser, with its chapters, marks, resume position and full screen.
/// Each opening has a generation; whatever an earlier one still delivers is ignored.
class ArticlePlayer : public QWidget {
public:
    explicit ArticlePlayer(ArticlePlayerOptions options, QWidget* parent = nullptr);
    ~ArticlePlayer() override;

    /// The library's introduction video, without a token.
    static ArticlePlayerOptions::Loader intro();
    /// A playback known beforehand, such as an outside player's page, without a token.
    static ArticlePlayerOptions::Loader ready(QUrl playerUrl);

    /// A new configuration; another account or material closes the player.
    void setOptions(ArticlePlayerOptions options);

    void open();
    void close();

    Task<bool> seek(qint64 second);
    Task<std::optional<qint64>> readSecond();
    void setFullscreen(bool value);

    bool loading() const { return m_loading; }
    const std::optional<ArticlePlayback>& playback() const { return m_playback; }
    const std::optional<QString>& error() const { return m_error; }
    int generation() const { return m_generation; }
    ArticleVideoViewport* viewport() const { return m_viewport; }
    ArticleVideoNavigation* navigation() const { return m_navigation; }
    const std::shared_ptr<ArticleVideoNotes>& notes() const { return m_notes; }
    platform::WebPage* page() const { return m_page.get(); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    Task<> opening(int generation);
    void failed(int generation, std::optional<QString> message = {}, bool report = true);
    void releaseNotes();
    void dropView();
    void createView(int generation);
    void handle(int generation, const QString& name, const QVariantList& arguments);
    void loaded(int generation, const QUrl& url, bool ok);
    void titled(int generation, const QString& title);
    void installPrivateDocument(int generation, const QUrl& url);
    bool allowed(const QUrl& url);
    bool direct() const;
    QString document() const;
    void runScript(const QString& script, std::function<void(const QVariant&)> done = {});
    Task<QVariant> evaluate(const QString& script);
    void rebuild();
    void scrollToViewport();

    ArticlePlayerOptions m_options;
    std::optional<ArticlePlayback> m_playback;
    std::optional<QString> m_error;
    bool m_loading = false;
    bool m_written = false;
    bool m_firstOwnLoad = false;
    bool m_opened = false;
    int m_generation = 0;
    /// Counts full-screen reports and switches, so that a late check of an older one is dropped.
    int m_fullscreenChange = 0;
    QTimer m_timeout;
    std::unique_ptr<platform::WebPage> m_page;
    std::shared_ptr<ArticleVideoNotes> m_notes;
    QPointer<ArticlePlaybackStats> m_stats;

    QWidget* m_errorBox;
    engine::Text* m_errorText;
    QWidget* m_progress;
    QWidget* m_viewSlot;
    QPointer<ArticleVideoViewport> m_viewport;
    QPointer<ArticleVideoNavigation> m_navigation;
    QWidget* m_fullscreenButton;
    QWidget* m_closeRow;
    QWidget* m_external;
    QPointer<QWidget> m_preview;
};

} // namespace veltram

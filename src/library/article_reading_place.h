#pragma once

#include "engine/runtime/notifier.h"
#include "engine/ui/flex.h"
#include "library/article_engagement.h"
#include "library/library_catalog.h"
#include "library/reading_text.h"
#include "platform/timers.h"

#include <QPointer>

class QLineEdit;

namespace veltram {

namespace engine {
class AppBar;
class IconButton;
class ScrollView;
class SingleChild;
class Text;
} // namespace engine

/// The reader of one library material: its bar with search, marks, bookmark and a menu, over the
/// text with the note and glossary buttons and the related materials. It records the visit,
/// restores the reading position once (only without a mark or search matches, and only before
/// the user scrolls) and saves it 400 ms after scrolling stops and on leaving.
class ArticleReadingPlace : public engine::Column {
public:
    static constexpr std::chrono::milliseconds savePause{400};
    /// Below this window width, times the text scale, the bar shows no title.
    static constexpr int narrowWidth = 363;
    /// The widest the reading page gets.
    static constexpr int pageWidth = 760;

    struct Options {
        ReadingPlaceStore store;
        /// Owned by the screen; must outlive the reader.
        ArticleVisit* visit = nullptr;
        QString id;
        QString body;
        /// Searched for at opening; empty for none.
        QString query;
        std::shared_ptr<const Json> wordDocument;
        QList<CatalogMaterial> related;
        std::function<void(const CatalogMaterial&)> onRelated;
        /// The place to open at.
        std::optional<ReadingMark> mark;
        /// Loads the material again: the menu's "Обновить".
        std::function<void()> reload;
        /// The text prepared beforehand; made here when none.
        std::shared_ptr<ReadingText> reading;
        /// The bar's way back, owned by the reader.
        QWidget* leading = nullptr;
        /// What the page shows over the text (video, title, cover), owned by the reader.
        QWidget* heading = nullptr;
    };

    explicit ArticleReadingPlace(Options options, QWidget* parent = nullptr);
    ~ArticleReadingPlace() override;

    /// The page's scroll area.
    QScrollArea* scrollArea() const;
    /// The article's plain text, from which video chapters are taken.
    QString chapterText() const { return m_reading->index().text(); }
    const ReadingText& reading() const { return *m_reading; }

    bool bookmarked() const { return m_bookmarked; }
    bool searching() const { return m_searching; }
    const QList<ArticleMatch>& matches() const { return m_matches; }
    qsizetype current() const { return m_current; }
    /// The fraction scrolled by the user and not yet known to be saved.
    std::optional<double> pendingFraction() const { return m_pending; }
    /// True while the reader lives; the marks sheet closes when it turns false.
    const std::shared_ptr<engine::ValueNotifier<bool>>& alive() const { return m_alive; }

    /// The visit has been recorded and its answer applied.
    Task<> visited() const { return m_visited.task(); }

    void openSearch();
    void closeSearch();
    void find(const QString& text);
    void move(int step);
    /// Opens the marks sheet; in writing mode with `compose`.
    void openMarks(bool compose = false);
    void openGlossary();
    /// Jumps to a mark of this material.
    void jump(const ReadingMark& mark);

private:
    Task<> visit();
    Task<> toggle();
    Task<> marks(bool compose);
    void onScroll();
    void save();
    void reveal();
    void refresh();
    void showMenu();
    engine::AppBar* normalBar();
    engine::AppBar* searchBar();
    QWidget* body();

    Options m_options;
    std::shared_ptr<ReadingText> m_reading;
    std::shared_ptr<engine::ValueNotifier<bool>> m_alive;
    engine::ScrollView* m_scroll = nullptr;
    engine::AppBar* m_normalBar = nullptr;
    engine::AppBar* m_searchBar = nullptr;
    engine::Text* m_title = nullptr;
    engine::IconButton* m_bookmark = nullptr;
    engine::IconButton* m_previous = nullptr;
    engine::IconButton* m_next = nullptr;
    engine::Text* m_counter = nullptr;
    QLineEdit* m_query = nullptr;
    bool m_bookmarked = false;
    bool m_toggling = false;
    bool m_restoring = false;
    bool m_searching = false;
    bool m_autofocus = false;
    QList<ArticleMatch> m_matches;
    qsizetype m_current = 0;
    platform::SingleShotTimer m_saveTimer{[this] { save(); }};
    std::optional<double> m_pending;
    engine::Completer<> m_visited;
};

} // namespace veltram

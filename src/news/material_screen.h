#pragma once

#include "backend/app_backend.h"
#include "engine/runtime/serial_queue.h"
#include "engine/ui/flex.h"
#include "engine/ui/lifecycle.h"
#include "library/library_reader_page.h"
#include "news/news_records.h"
#include "news/public_news_cache.h"

#include <QPointer>

namespace veltram {

class NewsReader;
class NewsVisit;

/// The reading page of one news publication or one library material. A publication is read
/// without an account and kept for offline reading; a library material needs a signed-in
/// account and is never kept here.
class MaterialScreen : public engine::Column {
    Q_OBJECT

public:
    struct Options {
        QString id;
        bool library = false;
        /// Publications only.
        PublicNewsCache* newsCache = nullptr;
        /// Opened from a feed that is itself shown from its saved copy.
        bool savedFeed = false;
        /// The feed's cards the publication came from; empty when opened by a link.
        std::vector<NewsItem> feedItems;
        /// The ids of the list tapped, in its shown order.
        QStringList visibleIds;
        /// The library's catalog, to find related materials.
        QList<CatalogMaterial> materials;
        std::optional<ReadingMark> mark;
        QString query;
    };

    static constexpr auto unavailable = "Новость больше недоступна";
    static constexpr auto notSaved = "Полный текст не сохранён на устройстве. Подключитесь к "
                                     "интернету, чтобы открыть новость";
    static constexpr auto accountChanged = "Аккаунт изменился — откройте материал заново";
    static constexpr auto sessionRenewed = "Вход в аккаунт обновился — откройте материал заново";

    MaterialScreen(AppBackend& backend, Options options);
    ~MaterialScreen() override;

    const QString& id() const { return m_options.id; }
    const Options& options() const { return m_options; }
    bool library() const { return m_options.library; }

    /// The record shown, or none while loading or after a failure.
    const std::optional<MaterialRecord>& material() const { return m_material; }
    const std::optional<QString>& failure() const { return m_failure; }
    /// Set while the text shown came from the saved copy.
    const std::optional<Instant>& savedAt() const { return m_savedAt; }
    /// The publications the page turns through.
    const std::vector<NewsItem>& feed() const { return m_index ? *m_index : m_options.feedItems; }
    /// The ids the reader turns through, in order.
    QStringList turnIds() const;
    NewsVisit* visit() const { return m_visit.get(); }
    /// The article reader (an `ArticleReadingPlace`) of the library material shown, while there
    /// is one.
    QWidget* reader() const { return m_reader; }

    /// Reads the material again: the refresh and retry action.
    void load();
    /// Opens another publication of the same feed, over this page or in its place.
    void openPublic(const QString& id, bool replace = false);
    /// Opens a related library material over this page.
    void openRelated(const CatalogMaterial& material);
    /// A link in a news text: a destination inside the application or a page in the browser.
    void openNewsLink(const QString& url);

private:
    Task<> read(int generation);
    Task<> readNews(int generation);
    Task<> readLibrary(int generation);
    Task<bool> displaySavedText(int generation);
    Task<> fetchIndex();
    void deny(const QString& failure);
    void refreshFeedback();
    void sessionChanged();
    void lifecycleChanged(engine::LifecycleState state);
    bool current(int generation) const { return generation == m_generation; }
    Task<> copyText(QString text);
    Task<> showRelated(CatalogMaterial material);

    void rebuild();
    QWidget* page();
    QWidget* newsPage();
    QWidget* libraryPage();
    /// The blocks over the text: saved line, video, metadata, title, summary and cover.
    QWidget* header(bool news, const QString& chapterText = {});
    QWidget* newsBelow();

    AppBackend* m_backend;
    Options m_options;
    std::optional<MaterialRecord> m_material;
    std::optional<Instant> m_savedAt;
    std::optional<QString> m_failure;
    int m_generation = 0;
    engine::SerialQueue m_reads;
    std::shared_ptr<NewsVisit> m_visit;
    QString m_visitScope;
    std::optional<std::vector<NewsItem>> m_index;
    int m_sessionVersion = 0;
    std::optional<QString> m_accountId;
    bool m_openingRelated = false;
    bool m_firstRead = true;
    std::optional<ReadingMark> m_readerMark;
    QString m_readerQuery;
    /// The library text read last, laid out for the reader that the next build makes.
    std::optional<PreparedLibraryReader> m_reading;
    ArticleVisit m_articleVisit;
    QPointer<QWidget> m_reader;
    /// The window was hidden or paused since it was last in front.
    bool m_away = false;
    QWidget* m_content = nullptr;
};

} // namespace veltram

#pragma once

#include "library/library_catalog.h"

#include <memory>

namespace veltram {

/// A place in the library handed to its page after a sign-in: the material to reopen, the query
/// to restore and the all-topics choice. Pages tell selections apart by the object, so one is
/// handed over as a shared pointer and never changed.
struct LibrarySelection {
    QString materialId;
    QString query;
    bool allTopics = false;
};

using LibrarySelectionHandle = std::shared_ptr<const LibrarySelection>;

/// The search notes of a failed full-text search and of a query of the wrong length.
extern const QString librarySearchLengthNote;

/// A section of the published view with its materials in display order.
struct PublishedSection {
    LibrarySection section;
    QList<CatalogMaterial> materials;
};

/// What the library's catalog screen shows and does, without its widgets. The catalog is read
/// from the service at every start, account change, refresh and retry; nothing is kept of it.
class LibraryCatalogState : public engine::ChangeNotifier {
    Q_OBJECT

public:
    /// Starts the first load at once. A selection counts only while signed in.
    LibraryCatalogState(AppBackend& backend, LibrarySelectionHandle selection, bool active);
    ~LibraryCatalogState() override;

    AppBackend& backend() const { return m_backend; }

    const QString& fieldText() const { return m_fieldText; }
    const QString& query() const { return m_query; }
    bool searching() const { return !m_query.isEmpty(); }
    const QList<CatalogMaterial>& materials() const { return m_materials; }
    const QList<LibrarySection>& sections() const { return m_sections; }
    bool loading() const { return m_loading; }
    /// A refresh reads the catalog again while the one on screen stays.
    bool refreshing() const { return m_refreshing; }
    const std::optional<QString>& loadError() const { return m_loadError; }
    /// The chosen flag, or a failed load, which leaves nothing to publish.
    bool allTopics() const { return m_allTopics || m_loadError.has_value(); }
    bool ready() const { return !m_loading && !m_loadError; }
    const std::optional<QString>& pendingMaterial() const { return m_pending; }
    bool searchRunning() const { return m_searchRunning; }
    const std::optional<QString>& searchNote() const { return m_searchNote; }
    const std::optional<QList<LibrarySearchMatch>>& textMatches() const { return m_textMatches; }
    int shelfRevision() const { return m_shelfRevision; }
    int loadGeneration() const { return m_loadGeneration; }
    bool signedIn() const { return m_backend.login().has_value(); }
    bool active() const { return m_active; }

    /// Reads the catalog again; a result of an earlier load is dropped.
    Task<> load();
    /// The refresh button: a load when no catalog is shown. A shown catalog, the query and the
    /// chosen view stay while the new one is read and when reading it fails, which
    /// `onRefreshFailed` is told with the failure's message.
    Task<> refresh();
    /// The text of the search field changed.
    void filter(const QString& text);
    /// Asks the service to search inside the texts, when signed in and the query fits.
    Task<> searchArticles();
    void setAllTopics(bool allTopics);
    /// Empties the query and the field and leaves the all-topics view.
    void resetFilters();
    /// A selection is reopened only while the library is on screen.
    void setActive(bool active);
    /// Makes the reading shelf read its places again.
    void raiseShelfRevision();

    /// Takes the pending material: the one to open, or none. `unavailable` is set when it was
    /// pending but the catalog does not hold it.
    std::optional<CatalogMaterial> takePendingMaterial(bool& unavailable);

    /// Whether the full-text search found the query inside this material's text.
    bool matchedInText(const QString& id) const;
    /// The materials found: those the service named, then the local matches.
    QList<CatalogMaterial> results() const;
    /// The sections with materials, each sorted by topic and title.
    QList<PublishedSection> publishedSections() const;
    /// The sections of the all-topics plan.
    QList<LibrarySection> planSections() const;
    /// The topics a plan section shows.
    QStringList shownTopics(const LibrarySection& section) const;
    /// The section's title and the topic match the query, and no material covers that topic.
    bool topicMatches(const LibrarySection& section, const QString& topic) const;
    /// Whether the empty card is shown, and its text.
    bool showsEmpty() const;
    QString emptyText() const;

    /// Told after a successful load that left a material pending.
    std::function<void()> onPendingReady;
    std::function<void(const QString& message)> onRefreshFailed;

private:
    void accountChanged();
    Task<> reread();
    /// Shows the catalog just read.
    void apply(LibraryContents contents);
    void resetSearch();
    void remember();
    void changed() { notifyListeners(); }

    AppBackend& m_backend;
    bool m_active;
    QString m_fieldText;
    QList<CatalogMaterial> m_materials;
    QList<LibrarySection> m_sections;
    QString m_query;
    bool m_loading = true;
    bool m_refreshing = false;
    std::optional<QString> m_loadError;
    bool m_allTopics = false;
    std::optional<QString> m_pending;
    int m_loadGeneration = 0;
    int m_searchGeneration = 0;
    bool m_searchRunning = false;
    std::optional<QString> m_searchNote;
    std::optional<QList<LibrarySearchMatch>> m_textMatches;
    int m_shelfRevision = 0;
    QString m_recordScope;
    std::optional<QString> m_login;
    std::optional<QString> m_accountId;
};

} // namespace veltram

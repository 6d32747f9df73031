#pragma once

#include "engine/ui/flex.h"
#include "library/library_catalog_state.h"
#include "library/reading_places.h"

#include <QSet>

namespace veltram::engine {
class TextField;
}

namespace veltram {

/// What the catalog hands over to open a material.
struct LibraryMaterialRequest {
    CatalogMaterial material;
    /// The catalog's materials, for the related ones.
    QList<CatalogMaterial> materials;
    std::optional<ReadingMark> mark;
    /// Set when the full-text search found it inside the material's text.
    QString query;
};

/// Opens a material over `context` and finishes when the user has left it.
using LibraryMaterialOpener = std::function<Task<>(QWidget* context, LibraryMaterialRequest)>;

/// The body of the library section: the catalog by published sections or by the whole outline,
/// the local and full-text search, the reading shelf and the glossary's way in.
class LibraryCatalog : public engine::Column {
    Q_OBJECT

public:
    struct Options {
        AppBackend& backend;
        LibrarySelectionHandle selection;
        bool active = true;
        LibraryMaterialOpener open;
        /// Opens the glossary; the chip "Словарь" is offered only with one.
        std::function<void(LibraryCatalog*)> glossary;
    };

    explicit LibraryCatalog(Options options);

    LibraryCatalogState& state() { return *m_state; }
    void setActive(bool active);
    /// The glossary's way back: searches the catalog for a term.
    void searchTerm(const QString& term);
    /// Opens a material from a row, a result, the shelf or a selection.
    Task<> open(CatalogMaterial material, std::optional<ReadingMark> mark);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void scheduleRebuild();
    void resumeSelection();
    void searchArticles();
    void updateShelf();
    void buildChips();
    QWidget* buildSearchControls();
    QWidget* buildResults();
    QWidget* buildPublished();
    QWidget* buildEmpty();
    QWidget* buildPlan();
    QWidget* resultCard(const CatalogMaterial& material, bool withCover);
    QWidget* materialRow(const CatalogMaterial& material);
    QWidget* planSection(const LibrarySection& section);

    LibraryMaterialOpener m_open;
    std::function<void(LibraryCatalog*)> m_glossary;
    LibraryCatalogState* m_state;
    QWidget* m_heading = nullptr;
    engine::TextField* m_search = nullptr;
    engine::Wrap* m_chips = nullptr;
    engine::Column* m_upper = nullptr;
    engine::Column* m_shelfSlot = nullptr;
    engine::Column* m_lower = nullptr;
    std::optional<std::pair<QString, int>> m_shelfKey;
    QSet<QString> m_toggledTiles;
    bool m_compact = false;
    bool m_twoColumns = false;
    bool m_rebuildQueued = false;
};

} // namespace veltram

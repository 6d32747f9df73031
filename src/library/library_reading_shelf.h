#pragma once

#include "engine/ui/flex.h"
#include "library/library_catalog.h"
#include "library/reading_places.h"

namespace veltram {

/// A position from 0 to 1 as a whole percentage: never 0 % nor 100 % before the end.
QString readingProgressLabel(double at);

/// The signed-in reader's card on the catalog screen: what to continue, the history, the notes
/// and places, the bookmarks, and a share of them. It reads the places once; the catalog makes a
/// new shelf when they should be read again. Materials that the catalog does not hold are left
/// out everywhere.
class LibraryReadingShelf : public engine::Column {
    Q_OBJECT

public:
    using Open = std::function<void(const CatalogMaterial&, const std::optional<ReadingMark>&)>;

    LibraryReadingShelf(ReadingPlaceStore store, QList<CatalogMaterial> materials, Open onOpen);

    /// The catalog's materials changed, as when its load has finished; the places stay.
    void setMaterials(QList<CatalogMaterial> materials);

    enum class Shelf { history, notes, places };

    /// The lines that the share hands over.
    static std::vector<QString> shareLines(const ReadingPlaces& places,
                                           const QList<CatalogMaterial>& materials);

private:
    Task<> load();
    Task<> clearHistory();
    void rebuild();
    void select(Shelf shelf);
    QWidget* tile(const CatalogMaterial& material, const std::optional<ReadingMark>& mark) const;
    const CatalogMaterial* find(const QString& id) const;

    ReadingPlaceStore m_store;
    QList<CatalogMaterial> m_materials;
    Open m_onOpen;
    std::optional<ReadingPlaces> m_places;
    bool m_failed = false;
    std::optional<Shelf> m_shelf;
    bool m_confirmClear = false;
    bool m_bookmarksOpen = false;
    bool m_narrow = false;
};

} // namespace veltram

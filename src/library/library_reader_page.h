#pragma once

#include "backend/app_backend.h"
#include "library/article_reading_place.h"

namespace veltram {

/// What the article reader of a material needs besides the material and its prepared text.
struct LibraryReaderSetup {
    QString id;
    QString accountId;
    /// The catalog's materials, from which the related ones are found.
    QList<CatalogMaterial> materials;
    std::optional<ReadingMark> mark;
    QString query;
    /// Owned by the screen; must outlive the reader.
    ArticleVisit* visit = nullptr;
    std::function<void(const CatalogMaterial&)> onRelated;
    std::function<void()> reload;
    /// The bar's way back, owned by the reader.
    QWidget* leading = nullptr;
    /// What stands over the text, owned by the reader.
    QWidget* heading = nullptr;
};

/// The text of a material read from the service, indexed and laid out on workers for a width.
Task<std::shared_ptr<ReadingText>> libraryReadingText(const Json& material, int width);
/// The article reader of a material: the page on which every library material is read.
ArticleReadingPlace* libraryReader(const Json& material, std::shared_ptr<ReadingText> reading,
                                   LibraryReaderSetup setup);

} // namespace veltram

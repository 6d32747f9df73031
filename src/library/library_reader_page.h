#pragma once

#include "library/article_reading_place.h"
#include "library/library_catalog.h"
#include "library/reading_places.h"

#include <functional>
#include <memory>
#include <optional>

namespace veltram {

/// The text of a library material as its reader shows it.
struct LibraryMaterialText {
    QString body;
    /// The formatted document, when the record has one.
    std::shared_ptr<const Json> wordDocument;
};

/// What the article reader of a material needs besides its text.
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

/// The article reader of a material whose text is laid out already.
struct PreparedLibraryReader {
    /// The plain text the reader shows, from which a hosted video's chapters come.
    QString text;
    /// Makes the reader, an `ArticleReadingPlace`; called once.
    std::function<QWidget*(LibraryReaderSetup setup)> build;
};

/// The text of a material indexed and laid out on workers for a width.
Task<std::shared_ptr<ReadingText>> libraryReadingText(const LibraryMaterialText& text, int width);
/// The article reader of a material: the page on which every library material is read.
ArticleReadingPlace* libraryReader(const LibraryMaterialText& text,
                                   std::shared_ptr<ReadingText> reading, LibraryReaderSetup setup);
/// Indexes the text and lays it out, on workers, for the reader's page in a screen as wide as
/// `screenWidth`, with the way to make its reader once.
Task<PreparedLibraryReader> prepareLibraryReader(LibraryMaterialText text, int screenWidth);
/// The body of a material read without its reader: its formatted document, else its plain text.
QWidget* libraryArticle(const LibraryMaterialText& text);

} // namespace veltram

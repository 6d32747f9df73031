#pragma once

#include "library/article_reading_place.h"
#include "library/library_views.h"

namespace veltram {

/// The text of a material indexed and laid out on workers for a width.
Task<std::shared_ptr<ReadingText>> libraryReadingText(const LibraryMaterialText& text, int width);
/// The article reader of a material: the page on which every library material is read.
ArticleReadingPlace* libraryReader(const LibraryMaterialText& text,
                                   std::shared_ptr<ReadingText> reading, LibraryReaderSetup setup);
/// The text laid out, with the way to make its reader once.
Task<PreparedLibraryReader> prepareLibraryReader(LibraryMaterialText text, int width);
/// The body of a material read without its reader: its formatted document, else its plain text.
QWidget* libraryArticle(const LibraryMaterialText& text);

} // namespace veltram

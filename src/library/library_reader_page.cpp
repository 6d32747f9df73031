/*
 * Prepares a material's text ahead of time and turns it into a reading widget. Preparation awaits
 * the indexed, laid out text, then packs it with the source text into a function that builds the
 * reader once the caller has the remaining setup. A separate path gives a plain widget without
 * preparation.
 */
#include "library/library_reader_page.h"

#include "engine/ui/text_style.h"
#include "engine/ui/theme.h"
#include "library/library_catalog.h"
#include "library/word_article.h"
#include "widgets/page_layout.h"
#include "widgets/selectable_text.h"

#include <algorithm>

namespace veltram {

Task<std::shared_ptr<ReadingText>> libraryReadingText(const LibraryMaterialText& text, int width) {
    return ReadingText::prepare(text.body, text.wordDocument, width);
}

ArticleReadingPlace* libraryReader(const LibraryMaterialText& text,
                                   std::shared_ptr<ReadingText> reading, LibraryReaderSetup setup) {
    return new ArticleReadingPlace({
        .store = ReadingPlaceStore(setup.accountId),
        .visit = setup.visit,
        .id = setup.id,
        .body = text.body,
        .query = setup.query,
        .wordDocument = text.wordDocument,
        .related = relatedMaterials(setup.id, setup.materials),
        .onRelated = std::move(setup.onRelated),
        .mark = setup.mark,
        .reload = std::move(setup.reload),
        .reading = std::move(reading),
        .leading = setup.leading,
        .heading = setup.heading,
    });
}

Task<PreparedLibraryReader> prepareLibraryReader(LibraryMaterialText text, int screenWidth) {
    const int width = pageContentWidth(screenWidth, ArticleReadingPlace::pageWidth);
    // The reference passed here points at this coroutine's own by-value parameter, which stays
    // alive across the wait. Page widths below 320 are laid out at 320.
    std::shared_ptr<ReadingText> reading = co_await libraryReadingText(text, std::max(width, 320));
    // The plain text must be read before `reading` is moved into the closure below, which leaves
    // the local pointer empty.
    PreparedLibraryReader prepared{.text = reading->index().text()};
    prepared.build = [text = std::move(text),
                      reading = std::move(reading)](LibraryReaderSetup setup) -> QWidget* {
        return libraryReader(text, reading, std::move(setup));
    };
    co_return prepared;
}

QWidget* libraryArticle(const LibraryMaterialText& text) {
    if (text.wordDocument)
        return new WordArticle(text.wordDocument, text.body);
    return new SelectableText(text.body, engine::textTheme().bodyLarge.withHeight(1.7));
}

} // namespace veltram

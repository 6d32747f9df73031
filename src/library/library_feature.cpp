#include "library/library_feature.h"

#include "library/article_reading_place.h"
#include "widgets/page_layout.h"

#include "library/library_reader_page.h"
#include "library/material_video.h"
#include "library/reading_sync_state.h"
#include "platform/service.h"

namespace veltram {

void registerLibrary(ToolRegistry& tools) {
    tools.add({
        .section = AppSection::library,
        .guide = StartGuideEntry{.name = "library",
                                 .title = "Открыть библиотеку",
                                 .subtitle = "Статьи и видео по темам",
                                 .glyph = Glyph::book,
                                 .position = 40},
    });
    platform::installService<LibraryViews>(std::make_shared<LibraryWidgets>());
    addSyncReaderState(std::make_shared<ReadingSyncState>());
    addSyncReaderState(std::make_shared<VideoSyncState>());
}

Task<PreparedLibraryReader> LibraryWidgets::prepareReader(LibraryMaterialText text,
                                                          int screenWidth) {
    const int width = pageContentWidth(screenWidth, ArticleReadingPlace::pageWidth);
    return prepareLibraryReader(std::move(text), std::max(width, 320));
}

QWidget* LibraryWidgets::article(const LibraryMaterialText& text) {
    return libraryArticle(text);
}

QWidget* LibraryWidgets::materialVideo(AppBackend& backend, const MaterialVideo& video,
                                       const LibraryVideoOptions& options) {
    return libraryVideoBlock(backend, video, options);
}

QWidget* LibraryWidgets::publicationVideo(AppBackend& backend, const MaterialVideo& video,
                                          PublicationVideoOptions options) {
    return publicationVideoBlock(backend, video, std::move(options));
}

} // namespace veltram

#pragma once

#include "library/library_views.h"
#include "routes/tool_registry.h"

namespace veltram {

/// The library section in the start guide; installs `LibraryWidgets` as the application's
/// `LibraryViews`.
void registerLibrary(ToolRegistry& tools);

/// The library's own reader, article and video blocks behind `LibraryViews`; a test puts them in
/// with `platform::ScopedService<LibraryViews, LibraryWidgets>`.
class LibraryWidgets final : public LibraryViews {
public:
    Task<PreparedLibraryReader> prepareReader(LibraryMaterialText text, int screenWidth) override;
    QWidget* article(const LibraryMaterialText& text) override;
    QWidget* materialVideo(AppBackend& backend, const MaterialVideo& video,
                           const LibraryVideoOptions& options) override;
    QWidget* publicationVideo(AppBackend& backend, const MaterialVideo& video,
                              PublicationVideoOptions options) override;
};

} // namespace veltram

#pragma once

#include "news/news_views.h"
#include "routes/tool_registry.h"

namespace veltram {

/// The news section has no tool of its own; installs `NewsWidgets` as the application's
/// `NewsViews`.
void registerNews(ToolRegistry& tools);

/// The news's own screens behind `NewsViews`; a test puts them in with
/// `platform::ScopedService<NewsViews, NewsWidgets>`.
class NewsWidgets final : public NewsViews {
public:
    QWidget* libraryMaterial(AppBackend& backend, LibraryMaterialReading reading) override;
};

} // namespace veltram

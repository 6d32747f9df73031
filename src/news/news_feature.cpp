#include "news/news_feature.h"

#include "news/material_screen.h"
#include "platform/service.h"

namespace veltram {

void registerNews(ToolRegistry& /*tools*/) {
    platform::installService<NewsViews>(std::make_shared<NewsWidgets>());
}

QWidget* NewsWidgets::libraryMaterial(AppBackend& backend, LibraryMaterialReading reading) {
    return new MaterialScreen(backend, {.id = std::move(reading.id),
                                        .library = true,
                                        .materials = std::move(reading.materials),
                                        .mark = std::move(reading.mark),
                                        .query = std::move(reading.query)});
}

} // namespace veltram

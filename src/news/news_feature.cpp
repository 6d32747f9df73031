#include "news/news_feature.h"

#include "news/material_screen.h"
#include "news/news_reader.h"
#include "news/news_sync_state.h"
#include "platform/service.h"
#include "sync/sync_journal.h"

namespace veltram {

void registerNews(ToolRegistry& /*tools*/) {
    platform::installService<NewsViews>(std::make_shared<NewsWidgets>());
    addSyncReaderState(std::make_shared<NewsMarksSyncState>());
    addSyncReaderState(std::make_shared<NewsSpotSyncState>());
    // The marks and the reading state may have come from the account.
    addSyncImportHook(QStringLiteral("news"), [](AppBackend& backend) -> Task<> {
        const std::shared_ptr<NewsReader> reader = NewsReader::of(backend);
        co_await reader->reloadAfterImport();
    });
}

QWidget* NewsWidgets::libraryMaterial(AppBackend& backend, LibraryMaterialReading reading) {
    return new MaterialScreen(backend, {.id = std::move(reading.id),
                                        .library = true,
                                        .materials = std::move(reading.materials),
                                        .mark = std::move(reading.mark),
                                        .query = std::move(reading.query)});
}

} // namespace veltram

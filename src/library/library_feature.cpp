/*
 * Registers the library's start-guide entry with the tool registry, then passes two newly created
 * shared states to sync, one for reading and one for videos; each call creates a new pair.
 */
#include "library/library_feature.h"

#include "library/reading_sync_state.h"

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
    addSyncReaderState(std::make_shared<ReadingSyncState>());
    addSyncReaderState(std::make_shared<VideoSyncState>());
}

} // namespace veltram

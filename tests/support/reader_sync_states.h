#pragma once

// The reading state that travels, added as the library and news features add it.

#include "library/reading_sync_state.h"
#include "news/news_sync_state.h"

namespace veltram::test {

inline void addReaderSyncStates() {
    addSyncReaderState(std::make_shared<ReadingSyncState>());
    addSyncReaderState(std::make_shared<VideoSyncState>());
    addSyncReaderState(std::make_shared<NewsMarksSyncState>());
    addSyncReaderState(std::make_shared<NewsSpotSyncState>());
}

} // namespace veltram::test

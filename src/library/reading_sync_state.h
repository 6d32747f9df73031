#pragma once

// The library's reading state and video places as personal sync carries them.

#include "sync/sync_journal.h"

namespace veltram {

/// `ReadingPlaceStore`'s record "veltram.reading.v1.<reader>" as the records "history" (the ids,
/// newest first), "bookmark:<id>" and "note:<key>" (each "1" or the mark's JSON) and
/// "place:<id>" (the position, a decimal from 0 to 1). The device's place stands; two histories
/// join, the device's first, up to `ReadingPlaces::historyLimit`.
using ReadingSyncState = SyncReaderStateOf<struct ReadingRules>;

/// `ArticleVideoStore`'s records "veltram.video.v2.<reader>.<video>" as "video:<video>" (the
/// position in whole seconds) and "cue:<video>:<second>" (each mark, "1"). The device's position
/// stands.
using VideoSyncState = SyncReaderStateOf<struct VideoRules>;

} // namespace veltram

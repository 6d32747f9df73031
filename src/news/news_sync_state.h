#pragma once

// The news marks and reading spots as personal sync carries them.

#include "sync/sync_journal.h"

namespace veltram {

/// `NewsReader`'s record "veltram.news.marks.v1.<reader>" as the records "read:<id>" and
/// "favorite:<id>", each "1".
using NewsMarksSyncState = SyncReaderStateOf<struct NewsMarksRules>;

/// The reading page's records "veltram.news.spot.v1.<reader>.<id>" as "spot:<id>", each the body's
/// hash, ":" and the fraction read, above 0 and below 1. A stored spot of another shape is left
/// out of the records, as the reading page ignores it. The device's spot stands.
using NewsSpotSyncState = SyncReaderStateOf<struct NewsSpotRules>;

} // namespace veltram

/*
 * Merges the device's and the cloud's records key by key in the constructor, using the last agreed
 * fingerprints to tell which side changed. Where one side changed, its version wins; where both
 * did, a reader state may settle it, then an earlier choice of the user, and what remains becomes
 * a conflict. The results are complete once the constructor returns.
 */
#include "sync/sync_merge.h"

#include "engine/runtime/errors.h"
#include "sync/sync_journal.h"
#include "sync/sync_preview.h"

namespace veltram {
namespace {

std::optional<QString> optional(const QString* text) {
    return text ? std::optional<QString>(*text) : std::nullopt;
}

/// A record both sides changed, as the reader state it belongs to settles it.
std::optional<SyncSettled> settledBetween(const QString& key, const QString* device,
                                          const QString* cloud) {
    // No state for the key and a state that declines to settle look the same to the caller: the
    // user decides.
    const auto state = syncReaderStateFor(key);
    return state ? state->settle(key, optional(device), optional(cloud)) : std::nullopt;
}

} // namespace

QString SyncMerge::conflictId(const QString& key, const std::optional<QString>& device,
                              const std::optional<QString>& cloud) {
    // A missing text is written as null, so a deleted record and an empty text get different ids.
    Json triple = Json::array();
    triple.push_back(key);
    triple.push_back(device ? Json(*device) : Json());
    triple.push_back(cloud ? Json(*cloud) : Json());
    return syncFingerprint(encodeJson(triple));
}

SyncMerge::SyncMerge(const SyncBase& base, const SyncRecordMap& device, const SyncRecordMap& cloud,
                     const std::optional<SyncConflictIds>& previousIds,
                     const std::optional<SyncChoices>& choices) {
    // Older names of records that the cloud holds under another key; visiting them would bring the
    // record back twice.
    QSet<QString> aliases;
    for (const auto& journal : syncJournals())
        aliases.unite(journal->renamedOnCloud(base, device, cloud));

    const auto visit = [&](const QString& key) {
        if (aliases.contains(key))
            return;
        const QString* mine = device.find(key);
        const QString* theirs = cloud.find(key);
        const auto known = base.constFind(key);
        const QString* agreed = known == base.constEnd() ? nullptr : &*known;
        // A missing text has no fingerprint, which equals only a missing base.
        const auto unchanged = [&](const QString* text) {
            if (!text || !agreed)
                return !text && !agreed;
            return syncFingerprint(*text) == *agreed;
        };

        const QString* kept = nullptr;
        if ((mine && theirs && *mine == *theirs) || (!mine && !theirs)) {
            kept = mine;
        } else if (unchanged(mine)) {
            // Takes a deletion too: with "A" agreed, "A" here and nothing in the cloud, `kept` is
            // null and the key drops out.
            kept = theirs;
        } else if (unchanged(theirs)) {
            kept = mine;
        } else if (const std::optional<SyncSettled> byState = settledBetween(key, mine, theirs)) {
            if (byState->text)
                m_next.insert(key, *byState->text);
            // Settled without a text means deleted: the key gets neither a record nor a conflict
            // id.
            return;
        } else {
            const QString id = conflictId(key, optional(mine), optional(theirs));
            m_ids.insert(key, id);
            // A choice counts only for the very versions the user saw; if either text changed
            // since, the id differs and the question is asked again.
            const bool settled =
                choices && choices->contains(key) && previousIds && previousIds->value(key) == id;
            if (!settled) {
                m_conflicts.append(syncConflict(key, optional(mine), optional(theirs)));
                return;
            }
            kept = choices->value(key) ? mine : theirs;
        }
        if (kept)
            m_next.insert(key, *kept);
    };

    // This order becomes the order of the merged map. A key known only to the base is gone on both
    // sides and is not visited.
    for (const auto& entry : device)
        visit(entry.first);
    for (const auto& entry : cloud) {
        if (!device.contains(entry.first))
            visit(entry.first);
    }
}

} // namespace veltram

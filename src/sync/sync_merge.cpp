#include "sync/sync_merge.h"

#include "engine/runtime/errors.h"
#include "sync/sync_preview.h"

#include <QSet>

namespace veltram {
namespace {

constexpr qsizetype historyLimit = 50;
const QString measurePrefix = QStringLiteral("measure:");
const QString createdMember = QStringLiteral("\"createdMicros\":");

/// Text to key over the side's measurements that name their creation time; a text under two
/// keys maps to none.
QHash<QString, std::optional<QString>> measurementTexts(const SyncRecordMap& side) {
    QHash<QString, std::optional<QString>> byText;
    for (const auto& [key, text] : side) {
        if (!key.startsWith(measurePrefix) || !text.contains(createdMember))
            continue;
        const auto known = byText.find(text);
        if (known == byText.end())
            byText.insert(text, key);
        else
            *known = std::nullopt;
    }
    return byText;
}

bool holdsIntegerCreation(const QString& text) {
    try {
        const Json value = decodeJson(text);
        return value.is_object() && jsonMember(value, "createdMicros").is_number_integer();
    } catch (const FormatError&) {
        return false;
    }
}

bool deviceWinsBoth(const QString& key) {
    return key.startsWith(u"place:") || key.startsWith(u"video:") || key.startsWith(u"spot:");
}

} // namespace

QString SyncMerge::conflictId(const QString& key, const std::optional<QString>& device,
                              const std::optional<QString>& cloud) {
    Json triple = Json::array();
    triple.push_back(key);
    triple.push_back(device ? Json(*device) : Json());
    triple.push_back(cloud ? Json(*cloud) : Json());
    return syncFingerprint(encodeJson(triple));
}

QSet<QString> SyncMerge::measurementAliases(const SyncBase& base, const SyncRecordMap& device,
                                            const SyncRecordMap& cloud) {
    QSet<QString> aliases;
    const auto deviceTexts = measurementTexts(device);
    if (deviceTexts.isEmpty())
        return aliases;
    const auto cloudTexts = measurementTexts(cloud);
    for (auto entry = deviceTexts.begin(); entry != deviceTexts.end(); ++entry) {
        if (!entry.value())
            continue;
        const auto other = cloudTexts.constFind(entry.key());
        if (other == cloudTexts.constEnd() || !other.value())
            continue;
        const QString& mine = *entry.value();
        const QString& theirs = *other.value();
        if (mine != theirs && !device.contains(theirs) && !cloud.contains(mine)
            && !base.contains(mine) && !base.contains(theirs) && holdsIntegerCreation(entry.key()))
            aliases.insert(mine);
    }
    return aliases;
}

QString SyncMerge::historyUnion(const QString& device, const QString& cloud) {
    const Json mine = decodeJson(device);
    const Json theirs = decodeJson(cloud);
    if (!mine.is_array() || !theirs.is_array())
        throw FormatError(QStringLiteral("История чтения имеет неизвестный формат"));
    Json merged = Json::array();
    for (const Json* list : {&mine, &theirs}) {
        for (const Json& item : *list) {
            if (std::ssize(merged) >= historyLimit)
                break;
            if (std::find(merged.begin(), merged.end(), item) == merged.end())
                merged.push_back(item);
        }
    }
    return encodeJson(merged);
}

SyncMerge::SyncMerge(const SyncBase& base, const SyncRecordMap& device, const SyncRecordMap& cloud,
                     const std::optional<SyncConflictIds>& previousIds,
                     const std::optional<SyncChoices>& choices) {
    const QSet<QString> aliases = measurementAliases(base, device, cloud);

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
            kept = theirs;
        } else if (unchanged(theirs)) {
            kept = mine;
        } else if (key == u"history" && mine && theirs) {
            m_next.insert(key, historyUnion(*mine, *theirs));
            return;
        } else if (deviceWinsBoth(key)) {
            kept = mine;
        } else {
            const auto optional = [](const QString* text) {
                return text ? std::optional<QString>(*text) : std::nullopt;
            };
            const QString id = conflictId(key, optional(mine), optional(theirs));
            m_ids.insert(key, id);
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

    for (const auto& entry : device)
        visit(entry.first);
    for (const auto& entry : cloud) {
        if (!device.contains(entry.first))
            visit(entry.first);
    }
}

} // namespace veltram

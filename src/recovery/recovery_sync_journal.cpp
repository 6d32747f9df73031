#include "recovery/recovery_sync_journal.h"

#include "data/json_members.h"
#include "platform/service.h"

#include <map>

namespace veltram {
namespace {

std::map<QString, RecoveryEntry> decodeAll(const SyncRecordMap& records) {
    return decodeSyncRecords(syncAthleteRefused, [&] {
        std::map<QString, RecoveryEntry> entries;
        for (const auto& [key, text] : records) {
            const Json value = decodeJson(text);
            if (!value.is_object())
                throw FormatError(QString());
            const RecoveryEntry entry = RecoveryEntry::fromJson(value);
            if (key != RecoverySyncJournal::key(entry) || canonicalSyncJson(entry.toJson()) != text)
                throw FormatError(QString());
            entries.insert_or_assign(key, entry);
        }
        return entries;
    });
}

std::optional<RecoveryEntry> entryOf(const std::map<QString, RecoveryEntry>& entries,
                                     const QString& key) {
    const auto found = entries.find(key);
    return found == entries.end() ? std::nullopt : std::optional(found->second);
}

} // namespace

QString RecoverySyncJournal::key(const RecoveryEntry& entry) {
    return QStringLiteral("recovery:")
           + jsonText(jsonMember(entry.toJson(), "date")).value_or(QString());
}

RecoveryJournal& RecoverySyncJournal::journal() const {
    return m_recovery ? *m_recovery : platform::service<RecoveryJournal>();
}

Task<SyncRecordMap> RecoverySyncJournal::read() {
    SyncRecordMap records;
    const RecoveryFolder folder = co_await journal().readAll();
    for (const RecoveryEntry& entry : folder.entries)
        records.insert(key(entry), canonicalSyncJson(entry.toJson()));
    co_return records;
}

void RecoverySyncJournal::validate(const SyncRecordMap& records) const {
    decodeAll(records);
}

Task<> RecoverySyncJournal::apply(SyncRecordMap before, SyncRecordMap after) {
    if (before == after)
        co_return;
    const std::map<QString, RecoveryEntry> previous = decodeAll(before);
    const std::map<QString, RecoveryEntry> next = decodeAll(after);
    for (const QString& key : before.changedIn(after))
        co_await journal().replace(entryOf(previous, key), entryOf(next, key));
}

QString RecoverySyncJournal::label(const QString&) const {
    return QStringLiteral("Самочувствие");
}

SyncPreview RecoverySyncJournal::preview(const QString&, const Json& record) const {
    using namespace sync_format;
    SyncPreview preview;
    preview.fields.append({QStringLiteral("Самочувствие"),
                           asText(jsonMember(record, "wellbeing")) + QStringLiteral(" из 5")});
    if (const Json& sleep = jsonMember(record, "sleepMinutes"); !sleep.is_null())
        preview.fields.append({QStringLiteral("Сон"), asText(sleep) + QStringLiteral(" мин")});
    preview.title = date(jsonMember(record, "date"), true);
    return preview;
}

} // namespace veltram

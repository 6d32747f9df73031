/*
 * Reads, changes and lists text records in the platform's secure store under keys that `storedKey`
 * derives from the caller's key. Writes and removals both go through `change`, which, like
 * `rename`, touches the store under the lock and then reports a personal change.
 * `SyncStorage::replace` compares and writes under the same lock name, while `matching` lists a
 * scope and filters it on a worker.
 */
#include "data/browser_records_native.h"

#include "engine/runtime/async.h"
#include "platform/service.h"

#include <algorithm>
#include <array>

namespace veltram {
namespace {

constexpr auto storageLock = "veltram.web.secure-storage";

/// Records that personal sync carries although they are keyed by account rather than by scope.
constexpr std::array<QStringView, 4> readingStatePrefixes{
    u"veltram.reading.",
    u"veltram.video.v2.",
    u"veltram.news.spot.v1.",
    u"veltram.news.marks.",
};

// Takes the caller's key, not the stored one, which may carry a scope's prefix:
// "veltram.video.v2.a" matches, "veltram.video.v1.a" does not.
bool isReadingState(const QString& key) {
    return std::ranges::any_of(readingStatePrefixes,
                               [&](QStringView prefix) { return key.startsWith(prefix); });
}

platform::SecureStore& store() {
    return platform::service<platform::SecureStore>();
}

// The optional decides, not the text: an empty string is written as a record, and only nullopt
// removes one.
Task<> writeOrRemove(const QString& storedKey, const std::optional<QString>& text) {
    return text ? store().write(storedKey, *text) : store().remove(storedKey);
}

} // namespace

Task<std::optional<QString>> ProfileSecureStorage::read(const QString& key) const {
    return store().read(storedKey(key));
}

Task<> ProfileSecureStorage::write(const QString& key, QString text) const {
    return change(key, std::move(text));
}

Task<> ProfileSecureStorage::remove(const QString& key) const {
    return change(key, std::nullopt);
}

Task<> ProfileSecureStorage::rename(QString key, QString target) const {
    const QString stored = storedKey(key);
    const QString moved = storedKey(target);
    // Worked out before the first co_await, since the storage object may be gone once the
    // coroutine resumes; `m_scoped` must not be read after it.
    const bool personal = m_scoped || isReadingState(key);
    co_await withRecordLock(storageLock, [&] { return store().rename(stored, moved); });
    if (personal)
        recordChanged();
}

QString ProfileSecureStorage::storedKey(const QString& key) const {
    return m_scoped ? browserRecordKey(key) : key;
}

Task<> ProfileSecureStorage::change(QString key, std::optional<QString> text) const {
    const QString stored = storedKey(key);
    const bool personal = m_scoped || isReadingState(key);
    co_await withRecordLock(storageLock, [&] { return writeOrRemove(stored, text); });
    // Reached only when the store's change succeeded: a failure leaves through the co_await above
    // and reports nothing.
    if (personal)
        recordChanged();
}

Task<> SyncStorage::replace(ProfileSecureStorage storage, const QString& key,
                            std::optional<QString> expected, std::optional<QString> text) {
    // Across processes as well: another copy's change between the reading and the writing would be
    // lost. Single writes need no more than this process's order.
    return withSharedRecordLock(storageLock,
                                [stored = storage.storedKey(key), expected = std::move(expected),
                                 text = std::move(text)]() -> Task<> {
                                    const std::optional<QString> current =
                                        co_await store().read(stored);
                                    // Two empty optionals are equal, so expecting nothing lets a
                                    // record be created only where none exists; an empty text
                                    // still differs from no record. The throw comes before any
                                    // change to the store.
                                    if (current != expected)
                                        throw StateError("Запись уже изменилась");
                                    co_await writeOrRemove(stored, text);
                                });
}

Task<SyncStorage::Listing> SyncStorage::matching(ProfileSecureStorage storage, KeyTest test) {
    // The empty key maps to the bare prefix, which is itself empty for a device-wide storage.
    const QString prefix = storage.storedKey({});
    Listing listing = co_await store().list(prefix);
    // The store holds years of records: they are sorted out off the UI thread, where those left
    // out are let go of too. The tests look at the key alone.
    Task<Listing> sorting = engine::runInBackground(
        [given = std::move(listing), prefix, test = std::move(test)]() mutable {
            // Moved into a local, so that the full listing is destroyed as the function returns on
            // the worker, not later with the closure.
            const Listing all = std::move(given);
            Listing found;
            for (const auto& [key, text] : all.records) {
                if (QString remainder = key.sliced(prefix.size()); test(remainder))
                    found.records.emplace_hint(found.records.end(), std::move(remainder), text);
            }
            for (const QString& key : all.damaged) {
                if (QString remainder = key.sliced(prefix.size()); test(remainder))
                    found.damaged.append(std::move(remainder));
            }
            return found;
        });
    co_return co_await sorting;
}

} // namespace veltram

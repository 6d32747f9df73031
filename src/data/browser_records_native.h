#pragma once

#include "data/browser_records.h"
#include "platform/secure_store.h"

#include <functional>
#include <optional>

namespace veltram {

/// The text records of the encrypted store. The stored key is worked out at the moment of each
/// call, and an operation does not need the object afterwards. Writes and removals of all
/// instances run one after another; reads do not wait for them. The store's failures pass through.
class ProfileSecureStorage {
public:
    /// Maps every key through `browserRecordKey`; each change is a personal write.
    static constexpr ProfileSecureStorage scoped() { return ProfileSecureStorage(true); }
    /// Uses keys as they are given; only a change of reading state is a personal write.
    static constexpr ProfileSecureStorage deviceWide() { return ProfileSecureStorage(false); }

    Task<std::optional<QString>> read(const QString& key) const;
    Task<> write(const QString& key, QString text) const;
    Task<> remove(const QString& key) const;
    /// Moves the record, even one that cannot be read, as it is stored under `target`, which
    /// must be free.
    Task<> rename(QString key, QString target) const;

private:
    friend class SyncStorage;

    explicit constexpr ProfileSecureStorage(bool scoped) : m_scoped(scoped) {}

    QString storedKey(const QString& key) const;
    Task<> change(QString key, std::optional<QString> text) const;

    bool m_scoped;
};

/// What personal sync and the workspace need of the store beyond single records.
class SyncStorage {
public:
    using Records = platform::SecureStore::Records;
    using Listing = platform::SecureStore::Listing;
    using KeyTest = std::function<bool(const QString& remainder)>;

    /// Compare-and-set, where nothing stands for an absent record. A StateError when the record
    /// is not the expected one. Never a personal write.
    static Task<> replace(ProfileSecureStorage storage, const QString& key,
                          std::optional<QString> expected, std::optional<QString> text);

    /// The records of the storage's scope that pass the test, keyed without the scope's prefix;
    /// those that cannot be read are named apart. The owner's scope and a device-wide storage
    /// have no prefix: there the test also gets the whole "veltram.profile." keys of other
    /// accounts and must refuse them. The test runs on a worker: it looks at the key alone,
    /// never at the record scope.
    static Task<Listing> matching(ProfileSecureStorage storage, KeyTest test);
};

} // namespace veltram

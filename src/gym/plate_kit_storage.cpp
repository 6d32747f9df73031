#include "gym/plate_kit_storage.h"

#include "data/browser_records.h"
#include "data/browser_records_native.h"
#include "data/identifiers.h"
#include "engine/runtime/errors.h"
#include "platform/secure_store.h"

namespace veltram {
namespace {

constexpr auto storage = ProfileSecureStorage::scoped();

void checkScope(const QString& held) {
    if (activeRecordScope() != held)
        throw StateError("Профиль изменился");
}

// The operations hold a copy of the scope: the page that asked may go before they end.

Task<PlateKit> readIn(QString scope) {
    checkScope(scope);
    // The key is taken under the active scope, which is the one held.
    const auto reading =
        withActiveRecordScope([] { return storage.read(PlateKitStorage::recordName); });
    const std::optional<QString> text = co_await reading;
    checkScope(scope);
    if (!text)
        co_return PlateKit::standard();
    co_return PlateKit::decode(*text);
}

/// The kit with what the page changed between `read` and `edited`, and nothing else.
PlateKit withChanges(const PlateKit& stored, const PlateKit& read, const PlateKit& edited) {
    PlatePairs pairs = stored.pairs();
    for (const auto& [size, count] : read.pairs()) {
        if (!edited.pairs().contains(size))
            pairs.erase(size);
    }
    for (const auto& [size, count] : edited.pairs()) {
        const auto before = read.pairs().find(size);
        if (before == read.pairs().end() || before->second != count)
            pairs[size] = count;
    }
    return PlateKit(edited.bar() != read.bar() ? edited.bar() : stored.bar(), std::move(pairs));
}

/// Under the record's lock, so that no other copy writes between the read and the write.
Task<PlateKit> saveIn(QString scope, std::optional<PlateKit> read, PlateKit edited) {
    checkScope(scope);
    const auto locked = [&] {
        return withBrowserRecordLock(PlateKitStorage::recordName, [&]() -> Task<PlateKit> {
            PlateKit kit = edited;
            if (read) {
                const std::optional<QString> text =
                    co_await storage.read(PlateKitStorage::recordName);
                checkScope(scope);
                kit = withChanges(text ? PlateKit::decode(*text) : PlateKit::standard(), *read,
                                  edited);
            }
            co_await storage.write(PlateKitStorage::recordName, kit.encode());
            co_return kit;
        });
    };
    const Task<PlateKit> saving = withActiveRecordScope(locked);
    co_return co_await saving;
}

Task<std::optional<QString>> setAsideIn(QString scope) {
    checkScope(scope);
    const auto moving = [scope]() -> Task<std::optional<QString>> {
        const QString name = PlateKitStorage::recordName;
        bool sealed = false;
        std::optional<QString> text;
        try {
            text = co_await storage.read(name);
        } catch (const PlatformError& failure) {
            if (failure.code() != QLatin1StringView(platform::damagedRecordCode))
                throw;
            sealed = true;
        }
        checkScope(scope);
        if (!sealed) {
            if (!text)
                co_return std::nullopt;
            try {
                PlateKit::decode(*text);
                // Mended meanwhile, by another copy of the application: it stays.
                co_return std::nullopt;
            } catch (const FormatError&) {
            }
        }
        // The record moves as it is stored, also one that cannot be opened, so that its bytes
        // stay for whoever mends it.
        const QString target = name + ".aside." + newRecordId().first(16);
        co_await storage.rename(name, target);
        co_return target;
    };
    const auto locked = [moving] {
        return withBrowserRecordLock(PlateKitStorage::recordName, moving);
    };
    const Task<std::optional<QString>> moved = withActiveRecordScope(locked);
    co_return co_await moved;
}

} // namespace

PlateKitStorage::PlateKitStorage() : m_scope(activeRecordScope()) {}

Task<PlateKit> PlateKitStorage::read() const {
    return readIn(m_scope);
}

Task<> PlateKitStorage::save(PlateKit kit) const {
    const Task<PlateKit> saving = saveIn(m_scope, std::nullopt, std::move(kit));
    co_await saving;
}

Task<PlateKit> PlateKitStorage::save(PlateKit kit, PlateKit read) const {
    return saveIn(m_scope, std::move(read), std::move(kit));
}

Task<std::optional<QString>> PlateKitStorage::setAsideDamaged() const {
    return setAsideIn(m_scope);
}

} // namespace veltram

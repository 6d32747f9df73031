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

Task<> saveIn(QString scope, QString text) {
    checkScope(scope);
    const auto writing =
        withActiveRecordScope([&text] { return storage.write(PlateKitStorage::recordName, text); });
    co_await writing;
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
    return saveIn(m_scope, kit.encode());
}

Task<std::optional<QString>> PlateKitStorage::setAsideDamaged() const {
    return setAsideIn(m_scope);
}

} // namespace veltram

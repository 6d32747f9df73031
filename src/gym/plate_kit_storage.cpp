#include "gym/plate_kit_storage.h"

#include "data/browser_records.h"
#include "data/browser_records_native.h"
#include "engine/runtime/errors.h"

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

} // namespace

PlateKitStorage::PlateKitStorage() : m_scope(activeRecordScope()) {}

Task<PlateKit> PlateKitStorage::read() const {
    return readIn(m_scope);
}

Task<> PlateKitStorage::save(PlateKit kit) const {
    return saveIn(m_scope, kit.encode());
}

} // namespace veltram

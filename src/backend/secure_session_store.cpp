/*
 * Keeps the session token as one record of the platform's secure store.
 */
#include "backend/secure_session_store.h"

#include "platform/secure_store.h"
#include "platform/service.h"

namespace veltram {
namespace {

constexpr auto sessionKey = "veltram_reader_session";

} // namespace

Task<std::optional<QString>> SecureSessionStore::read() const {
    return platform::service<platform::SecureStore>().read(sessionKey);
}

Task<> SecureSessionStore::write(std::optional<QString> token) const {
    auto& store = platform::service<platform::SecureStore>();
    // Both branches write under the same key, so a new token replaces the old one.
    return token ? store.write(sessionKey, *token) : store.remove(sessionKey);
}

} // namespace veltram

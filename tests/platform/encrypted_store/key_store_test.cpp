#include "platform/encrypted_store/key_store.h"

#include "platform/encrypted_store/keychain.h"
#include "platform/encrypted_store/store_error.h"
#include "tests/support/testing.h"

namespace veltram::platform {
namespace {

template <typename T>
QString errorCodeOf(const Task<T>& task) {
    try {
        test::await(task);
    } catch (const PlatformError& error) {
        return error.code();
    }
    return "(no failure)";
}

// The test programs reach no session bus, so the key chain, loaded with the first call, answers
// that it has no key to give or keep.
TEST(SystemKeyStore, AKeyChainThatCannotAnswerLeavesTheKeyUnavailable) {
    ASSERT_NE(systemKeychain(), nullptr);
    SystemKeyStore keys;
    const QUuid id = QUuid::createUuid();
    const QString unavailable = storeError(StoreFault::keyUnavailable).code();
    EXPECT_EQ(errorCodeOf(keys.write(id, "0123456789abcdef")), unavailable);
    EXPECT_EQ(errorCodeOf(keys.read(id)), unavailable);
}

} // namespace
} // namespace veltram::platform

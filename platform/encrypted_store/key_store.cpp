#include "platform/encrypted_store/key_store.h"

#include "engine/runtime/async.h"
#include "platform/encrypted_store/keychain.h"
#include "platform/encrypted_store/store_error.h"
#include "platform/files.h"

namespace veltram::platform {
namespace {

QString keyName(QUuid id) {
    return "secure-store-" + id.toString(QUuid::Id128);
}

} // namespace

Task<QByteArray> SystemKeyStore::read(QUuid id) {
    const Completer<QByteArray> key;
    const Keychain* keychain = systemKeychain();
    if (!keychain) {
        key.fail(storeError(StoreFault::keyUnavailable));
        return key.task();
    }
    keychain->read(keyName(id), [key](std::optional<QString> text) {
        if (text)
            key.complete(QByteArray::fromHex(text->toLatin1()));
        else
            key.fail(storeError(StoreFault::keyUnavailable));
    });
    return key.task();
}

Task<> SystemKeyStore::write(QUuid id, QByteArray key) {
    const Completer<> written;
    const Keychain* keychain = systemKeychain();
    if (!keychain) {
        written.fail(storeError(StoreFault::keyUnavailable));
        return written.task();
    }
    // As text, which is found with one request; binary entries are only looked for after it.
    keychain->write(keyName(id), QString::fromLatin1(key.toHex()), [written](bool done) {
        if (done)
            written.complete();
        else
            written.fail(storeError(StoreFault::keyUnavailable));
    });
    return written.task();
}

Task<QByteArray> FileKeyStore::read(QUuid id) {
    return engine::runInBackground([path = pathOf(id)] {
        if (const std::optional<QByteArray> key = readFile(path))
            return *key;
        throw storeError(StoreFault::keyFileMissing);
    });
}

Task<> FileKeyStore::write(QUuid id, QByteArray key) {
    return engine::runInBackground([path = pathOf(id), key] { writeFileAtomically(path, key); });
}

QString FileKeyStore::pathOf(QUuid id) const {
    return m_folder + '/' + id.toString(QUuid::Id128) + ".key";
}

} // namespace veltram::platform

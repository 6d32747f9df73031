#include "platform/encrypted_store/record_cipher.h"

#include "platform/encrypted_store/store_error.h"

#include <sodium.h>

#include <cstring>

namespace veltram::platform {
namespace {

constexpr qsizetype keySize = crypto_aead_xchacha20poly1305_ietf_KEYBYTES;
constexpr qsizetype nonceSize = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr qsizetype tagSize = crypto_aead_xchacha20poly1305_ietf_ABYTES;

void initialiseSodium() {
    if (sodium_init() < 0)
        throw storeError(StoreFault::inaccessible);
}

const unsigned char* input(QByteArrayView bytes) {
    return reinterpret_cast<const unsigned char*>(bytes.data());
}

unsigned char* output(QByteArray& bytes) {
    return reinterpret_cast<unsigned char*>(bytes.data());
}

} // namespace

QByteArray RecordCipher::generateKey() {
    initialiseSodium();
    QByteArray key(keySize, Qt::Uninitialized);
    crypto_aead_xchacha20poly1305_ietf_keygen(output(key));
    return key;
}

qsizetype RecordCipher::sealedSize(qsizetype valueSize) {
    return nonceSize + valueSize + tagSize;
}

RecordCipher::RecordCipher(QByteArray key) : m_key(std::move(key)) {
    initialiseSodium();
    if (m_key.size() != keySize)
        throw storeError(StoreFault::wrongKey);
}

QByteArray RecordCipher::seal(QByteArrayView name, QByteArrayView value) const {
    QByteArray sealed(sealedSize(value.size()), Qt::Uninitialized);
    unsigned char* nonce = output(sealed);
    randombytes_buf(nonce, nonceSize);
    crypto_aead_xchacha20poly1305_ietf_encrypt(nonce + nonceSize, nullptr, input(value),
                                               value.size(), input(name), name.size(), nullptr,
                                               nonce, input(m_key));
    return sealed;
}

std::optional<QByteArray> RecordCipher::open(QByteArrayView name, QByteArrayView sealed) const {
    QByteArray value;
    if (!open(name, sealed, value))
        return std::nullopt;
    return value;
}

bool RecordCipher::open(QByteArrayView name, QByteArrayView sealed, QByteArray& value) const {
    if (sealed.size() < sealedSize(0))
        return false;
    value.resize(sealed.size() - sealedSize(0));
    const unsigned char* nonce = input(sealed);
    return crypto_aead_xchacha20poly1305_ietf_decrypt(output(value), nullptr, nullptr,
                                                      nonce + nonceSize, sealed.size() - nonceSize,
                                                      input(name), name.size(), nonce, input(m_key))
           == 0;
}

qsizetype RecordCipher::openedSize(qsizetype sealedSize) {
    return sealedSize - RecordCipher::sealedSize(0);
}

RecordCipher::Seal RecordCipher::detach(QByteArrayView sealed, char* value) {
    static_assert(std::tuple_size_v<decltype(Seal::nonce)> == nonceSize);
    static_assert(std::tuple_size_v<decltype(Seal::tag)> == tagSize);
    Seal seal;
    const qsizetype size = openedSize(sealed.size());
    std::memcpy(seal.nonce.data(), sealed.data(), nonceSize);
    std::memcpy(value, sealed.data() + nonceSize, size);
    std::memcpy(seal.tag.data(), sealed.data() + nonceSize + size, tagSize);
    return seal;
}

bool RecordCipher::openInPlace(QByteArrayView name, const Seal& seal, char* value,
                               qsizetype size) const {
    auto* bytes = reinterpret_cast<unsigned char*>(value);
    return crypto_aead_xchacha20poly1305_ietf_decrypt_detached(
               bytes, nullptr, bytes, size, seal.tag.data(), input(name), name.size(),
               seal.nonce.data(), input(m_key))
           == 0;
}

} // namespace veltram::platform

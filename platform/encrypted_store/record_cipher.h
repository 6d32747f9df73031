#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <array>
#include <optional>

namespace veltram::platform {

/// XChaCha20-Poly1305 under one key. A sealed value is a random nonce and the ciphertext. It is
/// bound to its record's name, so it cannot be passed off as another record.
class RecordCipher {
public:
    static QByteArray generateKey();
    /// The size of `valueSize` bytes once sealed.
    static qsizetype sealedSize(qsizetype valueSize);

    /// Fails with a PlatformError when `key` cannot be a key at all.
    explicit RecordCipher(QByteArray key);

    QByteArray seal(QByteArrayView name, QByteArrayView value) const;
    /// Nothing when the bytes were changed, or sealed with another key or for another name.
    std::optional<QByteArray> open(QByteArrayView name, QByteArrayView sealed) const;
    /// The same into `value`, whose buffer serves one record after another; false for nothing.
    bool open(QByteArrayView name, QByteArrayView sealed, QByteArray& value) const;

    /// What of a sealed value stays apart when its ciphertext is copied out to be opened in place.
    struct Seal {
        std::array<unsigned char, 24> nonce;
        std::array<unsigned char, 16> tag;
    };
    /// The size of the value that `sealedSize` bytes hold; negative when they cannot be sealed.
    static qsizetype openedSize(qsizetype sealedSize);
    /// Copies the ciphertext of `sealed` to `openedSize(sealed.size())` bytes at `value`.
    static Seal detach(QByteArrayView sealed, char* value);
    /// Opens in place what detach copied; the bytes are garbage on false.
    bool openInPlace(QByteArrayView name, const Seal& seal, char* value, qsizetype size) const;

private:
    QByteArray m_key;
};

} // namespace veltram::platform

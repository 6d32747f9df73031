#pragma once

#include <QByteArray>
#include <QByteArrayView>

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

private:
    QByteArray m_key;
};

} // namespace veltram::platform

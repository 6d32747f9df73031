#pragma once

#include "engine/runtime/task.h"

#include <QByteArray>
#include <QUuid>

namespace veltram::platform {

/// A place for master keys. Every key has a random id, so no store ever overwrites another's.
/// Both operations fail with a PlatformError, also when the key is not there.
class KeyStore {
public:
    virtual ~KeyStore() = default;

    virtual Task<QByteArray> read(QUuid id) = 0;
    virtual Task<> write(QUuid id, QByteArray key) = 0;
};

/// The key store of the user's account: the Secret Service, KWallet or the Credential Manager.
class SystemKeyStore final : public KeyStore {
public:
    Task<QByteArray> read(QUuid id) override;
    Task<> write(QUuid id, QByteArray key) override;
};

/// Files in `folder` that only the user can read.
class FileKeyStore final : public KeyStore {
public:
    explicit FileKeyStore(QString folder) : m_folder(std::move(folder)) {}

    Task<QByteArray> read(QUuid id) override;
    Task<> write(QUuid id, QByteArray key) override;

private:
    QString pathOf(QUuid id) const;

    QString m_folder;
};

} // namespace veltram::platform

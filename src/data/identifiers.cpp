/*
 * Makes record ids from random bytes and content keys from a hash, so equal texts share a key
 * while ids depend on no input.
 */
#include "data/identifiers.h"

#include "platform/random_source.h"
#include "platform/service.h"

#include <QCryptographicHash>

namespace veltram {

QString newRecordId() {
    return QString::fromLatin1(platform::service<platform::RandomSource>().bytes(16).toHex());
}

QString contentKey(const QString& text) {
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

} // namespace veltram

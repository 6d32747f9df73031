#pragma once

#include <QStringList>

namespace veltram {

/// The service's origin: scheme and host, without a closing slash. Fixed by the build and never
/// read from the environment: the session token is sent there, and it is part of storage keys.
QString serviceOrigin();

/// Adds the certificate that a demonstration build names to those trusted for every connection;
/// nothing for any other build. False when it names one that cannot be read.
bool trustBuildCertificate();

/// The author's messaging channel, which signatures of news texts link to.
QString newsChannel();
/// Its newer and its older post about the application, in that order.
QStringList newsChannelPosts();

} // namespace veltram

namespace veltram {

/// The profile hash of an account: the content key of [service origin, account id]. It names the
/// account's reading records, which personal sync finds under the same value.
QString readerHash(const QString& accountId);

} // namespace veltram

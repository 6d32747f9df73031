#pragma once

#include <QStringList>

namespace veltram {

/// The service's origin: scheme and host, without a closing slash. Fixed by the build and never
/// read from the environment: the session token is sent there, and it is part of storage keys.
QString serviceOrigin();

/// The author's messaging channel, which signatures of news texts link to.
QString newsChannel();
/// Its newer and its older post about the application, in that order.
QStringList newsChannelPosts();

} // namespace veltram

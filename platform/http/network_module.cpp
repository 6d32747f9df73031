// data/network.so: Qt's network library behind the HTTP client, loaded with the first request.

#include "platform/http/network_access.h"

extern "C" Q_DECL_EXPORT veltram::platform::NetworkAccessEntry veltramNetworkAccess;

veltram::platform::NetworkAccess* veltramNetworkAccess() {
    return &veltram::platform::qtNetworkAccess();
}

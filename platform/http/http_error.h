#pragma once

#include "engine/runtime/errors.h"

namespace veltram::platform {

/// An exchange that broke down. A response with an error status is not one.
class HttpError : public Error {
public:
    enum class Kind {
        /// The handshake failed or the certificate is not trusted.
        tls,
        timeout,
        /// The host or the proxy was not found, refused the connection or dropped it.
        /// Qt reports a response that is not HTTP as a dropped connection too.
        socket,
        /// Anything else, such as a request that cannot be sent.
        other,
    };

    /// Carries the sentence that tells the user about this kind of failure.
    explicit HttpError(Kind kind);

    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

} // namespace veltram::platform

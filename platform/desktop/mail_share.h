#pragma once

#include "platform/share.h"

namespace veltram::platform {

/// Shares text as a draft in the user's mail program, the one way of sending that desktops have
/// in common. Without such a program, and for files, sharing is unavailable.
class MailShare final : public Share {
public:
    Task<ShareResult> share(ShareRequest request) override;
};

} // namespace veltram::platform

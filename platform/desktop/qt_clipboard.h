/*
 * Declares the clipboard that writes through Qt and throws on refusal.
 */
#pragma once

#include "platform/clipboard.h"

namespace veltram::platform {

class QtClipboard final : public Clipboard {
public:
    Task<> setText(QString text) override;
};

} // namespace veltram::platform

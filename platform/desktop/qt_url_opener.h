/*
 * Declares the URL opener that works through Qt, without a messenger.
 */
#pragma once

#include "platform/url_opener.h"

namespace veltram::platform {

class QtUrlOpener final : public UrlOpener {
public:
    Task<bool> open(QUrl url) override;
};

} // namespace veltram::platform

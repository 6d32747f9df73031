#pragma once

#include "routes/news_link.h"

#include <functional>

namespace veltram {

/// The phone's channel "veltram/news_links", which delivers links while the application runs.
/// The desktop host sends nothing on it: a link from outside arrives only as the start link.
class AndroidNewsLinks {
public:
    void listen(const std::function<void(NewsLink)>& /*receiver*/) {}
};

} // namespace veltram

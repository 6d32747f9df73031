#include "profile/profile_feature.h"

namespace veltram {

void registerProfile(ToolRegistry& tools) {
    tools.add({
        .section = AppSection::profile,
        .guide = StartGuideEntry{.name = "profile",
                                 .title = "Открыть профиль",
                                 .subtitle = "Вход и регистрация",
                                 .glyph = Glyph::profile,
                                 .position = 60},
    });
}

} // namespace veltram

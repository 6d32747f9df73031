#include "library/library_feature.h"

namespace veltram {

void registerLibrary(ToolRegistry& tools) {
    tools.add({
        .section = AppSection::library,
        .guide = StartGuideEntry{.name = "library",
                                 .title = "Открыть библиотеку",
                                 .subtitle = "Статьи и видео по темам",
                                 .glyph = Glyph::book,
                                 .position = 40},
    });
}

} // namespace veltram

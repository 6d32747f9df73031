/*
 * Shows a placeholder page whose title and subtitle depend on whether a library material or a
 * publication was asked for, and keeps its id.
 */
#include "screens/material_screen.h"

namespace veltram {

MaterialScreen::MaterialScreen(AppBackend&, Options options)
    : PendingToolScreen(options.library ? "Материал библиотеки" : "Публикация",
                        options.library ? "Статья или видео из библиотеки"
                                        : "Текст публикации из ленты новостей"),
      m_id(std::move(options.id)), m_library(options.library) {
    setObjectName("materialScreen");
}

} // namespace veltram

#include "routes/app_section.h"

namespace veltram {
namespace {

struct SectionInfo {
    const char* name;
    const char* title;
    const char* subtitle;
    Glyph glyph;
};

constexpr std::array<SectionInfo, appSections.size()> sectionInfo = {{
    {"news", "Новости", "Публикации Divarivu", Glyph::news},
    {"library", "Библиотека", "Статьи и видео", Glyph::book},
    {"calculators", "Калькулятор", "Расчёты и графики", Glyph::calculator},
    {"useful", "Полезное", "Тренировки, питание и замеры", Glyph::dashboard},
    {"shops", "Магазины", "Сайты магазинов", Glyph::shop},
    {"profile", "Профиль", "Аккаунт и доступ", Glyph::profile},
}};

} // namespace

QString nameOf(AppSection section) {
    return sectionInfo[indexOf(section)].name;
}

std::optional<AppSection> appSectionNamed(const QString& name) {
    for (const AppSection section : appSections) {
        if (nameOf(section) == name)
            return section;
    }
    return std::nullopt;
}

QString titleOf(AppSection section) {
    return sectionInfo[indexOf(section)].title;
}

QString subtitleOf(AppSection section) {
    return sectionInfo[indexOf(section)].subtitle;
}

Glyph glyphOf(AppSection section) {
    return sectionInfo[indexOf(section)].glyph;
}

} // namespace veltram

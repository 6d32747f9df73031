#include "useful/start_guide.h"

#include "engine/ui/alert_dialog.h"
#include "engine/ui/buttons.h"
#include "engine/ui/dialog_route.h"
#include "engine/ui/list_tile.h"
#include "engine/ui/text_scaler.h"
#include "engine/ui/window_width.h"
#include "widgets/illustrated_icon/illustrated_icon.h"

namespace veltram {
namespace {

using namespace engine;

struct Entry {
    QString name;
    QString title;
    QString subtitle;
    Glyph glyph;
    AppSection section;
    std::optional<AthleteTool> tool;
};

const Entry& entryOf(StartGuideDestination destination) {
    static const std::array<Entry, startGuideDestinations.size()> entries = {{
        {"workout", "Записать тренировку", "Упражнения, подходы и история", Glyph::dumbbell,
         AppSection::useful, AthleteTool::workout},
        {"nutrition", "Рассчитать питание", "Калории, белки, жиры и углеводы", Glyph::nutrition,
         AppSection::useful, AthleteTool::nutrition},
        {"measurements", "Записать замеры", "Вес, обхваты и их изменения", Glyph::tape,
         AppSection::useful, AthleteTool::measurements},
        {"library", "Открыть библиотеку", "Статьи и видео по темам", Glyph::book,
         AppSection::library, std::nullopt},
        {"calculators", "Посмотреть калькуляторы", "Расчёты, графики и дневники", Glyph::calculator,
         AppSection::calculators, std::nullopt},
        {"profile", "Открыть профиль", "Вход и регистрация", Glyph::profile, AppSection::profile,
         std::nullopt},
    }};
    return entries[static_cast<std::size_t>(destination)];
}

/// Below this window width, in logical pixels at the default text size, the rows keep only their
/// texts.
constexpr int glyphlessWidth = 215;

QWidget* guideRow(const TypedRoute<StartGuideDestination>& route,
                  StartGuideDestination destination) {
    const Entry& entry = entryOf(destination);
    auto* glyph = new IllustratedIcon(entry.glyph, {}, colorScheme().primary);
    auto* row = new ListTile({
        .leading = glyph,
        .title = entry.title,
        .subtitle = entry.subtitle,
        .trailing = Icons::chevronRight,
        .onTap = route.closing(destination),
        .titleStyle = textTheme().titleMedium.withColor(colorScheme().onSurface),
        .radius = 12,
        .minHeight = 56,
    });
    row->setObjectName("start-guide-" + entry.name);
    watchWindowWidth(row, [glyph](int width) {
        glyph->setVisible(width >= glyphlessWidth * textScaler().factor());
    });
    return row;
}

QWidget* guideDialog(const TypedRoute<StartGuideDestination>& route) {
    auto* rows = new Column;
    bool first = true;
    for (const StartGuideDestination destination : startGuideDestinations) {
        if (!std::exchange(first, false))
            rows->add(new Divider({.indent = 12}));
        rows->add(guideRow(route, destination));
    }
    auto* close = new TextButton("Закрыть", closing(route));
    close->setObjectName("start-guide-close");
    auto* dialog = new AlertDialog(
        {.title = "С чего начать", .content = rows, .actions = {close}, .maxWidth = 480});
    dialog->setObjectName("startGuideDialog");
    return dialog;
}

} // namespace

QString nameOf(StartGuideDestination destination) {
    return entryOf(destination).name;
}

QString titleOf(StartGuideDestination destination) {
    return entryOf(destination).title;
}

QString subtitleOf(StartGuideDestination destination) {
    return entryOf(destination).subtitle;
}

Glyph glyphOf(StartGuideDestination destination) {
    return entryOf(destination).glyph;
}

AppSection sectionOf(StartGuideDestination destination) {
    return entryOf(destination).section;
}

std::optional<AthleteTool> toolOf(StartGuideDestination destination) {
    return entryOf(destination).tool;
}

Task<std::optional<StartGuideDestination>> showStartGuide(const QWidget* context) {
    const auto route = showDialog<StartGuideDestination>(context, guideDialog);
    co_return co_await route.result();
}

} // namespace veltram

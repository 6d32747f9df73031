#include "engine/ui/buttons.h"
#include "engine/ui/text_field.h"
#include "tests/support/themed.h"
#include "widgets/illustrated_icon/illustrated_icon.h"
#include "widgets/option_field.h"
#include "widgets/section_card.h"

#include <QPainter>

namespace veltram {
namespace {

using namespace engine;

void paintRings(QPainter& painter, const QRectF& rect) {
    painter.setPen(QPen(colorScheme().primary, 3));
    const qreal radius = std::min(rect.width(), rect.height()) / 2 - 2;
    for (const qreal share : {1.0, 0.65, 0.3})
        painter.drawEllipse(rect.center(), radius * share, radius * share);
}

QWidget* groupOfTwo(bool sideBySide) {
    return new SectionGroup({new SectionCard({.title = "Замеры тела",
                                              .subtitle = "Вес, объёмы и динамика",
                                              .glyph = Glyph::tape,
                                              .accent = colorScheme().tertiary,
                                              .grouped = true}),
                             new SectionCard({.title = "Восстановление",
                                              .glyph = Glyph::moon,
                                              .accent = colorScheme().secondary,
                                              .grouped = true})},
                            sideBySide);
}

QWidget* buildSheet(bool wide) {
    auto* fields =
        new FieldGrid({new TextField({.label = "Вес", .text = "82,5", .suffix = new Text("кг")}),
                       new TextField({.label = "Рост", .helper = "В сантиметрах"}),
                       new OptionField<QString>({.label = "Цель",
                                                 .value = "Набор мышечной массы без лишнего жира",
                                                 .optionLabel = std::identity()})});
    return new PageLayout(new Column(
        {new PageHeading("Полезное", "Дневники и инструменты для тренировок",
                         new TonalButton(new IllustratedIcon(Glyph::calendar), "Сегодня")),
         new Wrap({new StatusBadge("Черновик", Icons::info),
                   new StatusBadge("Сохранено", Icons::check, colorScheme().tertiary)},
                  {.spacing = 8}),
         new SectionCard({.title = "Тренировки",
                          .subtitle = "Программы, дневник и статистика",
                          .glyph = Glyph::dumbbell,
                          .illustration = paintRings}),
         groupOfTwo(false), groupOfTwo(wide), new SurfaceCard(fields)},
        {.spacing = 16}));
}

TEST(ContactSheetTest, NothingSticksOutOfItsParentAtAnyWidthOrTextScale) {
    for (const auto& [width, factor] : {std::pair{1100, 1.0}, {420, 1.0}, {280, 1.0}, {420, 1.6}}) {
        const test::ScopedTextScale scale(factor);
        test::TestWindow window(buildSheet(width > 800), {width, factor > 1 ? 1500 : 1050});
        test::saveScreenshot(QString("page_components_%1_x%2").arg(width).arg(factor), window);
        for (const Text* text : window.findChildren<Text*>()) {
            if (!text->isVisible())
                continue;
            EXPECT_TRUE(text->parentWidget()->rect().contains(text->geometry())) << text->text();
            EXPECT_GE(text->height(), text->heightForWidth(text->width())) << text->text();
        }
    }
}

} // namespace
} // namespace veltram

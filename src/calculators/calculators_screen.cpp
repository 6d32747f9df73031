#include "calculators/calculators_screen.h"

#include "calculators/vials_painter.h"
#include "engine/ui/navigator.h"
#include "engine/ui/text_scaler.h"
#include "widgets/section_card.h"

#include <QPointer>

namespace veltram {
namespace {

using namespace engine;

constexpr int wideGap = 18;
constexpr int narrowGap = 14;

/// The featured card and the group: side by side at one height from 740 logical pixels (scaled
/// with the text), the featured card above the group below that.
class CalculatorCards : public Box {
public:
    CalculatorCards() {
        setObjectName("calculatorCards");
        m_group = new SectionGroup({
            tool("eliminationCard", "Выведение препарата", "Расчётный остаток и дневник препаратов",
                 Glyph::elimination, colorScheme().secondary, "/elimination"),
            tool("peptidesCard", "Калькулятор пептидов", "Дневник введений и график",
                 Glyph::molecule,
                 colorScheme().tertiary.isValid() ? colorScheme().tertiary
                                                  : colorScheme().secondary,
                 "/peptides"),
            tool("dosageCard", "Расчёт дозировок", "В разработке · только проверка параметров",
                 Glyph::dose,
                 colorScheme().onSurfaceVariant.isValid() ? colorScheme().onSurfaceVariant
                                                          : colorScheme().onSurface,
                 "/dosage"),
        });
        adopt(m_group);
        buildFeatured(false);
    }

    bool isWide() const { return m_wide; }

protected:
    int naturalWidth() const override { return 1000; }

    int arrange(const LayoutPass& pass) const override {
        if (!wideAt(pass.width())) {
            const int featured = heightOf(m_featured, pass.width());
            const int group = heightOf(m_group, pass.width());
            pass.place(m_featured, {0, 0, pass.width(), featured});
            pass.place(m_group, {0, featured + narrowGap, pass.width(), group});
            return featured + narrowGap + group;
        }
        const int room = pass.width() - wideGap;
        const int left = room * 4 / 10;
        const int right = room - left;
        const int height = std::max(heightOf(m_group, right), 240);
        pass.place(m_featured, {0, 0, left, height});
        pass.place(m_group, {left + wideGap, 0, right, height});
        return height;
    }

    void resizeEvent(QResizeEvent* event) override {
        if (wideAt(width()) != m_wide)
            buildFeatured(!m_wide);
        Box::resizeEvent(event);
    }

private:
    static bool wideAt(int width) { return width >= 740 * textScaler().factor(); }

    SectionCard* tool(const QString& key, const QString& title, const QString& subtitle,
                      Glyph glyph, const QColor& accent, const QString& route, bool grouped = true,
                      IllustrationPainter illustration = {}, bool onTop = false) {
        const QPointer<QWidget> self(this);
        auto* card = new SectionCard({
            .title = title,
            .subtitle = subtitle,
            .glyph = glyph,
            .onTap =
                [self, route] {
                    if (Navigator* navigator = self ? Navigator::of(self) : nullptr)
                        navigator->pushNamed(route);
                },
            .accent = accent,
            .grouped = grouped,
            .illustration = std::move(illustration),
            .illustrationOnTop = onTop,
        });
        card->setObjectName(key);
        return card;
    }

    void buildFeatured(bool wide) {
        m_wide = wide;
        delete m_featured;
        const VialsPainter vials(colorScheme().primary);
        m_featured = tool(
            "consumptionCard", "Расход препарата", "Число флаконов по вашей схеме", Glyph::vials,
            colorScheme().primary, "/consumption", false,
            [vials](QPainter& painter, const QRectF& rect) { vials.paint(painter, rect); }, wide);
        adopt(m_featured);
        m_featured->show();
        relayout();
    }

    SectionGroup* m_group;
    SectionCard* m_featured = nullptr;
    bool m_wide = false;
};

} // namespace

CalculatorsScreen::CalculatorsScreen()
    : PageLayout(new Column({new PageHeading("Калькулятор", "Расчёты и личные дневники"), gap(20),
                             new CalculatorCards}),
                 1000, Qt::AlignLeft) {
    setObjectName("calculators");
}

} // namespace veltram

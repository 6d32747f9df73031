#include "useful/useful_screen.h"

#include "engine/ui/buttons.h"
#include "engine/ui/navigator.h"
#include "engine/ui/page_route.h"
#include "engine/ui/painting.h"
#include "engine/ui/text_scaler.h"
#include "programs/offline_screen.h"
#include "programs/training_programs_screen.h"
#include "references/doping_reference_screen.h"
#include "references/lab_reference_screen.h"
#include "widgets/illustrated_icon/illustrated_icon.h"
#include "widgets/section_card.h"
#include "widgets/tool_page.h"
#include "workouts/workout_journal_screen.h"

#include <QPainter>
#include <QPointer>

namespace veltram {
namespace {

using namespace engine;

constexpr qreal designSide = 112;

void cylinder(QPainter& painter, qreal x, qreal width, qreal height,
              const std::vector<QColor>& colors) {
    const QRectF bar(x - width / 2, -height / 2, width, height);
    QLinearGradient fill(0, bar.top(), 0, bar.bottom());
    for (std::size_t i = 0; i < colors.size(); ++i)
        fill.setColorAt(qreal(i) / qreal(colors.size() - 1), colors[i]);
    QPainterPath path;
    path.addRoundedRect(bar, 4, 4);
    painter.fillPath(path, fill);
    painter.strokePath(path, QPen(QColor::fromRgba(0xFF271E19), 1.3));
}

QColor tertiaryOrSecondary() {
    return colorScheme().tertiary.isValid() ? colorScheme().tertiary : colorScheme().secondary;
}

/// What a card or button opens: its page's name and builder, and the use it reports, if any.
struct Destination {
    QString route;
    WidgetBuilder build;
    std::optional<UsageScreen> reports;
};

Destination pending(const QString& route, const QString& title, const QString& line,
                    std::optional<UsageScreen> reports = {}) {
    return {route, [title, line](QWidget*) { return new PendingToolScreen(title, line); }, reports};
}

Destination page(const QString& route, QWidget* (*build)(), std::optional<UsageScreen> reports) {
    return {route, [build](QWidget*) { return build(); }, reports};
}

Destination athleteTool(const QString& route, AthleteTool tool) {
    return {route, [tool](QWidget*) { return buildAthleteTool(tool); }, usageOf(tool)};
}

struct CardEntry {
    QString key;
    QString title;
    QString subtitle;
    Glyph glyph;
    QColor accent;
    Destination destination;
    bool illustrated = false;
};

struct Group {
    QString name;
    std::vector<CardEntry> cards;
};

/// The section's cards in their groups; a group without a name follows the one before it.
std::vector<Group> groups() {
    const QColor primary = colorScheme().primary;
    const QColor tertiary = tertiaryOrSecondary();
    const QColor secondary = colorScheme().secondary;
    return {
        {"Тренировки",
         {{"workoutCard", "Дневник тренировок", "Подходы, рабочие веса и прогресс", Glyph::dumbbell,
           primary, athleteTool("/workout", AthleteTool::workout), true},
          {"programsCard", "Моя программа", "План по цели или группе мышц", Glyph::program, primary,
           page("/programs", buildTrainingPrograms, UsageScreen::programs)}}},
        {"Питание и замеры",
         {{"nutritionCard", "КБЖУ", "Калории, белки, жиры и углеводы", Glyph::nutrition, tertiary,
           athleteTool("/nutrition", AthleteTool::nutrition)},
          {"measurementsCard", "Записать замер", "Вес и обхваты в динамике", Glyph::tape, tertiary,
           athleteTool("/measurements", AthleteTool::measurements)}}},
        {{},
         {{"analyticsCard", "Аналитика тела", "Замеры, сила и питание за период", Glyph::chart,
           tertiary,
           pending("/analytics", "Аналитика тела", "Замеры, сила и питание за период",
                   UsageScreen::measurements)},
          {"energyCard", "Энергия за день", "Питание, активность и расход", Glyph::fire, tertiary,
           page("/energy", buildEnergyDiary, UsageScreen::energy)}}},
        {"Справочники",
         {{"antidopingCard",
           "Допинг-контроль",
           "Проверка лекарств и правила соревнований",
           Glyph::microscope,
           secondary,
           {"/antidoping", [](QWidget*) { return new DopingReferenceScreen; },
            UsageScreen::antidoping}},
          {"analysesCard", "Анализы", "Списки обследований", Glyph::tubes, secondary,
           page("/analyses", buildLabReference, UsageScreen::analyses)}}},
        {"Планы и результаты",
         {{"calendarCard", "Календарь", "Дела и записи на месяц", Glyph::calendar, primary,
           pending("/calendar", "Календарь", "Дела и записи на месяц")},
          {"recoveryCard", "Восстановление", "Сон, самочувствие и нагрузка", Glyph::heart, primary,
           pending("/recovery", "Восстановление", "Сон, самочувствие и нагрузка")}}},
        {{},
         {{"achievementsCard", "Достижения и цели", "Прогресс и рекорды", Glyph::trophy, primary,
           pending("/achievements", "Достижения и цели", "Прогресс и рекорды")},
          {"reportCard", "Отчёт в PDF", "Для себя, тренера или врача", Glyph::report, primary,
           pending("/report", "Отчёт в PDF", "Для себя, тренера или врача")}}},
    };
}

/// The groups, side by side from 740 logical pixels (scaled with the text), stacked below that.
class UsefulGroups : public Box {
public:
    explicit UsefulGroups(UsefulScreen::OpenTool onOpenTool) : m_onOpenTool(std::move(onOpenTool)) {
        setObjectName("usefulGroups");
        build(false);
    }

protected:
    int naturalWidth() const override { return 1000; }

    int arrange(const LayoutPass& pass) const override {
        const int height = heightOf(m_content, pass.width());
        pass.place(m_content, {0, 0, pass.width(), height});
        return height;
    }

    void resizeEvent(QResizeEvent* event) override {
        if (wideAt(width()) != m_wide)
            build(!m_wide);
        Box::resizeEvent(event);
    }

private:
    static bool wideAt(int width) { return width >= 740 * textScaler().factor(); }

    void open(const Destination& destination) const {
        Navigator* navigator = Navigator::of(this);
        if (!navigator)
            return;
        if (destination.reports && m_onOpenTool)
            m_onOpenTool(*destination.reports);
        navigator->push(std::make_unique<PageRoute>(destination.build, destination.route));
    }

    SectionCard* card(const CardEntry& entry) {
        const QPointer<UsefulGroups> self(this);
        IllustrationPainter illustration;
        if (entry.illustrated) {
            const DumbbellPainter dumbbell(colorScheme().primary);
            illustration = [dumbbell](QPainter& painter, const QRectF& rect) {
                dumbbell.paint(painter, rect);
            };
        }
        auto* widget = new SectionCard({
            .title = entry.title,
            .subtitle = entry.subtitle,
            .glyph = entry.glyph,
            .onTap =
                [self, destination = entry.destination] {
                    if (self)
                        self->open(destination);
                },
            .accent = entry.accent,
            .grouped = true,
            .illustration = std::move(illustration),
        });
        widget->setObjectName(entry.key);
        return widget;
    }

    void build(bool wide) {
        m_wide = wide;
        delete m_content;
        auto* column = new Column;
        bool first = true;
        for (const Group& group : groups()) {
            if (!first)
                column->add(gap(group.name.isEmpty() ? 10 : (wide ? 28 : 18)));
            first = false;
            if (!group.name.isEmpty()) {
                auto* heading =
                    new Text(group.name, wide ? textTheme().titleLarge : textTheme().titleMedium);
                heading->markAsHeading();
                column->add(heading);
                column->add(gap(wide ? 12 : 8));
            }
            std::vector<QWidget*> cards;
            for (const CardEntry& entry : group.cards)
                cards.push_back(card(entry));
            column->add(new SectionGroup(cards, wide));
        }
        m_content = column;
        adopt(m_content);
        m_content->show();
        relayout();
    }

    UsefulScreen::OpenTool m_onOpenTool;
    QWidget* m_content = nullptr;
    bool m_wide = false;
};

/// A button that only opens its page.
template <typename ButtonType>
ButtonType* opener(const QString& key, Glyph glyph, const QString& label,
                   const Destination& destination) {
    const auto self = std::make_shared<QPointer<QWidget>>();
    auto* button = new ButtonType(new IllustratedIcon(glyph, 18), label, [self, destination] {
        if (Navigator* navigator = *self ? Navigator::of(*self) : nullptr)
            navigator->push(std::make_unique<PageRoute>(destination.build, destination.route));
    });
    *self = button;
    button->setObjectName(key);
    return button;
}

} // namespace

UsageScreen usageOf(AthleteTool tool) {
    switch (tool) {
    case AthleteTool::workout:
        return UsageScreen::workout;
    case AthleteTool::nutrition:
        return UsageScreen::nutrition;
    case AthleteTool::measurements:
        return UsageScreen::measurements;
    }
    return UsageScreen::workout;
}

QWidget* buildAthleteTool(AthleteTool tool) {
    switch (tool) {
    case AthleteTool::workout:
        return new WorkoutJournalScreen(platform::service<WorkoutJournal>(),
                                        [] { return buildTrainingProgramsPage(); });
    case AthleteTool::nutrition:
        return new PendingToolScreen("КБЖУ", "Калории, белки, жиры и углеводы");
    case AthleteTool::measurements:
        return new SensitivePage(
            "Журнал замеров", new PageLayout(new PageHeading("Замеры", "Вес и обхваты в динамике"),
                                             880, Qt::AlignHCenter));
    }
    return nullptr;
}

QWidget* buildEnergyDiary() {
    return new PendingToolScreen("Энергия за день", "Питание, активность и расход");
}

QWidget* buildLabReference() {
    return new LabReferenceScreen;
}

QWidget* buildTrainingPrograms() {
    return buildTrainingProgramsPage();
}

UsefulScreen::UsefulScreen(OpenTool onOpenTool)
    : PageLayout(
        new Column({
            new PageHeading("Полезное", {},
                            opener<TonalButton>("todayButton", Glyph::calendar, "Сегодня",
                                                pending("/today", "Сегодня",
                                                        "Дела, тренировки и питание на день"))),
            gap(20),
            new UsefulGroups(std::move(onOpenTool)),
            gap(8),
            opener<TextButton>(
                "offlineButton", Glyph::bolt, "Без интернета",
                Destination{"/offline", [](QWidget*) { return new OfflineScreen; }, {}}),
        }),
        1000, Qt::AlignLeft) {
    setObjectName("useful");
}

void DumbbellPainter::paint(QPainter& painter, const QRectF& rect) const {
    const qreal scale = std::min(rect.width(), rect.height()) / designSide;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(rect.center());
    painter.scale(scale, scale);
    painter.rotate(qRadiansToDegrees(-0.63));

    QColor ring = m_color;
    ring.setAlphaF(m_color.alphaF() * 0.24f);
    painter.setPen(QPen(ring, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(0, 0), 47, 47);
    painter.drawEllipse(QPointF(0, 0), 55, 55);

    const QColor light = mixed(m_color, Qt::white, 0.45);
    const QColor dark = mixed(m_color, Qt::black, 0.66);
    const std::vector<QColor> steel = {QColor::fromRgba(0xFF636974), QColor::fromRgba(0xFFE5E8ED),
                                       QColor::fromRgba(0xFF727A84), QColor::fromRgba(0xFF24282C)};
    cylinder(painter, 0, 116, 13, steel);
    for (const int side : {-1, 1}) {
        cylinder(painter, 22 * side, 11, 40, steel);
        cylinder(painter, 32 * side, 14, 63, {m_color, light, m_color, dark});
        cylinder(painter, 45 * side, 12, 49, {light, m_color, dark});
    }
    painter.restore();
}

} // namespace veltram

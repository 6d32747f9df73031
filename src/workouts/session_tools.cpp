#include "workouts/session_tools.h"

#include "engine/ui/bottom_sheet.h"
#include "engine/ui/icons.h"
#include "engine/ui/list_tile.h"
#include "engine/ui/tappable.h"
#include "engine/ui/text.h"
#include "widgets/illustrated_icon/illustrated_icon.h"
#include "workouts/workout_format.h"

namespace veltram {

using namespace engine;

std::vector<GymToolRow> gymToolRows(const WorkoutSession& draft, std::optional<int> index) {
    std::vector<GymToolRow> rows;
    const auto add = [&](GymTool tool, Glyph glyph, QString title, QString subtitle) {
        rows.push_back({tool, glyph, std::move(title), std::move(subtitle)});
    };
    const auto& exercises = draft.exercises();
    if (!index || *index < 0 || *index >= exercises.size()) {
        if (!exercises.isEmpty())
            add(GymTool::time, Glyph::stopwatch, "Сократить тренировку",
                "Выберите время и главные упражнения");
        if (draft.paired())
            add(GymTool::partner, Glyph::people, "Управление очередью",
                draft.partnerTurn() ? "Сейчас напарник" : "Сейчас вы");
        else
            add(GymTool::partner, Glyph::people, "Тренировка с напарником",
                "Один план, разные веса и повторения");
        add(GymTool::tempo, Glyph::metronome, "Метроном", "Темп повторений и сигналы");
        add(GymTool::plates, Glyph::dumbbell, "Калькулятор блинов",
            "Гриф, доступные диски и вес на сторону");
        return rows;
    }
    const WorkoutExercise& exercise = exercises[*index];
    const auto& machine = exercise.machine();
    add(GymTool::machine, Glyph::sliders, "Мой зал",
        machine ? machine->gym() + " · " + machine->name() : QString("Тренажёры и их настройки"));
    if (!draft.finishedAt()) {
        add(GymTool::busy, Glyph::swap,
            exercise.deferred() ? "Вернуться к упражнению" : "Тренажёр занят",
            "Отложить или временно заменить упражнение");
        add(GymTool::group, Glyph::link, "Группы и подходы",
            exercise.block() ? label(exercise.block()->kind)
                             : QString("Суперсет, дроп-сет или круг"));
        add(GymTool::tempo, Glyph::metronome, "Метроном", "Темп повторений и сигналы");
    }
    if (exercise.kind() == LoadKind::external)
        add(GymTool::plates, Glyph::dumbbell, "Калькулятор блинов",
            "Гриф, доступные диски и вес на сторону");
    return rows;
}

Task<std::optional<GymTool>> chooseTool(const QWidget* context, WorkoutSession draft,
                                        std::optional<int> index) {
    const auto sheet = showBottomSheet<int>(
        context,
        [draft, index](const TypedRoute<int>& route) {
            auto* column = new Column({}, {.spacing = 4, .padding = insets(16, 8)});
            column->setObjectName("gymTools");
            const bool forExercise = index && *index >= 0 && *index < draft.exercises().size();
            auto* title = new Text(forExercise ? draft.exercises()[*index].name()
                                               : QString("Инструменты зала"),
                                   textTheme().headlineSmall);
            title->markAsHeading();
            column->add(title);
            for (const GymToolRow& row : gymToolRows(draft, index)) {
                auto* tile = new ListTile(
                    {.leading = new IllustratedIcon(row.glyph, 24, colorScheme().primary),
                     .title = row.title,
                     .subtitle = row.subtitle,
                     .trailing = Icons::chevronRight,
                     .onTap = route.closing(int(row.tool)),
                     .radius = 12});
                tile->setObjectName(QString("tool_") + enumName(row.tool));
                column->add(tile);
            }
            if (!forExercise) {
                auto* note =
                    new Text("Зал, замены и группы доступны в меню самого упражнения.",
                             textTheme().bodySmall.withColor(colorScheme().onSurfaceVariant));
                note->setObjectName("gymToolsNote");
                column->add(note);
            }
            return column;
        },
        {.maxWidth = 540, .maxHeightFactor = 1.0});
    const auto chosen = co_await sheet.result();
    if (!chosen)
        co_return std::nullopt;
    co_return GymTool(*chosen);
}

namespace {

class AthleteCell : public Tappable {
public:
    AthleteCell(bool partner, const WorkoutTotals& totals, bool selected, Action onTap)
        : Tappable(std::move(onTap)) {
        setObjectName(partner ? "athletePartner" : "athleteSelf");
        const ColorScheme& colors = colorScheme();
        const QColor ink = selected ? colors.onPrimaryContainer : colors.onSurface;
        const QString name = partner ? "Напарник" : "Я";
        const QString figures =
            QString::number(totals.sets) + " подх · " + workoutNumber(totals.tonnage) + " кг";
        auto* label =
            new Text(name, textTheme().titleSmall.withColor(ink), {.alignment = Qt::AlignHCenter});
        auto* line = new Text(figures, textTheme().bodySmall.withColor(ink),
                              {.alignment = Qt::AlignHCenter});
        setContent(new Column({label, line}, {.spacing = 2, .padding = insets(12, 8)}));
        setSurface({.color = selected ? colors.primaryContainer : colors.surfaceContainerHigh,
                    .radius = 12});
        setCheckable(true);
        setSelected(selected);
        setAccessibleName(name + ", " + figures);
    }
};

} // namespace

AthleteSwitch::AthleteSwitch(const WorkoutSession& draft, std::function<void(bool)> onSwitch)
    : Row({}, {.spacing = 8}) {
    setObjectName("athleteSwitch");
    for (const bool partner : {false, true}) {
        const WorkoutTotals totals = partner ? draft.partnerTotals() : draft.totals();
        add(expanded(new AthleteCell(partner, totals, draft.partnerTurn() == partner,
                                     [onSwitch, partner] { onSwitch(partner); })));
    }
}

} // namespace veltram

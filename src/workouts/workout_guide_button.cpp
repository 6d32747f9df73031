/*
 * Makes the button that opens an exercise's technique guide, and the dialog behind it. The button
 * exists only when both a guide and a preset are found for the exercise's name; its click handler
 * keeps copies of both and passes them to openGuide. The dialog shows gear, load example, colour
 * legend, two stage cards and the muscle list, leaving out the optional parts that have no text.
 * Stage titles and the assisting legend come from guideStageTexts, which looks up a table by image
 * id and falls back to general wording.
 */
#include "workouts/workout_guide_button.h"

#include "engine/ui/accessibility.h"
#include "engine/ui/alert_dialog.h"
#include "engine/ui/buttons.h"
#include "engine/ui/card.h"
#include "engine/ui/dialog_route.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "widgets/breaking_row.h"
#include "widgets/illustrated_icon/illustrated_icon.h"
#include "widgets/page_layout.h"
#include "workouts/exercise_guide_diagram.h"
#include "workouts/workout_catalog.h"
#include "workouts/workout_exercise_guide.h"
#include "workouts/workout_muscle_figures.h"
#include "workouts/workout_muscle_group.h"
#include "workouts/workout_muscles.h"

#include <QPointer>

namespace veltram {

using namespace engine;

namespace {

// The legend dots take these colours, while openGuide passes their spoken names as separate texts,
// so a changed colour needs its name changed there too.
const QColor primaryMuscle(0xEC, 0x6A, 0x48);
const QColor assistingMuscle(0x70, 0xAA, 0xFB);

/// A pose picture: three wide for four high, the drawing centred in it.
constexpr qreal poseAspect = 0.75;

// `second` picks the movement's pose instead of the starting one. A default QSize is invalid, so
// without `fixed` the picture's size is left to the layout.
QWidget* poseImage(const ExerciseGuide& guide, const MuscleProfile& muscles, bool second,
                   QSize fixed = {}) {
    auto* picture = new ExerciseGuideDiagram(guide, second, muscles, 6, poseAspect);
    if (fixed.isValid())
        picture->setFixedSize(fixed);
    return picture;
}

// The texts of one guide picture, found by its image id. A null `assisting` means that no muscles
// are named here; guideStageTexts then decides whether a general legend is shown.
struct StageRow {
    const char* imageId;
    const char* first;
    const char* second;
    const char* assisting;
};

/// Each title says what its picture shows: the presses are drawn from the bar at the chest to the
/// arms straight up.
constexpr StageRow stageRows[] = {
    {"bench-press", "Гриф у груди", "Гриф вверху", "передние дельты и трицепсы"},
    {"back-squat", "Стойка", "Нижняя точка", "приводящие мышцы бедра и разгибатели спины"},
    {"cable-hip-abduction", "Ноги рядом", "Нога отведена", nullptr},
    {"overhead-cable-extension", "Локти согнуты", "Руки выпрямлены", nullptr},
    {"barbell-curl", "Гриф у бёдер", "Гриф у груди", "мышцы предплечий"},
    {"barbell-overhead-press", "Гриф у плеч", "Гриф над головой", "трицепсы"},
    {"straight-bar-pushdown", "Локти согнуты", "Рукоять у бёдер", nullptr},
    {"barbell-incline-press", "Гриф у верхней части груди", "Гриф вверху",
     "передние дельты и трицепсы"},
    {"romanian-deadlift", "Гриф у бёдер", "Таз отведён назад", "разгибатели спины"},
    {"lat-pulldown", "Руки вверху", "Рукоять у груди", "сгибатели рук"},
    {"seated-cable-row", "Руки вытянуты", "Рукоять у пояса",
     "бицепсы, задние дельты и мышцы предплечий"},
    {"leg-extension", "Колени согнуты", "Ноги разогнуты", nullptr},
    {"goblet-squat", "Стойка", "Нижняя точка", "приводящие мышцы бедра и разгибатели спины"},
    {"barbell-hip-thrust", "Таз опущен", "Таз поднят", "мышцы задней поверхности бедра"},
    {"hammer-curl", "Гантели у бёдер", "Локти согнуты", nullptr},
    {"lateral-raise", "Гантели у бёдер", "Руки на уровне плеч", "трапециевидные мышцы"},
};

// The dot conveys its meaning by colour alone, so its accessible name says the colour in words.
QWidget* legendLine(const QColor& color, const QString& spoken, const QString& text) {
    auto* row = new Row({}, {.spacing = 4});
    auto* dot = new Text("●", textTheme().bodyMedium.withColor(color));
    dot->setAccessibleName(spoken);
    row->add(dot);
    row->add(expanded(new Text(text)));
    row->setObjectName("guideLegend");
    return row;
}

// One stage of the movement: a title marked as a heading for assistive tools, the pose, and the
// guide's text under it.
QWidget* stageCard(const ExerciseGuide& guide, const MuscleProfile& muscles, const QString& title,
                   bool second, const QString& text) {
    auto* column = new Column({}, {.spacing = 8});
    auto* heading = new Text(title, textTheme().titleSmall);
    heading->markAsHeading();
    heading->setObjectName("guideStageTitle");
    column->add(heading);
    column->add(poseImage(guide, muscles, second));
    column->add(new Text(text));
    return new SurfaceCard(column);
}

/// The dialog keeps 12 from the window's sides; its content is at most 640 wide.
constexpr QMargins guideInsets{12, 24, 12, 24};
constexpr int guideContentWidth = 640;
/// Side by side from two stages of 220 each, 12 apart.
constexpr int stagesSideBySide = 2 * 220 + 12;

// The dialog's builder captures by value, so it holds its own copies of the exercise, guide and
// preset and does not depend on the references passed in.
void openGuide(const QWidget* context, const WorkoutExercise& exercise, const ExerciseGuide& guide,
               const WorkoutPreset& preset) {
    const QString title = workoutExerciseTitle(exercise);
    showDialog<bool>(
        context,
        [=](const TypedRoute<bool>& route) {
            auto* content = new Column({}, {.spacing = 12});
            // Collecting the labels first keeps the separator out when gear or grip has an empty
            // one.
            QStringList gear;
            if (!label(guide.gear).isEmpty())
                gear.append(label(guide.gear));
            if (!label(guide.grip).isEmpty())
                gear.append(label(guide.grip));
            if (!gear.isEmpty())
                content->add(new Text(gear.join(" · ")));
            if (const auto example = workoutLoadExample(exercise))
                content->add(new Text(*example));
            content->add(legendLine(primaryMuscle, "Красно-оранжевый цвет", "Основные мышцы"));
            // The blue legend line follows this result rather than the preset alone: an image id
            // can ask for the line when the preset lists no assisting muscles, or suppress it when
            // the preset does.
            const GuideStageTexts texts =
                guideStageTexts(guide.imageId, !preset.muscles().assisting.isEmpty());
            if (texts.assisting)
                content->add(legendLine(assistingMuscle, "Синий цвет", *texts.assisting));
            // The content's width decides at every size of the window, not only at the first.
            auto* stages = new BreakingRow(
                {{stageCard(guide, preset.muscles(), texts.first, false, guide.start)},
                 {stageCard(guide, preset.muscles(), texts.second, true, guide.movement)}},
                {.breakAt = stagesSideBySide, .spacing = 12, .stackedSpacing = 12});
            stages->setObjectName("guideStages");
            content->add(stages);
            if (const QString muscles = workoutExerciseMusclesText(exerciseMuscles(exercise));
                !muscles.isEmpty()) {
                auto* list = new Text(muscles);
                list->setObjectName("guideMuscles");
                content->add(list);
            }
            auto* close = new TextButton("Закрыть", route.closing(true));
            close->setObjectName("guideClose");
            // The exercise's name is the dialog's heading, so the dialog is named by it.
            auto* dialog = new AlertDialog({.title = title,
                                            .content = new ScrollView(content),
                                            .actions = {close},
                                            .maxWidth = guideContentWidth + 48,
                                            .titleStyle = textTheme().titleLarge});
            dialog->setObjectName("guideDialog");
            return dialog;
        },
        {.insets = guideInsets});
}

} // namespace

// Table rows are tried first, and the general titles serve the ids that have none.
GuideStageTexts guideStageTexts(const QString& imageId, bool presetHasAssisting) {
    for (const StageRow& row : stageRows) {
        if (imageId == QLatin1String(row.imageId)) {
            GuideStageTexts texts{row.first, row.second, std::nullopt};
            // Named muscles win whatever the preset says: "bench-press" gives "Помогают передние
            // дельты и трицепсы". Without names, "straight-bar-pushdown" still gets the general
            // line, while "leg-extension" gets it only when the preset has assisting muscles.
            if (row.assisting)
                texts.assisting = "Помогают " + QString(row.assisting);
            else if (imageId == "straight-bar-pushdown")
                texts.assisting = "Вспомогательные мышцы";
            else if (presetHasAssisting)
                texts.assisting = "Вспомогательные мышцы";
            return texts;
        }
    }
    GuideStageTexts texts{"Исходное положение", "Движение", std::nullopt};
    // These pictures get the general assisting line even when the preset lists no such muscles.
    static const QStringList assistingIds{"atlas-009", "atlas-079", "atlas-082", "atlas-104"};
    // This id gets no assisting line at all, so it has to return before the preset is consulted
    // below.
    if (imageId == "atlas-112")
        return texts;
    if (assistingIds.contains(imageId) || presetHasAssisting)
        texts.assisting = "Вспомогательные мышцы";
    return texts;
}

QWidget* makeWorkoutExerciseGuideButton(const WorkoutExercise& exercise,
                                        GuideButtonOptions options) {
    const ExerciseGuide* guide = workoutExerciseGuide(exercise.name());
    const WorkoutPreset* preset = matchWorkoutPreset(exercise.name());
    // Callers must be ready for null and leave the button out of their layout.
    if (!guide || !preset)
        return nullptr;
    const QString tooltip = "Техника · " + workoutExerciseTitle(exercise);
    const ExerciseGuide shown = *guide;
    const WorkoutPreset found = *preset;
    // The click handler has to exist before the button it refers to, so it shares this holder,
    // which is filled once the button is made. QPointer turns null when the button is destroyed,
    // and the handler then does nothing.
    auto holder = std::make_shared<QPointer<QWidget>>();
    const auto open = [holder, exercise, shown, found] {
        QWidget* self = *holder;
        if (!self)
            return;
        self->clearFocus();
        openGuide(self, exercise, shown, found);
    };
    QWidget* button = nullptr;
    // `thumbnailOnly` is tested before `iconOnly`, and `withThumbnail` counts only when neither is
    // set. The pictures show the second pose, and both sizes keep poseAspect: 39 / 52 and 48 / 64
    // are 0.75.
    if (options.thumbnailOnly || options.iconOnly) {
        auto* icon = new IconButton(
            options.thumbnailOnly ? AnyIcon(poseImage(shown, found.muscles(), true, QSize(39, 52)))
                                  : AnyIcon(new IllustratedIcon(Glyph::book, 20)),
            tooltip, open);
        // An icon button is as small as an icon; the picture needs its own height.
        if (options.thumbnailOnly)
            icon->setFixedSize(39 + 8, 52 + 8);
        button = icon;
    } else {
        button = new TextButton(
            options.withThumbnail ? AnyIcon(poseImage(shown, found.muscles(), true, QSize(48, 64)))
                                  : AnyIcon(new IllustratedIcon(Glyph::book, 18)),
            "Как выполнять", open);
        // The label "Как выполнять" does not name the exercise, so the tooltip does; the icon
        // button above gets the same text through its constructor.
        button->setToolTip(tooltip);
    }
    // Each form of the button has the same object name, so a lookup by name does not depend on the
    // options.
    button->setObjectName("guideButton");
    *holder = button;
    return button;
}

} // namespace veltram

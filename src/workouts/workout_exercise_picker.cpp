#include "workouts/workout_exercise_picker.h"

#include "engine/ui/app_bar.h"
#include "engine/ui/bottom_sheet.h"
#include "engine/ui/buttons.h"
#include "engine/ui/chip.h"
#include "engine/ui/list_tile.h"
#include "engine/ui/navigator.h"
#include "engine/ui/page_route.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "engine/ui/text_scaler.h"
#include "widgets/page_layout.h"
#include "workouts/workout_editor_dialogs.h"
#include "workouts/workout_exercise_guide.h"
#include "workouts/workout_guide_button.h"
#include "workouts/workout_muscle_figures.h"

#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>

namespace veltram {

using namespace engine;

namespace {

constexpr auto nothingFound =
    "Упражнений не найдено. Измените запрос или выберите другую группу мышц";

QList<MuscleFocus> regionsOf(MuscleGroup group) {
    QList<MuscleFocus> found;
    for (int i = 0; i < int(EnumNames<MuscleFocus>::members.size()); ++i)
        if (veltram::group(MuscleFocus(i)) == group)
            found.append(MuscleFocus(i));
    return found;
}

Text* muted(const QString& text) {
    return new Text(text, textTheme().bodyMedium.withColor(colorScheme().onSurfaceVariant));
}

} // namespace

WorkoutExercisePicker::WorkoutExercisePicker(TypedRoute<WorkoutExercise> route,
                                             QList<WorkoutSession> history,
                                             QSet<QString> presentKeys)
    : m_route(route), m_choices(std::move(history), std::move(presentKeys)) {
    setParent(route);
    setObjectName("exercisePicker");
    const QPointer<QWidget> self(this);
    auto* back = new IconButton(Icons::arrowBack, "Назад", [self] {
        if (Navigator* navigator = self ? Navigator::of(self) : nullptr)
            navigator->maybePop();
    });
    back->setObjectName("pickerBack");
    m_title = AppBar::titleText("Выбрать упражнение", true);
    add(new AppBar({.leading = back, .title = m_title}));
    m_content = new Column({}, {.spacing = 12, .padding = insets(16, 12)});
    m_page = new PageLayout(m_content, 720, Qt::AlignHCenter);
    add(engine::expanded(m_page));
    rebuild();
}

QString WorkoutExercisePicker::query() const {
    return ExerciseChoices::cleanQuery(m_text);
}

bool WorkoutExercisePicker::narrow() const {
    const int available = width() > 0 ? width() : 1000;
    return available < 290 * textScaler().factor();
}

void WorkoutExercisePicker::resizeEvent(QResizeEvent* event) {
    Column::resizeEvent(event);
    if (narrow() != m_narrow)
        rebuild();
}

void WorkoutExercisePicker::toTop() {
    m_page->verticalScrollBar()->setValue(0);
}

void WorkoutExercisePicker::rebuild() {
    m_narrow = narrow();
    m_content->clear();
    const bool custom = m_kind.has_value();
    m_title->setText(custom ? "Своё упражнение" : "Выбрать упражнение");
    QString label = m_narrow ? "Поиск" : "Название или группа мышц";
    if (custom)
        label = m_narrow ? "Название" : "Название упражнения";
    m_field = new TextField({.label = label,
                             .text = m_text,
                             .prefixIcon = Icons::search,
                             .onChanged = [this](const QString& text) {
                                 toTop();
                                 m_text = text;
                                 if (m_kind)
                                     fillCustom();
                                 else
                                     fillList();
                             }});
    m_field->setObjectName("exerciseQuery");
    limitCharacters(m_field->editor(), 80);
    m_content->add(m_field);
    if (!custom)
        m_content->add(buildFilterRow());
    m_list = new Column({}, {.spacing = 4});
    m_list->setObjectName("pickerList");
    m_content->add(m_list);
    if (custom)
        fillCustom();
    else
        fillList();
}

QWidget* WorkoutExercisePicker::buildFilterRow() {
    auto* row = new Wrap({}, {.spacing = 8, .runSpacing = 8});
    auto* filter = new OutlinedButton(Icons::tune, m_group ? label(*m_group) : QString("Все мышцы"),
                                      [this] { spawn(pickMuscle()); });
    filter->setObjectName("muscleFilter");
    row->add(filter);
    if (m_group)
        for (const MuscleFocus region : regionsOf(*m_group)) {
            const bool chosen = m_region == region;
            auto* chip = new Chip({.label = label(region),
                                   .onTap =
                                       [this, region, chosen] {
                                           toTop();
                                           m_region = chosen ? std::nullopt : std::optional(region);
                                           rebuild();
                                       },
                                   .selected = chosen});
            chip->setObjectName(QString("region_") + enumName(region));
            row->add(chip);
        }
    return row;
}

QWidget* WorkoutExercisePicker::buildRow(const ExerciseChoices::Choice& choice) {
    const WorkoutExercise& exercise = choice.exercise;
    QStringList lines;
    if (const QString muscles = workoutExerciseMusclesText(choice.muscles); !muscles.isEmpty())
        lines.append(muscles);
    if (const auto example = workoutLoadExample(exercise))
        lines.append(*example);
    if (exercise.machine())
        lines.append(exercise.machine()->label());
    if (choice.recent)
        lines.append("Из ваших тренировок");
    const bool present = m_choices.present(choice.key);
    const bool guide = workoutExerciseGuide(exercise.name()) != nullptr;
    AnyIcon trailing;
    if (!guide || (present && !m_narrow))
        trailing = present ? Icons::check : Icons::addCircle;
    else
        trailing = makeWorkoutExerciseGuideButton(exercise, {.thumbnailOnly = true});
    Action onTap;
    if (!present)
        onTap = m_route.closing(exercise);
    auto* row = new ListTile({.title = workoutExerciseTitle(exercise),
                              .subtitle = lines.join('\n'),
                              .trailing = trailing,
                              .onTap = onTap,
                              .radius = 12});
    row->setObjectName("pick:" + choice.key);
    row->setProperty("present", present);
    return row;
}

void WorkoutExercisePicker::fillList() {
    m_list->clear();
    const QString cleaned = query();
    const std::vector<int> found = m_choices.matches(cleaned, m_group, m_region);
    QWidget* create = nullptr;
    if (!m_choices.exactMatch(cleaned)) {
        auto* entry = new ListTile(
            {.leading = Icons::addCircle,
             .title = cleaned.isEmpty() ? QString("Своё упражнение") : "Создать «" + cleaned + "»",
             .onTap =
                 [this] {
                     if (QWidget* focused = window() ? window()->focusWidget() : nullptr)
                         focused->clearFocus();
                     m_kind = LoadKind::external;
                     m_customGroup = m_group;
                     rebuild();
                 },
             .radius = 12});
        entry->setObjectName("pickerCreate");
        create = entry;
    }
    const bool createFirst = cleaned.isEmpty() || found.empty();
    if (create && createFirst)
        m_list->add(create);
    const auto& choices = m_choices.choices();
    for (const int index : found)
        m_list->add(buildRow(choices[std::size_t(index)]));
    if (create && !createFirst)
        m_list->add(create);
    if (found.empty()) {
        auto* none = muted(nothingFound);
        none->setObjectName("pickerNothing");
        m_list->add(none);
    }
}

void WorkoutExercisePicker::fillCustom() {
    m_list->clear();
    auto* field = workoutMuscleField(
        m_customGroup, [this](std::optional<MuscleGroup> group) { m_customGroup = group; });
    field->setObjectName("customMuscle");
    m_list->add(field);
    auto* heading = new Text("Как учитывать вес", textTheme().titleMedium);
    heading->markAsHeading();
    m_list->add(heading);
    for (const LoadKind kind : {LoadKind::external, LoadKind::dumbbellPair, LoadKind::bodyweight}) {
        const bool chosen = m_kind == kind;
        auto* row = new ListTile({.leading = chosen ? AnyIcon(Icons::check) : AnyIcon(),
                                  .title = loadKindTitle(kind),
                                  .subtitle = loadKindExplanation(kind),
                                  .onTap =
                                      [this, kind] {
                                          m_kind = kind;
                                          fillCustom();
                                      },
                                  .selected = chosen,
                                  .radius = 12});
        row->setObjectName(QString("customKind_") + enumName(kind));
        m_list->add(row);
    }
    auto* adding = new FilledButton("Добавить упражнение", [this] {
        if (m_kind && m_choices.canAdd(m_text, *m_kind))
            m_route.close(ExerciseChoices::custom(m_text, *m_kind, m_customGroup));
    });
    adding->setObjectName("customAdd");
    adding->setEnabled(m_kind && m_choices.canAdd(m_text, *m_kind));
    m_list->add(adding);
    auto* back = new TextButton("Вернуться к списку", [this] {
        m_kind.reset();
        rebuild();
    });
    back->setObjectName("customBack");
    m_list->add(back);
}

void WorkoutExercisePicker::changeFilter(std::optional<MuscleGroup> group) {
    toTop();
    m_group = group;
    m_region.reset();
    rebuild();
}

Task<> WorkoutExercisePicker::pickMuscle() {
    if (QWidget* focused = window() ? window()->focusWidget() : nullptr)
        focused->clearFocus();
    const std::optional<MuscleGroup> current = m_group;
    const auto sheet = showBottomSheet<int>(
        this,
        [current](const TypedRoute<int>& route) {
            auto* column = new Column({}, {.spacing = 4, .padding = insets(16, 8)});
            column->setObjectName("muscleSheet");
            auto* title = new Text("Выберите группу мышц", textTheme().titleLarge);
            title->markAsHeading();
            column->add(title);
            auto* figures = new Column({}, {.spacing = 8});
            figures->add(new Text("Коснитесь нужной области спереди или сзади"));
            std::array<double, 15> values{};
            if (current)
                values[std::size_t(*current)] = 1;
            // Only the chosen group is painted; every region answers a tap.
            auto* drawn = new WorkoutMuscleFigures(
                {.values = values,
                 .selected = current,
                 .onSelect = [route](MuscleGroup group) { route.close(int(group)); },
                 .onlySelected = true});
            figures->add(drawn);
            figures->setVisible(false);
            const QPointer<QWidget> shown(figures);
            auto* toggle = new ListTile({.title = "Выбрать на схеме",
                                         .trailing = Icons::chevronDown,
                                         .onTap =
                                             [shown] {
                                                 if (shown)
                                                     shown->setVisible(!shown->isVisible());
                                             },
                                         .radius = 12});
            toggle->setObjectName("muscleSchemeToggle");
            column->add(toggle);
            column->add(figures);
            const auto row = [&](const QString& key, const QString& text, int value, bool chosen) {
                auto* tile = new ListTile({.title = text,
                                           .trailing = chosen ? AnyIcon(Icons::check) : AnyIcon(),
                                           .onTap = route.closing(value),
                                           .selected = chosen,
                                           .radius = 12});
                tile->setObjectName(key);
                column->add(tile);
            };
            row("muscle_all", "Все мышцы", -1, !current);
            for (int group = 0; group < 15; ++group)
                row(QString("muscle_") + enumName(MuscleGroup(group)), label(MuscleGroup(group)),
                    group, current == MuscleGroup(group));
            return new PageLayout(column, 720);
        },
        {.maxHeightFactor = 0.86});
    const QPointer<WorkoutExercisePicker> self(this);
    const auto chosen = co_await sheet.result();
    if (!self || !chosen)
        co_return;
    changeFilter(*chosen < 0 ? std::nullopt : std::optional(MuscleGroup(*chosen)));
}

Task<std::optional<WorkoutExercise>> pickWorkoutExercise(const QWidget* context,
                                                         QList<WorkoutSession> history,
                                                         QSet<QString> presentKeys) {
    Navigator* navigator = Navigator::of(context);
    if (!navigator)
        co_return std::nullopt;
    const auto page = navigator->push<WorkoutExercise>(
        [history, presentKeys](const TypedRoute<WorkoutExercise>& route) {
            return new WorkoutExercisePicker(route, history, presentKeys);
        },
        [](WidgetBuilder content) {
            return std::make_unique<PageRoute>(std::move(content), "/workout/exercise");
        });
    co_return co_await page.result();
}

} // namespace veltram

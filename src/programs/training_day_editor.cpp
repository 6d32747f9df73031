#include "programs/training_day_editor.h"

#include "engine/runtime/errors.h"
#include "engine/runtime/text_checks.h"
#include "engine/ui/buttons.h"
#include "engine/ui/list_tile.h"
#include "engine/ui/snack_bar.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "platform/service.h"
#include "programs/workout_program_import.h"
#include "scopes/privacy.h"
#include "widgets/page_layout.h"
#include "widgets/personal_data_share.h"
#include "widgets/tool_page.h"
#include "workouts/workout_exercise_guide.h"
#include "workouts/workout_format.h"
#include "workouts/workout_guide_button.h"
#include "workouts/workout_share_text.h"
#include "workouts/workout_views.h"

#include <QLineEdit>
#include <QPointer>

namespace veltram {

using namespace engine;

namespace {

constexpr int titleLimit = 100;

} // namespace

QString trainingDaySetSummary(const WorkoutExercise& exercise, const WorkoutSet& set) {
    const bool needsWeight = set.kg() == 0 && exercise.kind() != LoadKind::bodyweight;
    QString text;
    if (needsWeight && set.reps() == 0)
        text = "Уточните вес и повторы в дневнике";
    else if (needsWeight)
        text = sideRepsLabel(set) + " · Вес уточните в дневнике";
    else
        text = workoutSetLabel(set, exercise.kind());
    return set.warmup() ? text + " · разминка" : text;
}

TrainingDayEditor::TrainingDayEditor(TypedRoute<bool> route, TrainingDayEditorOptions options)
    : m_route(route), m_options(std::move(options)), m_exercises(m_options.exercises),
      m_editedTitle(m_options.title.trimmed()),
      m_titleError(new Text({}, textTheme().bodySmall.withColor(colorScheme().error))),
      m_titleCounter(new Text({}, textTheme().bodySmall.withColor(colorScheme().onSurfaceVariant))),
      m_cards(new Column({}, {.spacing = 12})) {
    setObjectName("trainingDayEditor");
    const QPointer self(this);
    m_titleField = new TextField({.label = "Название занятия",
                                  .text = m_options.title,
                                  .onChanged =
                                      [self](const QString& text) {
                                          if (!self)
                                              return;
                                          self->m_editedTitle = text.trimmed();
                                          self->rebuild();
                                      },
                                  .onSubmitted =
                                      [self] {
                                          if (self)
                                              self->m_titleField->editor()->clearFocus();
                                      }});
    m_titleField->setObjectName("dayTitle");
    limitCharacters(m_titleField->editor(), titleLimit);
    m_titleCounter->setObjectName("dayTitleCounter");
    m_addExercise = new TextButton(Icons::addCircle, "Добавить упражнение", [self] {
        if (self)
            spawn(self->pick(std::nullopt));
    });
    m_addExercise->setObjectName("addExercise");
    m_save = new FilledButton(Icons::check, "Сохранить план", [self] {
        if (self)
            spawn(self->save());
    });
    m_save->setObjectName("saveDay");
    m_share = new IconButton(Icons::share, "Поделиться днём", [self] {
        if (self)
            self->share();
    });
    m_share->setObjectName("shareDay");
    add(new SensitiveAppBar(
        {.leading = backButton(), .title = "Редактировать день", .actions = {m_share}}));
    add(expanded(new PageLayout(
        new Column({m_titleField, new Row({m_titleError, spacer(), m_titleCounter}, {.spacing = 8}),
                    new Text("Изменения появятся в новых тренировках. Завершённые тренировки "
                             "останутся прежними",
                             textTheme().bodyMedium.withColor(colorScheme().onSurfaceVariant)),
                    m_cards, new Row({m_addExercise}), new Row({m_save})},
                   {.spacing = 16}),
        760, Qt::AlignTop | Qt::AlignLeft)));
    rebuild();
}

bool TrainingDayEditor::canSave() const {
    if (m_saving || m_editedTitle.isEmpty())
        return false;
    return m_changed ? !m_exercises.isEmpty() : m_editedTitle != m_options.title.trimmed();
}

void TrainingDayEditor::change(const std::function<void(QList<WorkoutExercise>&)>& modification) {
    modification(m_exercises);
    m_changed = true;
    rebuild();
}

Task<> TrainingDayEditor::pick(std::optional<qsizetype> index) {
    if (m_saving || (index && *index >= m_exercises.size()))
        co_return;
    const QPointer self(this);
    // Nothing already planned can be picked again, the one being replaced included.
    QSet<QString> present;
    for (const WorkoutExercise& exercise : m_exercises)
        present.insert(exercise.key());
    const std::optional<WorkoutExercise> chosen =
        co_await platform::service<WorkoutViews>().pickExercise(this, m_options.history, present);
    if (!self || !chosen)
        co_return;
    self->change([&](QList<WorkoutExercise>& exercises) {
        if (!index) {
            exercises.append(exerciseForTrainingPlan(*chosen));
        } else if (*index < exercises.size()) {
            exercises[*index] = exerciseForTrainingPlan(*chosen, exercises[*index]);
        }
    });
}

Task<> TrainingDayEditor::editSets(qsizetype index, bool add, std::optional<qsizetype> row) {
    if (index >= m_exercises.size())
        co_return;
    const QPointer self(this);
    const WorkoutExercise exercise = m_exercises[index];
    const QList<WorkoutSet> sets = exercise.sets();
    const WorkoutSet fallback(WorkoutSet::Fields{.kg = 0, .reps = 10});
    WorkoutSetDialogParams params{
        .exercise = exercise, .initial = fallback, .askBodyWeight = false};
    if (row) {
        params.initial = sets[*row];
        params.row = row;
    } else if (add) {
        params.initial = sets.isEmpty() ? fallback : sets.last();
        params.planCount = 1;
    } else {
        params.initial = sets.isEmpty() ? fallback : sets.first();
        params.planCount = sets.isEmpty() ? 1 : int(sets.size());
    }
    const std::optional<WorkoutSetResult> result =
        co_await platform::service<WorkoutViews>().editSets(this, params);
    if (!self || !result)
        co_return;
    self->change([&](QList<WorkoutExercise>& exercises) {
        if (index >= exercises.size())
            return;
        QList<WorkoutSet> next;
        if (row)
            next = replaceWorkoutSet(exercises[index].sets(), *row, *result);
        else if (add)
            next = exercises[index].sets() + result->sets;
        else
            next = result->sets;
        exercises[index] = exercises[index].copyWith({.sets = next});
    });
}

Task<> TrainingDayEditor::save() {
    if (!canSave())
        co_return;
    const QPointer self(this);
    const QString title = m_editedTitle;
    const std::optional<QList<WorkoutExercise>> plan =
        m_changed ? std::optional(m_exercises) : std::nullopt;
    m_saving = true;
    rebuild();
    bool failed = false;
    try {
        co_await m_options.save(title, plan);
    } catch (const Error&) {
        failed = true;
    }
    if (!self)
        co_return;
    if (!failed) {
        self->m_route.close(true);
        co_return;
    }
    if (SnackBarMessenger* messenger = SnackBarMessenger::of(self))
        spawn(messenger->showSnackBar({.message = "Не удалось сохранить план"}));
    self->m_saving = false;
    self->rebuild();
}

void TrainingDayEditor::share() {
    std::vector<QString> blocks{m_editedTitle.isEmpty() ? m_options.title : m_editedTitle};
    for (const WorkoutExercise& exercise : m_exercises)
        blocks.push_back(workoutPlannedExerciseText(exercise));
    spawn(showPersonalDataShare(this, blocks, "План тренировки"));
}

QWidget* TrainingDayEditor::exerciseCard(qsizetype index) {
    const QPointer self(this);
    const WorkoutExercise& exercise = m_exercises[index];
    const QString identity = QString::number(index) + "/" + exercise.key();
    const bool expanded = m_expanded.contains(identity);
    auto* column = new Column({}, {.spacing = 4});
    column->add(new ListTile({.title = workoutExerciseTitle(exercise),
                              .subtitle = plannedExerciseSummary(exercise),
                              .trailing = expanded ? Icons::chevronUp : Icons::chevronDown,
                              .onTap = [self, identity] {
                                  if (!self)
                                      return;
                                  if (!self->m_expanded.remove(identity))
                                      self->m_expanded.insert(identity);
                                  self->rebuild();
                              }}));
    if (expanded) {
        WorkoutViews& workouts = platform::service<WorkoutViews>();
        if (QWidget* guide = makeWorkoutExerciseGuideButton(exercise))
            column->add(new Row({guide}));
        QWidget* rest = workouts.pauseEditor(exercise, [self, index](std::optional<int> seconds) {
            if (!self)
                return;
            self->change([&](QList<WorkoutExercise>& exercises) {
                if (index >= exercises.size())
                    return;
                exercises[index] = exercises[index].copyWith(
                    {.restSeconds = seconds, .clearRestSeconds = !seconds});
            });
        });
        rest->setObjectName("rest-" + exercise.key());
        column->add(rest);
        auto* replace = new TextButton({}, "Заменить упражнение", [self, index] {
            if (self)
                spawn(self->pick(index));
        });
        replace->setObjectName("replaceExercise");
        replace->setEnabled(!m_saving);
        auto* same = new TextButton({}, "Задать одинаковые подходы", [self, index] {
            if (self)
                spawn(self->editSets(index, false, std::nullopt));
        });
        same->setObjectName("sameSets");
        same->setEnabled(!m_saving);
        column->add(new Wrap({replace, same}, {.spacing = 8}));
        const QList<WorkoutSet>& sets = exercise.sets();
        for (qsizetype j = 0; j < sets.size(); ++j) {
            auto* remove = new IconButton(
                Icons::removeCircle, "Убрать подход " + QString::number(j + 1), [self, index, j] {
                    if (!self)
                        return;
                    self->change([&](QList<WorkoutExercise>& exercises) {
                        QList<WorkoutSet> next = exercises[index].sets();
                        next.removeAt(j);
                        exercises[index] = exercises[index].copyWith({.sets = next});
                    });
                });
            remove->setEnabled(!m_saving && sets.size() >= 2);
            remove->setObjectName("removeSet");
            auto* rowTile = new ListTile({.title = "Подход " + QString::number(j + 1),
                                          .subtitle = trainingDaySetSummary(exercise, sets[j]),
                                          .onTap = [self, index, j] {
                                              if (self)
                                                  spawn(self->editSets(index, false, j));
                                          }});
            rowTile->setObjectName("setRow");
            rowTile->setEnabled(!m_saving);
            column->add(new Row({engine::expanded(rowTile), remove}));
        }
        auto* addSets = new TextButton(Icons::addCircle, "Добавить подходы", [self, index] {
            if (self)
                spawn(self->editSets(index, true, std::nullopt));
        });
        addSets->setObjectName("addSets");
        auto* removeExercise = new TextButton({}, "Убрать упражнение", [self, index] {
            if (!self)
                return;
            self->change([&](QList<WorkoutExercise>& exercises) { exercises.removeAt(index); });
        });
        removeExercise->setObjectName("removeExercise");
        addSets->setEnabled(!m_saving);
        removeExercise->setEnabled(!m_saving);
        column->add(new Wrap({addSets, removeExercise}, {.spacing = 8}));
    }
    auto* card = new SurfaceCard(column, QMargins(4, 4, 4, 4));
    card->setObjectName("exercise-" + QString::number(index));
    return card;
}

void TrainingDayEditor::rebuild() {
    m_titleError->setText(m_editedTitle.isEmpty() ? QString("Введите название") : QString());
    m_titleError->setVisible(m_editedTitle.isEmpty());
    m_titleCounter->setText(QString::number(characterCount(m_titleField->text())) + "/"
                            + QString::number(titleLimit));
    m_titleField->setEnabled(!m_saving);
    m_cards->clear();
    for (qsizetype i = 0; i < m_exercises.size(); ++i)
        m_cards->add(exerciseCard(i));
    m_addExercise->setEnabled(!m_saving);
    m_save->setLabel(m_saving ? "Сохраняем…" : "Сохранить план");
    m_save->setEnabled(canSave());
    m_share->setVisible(!m_exercises.isEmpty());
    m_share->setEnabled(!m_saving);
}

} // namespace veltram

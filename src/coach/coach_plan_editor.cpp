#include "coach/coach_plan_editor.h"

#include "coach/coach_components.h"
#include "engine/ui/alert_dialog.h"
#include "engine/ui/buttons.h"
#include "engine/ui/card.h"
#include "engine/ui/dialog_route.h"
#include "engine/ui/icons.h"
#include "engine/ui/list_tile.h"
#include "engine/ui/menu_route.h"
#include "engine/ui/navigator.h"
#include "engine/ui/page_route.h"
#include "engine/ui/plain_text_field.h"
#include "engine/ui/route.h"
#include "engine/ui/tappable.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "platform/service.h"
#include "scopes/privacy.h"
#include "widgets/calendar_day_picker.h"
#include "widgets/illustrated_icon/illustrated_icon.h"
#include "widgets/page_layout.h"
#include "widgets/tool_page.h"
#include "workouts/workout_exercise_guide.h"
#include "workouts/workout_format.h"
#include "workouts/workout_views.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace veltram {

using namespace engine;

namespace {

constexpr int maxContentWidth = 680;
const QDate firstDate(2000, 1, 1);
const QDate lastDate(2100, 12, 31);

QString loadKindWords(LoadKind kind) {
    switch (kind) {
    case LoadKind::external:
        return "Общий вес снаряда";
    case LoadKind::dumbbellPair:
        return "Две гантели одновременно";
    case LoadKind::bodyweight:
        return "Собственный вес";
    }
    Q_UNREACHABLE();
}

WorkoutSet plannedSet(qint64 reps, bool warmup) {
    return WorkoutSet({.kg = 0, .reps = reps, .warmup = warmup});
}

} // namespace

PlanEditor::PlanEditor(CoachTask task, QString athlete, PlanSave save,
                       std::function<void()> onSaved)
    : m_task(std::move(task)), m_save(std::move(save)), m_onSaved(std::move(onSaved)),
      m_date(m_task.date), m_items(m_task.exercises) {
    setObjectName("coachPlanEditor");
    const bool existing = !m_task.id.isEmpty();
    const QPointer self(this);
    m_back = backButton();
    auto* bar = new SensitiveAppBar(
        {.leading = m_back, .title = existing ? "Изменить задание" : "Новое задание"});

    m_title = new TextField({.label = "Название",
                             .text = m_task.title,
                             .placeholder = "Например, день ног",
                             .limit = int(PlanLimits::title),
                             .onChanged = [self](const QString&) {
                                 if (self && self->m_titleMissing) {
                                     self->m_titleMissing = false;
                                     self->showState();
                                 }
                             }});
    m_title->setObjectName("coachTitle");
    m_dateButton = new OutlinedButton(new IllustratedIcon(Glyph::calendar, 18), "", [self] {
        if (self)
            spawn(self->pickDate());
    });
    m_dateButton->setObjectName("coachDate");
    m_text = new PlainTextField({.label = "Пояснение",
                                 .limit = int(PlanLimits::description),
                                 .minLines = 2,
                                 .maxLines = 5,
                                 .placeholder = "Что важно учесть"});
    m_text->setObjectName("coachDetails");
    m_text->setText(m_task.description);
    m_hint = new Text({}, textTheme().bodyMedium.withColor(colorScheme().onSurfaceVariant));
    m_exercises = new Column({}, {.spacing = 12});
    m_addExercise = new OutlinedButton("Добавить упражнение", [self] {
        if (self)
            spawn(self->pick(std::nullopt));
    });
    m_addExercise->setObjectName("coachAddExercise");
    m_failure =
        new Text("Не удалось подтвердить сохранение. Проверьте соединение и актуальность плана.",
                 textTheme().bodyMedium.withColor(colorScheme().error));
    m_failure->setObjectName("coachPlanSaveFailed");
    m_submit = new FilledButton(existing ? "Сохранить изменения" : "Назначить", [self] {
        if (self)
            spawn(self->submit());
    });
    m_submit->setObjectName("coachAssign");

    auto* form =
        new Column({new Text("Спортсмен · " + athlete, textTheme().titleMedium), m_title,
                    m_dateButton, m_text, new Text("Программа занятия", textTheme().titleMedium),
                    m_hint, m_exercises, m_addExercise, m_failure, m_submit},
                   {.spacing = 16});
    m_form = form;
    add(bar);
    add(expanded(new PageLayout(form, maxContentWidth, Qt::AlignTop | Qt::AlignHCenter)));
    rebuild();
}

void PlanEditor::showState() {
    const bool existing = !m_task.id.isEmpty();
    m_title->setErrorText(m_titleMissing ? "Введите название" : QString());
    m_dateButton->setLabel(workoutDate(Instant::fromLocal(m_date, QTime(0, 0)), true));
    m_hint->setText(m_items.isEmpty()
                        ? "Добавьте упражнения для запуска тренировки в дневнике. Для обычного "
                          "задания оставьте этот раздел пустым."
                        : "Нажмите на подходы, чтобы изменить их по одному или настроить паузу.");
    m_addExercise->setVisible(m_items.size() < PlanLimits::exercises);
    m_failure->setVisible(m_failed);
    m_submit->setLabel(m_saving ? "Сохранение…" : (existing ? "Сохранить изменения" : "Назначить"));
    m_form->setEnabled(!m_saving);
    m_back->setEnabled(!m_saving);
}

void PlanEditor::rebuild() {
    m_exercises->clear();
    for (qsizetype index = 0; index < m_items.size(); ++index)
        m_exercises->add(exerciseCard(index));
    showState();
}

QWidget* PlanEditor::exerciseCard(qsizetype index) {
    const WorkoutExercise& exercise = m_items[index];
    const QPointer self(this);
    const auto anchor = std::make_shared<QPointer<QWidget>>();
    auto* menu =
        new IconButton(Icons::moreHorizontal, "Действия с упражнением", [self, index, anchor] {
            if (self && *anchor)
                self->openMenu(index, *anchor);
        });
    *anchor = menu;
    menu->setObjectName("coachExerciseMenu-" + QString::number(index));
    const bool open = m_expanded == index;
    auto* summary = new Tappable(
        [self, index] {
            if (!self)
                return;
            self->m_expanded =
                self->m_expanded == index ? std::nullopt : std::optional<qsizetype>(index);
            self->rebuild();
        },
        new Row({expanded(new Text(plannedExerciseSummary(exercise),
                                   textTheme().bodyMedium.withColor(colorScheme().primary))),
                 new Icon(open ? Icons::chevronUp : Icons::chevronDown, 20)},
                {.spacing = 8, .padding = insets(0, 12)}));
    summary->setObjectName("coachExerciseSummary-" + QString::number(index));
    summary->setMinimumHeight(48);
    auto* card = new Column({new Row({expanded(new Text(QString::number(index + 1) + ". "
                                                            + workoutExerciseTitle(exercise),
                                                        textTheme().titleMedium)),
                                      menu},
                                     {.spacing = 8}),
                             summary},
                            {.spacing = 4});
    if (open) {
        auto* same = new TextButton("Задать одинаковые подходы", [self, index] {
            if (self)
                spawn(self->editSets(index, false, std::nullopt));
        });
        same->setObjectName("coachSameSets");
        card->add(new Row({expanded(new Text(loadKindWords(exercise.kind()))), same}));
        const QList<WorkoutSet>& sets = exercise.sets();
        for (qsizetype row = 0; row < sets.size(); ++row) {
            const QString number = QString::number(row + 1);
            auto* remove =
                new IconButton(Icons::removeCircle, "Убрать подход " + number, [self, index, row] {
                    if (!self || self->m_saving)
                        return;
                    QList<WorkoutSet> kept = self->m_items[index].sets();
                    if (kept.size() <= 1)
                        return;
                    kept.removeAt(row);
                    self->m_items[index] = self->m_items[index].copyWith({.sets = kept});
                    self->rebuild();
                });
            remove->setObjectName("coachRemoveSet-" + number);
            remove->setEnabled(sets.size() > 1);
            auto* line = new Tappable(
                [self, index, row] {
                    if (self)
                        spawn(self->editSets(index, false, row));
                },
                new Text(number + ". " + planSetLabel(exercise, sets[row])));
            line->setObjectName("coachSet-" + number);
            line->setMinimumHeight(40);
            card->add(new Row({expanded(line), remove}, {.spacing = 8}));
        }
        if (sets.size() < PlanLimits::sets) {
            auto* add = new TextButton("Добавить подходы", [self, index] {
                if (self)
                    spawn(self->editSets(index, true, std::nullopt));
            });
            add->setObjectName("coachAddSets");
            card->add(add);
        }
        card->add(platform::service<WorkoutViews>().pauseEditor(
            exercise, [self, index](std::optional<int> seconds) {
                if (!self || index >= self->m_items.size())
                    return;
                self->m_items[index] =
                    seconds ? self->m_items[index].copyWith({.restSeconds = *seconds})
                            : self->m_items[index].copyWith({.clearRestSeconds = true});
            }));
    }
    auto* surface = new SurfaceCard(card);
    surface->setObjectName("coachExercise-" + QString::number(index));
    return surface;
}

void PlanEditor::openMenu(qsizetype index, QWidget* anchor) {
    if (m_saving)
        return;
    const qsizetype last = m_items.size() - 1;
    const TypedRoute<QString> menu =
        showMenu<QString>(anchor, [index, last](const TypedRoute<QString>& route) {
            auto* entries = new Column({}, {.padding = insets(0, 8)});
            const auto entry = [&](const QString& value, const QString& title) {
                auto* tile = new ListTile({.title = title, .onTap = route.closing(value)});
                tile->setObjectName("coachExercise-" + value);
                entries->add(tile);
            };
            entry("replace", "Заменить");
            if (index > 0)
                entry("up", "Сдвинуть вверх");
            if (index < last)
                entry("down", "Сдвинуть вниз");
            entry("remove", "Убрать");
            return entries;
        });
    spawn([](TypedRoute<QString> chosen, QPointer<PlanEditor> editor, qsizetype index) -> Task<> {
        const std::optional<QString> value = co_await guarded(editor, chosen.result());
        if (!value || editor->saving())
            co_return;
        if (*value == u"replace")
            co_await editor->pick(index);
        else
            editor->move(index, *value == u"up" ? -1 : *value == u"down" ? 1 : 0);
    }(menu, QPointer(this), index));
}

void PlanEditor::move(qsizetype index, int offset) {
    if (index < 0 || index >= m_items.size())
        return;
    const WorkoutExercise item = m_items.takeAt(index);
    if (offset != 0)
        m_items.insert(std::clamp<qsizetype>(index + offset, 0, m_items.size()), item);
    m_expanded.reset();
    rebuild();
}

Task<> PlanEditor::pick(std::optional<qsizetype> index) {
    if (m_saving || (index && *index >= m_items.size()))
        co_return;
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    QSet<QString> present;
    for (const WorkoutExercise& item : m_items)
        present.insert(item.key());
    const std::optional<WorkoutExercise> picked =
        co_await guarded(this, platform::service<WorkoutViews>().pickExercise(this, {}, present));
    if (!picked || m_saving)
        co_return;
    QList<WorkoutSet> sets;
    if (index) {
        for (const WorkoutSet& set : m_items[*index].sets())
            sets.append(plannedSet(set.reps(), set.warmup()));
    }
    if (sets.isEmpty())
        sets = {plannedSet(10, false), plannedSet(10, false), plannedSet(10, false)};
    const WorkoutExercise candidate = picked->copyWith({.sets = sets});
    WorkoutSetDialogParams params{.exercise = candidate,
                                  .initial = sets.first(),
                                  .planCount = int(sets.size()),
                                  .askBodyWeight = false};
    const std::optional<WorkoutSetResult> result =
        co_await guarded(this, platform::service<WorkoutViews>().editSets(this, params));
    if (!result || m_saving)
        co_return;
    const QList<WorkoutSet> planned = asPlanned(result->sets);
    if (!planSetsAcceptable(planned) || planned.isEmpty()) {
        coachNotice(this, planSetsRefusal);
        co_return;
    }
    const WorkoutExercise chosen = candidate.copyWith({.sets = planned});
    if (index && *index < m_items.size())
        m_items[*index] = chosen;
    else if (!index && m_items.size() < PlanLimits::exercises)
        m_items.append(chosen);
    m_expanded.reset();
    rebuild();
}

Task<> PlanEditor::editSets(qsizetype index, bool add, std::optional<qsizetype> row) {
    if (m_saving || index >= m_items.size())
        co_return;
    const WorkoutExercise exercise = m_items[index];
    const QList<WorkoutSet>& sets = exercise.sets();
    // An exercise the service sent without sets starts from the usual ten repetitions.
    const WorkoutSet fallback = plannedSet(10, false);
    WorkoutSetDialogParams params{.exercise = exercise,
                                  .initial = sets.isEmpty() ? fallback : sets.first(),
                                  .askBodyWeight = false};
    if (row) {
        if (*row >= sets.size())
            co_return;
        params.initial = sets[*row];
        params.row = *row;
    } else if (add) {
        params.initial = sets.isEmpty() ? fallback : sets.last();
        params.planCount = 1;
    } else {
        params.initial = sets.isEmpty() ? fallback : sets.first();
        params.planCount = int(std::max<qsizetype>(1, sets.size()));
    }
    const std::optional<WorkoutSetResult> result =
        co_await guarded(this, platform::service<WorkoutViews>().editSets(this, params));
    if (!result || m_saving || index >= m_items.size())
        co_return;
    const QList<WorkoutSet> current = m_items[index].sets();
    QList<WorkoutSet> next;
    if (row)
        next = *row < current.size() ? replaceWorkoutSet(current, *row, *result) : current;
    else if (add)
        next = current + result->sets;
    else
        next = result->sets;
    next = asPlanned(next);
    if (next.isEmpty() || !planSetsAcceptable(next)) {
        coachNotice(this, planSetsRefusal);
        co_return;
    }
    m_items[index] = m_items[index].copyWith({.sets = next});
    rebuild();
}

Task<> PlanEditor::pickDate() {
    if (m_saving)
        co_return;
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    const QDate selected = m_date;
    CalendarDayOptions options{.title = "Дата задания",
                               .initial = selected,
                               .first = std::min(firstDate, selected),
                               .last = std::max(lastDate, selected),
                               .calendarKey = "coachDatePicker",
                               .chooseKey = "coachDateChoose"};
    const std::optional<QDate> chosen =
        co_await guarded(this, pickCalendarDay(this, std::move(options)));
    if (chosen && chosen->isValid()) {
        m_date = *chosen;
        showState();
    }
}

Task<> PlanEditor::submit() {
    if (m_saving)
        co_return;
    const QString title = m_title->text().trimmed();
    const QString description = m_text->text().trimmed();
    if (title.isEmpty()) {
        m_titleMissing = true;
        showState();
        m_title->editor()->setFocus();
        co_return;
    }
    if (codePoints(title) > PlanLimits::title
        || codePoints(description) > PlanLimits::description) {
        coachNotice(this, planTextRefusal);
        co_return;
    }
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    m_saving = true;
    m_failed = false;
    showState();
    const CoachTask built{.id = m_task.id,
                          .title = title,
                          .description = description,
                          .date = m_date,
                          .exercises = m_items,
                          .done = false};
    const bool saved = co_await guarded(this, m_save(built));
    if (saved) {
        m_onSaved();
        co_return;
    }
    m_saving = false;
    m_failed = true;
    showState();
}

Task<std::optional<bool>> openPlanEditor(QWidget* context, CoachTask task, QString athlete,
                                         PlanSave save) {
    Navigator* navigator = Navigator::of(context);
    if (!navigator)
        co_return std::nullopt;
    const TypedRoute<bool> route = navigator->push<bool>(
        [task, athlete, save](const TypedRoute<bool>& handle) -> QWidget* {
            return new PlanEditor(task, athlete, save, [handle] { handle.close(true); });
        },
        [](WidgetBuilder content) {
            return std::make_unique<PageRoute>(std::move(content), "/coach/room/task");
        });
    co_return co_await route.result();
}

} // namespace veltram

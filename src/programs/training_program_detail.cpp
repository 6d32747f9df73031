/*
 * Builds the page of one program: it loads the program and the athlete's edits of its days, reads
 * the progress marks, and builds the body again from that state when it changes. `restore` and
 * `load` run independently, so marks and program may arrive in either order. Starting, editing and
 * resetting a day, pinning and clearing a mark go through `save`, which lets one action run at a
 * time and reports its failure. The page may be destroyed while a coroutine waits, so a QPointer
 * is checked before its members are used again.
 */
#include "programs/training_program_detail.h"

#include "day/day_views.h"
#include "engine/runtime/errors.h"
#include "engine/ui/accessibility.h"
#include "engine/ui/alert_dialog.h"
#include "engine/ui/buttons.h"
#include "engine/ui/card.h"
#include "engine/ui/dialog_route.h"
#include "engine/ui/frame_scheduler.h"
#include "engine/ui/list_tile.h"
#include "engine/ui/navigator.h"
#include "engine/ui/page_route.h"
#include "engine/ui/progress_indicator.h"
#include "engine/ui/snack_bar.h"
#include "engine/ui/text.h"
#include "engine/ui/text_scaler.h"
#include "platform/service.h"
#include "programs/training_day_editor.h"
#include "programs/training_format.h"
#include "programs/workout_program_import.h"
#include "scopes/privacy.h"
#include "widgets/confirm_action.h"
#include "widgets/page_layout.h"
#include "widgets/personal_data_share.h"
#include "widgets/selectable_text.h"
#include "widgets/source_link.h"
#include "widgets/switch_tile.h"
#include "widgets/tool_page.h"
#include "widgets/training_load_error.h"
#include "workouts/workout_exercise_guide.h"
#include "workouts/workout_format.h"
#include "workouts/workout_guide_button.h"
#include "workouts/workout_journal.h"
#include "workouts/workout_share_text.h"
#include "workouts/workout_views.h"

#include <QPointer>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>

namespace veltram {
namespace {

using namespace engine;

/// Marks the day in the page's progress store, which may record it its own way.
Task<> markDone(std::shared_ptr<TrainingProgressStore> progress, QString programId, QString dayId) {
    // The arguments are taken by value, so the coroutine keeps the store and the ids alive until
    // the mark is written, even when the page is gone. The result of `mark` is dropped here; the
    // page reads the marks anew in `restore`.
    co_await progress->mark(programId, dayId, true);
}

// A day of week 1 with the title "Ноги" becomes "Неделя 1 · Ноги"; a day without a week keeps the
// bare title. The title is passed apart from the day because the athlete may have renamed it.
QString weekTitle(const TrainingDay& day, const QString& title) {
    return day.week() ? "Неделя " + QString::number(*day.week()) + " · " + title : title;
}

/// The exercises with their targets, as a day card lists them.
QWidget* exercisePlan(const QList<WorkoutExercise>& exercises,
                      const QList<TrainingPrescription>& targets) {
    auto* plan = new Column({}, {.spacing = 6});
    // Warm-up sets are not counted: two exercises with one warm-up and three working sets each
    // give "Упражнений: 2 · Рабочих подходов: 6". With no working set at all the line is left out.
    int working = 0;
    for (const WorkoutExercise& exercise : exercises) {
        for (const WorkoutSet& set : exercise.sets())
            working += set.warmup() ? 0 : 1;
    }
    if (working > 0)
        plan->add(new Text("Упражнений: " + QString::number(exercises.size())
                               + " · Рабочих подходов: " + QString::number(working),
                           textTheme().bodySmall));
    for (const WorkoutExercise& exercise : exercises) {
        plan->add(new Divider);
        auto* lines = new Column({}, {.spacing = 2});
        lines->add(new Text(workoutExerciseTitle(exercise), textTheme().titleSmall));
        // The loop does not stop at the first match, so of several targets with one key the last
        // is used. An exercise without a target, such as one whose sets the athlete changed, is
        // summarised from its own sets below.
        const TrainingPrescription* target = nullptr;
        for (const TrainingPrescription& prescription : targets) {
            if (prescription.exercise.key() == exercise.key())
                target = &prescription;
        }
        if (target) {
            lines->add(new Text(trainingTargetLabel(*target),
                                textTheme().bodyMedium.withColor(colorScheme().primary)));
            lines->add(new Text(trainingEffortLabel(*target),
                                textTheme().bodySmall.withColor(colorScheme().onSurfaceVariant)));
        } else {
            lines->add(new Text(plannedExerciseSummary(exercise), textTheme().bodyMedium));
        }
        plan->add(
            new Row({expanded(lines), makeWorkoutExerciseGuideButton(exercise, {.iconOnly = true})},
                    {.spacing = 8}));
    }
    return plan;
}

/// The share block of one day.
QString shareDay(const TrainingDay& day, bool done, const std::optional<TrainingDayEdit>& edit) {
    QStringList lines{weekTitle(day, edit && edit->title ? *edit->title : day.title()),
                      done ? "Выполнено" : "Запланировано"};
    // The athlete's exercises win over the program's, while an edit of the title alone keeps the
    // program's. A day with neither yields no exercise lines, so its block is just the title and
    // the state.
    const std::optional<QList<WorkoutExercise>> exercises =
        edit && edit->exercises ? edit->exercises : day.exercises();
    const QList<TrainingPrescription> targets =
        exercises ? day.targetsFor(*exercises) : QList<TrainingPrescription>{};
    for (const WorkoutExercise& exercise : exercises.value_or(QList<WorkoutExercise>{})) {
        const TrainingPrescription* target = nullptr;
        for (const TrainingPrescription& prescription : targets) {
            if (prescription.exercise.key() == exercise.key())
                target = &prescription;
        }
        if (!target) {
            lines << workoutPlannedExerciseText(exercise);
            continue;
        }
        lines << workoutExerciseTitle(exercise) + " · " + trainingTargetLabel(*target);
        lines << trainingEffortLabel(*target);
        // Written only when the exercise's own rest differs from the target's: with a target of
        // 90, a timer of 120 adds "Личный таймер — 120 сек" and one of 90 adds nothing.
        if (exercise.restSeconds() && *exercise.restSeconds() != target->rest)
            lines << "Личный таймер — " + QString::number(*exercise.restSeconds()) + " сек";
    }
    return lines.join('\n');
}

/// Where the built-in plans' loads, volumes and progressions come from.
Task<> showTrainingSources(QWidget* context) {
    co_await showDialog<bool>(context, [](const TypedRoute<bool>& route) -> QWidget* {
        auto* links = new Column(
            {new Text("Планы на две недели составлены для «Divarivu». Исследования помогли "
                      "выбрать нагрузку, число подходов и отдых.",
                      textTheme().bodyMedium),
             sourceLinkButton("Рекомендации ACSM по силовым тренировкам",
                              "https://doi.org/10.1249/MSS.0b013e3181915670"),
             sourceLinkButton("Объём и частота тренировок",
                              "https://doi.org/10.1080/02640414.2016.1210197"),
             sourceLinkButton("Подходы с запасом повторений",
                              "https://doi.org/10.1519/JSC.0000000000001049"),
             sourceLinkButton("Прогрессия по весу или повторениям",
                              "https://doi.org/10.7717/peerj.14142"),
             sourceLinkButton("Примеры программ NSCA", "https://www.nsca.com/")},
            {.spacing = 8});
        links->setObjectName("trainingSources");
        auto* close = new TextButton("Закрыть", route.closing(true));
        close->setObjectName("closeSources");
        return new AlertDialog(
            {.title = "Источники методики", .content = links, .actions = {close}});
    }).result();
}

} // namespace

TrainingProgramDetail::TrainingProgramDetail(TrainingProgramDetailOptions options)
    : m_options(std::move(options)), m_bar(new Column), m_body(new Column({}, {.spacing = 16})) {
    setObjectName("trainingProgramDetail");
    // A caller that passes no store gets a new one here, so the other methods use `progress`
    // without a null check.
    if (!m_options.progress)
        m_options.progress = std::make_shared<TrainingProgressStore>();
    add(m_bar);
    fitTitle();
    add(expanded(new PageLayout(m_body, 820, Qt::AlignTop | Qt::AlignLeft)));
    rebuild();
    // Marks and program are read by separate tasks, and each rebuilds the body when it ends. Marks
    // that come first stay in the members until the program is there to show them.
    spawn(restore());
    spawn(load(std::nullopt));
}

// Reads the pin and the done marks and takes over both or neither: they are gathered in locals, so
// a failure of the second read cannot leave a new pin beside old marks. It also runs after a
// workout and from the retry button of `marksBlock`.
Task<> TrainingProgramDetail::restore() {
    const QPointer self(this);
    // Copied before the first wait, because the page's members must not be touched afterwards
    // until `self` has been checked.
    const std::shared_ptr<TrainingProgressStore> progress = m_options.progress;
    const QString id = m_options.program.id();
    std::optional<QString> pinned;
    QStringList done;
    bool failed = false;
    try {
        pinned = co_await progress->pinned();
        done = co_await progress->completed(id);
    } catch (const Error&) {
        failed = true;
    }
    if (!self)
        co_return;
    if (failed) {
        // The marks already held stay as they were, but `marksBlock` shows this error in place of
        // its controls until a later read succeeds.
        self->m_marksError = "Не удалось прочитать отметки на устройстве";
    } else {
        self->m_done = done;
        self->m_pinned = pinned == id;
        self->m_marksLoaded = true;
        self->m_marksError.reset();
    }
    self->rebuild();
}

// Reads the program and the edits of its days, then sets either `m_loaded` or `m_loadFailed`. With
// `known`, as after an edit or a reset, the program is not fetched again and only the edits are
// read. The old content is dropped first, so the page shows progress meanwhile.
Task<> TrainingProgramDetail::load(std::optional<TrainingProgram> known) {
    const QPointer self(this);
    // Numbers the runs so that only the latest may store its result. If run 1 is still waiting
    // when run 2 starts, run 1 later finds 2 in the member instead of its own number and ends
    // without touching the page.
    const int generation = ++m_loadGeneration;
    m_loaded.reset();
    m_loadFailed = false;
    rebuild();
    const std::shared_ptr<const TrainingCatalog> catalog = m_options.catalog;
    const QString id = m_options.program.id();
    const TrainingPlanStore plans = m_plans;
    std::optional<Loaded> loaded;
    try {
        std::optional<TrainingProgram> read = known;
        if (!read) {
            const TrainingProgram fetched = co_await catalog->details(id);
            read = fetched;
        }
        const TrainingProgram details = *read;
        // Built without done marks because only the entry ids matter here: they are the day ids
        // for the stored plans and the keys of `edits`.
        const TrainingChecklist checklist(details, {});
        std::vector<Task<std::optional<TrainingDayEdit>>> reads;
        for (const TrainingChecklist::Entry& entry : checklist.entries())
            reads.push_back(plans.readEdit(details.id(), entry.id));
        QHash<QString, TrainingDayEdit> edits;
        // `reads` was filled in the order of the entries, so the plan at index i belongs to entry
        // i. A day without a stored plan gets no key in `edits`, and other methods rely on that to
        // recognise an unedited day.
        for (qsizetype i = 0; i < checklist.entries().size(); ++i) {
            const std::optional<TrainingDayEdit> edit = co_await std::move(reads[size_t(i)]);
            if (edit)
                edits.insert(checklist.entries()[i].id, *edit);
        }
        // Assigned last, so an Error from the fetch or from the plan of a single day leaves
        // `loaded` empty, and the whole page then shows the failed state.
        loaded = Loaded{details, edits};
    } catch (const Error&) {
    }
    if (!self || self->m_loadGeneration != generation)
        co_return;
    self->m_loaded = loaded;
    self->m_loadFailed = !loaded;
    self->rebuild();
}

// Runs `action` with the page marked busy: the rebuild disables the day, pin and share buttons,
// and a second call returns without running its action. The parameter is held by value because a
// lambda coroutine uses the captures of its closure, which must therefore live until the action
// ends. An action that waits for a dialog or another page keeps this page busy until that is
// closed.
Task<> TrainingProgramDetail::save(std::function<Task<>()> action) {
    if (m_busy)
        co_return;
    const QPointer self(this);
    m_busy = true;
    rebuild();
    bool failed = false;
    try {
        co_await action();
    } catch (const Error&) {
        failed = true;
    }
    if (!self)
        co_return;
    if (failed) {
        SnackBarMessenger* messenger = SnackBarMessenger::of(self);
        if (messenger)
            spawn(messenger->showSnackBar(
                {.message = "Не удалось сохранить изменения. Попробуйте ещё раз"}));
    }
    // Reached after a failure too; otherwise the buttons would stay disabled.
    self->m_busy = false;
    self->rebuild();
}

// Builds the workout of a day from the program, with the athlete's exercises and title where the
// day has them. `m_loaded` must be set and `dayId` must be one of its entries, since neither is
// checked here.
WorkoutSession TrainingProgramDetail::dayWorkout(const QString& dayId, bool startOnDay) const {
    const TrainingChecklist checklist(m_loaded->details, m_done);
    const TrainingChecklist::Entry* entry = entryOf(dayId, checklist);
    const std::optional<TrainingDayEdit> edit = m_loaded->edits.contains(dayId)
                                                    ? std::optional(m_loaded->edits.value(dayId))
                                                    : std::nullopt;
    // Set only for a workout that is started from the page, on the page's day. For the calendar it
    // stays empty, and `planInCalendar` passes the day separately.
    std::optional<Instant> now;
    if (startOnDay)
        now = workoutStartOn(m_options.day);
    return sessionFromTrainingDay(m_loaded->details, dayId, entry->day,
                                  edit ? edit->exercises : std::nullopt,
                                  edit ? edit->title : std::nullopt, now);
}

// The result points into `list`, so it may be used only while that checklist lives. Null when no
// entry has the id.
const TrainingChecklist::Entry*
TrainingProgramDetail::entryOf(const QString& dayId, const TrainingChecklist& list) const {
    for (const TrainingChecklist::Entry& entry : list.entries()) {
        if (entry.id == dayId)
            return &entry;
    }
    return nullptr;
}

// Hands the workout to the workout views and waits for `record` to end. The marks are read again
// afterwards, because the workout may have marked the day through `markDay` in the meantime.
Task<> TrainingProgramDetail::startDay(QString dayId) {
    const QPointer self(this);
    const WorkoutSession session = dayWorkout(dayId, true);
    WorkoutLaunch launch;
    // Captures the store and not the page, so the day can still be marked when the page no longer
    // exists.
    launch.markDay = [progress = m_options.progress](QString programId, QString dayId) {
        return markDone(progress, std::move(programId), std::move(dayId));
    };
    co_await platform::service<WorkoutViews>().record(this, session, launch);
    if (self)
        co_await self->restore();
}

// Opens the editor on the day as it stands now, the athlete's version before the program's, and
// reloads the edits once the editor reports that it saved.
Task<> TrainingProgramDetail::editDay(QString dayId) {
    const QPointer self(this);
    QList<WorkoutSession> history;
    // The history is not essential: when it cannot be read, the editor opens with an empty one.
    try {
        const WorkoutHistory read = co_await platform::service<WorkoutJournal>().readHistory();
        history = read.sessions;
    } catch (const Error&) {
    }
    // During the read the page may have been destroyed or have begun a new load, which empties
    // `m_loaded`. The program and the edit are therefore taken from it only after this check.
    if (!self || !self->m_loaded)
        co_return;
    const TrainingProgram details = self->m_loaded->details;
    const TrainingChecklist checklist(details, self->m_done);
    const TrainingChecklist::Entry* entry = self->entryOf(dayId, checklist);
    if (!entry)
        co_return;
    const TrainingDay day = entry->day;
    const std::optional<TrainingDayEdit> edit =
        self->m_loaded->edits.contains(dayId) ? std::optional(self->m_loaded->edits.value(dayId))
                                              : std::nullopt;
    const TrainingPlanStore plans = self->m_plans;
    TrainingDayEditorOptions editor{
        .title = edit && edit->title ? *edit->title : day.title(),
        .exercises =
            edit && edit->exercises ? *edit->exercises : plannedExercisesFromTrainingDay(day),
        .history = history,
        .save = [plans, details, dayId, day,
                 edit](QString title, std::optional<QList<WorkoutExercise>> exercises) -> Task<> {
            // When the editor passes no exercises, those of the earlier edit are kept, so a new
            // title does not discard them.
            const std::optional<QList<WorkoutExercise>> kept =
                exercises ? exercises : (edit ? edit->exercises : std::nullopt);
            // A title equal to the program's, apart from spaces at the ends, is not stored as the
            // athlete's own. Changing "Мой день" back to the program's "Ноги" on a day without own
            // exercises leaves both parts empty, and `saveDay` then removes the record.
            const std::optional<QString> ownTitle =
                title.trimmed() == day.title().trimmed() ? std::nullopt : std::optional(title);
            co_await plans.saveDay(details.id(), dayId, kept, ownTitle);
        },
    };
    Navigator* navigator = Navigator::of(self);
    if (!navigator)
        co_return;
    const TypedRoute<bool> route = navigator->push<bool>(
        [editor](TypedRoute<bool> page) -> QWidget* { return new TrainingDayEditor(page, editor); },
        [](WidgetBuilder build) { return std::make_unique<PageRoute>(build, "/programs/day"); });
    const std::optional<bool> saved = co_await route.result();
    // An empty result counts as not saved. The reload is spawned and not awaited, so the busy
    // state can end while the edits are still being read; passing `details` avoids fetching the
    // program again.
    if (self && saved == true)
        spawn(self->load(details));
}

// Removes the stored plan after a confirmation and reloads the edits. When the removal throws, the
// reload is skipped and the error reaches `save`, which shows the message.
Task<> TrainingProgramDetail::resetDay(QString dayId) {
    const QPointer self(this);
    const Task<bool> asking = confirmAction(
        this,
        {.title = "Вернуть исходный план дня?", .action = "Вернуть", .confirmKey = "confirmReset"});
    const bool reset = co_await asking;
    if (!self || !reset)
        co_return;
    const TrainingPlanStore plans = m_plans;
    const TrainingProgram details = m_loaded->details;
    co_await plans.resetDay(details.id(), dayId);
    if (self)
        spawn(self->load(details));
}

// Does not go through `save`, so the page does not become busy, and the method checks `m_loaded`
// for itself.
void TrainingProgramDetail::planInCalendar(const QString& dayId) {
    if (!m_loaded)
        return;
    const WorkoutSession workout = dayWorkout(dayId, false);
    spawn(platform::service<DayViews>().planDay(
        this, m_options.day,
        {.kind = TaskKind::workout, .title = workout.title(), .workout = workout}));
}

// Needs `m_loaded`. The error is tested before the loading flag because a failed first read never
// sets that flag: in the other order the block would show progress instead of the error and its
// retry button.
QWidget* TrainingProgramDetail::marksBlock(const TrainingChecklist& checklist) {
    const QPointer self(this);
    if (m_marksError)
        return new TrainingLoadError(*m_marksError, [self] {
            if (self)
                spawn(self->restore());
        });
    if (!m_marksLoaded)
        return new LinearProgressIndicator;
    const TrainingProgram& details = m_loaded->details;
    auto* block = new Column({}, {.spacing = 8});
    auto* pin = new OutlinedButton(m_pinned ? Icons::pushPinFilled : Icons::pushPin,
                                   m_pinned ? "Снять закрепление" : "Закрепить программу", [self] {
                                       if (!self)
                                           return;
                                       // Taken at the click, so the call to the store and the new
                                       // value of `m_pinned` rest on the same state. The member
                                       // changes only after the store has succeeded, and the
                                       // rebuild at the end of `save` shows it.
                                       const bool pinned = self->m_pinned;
                                       const auto progress = self->m_options.progress;
                                       const QString id = self->m_options.program.id();
                                       spawn(self->save([self, pinned, progress, id]() -> Task<> {
                                           if (pinned)
                                               co_await progress->unpin(id);
                                           else
                                               co_await progress->pin(id);
                                           if (self)
                                               self->m_pinned = !pinned;
                                       }));
                                   });
    pin->setObjectName("pinProgram");
    pin->setEnabled(!m_busy);
    QWidget* share = nullptr;
    if (!details.days().isEmpty()) {
        share = new TextButton(Icons::share, "Поделиться программой", [self] {
            if (!self || !self->m_loaded)
                return;
            // Built at the click, so the shared text has the marks and edits of that moment. The
            // blocks are the title, then the goal with the count, then one for each day.
            const TrainingChecklist list(self->m_loaded->details, self->m_done);
            std::vector<QString> blocks{self->m_loaded->details.title(),
                                        "Цель — " + label(self->m_loaded->details.goal())
                                            + "\nВыполнено " + QString::number(list.doneCount())
                                            + " из " + QString::number(list.entries().size())};
            for (const TrainingChecklist::Entry& entry : list.entries()) {
                const auto edit = self->m_loaded->edits.contains(entry.id)
                                      ? std::optional(self->m_loaded->edits.value(entry.id))
                                      : std::nullopt;
                blocks.push_back(shareDay(entry.day, entry.done, edit));
            }
            spawn(showPersonalDataShare(self, blocks, "Моя программа тренировок"));
        });
        share->setObjectName("shareProgram");
        share->setEnabled(!m_busy);
    }
    block->add(new Wrap({pin, share}, {.spacing = 8}));
    const bool hasNext = checklist.doneCount() < checklist.entries().size();
    // With a guide and a day still open, `rebuild` already names the next workout on a button
    // further up, so the line is left out here.
    if (!details.guide() || !hasNext) {
        // `nextLabel` stands only when no day is open. Otherwise the first open day replaces it,
        // under the athlete's title if there is one: `value` returns an empty edit for an unedited
        // day, which leads to the day's own title.
        QString line = checklist.nextLabel();
        for (const TrainingChecklist::Entry& entry : checklist.entries()) {
            if (!entry.done) {
                const auto edit = m_loaded->edits.value(entry.id);
                line = "Следующая тренировка — " + edit.title.value_or(entry.day.title());
                break;
            }
        }
        auto* next = new Text(line);
        next->setObjectName("nextLine");
        next->setAccessibleName(line);
        block->add(next);
        // The body is rebuilt for many reasons, so the line is announced only when it differs from
        // the last one. The announcement waits for the next frame, and `shown` covers a rebuild
        // that destroys the label before then.
        if (line != m_nextLine) {
            m_nextLine = line;
            const QPointer<QWidget> shown(next);
            afterNextFrame(next, [shown] {
                if (shown)
                    announce(shown);
            });
        }
    }
    // Without entries the share below would be a division by zero. Two of six days done set the
    // bar to about 0.33.
    if (!checklist.entries().isEmpty()) {
        block->add(named(new Text("Выполнено " + QString::number(checklist.doneCount()) + " из "
                                  + QString::number(checklist.entries().size())),
                         "doneCount"));
        auto* bar = new LinearProgressIndicator;
        bar->setValue(qreal(checklist.doneCount()) / qreal(checklist.entries().size()));
        block->add(bar);
    }
    return block;
}

// `previous` is the entry drawn just before this one, null for the first, and serves only to
// decide on the week heading. `m_loaded` must be set.
QWidget* TrainingProgramDetail::dayCard(const TrainingChecklist::Entry& entry,
                                        const TrainingChecklist::Entry* previous) {
    const QPointer self(this);
    const QString id = entry.id;
    const TrainingDay& day = entry.day;
    // `value` returns an empty edit for an unedited day, so this flag, and not `edit`, decides
    // whether the reset button is offered.
    const bool hasEdit = m_loaded->edits.contains(id);
    const TrainingDayEdit edit = m_loaded->edits.value(id);
    auto* card = new Column({}, {.spacing = 10});
    // A heading opens each run of days of one week: after three days of week 1, the card of the
    // first day of week 2 starts with "Неделя 2". Days without a week get none.
    if (day.week() && (!previous || previous->day.week() != day.week()))
        card->add(new Text("Неделя " + QString::number(*day.week()),
                           textTheme().titleMedium.withColor(colorScheme().primary)));
    auto* content = new Column({}, {.spacing = 10});
    content->add(
        new Row({expanded(new Text(edit.title.value_or(day.title()), textTheme().titleMedium)),
                 entry.done ? new Icon(Icons::checkCircle, 22, colorScheme().primary) : nullptr},
                {.spacing = 8}));
    // Makes a click handler that runs one of the page's coroutines inside `save`. The page is
    // checked at the click and once more when `save` calls the action.
    auto action = [self, id](Task<> (TrainingProgramDetail::*run)(QString)) {
        return [self, id, run] {
            if (self)
                spawn(self->save([self, id, run]() -> Task<> {
                    if (self)
                        co_await (self.data()->*run)(id);
                }));
        };
    };
    auto* start = new FilledButton(Icons::playArrow,
                                   entry.done ? "Повторить в дневнике" : "Начать в дневнике",
                                   action(&TrainingProgramDetail::startDay));
    start->setObjectName("startDay");
    auto* editButton =
        new TextButton({}, "Редактировать день", action(&TrainingProgramDetail::editDay));
    editButton->setObjectName("editDay");
    auto* calendar = new TextButton({}, "В календарь", [self, id] {
        if (self)
            self->planInCalendar(id);
    });
    calendar->setObjectName("planDay");
    Button* reset = nullptr;
    if (hasEdit) {
        reset = new TextButton(Icons::restore, "Вернуть исходный план",
                               action(&TrainingProgramDetail::resetDay));
        reset->setObjectName("resetDay");
    }
    // `reset` is null for an unedited day.
    for (Button* button : {static_cast<Button*>(start), static_cast<Button*>(editButton),
                           static_cast<Button*>(calendar), reset}) {
        if (button)
            button->setEnabled(!m_busy);
    }
    content->add(new Wrap({start, editButton, calendar, reset}, {.spacing = 8}));
    // An edit of the title alone has no exercises, and the day then shows the program's
    // prescriptions, or its text when it has none. Own exercises show a target only where
    // `targetsFor` still finds the planned sets unchanged.
    const bool editExercises = hasEdit && edit.exercises;
    if (editExercises)
        content->add(exercisePlan(*edit.exercises, day.targetsFor(*edit.exercises)));
    else if (!day.prescriptions().isEmpty())
        content->add(
            exercisePlan(day.exercises().value_or(QList<WorkoutExercise>{}), day.prescriptions()));
    else
        content->add(named(new SelectableText(day.text(), textTheme().bodyMedium), "dayText"));
    // The text becomes a folding note only when exercises are listed above it; on a day without
    // any it is already shown as the plan. It is headed as the original plan when the day has no
    // prescriptions, and as a reminder when it has.
    if (!day.text().isEmpty() && (!day.prescriptions().isEmpty() || editExercises)) {
        const QString heading =
            day.prescriptions().isEmpty() ? "Исходный план" : "Памятка к тренировке";
        const bool open = m_openNotes.contains(id);
        auto* toggle =
            new TextButton(open ? Icons::chevronUp : Icons::chevronDown, heading, [self, id] {
                if (!self)
                    return;
                // `remove` tells whether the id was there, so a single call closes an open note or
                // shows that a closed one has to be opened. The ids are kept in a member because
                // the rebuild replaces the cards.
                if (!self->m_openNotes.remove(id))
                    self->m_openNotes.insert(id);
                self->rebuild();
            });
        toggle->setObjectName("dayNoteToggle");
        content->add(new Row({toggle}));
        if (open)
            content->add(named(new SelectableText(day.text(), textTheme().bodySmall), "dayNote"));
    }
    // Only a done day has the switch, and only turning it off does anything: this page sets the
    // mark through the workout, by `markDay`. Once the mark is cleared, the rebuild leaves the
    // switch out.
    if (entry.done) {
        const auto progress = m_options.progress;
        const QString programId = m_options.program.id();
        auto* mark = new SwitchTile(
            "Тренировка выполнена", "Снимите отметку, чтобы вернуть день в план", true,
            [self, progress, programId, id](bool wanted) {
                if (!self || wanted)
                    return;
                spawn(self->save([self, progress, programId, id]() -> Task<> {
                    // `mark` returns the list of done days, so the marks need not be read again.
                    const QStringList done = co_await progress->mark(programId, id, false);
                    if (self)
                        self->m_done = done;
                }));
            },
            true);
        mark->setObjectName("doneMark");
        mark->setEnabled(m_marksLoaded && !m_busy);
        content->add(mark);
    }
    auto* surface = new SurfaceCard(content);
    // `showDay` finds the card by this name, so the two must change together.
    surface->setObjectName("day-" + id);
    card->add(surface);
    return card;
}

// Scrolls the nearest scroll area around the body to the day's card. Nothing happens when the card
// is missing or hidden, or when the body is in no scroll area.
void TrainingProgramDetail::showDay(const QString& dayId) {
    auto* card = m_body->findChild<QWidget*>("day-" + dayId);
    QScrollArea* area = nullptr;
    for (QWidget* above = m_body; above && !area; above = above->parentWidget())
        area = qobject_cast<QScrollArea*>(above);
    if (!card || !card->isVisible() || !area)
        return;
    QScrollBar* bar = area->verticalScrollBar();
    // The top of the card is measured within the scrolled content, so it does not depend on the
    // current position. The clamp matters for the last cards: a top of 1400 with a maximum of 1100
    // scrolls to 1100.
    const int target =
        std::clamp(card->mapTo(area->widget(), QPoint(0, 0)).y(), bar->minimum(), bar->maximum());
    if (reducedAnimations()) {
        bar->setValue(target);
        return;
    }
    // The scroll bar is the animation's parent, so the animation cannot outlive it; otherwise it
    // deletes itself when it stops.
    auto* animation = new QPropertyAnimation(bar, "value", bar);
    animation->setDuration(250);
    animation->setEndValue(target);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void TrainingProgramDetail::resizeEvent(QResizeEvent* event) {
    Column::resizeEvent(event);
    fitTitle();
}

// Picks the long or the short title by the width and the text scale, and replaces the bar when the
// choice changes. It runs from the constructor and on every resize.
void TrainingProgramDetail::fitTitle() {
    // A width of 0 counts as 1000, which gives the long title up to a text scale of 4. At a scale
    // of 1.5 the long title needs 375, so a page 360 wide gets the short one.
    const int available = width() > 0 ? width() : 1000;
    const QString title =
        available >= 250 * textScaler().factor() ? "Программа тренировок" : "Программа";
    // The title in use is kept as a property of the bar. It is unset at the first call, so the bar
    // is built then; later resizes that do not change the title return here.
    if (m_bar->property("title").toString() == title)
        return;
    m_bar->setProperty("title", title);
    m_bar->clear();
    m_bar->add(new SensitiveAppBar({.leading = backButton(), .title = title}));
}

// Builds the folding card with the advice on load. Its texts are created only while it is open,
// and the header changes `m_guideOpen` and rebuilds the page to show or hide them.
QWidget* TrainingProgramDetail::programGuide(const TrainingGuide& guide) {
    const QPointer self(this);
    auto* column = new Column({}, {.spacing = 4});
    auto* header = new ListTile({.title = "Нагрузка и прогрессия",
                                 .subtitle = "3 занятия в неделю · день отдыха между ними",
                                 .trailing = m_guideOpen ? Icons::chevronUp : Icons::chevronDown,
                                 .onTap =
                                     [self] {
                                         if (!self)
                                             return;
                                         self->m_guideOpen = !self->m_guideOpen;
                                         self->rebuild();
                                     },
                                 .titleStyle = textTheme().titleMedium});
    header->setObjectName("programGuideHeader");
    column->add(header);
    if (m_guideOpen) {
        auto* texts = new Column({}, {.spacing = 14, .padding = {16, 0, 16, 8}});
        const auto section = [texts](const QString& heading, const QString& text) {
            texts->add(new Column(
                {new Text(heading, textTheme().titleSmall), new Text(text, textTheme().bodyMedium)},
                {.spacing = 4}));
        };
        section("Неделя 1 · Подберите нагрузку", guide.firstWeek);
        section("Неделя 2 · Сверьте результат", guide.secondWeek);
        section("Как повышать нагрузку", guide.progression);
        if (guide.notice)
            section("На что обратить внимание", *guide.notice);
        section("Повторы в запасе",
                "Если указано «2 повт в запасе», завершите подход, когда могли бы сделать ещё "
                "примерно два повторения с той же техникой. В дневнике будет нижняя граница "
                "диапазона. Записывайте фактическое число повторений. Для работы по одной стороне "
                "записывайте сумму обеих сторон.");
        auto* sources = new TextButton(Icons::info, "Источники методики", [self] {
            if (self)
                spawn(showTrainingSources(self));
        });
        sources->setObjectName("trainingSourcesButton");
        texts->add(new Row({sources}));
        column->add(texts);
    }
    auto* card = new SurfaceCard(column, QMargins(4, 4, 4, 4));
    card->setObjectName("programGuide");
    return card;
}

// Empties the body and builds it from the members, so a state that must last, such as an open
// note, belongs in a member and not in a widget. A failed or unfinished load returns early; the
// rest, with `marksBlock` and `dayCard`, relies on `m_loaded` being set.
void TrainingProgramDetail::rebuild() {
    m_body->clear();
    const QPointer self(this);
    if (m_loadFailed) {
        m_body->add(new TrainingLoadError("Не удалось открыть программу", [self] {
            if (self)
                spawn(self->load(std::nullopt));
        }));
        return;
    }
    if (!m_loaded) {
        m_body->add(new LinearProgressIndicator);
        return;
    }
    const TrainingProgram& details = m_loaded->details;
    m_body->add(new PageHeading(details.title(), details.guide()
                                                     ? QString("Средний уровень и выше · 2 недели")
                                                     : label(details.goal())));
    // Asked again at each rebuild that gets this far; without the callback no notice is shown.
    if (m_options.offline && m_options.offline())
        m_body->add(named(new Text("Показана программа с устройства"), "offlineNotice"));
    const TrainingChecklist checklist(details, m_done);
    if (details.guide()) {
        // Only the first day not yet done gets the button. When all are done there is none, and
        // `marksBlock` shows its line instead.
        for (const TrainingChecklist::Entry& entry : checklist.entries()) {
            if (entry.done)
                continue;
            const QString title = m_loaded->edits.value(entry.id).title.value_or(entry.day.title());
            // Copied for the button's callback, because the checklist ends with this method while
            // the button stays.
            const QString dayId = entry.id;
            auto* next =
                new TonalButton(Icons::arrowDown, "Следующая тренировка · " + title, [self, dayId] {
                    if (self)
                        self->showDay(dayId);
                });
            next->setObjectName("showNextDay");
            m_body->add(new Row({next}));
            m_body->add(new Text("День отметится выполненным, когда вы завершите его в дневнике",
                                 textTheme().bodySmall));
            break;
        }
    }
    if (!details.summary().isEmpty())
        m_body->add(new Text(details.summary()));
    if (details.guide())
        m_body->add(programGuide(*details.guide()));
    m_body->add(marksBlock(checklist));
    // Points into the entries of `checklist`, which lives until the end of this method.
    const TrainingChecklist::Entry* previous = nullptr;
    for (const TrainingChecklist::Entry& entry : checklist.entries()) {
        m_body->add(dayCard(entry, previous));
        previous = &entry;
    }
}

} // namespace veltram

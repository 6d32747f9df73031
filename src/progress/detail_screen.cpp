/*
 * Builds the result page of one workout, opens it, and shares the workout as text.
 * showWorkoutDetail tries to have the records and the muscle load ready before it pushes the page,
 * and WorkoutDetailScreen works out whatever it was not given. build() lays the page out from
 * m_session, leaving empty columns for the records, the comparisons and the exercise cards, which
 * showHighlights() and showExercises() fill. A saved edit replaces m_session and goes through the
 * same build again, with two counters that let work begun for the earlier state recognise that it
 * is out of date. Much of this runs across suspensions in which widgets may be destroyed, so they
 * are held through QPointer and tested again after a wait.
 */
#include "progress/detail_screen.h"

#include "data/calendar_dates.h"
#include "energy/energy_views.h"
#include "energy/workout_energy_report.h"
#include "engine/runtime/async.h"
#include "engine/runtime/errors.h"
#include "engine/ui/buttons.h"
#include "engine/ui/card.h"
#include "engine/ui/navigator.h"
#include "engine/ui/page_route.h"
#include "engine/ui/paragraph.h"
#include "engine/ui/text.h"
#include "illustrations/muscle_anatomy.h"
#include "platform/service.h"
#include "scopes/privacy.h"
#include "widgets/illustrated_icon/illustrated_icon.h"
#include "widgets/page_layout.h"
#include "widgets/personal_data_share.h"
#include "workouts/workout_exercise_guide.h"
#include "workouts/workout_format.h"
#include "workouts/workout_groups.h"
#include "workouts/workout_guide_button.h"
#include "workouts/workout_metrics.h"
#include "workouts/workout_muscle_figures.h"
#include "workouts/workout_muscles.h"
#include "workouts/workout_share_text.h"
#include "workouts/workout_statistics.h"

#include <QPointer>

#include <array>

namespace veltram {

using namespace engine;

namespace {

QString count(qint64 value) {
    return QString::number(value);
}

/// The load kind as the records and comparisons name it.
QString loadKindLabel(LoadKind kind) {
    // Without a default label a compiler can warn here when a load kind is added; the return below
    // covers a value outside the enumeration with an empty label.
    switch (kind) {
    case LoadKind::external:
        return "Общий вес";
    case LoadKind::dumbbellPair:
        return "Вес одной гантели";
    case LoadKind::bodyweight:
        return "Дополнительный вес";
    }
    return {};
}

// A colour scheme may leave its tertiary colour unset, which reads as an invalid QColor; the
// secondary colour then marks the gain.
QColor recordColor() {
    const QColor tertiary = colorScheme().tertiary;
    return tertiary.isValid() ? tertiary : colorScheme().secondary;
}

// Three lines: the exercise, the result with its gain, and a caption with the previous best. The
// gain is the difference from that best, so 82.5 after 80 gives +2.5 in the metric's unit.
QWidget* recordRow(const ExerciseRecord& record) {
    auto* row = new Column({}, {.spacing = 2});
    row->setObjectName("workoutRecord");
    row->add(new Text(workoutExerciseTitle(record.exercise), textTheme().titleSmall));
    // The set is optional and is dereferenced only in the second branch, after both tests; a
    // volume record takes the tonnage wording even if it carries a set.
    const QString what = record.metric == WorkoutMetric::volume || !record.set
                             ? "Тоннаж · " + workoutNumber(record.value) + " кг"
                             : workoutSetLabel(*record.set, record.exercise.kind());
    auto* line = new Row({}, {.spacing = 8});
    line->add(new Text(what));
    line->add(new Text("+" + workoutNumber(record.value - record.previousBest) + ' '
                           + unit(record.metric),
                       textTheme().bodyMedium.withColor(recordColor())));
    row->add(line);
    QString caption;
    switch (record.metric) {
    case WorkoutMetric::weight:
        caption = loadKindLabel(record.exercise.kind()) + " на "
                  + count(record.set ? record.set->reps() : 0) + " повт";
        break;
    case WorkoutMetric::reps:
        caption = "Повторы с тем же весом";
        break;
    default:
        caption = "Тоннаж";
        break;
    }
    caption +=
        " · прежний рекорд " + workoutNumber(record.previousBest) + ' ' + unit(record.metric);
    row->add(new Text(caption, textTheme().bodySmall.withColor(colorScheme().onSurfaceVariant)));
    return row;
}

// Sets and repetitions are compared in every row. Tonnage is compared only when comparableVolume
// allows it; otherwise a sentence tells the user that body weight is needed in both workouts.
QWidget* comparisonRow(const ExerciseComparison& comparison) {
    auto* row = new Column({}, {.spacing = 2});
    row->setObjectName("workoutComparison");
    row->add(new Text(workoutExerciseTitle(comparison.exercise), textTheme().titleSmall));
    row->add(new Text(workoutDate(comparison.previousDate) + " · "
                          + loadKindLabel(comparison.exercise.kind()),
                      textTheme().bodySmall.withColor(colorScheme().onSurfaceVariant)));
    row->add(new Text("Подходы  " + count(comparison.before.sets) + " → "
                      + count(comparison.after.sets)));
    row->add(new Text("Повторы  " + count(comparison.before.reps) + " → "
                      + count(comparison.after.reps)));
    row->add(new Text(comparison.comparableVolume
                          ? "Тоннаж  " + workoutNumber(comparison.before.tonnage) + " → "
                                + workoutNumber(comparison.after.tonnage) + " кг"
                          : "Для сравнения тоннажа нужен вес тела в обоих занятиях"));
    return row;
}

/// A section that opens and closes under its title; closed at first.
QWidget* collapsible(const QString& name, const QString& title, const QString& subtitle,
                     QWidget* content) {
    auto* column = new Column({}, {.spacing = 8});
    column->setObjectName(name);
    // Hidden explicitly before it gets a parent: Qt keeps such a child hidden when its parent is
    // shown, so the section stays closed as the page appears.
    content->setVisible(false);
    const QPointer<QWidget> inside(content);
    // The title's chevron and its description say whether the section stands open.
    const auto toggle = std::make_shared<QPointer<TextButton>>();
    // The callback has to change the very button it is passed to, which does not exist yet while
    // the lambda is made. The shared holder is captured empty and filled right after construction.
    auto* header = new TextButton(Icons::chevronDown, title, [inside, toggle] {
        if (!inside || !*toggle)
            return;
        // isVisible() is also false under a hidden ancestor, but a tap on the header means their
        // common column is on screen, so here it tells the content's own state.
        const bool open = !inside->isVisible();
        inside->setVisible(open);
        (*toggle)->setIcon(open ? Icons::chevronUp : Icons::chevronDown);
        (*toggle)->setAccessibleDescription(open ? "Развёрнуто" : "Свёрнуто");
    });
    *toggle = header;
    header->setAccessibleDescription("Свёрнуто");
    // Derived from the section's name: "detailMuscles" gives "detailMusclesToggle". Renaming a
    // section renames its toggle too.
    header->setObjectName(name + "Toggle");
    column->add(header);
    if (!subtitle.isEmpty())
        column->add(
            new Text(subtitle, textTheme().bodySmall.withColor(colorScheme().onSurfaceVariant)));
    column->add(content);
    return column;
}

/// One exercise with its done sets; `partner` shows the partner's sets in place of the own.
QWidget* exerciseDetails(const WorkoutExercise& shown) {
    auto* column = new Column({}, {.spacing = 6});
    column->setObjectName("workoutExerciseDetails");
    auto* head = new Row({}, {.spacing = 8});
    head->add(expanded(new Text(workoutExerciseTitle(shown), textTheme().titleMedium)));
    // A null result means there is no guide button for this exercise, and the title then has the
    // row to itself.
    if (QWidget* guide = makeWorkoutExerciseGuideButton(shown, {.iconOnly = true}))
        head->add(guide);
    column->add(head);
    if (shown.block())
        column->add(new Text(label(shown.block()->kind),
                             textTheme().bodyMedium.withColor(colorScheme().primary)));
    if (const auto& machine = shown.machine()) {
        column->add(new Text(machine->label()));
        if (!machine->settings().isEmpty())
            column->add(new Text(machine->settings()));
    }
    // Totals and lines both come from the sets held by `shown`. The partner section relies on
    // this: it passes a copy of the exercise whose sets are the partner's.
    const WorkoutTotals totals = shown.totals();
    column->add(new Text("Рабочие подходы: " + count(totals.sets) + " · Повторы: "
                         + count(totals.reps) + " · " + workoutNumber(totals.tonnage) + " кг"));
    column->add(new Divider);
    // Numbers only the sets that are listed. With the first and third of three sets done, the
    // lines read 1 and 2; a done warm-up takes a number as well.
    int number = 0;
    for (const WorkoutSet& set : shown.sets()) {
        if (!set.done())
            continue;
        auto* line = new Text(count(++number) + ". " + workoutSetLabel(set, shown.kind())
                              + (set.warmup() ? " · разминка" : ""));
        line->setObjectName("workoutDoneSet");
        column->add(line);
        // The body weight belongs to the single set, so it follows that set's line, and only where
        // the load kind is bodyweight and a weight was recorded.
        if (shown.kind() == LoadKind::bodyweight && set.bodyWeightKg())
            column->add(new Text("Вес тела: " + workoutNumber(*set.bodyWeightKg()) + " кг"));
    }
    return new SurfaceCard(column);
}

/// The figures of the section "Нагрузка по мышцам" in `room`. The section is closed at first, and
/// the figures' outlines, read once in a process, take longer than a frame: they are read on a
/// worker.
Task<> showMuscleFigures(Column* room, MuscleFigureOptions load) {
    // The section may be rebuilt or the page closed while the worker reads. The outlines are then
    // dropped instead of being added to a destroyed column.
    const QPointer<Column> alive(room);
    std::shared_ptr<const art::AnatomySet> figures =
        co_await runInBackground([] { return art::anatomySet(); });
    if (alive)
        alive->add(new WorkoutMuscleFigures(std::move(load), std::move(figures)));
}

// A done warm-up is enough, so an exercise with nothing but warm-ups done still gets its card.
bool anyDone(const WorkoutExercise& exercise) {
    return std::ranges::any_of(exercise.sets(), [](const WorkoutSet& set) { return set.done(); });
}

} // namespace

namespace {

/// The energy of the workout's day, once the diary has read it.
Task<std::optional<QString>> dayEnergy(WorkoutSession workout, QList<WorkoutSession> history,
                                       bool partialHistory) {
    // Not a coroutine itself: it passes on the reader's task, so both values can be moved straight
    // into the call.
    return readWorkoutEnergyReport(std::move(workout), std::move(history), partialHistory,
                                   platform::service<DailyEnergyJournal>(),
                                   platform::service<MeasurementJournal>());
}

// Yields no option when there is no energy report. Otherwise the journal records are built once
// more from the whole workout, this time with the report in them.
Task<std::optional<PersonalDataOption>>
entryEnergyOption(WorkoutSession workout, QList<WorkoutSession> history, bool partialHistory) {
    // Both are copied into the call, since the workout is needed again after the wait to build the
    // records.
    const std::optional<QString> report = co_await dayEnergy(workout, history, partialHistory);
    if (!report)
        co_return std::nullopt;
    co_return PersonalDataOption{.label = "Сводка энергии за день",
                                 .records = workoutEntryShareRecords(workout, report)};
}

// The counterpart of entryEnergyOption for the compact text: the same report, put into messages
// instead of journal records.
Task<std::optional<PreparedShareOption>>
messagesEnergyOption(WorkoutSession workout, QList<WorkoutSession> history, bool partialHistory) {
    const std::optional<QString> report = co_await dayEnergy(workout, history, partialHistory);
    if (!report)
        co_return std::nullopt;
    co_return PreparedShareOption{.label = "Сводка энергии за день",
                                  .messages = workoutShareMessages(workout, report)};
}

} // namespace

// The workout and its history are taken by value, so the coroutine keeps its own copies while the
// dialog is open, even if the page that asked is edited or closed meanwhile.
Task<> showWorkoutShareDialog(const QWidget* context, WorkoutSession workout,
                              QList<WorkoutSession> history, bool partialHistory, bool fullEntry) {
    // The day's energy is read while the dialog is open and offered once it has arrived.
    if (fullEntry) {
        // Built without the energy report, so the dialog has something to share from the start;
        // the option task below carries the variant with the report.
        std::vector<QString> records = workoutEntryShareRecords(workout);
        QString title = "Полная запись тренировки";
        Task<std::optional<PersonalDataOption>> option =
            entryEnergyOption(workout, history, partialHistory);
        co_await showPersonalDataShare(context, std::move(records), std::move(title),
                                       std::move(option));
    } else {
        std::vector<QString> messages = workoutShareMessages(workout);
        QString title = "Поделиться тренировкой";
        Task<std::optional<PreparedShareOption>> option =
            messagesEnergyOption(workout, history, partialHistory);
        co_await showPersonalDataMessages(context, std::move(messages), std::move(title), {},
                                          std::move(option));
    }
}

// m_session is copied from m_options, not from the parameter, which has been moved from by then;
// this relies on m_options being declared first. Highlights that were passed in are already in
// place when build() runs, so it shows them at once, and a count is started only when none were
// given.
WorkoutDetailScreen::WorkoutDetailScreen(TypedRoute<WorkoutSession> route,
                                         WorkoutDetailOptions options,
                                         std::optional<WorkoutHighlights> counted,
                                         std::optional<MuscleSummary> muscles)
    : m_route(route), m_options(std::move(options)), m_session(m_options.workout),
      m_highlights(std::move(counted)), m_muscles(std::move(muscles)) {
    setObjectName("workoutDetail");
    // Closes the route without a workout, unlike the repeat button, which closes it with the one
    // shown.
    auto* back = new IconButton(Icons::arrowBack, "Назад", [route] {
        if (route.get())
            route->close();
    });
    back->setObjectName("detailBack");
    add(new SensitiveAppBar({.leading = back, .title = "Итоги тренировки"}));
    m_body = new Column({}, {.spacing = 12, .padding = insets(16, 12)});
    add(expanded(new PageLayout(m_body, 760, Qt::AlignLeft | Qt::AlignTop)));
    build();
    if (!m_highlights)
        spawn(countHighlights());
}

Task<> WorkoutDetailScreen::countHighlights() {
    // Takes a number for this count. If a save starts count 2 while count 1 still runs, count 1
    // later finds 1 against 2 and leaves without touching the page.
    const int counts = ++m_counts;
    // A copy of the history shares its workouts, which the worker only reads.
    const Task<WorkoutHighlights> counting = runInBackground(
        [workout = m_session, history = m_options.history, partial = m_options.partialHistory] {
            // Works only on the captured copies. The screen's members belong to the interface
            // thread and may be replaced by an edit during the count.
            return workoutHighlights(workout, history, partial);
        });
    WorkoutHighlights highlights = co_await guarded(this, counting);
    if (counts != m_counts)
        co_return;
    m_highlights = std::move(highlights);
    showHighlights();
}

// Called at the end of each build and again when a count lands, so it must cope with both states:
// highlights still missing, or ready to fill the two columns.
void WorkoutDetailScreen::showHighlights() {
    if (!m_records || !m_comparisons)
        return;
    if (!m_highlights) {
        // Without highlights the records column shows only if build() reserved a height for it. On
        // a first opening that is 0 and it stays hidden; after an edit that replaced records 120
        // pixels high, an empty space of 120 remains.
        m_comparisons->hide();
        m_records->setVisible(m_records->minimumHeight() > 0);
        return;
    }
    // Each part is built apart and shown at once: Qt lays the window out whenever a widget is
    // shown in a visible one.
    const WorkoutHighlights& highlights = *m_highlights;
    // Releases the height reserved during the count, so the column takes the size of its new
    // content, or disappears if the edit left no records.
    m_records->setMinimumHeight(0);
    m_records->clear();
    if (!highlights.records.isEmpty()) {
        auto* rows = new Column({}, {.spacing = 8});
        auto* title = new Row({}, {.spacing = 8});
        title->add(new IllustratedIcon(Glyph::trophy, 22, colorScheme().primary));
        title->add(new Text("Личные рекорды", textTheme().titleSmall));
        rows->add(title);
        for (const ExerciseRecord& record : highlights.records)
            rows->add(recordRow(record));
        m_records->add(rows);
    }
    m_records->setVisible(!highlights.records.isEmpty());
    m_comparisons->clear();
    if (!highlights.comparisons.isEmpty()) {
        auto* rows = new Column({}, {.spacing = 10});
        rows->add(new Text("Для каждого упражнения берём последний раз с тем же способом учёта "
                           "веса. Слева прошлые результаты, справа текущие.",
                           textTheme().bodySmall.withColor(colorScheme().onSurfaceVariant)));
        for (const ExerciseComparison& comparison : highlights.comparisons)
            rows->add(comparisonRow(comparison));
        m_comparisons->add(
            collapsible("detailComparisons", "Сравнение с прошлым занятием", {}, rows));
    }
    m_comparisons->setVisible(!highlights.comparisons.isEmpty());
}

// The new session and the two resets must come before build(), which reads all three.
// m_options.workout keeps the workout as it was opened, so later code has to read m_session.
void WorkoutDetailScreen::showSaved(const WorkoutSession& saved) {
    m_session = saved;
    // Those of the workout before the edit are never shown with it.
    m_highlights.reset();
    m_muscles.reset();
    build();
    spawn(countHighlights());
}

void WorkoutDetailScreen::build() {
    // While the records of an edited workout are counted, their room keeps the height that those
    // before the edit took, so that the actions under them stay where they were meanwhile.
    const int recordsHeight = m_records && m_records->isVisible() ? m_records->height() : 0;
    // The height above has to be measured before this, while the old records column is still laid
    // out.
    m_body->clear();
    const WorkoutSession& workout = m_session;
    const bool finished = workout.finishedAt().has_value();
    m_body->add(new PageHeading(workout.title(), workoutDate(workout.startedAt()) + " · "
                                                     + workoutTime(workout.startedAt())));
    if (const auto& source = workout.source())
        m_body->add(new Text(source->programTitle + " · " + source->dayTitle));

    const WorkoutTotals totals = workout.totals();
    auto* summary = new Column({}, {.spacing = 8});
    summary->add(new Text("Рабочий тоннаж"));
    auto* tonnage = new Text(workoutNumber(totals.tonnage) + " кг",
                             textTheme().headlineMedium.withColor(colorScheme().primary));
    tonnage->setObjectName("detailTonnage");
    summary->add(tonnage);
    summary->add(new WorkoutMetrics({{"Упражнения", count(totals.exercises)},
                                     {"Подходы", count(totals.sets)},
                                     {"Повторы", count(totals.reps)}}));
    if (const auto readiness = workout.readiness())
        summary->add(new Text("Перед тренировкой · " + label(*readiness).toLower()));
    if (m_options.partialHistory)
        summary->add(new Text("Часть записей недоступна. Сравнение и рекорды пока скрыты"));
    // Only a placeholder inside the summary card; showHighlights() fills it, now or once the count
    // lands.
    m_records = new Column;
    m_records->setObjectName("detailRecords");
    m_records->setMinimumHeight(recordsHeight);
    summary->add(m_records.get());
    m_body->add(new SurfaceCard(summary));

    auto* actions = new Wrap({}, {.spacing = 10, .runSpacing = 8});
    // The button callbacks hold this guarded pointer instead of `this`, and they read m_session
    // when tapped, so they act on the workout as last saved.
    const QPointer<WorkoutDetailScreen> self(this);
    if (finished) {
        auto* share = new OutlinedButton(Icons::share, "Поделиться", [self] {
            if (self)
                spawn(showWorkoutShareDialog(self, self->m_session, self->m_options.history,
                                             self->m_options.partialHistory));
        });
        share->setObjectName("detailShare");
        actions->add(share);
    }
    // Does not ask for a finished workout, unlike the compact share above; one exercise is enough
    // for a full entry.
    if (!workout.exercises().isEmpty()) {
        auto* full = new TextButton("Поделиться полной записью", [self] {
            if (self)
                spawn(showWorkoutShareDialog(self, self->m_session, self->m_options.history,
                                             self->m_options.partialHistory, true));
        });
        full->setObjectName("detailShareFull");
        actions->add(full);
    }
    if (finished && m_options.edit) {
        auto* edit = new OutlinedButton(Icons::tune, "Редактировать тренировку", [self] {
            if (self)
                spawn(self->edit());
        });
        edit->setObjectName("detailEdit");
        actions->add(edit);
    }
    if (m_options.onRepeat) {
        auto* repeat = new OutlinedButton(Icons::restore, "Повторить тренировку", [self] {
            if (!self)
                return;
            // Copied before the callback, which may save, navigate or destroy the page. The route
            // is then closed with exactly the workout that was repeated, and only if the page is
            // still there.
            const WorkoutSession shown = self->m_session;
            self->m_options.onRepeat(shown);
            if (self)
                self->m_route.close(shown);
        });
        repeat->setObjectName("detailRepeat");
        actions->add(repeat);
    }
    if (finished) {
        // The day is that of the start: a workout from 23:30 to 00:40 opens the day on which it
        // began.
        auto* energy =
            new OutlinedButton(new IllustratedIcon(Glyph::fire, 18), "Энергия за день", [self] {
                if (self)
                    spawn(platform::service<EnergyViews>().openDay(
                        self, civil(self->m_session.startedAt())));
            });
        energy->setObjectName("detailEnergy");
        actions->add(energy);
    }
    m_body->add(actions);

    // Takes the prepared load out of the member, so it serves this build only. A later build works
    // the load out from its own workout.
    std::optional<MuscleSummary> given = std::exchange(m_muscles, std::nullopt);
    if (totals.sets > 0) {
        auto* muscles = new Column({}, {.spacing = 6});
        const MuscleSummary summary = given ? std::move(*given) : workoutMuscleSummary(workout);
        // Added empty above the text, so that the figures, which arrive later from a worker, take
        // their place over the breakdown and not under it.
        auto* figures = new Column;
        muscles->add(figures);
        spawn(showMuscleFigures(figures, muscleFigureLoad(summary)));
        muscles->add(new Text(workoutMuscleBreakdown(summary)));
        muscles->add(new Text("Основной мышце засчитывается 1 подход, вспомогательной — 0,5. "
                              "Повторы указаны целиком для каждой участвовавшей группы.",
                              textTheme().bodySmall.withColor(colorScheme().onSurfaceVariant)));
        m_body->add(collapsible("detailMuscles", "Нагрузка по мышцам", {}, muscles));
    }
    m_comparisons = new Column;
    m_body->add(m_comparisons.get());
    // Needs both a paired workout and at least one exercise with partner sets. The same flag later
    // decides whether the heading of the own exercises says "mine".
    const bool partnerShown =
        workout.paired() && std::ranges::any_of(workout.exercises(), [](const auto& exercise) {
            return !exercise.partnerSets().isEmpty();
        });
    if (partnerShown) {
        const WorkoutTotals partner = workout.partnerTotals();
        auto* cards = new Column({}, {.spacing = 8});
        for (const WorkoutExercise& exercise : workout.exercises()) {
            // The copy replaces the own sets with the partner's, and exerciseDetails then counts
            // and lists them as if they were its own.
            if (!exercise.partnerSets().isEmpty())
                cards->add(exerciseDetails(exercise.copyWith({.sets = exercise.partnerSets()})));
        }
        auto* share = new OutlinedButton(Icons::share, "Поделиться подходами напарника", [self] {
            if (self)
                spawn(showPersonalDataShare(
                    self, workoutEntryShareRecords(partnerRecord(self->m_session)),
                    "Подходы напарника"));
        });
        share->setObjectName("detailSharePartner");
        cards->add(share);
        m_body->add(collapsible("detailPartner", "Подходы напарника",
                                count(partner.sets) + " подх · " + count(partner.reps) + " повт · "
                                    + workoutNumber(partner.tonnage) + " кг",
                                cards));
    }
    m_body->add(
        new Text(partnerShown ? "Мои упражнения" : "По упражнениям", textTheme().titleMedium));
    // Kept hidden until its cards are in. The incremented number goes to the task, so a task left
    // from an earlier build sees a different m_builds and adds no cards twice.
    m_exercises = new Column({}, {.spacing = 12});
    m_exercises->hide();
    m_body->add(m_exercises.get());
    spawn(showExercises(++m_builds));
    // Last, because it needs both the records and the comparisons column to exist. Highlights
    // already known are shown within this same build.
    showHighlights();
}

Task<> WorkoutDetailScreen::showExercises(int builds) {
    // The cards of the exercises come a turn after the rest, which a push builds, lays out and
    // pictures at once. They stand last on the page, so their coming moves nothing.
    const QPointer<WorkoutDetailScreen> self(this);
    co_await nextTurn();
    // The screen may be gone after the turn, so its members are reached through `self` from here
    // on. A newer build ends this task as well, since that build has started its own.
    if (!self || builds != self->m_builds || !self->m_exercises)
        co_return;
    for (const WorkoutExercise& exercise : self->m_session.exercises()) {
        if (anyDone(exercise))
            self->m_exercises->add(exerciseDetails(exercise));
    }
    // Shown once, whole: every widget shown in a visible one lays the window out.
    self->m_exercises->show();
}

// Opens the editor through the callback in the options and takes over what it saved. m_editing is
// set before the wait, so a second tap while the editor is open does nothing.
Task<> WorkoutDetailScreen::edit() {
    if (m_editing || !m_options.edit)
        co_return;
    m_editing = true;
    const QPointer<WorkoutDetailScreen> self(this);
    const Task<std::optional<WorkoutSession>> page =
        m_options.edit(this, m_session, m_options.history, m_options.partialHistory);
    const std::optional<WorkoutSession> saved = co_await page;
    // Tested before any member is touched, as the page may have been closed under the editor. The
    // flag is cleared ahead of the next test, so that a cancelled edit can be started again.
    if (!self)
        co_return;
    self->m_editing = false;
    if (!saved)
        co_return;
    // The page changes to the saved workout first; the listener is told afterwards, when session()
    // already returns the new one.
    self->showSaved(*saved);
    if (self->m_options.onChanged)
        self->m_options.onChanged(*saved);
}

namespace {

/// Up to so many workouts the records are counted at once, in well under a millisecond.
constexpr qsizetype countedAtOnce = 500;
/// How long a page over a longer history waits for its records before it shows without them.
constexpr std::chrono::milliseconds recordsWait(100);

/// Readies what the push of the page over `navigator` meets for the first time in a process, each
/// in a turn of its own while the records are counted: the picture of the window that the page
/// covers gets memory already written, and the fonts of the page's styles are loaded (a
/// millisecond or more each), as the page's first layout would otherwise do within the push.
Task<> readyPush(QPointer<Navigator> navigator) {
    // Yields before doing anything, so that the caller can go on to start its two background jobs
    // before this work takes up the thread.
    co_await nextTurn();
    if (!navigator)
        co_return;
    navigator->preparePicture();
    const TextTheme& theme = textTheme();
    // The body stands 16 pixels in from either side of its band.
    const int heading = pageContentWidth(navigator->width(), 760) - 32;
    const std::array styles{pageTitleStyle(heading), pageSubtitleStyle(heading),
                            theme.headlineMedium,    theme.titleMedium,
                            theme.titleSmall,        theme.bodySmall};
    for (const TextStyle& style : styles) {
        // A turn between styles lets input and finished counts in. The navigator is tested after
        // each one, so nothing more is loaded for a window that has closed.
        co_await nextTurn();
        if (!navigator)
            co_return;
        measureLine("Итоги 0123456789 · кг", style);
    }
}

/// The navigators that a page is about to open on: a second tap meanwhile opens nothing more.
QList<QPointer<Navigator>>& opening() {
    // One list for the whole process. Its guarded pointers turn null when a navigator is
    // destroyed, which lets dead entries be found and removed.
    static QList<QPointer<Navigator>> navigators;
    return navigators;
}

} // namespace

// A short history is counted on the spot, without a suspension before the push. A long one is
// counted on a worker for at most recordsWait, and the page opens with whatever is ready. The
// result is empty if the page closes without a workout, no navigator is found, or one is already
// opening a page.
Task<std::optional<WorkoutSession>> showWorkoutDetail(const QWidget* context,
                                                      WorkoutDetailOptions options) {
    QPointer<Navigator> navigator = Navigator::of(context);
    if (!navigator || opening().contains(navigator))
        co_return std::nullopt;
    // The records stand above the actions, and their number is known only once they are
    // counted: counted before the page shows, they move nothing on it. A count that outlasts a
    // glance lands on the page shown meanwhile.
    std::optional<WorkoutHighlights> counted;
    std::optional<MuscleSummary> muscles;
    // A partial history or an unfinished workout also takes this branch, whatever the length. The
    // muscle load stays empty here, and the page works it out in build().
    if (options.history.size() <= countedAtOnce || options.partialHistory
        || !options.workout.finishedAt()) {
        counted = workoutHighlights(options.workout, options.history, options.partialHistory);
    } else {
        // Entered before the first wait, since a second tap can arrive only once this coroutine is
        // suspended.
        opening().append(navigator);
        spawn(readyPush(navigator));
        const auto deadline = std::chrono::steady_clock::now() + recordsWait;
        // Apart from the count, so that it never makes the count later: a load not worked out by
        // the time the records are is worked out by the page.
        Task<MuscleSummary> weighing =
            runInBackground([workout = options.workout] { return workoutMuscleSummary(workout); });
        Task<WorkoutHighlights> counting =
            runInBackground([workout = options.workout, history = options.history,
                             partial = options.partialHistory] {
                return workoutHighlights(workout, history, partial);
            });
        try {
            // The count is awaited first because the page's layout depends on it. If it times out,
            // the exception skips the muscle load too, and the page starts a count of its own.
            counted = co_await withTimeout(std::move(counting), recordsWait);
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            // Both waits share one limit: a count that took 30 ms leaves 70 for the load. The
            // floor of 0 covers a count that ended at the deadline. If only this wait times out,
            // the records already in `counted` are kept.
            muscles = co_await withTimeout(std::move(weighing),
                                           std::max(left, std::chrono::milliseconds(0)));
        } catch (const TimeoutError&) {
        }
        opening().removeAll(navigator);
        // Clears entries of other navigators that were destroyed while their pages were being
        // prepared.
        opening().removeAll(nullptr);
        if (!navigator)
            co_return std::nullopt;
    }
    const auto page = navigator->push<WorkoutSession>(
        [options, counted, muscles](const TypedRoute<WorkoutSession>& route) {
            return new WorkoutDetailScreen(route, options, counted, muscles);
        },
        [](WidgetBuilder content) {
            return std::make_unique<PageRoute>(std::move(content), "/workout/detail");
        });
    // Stays suspended for as long as the page is open, so the caller gets its answer only after
    // the page has closed.
    co_return co_await page.result();
}

} // namespace veltram

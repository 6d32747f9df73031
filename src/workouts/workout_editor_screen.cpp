/*
 * Runs the page on which one workout is edited, whether it is still being recorded or already
 * finished. A handler asks m_model for a WorkoutEdit and passes it to apply(), which commits it,
 * starts a save when commit() returns a generation, and brings the widgets up to date through
 * rebuild(). Handlers that open a dialog are coroutines: they take a copy of the draft first,
 * wait, and apply the answer only if isDraft() still accepts that copy. The rest timer, the undo
 * stack and the remembered view live in m_live, which may be shared with the rest of the app.
 * While finish() is storing the workout, the model's finishing() flag makes the handlers that open
 * dialogs return early.
 */
#include "workouts/workout_editor_screen.h"

#include "data/numbers.h"
#include "engine/runtime/errors.h"
#include "engine/ui/app_bar.h"
#include "engine/ui/buttons.h"
#include "engine/ui/centred.h"
#include "engine/ui/chip.h"
#include "engine/ui/focus_handover.h"
#include "engine/ui/frame_scheduler.h"
#include "engine/ui/list_tile.h"
#include "engine/ui/menu_route.h"
#include "engine/ui/snack_bar.h"
#include "engine/ui/text.h"
#include "engine/ui/text_scaler.h"
#include "engine/ui/window_width.h"
#include "gym/gym_views.h"
#include "gym/tempo_metronome.h"
#include "platform/clock.h"
#include "platform/service.h"
#include "scopes/privacy.h"
#include "widgets/illustrated_icon/illustrated_icon.h"
#include "widgets/page_layout.h"
#include "widgets/personal_data_share.h"
#include "workouts/hold_to_finish.h"
#include "workouts/rest_bar.h"
#include "workouts/session_tools.h"
#include "workouts/workout_editor_dialogs.h"
#include "workouts/workout_exercise_picker.h"
#include "workouts/workout_format.h"
#include "workouts/workout_groups.h"
#include "workouts/workout_metrics.h"
#include "workouts/workout_rules.h"
#include "workouts/workout_seams.h"
#include "workouts/workout_set_dialog.h"
#include "workouts/workout_share_text.h"
#include "workouts/workout_sides.h"

#include <QKeyEvent>
#include <QLocale>
#include <QScrollBar>

namespace veltram {

using namespace engine;

namespace {

// The locale is fixed to Russian, so the month name does not follow the system language. A single
// "d" gives no leading zero: the fifth of a month starts with "5", not "05".
QString mediumDate(Instant at) {
    return QLocale(QLocale::Russian).toString(at.localDate(), "d MMM yyyy");
}

} // namespace

// The order of the steps matters. m_live has to be chosen before m_model, which is given its undo
// stack; the model has to exist before attachLive() and buildBottomBar() read it; and rebuild()
// comes after the bars and the list have been made, because it fills them.
WorkoutEditorScreen::WorkoutEditorScreen(TypedRoute<WorkoutSession> route,
                                         WorkoutEditorOptions options)
    : m_route(route), m_journal(options.journal) {
    // The parent is set first because later steps start from it: attachLive() compares
    // Navigator::of(parentWidget()) with the section's navigator, and updateActions() compares it
    // with the root one.
    setParent(route);
    setObjectName("workoutEditor");
    // Its keys reach it from the controls inside; it is no control itself, which Tab or a
    // screen reader would stop at without a name.
    setFocusPolicy(Qt::NoFocus);
    // A session without a finishing time is still being recorded. This is read now because
    // options.session is moved into the model further down.
    const bool recording = !options.session.finishedAt();
    LiveWorkout* shared = recording ? LiveWorkout::of(this) : nullptr;
    // A finished workout, or a recording with no live workout to be found, gets a private
    // LiveWorkout that belongs to the page and has its settings read here. Whether m_ownedLive is
    // set is looked at again later: it decides .sharedLive and whether the minimise button is
    // made.
    if (!shared) {
        m_ownedLive = std::make_unique<LiveWorkout>(m_journal);
        spawn(m_ownedLive->readSettings());
        m_live = m_ownedLive.get();
    } else {
        m_live = shared;
    }
    m_model.emplace(WorkoutEditorSetup{.session = std::move(options.session),
                                       .history = std::move(options.history),
                                       .partialHistory = options.partialHistory,
                                       .sharedLive = !m_ownedLive},
                    m_live->undoStack());
    // This runs before any widget exists, so that the focus and the expanded card are settled
    // before the first build. The focusCard() it may call only schedules work for the next frame,
    // by which time m_page and m_list have been made.
    attachLive();

    const QPointer<QWidget> self(this);
    auto* back = new IconButton(Icons::arrowBack, "Назад", [self] {
        if (Navigator* navigator = self ? Navigator::of(self) : nullptr)
            navigator->maybePop();
    });
    back->setObjectName("workoutBack");
    m_appBar = new AppBar({.leading = back, .title = AppBar::titleText(titleText(), true)});
    add(m_appBar);
    m_list = new Column({}, {.spacing = 12, .padding = insets(16, 12)});
    m_list->setObjectName("workoutList");
    m_page = new PageLayout(m_list, 740, Qt::AlignHCenter);
    add(engine::expanded(m_page));
    m_bottom = new Column({}, {.spacing = 8, .padding = insets(16, 8)});
    m_bottom->setObjectName("workoutBottomBar");
    m_bottomFrame = new Centred(m_bottom, 740);
    add(m_bottomFrame);
    if (auto* messenger = SnackBarMessenger::of(this))
        messenger->keepAbove(m_bottomFrame);
    // The rest bar, the slot for the athlete switch and the hold button are created here with some
    // callbacks empty; updateBottomBar(), reached through rebuild() below, supplies them.
    buildBottomBar();
    route->addPopGuard(this, [this] { return handleBack(); });
    // The focus view has to be made before rebuild(), since that call gives its rest bar and hold
    // button their callbacks.
    if (m_model->focus())
        showFocus();
    rebuild();
    // The title and the compact cards follow the page's width as it changes.
    watchWidth(this, [this, compact = std::optional<bool>()](int width) mutable {
        if (m_title)
            m_title->setText(titleText());
        // The limit grows with the text size: at a factor of 1.5 the page counts as compact below
        // 375 pixels. The first call only records the state, since value_or(now) then equals now;
        // later calls rebuild only when the width crosses the limit, not at every step of a
        // resize.
        const bool now = width < 250 * textScaler().factor();
        if (std::exchange(compact, now).value_or(now) != now)
            rebuild();
    });
}

// detach() is called under the same condition as attach() in attachLive(), so a finished workout,
// which was never attached, is not detached either.
WorkoutEditorScreen::~WorkoutEditorScreen() {
    if (m_live && m_model->recording())
        m_live->detach(this);
    // The cards call back into this page; they go before its members do.
    delete m_page;
}

// Ties the page to the live workout while recording and takes over the view it remembers. A
// finished workout has nothing to attach.
void WorkoutEditorScreen::attachLive() {
    if (!m_model->recording())
        return;
    const WorkoutSession& draft = m_model->draft();
    // The page is reopened when the live workout already holds a draft with this id. That, the
    // focus and the expanded card are read before attach(), which is handed this page's own draft.
    const bool reopened = m_live->draft() && m_live->draft()->id() == draft.id();
    const bool focus = m_live->focus();
    const int expanded = m_live->expanded();
    const Navigator* section = m_live->sectionNavigator ? m_live->sectionNavigator() : nullptr;
    // The test of section comes first so that two missing navigators do not compare equal and pass
    // for being in the shell.
    const bool inShell = section && Navigator::of(parentWidget()) == section;
    m_live->attach(this, draft, inShell);
    if (reopened && m_model->reopened(focus, expanded))
        focusCard();
}

// Saving and undo.

void WorkoutEditorScreen::apply(const WorkoutEdit& edit) {
    // The generation number goes with the save and comes back through writeEnded(), so the model
    // can tell which save has ended when several overlap. Without a generation nothing is written,
    // but the page is still rebuilt below.
    if (const auto generation = m_model->commit(edit, m_live->restUntil()))
        spawn(write(edit.session, *generation));
    rebuild();
    if (edit.reveal)
        focusCard();
    // A completed set reports its exercise, record and rest to the live workout. Any other change
    // in the number of done sets clears the record name and stops the rest: with doneChange at 1
    // the set signal is given too, with -1 it is not, and with 0 the running rest is left alone.
    if (edit.completed) {
        m_live->completedSet(edit.completed->exercise, edit.completed->record,
                             edit.completed->rest);
    } else if (edit.doneChange != 0) {
        m_live->clearRecordName();
        m_live->stopRest();
        if (edit.doneChange > 0)
            spawn(m_live->signal(GymSignal::set));
    }
}

// Lets handlers pass on what the model returns without testing it: an empty edit changes nothing,
// saves nothing and rebuilds nothing.
void WorkoutEditorScreen::apply(const std::optional<WorkoutEdit>& edit) {
    if (edit)
        apply(*edit);
}

// The session is taken by value because the coroutine may be suspended while the user goes on
// editing; the save must keep the state it was started with.
Task<> WorkoutEditorScreen::write(WorkoutSession session, int generation) {
    bool failed = false;
    try {
        co_await guarded(this, m_journal.saveDraft(session));
    } catch (const Error&) {
        // The failure is only noted here and reported to the model below, where success and
        // failure share one path.
        failed = true;
    }
    // The view between sets cannot show the way out of a failed save.
    if (m_model->writeEnded(generation, failed)) {
        // Leaving the focus view goes through rebuild(), whose updateFooter() adds the buttons for
        // retrying or leaving, so the three updates below are not needed on this path.
        setGym(false);
        co_return;
    }
    // Only the state of saving changed: the list stays as it is.
    updateActions();
    updateFooter();
    updateBottomBar();
    if (m_gym)
        m_gym->setInputs(focusInputs());
}

// Takes back the latest step by applying an edit, so the restored state is committed and saved
// like any other change. With nothing to undo it returns before it touches the rest timer or the
// record name.
void WorkoutEditorScreen::undo() {
    const auto undone = m_model->undo(platform::now());
    if (!undone)
        return;
    m_live->clearRecordName();
    // The rest is restored before apply(), because apply() hands m_live->restUntil() to commit().
    // In the other order the commit would be given the rest time of the step being undone.
    if (undone->restUntil)
        m_live->beginRest(undone->restUntil);
    else
        m_live->stopRest();
    apply(undone->edit);
}

// What the cards ask.

void WorkoutEditorScreen::toggleExpanded(int index) {
    m_model->toggleExpanded(index);
    rebuild();
    // A negative expanded() means that no card is open, so closing a card does not scroll the
    // page.
    if (m_model->expanded() >= 0)
        focusCard();
}

void WorkoutEditorScreen::toggleSet(int index, int row) {
    if (!m_model->finishing())
        spawn(toggleSetTask(index, row));
}

// Ticks or unticks one set. Index and row must be valid when the task starts, since the set is
// read straight from the list. Exercise and set are copies because looking up the body weight may
// suspend the task.
Task<> WorkoutEditorScreen::toggleSetTask(int index, int row) {
    const WorkoutExercise exercise = m_model->visible(index);
    const WorkoutSet set = exercise.sets()[row];
    std::optional<double> suggested;
    // Body weight is looked up only when a set that needs it is about to be marked done. Unticking
    // a set therefore does not wait for a measurement.
    if (!set.done() && WorkoutEditorModel::needsBodyWeight(exercise.kind(), set))
        suggested = co_await guarded(this, suggestBodyWeight());
    const WorkoutToggle toggle = m_model->toggleSet(index, row, exercise, suggested);
    // The model may find that the tick cannot be settled without more input; the set's dialog then
    // opens with markDone, so confirming it completes the same action.
    if (toggle.opensDialog)
        editSet(index, row, true);
    else
        apply(toggle.edit);
}

void WorkoutEditorScreen::editSet(int index, std::optional<int> row, bool markDone) {
    if (!m_model->finishing())
        spawn(editSetTask(index, row, markDone));
}

// Edits the set at row, or adds new sets when row is empty. The copy of the exercise made here
// serves the dialog only; the change itself is built on the exercise as it stands after the dialog
// has closed.
Task<> WorkoutEditorScreen::editSetTask(int index, std::optional<int> row, bool markDone) {
    const WorkoutSession started = m_model->draft();
    const WorkoutExercise exercise = m_model->visible(index);
    const WorkoutSet initial = m_model->setToEdit(index, row);
    std::optional<double> suggestion;
    if (WorkoutEditorModel::needsBodyWeight(exercise.kind(), initial))
        suggestion = co_await guarded(this, suggestBodyWeight());
    // The weight lookup may have suspended the task. The index is checked against the present list
    // because an exercise may have been removed meanwhile, and the dialog must not open for a row
    // that is gone.
    if (index >= m_model->draft().exercises().size() || !m_model->isDraft(started))
        co_return;
    WorkoutSetDialogParams params{.exercise = exercise,
                                  .initial = initial,
                                  .markDone = markDone,
                                  .suggestedBodyWeight = suggestion,
                                  .askBodyWeight = true,
                                  .finishedSession = !m_model->recording()};
    if (row)
        params.row = *row;
    auto dialog = showWorkoutSetDialog(this, params);
    const auto result = co_await guarded(this, std::move(dialog));
    // An empty result means that the dialog gave no answer, and the draft then stays as it is.
    if (!result || !m_model->isDraft(started))
        co_return;
    // The exercise is read again so that changes made to it while the dialog was open are kept.
    // When adding, the dialog's sets go at the end: with 3 sets present and 2 returned there are
    // 5, the new ones in rows 3 and 4.
    const WorkoutExercise current = m_model->visible(index);
    QList<WorkoutSet> sets = current.sets();
    if (row)
        sets = replaceWorkoutSet(sets, *row, *result);
    else
        sets.append(result->sets);
    // Whether to move on is judged from the exercise before the change, together with the new
    // sets, so this must use current and not the updated list.
    const bool advance = WorkoutEditorModel::dialogAdvances(current, row, result->sets);
    apply(m_model->replaceExercise(index, current.copyWith({.sets = sets}), advance));
}

// Looks for a body weight to offer, from the nearest source outwards: first one already in this
// draft, then a stored measurement. An empty result is a normal answer and only means that there
// is nothing to suggest.
Task<std::optional<double>> WorkoutEditorScreen::suggestBodyWeight() {
    if (const auto recorded = m_model->bodyWeightInDraft())
        co_return recorded;
    // The measurements are the athlete's own, never the partner's.
    if (m_model->draft().partnerTurn())
        co_return std::nullopt;
    try {
        // The measurement is asked for by the start of the workout and not by the present moment,
        // which matters when an older workout is edited.
        co_return co_await measuredBodyWeightSeam(m_model->draft().startedAt());
    } catch (const Error&) {
        // A failed lookup is treated like a missing measurement, so that it cannot stop the user
        // from entering the set.
        co_return std::nullopt;
    }
}

void WorkoutEditorScreen::removeExercise(int index, std::optional<int> row) {
    if (!m_model->finishing())
        spawn(removeTask(index, row));
}

// The wording comes from the model, which gets the same index and row for the question as for the
// removal, so both speak of the same thing.
Task<> WorkoutEditorScreen::removeTask(int index, std::optional<int> row) {
    const WorkoutSession started = m_model->draft();
    const WorkoutQuestion question = m_model->removeQuestion(index, row);
    const bool yes =
        co_await guarded(this, confirm(question.title, question.text, question.action));
    if (yes && m_model->isDraft(started))
        apply(m_model->removed(index, row));
}

void WorkoutEditorScreen::rateSet(int index, int row) {
    if (!m_model->finishing())
        spawn(rateTask(index, row));
}

// The rating arrives through the rate callback and not through the awaited result; the task waits
// only for the picker to end.
Task<> WorkoutEditorScreen::rateTask(int index, int row) {
    const WorkoutExercise exercise = m_model->visible(index);
    // The sets as they stood when the picker opened go to rated() along with index and row, so the
    // model has more than a position to go by when the callback comes late.
    const Json sets = exercise.toJson()["sets"];
    const QPointer<WorkoutEditorScreen> self(this);
    const auto rate = [self, index, row, sets](std::optional<int> rir) {
        if (self)
            self->apply(self->m_model->rated(index, row, sets, rir));
    };
    const auto picking = showWorkoutEffortPicker(this, exercise.sets()[row].rir(), rate);
    co_await picking;
}

void WorkoutEditorScreen::copyPrevious(int index) {
    if (!m_model->finishing())
        spawn(copyPreviousTask(index));
}

// Replaces the sets of an exercise with those of an earlier workout. It ends silently when the
// model knows no earlier one, and asks first only if there are sets that would be lost.
Task<> WorkoutEditorScreen::copyPreviousTask(int index) {
    const WorkoutSession started = m_model->draft();
    const WorkoutExercise exercise = m_model->visible(index);
    const auto earlier = m_model->previousOf(exercise.key());
    if (!earlier)
        co_return;
    if (!exercise.sets().isEmpty()) {
        const bool yes = co_await guarded(
            this,
            confirm("Заменить подходы?",
                    "Вместо текущих подходов появятся подходы прошлой тренировки. Отметьте их "
                    "по мере выполнения",
                    "Заменить"));
        if (!yes || !m_model->isDraft(started))
            co_return;
    }
    apply(m_model->repeated(index, *earlier));
}

void WorkoutEditorScreen::changeKind(int index) {
    if (!m_model->finishing())
        spawn(changeKindTask(index));
}

Task<> WorkoutEditorScreen::changeKindTask(int index) {
    const WorkoutSession started = m_model->draft();
    // Whether the kind may change is tested before the dialog opens, so the user is not asked for
    // an answer that could not be used.
    if (!m_model->kindChangeable(index))
        co_return;
    auto asked = askLoadKind(this, m_model->visible(index).kind());
    const auto kind = co_await guarded(this, std::move(asked));
    if (kind && m_model->isDraft(started))
        apply(m_model->withKind(index, *kind));
}

// This and setPause() need no copy of the draft: nothing is awaited between asking the model for
// the edit and applying it.
void WorkoutEditorScreen::setMuscle(int index, std::optional<MuscleGroup> group) {
    apply(m_model->withMuscle(index, group));
}

void WorkoutEditorScreen::setPause(int index, std::optional<int> seconds) {
    apply(m_model->withPause(index, seconds));
}

// The finishing() test stands inside the task, not in a wrapper as with editSet(), because the
// footer and the focus view spawn it directly.
Task<> WorkoutEditorScreen::addExercise() {
    if (m_model->finishing())
        co_return;
    const WorkoutSession started = m_model->draft();
    auto picking = pickWorkoutExercise(this, m_model->history(), m_model->presentKeys());
    const auto chosen = co_await guarded(this, std::move(picking));
    if (chosen && m_model->isDraft(started))
        apply(m_model->added(*chosen));
}

// Finishing and leaving.

Task<bool> WorkoutEditorScreen::confirm(QString title, QString text, QString action) {
    // The strings are parameters by value, so they live in the coroutine and stay valid even if
    // the caller's own strings are gone while the dialog is open.
    co_return co_await confirmWorkoutStep(this, std::move(title), std::move(text),
                                          std::move(action));
}

// Stores the workout for good and closes the page with the stored session as its result. It serves
// both the hold button of a recording and the save button of a finished workout.
Task<> WorkoutEditorScreen::finish() {
    if (!m_model->mayFinish())
        co_return;
    if (const auto question = m_model->finishQuestion()) {
        const bool yes =
            co_await guarded(this, confirm(question->title, question->text, question->action));
        // The state may have changed while the question was open, so the right to finish is tested
        // again after the answer.
        if (!yes || !m_model->canFinish())
            co_return;
    }
    // From here until a failure resets the flag, rebuild() keeps the list and the buttons
    // disabled, so the draft being stored is not edited under the running write.
    m_model->setFinishing(true);
    rebuild();
    QString failure;
    // This stays empty unless the write succeeds, and that alone decides below between closing the
    // page and reporting a failure.
    std::optional<WorkoutSession> stored;
    try {
        const WorkoutSession& draft = m_model->draft();
        // A recording is turned into a finished workout. For one finished earlier the journal gets
        // both the session as it was opened and the edited one.
        auto writing = m_model->recording() ? m_journal.finish(draft)
                                            : m_journal.updateCompleted(m_model->opened(), draft);
        stored = co_await guarded(this, std::move(writing));
    } catch (const StateError& error) {
        // A StateError brings a message that the model may use for its text; any other error
        // reaches finishFailure() without one.
        failure = m_model->finishFailure(error.message());
    } catch (const Error&) {
        failure = m_model->finishFailure(std::nullopt);
    }
    if (!stored) {
        // The flag is cleared before rebuild(), which reads it to enable the list and the buttons
        // again. The draft is still there, so the user can try once more.
        m_model->setFinishing(false);
        rebuild();
        if (auto* messenger = SnackBarMessenger::of(this))
            spawn(messenger->showSnackBar({.message = failure}));
        co_return;
    }
    // The live workout is told only after the session has been stored. A failed write leaves it
    // running, with its draft intact.
    if (m_model->recording())
        m_live->finished();
    m_route.close(*stored);
}

// Leaves the page while the workout goes on. The draft, the expanded card and the focus are handed
// over first, since attachLive() reads them back when the page is opened again.
void WorkoutEditorScreen::minimize() {
    if (!m_model->canMinimize())
        return;
    m_live->remember(m_model->draft(), m_model->expanded(), m_model->focus());
    // Inside the shell it is enough to show another section. Elsewhere the root navigator is
    // popped until nothing more can go, which uncovers the bottom page.
    if (m_live->inShell() && m_live->showNews) {
        m_live->showNews();
        return;
    }
    Navigator* root = Navigator::rootOf(this);
    while (root && root->canPop())
        root->pop();
}

// Answers the route's pop guard: false lets the page close, true means that the step back has been
// dealt with here and the page stays. In the focus view the first step back only leaves that view;
// the next one is judged anew.
bool WorkoutEditorScreen::handleBack() {
    switch (m_model->back()) {
    case WorkoutBack::close:
        return false;
    case WorkoutBack::leaveFocus:
        setGym(false);
        break;
    case WorkoutBack::askToLeave:
        spawn(leaveCompletedEdit());
        break;
    case WorkoutBack::saving:
        if (auto* messenger = SnackBarMessenger::of(this))
            spawn(messenger->showSnackBar(
                {.message = "Сохраняем изменения", .duration = std::chrono::seconds(1)}));
        break;
    case WorkoutBack::stay:
        break;
    }
    return true;
}

Task<> WorkoutEditorScreen::leaveCompletedEdit() {
    const bool yes = co_await guarded(
        this, confirm("Выйти без сохранения?", "В истории останется прежняя запись", "Выйти"));
    // The model is told for either answer that the question is closed, and before the route may
    // close.
    m_model->leaveQuestionClosed();
    // The route closes without a session here, unlike in finish(), which returns the stored one.
    if (yes)
        m_route->close();
}

Task<> WorkoutEditorScreen::leaveAfterFailure() {
    const bool yes = co_await guarded(
        this, confirm("Выйти из записи?", "Последние изменения могли не сохраниться", "Выйти"));
    if (yes)
        m_route->close();
}

Task<> WorkoutEditorScreen::rename() {
    const WorkoutSession started = m_model->draft();
    auto asking = askWorkoutTitle(this, started.title());
    const auto title = co_await guarded(this, std::move(asking));
    if (title && m_model->isDraft(started))
        apply(m_model->renamed(*title));
}

Task<> WorkoutEditorScreen::changeDate() {
    const WorkoutSession started = m_model->draft();
    auto asking = askWorkoutDate(this, m_model->dateToAsk(platform::now()));
    const auto day = co_await guarded(this, std::move(asking));
    // The time is read again and not reused from before the dialog, which may have stayed open for
    // a long while, even past midnight.
    if (day && m_model->isDraft(started))
        apply(m_model->redated(*day, platform::now()));
}

Task<> WorkoutEditorScreen::checkIn() {
    const WorkoutSession started = m_model->draft();
    auto asking = askWorkoutReadiness(this, started.readiness());
    const auto chosen = co_await guarded(this, std::move(asking));
    if (chosen && m_model->isDraft(started))
        apply(m_model->withReadiness(*chosen));
}

Task<> WorkoutEditorScreen::share() {
    co_await showPersonalDataShare(this, workoutEntryShareRecords(m_model->draft()),
                                   "Запись тренировки");
}

Task<> WorkoutEditorScreen::openMenu() {
    // The button is found by the name that updateActions() gives it. Since the actions can be made
    // anew, it is looked up at each opening.
    QWidget* anchor = findChild<QWidget*>("workoutMenu");
    if (!anchor || m_model->finishing())
        co_return;
    // These are read before the menu opens because its builder captures them by value.
    const bool renaming = m_model->canRename();
    const bool sharing = m_model->canShare();
    const QString shareLabel = m_model->shareLabel();
    const auto menu = showMenu<int>(anchor, [=](const TypedRoute<int>& route) {
        auto* column = new Column({}, {.padding = insets(0, 8)});
        const auto entry = [&](const QString& key, const QString& title, int value) {
            auto* row = new ListTile({.title = title, .onTap = route.closing(value)});
            row->setObjectName(key);
            column->add(row);
        };
        entry("menuDate", "Изменить дату", 0);
        if (renaming)
            entry("menuRename", "Изменить название", 1);
        if (sharing)
            entry("menuShare", shareLabel, 2);
        return column;
    });
    // The numbers match the values given to entry() above and must change together with them. If
    // the menu closes without a choice the optional is empty, equals none of them, and nothing
    // happens.
    const auto chosen = co_await guarded(this, menu.result());
    if (chosen == 0)
        co_await changeDate();
    else if (chosen == 1)
        co_await this->rename();
    else if (chosen == 2)
        co_await this->share();
}

void WorkoutEditorScreen::openTools(int index) {
    spawn(tools(index));
}

void WorkoutEditorScreen::openTool(int index, GymTool tool) {
    spawn(tools(index, tool));
}

// Runs one gym tool. Without an action the user picks one from a list first; with an action that
// step is skipped. The index names the exercise concerned and is empty when the tools are opened
// for the whole workout.
Task<> WorkoutEditorScreen::tools(std::optional<int> index, std::optional<GymTool> action) {
    if (m_model->finishing())
        co_return;
    const WorkoutSession started = m_model->draft();
    std::optional<GymTool> tool = action;
    if (!tool) {
        auto choosing = chooseTool(this, started, index);
        tool = co_await guarded(this, std::move(choosing));
    }
    if (!tool || !m_model->isDraft(started))
        co_return;
    if (*tool == GymTool::partner) {
        co_await pair();
        co_return;
    }
    if (*tool == GymTool::tempo) {
        // Without an exercise the metronome opens with no number of repetitions.
        std::optional<int> reps;
        if (index)
            reps = tempoRepsOf(m_model->visible(*index));
        co_await platform::service<GymViews>().showTempoMetronome(this, reps);
        co_return;
    }
    // Choosing a machine makes sense only for a given exercise, so the index is part of the
    // condition.
    if (*tool == GymTool::machine && index) {
        co_await chooseMachineFor(*index, started);
        co_return;
    }
    if (*tool == GymTool::time || *tool == GymTool::busy || *tool == GymTool::group) {
        co_await adapt(*tool, index, started);
        co_return;
    }
    if (*tool == GymTool::plates) {
        auto plates = platform::service<GymViews>().openPlateTool(this, started, index);
        co_await guarded(this, std::move(plates));
    }
}

Task<> WorkoutEditorScreen::chooseMachineFor(int index, WorkoutSession started) {
    const WorkoutExercise exercise = m_model->visible(index);
    std::map<QString, WorkoutExercise> previous;
    // In the partner's turn the map stays empty, because the earlier exercises are not the
    // partner's results.
    if (!started.partnerTurn())
        previous = m_model->previous();
    auto choosing = platform::service<GymViews>().chooseMachine(
        this, MachineBook(), exercise, lastGymOf(started), m_model->history(), previous);
    const auto choice = co_await guarded(this, std::move(choosing));
    if (!choice || !m_model->isDraft(started))
        co_return;
    const auto& current = exercise.machine();
    const auto& chosen = choice->stamp;
    // The machine changes if one is set where there was none, if it is taken away, or if both
    // exist with different ids. Going from none to none, or choosing the same id again, does not
    // count and raises no question.
    const bool moves = current.has_value() != chosen.has_value()
                       || (current && chosen && current->id() != chosen->id());
    const auto done = [](const WorkoutSet& set) { return set.done(); };
    // The question is asked only if a set is already done, by either athlete, because done sets
    // are the ones whose machine would change after the fact.
    if (moves
        && (std::ranges::any_of(exercise.sets(), done)
            || std::ranges::any_of(exercise.partnerSets(), done))) {
        auto asking = confirm("Сменить тренажёр?",
                              "Все подходы этого упражнения в текущей записи будут отнесены к "
                              "выбранному тренажёру.",
                              "Сменить");
        const bool yes = co_await guarded(this, std::move(asking));
        if (!yes || !m_model->isDraft(started))
            co_return;
    }
    // A choice with an empty stamp takes the machine off the exercise, which copyWith() is told
    // through a flag of its own.
    const WorkoutExercise updated = chosen ? exercise.copyWith({.machine = *chosen})
                                           : exercise.copyWith({.clearMachine = true});
    apply(m_model->replaceExercise(index, updated));
}

// Does one of two things: for a workout of one athlete it offers to start training in pairs; for a
// paired one it asks which partner action to take.
Task<> WorkoutEditorScreen::pair() {
    if (m_model->finishing())
        co_return;
    const WorkoutSession started = m_model->draft();
    if (!started.paired()) {
        auto asking = confirm(
            "Тренировка вдвоём",
            "У каждого свои веса и повторы. После рабочего подхода очередь перейдёт к напарнику. "
            "Её можно сменить вручную внизу экрана.\n\nЗаписи обоих сохранятся в вашем дневнике "
            "и попадут в личную синхронизацию, если она включена. В ваши результаты и отчёты "
            "войдут только ваши подходы.",
            "Начать вдвоём");
        const bool yes = co_await guarded(this, std::move(asking));
        if (yes && m_model->isDraft(started))
            apply(m_model->paired());
        co_return;
    }
    auto asking = askPartnerAction(this, started.partnerTurn(), !m_model->partnerHasDoneSets(),
                                   m_model->partnerShareable());
    const auto action = co_await guarded(this, std::move(asking));
    if (!action || !m_model->isDraft(started))
        co_return;
    switch (*action) {
    case PartnerAction::switchTurn:
        switchTurn(!started.partnerTurn());
        break;
    case PartnerAction::goSolo: {
        auto solo =
            confirm("Продолжить одному?",
                    "Незаполненный план напарника удалится. Ваши подходы останутся.", "Продолжить");
        const bool yes = co_await guarded(this, std::move(solo));
        if (yes && m_model->isDraft(started))
            apply(m_model->alone());
        break;
    }
    case PartnerAction::share: {
        // The partner's sets are taken from the copy made before the action was chosen, so that is
        // the state which gets shared.
        const std::vector<QString> blocks = workoutEntryShareRecords(partnerRecord(started));
        co_await showPersonalDataShare(this, blocks, "Подходы напарника");
        break;
    }
    }
}

void WorkoutEditorScreen::switchTurn(bool partner) {
    apply(m_model->turnTo(partner));
}

// Scrolls the expanded card into view, and does nothing in the focus view, where the list is
// hidden.
void WorkoutEditorScreen::focusCard() {
    if (m_model->focus())
        return;
    const QPointer<WorkoutEditorScreen> self(this);
    afterNextFrame(this, [self] {
        // A frame has passed since the request, so everything is tested again: the page may be
        // gone, the focus view may have opened, or the number of cards may have changed.
        if (!self || self->m_model->focus())
            return;
        const int expanded = self->m_model->expanded();
        if (expanded < 0 || expanded >= int(self->m_cards.size()))
            return;
        QWidget* card = self->m_cards[std::size_t(expanded)];
        const int top = card->mapTo(self->m_list, QPoint(0, 0)).y();
        // The card comes to rest 8% of the visible height below the upper edge. With a height of
        // 600 and a card at 500 the target is 500 - 48 = 452; a card at 12 would give -36, which
        // is raised to 0.
        const int target = top - int(self->m_page->viewport()->height() * 0.08);
        self->m_page->verticalScrollBar()->setValue(std::max(0, target));
    });
}

// Switches the focus view on or off; if the model reports no change, nothing is rebuilt. The final
// focusCard() has an effect only on the way out, since it returns at once while the focus view is
// on.
void WorkoutEditorScreen::setGym(bool on) {
    if (!m_model->setFocus(on))
        return;
    showFocus();
    rebuild();
    focusCard();
}

void WorkoutEditorScreen::showFocus() {
    const bool focus = m_model->focus();
    m_appBar->setVisible(!focus);
    m_page->setVisible(!focus);
    m_bottomFrame->setVisible(!focus);
    if (focus && !m_gym) {
        // The rest bar and the hold button start without callbacks. A rebuild() has to follow, as
        // it does both in setGym() and in the constructor, before they can undo or finish
        // anything.
        m_focusRestBar = new RestBar(*m_live, {}, {}, true);
        m_focusHold = new HoldToFinish({}, "Сначала отметьте подход");
        m_gym = new FocusMode(focusInputs(), m_focusRestBar, m_focusHold);
        add(engine::expanded(m_gym));
        m_gym->setFocus();
    } else if (!focus && m_gym) {
        // The call may come from a button inside the view itself, through onExit, so the view is
        // hidden at once but deleted later, when that button's handler has returned. m_gym is
        // cleared straight away so that the rebuild() which follows sends it no more inputs.
        m_gym->hide();
        m_gym->deleteLater();
        m_gym = nullptr;
        // Back on the page's first control, where the keys still reach the screen.
        const QWidgetList stops = engine::focusStops(this);
        (stops.isEmpty() ? static_cast<QWidget*>(this) : stops.first())->setFocus();
    }
}

// Gathers what the focus view needs for one state of the draft. The draft is a snapshot, so
// rebuild() and write() send new inputs after each change. The callbacks lead back to the same
// handlers that the cards use.
FocusModeInputs WorkoutEditorScreen::focusInputs() {
    const QPointer<WorkoutEditorScreen> self(this);
    std::function<void()> onMinimize;
    // If the workout cannot be minimised the callback stays empty, which the view can test for.
    if (m_model->canMinimize())
        onMinimize = [self] {
            if (self)
                self->minimize();
        };
    return {
        .draft = m_model->draft(),
        .expanded = m_model->expanded(),
        .onReplace =
            [self](int index, const WorkoutExercise& exercise, bool advance) {
                // The view may still hold an older draft when it calls, so the index is checked
                // against the present one before the exercise is replaced.
                if (self && index < self->m_model->draft().exercises().size())
                    self->apply(self->m_model->replaceExercise(index, exercise, advance));
            },
        .onEditSet =
            [self](int index, std::optional<int> row, bool markDone) {
                if (self)
                    self->editSet(index, row, markDone);
            },
        .onExit =
            [self] {
                if (self)
                    self->setGym(false);
            },
        .onAddExercise =
            [self] {
                if (self)
                    spawn(self->addExercise());
            },
        .onMinimize = onMinimize,
        .onSwitchTurn =
            [self](bool partner) {
                if (self)
                    self->switchTurn(partner);
            },
        .onSelect =
            [self](int index) {
                // Selecting rebuilds the page only if the model reports a change.
                if (self && self->m_model->select(index))
                    self->rebuild();
            },
        // The page outlives the view that asks.
        .suggestBodyWeight = [this] { return suggestBodyWeight(); },
        .busy = m_model->finishing(),
    };
}

// Receives the keys that the focused control inside the page did not use. Escape takes the same
// way as the back button in the app bar, and both handled keys end here; the others go on to the
// base class.
void WorkoutEditorScreen::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Undo)) {
        undo();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        if (Navigator* navigator = Navigator::of(this))
            navigator->maybePop();
        return;
    }
    Column::keyPressEvent(event);
}

// Building.

QString WorkoutEditorScreen::titleText() const {
    return m_model->title(width(), textScaler().factor());
}

// rebuild() makes the header anew only when headerSignature() changes. A new value shown here has
// to be added to that signature as well, or the page would go on showing the old one.
QWidget* WorkoutEditorScreen::buildHeader() {
    auto* column = new Column({}, {.spacing = 8});
    QWidget* readiness = nullptr;
    // The readiness button belongs to the owner of the diary, so it is left out while the
    // partner's sets are shown.
    if (!draft().partnerTurn()) {
        auto* button = new TextButton(draft().readiness() ? label(*draft().readiness())
                                                          : QString("Самочувствие"),
                                      [this] { spawn(checkIn()); });
        button->setObjectName("readinessButton");
        button->setEnabled(!m_model->finishing());
        readiness = button;
    }
    auto* heading = new PageHeading(draft().title(), mediumDate(draft().startedAt()), readiness);
    heading->setObjectName("workoutHeading");
    column->add(heading);
    if (m_model->recording()) {
        auto* chips = new Wrap({}, {.spacing = 8, .runSpacing = 8});
        auto* open = new Chip({.label = "Инструменты зала",
                               .onTap = [this] { spawn(tools(std::nullopt)); },
                               .showCheckmark = false,
                               .icon = new IllustratedIcon(Glyph::dumbbell, 18)});
        open->setObjectName("gymToolsChip");
        chips->add(open);
        if (!draft().exercises().isEmpty()) {
            auto* shorter =
                new Chip({.label = "Мало времени",
                          .onTap = [this] { spawn(tools(std::nullopt, GymTool::time)); },
                          .showCheckmark = false,
                          .icon = new IllustratedIcon(Glyph::stopwatch, 18)});
            shorter->setObjectName("shortOfTimeChip");
            chips->add(shorter);
        }
        column->add(chips);
    }
    if (draft().paired())
        column->add(new Text(draft().partnerTurn() ? "Подходы напарника" : "Мои подходы",
                             textTheme().titleMedium));
    // The figures follow the turn, as does the caption above them; headerSignature() picks its
    // totals in the same way.
    const WorkoutTotals totals = draft().partnerTurn() ? draft().partnerTotals() : draft().totals();
    auto* metrics = new WorkoutMetrics({
        {"Рабочие подходы", QString::number(totals.sets)},
        {"Повторы", QString::number(totals.reps)},
        {"Тоннаж", formatDecimal(totals.tonnage) + " кг"},
    });
    column->add(metrics);
    auto* hintText =
        new Text(m_model->hint(), textTheme().bodyMedium.withColor(colorScheme().onSurfaceVariant));
    hintText->setObjectName("workoutHint");
    column->add(hintText);
    if (QWidget* source = buildSource())
        column->add(source);
    return column;
}

QWidget* WorkoutEditorScreen::buildSource() {
    const auto& source = m_model->draft().source();
    const auto title = m_model->sourceTitle();
    if (!source || !title)
        return nullptr;
    auto* body = new Column({}, {.spacing = 4});
    auto* header =
        new ListTile({.title = *title,
                      .subtitle = source->programTitle + " · " + source->dayTitle,
                      .trailing = m_model->sourceOpen() ? Icons::chevronUp : Icons::chevronDown,
                      .onTap =
                          [this] {
                              // The open state is part of headerSignature(), so this rebuild()
                              // replaces the header and shows or hides the text.
                              m_model->toggleSource();
                              rebuild();
                          },
                      .padding = insets(0, 4)});
    header->setObjectName("workoutSource");
    body->add(header);
    if (m_model->sourceOpen()) {
        auto* text = new Text(source->text);
        text->setObjectName("workoutSourceText");
        body->add(text);
    }
    return new SurfaceCard(body);
}

// Runs once, from the constructor. The rest bar, the switch slot and the hold button exist only
// for a recording, which is why updateBottomBar() tests each of them before use.
void WorkoutEditorScreen::buildBottomBar() {
    if (m_model->recording()) {
        const QPointer<WorkoutEditorScreen> self(this);
        m_restBar = new RestBar(
            *m_live, {},
            [self] {
                if (self && !self->m_model->finishing())
                    self->setGym(true);
            },
            !draft().exercises().isEmpty());
        m_bottom->add(m_restBar);
        m_switchSlot = new Column;
        m_bottom->add(m_switchSlot);
        m_hold = new HoldToFinish({}, "Сначала отметьте подход");
        m_bottom->add(m_hold);
    } else {
        auto* save =
            new FilledButton(Icons::check, "Сохранить изменения", [this] { spawn(finish()); });
        // updateBottomBar() finds the button by this name, as no member points to it.
        save->setObjectName("gym-save");
        m_bottom->add(save);
    }
}

void WorkoutEditorScreen::updateActions() {
    // The actions are made anew only when which of them stand changes.
    const bool undoShown = m_model->undoShown();
    // m_menu is empty only on the first call. Later the row is replaced just when the undo button
    // has to appear or go, so the other buttons keep their state and keyboard focus through
    // ordinary edits.
    if (!m_menu || undoShown != bool(m_undoAction)) {
        std::vector<QWidget*> actions;
        // The pointers are cleared first, so that an action which is not made again below stays
        // null and is passed over by the tests further down.
        m_minimizeAction = nullptr;
        m_toolsAction = nullptr;
        m_undoAction = nullptr;
        // Minimising needs a live workout that outlasts the page; an owned one is destroyed
        // together with it.
        if (m_model->recording() && !m_ownedLive) {
            m_minimizeAction =
                new IconButton(Icons::arrowDown, "Свернуть тренировку", [this] { minimize(); });
            m_minimizeAction->setObjectName("workoutMinimize");
            actions.push_back(m_minimizeAction);
        }
        if (undoShown) {
            m_undoAction =
                new IconButton(Icons::restore, "Отменить последнее действие", [this] { undo(); });
            m_undoAction->setObjectName("workoutUndo");
            actions.push_back(m_undoAction);
        }
        // The privacy button is added only when the page lies directly in the root navigator.
        if (Navigator::of(parentWidget()) == Navigator::rootOf(this))
            actions.push_back(new PrivacyButton);
        if (m_model->recording()) {
            m_toolsAction =
                new IconButton(new IllustratedIcon(Glyph::dumbbell, 24), "Открыть инструменты зала",
                               [this] { spawn(tools(std::nullopt)); });
            m_toolsAction->setObjectName("workoutTools");
            actions.push_back(m_toolsAction);
        }
        m_menu = new IconButton(Icons::moreHorizontal, "Настройки тренировки",
                                [this] { spawn(openMenu()); });
        m_menu->setObjectName("workoutMenu");
        actions.push_back(m_menu);
        m_appBar->setActions(actions);
    }
    if (m_minimizeAction)
        m_minimizeAction->setEnabled(m_model->canMinimize());
    if (m_undoAction)
        m_undoAction->setEnabled(!m_model->finishing());
    m_menu->setEnabled(!m_model->finishing());
    if (m_toolsAction)
        m_toolsAction->setEnabled(!m_model->finishing());
    if (!m_title)
        m_title = m_appBar->findChild<Text*>();
    if (m_title)
        m_title->setText(titleText());
}

// Brings the whole page in line with the model after a change. Widgets are reused where possible:
// cards as long as their number stays the same, the header and the footer as long as their keys
// do.
void WorkoutEditorScreen::rebuild() {
    updateActions();

    // The list: its top and foot are built anew, the cards only where their exercise changed.
    const auto count = draft().exercises().size();
    const bool compact = width() > 0 && width() < 250 * textScaler().factor();
    // Any change in the number of exercises, or the first call, makes all cards anew. With the
    // same number the existing cards are kept and only receive new models, even if an exercise was
    // replaced by another.
    if (m_cards.size() != std::size_t(count) || !m_top) {
        m_list->clear();
        m_cards.clear();
        m_top = new Column;
        // The new m_top is empty, so the old key must not match. A signature contains line breaks
        // and is never empty, which makes the comparison below fail and the header get built.
        m_headerKey.clear();
        m_list->add(m_top);
        for (qsizetype i = 0; i < count; ++i) {
            auto* card =
                new ExerciseCard(*this, {.index = int(i), .exercise = m_model->visible(int(i))});
            m_cards.push_back(card);
            m_list->add(card);
        }
        // A new column has no footKey property, and a missing value equals no number, so
        // updateFooter() is sure to fill it.
        m_foot = new Column({}, {.spacing = 8});
        m_list->add(m_foot);
    }
    for (qsizetype i = 0; i < count; ++i)
        m_cards[std::size_t(i)]->setModel(m_model->card(int(i), compact));
    const QString headerKey = headerSignature();
    if (headerKey != m_headerKey) {
        m_headerKey = headerKey;
        m_top->clear();
        m_top->add(buildHeader());
    }
    m_list->setEnabled(!m_model->finishing());
    updateFooter();
    updateBottomBar();
    if (m_gym)
        m_gym->setInputs(focusInputs());
    // The live workout gets the current view after each rebuild, so a recording can be reopened
    // where it was left.
    if (m_model->recording())
        m_live->remember(m_model->draft(), m_model->expanded(), m_model->focus());
}

// Joins what the header depends on into one string to compare. The five flags are single digits in
// a fixed order, so they need no separators: a paired workout in the owner's turn, not finishing,
// with the source closed and exercises present, gives "10000".
QString WorkoutEditorScreen::headerSignature() const {
    const WorkoutTotals totals = draft().partnerTurn() ? draft().partnerTotals() : draft().totals();
    return QStringList{draft().title(),
                       draft().startedAt().toIso8601(),
                       draft().readiness() ? enumName(*draft().readiness()) : QString(),
                       QString::number(draft().paired()) + QString::number(draft().partnerTurn())
                           + QString::number(m_model->finishing())
                           + QString::number(m_model->sourceOpen())
                           + QString::number(draft().exercises().isEmpty()),
                       QString::number(totals.sets),
                       QString::number(totals.reps),
                       formatDecimal(totals.tonnage)}
        .join('\n');
}

void WorkoutEditorScreen::updateFooter() {
    // Two independent flags make the key: 1 for an empty workout, 2 for a failed save. An empty
    // workout whose save failed gives 3. While the key stays the same the buttons are left in
    // place.
    const int footKey = (draft().exercises().isEmpty() ? 1 : 0) + (m_model->saveFailed() ? 2 : 0);
    if (m_foot->property("footKey") == footKey)
        return;
    m_foot->setProperty("footKey", footKey);
    m_foot->clear();
    const bool none = draft().exercises().isEmpty();
    const auto add = [this] { spawn(addExercise()); };
    Button* adding = none ? static_cast<Button*>(new FilledButton("Добавить упражнение", add))
                          : static_cast<Button*>(new OutlinedButton("Добавить упражнение", add));
    adding->setObjectName("addExercise");
    m_foot->add(adding);
    if (m_model->saveFailed()) {
        auto* failed = new Text("Не удалось сохранить изменения на устройстве",
                                textTheme().bodyMedium.withColor(colorScheme().error));
        failed->setObjectName("saveFailed");
        m_foot->add(failed);
        // The retry goes through apply() like an edit, so it gets its own generation, and its
        // outcome is handled by write().
        auto* retry = new FilledButton(Icons::refresh, "Повторить сохранение",
                                       [this] { apply(m_model->rewrite()); });
        retry->setObjectName("retrySave");
        m_foot->add(retry);
        auto* leave = new TextButton("Выйти без сохранения изменений",
                                     [this] { spawn(leaveAfterFailure()); });
        leave->setObjectName("leaveUnsaved");
        m_foot->add(leave);
    }
}

void WorkoutEditorScreen::updateBottomBar() {
    if (m_switchSlot) {
        const WorkoutTotals mine = draft().totals();
        const WorkoutTotals theirs = draft().partnerTotals();
        // An empty key stands for a workout without a partner. Going back to one athlete therefore
        // changes the key, clears the slot and adds no new switch, while changes that leave the
        // turn and both totals alone keep the present one.
        const QString key =
            !draft().paired()
                ? QString()
                : QStringList{QString::number(draft().partnerTurn()), QString::number(mine.sets),
                              formatDecimal(mine.tonnage), QString::number(theirs.sets),
                              formatDecimal(theirs.tonnage)}
                      .join('|');
        if (key != m_switchKey) {
            m_switchKey = key;
            m_switchSlot->clear();
            if (draft().paired())
                m_switchSlot->add(
                    new AthleteSwitch(draft(), [this](bool partner) { switchTurn(partner); }));
        }
        m_switchSlot->setEnabled(!m_model->finishing());
    }
    if (m_hold) {
        const QString label = m_model->finishLabel();
        const QPointer<WorkoutEditorScreen> self(this);
        // The callback stays empty while finishing is not allowed; the buttons are given it
        // together with the label that the model chooses for that state.
        std::function<void()> onFinish;
        if (m_model->canFinish())
            onFinish = [self] {
                if (self)
                    spawn(self->finish());
            };
        // The focus view's button gets a copy first, and only then is the callback moved into the
        // page's own. After the move it must not be used again; the same order holds for onUndo
        // below.
        if (m_focusHold)
            m_focusHold->setState(onFinish, label);
        m_hold->setState(std::move(onFinish), label);
        m_hold->setVisible(m_model->finishShown());
    }
    if (m_restBar) {
        const QPointer<WorkoutEditorScreen> self(this);
        std::function<void()> onUndo;
        if (m_model->canUndo())
            onUndo = [self] {
                if (self)
                    self->undo();
            };
        if (m_focusRestBar)
            m_focusRestBar->setUndo(onUndo);
        m_restBar->setUndo(std::move(onUndo));
        m_restBar->setCanStart(!draft().exercises().isEmpty());
    }
    // The save button exists only for a finished workout, so for a recording the search finds
    // nothing and the step is skipped.
    if (auto* save = m_bottom->findChild<FilledButton*>("gym-save"))
        save->setEnabled(m_model->canSave());
    m_bottom->setVisible(m_model->bottomBarShown());
}

} // namespace veltram

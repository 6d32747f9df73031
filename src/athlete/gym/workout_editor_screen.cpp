/*
 * Records a workout in progress or edits a finished one. The whole state is m_draft: edits reach
 * save, often through replaceExercise, which swaps the draft, may push an undo entry, writes to
 * the journal while recording, and calls rebuild. Steps that ask something first run as
 * coroutines; they note the draft or set they began with and drop the answer if it has changed
 * since. rebuild then feeds the cards, header, footer, bottom bar and focus view from the draft.
 * m_live holds the undo stack, the rest and what a minimized page needs on return.
 */
#include "athlete/gym/workout_editor_screen.h"

#include "athlete/gym/gym_rest_bar.h"
#include "athlete/gym/hold_to_finish.h"
#include "athlete/gym/session_tools.h"
#include "athlete/gym/workout_editor_dialogs.h"
#include "athlete/gym/workout_exercise_picker.h"
#include "athlete/gym/workout_metrics.h"
#include "athlete/gym/workout_seams.h"
#include "athlete/gym/workout_set_dialog.h"
#include "athlete/gym/workout_sides.h"
#include "data/numbers.h"
#include "engine/runtime/errors.h"
#include "engine/ui/app_bar.h"
#include "engine/ui/buttons.h"
#include "engine/ui/chip.h"
#include "engine/ui/frame_scheduler.h"
#include "engine/ui/list_tile.h"
#include "engine/ui/menu_route.h"
#include "engine/ui/snack_bar.h"
#include "engine/ui/text.h"
#include "engine/ui/text_scaler.h"
#include "engine/ui/window_width.h"
#include "platform/clock.h"
#include "scopes/privacy.h"
#include "training/workout_format.h"
#include "training/workout_groups.h"
#include "training/workout_rules.h"
#include "training/workout_share_text.h"
#include "widgets/illustrated_icon/illustrated_icon.h"
#include "widgets/page_layout.h"
#include "widgets/personal_data_share.h"

#include <QKeyEvent>
#include <QLocale>
#include <QScrollBar>

namespace veltram {

using namespace engine;

namespace {

constexpr auto saveFailedMessage = "Не удалось сохранить тренировку. Попробуйте ещё раз";

// Compares the objects that the two identities lock, never the fields, so records with equal
// contents but separate identities count as different. The page uses it to see whether the draft
// was replaced.
template <typename Record>
bool sameValue(const Record& first, const Record& second) {
    return first.identity().lock() == second.identity().lock();
}

// Tells whether one athlete still has work in this exercise. With no sets on either side it counts
// as open, so a new exercise is not passed over. If just one side has sets, the empty side is not
// open: three own sets and no partner sets give false for the partner.
bool openFor(const WorkoutExercise& exercise, bool partner) {
    if (exercise.sets().isEmpty() && exercise.partnerSets().isEmpty())
        return true;
    const auto& sets = partner ? exercise.partnerSets() : exercise.sets();
    return std::ranges::any_of(sets, [](const WorkoutSet& set) { return !set.done(); });
}

// Warm-ups count too. Only sets() is read, so for the partner's turn the caller has to pass the
// exercise as visible returns it.
qsizetype doneCount(const WorkoutExercise& exercise) {
    return std::ranges::count_if(exercise.sets(), [](const WorkoutSet& set) { return set.done(); });
}

bool anyDone(const WorkoutExercise& exercise) {
    const auto done = [](const WorkoutSet& set) { return set.done(); };
    return std::ranges::any_of(exercise.sets(), done)
           || std::ranges::any_of(exercise.partnerSets(), done);
}

QString mediumDate(Instant at) {
    return QLocale(QLocale::Russian).toString(at.localDate(), "d MMM yyyy");
}

/// Its child centred, at most `maxWidth` wide.
class BoundedWidth : public Box {
public:
    BoundedWidth(QWidget* child, int maxWidth) : m_child(child), m_maxWidth(maxWidth) {
        adopt(child);
    }

protected:
    int naturalWidth() const override { return std::min(naturalWidthOf(m_child), m_maxWidth); }
    int arrange(const LayoutPass& pass) const override {
        // A hidden child must take no height, or the page would keep an empty strip where the
        // bottom bar was.
        if (!takesRoom(m_child))
            return 0;
        // With a limit of 740, a pass 1000 wide gives the child 740 at x = 130, and a pass 400
        // wide gives it the full 400 at x = 0.
        const int width = std::min(pass.width(), m_maxWidth);
        const int height = heightOf(m_child, width);
        pass.place(m_child, {(pass.width() - width) / 2, 0, width, height});
        return height;
    }

private:
    QWidget* m_child;
    int m_maxWidth;
};

/// The hint and the review line of an expanded card whose exercise was done before.
void fillReview(ExerciseCard::Model& model, const WorkoutSession& draft, bool recording,
                bool partialHistory, const WorkoutReview* reviews) {
    const WorkoutExercise& exercise = model.exercise;
    const bool tired = draft.readiness() == WorkoutReadiness::tired;
    const bool drop = exercise.block() && exercise.block()->kind == BlockKind::drop;
    // Needs model.previous to be set; rebuild fills it just before the call.
    const bool anyWorking = !model.previous->workingSets().isEmpty();
    // The review is consulted only while recording, with a complete history and at least one
    // earlier working set. Otherwise it stays null, and both the hint and the line below must cope
    // without it.
    const ExerciseReview* review = recording && !partialHistory && anyWorking && reviews
                                       ? reviews->review(exercise.key())
                                       : nullptr;
    // A missing review already sets hold, so the block below can use the pointer without another
    // test.
    bool hold = !recording || drop || partialHistory || tired || !review;
    if (!hold) {
        if (review->repeatedDecline() || review->lowReserve())
            hold = true;
        else
            hold = review->last().rir().value_or(2) < 2
                   || review->direction() == ExerciseDirection::down
                   || (review->direction() == ExerciseDirection::different
                       && exercise.kind() == LoadKind::bodyweight);
    }
    model.hint = workoutNextHint(exercise, hold, draft.source().has_value(), *model.previous);
    // The review line speaks of the first working set, so it disappears once one is done. A
    // completed warm-up leaves it standing.
    const bool doneWorking = std::ranges::any_of(
        exercise.sets(), [](const WorkoutSet& set) { return set.done() && !set.warmup(); });
    if (review && review->prior() && !doneWorking) {
        QString line = "Первый подход · " + review->label().toLower();
        model.reviewWarns = review->watchRecovery();
        // After a tired mark the label and the warning remain, but the advice is left out.
        if (!tired && (review->watchRecovery() || review->flat() || review->moreReserve()))
            line += ". " + review->advice();
        model.reviewLine = line;
    }
}

} // namespace

WorkoutEditorScreen::WorkoutEditorScreen(TypedRoute<WorkoutSession> route,
                                         WorkoutEditorOptions options)
    : m_route(route), m_journal(options.journal), m_opened(options.session),
      m_history(std::move(options.history)), m_partialHistory(options.partialHistory),
      m_recording(!options.session.finishedAt()), m_draft(options.session) {
    // The parent comes first, because attachLive searches for navigators from this widget and from
    // its parent.
    setParent(route);
    setObjectName("workoutEditor");
    setFocusPolicy(Qt::StrongFocus);
    // A finished workout opens on its first exercise, a recording on the first one with work left.
    // This is only a default: attachLive may replace it with the card that was open before the
    // page was minimized.
    if (!m_recording && !m_draft.exercises().isEmpty())
        m_expanded = 0;
    else
        m_expanded = firstWithWorkLeft(m_draft.exercises());
    // Must run before the bottom bar is built and before the first rebuild, since both use m_live.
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
    m_bottomFrame = new BoundedWidth(m_bottom, 740);
    add(m_bottomFrame);
    if (auto* messenger = SnackBarMessenger::of(this))
        messenger->keepAbove(m_bottomFrame);
    buildBottomBar();
    // handleBack answers true to keep the page and false to let it go.
    route->addPopGuard(this, [this] { return handleBack(); });
    if (m_focus)
        showFocus();
    rebuild();
    // The title and the compact cards follow the page's width as it changes.
    watchWidth(this, [this, compact = std::optional<bool>()](int width) mutable {
        if (m_title)
            m_title->setText(titleText());
        const bool now = width < 250 * textScaler().factor();
        // On the first call compact is empty, so value_or gives back now and nothing is rebuilt.
        // Later calls rebuild only when the width crosses the limit, which is 250 at a text scale
        // of 1 and 300 at 1.2.
        if (std::exchange(compact, now).value_or(now) != now)
            rebuild();
    });
}

WorkoutEditorScreen::~WorkoutEditorScreen() {
    // Only a recording was attached in attachLive, so only a recording detaches.
    if (m_live && m_recording)
        m_live->detach(this);
    // The cards call back into this page; they go before its members do.
    delete m_page;
}

void WorkoutEditorScreen::attachLive() {
    // A finished workout never touches the shared object, so editing an old entry cannot disturb a
    // workout in progress. It gets an object of its own, as does a recording when none is bound to
    // the root. m_ownedLive being set also means that the page cannot be minimized, because that
    // object ends with the page.
    LiveWorkout* shared = m_recording ? LiveWorkout::of(this) : nullptr;
    if (!shared) {
        m_ownedLive = std::make_unique<LiveWorkout>(m_journal);
        spawn(m_ownedLive->readSettings());
        m_live = m_ownedLive.get();
    } else {
        m_live = shared;
    }
    if (!m_recording)
        return;
    // The earlier state is read before attach, which hands over this page's own draft. Matching
    // ids mean that the user has come back to the same workout, so its focus mode and open card
    // are restored.
    const bool reopened = m_live->draft() && m_live->draft()->id() == m_draft.id();
    const bool focus = m_live->focus();
    const int expanded = m_live->expanded();
    const Navigator* section = m_live->sectionNavigator ? m_live->sectionNavigator() : nullptr;
    const bool inShell = section && Navigator::of(parentWidget()) == section;
    m_live->attach(this, m_draft, inShell);
    if (reopened) {
        m_focus = focus;
        // A remembered -1, or an index past the end, is ignored and the constructor's choice
        // stands.
        if (expanded >= 0 && expanded < m_draft.exercises().size())
            m_expanded = expanded;
        if (!m_focus && m_expanded > 0)
            focusCard();
    }
}

WorkoutExercise WorkoutEditorScreen::visible(int index) const {
    // Shows the exercise from the side of the athlete whose turn it is, so that its sets() are the
    // ones on screen. replaceExercise applies forTurn again when it stores, so the two calls must
    // cancel out. The index has to be valid.
    return m_draft.exercises()[index].forTurn(m_draft.partnerTurn());
}

bool WorkoutEditorScreen::sameDraft(const WorkoutSession& session) const {
    return sameValue(session, m_draft);
}

QString WorkoutEditorScreen::setLabel(const WorkoutSet& set, LoadKind kind) {
    QString reps;
    // Sets counted by side use the label for sides even when just one side is filled in.
    if (set.leftReps() || set.rightReps())
        reps = sideRepsLabel(set);
    else
        reps =
            set.reps() < 1 ? QString("Повторы не указаны") : QString::number(set.reps()) + " повт.";
    const QString kg = formatDecimal(set.kg());
    // For bodyweight, kg is the extra load. With a body weight the label joins both; without one
    // it gives the extra load, and with neither it is the repetitions alone. For the other kinds a
    // load of 0 reads "Вес не указан".
    if (kind == LoadKind::bodyweight) {
        const QString extra = set.kg() > 0 ? " + " + kg + " кг" : QString();
        if (set.bodyWeightKg())
            return formatDecimal(*set.bodyWeightKg()) + " кг тела" + extra + " × " + reps;
        return set.kg() > 0 ? kg + " кг дополнительно × " + reps : reps;
    }
    return (set.kg() > 0 ? kg + " кг" : QString("Вес не указан")) + " × " + reps;
}

// Saving and undo.

void WorkoutEditorScreen::save(const WorkoutSession& session, std::optional<int> priorIndex,
                               bool track) {
    // An undo entry keeps the old draft, the open card and the rest deadline. Callers that have
    // already moved m_expanded pass its earlier value as priorIndex, or undo would return to the
    // wrong card. Undo itself, a repeated save and a change of turn pass track as false and leave
    // the stack alone.
    if (track && !sameValue(session, m_draft)) {
        auto& stack = m_live->undoStack();
        const int last = int(m_draft.exercises().size()) - 1;
        // The index is held to the old draft's range. With three exercises that is -1 to 2, and
        // with none it is -1, meaning that no card is open.
        stack.push_back({.deadline = m_live->restUntil(),
                         .draft = m_draft,
                         .index = std::clamp(priorIndex.value_or(m_expanded), -1, last)});
        // One entry is pushed at a time, so dropping the oldest is enough to stay within the
        // limit.
        if (stack.size() > std::size_t(LiveWorkout::maxUndo))
            stack.erase(stack.begin());
    }
    m_draft = session;
    // A finished workout is not written here; its changes stay in m_draft until finish.
    if (m_recording) {
        // Numbers the writes, so that write can tell whether its result still concerns the newest
        // draft. A new save also clears an earlier failure, as it carries the whole draft.
        const int generation = ++m_saveGeneration;
        m_saveFailed = false;
        ++m_pending;
        spawn(write(session, generation));
    }
    rebuild();
}

Task<> WorkoutEditorScreen::write(WorkoutSession session, int generation) {
    bool failed = false;
    try {
        co_await guarded(this, m_journal.saveDraft(session));
    } catch (const Error&) {
        failed = true;
    }
    // Counted down after a failure as well, because finishing, minimizing and leaving all wait for
    // zero.
    --m_pending;
    // Writes may overlap, and only the newest decides. If write 4 fails after write 5 has begun,
    // the failure is ignored, since write 5 stores everything that write 4 held.
    if (generation == m_saveGeneration)
        m_saveFailed = failed;
    // The view between sets cannot show the way out of a failed save.
    if (m_saveFailed && m_focus) {
        // Leaving the focus view rebuilds the page, footer included, so the updates below are not
        // needed. The footer then offers to save again or to leave.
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

void WorkoutEditorScreen::undo() {
    auto& stack = m_live->undoStack();
    if (m_finishing || stack.empty())
        return;
    // Copied before pop_back, which destroys the entry on the stack.
    const WorkoutUndoEntry entry = stack.back();
    stack.pop_back();
    // Set before save, whose rebuild opens the card at this index.
    m_expanded = entry.index;
    m_live->clearRecordName();
    // A rest that was running when the entry was made goes on to its old deadline, provided that
    // still lies ahead. Otherwise any current rest ends.
    if (!entry.deadline || *entry.deadline <= platform::now())
        m_live->stopRest();
    else
        m_live->beginRest(entry.deadline);
    // Tracking is off, so undo adds no entry: repeated calls walk back through the stack, and an
    // undone step cannot be redone.
    save(entry.draft, std::nullopt, false);
    restartBodyWeight();
    m_previous.reset();
    focusCard();
}

void WorkoutEditorScreen::restartBodyWeight() {
    m_measuredWeight.reset();
}

const std::map<QString, WorkoutExercise>& WorkoutEditorScreen::previous() {
    // The result is kept until m_previous is reset. Anything that changes the draft's start must
    // reset it, because the filter below depends on that time.
    if (m_previous)
        return *m_previous;
    std::map<QString, WorkoutExercise> found;
    std::map<QString, std::pair<Instant, QString>> from; // start and id of the giving session
    const Instant start = m_draft.startedAt();
    for (const WorkoutSession& session : m_history) {
        const auto finished = session.finishedAt();
        // Accepts only other sessions that began before this one and had finished by its start.
        // For a draft begun at 18:00, a session from 17:00 to 18:00 counts, while one from 17:00
        // to 18:30 does not. A session whose end precedes its start is skipped too.
        if (session.id() == m_draft.id() || !finished || *finished < session.startedAt()
            || session.startedAt() >= start || *finished > start)
            continue;
        for (const WorkoutExercise& exercise : session.exercises()) {
            // An exercise that was planned but never performed must not hide an older one that
            // was.
            if (!std::ranges::any_of(exercise.sets(),
                                     [](const WorkoutSet& set) { return set.done(); }))
                continue;
            const QString key = exercise.key();
            const auto entry = found.find(key);
            // An exercise listed twice in one session is joined into a single entry with the sets
            // of both. Across sessions the later start wins, whatever the order of m_history, and
            // of two equal starts the first found stays.
            if (entry != found.end() && from[key].second == session.id()) {
                QList<WorkoutSet> sets = entry->second.sets();
                sets.append(exercise.sets());
                entry->second = entry->second.copyWith({.sets = sets});
            } else if (entry == found.end() || from[key].first < session.startedAt()) {
                found.insert_or_assign(key, exercise);
                from[key] = {session.startedAt(), session.id()};
            }
        }
    }
    m_previous = std::move(found);
    // Built from the same start and id as the map, and only here, so the two always describe the
    // same moment.
    m_review = WorkoutReview::from(m_history, start, m_draft.id());
    return *m_previous;
}

// Storing and advancing.

void WorkoutEditorScreen::replaceExercise(int index, const WorkoutExercise& exercise,
                                          bool advance) {
    // The exercise arrives as visible gives it, with sets() belonging to the athlete on turn, and
    // forTurn puts it back into stored form. Everything is worked out against next before save,
    // because save replaces m_draft and rebuilds the page at once.
    const WorkoutSession old = m_draft;
    const bool turn = old.partnerTurn();
    QList<WorkoutExercise> list = old.exercises();
    list[index] = exercise.forTurn(turn);
    WorkoutSession next = old.copyWith({.exercises = list});
    const int prior = m_expanded;
    // Read before save, since visible looks at m_draft.
    const qsizetype doneBefore = doneCount(visible(index));
    const qsizetype doneAfter = doneCount(exercise);
    const bool advancing = advance && m_recording;
    bool record = false;
    bool rest = false;
    if (advancing) {
        // Asked of next, which already contains the new set, so a set just completed no longer
        // counts as work left.
        const WorkoutStation station = nextStation(next, index);
        const WorkoutExercise& stored = next.exercises()[index];
        const auto& block = exercise.block();
        bool continues = false;
        // Within a drop block, rest waits until this athlete has no open set left in the exercise.
        if (block && block->kind == BlockKind::drop) {
            // stored is in stored form, so the turn picks the right list of sets here.
            continues = openFor(stored, turn);
        } else if (block && station.index > index) {
            // In other blocks rest is skipped while the next station is a later exercise of the
            // same block. When the station goes back to an earlier exercise the round is over, and
            // rest begins.
            const auto& other = next.exercises()[station.index].block();
            continues = other && other->id == block->id;
        }
        if (continues)
            rest = false;
        else if (old.paired() && !turn && station.partnerTurn)
            rest = !openFor(stored, true);
        else
            rest = true;
        record = newGymRecord(old, next, index, m_history, m_partialHistory);
        // The open card follows the next station. prior still holds the old index for undo.
        if (station.index != m_expanded) {
            m_expanded = int(station.index);
            focusCard();
        }
        // The change of turn goes into the same draft as the set, so a single undo takes back
        // both.
        next = next.copyWith({.partnerTurn = station.partnerTurn});
    }
    save(next, prior);
    if (advancing) {
        // Comes after save, which puts the current rest deadline into the undo entry. Starting the
        // new rest first would lose the old deadline.
        m_live->completedSet(exercise.name(), record, rest);
        return;
    }
    // Marking without advancing, as with a warm-up, or removing a mark ends the rest. A change of
    // weight or repetitions leaves the count equal, so the rest runs on. The signal sounds only
    // when the count has grown.
    if (m_recording && doneBefore != doneAfter) {
        m_live->clearRecordName();
        m_live->stopRest();
        if (doneAfter > doneBefore)
            spawn(m_live->signal(GymSignal::set));
    }
}

void WorkoutEditorScreen::toggleExpanded(int index) {
    // Tapping the open card folds it, and -1 means that no card is open.
    m_expanded = m_expanded == index ? -1 : index;
    rebuild();
    if (m_expanded >= 0)
        focusCard();
}

void WorkoutEditorScreen::toggleSet(int index, int row) {
    if (!m_finishing)
        spawn(toggleSetTask(index, row));
}

Task<> WorkoutEditorScreen::toggleSetTask(int index, int row) {
    const WorkoutExercise exercise = visible(index);
    const WorkoutSet set = exercise.sets()[row];
    std::optional<double> suggested;
    // A body weight is looked up only when an unmarked bodyweight set without one is about to be
    // marked. Other sets change without waiting.
    const bool asks = !set.done() && exercise.kind() == LoadKind::bodyweight && !set.bodyWeightKg();
    if (asks)
        suggested = co_await guarded(this, suggestBodyWeight());
    // The lookup may have taken time, so the index is checked again before visible uses it.
    if (index >= m_draft.exercises().size())
        co_return;
    const WorkoutExercise current = visible(index);
    // Compares this exercise and this set rather than the whole draft, so an edit elsewhere does
    // not cancel the mark, while a change to the same row does.
    if (current.key() != exercise.key() || row >= current.sets().size()
        || current.sets()[row].toJson() != set.toJson())
        co_return;
    // A set without enough data cannot be marked by a tap. The dialog opens instead and marks it
    // once the data is given.
    if (!set.done() && !set.canComplete(current.kind())) {
        editSet(index, row, true);
        co_return;
    }
    WorkoutSet::Changes changes{.done = !set.done()};
    if (asks && suggested)
        changes.bodyWeightKg = suggested;
    QList<WorkoutSet> sets = current.sets();
    sets[row] = set.copyWith(changes);
    // Only marking a working set advances to the next station. Warm-ups and removed marks stay on
    // the same card.
    replaceExercise(index, current.copyWith({.sets = sets}), !set.done() && !set.warmup());
}

void WorkoutEditorScreen::editSet(int index, std::optional<int> row, bool markDone) {
    if (!m_finishing)
        spawn(editSetTask(index, row, markDone));
}

Task<> WorkoutEditorScreen::editSetTask(int index, std::optional<int> row, bool markDone) {
    const WorkoutSession started = m_draft;
    const WorkoutExercise exercise = visible(index);
    // The dialog starts from the row being edited or, for a new set, from the last set of the
    // exercise. Failing that, it takes the last working set of an earlier session, and otherwise
    // it starts blank.
    WorkoutSet initial{WorkoutSet::Fields{}};
    if (row) {
        initial = exercise.sets()[*row];
    } else if (!exercise.sets().isEmpty()) {
        initial = exercise.sets().last();
    } else if (!m_draft.partnerTurn()) {
        // History is read for the user's turn only, because previous() collects the user's own
        // sets. The earlier body weight is dropped, so that a current one is suggested below.
        const auto& found = previous();
        if (const auto entry = found.find(exercise.key()); entry != found.end()) {
            const QList<WorkoutSet> working = entry->second.workingSets();
            if (!working.isEmpty())
                initial = working.last().copyWith({.clearBodyWeight = true});
        }
    }
    std::optional<double> suggestion;
    if (exercise.kind() == LoadKind::bodyweight && !initial.bodyWeightKg())
        suggestion = co_await guarded(this, suggestBodyWeight());
    // The task may have waited for a body weight. If the draft was replaced in the meantime, index
    // and row could point at something else, so no dialog opens.
    if (index >= m_draft.exercises().size() || !sameDraft(started))
        co_return;
    WorkoutSetDialogParams params{.exercise = exercise,
                                  .initial = initial,
                                  .markDone = markDone,
                                  .suggestedBodyWeight = suggestion,
                                  .askBodyWeight = true,
                                  .finishedSession = !m_recording};
    if (row)
        params.row = *row;
    auto dialog = showWorkoutSetDialog(this, params);
    const auto result = co_await guarded(this, std::move(dialog));
    // Checked again, because the draft may also change while the dialog is open. The answer is
    // then discarded rather than applied to other sets.
    if (!result || !sameDraft(started))
        co_return;
    const WorkoutExercise current = visible(index);
    QList<WorkoutSet> sets = current.sets();
    // One answer can hold several sets. Editing puts them in place of the row, and adding appends
    // them all.
    if (row)
        sets = replaceWorkoutSet(sets, *row, *result);
    else
        sets.append(result->sets);
    // Correcting a set that was already done must not start a rest or move to another card. Only a
    // new or unmarked row that comes back with a completed working set advances.
    const bool wasOpen = !row || !current.sets()[*row].done();
    const bool working = std::ranges::any_of(
        result->sets, [](const WorkoutSet& set) { return set.done() && !set.warmup(); });
    replaceExercise(index, current.copyWith({.sets = sets}), wasOpen && working);
}

Task<std::optional<double>> WorkoutEditorScreen::suggestBodyWeight() {
    const bool partner = m_draft.partnerTurn();
    const auto& exercises = m_draft.exercises();
    // Walks backwards through exercises and sets, so the body weight nearest the end of the
    // workout wins. Each athlete's own sets are searched.
    for (qsizetype i = exercises.size() - 1; i >= 0; --i) {
        if (exercises[i].kind() != LoadKind::bodyweight)
            continue;
        const auto& sets = partner ? exercises[i].partnerSets() : exercises[i].sets();
        for (qsizetype k = sets.size() - 1; k >= 0; --k) {
            if (sets[k].bodyWeightKg())
                co_return sets[k].bodyWeightKg();
        }
    }
    // The measurements are the user's, so the partner gets no suggestion from them.
    if (partner)
        co_return std::nullopt;
    try {
        co_return co_await measuredBodyWeightSeam(m_draft.startedAt());
    } catch (const Error&) {
        // A failed lookup counts as no suggestion, so the set can still be marked or edited.
        co_return std::nullopt;
    }
}

void WorkoutEditorScreen::removeExercise(int index, std::optional<int> row) {
    if (!m_finishing)
        spawn(removeTask(index, row));
}

Task<> WorkoutEditorScreen::removeTask(int index, std::optional<int> row) {
    const WorkoutSession started = m_draft;
    const WorkoutExercise exercise = visible(index);
    // Rows are counted from 0 but shown from 1, so row 0 asks about set 1.
    const QString title =
        row ? "Убрать подход " + QString::number(*row + 1) + "?" : QString("Убрать упражнение?");
    QString text = exercise.name();
    // Removing a whole exercise takes both athletes' sets with it, while removing a row touches
    // only the athlete on turn. The question names the wider loss.
    if (!row && m_draft.paired())
        text += " и подходы обоих участников";
    const bool yes = co_await guarded(this, confirm(title, text, "Убрать"));
    // An unchanged draft also means that the copy of the exercise and the row number taken before
    // the question still hold.
    if (!yes || !sameDraft(started))
        co_return;
    if (row) {
        QList<WorkoutSet> sets = exercise.sets();
        sets.removeAt(*row);
        replaceExercise(index, exercise.copyWith({.sets = sets}));
        co_return;
    }
    QList<WorkoutExercise> list = m_draft.exercises();
    list.removeAt(index);
    const int prior = m_expanded;
    // Keeps the same card open after the indexes shift. Of four exercises with 3 open, removing 1
    // leaves 2 open. Removing the open last one opens the new last, 2, and removing the only
    // exercise gives -1.
    if (m_expanded > index)
        --m_expanded;
    else if (m_expanded == index)
        m_expanded = std::min(index, int(list.size()) - 1);
    // Blocks are put in order on the shortened list, since the removed exercise may have been part
    // of one. The earlier open card goes along for undo.
    save(m_draft.copyWith({.exercises = normalizeBlocks(list)}), prior);
}

void WorkoutEditorScreen::rateSet(int index, int row) {
    if (!m_finishing)
        spawn(rateTask(index, row));
}

Task<> WorkoutEditorScreen::rateTask(int index, int row) {
    const WorkoutExercise exercise = visible(index);
    // A snapshot of the sets shown when the picker opened. The rating is applied only while they
    // are unchanged, which also keeps row within range; edits to other exercises do not matter.
    const Json sets = exercise.toJson()["sets"];
    const QPointer<WorkoutEditorScreen> self(this);
    const auto apply = [self, index, row, sets](std::optional<int> rir) {
        if (!self || index >= self->m_draft.exercises().size())
            return;
        const WorkoutExercise current = self->visible(index);
        // Choosing the current rating again stores nothing and adds no undo entry.
        if (current.toJson()["sets"] != sets || current.sets()[row].rir() == rir)
            return;
        QList<WorkoutSet> changed = current.sets();
        // An empty answer removes the rating. It needs its own flag, because copyWith has to tell
        // a cleared field from one left alone.
        changed[row] =
            rir ? changed[row].copyWith({.rir = rir}) : changed[row].copyWith({.clearRir = true});
        self->replaceExercise(index, current.copyWith({.sets = changed}));
    };
    const auto picking = showWorkoutEffortPicker(this, exercise.sets()[row].rir(), apply);
    co_await picking;
}

void WorkoutEditorScreen::copyPrevious(int index) {
    if (!m_finishing)
        spawn(copyPreviousTask(index));
}

Task<> WorkoutEditorScreen::copyPreviousTask(int index) {
    const WorkoutSession started = m_draft;
    const WorkoutExercise exercise = visible(index);
    const auto& found = previous();
    const auto entry = found.find(exercise.key());
    if (entry == found.end())
        co_return;
    // Copied, because entry points into the m_previous map, which can be reset while the question
    // below is open.
    const WorkoutExercise earlier = entry->second;
    // An exercise without sets has nothing to lose and is filled without asking.
    if (!exercise.sets().isEmpty()) {
        const bool yes = co_await guarded(
            this,
            confirm("Заменить подходы?",
                    "Вместо текущих подходов появятся подходы прошлой тренировки. Отметьте их "
                    "по мере выполнения",
                    "Заменить"));
        if (!yes || !sameDraft(started))
            co_return;
    }
    QList<WorkoutSet> sets;
    for (const WorkoutSet& set : earlier.sets()) {
        if (!set.done())
            continue;
        const bool sides = set.leftReps() || set.rightReps();
        // Only load, repetitions, sides and the warm-up flag are carried over. The done mark, the
        // rating and the old body weight are left out, so the copies start as a plan to be marked
        // during the workout. With counts by side the repetitions come from addReps, a missing
        // side counting as 0.
        sets.append(WorkoutSet(
            {.kg = set.kg(),
             .reps = sides ? addReps(set.leftReps().value_or(0), set.rightReps().value_or(0))
                           : set.reps(),
             .leftReps = set.leftReps(),
             .rightReps = set.rightReps(),
             .warmup = set.warmup()}));
    }
    replaceExercise(index, visible(index).copyWith({.sets = sets}));
}

void WorkoutEditorScreen::changeKind(int index) {
    if (!m_finishing)
        spawn(changeKindTask(index));
}

Task<> WorkoutEditorScreen::changeKindTask(int index) {
    const WorkoutSession started = m_draft;
    const WorkoutExercise exercise = visible(index);
    // Once either athlete has completed a set, the kind stays fixed, because the same kg would
    // mean something else: setLabel reads it as extra load for bodyweight and as the weight lifted
    // otherwise.
    if (anyDone(exercise))
        co_return;
    auto asked = askLoadKind(this, exercise.kind());
    const auto kind = co_await guarded(this, std::move(asked));
    if (!kind || *kind == exercise.kind() || !sameDraft(started))
        co_return;
    // Body weight is cleared for both athletes, so none remains on a set whose new kind does not
    // use it.
    const auto withoutBodyWeight = [](QList<WorkoutSet> sets) {
        for (WorkoutSet& set : sets)
            set = set.copyWith({.clearBodyWeight = true});
        return sets;
    };
    replaceExercise(index,
                    exercise.copyWith({.kind = *kind,
                                       .clearMachine = true,
                                       .sets = withoutBodyWeight(exercise.sets()),
                                       .partnerSets = withoutBodyWeight(exercise.partnerSets())}));
}

void WorkoutEditorScreen::setMuscle(int index, std::optional<MuscleGroup> group) {
    if (m_finishing || index >= m_draft.exercises().size())
        return;
    const WorkoutExercise exercise = visible(index);
    // The same value again returns early, without a save or an undo entry. An empty group clears
    // the field through its own flag.
    if (exercise.primaryMuscle() == group)
        return;
    replaceExercise(index, group ? exercise.copyWith({.primaryMuscle = group})
                                 : exercise.copyWith({.clearPrimaryMuscle = true}));
}

void WorkoutEditorScreen::setPause(int index, std::optional<int> seconds) {
    if (m_finishing || index >= m_draft.exercises().size())
        return;
    const WorkoutExercise exercise = visible(index);
    // An empty value removes the exercise's own pause. As in setMuscle, an unchanged value stores
    // nothing.
    if (exercise.restSeconds() == seconds)
        return;
    replaceExercise(index, seconds ? exercise.copyWith({.restSeconds = seconds})
                                   : exercise.copyWith({.clearRestSeconds = true}));
}

Task<> WorkoutEditorScreen::addExercise() {
    if (m_finishing)
        co_return;
    // Kept for comparison after the picker closes. If the draft has changed by then, the choice is
    // dropped.
    const WorkoutSession started = m_draft;
    QSet<QString> keys;
    for (const WorkoutExercise& exercise : m_draft.exercises())
        keys.insert(exercise.key());
    auto picking = pickWorkoutExercise(this, m_history, keys);
    const auto chosen = co_await guarded(this, std::move(picking));
    if (!chosen || !sameDraft(started))
        co_return;
    QList<WorkoutExercise> list = m_draft.exercises();
    // In a paired workout the new exercise first goes through seedPartner, as its partner side
    // needs preparing too.
    list.append(m_draft.paired() ? seedPartner(*chosen) : *chosen);
    const int prior = m_expanded;
    // The new last card opens, while prior lets undo return to the one open before.
    m_expanded = int(list.size()) - 1;
    save(m_draft.copyWith({.exercises = list}), prior);
    focusCard();
}

// Finishing and leaving.

bool WorkoutEditorScreen::canFinish() const {
    // totals counts the user's own sets, so a workout in which only the partner has completed sets
    // cannot be finished. Pending or failed writes block finishing as well.
    return !m_finishing && !m_saveFailed && m_pending == 0 && m_draft.totals().sets > 0;
}

bool WorkoutEditorScreen::canMinimize() const {
    // Minimizing needs the shared object, which goes on after the page is gone. All writes must
    // have succeeded, since the page will no longer be there to report a failure.
    return m_recording && !m_ownedLive && !m_finishing && !m_saveFailed && m_pending == 0;
}

bool WorkoutEditorScreen::canCloseDirectly() const {
    // While recording, every change has already been written, so the page may close at once. An
    // edited finished workout may close only while its draft is still the one it was opened with.
    return !m_focus && !m_finishing && m_pending == 0 && !m_saveFailed
           && (m_recording || sameValue(m_draft, m_opened));
}

Task<bool> WorkoutEditorScreen::confirm(QString title, QString text, QString action) {
    co_return co_await confirmWorkoutStep(this, std::move(title), std::move(text),
                                          std::move(action));
}

Task<> WorkoutEditorScreen::finish() {
    if (m_finishing || m_pending > 0 || m_draft.totals().sets == 0)
        co_return;
    qsizetype unmarked = 0;
    qsizetype oneSided = 0;
    for (const WorkoutExercise& exercise : m_draft.exercises()) {
        for (const auto* sets : {&exercise.sets(), &exercise.partnerSets()}) {
            for (const WorkoutSet& set : *sets) {
                // Each test adds 1 or 0, for the sets of both athletes. These counts only shape
                // the question; the draft itself is not changed here.
                unmarked += !set.done();
                oneSided += set.missingSide();
            }
        }
    }
    if (unmarked > 0) {
        QStringList parts;
        if (oneSided > 0)
            parts.append("Только одна сторона заполнена в " + QString::number(oneSided)
                         + " подх. Чтобы добавить вторую, нажмите «Отмена».");
        parts.append("Неотмеченных подходов: " + QString::number(unmarked)
                     + ". В истории останутся выполненные");
        const QString title = m_recording ? "Завершить тренировку?" : "Сохранить изменения?";
        const QString action = m_recording ? "Завершить" : "Сохранить";
        const bool yes = co_await guarded(this, confirm(title, parts.join("\n\n"), action));
        // A write may have started or failed while the question was open, so the condition is
        // tested anew.
        if (!yes || !canFinish())
            co_return;
    }
    // Set before the write begins. From here the edit methods return early and rebuild disables
    // the list, so the draft cannot change while it is being stored.
    m_finishing = true;
    rebuild();
    QString failure;
    std::optional<WorkoutSession> stored;
    try {
        auto writing =
            m_recording ? m_journal.finish(m_draft) : m_journal.updateCompleted(m_opened, m_draft);
        stored = co_await guarded(this, std::move(writing));
    } catch (const StateError& error) {
        // For a finished workout the error's own message is shown, as it can say why the change
        // was refused. While recording, the general text is used.
        failure = m_recording ? QString(saveFailedMessage) : error.message();
    } catch (const Error&) {
        failure = saveFailedMessage;
    }
    // No stored session means failure. Clearing m_finishing brings the controls back, and the
    // draft is still there for another attempt.
    if (!stored) {
        m_finishing = false;
        rebuild();
        if (auto* messenger = SnackBarMessenger::of(this))
            spawn(messenger->showSnackBar({.message = failure}));
        co_return;
    }
    if (m_recording)
        m_live->finished();
    // The caller receives the session as the journal returned it, not the draft.
    m_route.close(*stored);
}

void WorkoutEditorScreen::minimize() {
    if (!canMinimize())
        return;
    // Remembered before leaving, so that attachLive can bring back the same card and focus mode.
    m_live->remember(m_draft, m_expanded, m_focus);
    // Inside the shell the page stays where it is and the shell merely shows another section.
    // Elsewhere the root navigator is popped as far as it goes; canMinimize has already made sure
    // that no write is pending.
    if (m_live->inShell() && m_live->showNews) {
        m_live->showNews();
        return;
    }
    Navigator* root = Navigator::rootOf(this);
    while (root && root->canPop())
        root->pop();
}

bool WorkoutEditorScreen::handleBack() {
    // Returning false lets the page close, and every other path keeps it. Back first leaves the
    // focus view, then asks about an edited finished workout, then reports a pending write. After
    // a failed save while recording, back does nothing by itself: the way out is the footer's
    // button, which asks first.
    if (canCloseDirectly())
        return false;
    if (m_focus && !m_finishing) {
        setGym(false);
    } else if (!m_recording && !m_finishing) {
        spawn(leaveCompletedEdit());
    } else if (m_pending > 0) {
        if (auto* messenger = SnackBarMessenger::of(this))
            spawn(messenger->showSnackBar(
                {.message = "Сохраняем изменения", .duration = std::chrono::seconds(1)}));
    }
    return true;
}

Task<> WorkoutEditorScreen::leaveCompletedEdit() {
    // Back can be pressed again while the question is open, and without the flag a second one
    // would appear on top.
    if (m_leaveDialogOpen)
        co_return;
    m_leaveDialogOpen = true;
    const bool yes = co_await guarded(
        this, confirm("Выйти без сохранения?", "В истории останется прежняя запись", "Выйти"));
    m_leaveDialogOpen = false;
    // Closes without a value, unlike finish, so the caller gets no changed session.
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
    const WorkoutSession started = m_draft;
    auto asking = askWorkoutTitle(this, m_draft.title());
    const auto title = co_await guarded(this, std::move(asking));
    if (title && sameDraft(started) && *title != m_draft.title())
        save(m_draft.copyWith({.title = *title}));
}

Task<> WorkoutEditorScreen::changeDate() {
    const WorkoutSession started = m_draft;
    const Instant now = platform::now();
    const Instant start = m_draft.startedAt();
    // A start that lies in the future opens the calendar on today.
    auto asking = askWorkoutDate(this, std::min(start, now).localDate());
    const auto day = co_await guarded(this, std::move(asking));
    if (!day || !sameDraft(started))
        co_return;
    const QTime time = start.toLocal().time();
    // The new day keeps the old hour and minute, and the result is never later than now. A 21:00
    // workout moved to today at 15:00 becomes 15:00.
    const Instant picked = Instant::fromLocal(*day, QTime(time.hour(), time.minute()));
    const Instant next = std::min(picked, platform::now());
    if (next == start)
        co_return;
    save(m_draft.copyWith({.startedAt = next}));
    restartBodyWeight();
    // Which sessions count as earlier depends on the start. The rebuild inside save still used the
    // old map, so it is dropped here and the page is built once more.
    m_previous.reset();
    rebuild();
}

Task<> WorkoutEditorScreen::checkIn() {
    const WorkoutSession started = m_draft;
    auto asking = askWorkoutReadiness(this, m_draft.readiness());
    const auto chosen = co_await guarded(this, std::move(asking));
    // An empty outer value means that the sheet was dismissed, and an empty inner one that the
    // mark was removed. Only the latter goes on to clear the readiness.
    if (!chosen || !sameDraft(started) || *chosen == m_draft.readiness())
        co_return;
    save(*chosen ? m_draft.copyWith({.readiness = **chosen})
                 : m_draft.copyWith({.clearReadiness = true}));
}

Task<> WorkoutEditorScreen::share() {
    co_await showPersonalDataShare(this, workoutEntryShareRecords(m_draft), "Запись тренировки");
}

Task<> WorkoutEditorScreen::openMenu() {
    // The button is found by the object name that updateActions gives it, so the two names must
    // match.
    QWidget* anchor = findChild<QWidget*>("workoutMenu");
    if (!anchor || m_finishing)
        co_return;
    // A workout that came from a plan has a source and is not offered for renaming.
    const bool renaming = !m_draft.source();
    const bool sharing = !m_draft.exercises().isEmpty();
    const QString shareLabel =
        m_draft.paired() ? "Поделиться моими подходами" : "Поделиться записью";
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
    const auto chosen = co_await guarded(this, menu.result());
    // The numbers are those given to the entries above. A dismissed menu yields an empty optional,
    // which equals none of them.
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

Task<> WorkoutEditorScreen::tools(std::optional<int> index) {
    if (m_finishing)
        co_return;
    const WorkoutSession started = m_draft;
    auto choosing = chooseTool(this, m_draft, index);
    const auto tool = co_await guarded(this, std::move(choosing));
    if (!tool || !sameDraft(started))
        co_return;
    // Pairing is the one tool carried out here. For the others the user sees a message with the
    // title of the tool.
    if (*tool == GymTool::partner) {
        co_await pair();
        co_return;
    }
    // The rows are listed again from the same draft and index to find the title of the chosen
    // tool.
    const auto rows = gymToolRows(started, index);
    const auto row = std::ranges::find(rows, *tool, &GymToolRow::tool);
    if (auto* messenger = SnackBarMessenger::of(this); messenger && row != rows.end()) {
        messenger->hideCurrentSnackBar();
        spawn(messenger->showSnackBar(
            {.message = "«" + row->title + "» появится в одном из следующих обновлений"}));
    }
}

Task<> WorkoutEditorScreen::pair() {
    if (m_finishing)
        co_return;
    const WorkoutSession started = m_draft;
    if (!m_draft.paired()) {
        auto asking = confirm(
            "Тренировка вдвоём",
            "У каждого свои веса и повторы. После рабочего подхода очередь перейдёт к напарнику. "
            "Её можно сменить вручную внизу экрана.\n\nЗаписи обоих сохранятся в вашем дневнике "
            "и попадут в личную синхронизацию, если она включена. В ваши результаты и отчёты "
            "войдут только ваши подходы.",
            "Начать вдвоём");
        const bool yes = co_await guarded(this, std::move(asking));
        // beginPair gives a new draft, so starting together is a single step that undo can take
        // back.
        if (yes && sameDraft(started))
            save(beginPair(m_draft));
        co_return;
    }
    // Going solo deletes the partner's sets, so the dialog is told whether any of them is already
    // done.
    const bool partnerDone = std::ranges::any_of(m_draft.exercises(), [](const auto& exercise) {
        return std::ranges::any_of(exercise.partnerSets(),
                                   [](const WorkoutSet& set) { return set.done(); });
    });
    const bool sharing = m_draft.partnerTotals().sets > 0;
    auto asking = askPartnerAction(this, m_draft.partnerTurn(), !partnerDone, sharing);
    const auto action = co_await guarded(this, std::move(asking));
    if (!action || !sameDraft(started))
        co_return;
    switch (*action) {
    case PartnerAction::switchTurn:
        switchTurn(!m_draft.partnerTurn());
        break;
    case PartnerAction::goSolo: {
        auto solo =
            confirm("Продолжить одному?",
                    "Незаполненный план напарника удалится. Ваши подходы останутся.", "Продолжить");
        const bool yes = co_await guarded(this, std::move(solo));
        if (!yes || !sameDraft(started))
            co_return;
        // The partner's sets and both flags change in a single draft. Leaving the turn with the
        // partner would show an athlete who is no longer in the workout.
        QList<WorkoutExercise> list;
        for (const WorkoutExercise& exercise : m_draft.exercises())
            list.append(exercise.copyWith({.partnerSets = QList<WorkoutSet>()}));
        save(m_draft.copyWith({.exercises = list, .paired = false, .partnerTurn = false}));
        break;
    }
    case PartnerAction::share: {
        const std::vector<QString> blocks = workoutEntryShareRecords(partnerRecord(m_draft));
        co_await showPersonalDataShare(this, blocks, "Подходы напарника");
        break;
    }
    }
}

void WorkoutEditorScreen::switchTurn(bool partner) {
    if (m_finishing || !m_draft.paired() || m_draft.partnerTurn() == partner)
        return;
    // Passing the turn is not an undo step of its own. Undo still restores the turn held by the
    // draft it brings back.
    save(m_draft.copyWith({.partnerTurn = partner}), std::nullopt, false);
}

void WorkoutEditorScreen::focusCard() {
    if (m_focus)
        return;
    const QPointer<WorkoutEditorScreen> self(this);
    // A card just built or unfolded has no final position yet, so scrolling waits for the next
    // frame. By then the page, the mode or the number of cards may have changed, hence the checks.
    afterNextFrame(this, [self] {
        if (!self || self->m_focus || self->m_expanded < 0
            || self->m_expanded >= int(self->m_cards.size()))
            return;
        QWidget* card = self->m_cards[std::size_t(self->m_expanded)];
        const int top = card->mapTo(self->m_list, QPoint(0, 0)).y();
        // Leaves 8 percent of the visible height above the card. For a card at 1000 in a viewport
        // 600 high, the page scrolls to 952.
        const int target = top - int(self->m_page->viewport()->height() * 0.08);
        self->m_page->verticalScrollBar()->setValue(std::max(0, target));
    });
}

void WorkoutEditorScreen::setGym(bool on) {
    if (!m_recording || m_focus == on)
        return;
    // The focus view works on one exercise, so with all cards folded the first with work left is
    // opened.
    if (on && m_expanded == -1)
        m_expanded = firstWithWorkLeft(m_draft.exercises());
    m_focus = on;
    showFocus();
    rebuild();
    // Has an effect only on the way out, because focusCard returns at once in focus mode. It
    // brings the exercise last worked on into view.
    focusCard();
}

void WorkoutEditorScreen::showFocus() {
    // The page is hidden, not destroyed, so its cards are still there on return.
    m_appBar->setVisible(!m_focus);
    m_page->setVisible(!m_focus);
    m_bottomFrame->setVisible(!m_focus);
    if (m_focus && !m_gym) {
        m_focusRestBar = new GymRestBar(*m_live, {}, {}, true);
        m_focusHold = new HoldToFinish({}, "Сначала отметьте подход");
        m_gym = new GymFocus(focusInputs(), m_focusRestBar, m_focusHold);
        add(engine::expanded(m_gym));
        m_gym->setFocus();
    } else if (!m_focus && m_gym) {
        m_gym->hide();
        // Deleted later, because the request to leave can come from a button inside this view,
        // whose handler is still running.
        m_gym->deleteLater();
        m_gym = nullptr;
        setFocus();
    }
}

GymFocusInputs WorkoutEditorScreen::focusInputs() {
    const QPointer<WorkoutEditorScreen> self(this);
    // Left empty when the page cannot be minimized, so the view receives no such action.
    std::function<void()> onMinimize;
    if (canMinimize())
        onMinimize = [self] {
            if (self)
                self->minimize();
        };
    return {
        .draft = m_draft,
        .expanded = m_expanded,
        .onReplace =
            [self](int index, const WorkoutExercise& exercise, bool advance) {
                // The draft may have become shorter since the view was given its inputs, so the
                // index is tested again.
                if (self && index < self->m_draft.exercises().size())
                    self->replaceExercise(index, exercise, advance);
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
                if (!self || index < 0 || index >= self->m_draft.exercises().size())
                    return;
                // Choosing an exercise changes the view and not the draft, so nothing is saved and
                // no undo entry is made.
                self->m_expanded = index;
                self->rebuild();
            },
        // The page outlives the view that asks.
        .suggestBodyWeight = [this] { return suggestBodyWeight(); },
        .busy = m_finishing,
    };
}

void WorkoutEditorScreen::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Undo)) {
        undo();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        // Escape takes the same route as the back button, so handleBack decides whether the page
        // may close.
        if (Navigator* navigator = Navigator::of(this))
            navigator->maybePop();
        return;
    }
    Column::keyPressEvent(event);
}

// Building.

QString WorkoutEditorScreen::titleText() const {
    const qreal scale = textScaler().factor();
    // Before the first layout the width is 0; taking it as 1000 avoids a start with the shortest
    // title.
    const int available = width() > 0 ? width() : 1000;
    if (available < 250 * scale)
        return m_recording ? "Тренировка" : "Правка";
    if (!m_recording)
        return "Редактирование";
    // At a text scale of 1 a recording shows the full title from a width of 365 and the short one
    // below that. At 1.2 the limit is 438.
    return available >= 365 * scale ? "Запись тренировки" : "Тренировка";
}

QWidget* WorkoutEditorScreen::buildHeader() {
    auto* column = new Column({}, {.spacing = 8});
    QWidget* readiness = nullptr;
    // Readiness describes the user, so its button is absent on the partner's turn.
    if (!m_draft.partnerTurn()) {
        auto* button = new TextButton(m_draft.readiness() ? label(*m_draft.readiness())
                                                          : QString("Самочувствие"),
                                      [this] { spawn(checkIn()); });
        button->setObjectName("readinessButton");
        button->setEnabled(!m_finishing);
        readiness = button;
    }
    auto* heading = new PageHeading(m_draft.title(), mediumDate(m_draft.startedAt()), readiness);
    heading->setObjectName("workoutHeading");
    column->add(heading);
    if (m_recording) {
        auto* chips = new Wrap({}, {.spacing = 8, .runSpacing = 8});
        auto* open = new Chip({.label = "Инструменты зала",
                               .onTap = [this] { spawn(tools(std::nullopt)); },
                               .showCheckmark = false,
                               .icon = new IllustratedIcon(Glyph::dumbbell, 18)});
        open->setObjectName("gymToolsChip");
        chips->add(open);
        if (!m_draft.exercises().isEmpty()) {
            auto* shorter = new Chip({.label = "Мало времени",
                                      .onTap =
                                          [this] {
                                              if (auto* messenger = SnackBarMessenger::of(this))
                                                  spawn(messenger->showSnackBar(
                                                      {.message = "«Сократить тренировку» "
                                                                  "появится в одном из следующих "
                                                                  "обновлений"}));
                                          },
                                      .showCheckmark = false,
                                      .icon = new IllustratedIcon(Glyph::stopwatch, 18)});
            shorter->setObjectName("shortOfTimeChip");
            chips->add(shorter);
        }
        column->add(chips);
    }
    if (m_draft.paired())
        column->add(new Text(m_draft.partnerTurn() ? "Подходы напарника" : "Мои подходы",
                             textTheme().titleMedium));
    const WorkoutTotals totals = m_draft.partnerTurn() ? m_draft.partnerTotals() : m_draft.totals();
    auto* metrics = new WorkoutMetrics({
        {"Рабочие подходы", QString::number(totals.sets)},
        {"Повторы", QString::number(totals.reps)},
        {"Тоннаж", formatDecimal(totals.tonnage) + " кг"},
    });
    column->add(metrics);
    QString hint;
    if (m_draft.exercises().isEmpty())
        hint = "Добавьте упражнение и запишите первый подход";
    else if (m_recording)
        hint = "Коснитесь подхода, чтобы изменить вес и повторы. Отметьте выполненное галочкой";
    else
        hint = "Коснитесь подхода, чтобы изменить его. Затем сохраните запись";
    auto* hintText =
        new Text(hint, textTheme().bodyMedium.withColor(colorScheme().onSurfaceVariant));
    hintText->setObjectName("workoutHint");
    column->add(hintText);
    if (QWidget* source = buildSource())
        column->add(source);
    return column;
}

QWidget* WorkoutEditorScreen::buildSource() {
    const auto& source = m_draft.source();
    if (!source)
        return nullptr;
    QString title = "План Divarivu";
    // The prefix of the program id chooses the heading, and an id with neither prefix keeps the
    // default one.
    if (source->programId.startsWith("coach-"))
        title = "Задание тренера";
    else if (source->programId.startsWith("local-"))
        title = "План тренировки";
    auto* body = new Column({}, {.spacing = 4});
    auto* header = new ListTile({.title = title,
                                 .subtitle = source->programTitle + " · " + source->dayTitle,
                                 .trailing = m_sourceOpen ? Icons::chevronUp : Icons::chevronDown,
                                 .onTap =
                                     [this] {
                                         // The flag is part of headerSignature, which is what
                                         // makes this rebuild draw the header again.
                                         m_sourceOpen = !m_sourceOpen;
                                         rebuild();
                                     },
                                 .padding = insets(0, 4)});
    header->setObjectName("workoutSource");
    body->add(header);
    if (m_sourceOpen) {
        auto* text = new Text(source->text);
        text->setObjectName("workoutSourceText");
        body->add(text);
    }
    return new SurfaceCard(body);
}

void WorkoutEditorScreen::buildBottomBar() {
    // Runs once, from the constructor; later changes go through updateBottomBar. The rest bar, the
    // switch slot and the hold button are created only for a recording, so updateBottomBar tests
    // each before use.
    if (m_recording) {
        const QPointer<WorkoutEditorScreen> self(this);
        m_restBar = new GymRestBar(
            *m_live, {},
            [self] {
                if (self && !self->m_finishing)
                    self->setGym(true);
            },
            !m_draft.exercises().isEmpty());
        m_bottom->add(m_restBar);
        m_switchSlot = new Column;
        m_bottom->add(m_switchSlot);
        m_hold = new HoldToFinish({}, "Сначала отметьте подход");
        m_bottom->add(m_hold);
    } else {
        auto* save =
            new FilledButton(Icons::check, "Сохранить изменения", [this] { spawn(finish()); });
        save->setObjectName("gym-save");
        m_bottom->add(save);
    }
}

void WorkoutEditorScreen::updateActions() {
    // The actions are made anew only when which of them stand changes.
    const bool undoShown = !m_recording && !m_live->undoStack().empty();
    if (!m_menu || undoShown != bool(m_undoAction)) {
        std::vector<QWidget*> actions;
        // setActions replaces the buttons, so the old pointers are cleared before the new set is
        // put together.
        m_minimizeAction = nullptr;
        m_toolsAction = nullptr;
        m_undoAction = nullptr;
        if (m_recording && !m_ownedLive) {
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
        if (m_recording) {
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
        m_minimizeAction->setEnabled(canMinimize());
    if (m_undoAction)
        m_undoAction->setEnabled(!m_finishing);
    m_menu->setEnabled(!m_finishing);
    if (m_toolsAction)
        m_toolsAction->setEnabled(!m_finishing);
    if (!m_title)
        m_title = m_appBar->findChild<Text*>();
    if (m_title)
        m_title->setText(titleText());
}

void WorkoutEditorScreen::rebuild() {
    updateActions();

    // The list: its top and foot are built anew, the cards only where their exercise changed.
    const auto count = m_draft.exercises().size();
    const bool compact = width() > 0 && width() < 250 * textScaler().factor();
    // Cards are created again only when their number changes; otherwise setModel updates them in
    // place. An exercise swapped for another at the same index therefore keeps its card.
    if (m_cards.size() != std::size_t(count) || !m_top) {
        m_list->clear();
        m_cards.clear();
        m_top = new Column;
        // The new top is empty, so the old signature is forgotten to make the header be built
        // below.
        m_headerKey.clear();
        m_list->add(m_top);
        for (qsizetype i = 0; i < count; ++i) {
            auto* card = new ExerciseCard(*this, {.index = int(i), .exercise = visible(int(i))});
            m_cards.push_back(card);
            m_list->add(card);
        }
        m_foot = new Column({}, {.spacing = 8});
        m_list->add(m_foot);
    }
    for (qsizetype i = 0; i < count; ++i) {
        ExerciseCard::Model model{.index = int(i),
                                  .exercise = visible(int(i)),
                                  .expanded = m_expanded == i,
                                  .recording = m_recording,
                                  .partnerTurn = m_draft.partnerTurn(),
                                  .stationLabel = stationLabel(m_draft.exercises(), i),
                                  .compact = compact};
        // Only the open card on the user's own turn receives history and a hint, which spares the
        // folded cards that work and keeps the user's results off the partner's sets.
        if (model.expanded && !m_draft.partnerTurn()) {
            model.history = &m_history;
            model.draft = m_draft;
            const auto& found = previous();
            if (const auto entry = found.find(model.exercise.key()); entry != found.end()) {
                model.previous = entry->second;
                fillReview(model, m_draft, m_recording, m_partialHistory,
                           m_review ? &*m_review : nullptr);
            }
        }
        m_cards[std::size_t(i)]->setModel(std::move(model));
    }
    const QString headerKey = headerSignature();
    if (headerKey != m_headerKey) {
        m_headerKey = headerKey;
        m_top->clear();
        m_top->add(buildHeader());
    }
    m_list->setEnabled(!m_finishing);
    updateFooter();
    updateBottomBar();
    if (m_gym)
        m_gym->setInputs(focusInputs());
    // Keeps m_live in step with the draft, the open card and the mode after every rebuild, so a
    // page opened later can go on from there.
    if (m_recording)
        m_live->remember(m_draft, m_expanded, m_focus);
}

QString WorkoutEditorScreen::headerSignature() const {
    // Stands for what buildHeader shows, so that the header is rebuilt only when this text
    // changes. A value added to the header must be added here as well, or it will go stale on
    // screen.
    const WorkoutTotals totals = m_draft.partnerTurn() ? m_draft.partnerTotals() : m_draft.totals();
    return QStringList{m_draft.title(),
                       m_draft.startedAt().toIso8601(),
                       m_draft.readiness() ? enumName(*m_draft.readiness()) : QString(),
                       QString::number(m_draft.paired()) + QString::number(m_draft.partnerTurn())
                           + QString::number(m_finishing) + QString::number(m_sourceOpen)
                           + QString::number(m_draft.exercises().isEmpty()),
                       QString::number(totals.sets),
                       QString::number(totals.reps),
                       formatDecimal(totals.tonnage)}
        .join('\n');
}

void WorkoutEditorScreen::updateFooter() {
    // Four states in one number: 0 for exercises and no failure, 1 for an empty workout, 2 for a
    // failed save, 3 for both. A newly made foot has no such property yet, so it is filled.
    const int footKey = (m_draft.exercises().isEmpty() ? 1 : 0) + (m_saveFailed ? 2 : 0);
    if (m_foot->property("footKey") == footKey)
        return;
    m_foot->setProperty("footKey", footKey);
    m_foot->clear();
    const bool none = m_draft.exercises().isEmpty();
    const auto add = [this] { spawn(addExercise()); };
    Button* adding = none ? static_cast<Button*>(new FilledButton("Добавить упражнение", add))
                          : static_cast<Button*>(new OutlinedButton("Добавить упражнение", add));
    adding->setObjectName("addExercise");
    m_foot->add(adding);
    if (m_saveFailed) {
        auto* failed = new Text("Не удалось сохранить изменения на устройстве",
                                textTheme().bodyMedium.withColor(colorScheme().error));
        failed->setObjectName("saveFailed");
        m_foot->add(failed);
        auto* retry = new FilledButton(Icons::refresh, "Повторить сохранение",
                                       [this] { save(m_draft, std::nullopt, false); });
        retry->setObjectName("retrySave");
        m_foot->add(retry);
        auto* leave = new TextButton("Выйти без сохранения изменений",
                                     [this] { spawn(leaveAfterFailure()); });
        leave->setObjectName("leaveUnsaved");
        m_foot->add(leave);
    }
}

void WorkoutEditorScreen::updateBottomBar() {
    const bool own = m_draft.totals().sets > 0;
    if (m_switchSlot) {
        const WorkoutTotals mine = m_draft.totals();
        const WorkoutTotals theirs = m_draft.partnerTotals();
        // The switch is made anew only when the turn or either athlete's numbers change. Without a
        // partner the key is empty, and the slot is cleared.
        const QString key =
            !m_draft.paired()
                ? QString()
                : QStringList{QString::number(m_draft.partnerTurn()), QString::number(mine.sets),
                              formatDecimal(mine.tonnage), QString::number(theirs.sets),
                              formatDecimal(theirs.tonnage)}
                      .join('|');
        if (key != m_switchKey) {
            m_switchKey = key;
            m_switchSlot->clear();
            if (m_draft.paired())
                m_switchSlot->add(
                    new AthleteSwitch(m_draft, [this](bool partner) { switchTurn(partner); }));
        }
        m_switchSlot->setEnabled(!m_finishing);
    }
    if (m_hold) {
        QString label = "Завершить тренировку";
        if (!own)
            label = m_draft.paired() ? "Отметьте свой подход" : "Сначала отметьте подход";
        const QPointer<WorkoutEditorScreen> self(this);
        std::function<void()> onFinish;
        // Without a callback there is nothing to run, so the button stays idle until finishing is
        // possible.
        if (canFinish())
            onFinish = [self] {
                if (self)
                    spawn(self->finish());
            };
        // The focus view's button gets a copy first. The line after it moves the callback away, so
        // the order must stay.
        if (m_focusHold)
            m_focusHold->setState(onFinish, label);
        m_hold->setState(std::move(onFinish), label);
        // Hidden until the user has a counted set of their own. In a paired workout it is shown
        // from the start, with a label asking for that set.
        m_hold->setVisible(own || m_draft.paired());
    }
    if (m_restBar) {
        const QPointer<WorkoutEditorScreen> self(this);
        std::function<void()> onUndo;
        if (!m_finishing && !m_live->undoStack().empty())
            onUndo = [self] {
                if (self)
                    self->undo();
            };
        if (m_focusRestBar)
            m_focusRestBar->setUndo(onUndo);
        // Moved last, after the focus view's bar has had its copy.
        m_restBar->setUndo(std::move(onUndo));
        m_restBar->setCanStart(!m_draft.exercises().isEmpty());
    }
    // Present only for a finished workout, and enabled once the draft differs from the session
    // that was opened.
    if (auto* save = m_bottom->findChild<FilledButton*>("gym-save"))
        save->setEnabled(canFinish() && !sameValue(m_draft, m_opened));
    // An edited workout without exercises has nothing to save, so its bar is hidden. A recording
    // keeps its bar.
    m_bottom->setVisible(m_recording || !m_draft.exercises().isEmpty());
}

} // namespace veltram

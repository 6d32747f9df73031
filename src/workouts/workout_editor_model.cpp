#include "workouts/workout_editor_model.h"

#include "data/numbers.h"
#include "workouts/workout_adaptation.h"
#include "workouts/workout_format.h"
#include "workouts/workout_groups.h"

namespace veltram {

namespace {

template <typename Record>
bool sameValue(const Record& first, const Record& second) {
    return first.identity().lock() == second.identity().lock();
}

bool isDone(const WorkoutSet& set) {
    return set.done();
}

/// Open work of an exercise for a turn: an open set of that turn, or no sets at all.
bool openFor(const WorkoutExercise& exercise, bool partner) {
    if (exercise.sets().isEmpty() && exercise.partnerSets().isEmpty())
        return true;
    const auto& sets = partner ? exercise.partnerSets() : exercise.sets();
    return std::ranges::any_of(sets, [](const WorkoutSet& set) { return !set.done(); });
}

qsizetype doneCount(const WorkoutExercise& exercise) {
    return std::ranges::count_if(exercise.sets(), isDone);
}

bool anyDone(const WorkoutExercise& exercise) {
    return std::ranges::any_of(exercise.sets(), isDone)
           || std::ranges::any_of(exercise.partnerSets(), isDone);
}

/// The hint and the review line of an expanded card whose exercise was done before.
void fillReview(ExerciseCardModel& model, const WorkoutSession& draft, bool recording,
                bool partialHistory, const WorkoutReview* reviews) {
    const WorkoutExercise& exercise = model.exercise;
    const bool tired = draft.readiness() == WorkoutReadiness::tired;
    const bool drop = exercise.block() && exercise.block()->kind == BlockKind::drop;
    const bool anyWorking = !model.previous->workingSets().isEmpty();
    const ExerciseReview* review = recording && !partialHistory && anyWorking && reviews
                                       ? reviews->review(exercise.key())
                                       : nullptr;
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
    const bool doneWorking = std::ranges::any_of(
        exercise.sets(), [](const WorkoutSet& set) { return set.done() && !set.warmup(); });
    if (review && review->prior() && !doneWorking) {
        QString line = "Первый подход · " + review->label().toLower();
        model.reviewWarns = review->watchRecovery();
        if (!tired && (review->watchRecovery() || review->flat() || review->moreReserve()))
            line += ". " + review->advice();
        model.reviewLine = line;
    }
}

} // namespace

QString exerciseCardSetLabel(const WorkoutSet& set, LoadKind kind) {
    QString reps;
    if (set.leftReps() || set.rightReps())
        reps = sideRepsLabel(set);
    else
        reps =
            set.reps() < 1 ? QString("Повторы не указаны") : QString::number(set.reps()) + " повт.";
    const QString kg = formatDecimal(set.kg());
    if (kind == LoadKind::bodyweight) {
        const QString extra = set.kg() > 0 ? " + " + kg + " кг" : QString();
        if (set.bodyWeightKg())
            return formatDecimal(*set.bodyWeightKg()) + " кг тела" + extra + " × " + reps;
        return set.kg() > 0 ? kg + " кг дополнительно × " + reps : reps;
    }
    return (set.kg() > 0 ? kg + " кг" : QString("Вес не указан")) + " × " + reps;
}

WorkoutEditorModel::WorkoutEditorModel(WorkoutEditorSetup setup,
                                       std::vector<WorkoutUndoEntry>& undo)
    : m_opened(setup.session), m_history(std::move(setup.history)),
      m_partialHistory(setup.partialHistory), m_recording(!setup.session.finishedAt()),
      m_sharedLive(setup.sharedLive), m_undo(undo), m_draft(std::move(setup.session)) {
    if (!m_recording && !m_draft.exercises().isEmpty())
        m_expanded = 0;
    else
        m_expanded = firstWithWorkLeft(m_draft.exercises());
}

WorkoutExercise WorkoutEditorModel::visible(int index) const {
    return m_draft.exercises()[index].forTurn(m_draft.partnerTurn());
}

bool WorkoutEditorModel::isDraft(const WorkoutSession& session) const {
    return sameValue(session, m_draft);
}

bool WorkoutEditorModel::reopened(bool focus, int expanded) {
    m_focus = focus;
    if (expanded >= 0 && expanded < m_draft.exercises().size())
        m_expanded = expanded;
    return !m_focus && m_expanded > 0;
}

// Making changes.

std::optional<int> WorkoutEditorModel::commit(const WorkoutEdit& edit,
                                              std::optional<Instant> restUntil) {
    if (edit.track && !sameValue(edit.session, m_draft)) {
        const int last = int(m_draft.exercises().size()) - 1;
        m_undo.push_back(
            {.deadline = restUntil, .draft = m_draft, .index = std::clamp(m_expanded, -1, last)});
        if (m_undo.size() > std::size_t(maxWorkoutUndo))
            m_undo.erase(m_undo.begin());
    }
    m_expanded = edit.expanded;
    m_draft = edit.session;
    if (!m_recording)
        return std::nullopt;
    m_saveFailed = false;
    ++m_pending;
    return ++m_saveGeneration;
}

bool WorkoutEditorModel::writeEnded(int generation, bool failed) {
    --m_pending;
    if (generation == m_saveGeneration)
        m_saveFailed = failed;
    return m_saveFailed && m_focus;
}

std::optional<WorkoutUndo> WorkoutEditorModel::undo(Instant now) {
    if (m_finishing || m_undo.empty())
        return std::nullopt;
    const WorkoutUndoEntry entry = m_undo.back();
    m_undo.pop_back();
    WorkoutUndo undone{
        .edit = {.session = entry.draft, .expanded = entry.index, .track = false, .reveal = true}};
    if (entry.deadline && *entry.deadline > now)
        undone.restUntil = entry.deadline;
    return undone;
}

WorkoutEdit WorkoutEditorModel::rewrite() const {
    return {.session = m_draft, .expanded = m_expanded, .track = false};
}

void WorkoutEditorModel::toggleExpanded(int index) {
    m_expanded = m_expanded == index ? -1 : index;
}

bool WorkoutEditorModel::setFocus(bool on) {
    if (!m_recording || m_focus == on)
        return false;
    if (on && m_expanded == -1)
        m_expanded = firstWithWorkLeft(m_draft.exercises());
    m_focus = on;
    return true;
}

bool WorkoutEditorModel::select(int index) {
    if (index < 0 || index >= m_draft.exercises().size())
        return false;
    m_expanded = index;
    return true;
}

// What the actions change.

WorkoutEdit WorkoutEditorModel::replaceExercise(int index, const WorkoutExercise& exercise,
                                                bool advance) const {
    const WorkoutSession& old = m_draft;
    const bool turn = old.partnerTurn();
    QList<WorkoutExercise> list = old.exercises();
    list[index] = exercise.forTurn(turn);
    WorkoutEdit edit{.session = old.copyWith({.exercises = list}), .expanded = m_expanded};
    const qsizetype doneBefore = doneCount(visible(index));
    const qsizetype doneAfter = doneCount(exercise);
    if (!advance || !m_recording) {
        if (m_recording)
            edit.doneChange = doneAfter - doneBefore;
        return edit;
    }
    const WorkoutSession next = edit.session;
    const WorkoutStation station = nextStation(next, index);
    const WorkoutExercise& stored = next.exercises()[index];
    const auto& block = exercise.block();
    bool continues = false;
    if (block && block->kind == BlockKind::drop) {
        continues = openFor(stored, turn);
    } else if (block && station.index > index) {
        const auto& other = next.exercises()[station.index].block();
        continues = other && other->id == block->id;
    }
    bool rest = true;
    if (continues)
        rest = false;
    else if (old.paired() && !turn && station.partnerTurn)
        rest = !openFor(stored, true);
    const bool record = newGymRecord(old, next, index, m_history, m_partialHistory);
    if (station.index != m_expanded) {
        edit.expanded = int(station.index);
        edit.reveal = true;
    }
    edit.session = next.copyWith({.partnerTurn = station.partnerTurn});
    edit.completed =
        WorkoutCompletedSet{.exercise = exercise.name(), .record = record, .rest = rest};
    return edit;
}

bool WorkoutEditorModel::needsBodyWeight(LoadKind kind, const WorkoutSet& set) {
    return kind == LoadKind::bodyweight && !set.bodyWeightKg();
}

WorkoutToggle WorkoutEditorModel::toggleSet(int index, int row, const WorkoutExercise& tapped,
                                            std::optional<double> suggested) const {
    if (index >= m_draft.exercises().size())
        return {};
    const WorkoutSet& set = tapped.sets()[row];
    const WorkoutExercise current = visible(index);
    if (current.key() != tapped.key() || row >= current.sets().size()
        || current.sets()[row].toJson() != set.toJson())
        return {};
    if (!set.done() && !set.canComplete(current.kind()))
        return {.opensDialog = true};
    WorkoutSet::Changes changes{.done = !set.done()};
    if (!set.done() && needsBodyWeight(tapped.kind(), set) && suggested)
        changes.bodyWeightKg = suggested;
    QList<WorkoutSet> sets = current.sets();
    sets[row] = set.copyWith(changes);
    return {.edit = replaceExercise(index, current.copyWith({.sets = sets}),
                                    !set.done() && !set.warmup())};
}

WorkoutSet WorkoutEditorModel::setToEdit(int index, std::optional<int> row) const {
    const WorkoutExercise exercise = visible(index);
    if (row)
        return exercise.sets()[*row];
    if (!exercise.sets().isEmpty())
        return exercise.sets().last();
    if (!m_draft.partnerTurn()) {
        if (const auto earlier = previousOf(exercise.key())) {
            const QList<WorkoutSet> working = earlier->workingSets();
            if (!working.isEmpty())
                return working.last().copyWith({.clearBodyWeight = true});
        }
    }
    return WorkoutSet(WorkoutSet::Fields{});
}

bool WorkoutEditorModel::dialogAdvances(const WorkoutExercise& current, std::optional<int> row,
                                        const QList<WorkoutSet>& sets) {
    const bool wasOpen = !row || !current.sets()[*row].done();
    return wasOpen && std::ranges::any_of(sets, [](const WorkoutSet& set) {
               return set.done() && !set.warmup();
           });
}

WorkoutQuestion WorkoutEditorModel::removeQuestion(int index, std::optional<int> row) const {
    QString text = visible(index).name();
    if (!row && m_draft.paired())
        text += " и подходы обоих участников";
    return {.title = row ? "Убрать подход " + QString::number(*row + 1) + "?"
                         : QString("Убрать упражнение?"),
            .text = text,
            .action = "Убрать"};
}

WorkoutEdit WorkoutEditorModel::removed(int index, std::optional<int> row) const {
    if (row) {
        const WorkoutExercise exercise = visible(index);
        QList<WorkoutSet> sets = exercise.sets();
        sets.removeAt(*row);
        return replaceExercise(index, exercise.copyWith({.sets = sets}));
    }
    QList<WorkoutExercise> list = m_draft.exercises();
    list.removeAt(index);
    int expanded = m_expanded;
    if (expanded > index)
        --expanded;
    else if (expanded == index)
        expanded = std::min(index, int(list.size()) - 1);
    return {.session = m_draft.copyWith({.exercises = normalizeBlocks(list)}),
            .expanded = expanded};
}

std::optional<WorkoutEdit> WorkoutEditorModel::rated(int index, int row, const Json& shownSets,
                                                     std::optional<int> rir) const {
    if (index >= m_draft.exercises().size())
        return std::nullopt;
    const WorkoutExercise current = visible(index);
    if (current.toJson()["sets"] != shownSets || current.sets()[row].rir() == rir)
        return std::nullopt;
    QList<WorkoutSet> sets = current.sets();
    sets[row] = rir ? sets[row].copyWith({.rir = rir}) : sets[row].copyWith({.clearRir = true});
    return replaceExercise(index, current.copyWith({.sets = sets}));
}

std::optional<WorkoutExercise> WorkoutEditorModel::previousOf(const QString& key) const {
    const auto& found = previous();
    const auto entry = found.find(key);
    if (entry == found.end())
        return std::nullopt;
    return entry->second;
}

WorkoutEdit WorkoutEditorModel::repeated(int index, const WorkoutExercise& earlier) const {
    QList<WorkoutSet> sets;
    for (const WorkoutSet& set : earlier.sets()) {
        if (!set.done())
            continue;
        const bool sides = set.leftReps() || set.rightReps();
        sets.append(WorkoutSet(
            {.kg = set.kg(),
             .reps = sides ? addReps(set.leftReps().value_or(0), set.rightReps().value_or(0))
                           : set.reps(),
             .leftReps = set.leftReps(),
             .rightReps = set.rightReps(),
             .warmup = set.warmup()}));
    }
    return replaceExercise(index, visible(index).copyWith({.sets = sets}));
}

bool WorkoutEditorModel::kindChangeable(int index) const {
    return !anyDone(visible(index));
}

std::optional<WorkoutEdit> WorkoutEditorModel::withKind(int index, LoadKind kind) const {
    const WorkoutExercise exercise = visible(index);
    if (kind == exercise.kind())
        return std::nullopt;
    const auto withoutBodyWeight = [](QList<WorkoutSet> sets) {
        for (WorkoutSet& set : sets)
            set = set.copyWith({.clearBodyWeight = true});
        return sets;
    };
    // The machine book files machines by load kind and name.
    return replaceExercise(
        index, exercise.copyWith({.kind = kind,
                                  .clearMachine = true,
                                  .sets = withoutBodyWeight(exercise.sets()),
                                  .partnerSets = withoutBodyWeight(exercise.partnerSets())}));
}

std::optional<WorkoutEdit> WorkoutEditorModel::withMuscle(int index,
                                                          std::optional<MuscleGroup> group) const {
    if (m_finishing || index >= m_draft.exercises().size())
        return std::nullopt;
    const WorkoutExercise exercise = visible(index);
    if (exercise.primaryMuscle() == group)
        return std::nullopt;
    return replaceExercise(index, group ? exercise.copyWith({.primaryMuscle = group})
                                        : exercise.copyWith({.clearPrimaryMuscle = true}));
}

std::optional<WorkoutEdit> WorkoutEditorModel::withPause(int index,
                                                         std::optional<int> seconds) const {
    if (m_finishing || index >= m_draft.exercises().size())
        return std::nullopt;
    const WorkoutExercise exercise = visible(index);
    if (exercise.restSeconds() == seconds)
        return std::nullopt;
    return replaceExercise(index, seconds ? exercise.copyWith({.restSeconds = seconds})
                                          : exercise.copyWith({.clearRestSeconds = true}));
}

QSet<QString> WorkoutEditorModel::presentKeys() const {
    QSet<QString> keys;
    for (const WorkoutExercise& exercise : m_draft.exercises())
        keys.insert(exercise.key());
    return keys;
}

WorkoutEdit WorkoutEditorModel::added(const WorkoutExercise& chosen) const {
    QList<WorkoutExercise> list = m_draft.exercises();
    list.append(m_draft.paired() ? seedPartner(chosen) : chosen);
    return {.session = m_draft.copyWith({.exercises = list}),
            .expanded = int(list.size()) - 1,
            .reveal = true};
}

std::optional<WorkoutEdit> WorkoutEditorModel::renamed(const QString& title) const {
    if (title == m_draft.title())
        return std::nullopt;
    return WorkoutEdit{.session = m_draft.copyWith({.title = title}), .expanded = m_expanded};
}

QDate WorkoutEditorModel::dateToAsk(Instant now) const {
    return std::min(m_draft.startedAt(), now).localDate();
}

std::optional<WorkoutEdit> WorkoutEditorModel::redated(QDate day, Instant now) const {
    const Instant start = m_draft.startedAt();
    const QTime time = start.toLocal().time();
    const Instant picked = Instant::fromLocal(day, QTime(time.hour(), time.minute()));
    const Instant next = std::min(picked, now);
    if (next == start)
        return std::nullopt;
    return WorkoutEdit{.session = m_draft.copyWith({.startedAt = next}), .expanded = m_expanded};
}

std::optional<WorkoutEdit>
WorkoutEditorModel::withReadiness(std::optional<WorkoutReadiness> readiness) const {
    if (readiness == m_draft.readiness())
        return std::nullopt;
    return WorkoutEdit{.session = readiness ? m_draft.copyWith({.readiness = *readiness})
                                            : m_draft.copyWith({.clearReadiness = true}),
                       .expanded = m_expanded};
}

WorkoutEdit WorkoutEditorModel::paired() const {
    return {.session = beginPair(m_draft), .expanded = m_expanded};
}

bool WorkoutEditorModel::partnerHasDoneSets() const {
    return std::ranges::any_of(m_draft.exercises(), [](const WorkoutExercise& exercise) {
        return std::ranges::any_of(exercise.partnerSets(), isDone);
    });
}

bool WorkoutEditorModel::partnerShareable() const {
    return m_draft.partnerTotals().sets > 0;
}

WorkoutEdit WorkoutEditorModel::alone() const {
    QList<WorkoutExercise> list;
    for (const WorkoutExercise& exercise : m_draft.exercises())
        list.append(exercise.copyWith({.partnerSets = QList<WorkoutSet>()}));
    return {.session = m_draft.copyWith({.exercises = list, .paired = false, .partnerTurn = false}),
            .expanded = m_expanded};
}

std::optional<WorkoutEdit> WorkoutEditorModel::turnTo(bool partner) const {
    if (m_finishing || !m_draft.paired() || m_draft.partnerTurn() == partner)
        return std::nullopt;
    return WorkoutEdit{.session = m_draft.copyWith({.partnerTurn = partner}),
                       .expanded = m_expanded,
                       .track = false};
}

std::optional<double> WorkoutEditorModel::bodyWeightInDraft() const {
    const bool partner = m_draft.partnerTurn();
    const auto& exercises = m_draft.exercises();
    for (qsizetype i = exercises.size() - 1; i >= 0; --i) {
        if (exercises[i].kind() != LoadKind::bodyweight)
            continue;
        const auto& sets = partner ? exercises[i].partnerSets() : exercises[i].sets();
        for (qsizetype k = sets.size() - 1; k >= 0; --k) {
            if (sets[k].bodyWeightKg())
                return sets[k].bodyWeightKg();
        }
    }
    return std::nullopt;
}

// What may happen now.

bool WorkoutEditorModel::mayFinish() const {
    return !m_finishing && m_pending == 0 && m_draft.totals().sets > 0;
}

bool WorkoutEditorModel::canFinish() const {
    return !m_finishing && !m_saveFailed && m_pending == 0 && m_draft.totals().sets > 0;
}

bool WorkoutEditorModel::canMinimize() const {
    return m_recording && m_sharedLive && !m_finishing && !m_saveFailed && m_pending == 0;
}

bool WorkoutEditorModel::canCloseDirectly() const {
    return !m_focus && !m_finishing && m_pending == 0 && !m_saveFailed
           && (m_recording || sameValue(m_draft, m_opened));
}

bool WorkoutEditorModel::canUndo() const {
    return !m_finishing && !m_undo.empty();
}

bool WorkoutEditorModel::undoShown() const {
    return !m_recording && !m_undo.empty();
}

bool WorkoutEditorModel::canSave() const {
    return canFinish() && !sameValue(m_draft, m_opened);
}

std::optional<WorkoutQuestion> WorkoutEditorModel::finishQuestion() const {
    qsizetype unmarked = 0;
    qsizetype oneSided = 0;
    for (const WorkoutExercise& exercise : m_draft.exercises()) {
        for (const auto* sets : {&exercise.sets(), &exercise.partnerSets()}) {
            for (const WorkoutSet& set : *sets) {
                unmarked += !set.done();
                oneSided += set.missingSide();
            }
        }
    }
    const std::optional<QString> deferred = deferredPrompt(m_draft);
    if (unmarked == 0 && !deferred)
        return std::nullopt;
    QStringList parts;
    if (deferred)
        parts.append(*deferred);
    if (oneSided > 0)
        parts.append("Только одна сторона заполнена в " + QString::number(oneSided)
                     + " подх. Чтобы добавить вторую, нажмите «Отмена».");
    if (unmarked > 0)
        parts.append("Неотмеченных подходов: " + QString::number(unmarked)
                     + ". В истории останутся выполненные");
    return WorkoutQuestion{
        .title = m_recording ? "Завершить тренировку?" : "Сохранить изменения?",
        .text = parts.join("\n\n"),
        .action = m_recording ? "Завершить" : "Сохранить",
    };
}

QString WorkoutEditorModel::finishFailure(const std::optional<QString>& stateError) const {
    // A recording's draft is the journal's own; its refusal says nothing the user can act on.
    if (!m_recording && stateError)
        return *stateError;
    return saveFailedMessage;
}

WorkoutBack WorkoutEditorModel::back() {
    if (canCloseDirectly())
        return WorkoutBack::close;
    if (m_focus && !m_finishing)
        return WorkoutBack::leaveFocus;
    if (!m_recording && !m_finishing) {
        if (m_leaveQuestion)
            return WorkoutBack::stay;
        m_leaveQuestion = true;
        return WorkoutBack::askToLeave;
    }
    if (m_pending > 0)
        return WorkoutBack::saving;
    return WorkoutBack::stay;
}

// What the page shows.

ExerciseCardModel WorkoutEditorModel::card(int index, bool compact) const {
    ExerciseCardModel model{.index = index,
                            .exercise = visible(index),
                            .expanded = m_expanded == index,
                            .recording = m_recording,
                            .partnerTurn = m_draft.partnerTurn(),
                            .stationLabel = stationLabel(m_draft.exercises(), index),
                            .compact = compact};
    if (model.expanded && !m_draft.partnerTurn()) {
        model.history = &m_history;
        model.draft = m_draft;
        if (const auto earlier = previousOf(model.exercise.key())) {
            model.previous = earlier;
            fillReview(model, m_draft, m_recording, m_partialHistory, review());
        }
    }
    return model;
}

QString WorkoutEditorModel::title(int width, qreal textScale) const {
    const int available = width > 0 ? width : 1000;
    if (available < 250 * textScale)
        return m_recording ? "Тренировка" : "Правка";
    if (!m_recording)
        return "Редактирование";
    return available >= 365 * textScale ? "Запись тренировки" : "Тренировка";
}

QString WorkoutEditorModel::hint() const {
    if (m_draft.exercises().isEmpty())
        return "Добавьте упражнение и запишите первый подход";
    if (m_recording)
        return "Коснитесь подхода, чтобы изменить вес и повторы. Отметьте выполненное галочкой";
    return "Коснитесь подхода, чтобы изменить его. Затем сохраните запись";
}

std::optional<QString> WorkoutEditorModel::sourceTitle() const {
    const auto& source = m_draft.source();
    if (!source)
        return std::nullopt;
    if (source->programId.startsWith("coach-"))
        return "Задание тренера";
    if (source->programId.startsWith("local-"))
        return "План тренировки";
    return "План Divarivu";
}

QString WorkoutEditorModel::shareLabel() const {
    return m_draft.paired() ? "Поделиться моими подходами" : "Поделиться записью";
}

QString WorkoutEditorModel::finishLabel() const {
    if (m_draft.totals().sets > 0)
        return "Завершить тренировку";
    return m_draft.paired() ? "Отметьте свой подход" : "Сначала отметьте подход";
}

bool WorkoutEditorModel::finishShown() const {
    return m_draft.totals().sets > 0 || m_draft.paired();
}

bool WorkoutEditorModel::bottomBarShown() const {
    return m_recording || !m_draft.exercises().isEmpty();
}

const std::map<QString, WorkoutExercise>& WorkoutEditorModel::previous() const {
    const Instant start = m_draft.startedAt();
    if (m_previousStart == start)
        return m_previous;
    std::map<QString, WorkoutExercise> found;
    std::map<QString, std::pair<Instant, QString>> from; // start and id of the giving session
    for (const WorkoutSession& session : m_history) {
        const auto finished = session.finishedAt();
        if (session.id() == m_draft.id() || !finished || *finished < session.startedAt()
            || session.startedAt() >= start || *finished > start)
            continue;
        for (const WorkoutExercise& exercise : session.exercises()) {
            if (!std::ranges::any_of(exercise.sets(), isDone))
                continue;
            const QString key = exercise.key();
            const auto entry = found.find(key);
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
    m_review = WorkoutReview::from(m_history, start, m_draft.id());
    m_previousStart = start;
    return m_previous;
}

const WorkoutReview* WorkoutEditorModel::review() const {
    previous();
    return &*m_review;
}

} // namespace veltram

/*
 * Opens the workout editor on the right workout and sees the result through to its end. The main
 * path settles which workout to open, a stored draft or the one passed in, gathers past results,
 * shows the editor page, then marks the finished day, shows the summary and runs what the launch
 * or the coach expects. A draft that can't be read takes a side path, where the user may set it
 * aside first. The widget that started it all can vanish during any wait, so it is held in a
 * QPointer and tested again after waits.
 */
#include "workouts/workout_launch.h"

#include "coach/coach_plan_task.h"
#include "coach/coach_views.h"
#include "engine/runtime/errors.h"
#include "engine/ui/alert_dialog.h"
#include "engine/ui/buttons.h"
#include "engine/ui/dialog_route.h"
#include "engine/ui/page_route.h"
#include "engine/ui/snack_bar.h"
#include "engine/ui/text.h"
#include "platform/service.h"
#include "programs/training_progress.h"
#include "progress/progress_views.h"
#include "workouts/workout_editor_dialogs.h"
#include "workouts/workout_editor_screen.h"

#include <QPointer>

namespace veltram {

using namespace engine;

namespace {

// Two workouts without a source count as the same day, and one with a source never matches one
// without. Callers that need a real program day must test for the sources themselves.
bool sameDay(const std::optional<WorkoutSource>& first,
             const std::optional<WorkoutSource>& second) {
    if (!first || !second)
        return first.has_value() == second.has_value();
    return first->programId == second->programId && first->dayId == second->dayId;
}

Task<bool> askToContinue(QWidget* context, QString title) {
    const auto dialog = showDialog<bool>(context, [title](const TypedRoute<bool>& route) {
        auto* back = new TextButton("Назад", route.closing(false));
        back->setObjectName("resumeBack");
        auto* resume = new FilledButton("Продолжить", route.closing(true));
        resume->setObjectName("resumeContinue");
        return new AlertDialog(
            {.title = "Есть незавершённая тренировка",
             .content = new Text("«" + title + "» сохранена в дневнике. Продолжить её?"),
             .actions = {back, resume}});
    });
    // An empty answer compares unequal to true, so only the continue button counts as consent.
    const auto answer = co_await dialog.result();
    co_return answer == true;
}

/// A day of a coach's plan: only the plan can mark it, never the program progress.
bool isCoachDay(const std::optional<WorkoutSource>& source) {
    return source && isPlanProgram(source->programId);
}

// A coroutine, so that the local store lives in its frame until the mark is done, with its own
// copies of the ids.
Task<> markInProgressStore(QString programId, QString dayId) {
    const TrainingProgressStore progress;
    co_await progress.mark(programId, dayId, true);
}

// Does nothing where no messenger is found. The message is spawned, not awaited, so the caller
// goes on at once.
void snack(QWidget* context, const QString& message) {
    if (auto* messenger = SnackBarMessenger::of(context))
        spawn(messenger->showSnackBar({.message = message}));
}

Task<bool> askToSetDraftAside(QWidget* context) {
    const auto dialog = showDialog<bool>(context, [](const TypedRoute<bool>& route) {
        auto* back = new TextButton("Назад", route.closing(false));
        back->setObjectName("damagedDraftBack");
        auto* aside = new FilledButton("Отложить черновик", route.closing(true));
        aside->setObjectName("damagedDraftAside");
        return new AlertDialog(
            {.title = "Черновик тренировки повреждён",
             .content = new Text("Незавершённую тренировку не удаётся прочитать. Отложите "
                                 "черновик, чтобы записывать тренировки дальше: файл останется "
                                 "в папке дневника под другим именем."),
             .actions = {back, aside}});
    });
    const auto answer = co_await dialog.result();
    co_return answer == true;
}

} // namespace

// Ends in one of three outcomes: `notDamaged` when the draft is not among the damaged files or the
// widget is gone by then, `kept` when the user declines, `setAside` once the file has been dealt
// with. openWorkoutEditor throws its read error again on the first, stops on the second and reads
// the draft anew on the third.
Task<DamagedDraft> offerDamagedDraftAside(QWidget* context, WorkoutJournal& journal) {
    const QPointer<QWidget> screen(context);
    const QStringList damaged = co_await journal.damagedFiles();
    if (!damaged.contains(WorkoutJournal::draftFileName) || !screen)
        co_return DamagedDraft::notDamaged;
    if (!co_await askToSetDraftAside(screen))
        co_return DamagedDraft::kept;
    // Names the draft alone, so other damaged files of the journal are left out of this step.
    const QStringList draft(WorkoutJournal::draftFileName);
    const QStringList names = co_await journal.removeDamaged(draft);
    if (screen)
        snack(screen, setAsideMessage(names));
    co_return DamagedDraft::setAside;
}

TypedRoute<WorkoutSession> pushWorkoutEditor(Navigator& navigator, WorkoutEditorOptions options) {
    return navigator.push<WorkoutSession>(
        [options](const TypedRoute<WorkoutSession>& route) {
            return new WorkoutEditorScreen(route, options);
        },
        [](WidgetBuilder content) {
            return std::make_unique<PageRoute>(std::move(content), "/workout/editor");
        });
}

// Gives an empty result both when there is no navigator and when the page closes without a
// workout.
Task<std::optional<WorkoutSession>>
editFinishedWorkout(const QWidget* context, WorkoutJournal& journal, WorkoutSession session,
                    QList<WorkoutSession> history, bool partialHistory) {
    Navigator* navigator = Navigator::of(context);
    if (!navigator)
        co_return std::nullopt;
    const WorkoutEditorOptions options{.journal = journal,
                                       .session = std::move(session),
                                       .history = std::move(history),
                                       .partialHistory = partialHistory};
    const TypedRoute<WorkoutSession> page = pushWorkoutEditor(*navigator, options);
    co_return co_await page.result();
}

// The returned function holds the journal by reference, so the journal must outlive it.
FinishedWorkoutEditor finishedWorkoutEditor(WorkoutJournal& journal) {
    return [&journal](const QWidget* context, WorkoutSession session, QList<WorkoutSession> history,
                      bool partialHistory) {
        return editFinishedWorkout(context, journal, std::move(session), std::move(history),
                                   partialHistory);
    };
}

Task<> openWorkoutEditor(QWidget* context, WorkoutSession session, WorkoutLaunch launch,
                         WorkoutJournal& journal) {
    const QPointer<QWidget> screen(context);
    const QPointer<LiveWorkout> live = LiveWorkout::of(context);
    // One editor at a time: when one is already open, it is at most brought forward, and the new
    // session is dropped.
    if (live && live->editor()) {
        if (live->inShell() && live->showUseful)
            live->showUseful();
        co_return;
    }

    std::optional<WorkoutSession> stored;
    // C++ forbids co_await inside a catch handler, so the error is kept here and the dialog is run
    // after the block.
    std::exception_ptr unreadable;
    try {
        stored = co_await journal.draft();
    } catch (const Error&) {
        unreadable = std::current_exception();
    }
    if (unreadable) {
        const DamagedDraft outcome = co_await offerDamagedDraftAside(screen, journal);
        if (outcome == DamagedDraft::notDamaged)
            std::rethrow_exception(unreadable);
        if (outcome == DamagedDraft::kept || !screen)
            co_return;
        stored = co_await journal.draft();
    }
    // A pure resume needs the very draft it names; with none stored, or one with another id, it
    // ends silently.
    if (launch.resumeOnly && (!stored || stored->id() != session.id()))
        co_return;
    if (!screen)
        co_return;

    // Picks the workout by the stored draft. With no draft, the passed session opens; the same id
    // resumes the draft. A draft "a" for the same program day as a new session "b" is also resumed
    // unasked, unless `requireSameDraft` is set. Both sources are tested first because sameDay
    // calls two missing ones equal. Anything else needs the user's consent, and a refusal leaves
    // `opened` empty.
    std::optional<WorkoutSession> opened;
    if (!stored)
        opened = session;
    else if (stored->id() == session.id())
        opened = stored;
    else if (!launch.requireSameDraft && session.source() && stored->source()
             && sameDay(session.source(), stored->source()))
        opened = stored;
    else if (co_await askToContinue(screen, stored->title()) && screen)
        opened = stored;
    if (!opened || !screen)
        co_return;

    QList<WorkoutSession> history = launch.knownHistory.value_or(QList<WorkoutSession>());
    bool partial = launch.knownPartialHistory;
    // A known history, even an empty list, saves the read. A failed read doesn't stop the workout:
    // it goes on with no past results, flagged as partial.
    if (!launch.knownHistory) {
        try {
            const WorkoutHistory read = co_await journal.readHistory();
            history = read.sessions;
            partial = read.unreadable > 0;
        } catch (const Error&) {
            history.clear();
            partial = true;
        }
    }

    if (screen) {
        if (partial)
            snack(screen,
                  "Часть прошлых результатов недоступна. Новую тренировку можно записывать");
        // Written only when no draft is stored, so an existing one is never replaced here.
        if (!stored)
            co_await journal.saveDraft(session);
    }
    if (!screen)
        co_return;

    ResumeFinish callback;
    std::optional<Json> followUp;
    // Only a pure resume takes the callback up, and only if its id matches. Other launches store
    // the pair under the opened workout's id, which may be the draft's, or clear it so that an old
    // callback can't fire for another workout.
    if (launch.resumeOnly) {
        if (live && live->resumeFinish() && live->resumeFinish()->sessionId == opened->id())
            callback = live->resumeFinish()->callback;
    } else if (live) {
        if (launch.onResumeFinish && sameDay(session.source(), opened->source())) {
            live->resumeFinish() = ResumeFinishPair{launch.onResumeFinish, opened->id()};
            followUp = launch.followUp;
        } else {
            live->resumeFinish().reset();
        }
    }
    const bool coachDay = isCoachDay(opened->source());
    if (coachDay && !callback) {
        // What lets the workout be completed after a restart: kept beside the draft with the pair,
        // and read from there when this run has no pair of its own. The pair in memory still
        // works without it.
        try {
            if (followUp)
                co_await journal.keepFollowUp(opened->id(), followUp);
            else
                followUp = co_await journal.followUp(opened->id());
        } catch (const Error&) {
        }
    }
    if (!screen)
        co_return;

    Navigator* navigator = Navigator::of(screen);
    if (!navigator)
        co_return;
    const WorkoutEditorOptions options{
        .journal = journal, .session = *opened, .history = history, .partialHistory = partial};
    const TypedRoute<WorkoutSession> page = pushWorkoutEditor(*navigator, options);
    const std::optional<WorkoutSession> saved = co_await page.result();
    if (!saved)
        co_return;

    // A coach's task is marked by the caller only when it started that very task (the plan's own
    // completion); any other finish of one goes to the coach's cabinet after the summary.
    bool completeForCoach = false;
    // With a callback present no day is marked here, as the callback receives the saved workout
    // below.
    if (const auto& source = saved->source(); source && !callback) {
        const bool callersDay = launch.markDay && sameDay(session.source(), source);
        if (isCoachDay(source) && !callersDay) {
            completeForCoach = true;
        } else {
            // A coach's day gets here only with the launch's own `markDay`, so the program
            // progress store is never given one. The ids come from the saved workout, which may
            // belong to another day than the session passed in.
            const MarkProgramDay mark = launch.markDay ? launch.markDay : markInProgressStore;
            try {
                co_await mark(source->programId, source->dayId);
            } catch (const Error&) {
                if (screen)
                    snack(screen, "Тренировка сохранена. День можно отметить вручную в «Моей "
                                  "программе»");
            }
        }
    }
    if (screen) {
        WorkoutDetailOptions summary{.workout = *saved,
                                     .history = history,
                                     .edit = finishedWorkoutEditor(journal),
                                     .partialHistory = partial};
        co_await platform::service<ProgressViews>().showDetail(screen, std::move(summary));
    }
    // The callback and the follow-up belong to the opened workout, so a result with another id
    // ends here.
    if (!screen || saved->id() != opened->id())
        co_return;
    if (callback) {
        co_await callback(screen, *saved);
    } else if (completeForCoach) {
        if (CoachViews* coach = platform::installedService<CoachViews>())
            co_await coach->completeWorkout(screen, *saved, followUp);
        else
            snack(screen, "Тренировка сохранена. Проверьте отметку в кабинете тренера");
    }
}

} // namespace veltram

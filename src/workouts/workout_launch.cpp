#include "workouts/workout_launch.h"

#include "engine/runtime/errors.h"
#include "engine/ui/alert_dialog.h"
#include "engine/ui/buttons.h"
#include "engine/ui/dialog_route.h"
#include "engine/ui/page_route.h"
#include "engine/ui/snack_bar.h"
#include "engine/ui/text.h"
#include "programs/training_progress.h"
#include "workouts/workout_detail_screen.h"
#include "workouts/workout_editor_dialogs.h"
#include "workouts/workout_editor_screen.h"

#include <QPointer>

namespace veltram {

using namespace engine;

namespace {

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
    const auto answer = co_await dialog.result();
    co_return answer == true;
}

Task<> markInProgressStore(QString programId, QString dayId) {
    const TrainingProgressStore progress;
    co_await progress.mark(programId, dayId, true);
}

void snack(QWidget* context, const QString& message) {
    if (auto* messenger = SnackBarMessenger::of(context))
        spawn(messenger->showSnackBar({.message = message}));
}

} // namespace

TypedRoute<WorkoutSession> pushWorkoutEditor(Navigator& navigator, WorkoutEditorOptions options) {
    return navigator.push<WorkoutSession>(
        [options](const TypedRoute<WorkoutSession>& route) {
            return new WorkoutEditorScreen(route, options);
        },
        [](WidgetBuilder content) {
            return std::make_unique<PageRoute>(std::move(content), "/workout/editor");
        });
}

Task<> openWorkoutEditor(QWidget* context, WorkoutSession session, WorkoutLaunch launch,
                         WorkoutJournal& journal) {
    const QPointer<QWidget> screen(context);
    const QPointer<LiveWorkout> live = LiveWorkout::of(context);
    if (live && live->editor()) {
        if (live->inShell() && live->showUseful)
            live->showUseful();
        co_return;
    }

    const std::optional<WorkoutSession> stored = co_await journal.draft();
    if (launch.resumeOnly && (!stored || stored->id() != session.id()))
        co_return;
    if (!screen)
        co_return;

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
        if (!stored)
            co_await journal.saveDraft(session);
    }
    if (!screen)
        co_return;

    ResumeFinish callback;
    if (launch.resumeOnly) {
        if (live && live->resumeFinish() && live->resumeFinish()->sessionId == opened->id())
            callback = live->resumeFinish()->callback;
    } else if (live) {
        if (launch.onResumeFinish && sameDay(session.source(), opened->source()))
            live->resumeFinish() = ResumeFinishPair{launch.onResumeFinish, opened->id()};
        else
            live->resumeFinish().reset();
    }

    Navigator* navigator = Navigator::of(screen);
    if (!navigator)
        co_return;
    const WorkoutEditorOptions options{
        .journal = journal, .session = *opened, .history = history, .partialHistory = partial};
    const TypedRoute<WorkoutSession> page = pushWorkoutEditor(*navigator, options);
    const std::optional<WorkoutSession> saved = co_await page.result();
    if (!saved)
        co_return;

    if (const auto& source = saved->source(); source && !callback) {
        if (source->programId.startsWith("coach-")) {
            // Only the coach's plan can mark its task; a plain mark would be lost on it.
            if (screen)
                snack(screen, "Тренировка сохранена. Проверьте отметку в кабинете тренера");
        } else {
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
        WorkoutDetailOptions summary{
            .workout = *saved, .history = history, .journal = &journal, .partialHistory = partial};
        co_await showWorkoutDetail(screen, std::move(summary));
    }
    if (screen && saved->id() == opened->id() && callback)
        co_await callback(screen, *saved);
}

} // namespace veltram

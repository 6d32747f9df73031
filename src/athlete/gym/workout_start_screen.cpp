/*
 * Shows the workout diary page and keeps it in step with the journal. The constructor builds the
 * fixed frame, and reload() refills the body column from the stored draft and history, both at the
 * start and whenever the journal announces a changed draft. A generation counter lets only the
 * newest of several overlapping reloads touch the page. start() hands the draft kept by the last
 * completed reload, or a new session, to the editor and reloads when the editor is done.
 */
#include "athlete/gym/workout_start_screen.h"

#include "athlete/gym/workout_launch.h"
#include "engine/runtime/errors.h"
#include "engine/ui/app_bar.h"
#include "engine/ui/buttons.h"
#include "engine/ui/list_tile.h"
#include "engine/ui/navigator.h"
#include "engine/ui/snack_bar.h"
#include "engine/ui/text.h"
#include "widgets/page_layout.h"

#include <QLocale>
#include <QPointer>

namespace veltram {

using namespace engine;

WorkoutStartScreen::WorkoutStartScreen(WorkoutJournal& journal) : m_journal(journal) {
    setObjectName("workoutStart");
    const QPointer<QWidget> self(this);
    auto* back = new IconButton(Icons::arrowBack, "Назад", [self] {
        if (Navigator* navigator = self ? Navigator::of(self) : nullptr)
            navigator->maybePop();
    });
    back->setObjectName("toolBack");
    add(new AppBar({.leading = back, .title = AppBar::titleText("Дневник тренировок", true)}));
    m_body = new Column({}, {.spacing = 12, .padding = insets(16, 12)});
    add(expanded(new PageLayout(m_body, 740, Qt::AlignHCenter)));
    // Registered before the first read, so a draft that changes during that read starts a newer
    // reload.
    m_journal.draftChanged().addListener(this, [this] { spawn(reload()); });
    spawn(reload());
}

Task<> WorkoutStartScreen::reload() {
    // With reload 1 still reading, a draft change starts reload 2 and sets the counter to 2;
    // reload 1 then finds 1 != 2 and leaves the page alone.
    const int generation = ++m_generation;
    std::optional<WorkoutSession> draft;
    WorkoutHistory history;
    QString failure;
    try {
        draft = co_await guarded(this, m_journal.draft());
        history = co_await guarded(this, m_journal.readHistory());
    } catch (const Error& error) {
        failure = error.message();
    }
    if (generation != m_generation)
        co_return;
    // Nothing below suspends, so clearing and refilling cannot interleave with another reload.
    // start() uses this same draft, which keeps it in line with the button's label.
    m_draft = draft;
    m_body->clear();
    m_body->add(new PageHeading("Дневник тренировок", "Подходы, рабочие веса и прогресс"));
    if (!failure.isEmpty()) {
        auto* error = new Text("Не удалось прочитать дневник: " + failure,
                               textTheme().bodyMedium.withColor(colorScheme().error));
        error->setObjectName("workoutJournalError");
        m_body->add(error);
    }
    auto* start = new FilledButton(draft ? "Продолжить тренировку" : "Начать тренировку",
                                   [this] { spawn(this->start()); });
    start->setObjectName("startWorkout");
    // After a failed read the draft may exist and yet be unknown here; an enabled button would
    // start a new session beside it.
    start->setEnabled(failure.isEmpty());
    m_body->add(start);
    if (draft) {
        auto* line = new Text("Незавершённая: " + draft->title());
        line->setObjectName("workoutDraftLine");
        m_body->add(line);
    }
    if (history.unreadable > 0)
        m_body->add(new Text("Часть записей не удалось прочитать"));
    auto* list = new Column;
    list->setObjectName("workoutHistory");
    const QLocale russian(QLocale::Russian);
    for (const WorkoutSession& session : history.sessions) {
        const WorkoutTotals totals = session.totals();
        list->add(new ListTile(
            {.title = session.title(),
             .subtitle = russian.toString(session.startedAt().toLocal(), "d MMM yyyy, HH:mm")
                         + " · подходов: " + QString::number(totals.sets)}));
    }
    m_body->add(list);
}

Task<> WorkoutStartScreen::start() {
    // Ignores further presses until the editor's task has ended.
    if (m_starting)
        co_return;
    m_starting = true;
    const QPointer<WorkoutStartScreen> self(this);
    // A copy, because a reload may replace m_draft while the editor is open.
    const WorkoutSession session = m_draft ? *m_draft : WorkoutSession::start();
    try {
        co_await openWorkoutEditor(this, session, {}, m_journal);
    } catch (const Error&) {
        if (self)
            showSnackBar(self, "Не удалось открыть или сохранить запись на устройстве");
    }
    // The screen may be destroyed during the wait, so members are reached only through the guarded
    // pointer from here on.
    if (self) {
        self->m_starting = false;
        spawn(self->reload());
    }
}

} // namespace veltram

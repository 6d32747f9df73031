/*
 * Builds the page on which the user sees the open draft, the finished workouts and the progress
 * tools, and starts, repeats, deletes or shares workouts. The constructor lays out a fixed frame,
 * then `refresh` reads the journal in steps, stores the outcome in the members and has `rebuild`
 * turn them into widgets. Buttons that open or change workouts mostly go through `action`, which
 * lets one operation run at a time, turns the controls off meanwhile and reloads afterwards.
 * Methods that wait hold the screen through a `QPointer` wherever they use it afterwards, since
 * the page may be closed during the wait.
 */
#include "workouts/workout_journal_screen.h"

#include "data/calendar_dates.h"
#include "engine/runtime/async.h"
#include "engine/runtime/errors.h"
#include "engine/ui/alert_dialog.h"
#include "engine/ui/buttons.h"
#include "engine/ui/card.h"
#include "engine/ui/dialog_route.h"
#include "engine/ui/frame_scheduler.h"
#include "engine/ui/list_tile.h"
#include "engine/ui/navigator.h"
#include "engine/ui/page_route.h"
#include "engine/ui/progress_indicator.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/snack_bar.h"
#include "engine/ui/text.h"
#include "engine/ui/text_scaler.h"
#include "engine/ui/window_width.h"
#include "platform/clock.h"
#include "platform/service.h"
#include "programs/training_templates.h"
#include "progress/progress_views.h"
#include "scopes/privacy.h"
#include "widgets/confirm_action.h"
#include "widgets/illustrated_icon/illustrated_icon.h"
#include "widgets/page_layout.h"
#include "widgets/personal_data_share.h"
#include "widgets/training_load_error.h"
#include "workouts/journal_program_page.h"
#include "workouts/workout_format.h"
#include "workouts/workout_launch.h"
#include "workouts/workout_share_text.h"
#include "workouts/workout_statistics.h"

#include <QLocale>
#include <QPointer>

#include <algorithm>

namespace veltram {

using namespace engine;

namespace {

/// Entries decoded before the first rows show; the rest follow while they do.
constexpr int firstEntries = 40;

QString mediumDate(Instant at) {
    return QLocale(QLocale::Russian).toString(at.localDate(), "d MMM yyyy");
}

// Adds up the ticked sets of all exercises in `exercises()`: with 3 ticked in one and 2 in another
// the card says 5. A draft without exercises gives 0.
qsizetype doneOwnSets(const WorkoutSession& draft) {
    qsizetype done = 0;
    for (const WorkoutExercise& exercise : draft.exercises())
        done += std::ranges::count_if(exercise.sets(),
                                      [](const WorkoutSet& set) { return set.done(); });
    return done;
}

/// A question whose way back is not "Отмена"; `confirmAction` asks the others.
Task<bool> ask(const QWidget* context, QString title, QString text, QString no, QString yes) {
    // The texts are captured by value because the dialog's content is built from this closure,
    // which must not point into the caller's arguments.
    const auto dialog = showDialog<bool>(context, [=](const TypedRoute<bool>& route) {
        auto* noButton = new TextButton(no, route.closing(false));
        noButton->setObjectName("dialogCancel");
        auto* yesButton = new FilledButton(yes, route.closing(true));
        yesButton->setObjectName("dialogConfirm");
        return new AlertDialog({.title = title,
                                .content = new ScrollView(new Text(text)),
                                .actions = {noButton, yesButton}});
    });
    // Only the confirming button yields true. A dialog that closes with false or without a value
    // counts as no, so dismissing a question never deletes anything.
    co_return co_await dialog.result() == true;
}

Task<> gettingStarted(const QWidget* context) {
    const auto dialog = showDialog<bool>(context, [](const TypedRoute<bool>& route) {
        auto* column = new Column({}, {.spacing = 8});
        column->add(new Text("Добавьте упражнения или выберите день из программы."));
        column->add(new Text("Запишите вес и повторы. Галочкой отметьте выполненные подходы."));
        column->add(new Text("Завершите тренировку. Итоги появятся в истории, где их можно "
                             "уточнить или отправить."));
        auto* done = new FilledButton("Понятно", route.closing(true));
        done->setObjectName("dialogConfirm");
        return new AlertDialog(
            {.title = "Как вести дневник", .content = new ScrollView(column), .actions = {done}});
    });
    co_await dialog.result();
}

/// A page with the personal-data app bar and the way back over `body`.
Task<> showPage(const QWidget* context, QString title, QString name, QWidget* body);

/// `showPage` with the texts named before the wait, as a temporary must not cross it.
Task<> openPage(const QWidget* context, const char* title, const char* name, QWidget* body) {
    QString heading = title;
    QString route = name;
    co_await showPage(context, std::move(heading), std::move(route), body);
}

// Takes over `body`: it goes into the page, or is deleted here when there is no navigator to show
// it, so the caller must not touch it afterwards. The task ends when the page closes, which keeps
// an `action` that awaits it busy until then.
Task<> showPage(const QWidget* context, QString title, QString name, QWidget* body) {
    Navigator* navigator = Navigator::of(context);
    if (!navigator) {
        delete body;
        co_return;
    }
    // `body` is one widget handed into the layout, not a recipe for one, so this builder suits a
    // single build of the page.
    const auto page = navigator->push<bool>(
        [title, body](const TypedRoute<bool>& route) {
            auto* column = new Column;
            // The button holds a handle to the route rather than the route itself, and asks
            // whether it still exists before closing it.
            auto* back = new IconButton(Icons::arrowBack, "Назад", [route] {
                if (route.get())
                    route->close();
            });
            back->setObjectName("pageBack");
            column->add(new SensitiveAppBar({.leading = back, .title = title}));
            column->add(expanded(new PageLayout(body, 840, Qt::AlignHCenter)));
            return column;
        },
        [name](WidgetBuilder content) {
            return std::make_unique<PageRoute>(std::move(content), name);
        });
    co_await page.result();
}

/// The progress buttons side by side with equal widths and heights, or one under another where
/// the width they are given is below 324 px times the text scale.
class ProgressActions : public Box {
public:
    // Both forms stay children for the widget's whole life and just one is meant to show. It
    // starts with the row, and `arrange` corrects that once the real width is known.
    ProgressActions(QWidget* sideBySide, QWidget* stacked)
        : m_sideBySide(sideBySide), m_stacked(stacked) {
        stacked->hide();
        adopt(sideBySide);
        adopt(stacked);
    }

protected:
    // The row's width is reported even while the column shows. Were it to follow the visible form,
    // switching forms could change the width offered, and with it the choice of form.
    int naturalWidth() const override { return naturalWidthOf(m_sideBySide); }

    int arrange(const LayoutPass& pass) const override {
        // At text scale 1 a width of 324 still gives the row and 323 the column; at scale 1.5 the
        // row needs 486.
        const bool stack = pass.width() < 324 * textScaler().factor();
        QWidget* shown = stack ? m_stacked : m_sideBySide;
        // A measuring pass may try widths that are never used, so only a placing pass may ask for
        // the switch, and only when the chosen form is not the one showing. Without the second
        // test each layout would queue another one.
        if (pass.isPlacing() && shown->isHidden()) {
            // Not while the layout runs: the switch lays it out once more.
            QMetaObject::invokeMethod(
                const_cast<ProgressActions*>(this),
                [self = QPointer(const_cast<ProgressActions*>(this)), stack] {
                    if (!self)
                        return;
                    self->m_stacked->setVisible(stack);
                    self->m_sideBySide->setVisible(!stack);
                },
                Qt::QueuedConnection);
        }
        // Measures the chosen form even while it is still hidden, so the height is already right
        // for the form that the queued call is about to show.
        const int height = heightOf(shown, pass.width());
        pass.place(shown, {0, 0, pass.width(), height});
        return height;
    }

private:
    QWidget* m_sideBySide;
    QWidget* m_stacked;
};

/// Whether both hold the same values, not only equal ones: what the journal kept undecoded again.
bool sameEntries(const QList<WorkoutSession>& one, const QList<WorkoutSession>& other) {
    // Two values match when neither identity orders before the other by owner, that is when both
    // share one control block. A workout decoded anew therefore differs even if its contents are
    // equal, and lists of different lengths or order differ too.
    return std::ranges::equal(one, other,
                              [](const WorkoutSession& first, const WorkoutSession& second) {
                                  return !first.identity().owner_before(second.identity())
                                         && !second.identity().owner_before(first.identity());
                              });
}

} // namespace

WorkoutJournalScreen::WorkoutJournalScreen(WorkoutJournal& journal,
                                           std::function<QWidget*()> programsPage,
                                           std::optional<QDate> chosenDay)
    : m_journal(journal), m_programsPage(std::move(programsPage)), m_chosenDay(chosenDay) {
    setObjectName("workoutJournal");
    auto* back = new IconButton(Icons::arrowBack, "Назад", [this] {
        // The navigator is looked up at the press, not kept, because the screen is not yet inside
        // one while its constructor runs.
        if (Navigator* navigator = Navigator::of(this))
            navigator->maybePop();
    });
    back->setObjectName("toolBack");
    auto* bar = new SensitiveAppBar({.leading = back, .title = "Дневник тренировок"});
    bar->setAccessibleName("Дневник тренировок");
    // The short title steps in below 230 px times the text scale, for example below 345 px at
    // scale 1.5. The accessible name set above stays the full one.
    watchWindowWidth(bar, [bar](int width) {
        bar->setTitle(width >= 230 * textScaler().factor() ? "Дневник тренировок" : "Дневник");
    });
    add(bar);
    m_top = new Column({}, {.spacing = 8});
    m_entries = new LazyList({}, {.spacing = 8});
    m_entries->setObjectName("journalEntries");
    m_entries->setAccessibleName("История тренировок");
    auto* body = new Column({m_top, m_entries}, {.spacing = 8, .padding = insets(16, 12)});
    add(expanded(new PageLayout(body, 840, Qt::AlignHCenter)));
    // Draws the state the members start with, which needs `m_top` and `m_entries` to exist
    // already. The read that follows replaces it through its own `rebuild`.
    rebuild();
    spawn(refresh());
    // The start buttons take the card's width below 610 px.
    watchWidth(this, [this, shown = std::optional<int>()](int) mutable {
        const int kind = widthKind();
        // The first call merely records the kind: `exchange` gives back nothing, so
        // `value_or(kind)` equals `kind`. Later the header is remade only on crossing the limit:
        // at scale 1, going from 700 to 600 px turns 0 into 1. `m_header` is null while loading or
        // failed, when there is no header to remake.
        if (std::exchange(shown, kind).value_or(kind) != kind && m_header) {
            m_header->clear();
            m_header->add(header());
        }
    });
}

// Gives 1 for narrow and 0 for wide. The limit is cut to whole pixels: at text scale 1.25 it is
// 762, not 762.5. `header` uses the same limit, and the two must change together, or the buttons
// would keep the wrong form after a resize.
int WorkoutJournalScreen::widthKind() const {
    return width() < int(610 * textScaler().factor());
}

// Reads the draft, then the newest entries, then the rest, then sums up the review. The members
// are not cleared at the start, so a reload keeps the old page on screen until the new data is
// complete. A draft that fails ends in the error view; a history that fails still leaves the draft
// usable beside a message.
Task<> WorkoutJournalScreen::refresh() {
    const QPointer<WorkoutJournalScreen> self(this);
    std::optional<WorkoutSession> draft;
    // A flag carries the failure out of the handler, because C++ does not allow `co_await` inside
    // a `catch` block and the next step has to wait for the list of damaged files.
    bool unreadable = false;
    try {
        draft = co_await m_journal.draft();
    } catch (const Error&) {
        unreadable = true;
    }
    if (unreadable) {
        // Only a draft that is itself damaged can be set aside; other failures are retried.
        QStringList damaged;
        if (self) {
            try {
                damaged = co_await self->m_journal.damagedFiles();
            } catch (const Error&) {
                damaged.clear();
            }
        }
        if (self) {
            self->m_loading = false;
            self->m_failed = true;
            // Other damaged files are left out here, since `setDamagedAside` passes on all of
            // `m_damaged` and the button in this view speaks of the draft alone. An empty list
            // makes `rebuild` show the plain error with no offer to set anything aside.
            self->m_damaged = damaged.contains(WorkoutJournal::draftFileName)
                                  ? QStringList{WorkoutJournal::draftFileName}
                                  : QStringList();
            // Must come before `rebuild`, so that the page is built with the action already over
            // and its controls on.
            self->endReload();
            self->rebuild();
        }
        co_return;
    }
    if (!self)
        co_return; // the journal is the screen's: nothing more is read once it has gone
    WorkoutJournal& journal = m_journal;
    QList<WorkoutSession> history;
    std::optional<QString> message;
    QStringList damaged;
    try {
        HistoryStart start = co_await journal.readHistoryStart(firstEntries);
        // What the journal did with the listing stays in a turn of its own, apart from the build.
        co_await nextTurn();
        if (self && self->m_loading) {
            // The first rows show while the rest is decoded; what needs the whole history waits.
            self->m_draft = draft;
            // Nothing waits between these assignments and `rebuild`, so no other handler on this
            // thread can see a mix of old and new members.
            self->m_history = start.newest;
            self->m_whole = false;
            self->m_loading = false;
            self->m_failed = false;
            self->rebuild();
            // Lets the frame with the first rows finish before the remaining work goes on. The
            // screen may be closed in that time, hence the test that follows.
            co_await endOfFrame();
            if (!self)
                co_return;
        }
        // The second step takes over `start` with the still undecoded part, and its result is the
        // whole history, newest entries included. It therefore replaces the first rows instead of
        // being appended to them.
        const WorkoutHistory read = co_await WorkoutJournal::readHistoryRest(std::move(start));
        history = read.sessions;
        // If 2 of 50 files cannot be read, the 48 others are listed, the message names 2, and the
        // damaged names are fetched for the offer under the message. A set message also keeps the
        // review from being computed.
        if (read.unreadable > 0 && self) {
            message = "Не удалось прочитать записей: " + QString::number(read.unreadable)
                      + ". Графики учитывают доступные тренировки";
            damaged = co_await journal.damagedFiles();
        }
    } catch (const Error&) {
        // A failure in either step or in listing the damaged files drops whatever was read, so the
        // first rows already on screen give way to an empty list with the message and a retry.
        history.clear();
        message = "Не удалось загрузить историю тренировок";
    }
    // The review sums the whole history: on a worker, while the first rows stay on screen.
    std::optional<WorkoutReview> review;
    if (self && !message) {
        const Instant now = platform::now();
        // The worker reads `history` by reference. That holds because the list lives in this
        // coroutine's frame, which stays suspended here and changes nothing until the worker is
        // done. The time is taken once beforehand, on this side.
        const Task<WorkoutReview> reviewing =
            engine::runInBackground([&history, now] { return WorkoutReview::from(history, now); });
        review = co_await reviewing;
    }
    if (!self)
        co_return;
    // From here to `rebuild` nothing waits, so draft, history, message and review change together.
    // The review is also overwritten when none was computed; otherwise an old one would stand
    // beside a newer history.
    self->m_draft = draft;
    self->m_history = history;
    self->m_message = message;
    self->m_damaged = damaged;
    self->m_review = std::move(review);
    self->m_whole = true;
    self->m_loading = false;
    self->m_failed = false;
    self->endReload();
    self->rebuild();
}

// Ends the busy state only when `action` has asked for it by setting the flag. The exchange uses
// the request up, and a reload started by a retry button or after an undo leaves a running action
// busy.
void WorkoutJournalScreen::endReload() {
    if (std::exchange(m_reloadEndsAction, false))
        m_busy = false;
}

// A draft's own start wins over the day the screen was opened for, so the card names the day to
// which the workout really belongs.
Instant WorkoutJournalScreen::referenceTime() const {
    return m_draft ? m_draft->startedAt() : workoutStartOn(m_chosenDay);
}

// Turns the members into widgets in one of three forms: progress ring, error, or header with rows.
// The first two return early after emptying the list; the third remakes the header each time but
// leaves the rows to `showRows`, which keeps them if it can.
void WorkoutJournalScreen::rebuild() {
    if (m_loading || m_failed) {
        m_top->clear();
        // The header went with the contents of `m_top`. The width watcher tests this pointer
        // before using it, so it must not outlive the widget.
        m_header = nullptr;
        m_entries->setModel({});
        m_entries->hide();
        // Forgets which rows were shown, as the model has just been emptied. Otherwise a later
        // read of the same entries would count as unchanged in `showRows`, and the list would stay
        // empty and hidden.
        m_shownRows.reset();
    }
    if (m_loading) {
        m_top->add(new CircularProgressIndicator);
        return;
    }
    if (m_failed) {
        const bool damagedDraft = !m_damaged.isEmpty();
        auto* error = new TrainingLoadError(damagedDraft ? damagedDraftSentence
                                                         : "Не удалось открыть дневник",
                                            [this] { spawn(refresh()); });
        error->setObjectName("journalFailed");
        m_top->add(error);
        if (damagedDraft)
            m_top->add(damagedAside("Отложить повреждённый черновик",
                                    "Файл останется в папке дневника под другим именем"));
        return;
    }
    // The rows first, while the header above them still stands where it was laid out: the list
    // keeps the view on the entry at its top, which a header in the making would seem to move.
    const bool firstRows = m_entries->isHidden();
    showRows();
    m_top->clear();
    m_header = new Column({header()});
    m_top->add(m_header);
    // The first rows are built with the page above them, so that the window paints the two once.
    if (firstRows && !m_entries->isHidden())
        m_entries->fillNow();
}

void WorkoutJournalScreen::showRows() {
    // Rows of the very same entries stay: a return from a page that changed nothing makes none
    // again, and an action that starts or ends only turns their controls off or on.
    if (m_shownRows && sameEntries(m_shownRows->history, m_history)) {
        // Stores the present state and compares it with the one before, so the controls are
        // touched only when the state really flipped.
        if (std::exchange(m_shownRows->idle, idle()) != idle())
            setRowsIdle();
        return;
    }
    // The rows are about to be replaced, so a control remembered from the old ones is no longer a
    // place to return the focus to.
    m_heldFocus.clear();
    // Copying the list is cheap, as `QList` shares its data until one side writes. The copy also
    // keeps the old workouts alive, so that `sameEntries` compares against real identities at the
    // next reload.
    m_shownRows = ShownRows{.history = m_history, .idle = idle()};
    // Only the rows near the view are made; the list keeps the view and the focus on their
    // entries. They read the history through `at`: the shown rows and the read that landed share
    // it, and a writable look would copy every workout.
    m_entries->setModel({.count = int(m_history.size()),
                         .row = [this](int index) { return entry(m_history.at(index)); },
                         .key = [this](int index) { return m_history.at(index).id(); },
                         .name =
                             [this](int index) {
                                 const WorkoutSession& workout = m_history.at(index);
                                 return workout.title() + ", " + mediumDate(workout.startedAt());
                             }});
    m_entries->setVisible(!m_history.isEmpty());
}

// Makes the whole part above the rows from the present members. Both `rebuild` and the width
// watcher call it, so it must not change state. Controls take their enabled state from `idle` at
// this moment, which is why `action` rebuilds after setting `m_busy`.
QWidget* WorkoutJournalScreen::header() {
    auto* column = new Column({}, {.spacing = 12});
    // A width of 0 counts as wide here.
    const bool narrow = width() > 0 && width() < int(610 * textScaler().factor());
    const bool idle = this->idle();

    auto* card = new Column({}, {.spacing = 10});
    auto* title = new Row({}, {.spacing = 10});
    title->add(new IllustratedIcon(m_draft ? Glyph::stopwatch : Glyph::dumbbell, 28,
                                   colorScheme().primary));
    auto* heading =
        new Text(m_draft ? m_draft->title() : "Новая тренировка", textTheme().titleLarge);
    heading->setObjectName("journalCardTitle");
    title->add(expanded(heading));
    card->add(title);
    const Instant reference = referenceTime();
    // Today is not spelled out unless the user came for a chosen day. A draft begun yesterday
    // shows its date, so that nobody continues it believing it is today's.
    if (m_chosenDay || civil(reference) != civil(platform::now()))
        card->add(new Text(dayLabel(civil(reference))));
    auto* status = new Text(m_draft ? "Черновик сохранён · выполнено подходов: "
                                          + QString::number(doneOwnSets(*m_draft))
                                    : "Начните с нуля или по готовому плану");
    status->setObjectName("journalCardStatus");
    card->add(status);

    // In a narrow window each button is as wide as the card.
    Flex* buttons = narrow ? static_cast<Flex*>(new Column({}, {.spacing = 8}))
                           : new Wrap({}, {.spacing = 8, .runSpacing = 8});
    auto* start = new FilledButton(m_draft ? AnyIcon(Icons::playArrow) : AnyIcon(),
                                   m_draft ? "Продолжить тренировку" : "Начать тренировку", [this] {
                                       // `m_draft` is read when the operation runs, not when the
                                       // button is made, so the press opens the draft as it then
                                       // stands or starts a new workout.
                                       spawn(action([this]() -> Task<> {
                                           WorkoutSession opened =
                                               m_draft ? *m_draft
                                                       : WorkoutSession::start(
                                                           {.now = workoutStartOn(m_chosenDay)});
                                           co_await edit(std::move(opened));
                                       }));
                                   });
    start->setObjectName("startWorkout");
    start->setEnabled(idle);
    buttons->add(start);
    if (!m_draft) {
        auto* programs = new OutlinedButton("Из программы", [this] {
            spawn(action([this]() -> Task<> {
                Navigator* navigator = Navigator::of(this);
                if (m_programsPage && navigator) {
                    // A copy of the factory goes into the route, so building the page does not
                    // reach back into this screen.
                    const std::function<QWidget*()> build = m_programsPage;
                    Route& route = navigator->push(std::make_unique<PageRoute>(
                        [build](QWidget*) { return build(); }, "/workout/programs"));
                    co_await route.closed();
                    co_return;
                }
                auto* body = new Column({}, {.spacing = 8, .padding = insets(16, 12)});
                body->add(new PageHeading("Выбрать программу", "Готовые планы тренировок"));
                body->add(
                    new Text("Готовый план выбирается в разделе «Полезное» → «Моя программа»"));
                co_await openPage(this, "Выбрать программу", "/workout/programs", body);
            }));
        });
        programs->setObjectName("fromProgram");
        programs->setEnabled(idle);
        buttons->add(programs);
    } else {
        // The buttons keep the draft as it was shown. Deletion demands that the stored draft equal
        // the given one, so a draft changed in the meantime is refused instead of being lost.
        const WorkoutSession draft = *m_draft;
        auto* share = new OutlinedButton(Icons::share, "Поделиться черновиком", [this, draft] {
            spawn(showPersonalDataShare(this, workoutEntryShareRecords(draft),
                                        "Черновик тренировки"));
        });
        share->setObjectName("shareDraft");
        share->setEnabled(idle);
        buttons->add(share);
        auto* remove = new TextButton("Удалить черновик", [this, draft] {
            spawn(action([this, draft] { return discard(draft); }));
        });
        remove->setObjectName("discardDraft");
        remove->setColors(colorScheme().error);
        remove->setEnabled(idle);
        buttons->add(remove);
    }
    card->add(buttons);
    // With a message the history may lack entries, and its first one need not be the newest
    // workout, so no repeat is offered.
    if (!m_draft && !m_history.isEmpty() && !m_message) {
        const WorkoutSession newest = m_history.first();
        auto* again =
            new TextButton(Icons::restore, "Повторить · " + newest.title(), [this, newest] {
                spawn(action([this, newest] { return repeat(newest); }));
            });
        again->setObjectName("repeatNewest");
        again->setEnabled(idle);
        card->add(again);
    }
    if (!m_draft && m_history.isEmpty()) {
        auto* help = new TextButton(Icons::info, "Как вести дневник",
                                    [this] { spawn(gettingStarted(this)); });
        help->setObjectName("gettingStarted");
        card->add(help);
    }
    column->add(new SurfaceCard(card));

    // The progress part is left out only when there is neither an entry nor a complete read. An
    // empty history that was read without trouble still shows it.
    if (!m_history.isEmpty() || !m_message)
        column->add(progress());
    column->add(historyHeader());
    return column;
}

QWidget* WorkoutJournalScreen::progress() {
    auto* column = new Column({}, {.spacing = 8});
    column->add(new Text("Прогресс", textTheme().titleMedium));
    const bool idle = this->idle();
    auto* sideBySide = new Row({}, {.spacing = 8, .align = Align::stretch});
    auto* stacked = new Column({}, {.spacing = 8});
    // Both forms are made; the width the actions are given picks the one that shows.
    const auto tool = [&](Glyph glyph, const QString& label, const QString& tip,
                          const QString& name, const Action& onPressed) {
        // Each tool is made twice, with its own icon and label, since a widget can have just one
        // parent. Both buttons bear the same object name, so a search by name has to tell the
        // visible one from the hidden one.
        for (const bool inColumn : {false, true}) {
            const ColorScheme& colors = colorScheme();
            auto* icon =
                new IllustratedIcon(glyph, 24, idle ? colors.primary : colors.onSurfaceVariant);
            auto* text = new Text(label,
                                  textTheme().labelLarge.withColor(idle ? colors.onSurface
                                                                        : colors.disabledContent()),
                                  {.alignment = inColumn ? Qt::AlignLeft : Qt::AlignHCenter});
            QWidget* content = nullptr;
            if (inColumn)
                content = new Row({icon, expanded(text), new Icon(Icons::chevronRight, 20)},
                                  {.spacing = 12, .padding = insets(16, 12)});
            else
                content =
                    new Column({centered(icon), text},
                               {.spacing = 6, .justify = Align::center, .padding = insets(8, 12)});
            auto* button = new Tappable(onPressed, content);
            button->setSurface(
                {.radius = 12, .border = {idle ? colors.outline : colors.outlineVariant}});
            button->setInk(Ink::of(colors.primary));
            button->setObjectName(name);
            button->setAccessibleName(label);
            if (!tip.isEmpty())
                button->setToolTip(tip);
            button->setEnabled(idle);
            if (inColumn)
                stacked->add(button);
            else
                sideBySide->add(expanded(button));
        }
    };
    tool(Glyph::body, "Карта мышц", "Нагрузка по группам мышц", "muscleMap",
         [this] { spawn(action([this]() -> Task<> { co_await openMuscles(); })); });
    tool(Glyph::chart, "Графики упражнений", "Как менялись вес, повторы и нагрузка", "charts",
         [this] {
             spawn(action([this]() -> Task<> {
                 WorkoutStatsOptions charts{.workouts = m_history,
                                            .edit = finishedWorkoutEditor(m_journal),
                                            .partialHistory = partial()};
                 co_await platform::service<ProgressViews>().showStats(this, std::move(charts));
             }));
         });
    tool(Glyph::calendar, "Неделя тренеру", {}, "shareWeek", [this] {
        // The report is opened outside `action`: the controls stay on and no reload follows.
        spawn(platform::service<ProgressViews>().showReport(this, m_draft, m_history, partial()));
    });
    auto* actions = new ProgressActions(sideBySide, stacked);
    actions->setObjectName("progressActions");
    column->add(actions);
    if (m_review && !m_review->reviews().isEmpty()) {
        // Stays empty while an action runs, so the tile is given nothing to open.
        std::function<void()> open;
        if (idle) {
            // The review is copied into the handler, because a reload may replace `m_review` while
            // the page opened from it is still showing.
            open = [this, review = *m_review] {
                spawn(action([this, review]() -> Task<> { co_await openReview(review); }));
            };
        }
        column->add(platform::service<ProgressViews>().reviewTile(*m_review, std::move(open)));
    }
    return column;
}

// With entries it offers sharing; with neither entries nor message it gives the hint for
// beginners; with a message it adds the retry. Entries and message can appear together when part
// of the files could not be read.
QWidget* WorkoutJournalScreen::historyHeader() {
    auto* column = new Column({}, {.spacing = 8});
    column->add(new Text("История тренировок", textTheme().titleMedium));
    if (!m_history.isEmpty()) {
        column->add(new Text("Откройте запись, чтобы изменить её или отправить итоги"));
        auto* share = new OutlinedButton(Icons::share, "Поделиться историей", [this] {
            spawn(showPersonalDataShare(this, workoutHistoryShareRecords(m_history),
                                        "История тренировок"));
        });
        share->setObjectName("shareHistory");
        share->setEnabled(idle());
        column->add(share);
    }
    if (!m_message && m_history.isEmpty())
        column->add(new Text("Завершите первую тренировку, чтобы увидеть итоги и графики"));
    if (m_message) {
        auto* error = new TrainingLoadError(*m_message, [this] { spawn(refresh()); });
        error->setObjectName("historyMessage");
        column->add(error);
        // The names are known only if unreadable files were counted and then listed. After a
        // failed load the list is empty, and there is just the retry.
        if (!m_damaged.isEmpty())
            column->add(damagedAside("Отложить повреждённые файлы",
                                     "Файлы останутся в папке дневника под другими именами"));
    }
    return column;
}

// Setting aside runs as an `action`, so the reload after it looks at the folder again and the
// offer disappears once nothing damaged is left.
QWidget* WorkoutJournalScreen::damagedAside(const QString& label, const QString& note) {
    return damagedAsideOffer(
        label, note, [this] { spawn(action([this] { return setDamagedAside(); })); }, idle());
}

// Called by the list for rows near the view, at any time after `showRows`. The handlers therefore
// hold the workout by value: the model's entry may be gone by the time a button is pressed.
QWidget* WorkoutJournalScreen::entry(const WorkoutSession& workout) {
    const WorkoutTotals totals = workout.totals();
    const QString date = mediumDate(workout.startedAt());
    auto* row = new Row({}, {.spacing = 4});
    row->setObjectName("entry_" + workout.id());
    auto* tile = new ListTile({.title = workout.title(),
                               .subtitle = date + " · " + workoutNumber(totals.tonnage)
                                           + " кг\nПодходов: " + QString::number(totals.sets)
                                           + " · повторений: " + QString::number(totals.reps),
                               .onTap = [this, workout] {
                                   if (idle())
                                       spawn(details(workout));
                               }});
    tile->setObjectName("entryTile");
    row->add(expanded(tile));
    auto* remove = new IconButton(Icons::close, "Удалить тренировку", [this, workout, date] {
        spawn(action([this, workout, date] { return confirmDelete(workout, date); }));
    });
    remove->setObjectName("deleteEntry");
    row->add(remove);
    // Has to follow the adding of both controls, since `enableEntry` finds them by name among the
    // row's children. A row first built during an action is turned off here, as `setRowsIdle`
    // reaches only the rows already built.
    enableEntry(row, idle());
    return new SurfaceCard(row, QMargins(4, 2, 4, 2));
}

// The names must match those given in `entry`; a control that is not found is passed over without
// a word.
void WorkoutJournalScreen::enableEntry(QWidget* entry, bool idle) {
    for (const char* control : {"entryTile", "deleteEntry"}) {
        if (auto* widget = entry->findChild<QWidget*>(control))
            widget->setEnabled(idle);
    }
}

void WorkoutJournalScreen::setRowsIdle() {
    const bool idle = this->idle();
    QWidget* focused = window()->focusWidget();
    if (!idle && focused && m_entries->isAncestorOf(focused)) {
        // Qt would pass the focus on to the next control of the window as this one turns off:
        // it comes back here once the action ends, unless something else has taken it.
        m_heldFocus = focused;
        // Clearing the focus before the controls are turned off is what keeps Qt from moving it on
        // by itself.
        focused->clearFocus();
    }
    for (const int index : m_entries->builtEntries()) {
        if (QWidget* row = m_entries->row(index))
            enableEntry(row, idle);
    }
    if (idle && m_heldFocus) {
        // The remembered control is given up whether or not it gets the focus back, so a later
        // action cannot return to an outdated one.
        QWidget* held = std::exchange(m_heldFocus, nullptr);
        // A route whose pressed control was off when what it opened closed keeps the focus itself:
        // the page's own, or the one of the section around it, as the window's pages are.
        const QWidget* now = window()->focusWidget();
        // The focus returns only if nobody holds it or the holder is an ancestor of this screen.
        // If the user has meanwhile moved into another field, it stays there.
        if ((!now || now->isAncestorOf(this)) && held->isVisible() && held->isEnabled())
            held->setFocus(Qt::OtherFocusReason);
    }
}

// Runs one operation at a time; a call during another is dropped, not queued. `operation` is taken
// by value for a reason: a coroutine lambda reads its captures from the closure, and the `rebuild`
// below discards the pressed button that held the original. The copy in this frame lives until the
// operation ends.
Task<> WorkoutJournalScreen::action(Operation operation) {
    if (!idle())
        co_return;
    m_busy = true;
    rebuild();
    const QPointer<WorkoutJournalScreen> self(this);
    bool failed = false;
    try {
        co_await operation();
    } catch (const Error&) {
        // Failure is only noted, because the reload has to follow in either case: an operation may
        // have changed the journal before it failed.
        failed = true;
    }
    if (!self)
        co_return;
    if (failed)
        showSnackBar(self, "Не удалось открыть или сохранить запись на устройстве");
    // The reload's build of the page is the one that ends the action.
    self->m_reloadEndsAction = true;
    // Through the flag, `refresh` clears `m_busy` just before it rebuilds. The page is thus built
    // once with fresh data and live controls, rather than once for the data and again for the
    // controls.
    co_await self->refresh();
    if (self)
        self->m_reloadEndsAction = false;
    // Covers a reload that came back with the busy state still set, without which the buttons
    // would stay off for good.
    if (self && self->m_busy) {
        self->m_busy = false;
        self->rebuild();
    }
}

// Hands the editor the loaded history along with whether it is partial, so that an incomplete list
// is not passed off as the whole.
Task<> WorkoutJournalScreen::edit(WorkoutSession workout) {
    WorkoutLaunch launch{.knownHistory = m_history, .knownPartialHistory = partial()};
    co_await openWorkoutEditor(this, std::move(workout), std::move(launch), m_journal);
}

// The copy starts on the chosen day if there is one, not on the day of the workout it repeats.
Task<> WorkoutJournalScreen::repeat(WorkoutSession workout) {
    WorkoutSession again = workout.repeat(workoutStartOn(m_chosenDay));
    co_await edit(std::move(again));
}

Task<> WorkoutJournalScreen::discard(WorkoutSession draft) {
    const QPointer<WorkoutJournalScreen> self(this);
    QString text = "Подходы из незавершённой тренировки «" + draft.title() + "» будут удалены";
    Task<bool> asked =
        ask(this, "Удалить черновик?", std::move(text), "Оставить", "Удалить черновик");
    const bool yes = co_await std::move(asked);
    // The screen may have closed under the question, and then even a yes deletes nothing.
    if (yes && self)
        co_await self->deleteEntry(draft);
}

// The date arrives ready-made, so the question names it exactly as the row did.
Task<> WorkoutJournalScreen::confirmDelete(WorkoutSession workout, QString dateText) {
    const QPointer<WorkoutJournalScreen> self(this);
    QString text =
        "«" + workout.title() + "» за " + dateText + " исчезнет из истории и статистики.";
    if (workout.paired())
        text += " Подходы напарника тоже будут удалены.";
    Task<bool> asked = confirmAction(this, {.title = "Удалить тренировку?",
                                            .text = std::move(text),
                                            .action = "Удалить тренировку",
                                            .confirmKey = "dialogConfirm",
                                            .cancelKey = "dialogCancel",
                                            .destructive = true});
    const bool yes = co_await std::move(asked);
    if (yes && self)
        co_await self->deleteEntry(workout);
}

// Deletes first and offers the undo afterwards. If the journal refuses, the error travels up to
// `action`, which reports it, and no undo is offered for something that is still there.
Task<> WorkoutJournalScreen::deleteEntry(WorkoutSession workout) {
    if (!m_undo.current())
        co_return;
    const QPointer<WorkoutJournalScreen> self(this);
    co_await m_journal.deleteEntry(workout);
    if (!self)
        co_return;
    // The undo reaches the journal directly and not through the screen, so a workout can be
    // restored after the page has closed. The journal must therefore outlive the message.
    WorkoutJournal* journal = &m_journal;
    const JournalUndo undo = m_undo;
    const QString message = workout.finishedAt() ? "Тренировка удалена" : "Черновик удалён";
    spawn(m_undo.offer(
        self, message,
        [self, journal, workout, undo]() -> Task<> {
            // Restores the captured value that was deleted, not one read again, as `restoreEntry`
            // goes by identity. The reload is skipped when the screen is gone or the undo is no
            // longer current.
            co_await journal->restoreEntry(workout);
            if (self && undo.current())
                co_await self->refresh();
        },
        {},
        // The rows of the refreshed list come in turns, and those it let go of may linger until
        // then: the message speaks of the restored entry's own row, made now.
        [self, id = workout.id()]() -> const QWidget* {
            return self ? self->revealEntry(id) : nullptr;
        }));
}

// Finds the workout by its id in the present history and has the list make and show its row. Null
// means there is no row to speak of: the id is not listed, as with a draft, or the list is not
// visible.
QWidget* WorkoutJournalScreen::revealEntry(const QString& id) {
    const auto found = std::ranges::find_if(
        m_history, [&id](const WorkoutSession& workout) { return workout.id() == id; });
    if (found == m_history.end() || !m_entries->isVisible())
        return nullptr;
    // The position in `m_history` serves as the row index because `showRows` sets the model up
    // with one row per entry in the same order.
    return m_entries->reveal(int(found - m_history.begin()));
}

// The page is shown outside `action`, so the screen is not busy while it is open. Choosing to
// repeat enters `action`, which reloads by itself; otherwise the reload is made here, since the
// workout may have been edited on the page.
Task<> WorkoutJournalScreen::details(WorkoutSession workout) {
    const QPointer<WorkoutJournalScreen> self(this);
    WorkoutDetailOptions options{.workout = workout,
                                 .history = m_history,
                                 .edit = finishedWorkoutEditor(m_journal),
                                 .partialHistory = partial()};
    // The page closes with the workout to repeat, and the repeat follows here.
    options.onRepeat = [](const WorkoutSession&) {};
    const std::optional<WorkoutSession> chosen =
        co_await platform::service<ProgressViews>().showDetail(this, std::move(options));
    if (!self)
        co_return;
    if (chosen) {
        Operation again = [self, chosen]() -> Task<> {
            // Tested again because this runs later, inside `action`.
            if (self)
                co_await self->repeat(*chosen);
        };
        co_await self->action(std::move(again));
    } else
        co_await self->refresh();
}

// The review page gives back the key of an exercise if one was picked, and its charts open next.
// Closing it without a choice ends here. History and editor are read after the wait, so the charts
// use the members as they then are.
Task<> WorkoutJournalScreen::openReview(WorkoutReview review) {
    const QPointer<WorkoutJournalScreen> self(this);
    const std::optional<QString> key =
        co_await platform::service<ProgressViews>().showReview(this, std::move(review));
    if (!key || !self)
        co_return;
    WorkoutStatsOptions charts{.workouts = self->m_history,
                               .edit = finishedWorkoutEditor(self->m_journal),
                               .exerciseKey = key,
                               .partialHistory = self->partial()};
    co_await platform::service<ProgressViews>().showStats(self, std::move(charts));
}

// The muscle page gets two callbacks, for a group and for a finer region. Both pick a training
// template and open it through `openPlan`, and `page` is the widget over which it opens. They
// capture this screen and so rely on it staying beneath the muscle page.
Task<> WorkoutJournalScreen::openMuscles() {
    WorkoutMuscleOptions options{.sessions = m_history};
    options.onOpenGroup = [this](QWidget* page, MuscleGroup group) {
        return openPlan(page, trainingTemplateFor(group));
    };
    options.onOpenRegion = [this](QWidget* page, MuscleFocus region) {
        return openPlan(page, trainingTemplateForRegion(region));
    };
    co_await platform::service<ProgressViews>().showMuscles(this, std::move(options));
}

// Gives back the history read anew once the plan is closed, since a workout may have been recorded
// from it. The journal is bound before the wait, so nothing afterwards goes through the screen.
// Without a chosen day the plan opens for today.
Task<QList<WorkoutSession>> WorkoutJournalScreen::openPlan(QWidget* page, TrainingProgram program) {
    WorkoutJournal& journal = m_journal;
    co_await platform::service<JournalProgramPage>().open(
        page, std::move(program), m_chosenDay.value_or(civil(platform::now())));
    const WorkoutHistory read = co_await journal.readHistory();
    co_return read.sessions;
}

// The journal moves only the files that still cannot be read, so the names in the notice may be
// fewer than those asked for. An error is left to `action`, which also makes the reload that
// updates `m_damaged`.
Task<> WorkoutJournalScreen::setDamagedAside() {
    const QPointer<WorkoutJournalScreen> self(this);
    const QStringList names = co_await m_journal.removeDamaged(m_damaged);
    if (self)
        showSnackBar(self, setAsideMessage(names));
}

} // namespace veltram

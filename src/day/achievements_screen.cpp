#include "day/achievements_screen.h"

#include "data/browser_records.h"
#include "data/calendar_dates.h"
#include "day/achievement_cards.h"
#include "day/goal_editor.h"
#include "day/kept_achievements.h"
#include "engine/runtime/async.h"
#include "engine/runtime/errors.h"
#include "engine/ui/buttons.h"
#include "engine/ui/card.h"
#include "engine/ui/chip.h"
#include "engine/ui/focus_waiting.h"
#include "engine/ui/frame_scheduler.h"
#include "engine/ui/icons.h"
#include "engine/ui/painting.h"
#include "engine/ui/progress_indicator.h"
#include "engine/ui/route.h"
#include "engine/ui/snack_bar.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "engine/ui/text_scaler.h"
#include "engine/ui/window_width.h"
#include "scopes/privacy.h"
#include "widgets/damaged_journal.h"
#include "widgets/illustrated_icon/illustrated_icon.h"
#include "widgets/journal_undo.h"
#include "widgets/page_layout.h"
#include "widgets/personal_data_share.h"
#include "widgets/tool_page.h"
#include "workouts/workout_format.h"
#include "workouts/workout_journal.h"

#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QScrollBar>

#include <functional>

namespace veltram {
namespace {

using namespace engine;
using View = AchievementsScreen::View;

constexpr View views[] = {View::goals, View::records, View::awards};

QString labelOf(View view) {
    switch (view) {
    case View::goals:
        return "Цели";
    case View::records:
        return "Рекорды";
    case View::awards:
        break;
    }
    return "Награды";
}

QString day(QDate date) {
    return workoutDate(localMidnight(date));
}

/// The summary card: a gradient from the primary container to the surface.
class Scoreboard : public Column {
public:
    explicit Scoreboard(QWidget* content) : Column({content}, {.padding = insets(16)}) {
        setObjectName("achievementsScoreboard");
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QRectF rect = QRectF(this->rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QLinearGradient gradient(rect.topLeft(), rect.bottomRight());
        gradient.setColorAt(0, colorScheme().primaryContainer);
        gradient.setColorAt(1, colorScheme().surface);
        QColor border = colorScheme().primary;
        border.setAlphaF(0.28);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(border, 1));
        painter.setBrush(gradient);
        painter.drawRoundedRect(rect, 20, 20);
    }
};

/// Three tiles side by side from 334 pixels on, else one row each.
class ScoreTiles : public Column {
public:
    explicit ScoreTiles(std::vector<std::pair<QString, QString>> tiles)
        : Column({}, {.spacing = 8}), m_tiles(std::move(tiles)) {
        watchWidth(this, [this](int width) {
            const bool wide = width >= 334 * textScaler().factor();
            if (m_wide == wide)
                return;
            m_wide = wide;
            build();
        });
        build();
    }

private:
    void build() {
        clear();
        const TextStyle value = textTheme().headlineSmall.withColor(colorScheme().primary);
        const TextStyle label = textTheme().bodyMedium.withColor(colorScheme().onSurfaceVariant);
        if (*m_wide) {
            auto* row = new Row({}, {.spacing = 8});
            for (const auto& [name, number] : m_tiles)
                row->add(expanded(
                    new Column({new Text(number, value), new Text(name, label)}, {.spacing = 2})));
            add(row);
            return;
        }
        for (const auto& [name, number] : m_tiles)
            add(new Row({expanded(new Text(name, label)), new Text(number, value)}));
    }

    std::vector<std::pair<QString, QString>> m_tiles;
    std::optional<bool> m_wide = false;
};

/// The scroll area that shows `widget`, or null.
QScrollArea* scrollAreaOf(const QWidget* widget) {
    for (QWidget* up = widget->parentWidget(); up; up = up->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(up);
        if (area && area->widget() && area->widget()->isAncestorOf(widget))
            return area;
    }
    return nullptr;
}

/// Keeps the widget that `find` gives, once it stands on the page, `offset` pixels below the top
/// of the view of `area` as the page is laid out around it (when an offset is given), until the
/// frame after, or until another hand (the user, a control that takes the focus and is scrolled
/// to) moves the view; then calls `ended`. Once `find` gives the widget, `found` is called with it
/// each time it is placed until it answers true. Both stop with `owner`.
void holdInView(QScrollArea* area, QWidget* owner, std::function<QWidget*()> find,
                std::optional<int> offset, std::function<bool(QWidget*)> found,
                std::function<void()> ended) {
    QScrollBar* bar = area->verticalScrollBar();
    const auto own = std::make_shared<bool>(false);
    const auto connections = std::make_shared<std::vector<QMetaObject::Connection>>();
    const auto release = [connections, ended = std::move(ended)] {
        if (connections->empty())
            return;
        for (const QMetaObject::Connection& connection : std::exchange(*connections, {}))
            QObject::disconnect(connection);
        ended();
    };
    const auto seen = std::make_shared<bool>(false);
    // Only once the page has been laid out does the widget stand where it will be drawn.
    const auto place = [area, bar, find = std::move(find), offset, found = std::move(found), own,
                        seen] {
        // Finding it, and what `found` looks for, may scroll them into view first.
        const QScopedValueRollback moving(*own, true);
        QWidget* held = find();
        if (!held || !held->isVisible())
            return;
        if (!*seen)
            *seen = !found || found(held);
        if (offset) {
            const int wanted = held->mapTo(area->widget(), QPoint()).y() - *offset;
            bar->setValue(std::clamp(wanted, 0, bar->maximum()));
        }
    };
    connections->push_back(QObject::connect(bar, &QScrollBar::rangeChanged, owner, place));
    connections->push_back(QObject::connect(bar, &QScrollBar::valueChanged, owner, [own, release] {
        if (!*own)
            release();
    }));
    afterNextFrame(owner, [connections, place, release] {
        if (connections->empty())
            return;
        place();
        release();
    });
}

} // namespace

AchievementsScreen::AchievementsScreen(Instant through, GoalJournal goals, WorkoutJournal& workouts)
    : m_through(through), m_goals(goals), m_workouts(workouts), m_scope(activeRecordScope()) {
    setObjectName("achievementsScreen");
    m_share = new IconButton(Icons::share, "Поделиться", [this] { share(); });
    m_share->setObjectName("achievements-share");
    auto* refresh = new IconButton(Icons::refresh, "Обновить", [this] { spawn(this->refresh()); });
    refresh->setObjectName("achievements-refresh");
    add(new SensitiveAppBar(
        {.leading = backButton(), .title = "Достижения", .actions = {m_share, refresh}}));
    m_body = new Column({}, {.spacing = 16, .padding = insets(16, 12)});
    add(expanded(new PageLayout(m_body, 1040, Qt::AlignHCenter)));
    // Personal sync brings goals and workouts of other devices.
    importedRecords().addListener(this, [this] { spawn(this->refresh()); });
    rebuild();
    spawn(this->refresh());
}

AchievementsScreen::~AchievementsScreen() {
    importedRecords().removeListeners(this);
}

Task<> AchievementsScreen::refresh() {
    const int generation = ++m_generation;
    m_scope = activeRecordScope();
    m_book.reset();
    m_preview.reset();
    m_failed = false;
    rebuild();
    const Instant through = m_through;
    const GoalJournal goals = m_goals;
    WorkoutJournal* workouts = &m_workouts;
    // What was kept of the same files, day and goals is drawn while years of workouts are read and
    // counted again; the count has the last word.
    const QPointer<AchievementsScreen> self(this);
    const auto preview = [self, generation](std::shared_ptr<const AchievementBook> kept) {
        if (!self || generation != self->m_generation || self->m_book
            || activeRecordScope() != self->m_scope)
            return;
        self->m_preview = std::move(kept);
        self->rebuild();
    };
    struct Loaded {
        std::shared_ptr<const AchievementBook> book;
        /// The figures are those drawn from what was kept.
        bool asKept = false;
    };
    const auto load = [through, goals, workouts, preview, self]() -> Task<Loaded> {
        const QString scope = currentRecordScope();
        const AchievementsKeeper keeper;
        Task<std::shared_ptr<const KeptBook>> keptReading = keeper.read();
        Task<QList<SportGoal>> loading = goals.load();
        // Taken before the history is read: figures kept under it are of files read after it.
        Task<RecordListing> listing = keeper.timeOrListing();
        const std::shared_ptr<const KeptBook> kept = co_await std::move(keptReading);
        const QList<SportGoal> stored = co_await std::move(loading);
        std::optional<AchievementBook> keptBook;
        if (kept)
            keptBook = AchievementBook::fromKept(kept->figures, through, stored);
        bool drawn = false;
        if (keptBook) {
            Task<bool> checking = keeper.unchangedSince(kept->listing);
            if (co_await std::move(checking)) {
                drawn = true;
                preview(engine::freedOnWorker(std::move(*keptBook)));
            }
        }
        const RecordListing before = co_await std::move(listing);
        // The journal outlives the page, not a load the page has let go of.
        if (!self)
            co_return Loaded{};
        // The figures drawn, as `keptForm` gives them.
        QByteArray drawnForm = kept ? kept->form : QByteArray();
        if (keptBook && !drawn) {
            // Files written since, and back as they were: the same names with the same stamps.
            RecordListing now = before;
            if (now.digest.isEmpty()) {
                Task<RecordListing> listingNow = keeper.listing();
                now = co_await std::move(listingNow);
            }
            if (now.digest == kept->listing.digest) {
                drawn = true;
                preview(engine::freedOnWorker(std::move(*keptBook)));
            } else {
                // Workouts written since, all of them later than those counted, as when one was
                // recorded or synced in: what was kept goes on over them alone.
                Task<std::optional<QList<WorkoutSession>>> adding = keeper.added(kept, now);
                const std::optional<QList<WorkoutSession>> added = co_await std::move(adding);
                if (added) {
                    Task<std::pair<std::shared_ptr<const AchievementBook>, QByteArray>> going =
                        engine::runInBackground([&] {
                            std::optional<AchievementBook> book =
                                AchievementBook::goneOn(kept->figures, through, stored, *added);
                            if (!book)
                                return std::pair(std::shared_ptr<const AchievementBook>(),
                                                 QByteArray());
                            QByteArray form = keptForm(*book);
                            return std::pair(engine::freedOnWorker(std::move(*book)),
                                             std::move(form));
                        });
                    auto [book, form] = co_await std::move(going);
                    if (book) {
                        drawn = true;
                        drawnForm = std::move(form);
                        preview(std::move(book));
                    }
                }
            }
        }
        // Read once the page shows what it can without it: years of files share the disk and
        // the workers with the few that it reads for that.
        Task<WorkoutHistory> reading = workouts->readHistory();
        const WorkoutHistory history = co_await std::move(reading);
        // Years of workouts: worked out away from the UI thread, and not again over the very
        // workouts that the day's page or this page counted last.
        const auto build = [&] {
            std::shared_ptr<const AchievementBook> book =
                countAchievements(through, stored, history.unreadable > 0, history.sessions, scope);
            return std::pair(book, keptForm(*book));
        };
        Task<std::pair<std::shared_ptr<const AchievementBook>, QByteArray>> building =
            engine::runInBackground(build);
        std::pair<std::shared_ptr<const AchievementBook>, QByteArray> counted =
            co_await std::move(building);
        const bool same = kept && counted.second == kept->form;
        const bool asDrawn = drawn && counted.second == drawnForm;
        // Kept again under the folder's settled time, which a later start checks at a glance.
        if (!same || (before.settledAt && kept->listing.settledAt != before.settledAt))
            spawn(AchievementsKeeper::keep(keeper, std::move(counted.second), before));
        co_return Loaded{.book = std::move(counted.first), .asKept = asDrawn};
    };
    Loaded loaded;
    bool failed = false;
    try {
        const auto bound = bindBrowserRecordScope(load);
        loaded = co_await guarded(this, bound());
    } catch (const Error&) {
        failed = true;
    }
    QStringList damaged;
    if (failed) {
        // Only goals that are themselves damaged can be set aside; other failures are retried.
        try {
            const auto finding = bindBrowserRecordScope([goals] { return goals.damagedFiles(); });
            damaged = co_await guarded(this, finding());
        } catch (const Error&) {
            damaged.clear();
        }
    }
    // Only the newest load is shown.
    if (generation != m_generation)
        co_return;
    m_failed = failed || activeRecordScope() != m_scope;
    m_damaged = damaged;
    const bool drawnAlready = !m_failed && loaded.asKept && m_preview;
    m_preview.reset();
    if (!m_failed)
        m_book = std::move(loaded.book);
    // The same figures stay as they are drawn, and what needs the workouts themselves opens.
    if (drawnAlready)
        complete();
    else
        rebuild();
}

void AchievementsScreen::complete() {
    m_share->setVisible(available());
    for (const char* name : {"achievements-add-goal", "goal-edit"})
        for (QWidget* control : m_body->findChildren<QWidget*>(name))
            control->setEnabled(true);
    if (auto* records = m_body->findChild<AchievementRecords*>())
        records->complete(m_book);
    const QWidget* now = window()->focusWidget();
    if (QWidget* control = m_focusOnCompletion.data();
        control && control->isVisible() && (!now || now == Route::of(this)))
        focusInView(control, Route::of(this));
    m_focusOnCompletion.clear();
    // A control that the focus comes back to (from the goal editor, say) while it stood disabled
    // over the kept figures takes it now.
    engine::partsArrived();
}

Task<> AchievementsScreen::setDamagedAside() {
    if (activeRecordScope() != m_scope || m_damaged.isEmpty())
        co_return;
    Task<bool> setting =
        setAsideAndTell(this, m_goals.setDamagedAside(m_damaged), AsidePlace::journalFolder);
    co_await guarded(this, std::move(setting));
    co_await refresh();
}

const AchievementBook* AchievementsScreen::shown() const {
    return m_book ? m_book.get() : m_preview.get();
}

bool AchievementsScreen::available() const {
    const AchievementBook* book = shown();
    if (!book)
        return false;
    switch (m_view) {
    case View::goals:
        return !book->progress().isEmpty();
    case View::records:
        return !book->partial() && !book->histories().isEmpty();
    case View::awards:
        break;
    }
    const QList<Milestone> list = book->milestones();
    return std::ranges::any_of(list, [](const Milestone& m) { return m.earned.has_value(); });
}

void AchievementsScreen::rebuild() {
    holdPlace();
    m_body->clear();
    m_cards.clear();
    m_records.clear();
    m_focusOnCompletion.clear();
    m_head.clear();
    m_share->setVisible(available());
    m_share->setToolTip(m_view == View::records ? "Поделиться всеми рекордами" : "Поделиться");
    if (m_failed) {
        auto* retry = new TextButton("Повторить", [this] { spawn(refresh()); });
        retry->setObjectName("achievements-retry");
        auto* column =
            new Column({new Text("Не удалось прочитать цели и тренировки. Данные не изменены."),
                        new Row({retry})},
                       {.spacing = 8});
        if (!m_damaged.isEmpty())
            column->add(
                damagedAsideOffer("Отложить повреждённые цели",
                                  "Повреждённые файлы целей: " + m_damaged.join(", ")
                                      + ". Они останутся в папке дневника под другими именами",
                                  [this] { spawn(setDamagedAside()); }));
        auto* card = new SurfaceCard(column);
        card->setObjectName("achievements-failed");
        m_body->add(card);
        // The focus goes to what came in place of what had it.
        m_place.reset();
        return;
    }
    if (!shown()) {
        auto* progress = new CircularProgressIndicator;
        progress->setObjectName("achievements-loading");
        m_body->add(padded(centered(progress), insets(0, 24)));
        return;
    }
    m_head.emplace_back(scoreboard());
    if (shown()->partial()) {
        auto* notice = new Text("Часть записей недоступна. Цели рассчитаны по доступным данным. "
                                "История рекордов временно скрыта.");
        notice->setObjectName("achievements-partial");
        m_head.emplace_back(notice);
    }
    for (QWidget* part : m_head)
        m_body->add(part);
    QWidget* chips = nullptr;
    for (const FlexChild& part : viewParts(&chips))
        m_body->add(part);
    if (m_place)
        restorePlace(chips);
}

void AchievementsScreen::switchTo(View view) {
    m_view = view;
    m_share->setVisible(available());
    m_share->setToolTip(m_view == View::records ? "Поделиться всеми рекордами" : "Поделиться");
    // The figures above the chips stay as they stand: only the chips and the view are made anew,
    // so that a press paints no more than what changed.
    std::vector<FlexChild> head;
    for (const QPointer<QWidget>& part : m_head) {
        if (part)
            head.emplace_back(part.data());
    }
    // The place kept for a reload belongs to the cards of the view that goes.
    m_cards.clear();
    m_records.clear();
    m_focusOnCompletion.clear();
    m_place.reset();
    m_body->setChildren(head);
    for (const FlexChild& part : viewParts())
        m_body->add(part);
}

std::vector<FlexChild> AchievementsScreen::viewParts(QWidget** chipsMade) {
    std::vector<FlexChild> parts;
    auto* chips = new Wrap({}, {.spacing = 8, .runSpacing = 8});
    if (chipsMade)
        *chipsMade = chips;
    for (const View view : views) {
        auto* chip = new Chip({.label = labelOf(view),
                               .onTap = [this, view] { switchTo(view); },
                               .selected = view == m_view,
                               .showCheckmark = false});
        chip->setObjectName("achievements-view-" + QString::number(int(view)));
        chips->add(chip);
    }
    parts.emplace_back(chips);
    switch (m_view) {
    case View::goals:
        parts.emplace_back(goals());
        break;
    case View::records: {
        // As the user left it, when the page is made anew over it.
        const AchievementRecords::State state =
            m_place && m_place->view == View::records && m_place->records
                ? *m_place->records
                : AchievementRecords::State{};
        m_records = new AchievementRecords(
            m_book ? m_book : m_preview,
            [this](WorkoutExercise exercise) { return edit(std::nullopt, std::move(exercise)); },
            state);
        parts.emplace_back(m_records.data());
        break;
    }
    case View::awards:
        parts.emplace_back(milestones());
        break;
    }
    if (m_undo)
        parts.push_back(verticalGap(int(112 * textScaler().factor())));
    return parts;
}

void AchievementsScreen::holdPlace() {
    // While a load runs no cards stand, and until the page is laid out the cards made last do not
    // stand where they are drawn: what was noted before holds.
    if (m_place)
        return;
    Place place;
    place.view = m_view;
    // The cards drawn, with what they stand for, in reading order.
    std::vector<std::pair<QString, QWidget*>> cards;
    if (m_records) {
        place.records = m_records->state();
        const QStringList keys = m_records->shownKeys();
        place.order.assign(keys.begin(), keys.end());
        for (const auto& [entry, card] : m_records->builtCards())
            cards.emplace_back(m_records->keyOf(entry), card);
    } else {
        for (const auto& [id, card] : m_cards)
            if (card) {
                cards.emplace_back(id, card.data());
                if (card->isVisible())
                    place.order.push_back(id);
            }
        if (place.order.empty())
            return;
    }
    QScrollArea* area = scrollAreaOf(m_body);
    if (area && area->verticalScrollBar()->value() > 0) {
        for (const auto& [id, card] : cards) {
            if (!card->isVisible())
                continue;
            const int top = card->mapTo(area->viewport(), QPoint()).y();
            if (top + card->height() > 0) {
                place.top = id;
                place.offset = top;
                break;
            }
        }
    }
    // The window's own, which it keeps while another window is active.
    QWidget* focused = window()->focusWidget();
    if (focused && m_body->isAncestorOf(focused)) {
        place.focus = focusKey(focused);
        for (const auto& [id, card] : cards)
            if (card->isAncestorOf(focused))
                place.focusGoal = id;
        QWidget* search = m_records ? m_records->search() : nullptr;
        if (search && search->isAncestorOf(focused))
            if (auto* editor = qobject_cast<QLineEdit*>(focused))
                place.searchCursor = editor->cursorPosition();
    }
    m_place = std::move(place);
}

void AchievementsScreen::restorePlace(QWidget* chips) {
    const Place place = *std::exchange(m_place, std::nullopt);
    // Another view took the place of the one noted, as after a goal saved from the records.
    if (place.view != m_view)
        return;
    if (m_records) {
        restoreRecords(place);
        return;
    }
    const auto cardOf = [this](const QString& id) -> QWidget* {
        const auto found =
            std::ranges::find_if(m_cards, [&id](const auto& card) { return card.first == id; });
        return found != m_cards.end() ? found->second.data() : nullptr;
    };
    // The card of the same goal, else of the next goal still drawn, else of the one before.
    const auto standing = [&](const QString& id) -> QWidget* {
        const auto at = std::ranges::find(place.order, id);
        if (id.isEmpty() || at == place.order.end())
            return nullptr;
        for (auto next = at; next != place.order.end(); ++next)
            if (QWidget* card = cardOf(*next))
                return card;
        for (auto before = at; before != place.order.begin();)
            if (QWidget* card = cardOf(*--before))
                return card;
        return nullptr;
    };
    // Unless the user has moved the focus on while the page loaded: it waits on the route then.
    const QWidget* now = window()->focusWidget();
    if (place.focus && (!now || now == Route::of(this))) {
        QWidget* control = nullptr;
        if (place.focusGoal.isEmpty()) {
            control = replacementOf(focusStops(m_body), *place.focus);
        } else if (QWidget* card = standing(place.focusGoal)) {
            // Over the kept figures the card's controls stand disabled until the count ends.
            control = replacementOf(card->findChildren<QWidget*>(), *place.focus);
            if (!control)
                control = focusStops(card).value(0);
        } else {
            // Every goal went: the view itself, whose first control follows the chips.
            const QWidgetList stops = focusStops(m_body);
            const auto lastChip =
                std::ranges::find_if(stops.rbegin(), stops.rend(), [chips](const QWidget* stop) {
                    return chips->isAncestorOf(stop);
                });
            if (lastChip != stops.rend() && lastChip != stops.rbegin())
                control = *std::prev(lastChip);
        }
        // Else it goes to what came in place of what had it.
        if (control && control->isEnabled())
            focusInView(control, Route::of(this));
        else if (control)
            m_focusOnCompletion = control;
    }
    QScrollArea* area = scrollAreaOf(m_body);
    QWidget* top = standing(place.top);
    if (!top || !area)
        return;
    const int hold = ++m_holds;
    m_place = place;
    m_place->hold = hold;
    const QPointer<AchievementsScreen> self(this);
    holdInView(
        area, top, [held = QPointer<QWidget>(top)] { return held.data(); }, place.offset, nullptr,
        [self, hold] {
            if (self && self->m_place && self->m_place->hold == hold)
                self->m_place.reset();
        });
}

void AchievementsScreen::restoreRecords(const Place& place) {
    AchievementRecords* records = m_records.data();
    // Where the records noted are listed now: at least as many show as before, those that came
    // before them included.
    QStringList keys;
    keys.reserve(qsizetype(place.order.size()));
    for (const QString& key : place.order)
        keys.append(key);
    const QList<qsizetype> places = records->placesOf(keys);
    if (!places.isEmpty())
        records->showAtLeast(std::ranges::max(places) + 1);
    // The entry of the same record, else of the next one still listed, else of the one before.
    const auto standing = [&](const QString& key) -> qsizetype {
        const qsizetype at = keys.indexOf(key);
        if (key.isEmpty() || at < 0)
            return -1;
        for (qsizetype next = at; next < places.size(); ++next)
            if (places[next] >= 0)
                return places[next];
        for (qsizetype before = at; before > 0;)
            if (places[--before] >= 0)
                return places[before];
        return -1;
    };
    const qsizetype top = standing(place.top);
    const qsizetype focusEntry = standing(place.focusGoal);
    // Unless the user has moved the focus on while the page loaded: it waits on the route then.
    const auto focusFree = [this] {
        const QWidget* now = window()->focusWidget();
        return !now || now == Route::of(this);
    };
    // The controls of a card stand disabled over the kept figures until the count ends. While the
    // view is held where it stood, a control out of it (the search field the user scrolled away
    // from) takes the focus where it stands.
    const auto giveFocus = [this, focusFree, held = top >= 0](QWidget* control) {
        if (!control || !focusFree())
            return;
        if (!control->isEnabled())
            m_focusOnCompletion = control;
        else if (held)
            control->setFocus(Qt::OtherFocusReason);
        else
            focusInView(control, Route::of(this));
    };
    auto* search = qobject_cast<TextField*>(records->search());
    // The entry whose card takes the focus once it is made.
    qsizetype cardEntry = place.focus && !place.focusGoal.isEmpty() ? focusEntry : -1;
    if (place.focus && place.focusGoal.isEmpty()) {
        if (place.searchCursor && search) {
            search->editor()->setCursorPosition(*place.searchCursor);
            giveFocus(search->editor());
        } else if (QWidget* same = replacementOf(focusStops(m_body), *place.focus)) {
            giveFocus(same);
        } else {
            // «Показать ещё» with nothing more to show: the last record above it.
            cardEntry = records->shownKeys().size() - 1;
            if (cardEntry < 0 && search)
                giveFocus(search->editor());
        }
    } else if (place.focus && focusEntry < 0 && search) {
        // Every record shown has gone: the search over them.
        giveFocus(search->editor());
    }
    QScrollArea* area = scrollAreaOf(m_body);
    const bool focusOnCard = cardEntry >= 0;
    if (!area || (top < 0 && !focusOnCard))
        return;
    // The cards are made once the list is laid out, and only near the view.
    const QPointer<AchievementsScreen> self(this);
    const QPointer<AchievementRecords> shown(records);
    const auto focusCard = [shown, giveFocus, entry = cardEntry,
                            key = place.focus.value_or(FocusKey())](QWidget*) {
        QWidget* card = shown && entry >= 0 ? shown->cardAt(entry) : nullptr;
        if (!card)
            return entry < 0;
        QWidget* control = replacementOf(card->findChildren<QWidget*>(), key);
        giveFocus(control ? control : focusStops(card).value(0));
        return true;
    };
    if (top < 0) {
        holdInView(
            area, records,
            [shown, cardEntry] { return shown ? shown->cardAt(cardEntry) : nullptr; }, std::nullopt,
            focusCard, [] {});
        return;
    }
    const int hold = ++m_holds;
    m_place = place;
    m_place->hold = hold;
    holdInView(
        area, records, [shown, top] { return shown ? shown->cardAt(top) : nullptr; }, place.offset,
        focusCard,
        [self, hold] {
            if (self && self->m_place && self->m_place->hold == hold)
                self->m_place.reset();
        });
}

QWidget* AchievementsScreen::scoreboard() const {
    const AchievementBook& book = *shown();
    const auto closed = std::ranges::count_if(
        book.progress(), [](const GoalProgress& p) { return p.reachedOn.has_value(); });
    auto* heading = new Row(
        {new IllustratedIcon(Glyph::trophy, 28, colorScheme().primary),
         expanded(new Text("Итоги по " + workoutDate(book.day()), textTheme().titleMedium))},
        {.spacing = 12});
    auto* tiles = new ScoreTiles(
        {{"Тренировки", QString::number(book.sessionCount())},
         {"Рекорды", book.partial() ? QString("—") : QString::number(book.records().size())},
         {"Цели закрыты",
          QString::number(closed) + " из " + QString::number(book.progress().size())}});
    tiles->setObjectName("achievements-tiles");
    return new Scoreboard(new Column({heading, tiles}, {.spacing = 12}));
}

QString AchievementsScreen::stateOf(const GoalProgress& progress, Instant day) {
    if (progress.reachedOn)
        return "Выполнено " + workoutDate(*progress.reachedOn);
    const QDate today = day.localDate();
    if (progress.goal.due() < today)
        return "Срок истёк";
    if (progress.goal.due() == today)
        return "Последний день";
    return "До " + veltram::day(progress.goal.due());
}

QWidget* AchievementsScreen::goals() {
    const AchievementBook& book = *shown();
    auto* column = new Column({}, {.spacing = 14});
    if (book.progress().isEmpty()) {
        auto* heading = new Text("К чему стремитесь?", textTheme().titleLarge);
        heading->markAsHeading();
        column->add(heading);
        column->add(new Text("Выберите упражнение или запланируйте число тренировок. Прогресс "
                             "обновится из дневника после завершения занятия."));
    }
    auto* add = new FilledButton(Icons::addCircle, "Добавить цель",
                                 [this] { spawn(edit(std::nullopt, std::nullopt)); });
    add->setObjectName("achievements-add-goal");
    // The editor needs the workouts themselves, which a book drawn from what was kept lacks.
    add->setEnabled(m_book != nullptr);
    column->add(new Row({add}));
    QList<QWidget*> open;
    for (const GoalProgress& progress : book.upcoming())
        open.push_back(goalCard(progress));
    if (!open.isEmpty())
        column->add(achievementGrid(open));
    const QDate today = book.day().localDate();
    QList<GoalProgress> finished;
    for (const GoalProgress& progress : book.progress())
        if (progress.reachedOn || progress.goal.due() < today)
            finished.push_front(progress);
    if (!finished.isEmpty()) {
        auto* heading = new Text("Итоги целей", textTheme().titleMedium);
        heading->markAsHeading();
        column->add(heading);
        QList<QWidget*> cards;
        for (const GoalProgress& progress : finished)
            cards.push_back(goalCard(progress));
        column->add(achievementGrid(cards));
    }
    return column;
}

QWidget* AchievementsScreen::goalCard(const GoalProgress& progress) {
    const AchievementBook& book = *shown();
    const QDate today = book.day().localDate();
    const QColor color = progress.reachedOn            ? colorScheme().tertiary
                         : progress.goal.due() < today ? colorScheme().onSurfaceVariant
                                                       : colorScheme().primary;
    const SportGoal goal = progress.goal;
    auto* change = new IconButton(Icons::edit, "Изменить цель",
                                  [this, goal] { spawn(edit(goal, std::nullopt)); });
    change->setObjectName("goal-edit");
    change->setEnabled(m_book != nullptr);
    QWidget* bar = goalProgressBar(progress.fraction(), color);
    auto* label = new Text(progress.label(), textTheme().titleMedium.withColor(color));
    label->setObjectName("goal-progress");
    auto* state = new Text(stateOf(progress, book.day()), textTheme().bodyMedium);
    state->setObjectName("goal-state");
    auto* column = new Column(
        {new Row({expanded(new Text(goal.title(), textTheme().titleLarge)), change},
                 {.spacing = 8}),
         new Text(goal.details(), textTheme().bodyMedium.withColor(colorScheme().onSurfaceVariant)),
         label, bar, state},
        {.spacing = 6});
    if (progress.skippedSets)
        column->add(new Text("Подходы без массы тела пропущены",
                             textTheme().bodySmall.withColor(colorScheme().onSurfaceVariant)));
    auto* card = new SurfaceCard(column);
    card->setObjectName("goal-card");
    m_cards.emplace_back(goal.id(), card);
    return card;
}

QWidget* AchievementsScreen::milestones() const {
    QList<QWidget*> cards;
    for (const Milestone& milestone : shown()->milestones()) {
        QWidget* icon = milestone.earned
                            ? static_cast<QWidget*>(
                                new IllustratedIcon(Glyph::trophy, 32, colorScheme().primary))
                            : new Icon(Icons::lock, 32, colorScheme().onSurfaceVariant);
        auto* card = new SurfaceCard(new Row(
            {icon, expanded(new Column(
                       {new Text(milestone.name, textTheme().titleMedium),
                        new Text(milestone.earned ? "Получено " + workoutDate(*milestone.earned)
                                                  : milestone.detail,
                                 textTheme().bodyMedium.withColor(colorScheme().onSurfaceVariant))},
                       {.spacing = 2}))},
            {.spacing = 12}));
        card->setObjectName(milestone.earned ? "milestone-earned" : "milestone-open");
        cards.push_back(card);
    }
    return achievementGrid(cards);
}

Task<> AchievementsScreen::edit(std::optional<SportGoal> goal,
                                std::optional<WorkoutExercise> exercise) {
    if (activeRecordScope() != m_scope || !m_book) {
        co_await refresh();
        co_return;
    }
    if (m_undo)
        if (auto* messenger = SnackBarMessenger::of(this))
            messenger->hideCurrentSnackBar();
    const auto undo = std::make_shared<const JournalUndo>();
    Task<std::optional<bool>> editing = openGoalEditor(this, m_book, m_goals, goal, exercise);
    const std::optional<bool> result = co_await guarded(this, std::move(editing));
    if (result == true) {
        m_view = View::goals;
    } else if (result == false && goal) {
        m_undo = undo;
        spawn(offerUndo(this, undo, m_goals, *goal));
    }
    co_await refresh();
}

Task<> AchievementsScreen::offerUndo(QPointer<AchievementsScreen> page,
                                     std::shared_ptr<const JournalUndo> undo, GoalJournal goals,
                                     SportGoal deleted) {
    // Saved again as a new record: refused when the goal was written meanwhile.
    const JournalUndo::Undo restore = [page, undo, goals, deleted]() -> Task<> {
        const Task<> saving = goals.save(deleted);
        co_await saving;
        if (page && undo->current()) {
            const Task<> reloading = page->refresh();
            co_await reloading;
        }
    };
    const Task<> offered = undo->offer(page, "Цель удалена", restore);
    co_await guarded(page, offered);
    if (page->m_undo == undo) {
        page->m_undo.reset();
        page->rebuild();
    }
}

std::pair<QString, std::vector<QString>> AchievementsScreen::shareText(const AchievementBook& book,
                                                                       View view) {
    const QString title = labelOf(view) + " · " + workoutDate(book.day());
    std::vector<QString> blocks;
    switch (view) {
    case View::goals:
        for (const GoalProgress& p : book.progress())
            blocks.push_back(p.goal.title() + " · " + p.goal.details() + "\n" + day(p.goal.start())
                             + " — " + day(p.goal.due()) + "\n" + workoutNumber(p.value) + " из "
                             + workoutNumber(p.goal.target()) + " " + unit(p.goal.metric()) + " · "
                             + stateOf(p, book.day()));
        break;
    case View::records: {
        QString best = "Лучшие рабочие подходы";
        for (qsizetype index = 0; index < book.histories().size(); ++index) {
            const ExerciseHistory& history = book.histories()[index];
            const TopSet top = book.best(index);
            best += "\n" + workoutDate(top.date) + " · " + history.exercise.displayName() + "\n"
                    + workoutSetLabel(top.set, history.exercise.kind());
        }
        blocks.push_back(best);
        if (!book.records().isEmpty()) {
            QString changes = "История личных рекордов";
            for (const RecordChange& change : book.records())
                changes += "\n" + workoutDate(change.date) + " · "
                           + change.record.exercise.displayName() + "\n" + change.description()
                           + " · " + workoutNumber(change.record.previousBest) + " → "
                           + workoutNumber(change.record.value) + " " + unit(change.record.metric);
            blocks.push_back(changes);
        }
        break;
    }
    case View::awards:
        for (const Milestone& milestone : book.milestones())
            if (milestone.earned)
                blocks.push_back(workoutDate(*milestone.earned) + " · " + milestone.name);
        break;
    }
    return {title, blocks};
}

void AchievementsScreen::share() {
    if (activeRecordScope() != m_scope) {
        spawn(refresh());
        return;
    }
    if (!available() || m_sharing)
        return;
    spawn(shareView());
}

Task<> AchievementsScreen::shareView() {
    m_sharing = true;
    const QString scope = m_scope;
    // Years of records make a long text. The worker lets go of the book too, so that one the page
    // has let go of meanwhile is freed there.
    using Shared = std::pair<QString, std::vector<QString>>;
    auto writing =
        engine::runInBackground([book = m_book ? m_book : m_preview, view = m_view]() mutable {
            auto text = std::make_shared<Shared>(shareText(*book, view));
            book.reset();
            return text;
        });
    std::shared_ptr<Shared> text;
    {
        const QPointer<AchievementsScreen> self(this);
        const auto written = qScopeGuard([self] {
            if (self)
                self->m_sharing = false;
        });
        text = co_await guarded(this, std::move(writing));
    }
    // What another profile signed in meanwhile must not see.
    if (activeRecordScope() != scope)
        co_return;
    Task<> offering = showPersonalDataShare(this, std::move(text->second), std::move(text->first));
    co_await guarded(this, std::move(offering));
}

} // namespace veltram

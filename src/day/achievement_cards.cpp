/*
 * Builds the widgets of the achievements page: a goal's bar, a grid of one or two columns, and the
 * record list with its search and two views. In that list a place is an index into the book's
 * histories or records, while an entry is an index into `m_matched`, the places that the search
 * left. Entries up to `m_shown` are grouped into rows of `m_columns`, and `LazyList` asks for the
 * cards of a row when it builds it. A change of view runs `rebuild`, a new search word runs
 * `rebuildList`, and a new column count runs `showRows`, each of the first two ending in the next.
 * When the book gives nothing to list, `m_list` stays null and the methods that work on entries
 * from outside return early.
 */
#include "day/achievement_cards.h"

#include "engine/ui/buttons.h"
#include "engine/ui/chip.h"
#include "engine/ui/lazy_list.h"
#include "engine/ui/share_bar.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "engine/ui/text_scaler.h"
#include "engine/ui/window_width.h"
#include "platform/service.h"
#include "progress/progress_views.h"
#include "widgets/illustrated_icon/illustrated_icon.h"
#include "widgets/page_layout.h"
#include "widgets/tool_page.h"
#include "workouts/workout_catalog.h"
#include "workouts/workout_format.h"

#include <QHash>
#include <QPointer>

#include <numeric>

namespace veltram {
namespace {

using namespace engine;

/// Between the cards of a grid, across and down.
constexpr int cardGap = 14;
/// How many records the list shows at first and adds at each "Показать ещё".
constexpr int recordsPage = 12;

/// Two cards to a row from 720 pixels on, at the default text size.
int achievementColumns(int width) {
    // The threshold grows with the text: at a factor of 1.5 two columns need 1080 pixels, so cards
    // with larger text are not squeezed side by side.
    return width >= 720 * textScaler().factor() ? 2 : 1;
}

} // namespace

// The track is the fill colour at 18 % opacity, so a caller picks one colour for both parts.
QWidget* goalProgressBar(qreal share, const QColor& color) {
    auto* bar = new ShareBar(share, {.track = withOpacity(color, 0.18), .fill = color, .least = 8});
    bar->setObjectName("goal-bar");
    return bar;
}

// The grid goes by the same function that sets `m_columns` in the record list, so a list row
// filled for two columns and the grid that lays it out share one threshold.
QWidget* achievementGrid(const QList<QWidget*>& cards) {
    auto* grid = new ValueGrid(achievementColumns, cardGap, cardGap);
    for (QWidget* card : cards)
        grid->add(card);
    return grid;
}

// Takes up a view where `state` left it: the search word, the chosen view and the number of
// entries shown, raised to one page when smaller. A state of 5 shows 12, one of 36 stays at 36.
AchievementRecords::AchievementRecords(std::shared_ptr<const AchievementBook> book, ToGoal toGoal,
                                       State state)
    : Column({}, {.spacing = 12}), m_book(std::move(book)), m_toGoal(std::move(toGoal)),
      m_shown(std::max(recordsPage, state.shown)), m_query(std::move(state.query)),
      m_best(state.best) {
    setObjectName("achievementRecords");
    rebuild();
}

// Names an entry by what it shows and not by its index, which shifts when the matches change. One
// exercise can improve in several workouts, so a history entry adds the start of its workout to
// the exercise's key. `entry` must lie within `m_matched`; it is not checked here.
QString AchievementRecords::keyOf(qsizetype entry) const {
    const qsizetype place = m_matched[entry];
    if (bestMode())
        return m_book->histories()[place].exercise.key();
    const RecordChange& change = m_book->records()[place];
    return change.record.exercise.key() + '\n' + QString::number(change.date.sinceEpoch().count());
}

// Covers every entry up to `m_shown`, whether or not its row has been built, since the keys come
// from the book and not from widgets.
QStringList AchievementRecords::shownKeys() const {
    QStringList keys;
    if (!m_list)
        return keys;
    const qsizetype shown = std::min<qsizetype>(m_matched.size(), m_shown);
    keys.reserve(shown);
    for (qsizetype entry = 0; entry < shown; ++entry)
        keys.append(keyOf(entry));
    return keys;
}

// The answer runs parallel to `keys`, with -1 for a key that no entry has: over entries A, B, C
// the keys C, A, X give 2, 0, -1. If a key is given twice, its last position gets the entry and
// the earlier one keeps -1. The search goes past `m_shown`, so an entry found there needs
// `showAtLeast(entry + 1)` before `cardAt` can give its card.
QList<qsizetype> AchievementRecords::placesOf(const QStringList& keys) const {
    QList<qsizetype> places(keys.size(), -1);
    if (!m_list || keys.isEmpty())
        return places;
    QHash<QString, qsizetype> wanted;
    for (qsizetype each = 0; each < keys.size(); ++each)
        wanted.insert(keys[each], each);
    // Entries keep their order, some coming or going between them: the list is looked through
    // once, as far as the last of them.
    for (qsizetype entry = 0; entry < m_matched.size() && !wanted.isEmpty(); ++entry) {
        if (const auto found = wanted.constFind(keyOf(entry)); found != wanted.constEnd()) {
            places[*found] = entry;
            // Dropping a found key lets the loop end early, and a later entry with the same key
            // cannot replace the first.
            wanted.erase(found);
        }
    }
    return places;
}

// Rounds up to whole pages: 13 entries give (13 + 11) / 12 = 2 pages, so 24. It never shrinks the
// list, and a count beyond the matches does no harm because the row count is capped by them.
void AchievementRecords::showAtLeast(qsizetype count) {
    if (!m_list || count <= m_shown)
        return;
    const qsizetype pages = (count + recordsPage - 1) / recordsPage;
    m_shown = int(pages * recordsPage);
    showRows();
}

// Pairs each card that exists now with its entry. A row begins at entry row × columns, so with two
// columns the cards of row 3 are numbered 6 and 7 in the order `findChildren` gives them.
std::vector<std::pair<qsizetype, QWidget*>> AchievementRecords::builtCards() const {
    std::vector<std::pair<qsizetype, QWidget*>> cards;
    if (!m_list)
        return cards;
    for (const int row : m_rows->builtEntries()) {
        QWidget* built = m_rows->row(row);
        if (!built)
            continue;
        qsizetype entry = qsizetype(row) * m_columns;
        for (QWidget* card : built->findChildren<QWidget*>("record-card"))
            cards.emplace_back(entry++, card);
    }
    return cards;
}

// Gives the card of a shown entry, having its row built if need be. With two columns entry 5 is in
// row 2 and is the card at index 1 there. The answer is null when the entry is not shown, the list
// is not laid out yet or the row cannot be had, so callers must check it.
QWidget* AchievementRecords::cardAt(qsizetype entry) {
    if (!m_list || entry < 0 || entry >= std::min<qsizetype>(m_matched.size(), m_shown))
        return nullptr;
    // Not before the list has its width and with it its columns: the rows made before do not
    // stand.
    if (!m_rows->isVisible() || m_rows->width() <= 0
        || achievementColumns(m_list->width()) != m_columns)
        return nullptr;
    const int row = int(entry / m_columns);
    QWidget* built = m_rows->row(row);
    if (!built)
        built = m_rows->reveal(row);
    if (!built)
        return nullptr;
    return built->findChildren<QWidget*>("record-card").value(entry % m_columns);
}

// Swaps the book without rebuilding the list. `m_matched` keeps its places, so the new book must
// have the same histories and records in the same order, or the cards would speak of other
// entries.
void AchievementRecords::complete(std::shared_ptr<const AchievementBook> book) {
    m_book = std::move(book);
    // This reaches the cards built so far; rows built later take the state of their buttons from
    // `m_book->whole()`. The press handlers read `m_book` when they run, so the old cards use the
    // new book too.
    for (const char* name : {"record-chart", "record-goal"})
        for (QWidget* control : findChildren<QWidget*>(name))
            control->setEnabled(true);
}

// A word can match the exercise's name, with its primary muscle taken into account, or the label
// of its machine if it has one.
bool AchievementRecords::matches(const WorkoutExercise& exercise) const {
    return workoutNameMatches(exercise.name(), m_query, exercise.primaryMuscle())
           || (exercise.machine() && workoutNameMatches(exercise.machine()->label(), m_query));
}

// Makes all controls anew for the current view. The word searched for lives in `m_query` and not
// in the field, so it outlasts the change of view.
void AchievementRecords::rebuild() {
    clear();
    // Cleared before the early returns below: a null `m_list` also tells the other methods that
    // `m_rows`, `m_none` and `m_more` must not be touched.
    m_list = nullptr;
    m_search = nullptr;
    if (m_book->partial()) {
        add(new Text("Обновите данные для полного сравнения"));
        return;
    }
    if (m_book->histories().isEmpty()) {
        auto* empty = new SurfaceCard(new Text("Здесь появятся лучшие рабочие подходы. Завершите "
                                               "первую тренировку в дневнике."));
        empty->setObjectName("records-empty");
        add(empty);
        return;
    }
    auto* modes = new Wrap({}, {.spacing = 8, .runSpacing = 8});
    // There can be histories without a record, since the first workout of an exercise has nothing
    // to improve on. Then the best sets are the one view offered.
    if (!m_book->records().isEmpty()) {
        auto* history = new Chip({.label = "История",
                                  .onTap =
                                      [this] {
                                          m_best = false;
                                          m_shown = recordsPage;
                                          rebuild();
                                      },
                                  .selected = !bestMode(),
                                  .showCheckmark = false});
        history->setObjectName("records-history");
        modes->add(history);
    }
    auto* best = new Chip({.label = "Лучшие подходы",
                           .onTap =
                               [this] {
                                   m_best = true;
                                   m_shown = recordsPage;
                                   rebuild();
                               },
                           .selected = bestMode(),
                           .showCheckmark = false});
    best->setObjectName("records-best");
    modes->add(best);
    add(modes);
    add(new Text(bestMode() ? "Самый большой вес за один подход. При равном весе выбираем больше "
                              "повторов. Первый подход задаёт точку отсчёта."
                            : "Сравниваем вес при одинаковых повторах или повторы с тем же весом. "
                              "Если они не выросли, проверяем тоннаж. На упражнение отмечаем одно "
                              "улучшение за занятие.",
                 textTheme().bodySmall.withColor(colorScheme().onSurfaceVariant)));
    auto* search = new TextField({.label = "Найти упражнение",
                                  .text = m_query,
                                  .prefixIcon = Icons::search,
                                  .onChanged = [this](const QString& text) {
                                      m_query = text;
                                      m_shown = recordsPage;
                                      // Just the list is filled again: a full `rebuild` would
                                      // replace the field while the user types in it.
                                      rebuildList();
                                  }});
    search->setObjectName("records-search");
    m_search = search;
    add(search);
    m_none = new Text("Совпадений нет");
    // A row of cards a turn, so that a page of them never holds up a frame: a card takes a
    // millisecond or two to make and as long to paint, and the first row comes in the turn after
    // the press that showed the view, between the paints of the page and of the row.
    m_rows = new LazyList(
        {},
        {.spacing = cardGap, .turnBudget = std::chrono::milliseconds(3), .estimatedHeight = 160});
    m_rows->setObjectName("records-list");
    m_rows->setAccessibleName(bestMode() ? "Лучшие подходы" : "История");
    auto* more = new TextButton("Показать ещё", [this] {
        // The cards shown stay as they are; the next ones follow them.
        const int before = rowCount();
        // The rows have to be counted before this and again after it, as `append` takes the
        // difference. With 30 matches in two columns, 12 shown make 6 rows and 24 make 12, so 6
        // are added; the next press adds 3. Twelve divides by one and by two, so a full page ends
        // on a full row and the last row need not be filled up. A page size without that property
        // would break this.
        m_shown += recordsPage;
        m_rows->append(rowCount() - before);
        m_more->setVisible(m_matched.size() > m_shown);
    });
    more->setObjectName("records-more");
    m_more = new Row({more});
    m_list = new Column({m_none, m_rows, m_more}, {.spacing = 12});
    add(m_list);
    watchWidth(m_list, [this, list = m_list](int width) {
        const int columns = achievementColumns(width);
        // A list that a rebuild let go may still be resized before it goes.
        if (list != m_list)
            return;
        // Stores the new count and compares the old one in one step, so a resize that keeps the
        // number of columns leaves the built rows alone.
        if (std::exchange(m_columns, columns) != columns)
            showRows();
    });
    rebuildList();
}

// Places are collected in rising order, so the matches keep the book's order, newest first for
// records. `m_shown` is left as it is; callers that start a new search or view set it back to one
// page first.
void AchievementRecords::rebuildList() {
    if (!m_list)
        return;
    m_matched.clear();
    // Without a word to look for every entry matches: years of records are not looked at one
    // by one on the UI thread.
    if (exerciseLookupKey(m_query).isEmpty()) {
        // Here every entry equals its place: three histories give 0, 1, 2.
        m_matched.resize(bestMode() ? m_book->histories().size() : m_book->records().size());
        std::iota(m_matched.begin(), m_matched.end(), 0);
    } else if (bestMode()) {
        const QList<ExerciseHistory>& histories = m_book->histories();
        for (qsizetype index = 0; index < histories.size(); ++index)
            if (matches(histories[index].exercise))
                m_matched.append(index);
    } else {
        const QList<RecordChange>& records = m_book->records();
        for (qsizetype index = 0; index < records.size(); ++index)
            if (matches(records[index].record.exercise))
                m_matched.append(index);
    }
    m_none->setVisible(m_matched.isEmpty());
    showRows();
}

// Rounds up so that a half-filled last row counts: 13 entries in two columns make 7 rows.
// `m_columns` must be at least 1, also before the first width is known.
int AchievementRecords::rowCount() const {
    const qsizetype shown = std::min<qsizetype>(m_matched.size(), m_shown);
    return int((shown + m_columns - 1) / m_columns);
}

// Reads the book and no widget, so a row can be named before its cards are made.
QString AchievementRecords::nameOf(int entry) const {
    const qsizetype place = m_matched[entry];
    if (bestMode()) {
        const ExerciseHistory& history = m_book->histories()[place];
        return history.exercise.displayName() + ", " + workoutDate(m_book->best(place).date);
    }
    const RecordChange& change = m_book->records()[place];
    return change.record.exercise.displayName() + ", " + workoutDate(change.date);
}

// The last row may be short: with 5 matches in two columns, row 2 holds entry 4 alone.
QList<QWidget*> AchievementRecords::cardsOf(int row) {
    QList<QWidget*> cards;
    const qsizetype shown = std::min<qsizetype>(m_matched.size(), m_shown);
    for (qsizetype entry = qsizetype(row) * m_columns;
         entry < std::min<qsizetype>(shown, qsizetype(row + 1) * m_columns); ++entry) {
        const qsizetype place = m_matched[entry];
        if (bestMode()) {
            const ExerciseHistory& history = m_book->histories()[place];
            // Asked of the book and not worked out from the history, because the histories of a
            // book drawn from kept figures hold no performances.
            const TopSet top = m_book->best(place);
            cards.push_back(card(history.exercise, top.date, loadPhrase(history.exercise.kind()),
                                 workoutSetLabel(top.set, history.exercise.kind())));
        } else {
            const RecordChange& change = m_book->records()[place];
            cards.push_back(card(change.record.exercise, change.date, change.description(),
                                 workoutNumber(change.record.previousBest) + " → "
                                     + workoutNumber(change.record.value) + " "
                                     + unit(change.record.metric)));
        }
    }
    return cards;
}

// Hands the list a whole new model. Its callbacks run later and read `m_matched`, `m_shown` and
// `m_columns` as they are then, so a change to any of these must be followed by this method or by
// an `append`. As for the keys, entry 8 starts row 8 in one column and row 4 in two, and is "8" in
// both.
void AchievementRecords::showRows() {
    // A row is known by its first entry, so that the view stays on it when the columns change.
    m_rows->setModel({.count = rowCount(),
                      .row = [this](int row) { return achievementGrid(cardsOf(row)); },
                      .key = [this](int row) { return QString::number(row * m_columns); },
                      .name =
                          [this](int row) {
                              QStringList names;
                              const int first = row * m_columns;
                              for (int entry = first;
                                   entry < std::min<int>(int(m_matched.size()), first + m_columns);
                                   ++entry)
                                  names.append(nameOf(entry));
                              return names.join("; ");
                          }});
    m_rows->setVisible(!m_matched.isEmpty());
    m_more->setVisible(m_matched.size() > m_shown);
}

QWidget* AchievementRecords::card(const WorkoutExercise& exercise, Instant date,
                                  const QString& subtitle, const QString& value) {
    // The handlers hold the view weakly and do nothing once it is gone.
    const QPointer<AchievementRecords> self(this);
    auto* chart = new TextButton(new IllustratedIcon(Glyph::chart, 18), "График", [self, exercise] {
        if (!self)
            return;
        // The book keeps its workouts oldest first, while the statistics are given them newest
        // first. A copy is reversed, as the book is shared and const.
        QList<WorkoutSession> sessions = self->m_book->sessions();
        std::reverse(sessions.begin(), sessions.end());
        spawn(platform::service<ProgressViews>().showStats(
            self, {.workouts = std::move(sessions), .exerciseKey = exercise.key()}));
    });
    // `complete` finds this button and the goal button by their object names, so a new name has to
    // be changed there as well.
    chart->setObjectName("record-chart");
    // Both need the workouts themselves, which a book drawn from what was kept lacks.
    chart->setEnabled(m_book->whole());
    auto* toGoal = new TextButton(new IllustratedIcon(Glyph::flag, 18), "К цели", [self, exercise] {
        if (self)
            spawn(self->m_toGoal(exercise));
    });
    toGoal->setObjectName("record-goal");
    toGoal->setEnabled(m_book->whole());
    const QColor muted = colorScheme().onSurfaceVariant;
    auto* valueText = new Text(value, textTheme().titleLarge.withColor(colorScheme().primary));
    valueText->setObjectName("record-value");
    auto* card = new SurfaceCard(
        new Column({new Text(workoutDate(date), textTheme().bodySmall.withColor(muted)),
                    new Text(exercise.displayName(), textTheme().titleMedium),
                    new Text(subtitle, textTheme().bodyMedium.withColor(muted)), valueText,
                    new Wrap({chart, toGoal}, {.spacing = 4, .runSpacing = 4})},
                   {.spacing = 4}));
    // `builtCards` and `cardAt` look for this name inside a row; under another one they would find
    // no cards.
    card->setObjectName("record-card");
    return card;
}

} // namespace veltram

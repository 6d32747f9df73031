/*
 * Builds three cards from one shared, read-only recovery series: the last day's values, two
 * comparisons against well-being, and the repetitions of one lift at an unchanged load. The first
 * two cards are laid out once in their constructors; the third clears and refills its body when
 * another lift is picked. Comparisons in both places go through one helper, which takes an
 * optional split and either draws its two groups or explains the shortfall from a count of days
 * that the caller passes along.
 */
#include "recovery/recovery_cards.h"

#include "engine/ui/accessibility.h"
#include "engine/ui/bottom_sheet.h"
#include "engine/ui/buttons.h"
#include "engine/ui/card.h"
#include "engine/ui/lazy_list.h"
#include "engine/ui/list_tile.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/share_bar.h"
#include "engine/ui/text.h"
#include "recovery/recovery_texts.h"
#include "widgets/breaking_row.h"
#include "widgets/illustrated_icon/illustrated_icon.h"
#include "widgets/page_layout.h"
#include "workouts/workout_format.h"

#include <QPointer>

namespace veltram {
namespace {

using namespace engine;

TextStyle noteStyle() {
    return textTheme().bodySmall.withColor(colorScheme().onSurfaceVariant);
}

Text* heading(const QString& text) {
    auto* title = new Text(text, textTheme().titleMedium);
    title->markAsHeading();
    return title;
}

// Keeps the answers in the order readiness() gives them. With no answers the result is an empty
// string, which the day card takes as the sign to leave the line out.
QString readinessLine(const RecoveryDay& day) {
    QStringList labels;
    for (const WorkoutReadiness readiness : day.readiness())
        labels.append(label(readiness));
    return labels.isEmpty() ? QString() : "Перед тренировкой · " + labels.join(" / ");
}

// The three formatters from here on share one signature, so that comparison() can print a group's
// range without knowing whether it holds sets, scores or minutes.
QString setsText(qint64 sets) {
    return workoutNumber(double(sets)) + " подх.";
}

QString scoreText(qint64 score) {
    return workoutNumber(double(score)) + " из 5";
}

QString sleepText(qint64 minutes) {
    return sleepLabel(int(minutes));
}

/// A line of the day card: glyph, label and the value at the end in the line's colour.
QWidget* valueLine(Glyph glyph, const QColor& color, const QString& label, const QString& value,
                   const QString& key) {
    // The key names the value text and not the whole row, so a lookup by object name lands on the
    // part that depends on the day.
    auto* shown = new Text(value, textTheme().titleSmall.withColor(color));
    shown->setObjectName(key);
    return new BreakingRow(
        {{new Row({new IllustratedIcon(glyph, 20, color), new Text(label)}, {.spacing = 10}), 1},
         {shown, 0}},
        {.breakAt = 260, .spacing = 12, .stackedSpacing = 2});
}

/// How far a group's mean reaches.
QWidget* meanBar(qreal share) {
    // The share is clamped to 0–1, so a mean above its scale still gives a bar that ends with its
    // track.
    auto* bar =
        new ShareBar(std::clamp(share, 0.0, 1.0), {.track = colorScheme().surfaceContainerHighest,
                                                   .fill = colorScheme().primary,
                                                   .least = 8});
    // Hidden from assistive technology because the mean already stands as text in the row above
    // the bar.
    setAccessibilityHidden(bar);
    return bar;
}

// What one block of comparison() is made from. The unit follows the mean of each group, the format
// prints the range of each group, and the count is read only when there is no split.
struct ComparisonOptions {
    QString title;
    /// "из 5" or "повт.".
    QString unit;
    // Empty when there are no two groups to show; the block then consists of the title and the
    // shortfall text, without bars.
    std::optional<RecoverySplit> split;
    std::function<QString(qint64)> format;
    // Days that have both values of the pair, handed to comparisonShortfall().
    int count = 0;
    QString key;
};

/// Two groups of a split with their means, or why there are none yet.
QWidget* comparison(const ComparisonOptions& options) {
    auto* column = new Column({}, {.spacing = 8});
    column->setObjectName(options.key);
    column->add(new Text(options.title, textTheme().titleSmall));
    if (!options.split) {
        column->add(new Text(comparisonShortfall(options.count), noteStyle()));
        return column;
    }
    const RecoverySplit& split = *options.split;
    // The unit text also picks the scale: with "из 5" a mean is measured against a fixed 5,
    // otherwise against the larger of the two means. Rewording the unit at a call site therefore
    // changes the bars as well.
    const bool score = options.unit == "из 5";
    const double top = std::max(split.lowMean(), split.highMean());
    // The array holds the addresses of the split's lists, so neither list is copied; the split
    // belongs to the options, which outlive the loop.
    const std::pair<const QList<RecoveryPair>*, double> groups[] = {
        {&split.low(), split.lowMean()}, {&split.high(), split.highMean()}};
    for (const auto& [group, mean] : groups) {
        auto* range = new Text(comparisonRange(*group, options.format));
        auto* value = new Text(meanLabel(mean) + ' ' + options.unit,
                               textTheme().titleSmall.withColor(colorScheme().primary));
        // Means of 8 and 10 repetitions fill 0.8 and 1 of the track, while a score of 4 fills 0.8
        // whatever the other group has. The test of top avoids a division by zero when both means
        // are 0.
        const qreal share = score ? mean / 5 : (top > 0 ? mean / top : 0);
        column->add(
            new Column({new BreakingRow({{range, 1}, {value, 0}},
                                        {.breakAt = 220, .spacing = 12, .stackedSpacing = 2}),
                        meanBar(share),
                        new Text("Дней · " + workoutNumber(double(group->size())), noteStyle())},
                       {.spacing = 4}));
    }
    return column;
}

/// A date of the lift over the repetitions done that day.
QWidget* repsTile(QDate date, qint64 reps) {
    auto* tile = new Card(
        new Column({new Text(recoveryDate(date, false), noteStyle()),
                    new Text(workoutNumber(double(reps)), textTheme().titleLarge)},
                   {.spacing = 2, .align = Align::center}),
        insets(12, 8), {.color = colorScheme().surfaceContainerHigh, .radius = 12, .border = {}});
    return tile;
}

} // namespace

QColor sleepColor() {
    return colorScheme().secondary;
}

// A scheme may leave tertiary unset, which shows as an invalid QColor; the secondary colour then
// takes its place, so the line and the strip still get a defined colour.
QColor wellbeingColor() {
    const QColor tertiary = colorScheme().tertiary;
    return tertiary.isValid() ? tertiary : colorScheme().secondary;
}

QColor setsColor() {
    return colorScheme().primary;
}

// Reads the last day once and does not keep the series, so a changed check-in needs a new card.
// The flag for today affects only the heading: without it the heading names the date.
RecoveryDayCard::RecoveryDayCard(std::shared_ptr<const RecoverySeries> series, bool today,
                                 std::function<void()> onEdit) {
    setObjectName("recovery-day");
    const RecoveryDay& day = series->last();
    const std::optional<int> sleep = day.sleep();
    // True when the energy diary has a sleep value that day.sleep() does not yield. The card then
    // says that the sleep is unconfirmed instead of showing a number.
    const bool unconfirmed = !sleep && energySleep(day.energy);
    auto* column = new Column({}, {.spacing = 12});
    column->add(heading(today ? "Как вы сегодня?" : "Отметка за " + recoveryDate(day.date, false)));
    column->add(valueLine(Glyph::moon, sleepColor(), "Сон",
                          unconfirmed ? "Не подтверждён" : sleepLabel(sleep),
                          "recovery-day-sleep"));
    column->add(valueLine(Glyph::heart, wellbeingColor(), "Самочувствие",
                          day.entry ? wellbeingLabel(day.entry->wellbeing()) + " · "
                                          + scoreText(day.entry->wellbeing())
                                    : "—",
                          "recovery-day-score"));
    // Zero sets are shown as a dash, like a missing check-in in the line above.
    column->add(valueLine(Glyph::dumbbell, setsColor(), "Рабочие подходы",
                          day.sets < 1 ? "—" : workoutNumber(double(day.sets)),
                          "recovery-day-sets"));
    if (const QString readiness = readinessLine(day); !readiness.isEmpty())
        column->add(new Text(readiness, noteStyle()));
    // At most one note on sleep follows. Minutes entered in the check-in are credited to it, other
    // confirmed sleep to the energy diary, and a day with no sleep in either gets no note.
    if (unconfirmed)
        column->add(new Text("Подтвердите сон в отметке или завершите день в дневнике энергии.",
                             noteStyle()));
    else if (sleep)
        column->add(new Text(day.entry && day.entry->sleepMinutes() ? "Сон указан вручную"
                                                                    : "Сон из дневника энергии",
                             noteStyle()));
    // Without this button the card offers no way to onEdit. Both variants run the same callback
    // and carry the same object name; whether an entry exists decides just the icon and the
    // wording.
    if (!series->recoveryUnavailable()) {
        auto* edit = day.entry
                         ? new FilledButton(Icons::edit, "Изменить отметку", onEdit)
                         : new FilledButton(Icons::addCircle, "Отметить самочувствие", onEdit);
        edit->setObjectName("recovery-checkin");
        column->add(new Row({edit}));
    }
    add(new SurfaceCard(column));
}

RecoveryComparisons::RecoveryComparisons(std::shared_ptr<const RecoverySeries> series) {
    setObjectName("recovery-comparisons");
    int sleepCount = 0;
    int setsCount = 0;
    // Both comparisons need the well-being score, so a day without a check-in adds to neither
    // count. A day with a check-in and sleep but no previous sets raises the first count alone.
    for (const RecoveryDay& day : series->days()) {
        if (!day.entry)
            continue;
        sleepCount += day.sleep() ? 1 : 0;
        setsCount += day.previousSets ? 1 : 0;
    }
    auto* column = new Column({}, {.spacing = 12});
    column->add(heading("Что совпадает с хорошим самочувствием"));
    column->add(comparison({.title = "Сон в тот же день",
                            .unit = "из 5",
                            .split = series->sleepVsFeeling(),
                            .format = sleepText,
                            .count = sleepCount,
                            .key = "recovery-sleep-feeling"}));
    // The divider, the block and its explanation go together when the workouts are unavailable;
    // the sleep block does not need them.
    if (!series->workoutsUnavailable()) {
        column->add(new Divider);
        column->add(comparison({.title = "Нагрузка накануне",
                                .unit = "из 5",
                                .split = series->setsVsFeeling(),
                                .format = setsText,
                                .count = setsCount,
                                .key = "recovery-sets-feeling"}));
        column->add(new Text("Берём только дни после записанной тренировки. Если за день было "
                             "несколько занятий, складываем рабочие подходы.",
                             noteStyle()));
    }
    column->add(new Divider);
    column->add(new Text("Сравниваем средние значения в двух группах по вашим записям. Для каждой "
                         "группы нужны минимум три разные даты. Совпадение не доказывает причину.",
                         noteStyle()));
    add(new SurfaceCard(column));
}

// The body column is created once and stays in its card; rebuild() replaces only what is inside
// it. The series is kept because later choices read it again.
RecoveryResults::RecoveryResults(std::shared_ptr<const RecoverySeries> series)
    : m_series(std::move(series)) {
    setObjectName("recovery-results");
    m_body = new Column({}, {.spacing = 12});
    add(new SurfaceCard(m_body));
    rebuild();
}

// The choice is kept as a key and looked up on each call. The first lift stands in while nothing
// is chosen or when the key is not in the list, and null means that the series has no lifts. The
// pointer leads into the series, so it must not outlive it.
const MatchedLift* RecoveryResults::shown() const {
    const QList<MatchedLift>& lifts = m_series->lifts();
    if (lifts.isEmpty())
        return nullptr;
    if (m_selected) {
        const auto chosen = std::ranges::find(lifts, *m_selected, &MatchedLift::key);
        if (chosen != lifts.end())
            return &*chosen;
    }
    return &lifts.front();
}

void RecoveryResults::rebuild() {
    m_body->clear();
    m_body->add(heading("Результат при том же весе"));
    const MatchedLift* lift = shown();
    if (!lift) {
        m_body->add(new Text("Для сравнения нужны два занятия в разные дни с одним упражнением и "
                             "одинаковым весом в первом рабочем подходе. Для упражнений с "
                             "собственным весом укажите массу тела.",
                             noteStyle()));
        return;
    }
    // Each pair holds the factor first and the repetitions second: the first is what sleepText,
    // scoreText or setsText prints as a range, the second is what the mean in "повт." is taken
    // from.
    RecoveryPairs bySleep;
    RecoveryPairs byScore;
    RecoveryPairs byLoad;
    for (const RecoveryDay& day : m_series->days()) {
        // Only days with this lift count, and one day can feed up to three lists. With 8
        // repetitions, 450 minutes of sleep, a score of 4 and no previous sets it adds {450, 8}
        // and {4, 8} and leaves byLoad alone.
        const std::optional<qint64> reps = lift->repsOn(day.date);
        if (!reps)
            continue;
        if (const std::optional<int> sleep = day.sleep())
            bySleep.append({*sleep, *reps});
        if (day.entry)
            byScore.append({day.entry->wellbeing(), *reps});
        if (day.previousSets)
            byLoad.append({*day.previousSets, *reps});
    }
    // A single lift leaves nothing to choose, so its name is plain text. Both forms answer to the
    // same object name.
    if (m_series->lifts().size() == 1) {
        auto* name = new Text(lift->label(), textTheme().titleSmall);
        name->setObjectName("recovery-lift");
        m_body->add(name);
    } else {
        auto* choice =
            new OutlinedButton(Icons::arrowDown, lift->label(), [this] { spawn(choose()); });
        choice->setObjectName("recovery-lift");
        m_body->add(new Row({choice}));
    }
    m_body->add(new Text("Повторы в первом рабочем подходе за день", noteStyle()));
    auto* tiles = new Wrap({}, {.spacing = 8});
    tiles->setObjectName("recovery-reps");
    const qsizetype dates = lift->reps.size();
    // Takes the last four entries, with the lower bound held at 0: 6 dates give indexes 2 to 5, 3
    // dates give 0 to 2. Calling them the latest relies on the list being in date order.
    for (qsizetype i = std::max<qsizetype>(0, dates - 4); i < dates; ++i)
        tiles->add(repsTile(lift->reps[i].first, lift->reps[i].second));
    m_body->add(tiles);
    if (dates > 4)
        m_body->add(
            new Text("Показаны 4 последние даты из " + workoutNumber(double(dates)), noteStyle()));
    m_body->add(new Divider);
    // Here the split is computed on the spot from the lift's own pairs, and the count is the size
    // of that same list, so the shortfall text and the split speak of the same days.
    const auto compareBy = [this](const char* title, const RecoveryPairs& pairs,
                                  std::function<QString(qint64)> format, const char* key) {
        m_body->add(comparison({.title = title,
                                .unit = "повт.",
                                .split = RecoverySplit::compare(pairs),
                                .format = std::move(format),
                                .count = int(pairs.size()),
                                .key = key}));
    };
    compareBy("Сон и повторы", bySleep, sleepText, "recovery-reps-sleep");
    m_body->add(new Divider);
    compareBy("Самочувствие и повторы", byScore, scoreText, "recovery-reps-score");
    m_body->add(new Divider);
    compareBy("Вчерашняя нагрузка и повторы", byLoad, setsText, "recovery-reps-load");
    m_body->add(new Text("Учитываем один и тот же способ записи веса. На повторы могут влиять "
                         "техника, темп и цель тренировки.",
                         noteStyle()));
}

// Waits for the sheet and then rebuilds the body around the chosen lift. A sheet closed without a
// choice leaves the selection and the body as they were.
Task<> RecoveryResults::choose() {
    const MatchedLift* current = shown();
    if (!current)
        co_return;
    // The sheet makes rows while it is open, so its functions capture this shared pointer and a
    // copy of the key, not the card or the pointer from shown(). The captured series keeps the
    // list they index alive.
    const std::shared_ptr<const RecoverySeries> series = m_series;
    const LiftKey shownKey = current->key;
    const TypedRoute<LiftKey> sheet = showBottomSheet<LiftKey>(
        this,
        [series, shownKey](const TypedRoute<LiftKey>& route) -> QWidget* {
            // Years of workouts name many lifts: only the rows near the view are made.
            const QList<MatchedLift>& lifts = series->lifts();
            const auto label = [series](int index) { return series->lifts()[index].label(); };
            auto* list = new LazyList(
                {.count = int(lifts.size()),
                 .row = [series, shownKey, route](int index) -> QWidget* {
                     const MatchedLift& lift = series->lifts()[index];
                     return new ListTile(
                         {.title = lift.label(),
                          .subtitle = "Дней · " + workoutNumber(double(lift.reps.size())),
                          .onTap = route.closing(lift.key),
                          .selected = lift.key == shownKey});
                 },
                 .key = label,
                 .name = label},
                {.estimatedHeight = 64});
            list->setObjectName("recovery-lifts");
            return new ScrollView(new Column({list}, {.padding = insets(0, 8)}));
        },
        {.dragHandle = true});
    const std::optional<LiftKey> chosen = co_await guarded(this, sheet.result());
    if (!chosen)
        co_return;
    m_selected = *chosen;
    rebuild();
}

} // namespace veltram

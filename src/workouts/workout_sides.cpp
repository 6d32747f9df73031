/*
 * Sums left and right repetitions per local day over a 30-day window and shows them in a card that
 * opens a day-by-day sheet. The sums are worked out once, when the card is built, and the sheet
 * reads the same shared result. The draft is counted before the history, and session ids keep a
 * workout from being counted twice. The warning about a missing or skipped side is separate from
 * the sums: it looks only at the current exercise and is shown only with a draft.
 */
#include "workouts/workout_sides.h"

#include "data/calendar_dates.h"
#include "engine/ui/accessibility.h"
#include "engine/ui/bottom_sheet.h"
#include "engine/ui/card.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/share_bar.h"
#include "engine/ui/tappable.h"
#include "engine/ui/text.h"
#include "engine/ui/text_scaler.h"
#include "widgets/illustrated_icon/illustrated_icon.h"
#include "workouts/workout_format.h"

#include <QPointer>

#include <map>
#include <set>

namespace veltram {

using namespace engine;

namespace {

// This asks whether a side is recorded, not whether it is above zero: a side entered as 0 still
// makes a set recorded per side.
bool recordsSides(const WorkoutSet& set) {
    return set.leftReps() || set.rightReps();
}

/// A fixed width between limits, scaled by the text.
int scaledWidth(int base, int most) {
    // With base 64 and most 100, a text factor of 1.5 gives 96, a factor of 2 stops at 100 and a
    // factor below 1 stays at 64.
    return std::clamp(int(base * textScaler().factor()), base, most);
}

QWidget* barRow(const QString& side, qint64 reps, qint64 scale, const QColor& color) {
    auto* name = new Text(side, textTheme().bodySmall);
    name->setFixedWidth(scaledWidth(64, 100));
    auto* number =
        new Text(QString::number(reps), textTheme().bodySmall, {.alignment = Qt::AlignRight});
    number->setFixedWidth(scaledWidth(46, 80));
    // One bar of the history: the share of the scale, drawn with rounded ends.
    const qreal share = scale > 0 ? qreal(reps) / qreal(scale) : 0;
    // The share is 0 when the scale is 0, which avoids a division by zero, and is capped at 1 so
    // that a value above the scale cannot overfill the bar.
    auto* bar = new ShareBar(std::min(share, 1.0),
                             {.track = withOpacity(color, 0.16), .fill = color, .least = 8});
    // The bar repeats what the side's name and the number beside it already say as text.
    setAccessibilityHidden(bar);
    return new Row({name, expanded(bar), gap(8), number});
}

} // namespace

WorkoutSides::WorkoutSides(Instant now, const std::optional<WorkoutSession>& draft,
                           const WorkoutExercise& exercise, const QList<WorkoutSession>& history) {
    // The window runs from local midnight 29 days ago up to, but not including, the next local
    // midnight. On 30 June it covers 1 June 00:00 to 1 July 00:00. Going by calendar dates keeps
    // the limits at midnight when the clocks change.
    const QDate today = now.localDate();
    const Instant from = Instant::fromLocal(today.addDays(-29), QTime(0, 0));
    const Instant until = Instant::fromLocal(today.addDays(1), QTime(0, 0));
    const QString key = exercise.key();
    std::set<QString> counted;
    std::map<QDate, Totals> days;
    const auto count = [&](const WorkoutSession& session) {
        if (session.startedAt() < from || session.startedAt() >= until)
            return;
        if (!counted.insert(session.id()).second)
            return;
        // This makes an entry for the day even if no set ends up counted; such days are dropped at
        // the end.
        Totals& day = days[session.startedAt().localDate()];
        for (const WorkoutExercise& entry : session.exercises()) {
            if (entry.key() != key)
                continue;
            for (const WorkoutSet& set : entry.workingSets()) {
                if (!recordsSides(set))
                    continue;
                // The day and the whole window grow in the same step, so they cannot drift apart.
                // A side that is absent adds 0, yet the set is still counted.
                for (Totals* totals : {&day, &m_totals}) {
                    totals->left = addReps(totals->left, set.leftReps().value_or(0));
                    totals->right = addReps(totals->right, set.rightReps().value_or(0));
                    ++totals->sets;
                }
            }
        }
    };
    // The draft needs no finish time to count, unlike the history entries below.
    if (draft)
        count(*draft);
    for (const WorkoutSession& session : history) {
        const auto finished = session.finishedAt();
        // The order matters: the finish time is read only after the test that there is one. The
        // comparison with now applies only with a draft; without one, the window still limits the
        // start.
        if ((draft && session.id() == draft->id()) || !finished || *finished < session.startedAt()
            || (draft && *finished > now))
            continue;
        count(session);
    }
    // The map is ordered by date, which gives the oldest day first.
    for (const auto& [day, totals] : days) {
        if (totals.sets > 0)
            m_days.emplace_back(day, totals);
    }
}

std::optional<QString> missingSideWarning(const WorkoutExercise& exercise) {
    const auto& sets = exercise.sets();
    // Warm-ups are skipped but keep their place in the numbering, so the number matches the set's
    // position in the exercise.
    for (qsizetype i = 0; i < sets.size(); ++i) {
        const WorkoutSet& set = sets[i];
        if (!recordsSides(set) || set.warmup())
            continue;
        const QString number = "Подход " + QString::number(i + 1) + " · ";
        // A side left empty and a side entered as 0 are worded differently. Left 10 with no right
        // says the right one is not recorded; left 0 with right 10 says the left one was skipped.
        if (set.missingSide())
            return number + (set.leftReps() ? "правая" : "левая") + " сторона не записана";
        // Both sides are read without a test here, which relies on the branch above having
        // returned for a set with only one of them. If both are 0, the left one is named.
        if (*set.leftReps() == 0 || *set.rightReps() == 0)
            return number + (*set.leftReps() == 0 ? "левая" : "правая") + " сторона пропущена";
    }
    return std::nullopt;
}

WorkoutSidesCard::WorkoutSidesCard(const WorkoutExercise& exercise,
                                   const QList<WorkoutSession>& history, Instant now,
                                   const std::optional<WorkoutSession>& draft)
    : Column({}, {.spacing = 6}), m_exercise(exercise),
      m_sides(std::make_shared<WorkoutSides>(now, draft, exercise, history)) {
    setObjectName("workoutSides");
    const auto warning = draft ? missingSideWarning(exercise) : std::nullopt;
    // With neither days nor a warning the card hides itself and stays without children.
    if (m_sides->days().empty() && !warning) {
        setVisible(false);
        return;
    }
    if (warning) {
        auto* line = new Text(*warning, textTheme().bodyMedium.withColor(colorScheme().primary));
        line->setObjectName("sideWarning");
        add(line);
    }
    // A warning can stand alone, without the button, when no day in the window has counted sets.
    if (m_sides->days().empty())
        return;
    const WorkoutSides::Totals& totals = m_sides->totals();
    auto* mark = new IllustratedIcon(Glyph::chart, 20, colorScheme().primary);
    mark->setAccessibleName("Динамика по дням");
    auto* content = new Row(
        {expanded(new Column({new Text("Повторы за 30 дней", textTheme().labelSmall.withColor(
                                                                 colorScheme().onSurfaceVariant)),
                              new Text("Левая " + QString::number(totals.left) + " · Правая "
                                       + QString::number(totals.right))})),
         mark},
        {.spacing = 8, .padding = insets(12, 8)});
    auto* open = new Tappable([this] { openHistory(); }, content);
    open->setObjectName("open-side-history");
    open->setAccessibleName("Повторы за 30 дней");
    open->setSurface({.color = colorScheme().surfaceContainerHigh, .radius = 12});
    open->setInk(Ink::of(colorScheme().onSurface));
    add(open);
}

void WorkoutSidesCard::openHistory() {
    // The sheet's builder captures the shared sums and the name by value instead of the card, so
    // its content does not depend on the card still being there.
    const std::shared_ptr<const WorkoutSides> sides = m_sides;
    const QString name = m_exercise.displayName();
    QWidget* window = this->window();
    const qreal height = window ? window->height() : 800;
    (void)height;
    showBottomSheet(
        this,
        [sides, name](QWidget*) {
            // One scale serves both sides and all days, so bars can be compared across the sheet.
            // If the largest value is 120, a side with 60 fills half of its bar.
            qint64 scale = 0;
            for (const auto& [day, totals] : sides->days())
                scale = std::max({scale, totals.left, totals.right});
            auto* column = new Column({}, {.spacing = 8, .padding = insets(24, 8)});
            column->setObjectName("sideHistory");
            auto* title = new Text("Повторы за 30 дней", textTheme().titleLarge);
            title->markAsHeading();
            column->add(title);
            column->add(new Text(name, textTheme().titleSmall));
            column->add(new Text("Здесь собраны выполненные рабочие подходы с раздельной "
                                 "записью. Сравнивайте дни с похожим весом и числом подходов."));
            const auto& days = sides->days();
            // The days are stored oldest first, so walking backwards puts the newest at the top.
            for (auto day = days.rbegin(); day != days.rend(); ++day) {
                const WorkoutSides::Totals& totals = day->second;
                column->add(new Divider);
                column->add(new Text(workoutDate(localMidnight(day->first), false) + " · подходов "
                                         + QString::number(totals.sets),
                                     textTheme().titleSmall));
                column->add(barRow("Левая", totals.left, scale, colorScheme().primary));
                column->add(barRow("Правая", totals.right, scale, colorScheme().secondary));
                // Left 40 and right 36 read "Слева на 4 повт больше"; equal sums keep this text.
                QString verdict = "Поровну";
                if (totals.left != totals.right)
                    verdict = QString(totals.left > totals.right ? "Слева" : "Справа") + " на "
                              + QString::number(std::abs(totals.left - totals.right))
                              + " повт больше";
                auto* line = new Text(verdict, textTheme().bodySmall);
                line->setObjectName("sideVerdict");
                column->add(line);
            }
            return column;
        },
        {.maxWidth = 520, .maxHeightFactor = 0.85});
}

} // namespace veltram

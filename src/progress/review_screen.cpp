/*
 * Draws a finished `WorkoutReview` in two places: a summary tile, and a page with an effort card,
 * filter chips, an optional search field and a lazy list of exercise cards. The counts and
 * judgements come ready from the review; the code here chooses colours, words and which exercises
 * to show. A chip or the search field stores its choice in the screen and calls `refill()`, which
 * filters and sorts through `workoutReviewShown()` and gives the list a new model. The rows point
 * into the screen's own copy of the review, so that copy must stay as it is while the page lives.
 * `showWorkoutReview()` pushes the page and turns a tapped card into the result.
 */
#include "progress/review_screen.h"

#include "engine/ui/accessibility.h"
#include "engine/ui/alert_dialog.h"
#include "engine/ui/buttons.h"
#include "engine/ui/chip.h"
#include "engine/ui/dialog_route.h"
#include "engine/ui/navigator.h"
#include "engine/ui/page_route.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/tappable.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "scopes/privacy.h"
#include "widgets/illustrated_icon/illustrated_icon.h"
#include "widgets/page_layout.h"
#include "workouts/workout_exercise_guide.h"
#include "workouts/workout_format.h"

#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>

namespace veltram {

using namespace engine;

namespace {

QColor recoveryColor() {
    return colorScheme().primary;
}

// Where the theme has no valid tertiary colour the secondary one stands in, and growth then looks
// the same as `neutralColor()`.
QColor growthColor() {
    const QColor tertiary = colorScheme().tertiary;
    return tertiary.isValid() ? tertiary : colorScheme().secondary;
}

QColor neutralColor() {
    return colorScheme().secondary;
}

// The order settles mixed signs: an exercise that went up but also has `lowReserve()` takes the
// recovery colour, because that test comes first.
QColor statusColor(const ExerciseReview& review) {
    if (review.repeatedDecline() || review.lowReserve())
        return recoveryColor();
    if (review.direction() == ExerciseDirection::up || review.moreReserve())
        return growthColor();
    return neutralColor();
}

/// Lower case with "ё" as "е", trimmed: how titles and the search are compared.
QString folded(const QString& text) {
    // Lower-casing comes first, so that the one replacement covers the capital "Ё" as well.
    return text.toLower().replace(u'ё', u'е').trimmed();
}

/// The small signs of the tile's counters: a rising line, a level one and a charging battery.
class TrendSign : public QWidget {
public:
    enum class Kind { up, flat, battery };

    TrendSign(Kind kind, QColor color) : m_kind(kind), m_color(std::move(color)) {
        // The paths in `paintEvent()` are written in the coordinates of this 18 by 18 square, so
        // the size and the points change together.
        setFixedSize(18, 18);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(m_color, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath path;
        switch (m_kind) {
        case Kind::up:
            path.moveTo(2, 14);
            path.lineTo(7, 9);
            path.lineTo(10, 12);
            path.lineTo(16, 5);
            // A second stroke: the arrow head, whose corner meets the end of the line at (16, 5).
            path.moveTo(11.5, 5);
            path.lineTo(16, 5);
            path.lineTo(16, 9.5);
            break;
        case Kind::flat:
            path.moveTo(2, 9);
            path.lineTo(16, 9);
            path.moveTo(12.5, 5.5);
            path.lineTo(16, 9);
            path.lineTo(12.5, 12.5);
            break;
        // The body, then the cap as a short stroke above it, then the bolt inside; each `moveTo`
        // lifts the pen so that the three do not join.
        case Kind::battery:
            path.addRoundedRect(QRectF(5, 3.5, 8, 13), 1.5, 1.5);
            path.moveTo(7.5, 2);
            path.lineTo(10.5, 2);
            path.moveTo(9.8, 6);
            path.lineTo(7.6, 10);
            path.lineTo(10.4, 10);
            path.lineTo(8.2, 14);
            break;
        }
        painter.drawPath(path);
    }

private:
    Kind m_kind;
    QColor m_color;
};

/// Three parts in proportion to their counts, rounded at the ends; empty parts are left out.
class ReserveBar : public QWidget {
public:
    explicit ReserveBar(std::vector<std::pair<int, QColor>> parts) : m_parts(std::move(parts)) {
        setFixedHeight(9);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // A screen reader loses nothing by this: the legend in `effortSummary()` gives the same
        // counts as text.
        setAccessibilityHidden(this);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        int total = 0;
        for (const auto& part : m_parts)
            total += part.first;
        // With all counts at zero there is nothing to share out, and `total` must not become a
        // divisor below.
        if (total <= 0)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The clip alone rounds the bar's two ends; the parts themselves are plain rectangles that
        // meet without a gap.
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), 4.5, 4.5);
        painter.setClipPath(clip);
        qreal x = 0;
        for (const auto& [count, color] : m_parts) {
            if (count <= 0)
                continue;
            // Counts of 3, 5 and 2 in a bar 200 wide give parts of 60, 100 and 40. `qreal` stands
            // first in the product, so no fraction is lost to integer division.
            const qreal part = qreal(this->width()) * count / total;
            painter.fillRect(QRectF(x, 0, part, height()), color);
            x += part;
        }
    }

private:
    std::vector<std::pair<int, QColor>> m_parts;
};

TextStyle coloured(TextStyle style, const QColor& color) {
    return style.withColor(color);
}

// Builds the seven-day card. The subtractions below rely on the counts being nested: low-reserve
// sets are among the rated ones, and those among the working sets.
QWidget* effortSummary(const WorkoutReview& review) {
    const int workouts = review.workoutCount();
    const int sets = review.workingSetCount();
    const int rated = review.ratedSets();
    const int low = review.lowReserveSets();
    const int marks = review.readinessMarks();
    const int tired = review.tiredWorkouts();
    auto* column = new Column({}, {.spacing = 8});
    column->setObjectName("effortSummary");
    column->add(new Text("Нагрузка за 7 дней", textTheme().titleMedium));
    column->add(new Text("Тренировок · " + QString::number(workouts) + "     Рабочих подходов · "
                         + QString::number(sets)));
    const QColor outline = colorScheme().outline;
    // Without a single rating the bar would be one outline-coloured strip, so a text takes its
    // place: how to rate a set when there are working sets, or that there were none.
    if (rated > 0) {
        // With 10 sets, 7 of them rated and 3 of those low, the parts are 3, 4 and 3, which add up
        // to the 10 sets again.
        auto* bar = new ReserveBar(
            {{low, recoveryColor()}, {rated - low, growthColor()}, {sets - rated, outline}});
        bar->setObjectName("reserveBar");
        column->add(bar);
        auto* legend = new Wrap({}, {.spacing = 16, .runSpacing = 4});
        legend->add(new Text("Запас 0–1 · " + QString::number(low),
                             coloured(textTheme().labelMedium, recoveryColor())));
        legend->add(new Text("Запас 2+ · " + QString::number(rated - low),
                             coloured(textTheme().labelMedium, growthColor())));
        // Left out when each working set has a rating, as the bar then leaves out its empty third
        // part.
        if (sets > rated)
            legend->add(
                new Text("Без оценки · " + QString::number(sets - rated),
                         coloured(textTheme().labelMedium, colorScheme().onSurfaceVariant)));
        column->add(legend);
    } else
        column->add(new Text(sets > 0 ? "После подхода нажмите «Усилие» и отметьте, сколько "
                                        "повторов оставалось в запасе."
                                      : "За эти дни нет рабочих подходов"));
    // The share is taken out of the readiness marks given, not out of `workouts`.
    if (marks > 0) {
        column->add(new Text("Усталость до занятия · " + QString::number(tired) + " из "
                             + QString::number(marks) + " отметок"));
        // One tired mark is only counted; the advice begins with the second.
        if (tired > 1)
            column->add(new Text("Усталость отмечалась несколько раз. Сверьте самочувствие с "
                                 "результатами и обсудите объём занятий с тренером."));
    }
    if (review.recoveryCount() > 0) {
        auto* divider = new QWidget;
        divider->setFixedHeight(1);
        // A plain `QWidget` fills itself with its palette's window colour only when told to, so
        // the line needs both this flag and the palette below.
        divider->setAutoFillBackground(true);
        QPalette palette = divider->palette();
        palette.setColor(QPalette::Window, colorScheme().outlineVariant);
        divider->setPalette(palette);
        column->add(divider);
        column->add(new Text("Проверьте восстановление",
                             coloured(textTheme().titleSmall, recoveryColor())));
        column->add(new Text("Откройте фильтр «Восстановление». При усталости рассмотрите "
                             "меньший объём на сегодня."));
    }
    return new SurfaceCard(column);
}

// Makes one card when the list asks for a row. The status colour marks the icon and the label
// alike, and a tap gives the exercise's key to `onChosen`.
QWidget* movementCard(const ExerciseReview& review, const std::function<void(QString)>& onChosen) {
    const QColor status = statusColor(review);
    const WorkoutExercise& exercise = review.history().exercise;
    auto* column = new Column({}, {.spacing = 6, .padding = insets(16, 12)});
    auto* title = new Row({}, {.spacing = 8});
    title->add(expanded(new Text(workoutExerciseTitle(exercise), textTheme().titleMedium)));
    title->add(new IllustratedIcon(Glyph::chart, 22, status));
    column->add(title);
    column->add(new Text(review.label(), coloured(textTheme().labelLarge, status)));
    const QList<ExercisePerformance>& performances = review.history().performances;
    // Starts at the third performance from the end: 5 of them start at index 2. With 2 the
    // difference is -1, which the signed `qsizetype` can hold and `max` lifts to 0.
    const qsizetype from = std::max<qsizetype>(0, performances.size() - 3);
    for (qsizetype index = from; index < performances.size(); ++index) {
        const ExercisePerformance& performance = performances[index];
        // `first()` needs a set to be there, so a performance without sets must not reach this
        // card.
        const WorkoutSet& first = performance.sets.first();
        QString line =
            workoutDate(performance.session.startedAt(), false) + "   " + review.result(first);
        // Asks whether a rating exists, not whether it is above zero, so a reserve of 0 is still
        // written out.
        if (first.rir())
            line += "   ·   RIR " + QString::number(*first.rir());
        // The performances run from the oldest to the newest, so the last line is the current one
        // and stands out in bold.
        const bool latest = index == performances.size() - 1;
        column->add(new Text(
            line, latest ? textTheme().bodyMedium.withWeight(QFont::DemiBold)
                         : coloured(textTheme().bodyMedium, colorScheme().onSurfaceVariant)));
    }
    auto* divider = new QWidget;
    divider->setFixedHeight(1);
    divider->setAutoFillBackground(true);
    QPalette palette = divider->palette();
    palette.setColor(QPalette::Window, colorScheme().outlineVariant);
    divider->setPalette(palette);
    column->add(divider);
    column->add(new Text(review.advice()));
    const QString key = exercise.key();
    // The callback and the key are captured by value: `onChosen` and `review` are references, and
    // the tap comes after this function has returned.
    auto* card = new Tappable([onChosen, key] { onChosen(key); }, column);
    card->setSurface({.color = colorScheme().surfaceContainerLow,
                      .radius = 12,
                      .border = {colorScheme().outlineVariant}});
    card->setInk(Ink::of(colorScheme().primary));
    card->setObjectName("movement_" + key);
    // `refill()` builds the same words for the list's `name`; change the two together.
    card->setAccessibleName(workoutExerciseTitle(exercise) + ", " + review.label());
    return card;
}

// Shows the help and waits until it is closed. The answer is dropped, so it makes no difference
// how the dialog was left. The text puts the review's rules into words by hand, and a change of
// those rules has to be repeated here.
Task<> readingHelp(const QWidget* context) {
    const auto dialog = showDialog<bool>(context, [](const TypedRoute<bool>& route) {
        auto* text = new Text(
            "За 28 дней берём первый выполненный рабочий подход упражнения из каждого занятия. "
            "Разминка не учитывается. Для гантелей показан вес одной, для собственного веса нужна "
            "записанная масса тела.\n\n"
            "Рост — больше вес или повторы при сохранении или улучшении второго показателя. При "
            "встречном изменении сравнение пропускаем.\n\n"
            "Без роста — одинаковый первый подход в трёх последних занятиях в разные дни. Это "
            "может быть запланировано. При увеличении запаса отмечаем, что подход стал легче.\n\n"
            "Восстановление — два снижения подряд либо два занятия с запасом 0–1 без роста "
            "результата. Это повод оценить самочувствие. Сон, технику и цель занятия дневник не "
            "знает.\n\n"
            "Пороги выбраны для подсказок в дневнике. По ним нельзя определить "
            "перетренированность.");
        auto* done = new FilledButton("Понятно", route.closing(true));
        done->setObjectName("dialogConfirm");
        return new AlertDialog(
            {.title = "Как читать разбор", .content = new ScrollView(text), .actions = {done}});
    });
    co_await dialog.result();
}

// The label also ends the chip's object name in `refill()`, so a new wording renames the chip for
// whoever looks it up.
const char* filterLabel(WorkoutReviewFilter filter) {
    switch (filter) {
    case WorkoutReviewFilter::all:
        return "Все";
    case WorkoutReviewFilter::progress:
        return "Прогресс";
    case WorkoutReviewFilter::flat:
        return "Без роста";
    case WorkoutReviewFilter::recovery:
        return "Восстановление";
    }
    // The switch has no `default`, which lets the compiler warn when a new filter gets no label.
    // Reaching this point is undefined behaviour.
    Q_UNREACHABLE();
}

// The chips appear in this order, and a new filter gets a chip only once it is listed here.
constexpr std::array filters = {WorkoutReviewFilter::all, WorkoutReviewFilter::progress,
                                WorkoutReviewFilter::flat, WorkoutReviewFilter::recovery};

} // namespace

QWidget* workoutReviewTile(const WorkoutReview& review, std::function<void()> onTap) {
    // Read before `onTap` is moved into the tile below, since a moved-from function can no longer
    // be asked whether it was set.
    const bool enabled = bool(onTap);
    // Without a tap, as while the journal asks something, its border and arrow step back with the
    // tools beside it; the texts of the theme do so by themselves.
    const ColorScheme& colors = colorScheme();
    auto* column = new Column({}, {.spacing = 6, .padding = insets(16, 12)});
    auto* heading = new Row({}, {.spacing = 8});
    heading->add(expanded(new Text("Разбор упражнений", textTheme().titleMedium)));
    auto* chevron = new Icon(Icons::chevronRight, 20,
                             enabled ? std::nullopt : std::optional(colors.disabledContent()));
    chevron->setObjectName("reviewChevron");
    heading->add(chevron);
    column->add(heading);
    column->add(new Text("28 дней · по первым рабочим подходам",
                         coloured(textTheme().bodySmall, colorScheme().onSurfaceVariant)));
    // A change needs something earlier to compare with. When no exercise has that, one hint takes
    // the place of the three counters.
    const bool anyPrior = std::ranges::any_of(review.reviews(), [](const ExerciseReview& exercise) {
        return exercise.prior().has_value();
    });
    if (!anyPrior)
        column->add(new Text("Повторите упражнение в другой тренировке, чтобы увидеть изменения"));
    else {
        auto* counters = new Wrap({}, {.spacing = 16, .runSpacing = 6});
        // The sign and its text go in as one row, so that the wrap moves a counter to the next
        // line whole. All three counters stay in place at zero too.
        const auto counter = [&](TrendSign::Kind kind, const QString& label, int count,
                                 const QColor& color) {
            auto* row = new Row({}, {.spacing = 4});
            row->add(new TrendSign(kind, color));
            row->add(new Text(label + " · " + QString::number(count),
                              coloured(textTheme().labelLarge, color)));
            counters->add(row);
        };
        counter(TrendSign::Kind::up, "Рост", review.growthCount(), growthColor());
        counter(TrendSign::Kind::flat, "Без роста", review.flatCount(), neutralColor());
        counter(TrendSign::Kind::battery, "Восстановление", review.recoveryCount(),
                recoveryColor());
        column->add(counters);
    }
    auto* tile = new Tappable(enabled ? Action(std::move(onTap)) : Action(), column);
    tile->setSurface({.radius = 12, .border = {enabled ? colors.outline : colors.outlineVariant}});
    tile->setInk(Ink::of(colorScheme().primary));
    tile->setObjectName("reviewTile");
    tile->setAccessibleName("Разбор упражнений");
    tile->setEnabled(enabled);
    return tile;
}

// Both conditions must hold: the filter is tested first, and the search then narrows what it left.
bool workoutReviewMatches(const ExerciseReview& review, WorkoutReviewFilter filter,
                          const QString& search) {
    switch (filter) {
    case WorkoutReviewFilter::all:
        break;
    // Asks for the direction alone. An exercise that only has `moreReserve()` takes the growth
    // colour from `statusColor()` but is not listed under this filter.
    case WorkoutReviewFilter::progress:
        if (review.direction() != ExerciseDirection::up)
            return false;
        break;
    case WorkoutReviewFilter::flat:
        if (!review.flat())
            return false;
        break;
    // The same two tests as the first branch of `statusColor()`, so this filter lists the
    // exercises marked in the recovery colour. Keep the two in step.
    case WorkoutReviewFilter::recovery:
        if (!review.repeatedDecline() && !review.lowReserve())
            return false;
        break;
    }
    // Without a search every title matches; its title is then not worked out.
    const QString wanted = folded(search);
    // A part of the title is enough: the search " ЖИМ ЛЁ" becomes "жим ле" and is found in "Жим
    // лёжа", folded to "жим лежа".
    return wanted.isEmpty()
           || folded(workoutExerciseTitle(review.history().exercise)).contains(wanted);
}

// The result points into `review` and copies nothing, so the caller must keep that review alive
// and unchanged for as long as it uses the list.
QList<const ExerciseReview*> workoutReviewShown(const WorkoutReview& review,
                                                WorkoutReviewFilter filter, const QString& search) {
    QList<const ExerciseReview*> shown;
    for (const ExerciseReview& exercise : review.reviews())
        if (workoutReviewMatches(exercise, filter, search))
            shown.append(&exercise);
    // The sort is stable, so exercises last done in the same workout, which share a start time,
    // keep the review's order. `last()` needs each history to hold a performance.
    std::ranges::stable_sort(shown, [](const ExerciseReview* a, const ExerciseReview* b) {
        return a->history().performances.last().session.startedAt()
               > b->history().performances.last().session.startedAt();
    });
    return shown;
}

// Builds the parts that stay for the page's whole life. The chips, the empty note and the cards
// are only placed here; the `refill()` at the end fills them and needs all three to exist.
WorkoutReviewScreen::WorkoutReviewScreen(WorkoutReview review,
                                         std::function<void(QString key)> onChosen,
                                         std::function<void()> onBack)
    : m_review(std::move(review)), m_onChosen(std::move(onChosen)) {
    setObjectName("workoutReview");
    auto* back = new IconButton(Icons::arrowBack, "Назад", [onBack] {
        if (onBack)
            onBack();
    });
    back->setObjectName("pageBack");
    auto* help =
        new IconButton(Icons::info, "Как читать разбор", [this] { spawn(readingHelp(this)); });
    help->setObjectName("reviewHelp");
    add(new SensitiveAppBar({.leading = back, .title = "Разбор упражнений", .actions = {help}}));

    auto* body = new Column({}, {.spacing = 12, .padding = insets(16, 12)});
    // Built once: the filter and the search choose among the exercises and do not affect this
    // summary.
    body->add(effortSummary(m_review));
    body->add(new Text("Динамика за 28 дней", textTheme().titleMedium));
    body->add(new Text("Первый рабочий подход каждого занятия. Нажмите на упражнение, чтобы "
                       "открыть график.",
                       coloured(textTheme().bodyMedium, colorScheme().onSurfaceVariant)));
    // Up to four exercises are found at a glance. Without the field `m_clear` stays null, which
    // `setSearch()` allows for.
    if (m_review.reviews().size() > 4) {
        auto* field =
            new TextField({.placeholder = "Найти упражнение",
                           .prefixIcon = Icons::search,
                           .onChanged = [this](const QString& text) { setSearch(text); }});
        field->setObjectName("reviewSearch");
        field->editor()->setPlaceholderText("Найти упражнение");
        // Becomes null if the field is destroyed before the button, so a click cannot reach a dead
        // widget.
        const QPointer<TextField> input(field);
        auto* clear = new IconButton(Icons::close, "Очистить", [this, input] {
            if (input)
                input->setText({});
            // Resets the search directly, so that clearing does not depend on `setText()`
            // reporting a change.
            setSearch({});
        });
        clear->setObjectName("reviewSearchClear");
        clear->hide();
        m_clear = clear;
        body->add(new Row({expanded(field), clear}, {.spacing = 4}));
    }
    m_chips = new Column;
    body->add(m_chips);
    m_none = new Text(QString());
    m_none->setObjectName("reviewEmpty");
    body->add(m_none);
    // Only the cards near the view are made: a page of dozens of exercises shows its first at
    // once.
    m_cards = new LazyList({}, {.spacing = 12, .estimatedHeight = 180});
    m_cards->setObjectName("reviewCards");
    m_cards->setAccessibleName("Упражнения");
    body->add(m_cards);
    add(expanded(new PageLayout(body, 820, Qt::AlignHCenter)));
    refill();
}

void WorkoutReviewScreen::setFilter(WorkoutReviewFilter filter) {
    m_filter = filter;
    refill();
}

// Only the stored search and the clear button change here. A call from elsewhere filters the cards
// but leaves the text in the field as it was.
void WorkoutReviewScreen::setSearch(const QString& text) {
    m_search = text;
    if (m_clear)
        m_clear->setVisible(!text.isEmpty());
    refill();
}

// The one place that brings the chips, the note and the cards in line with `m_filter` and
// `m_search`. The chips are made anew so that the selected mark moves.
void WorkoutReviewScreen::refill() {
    m_chips->clear();
    auto* chips = new Wrap({}, {.spacing = 8, .runSpacing = 8});
    for (const WorkoutReviewFilter filter : filters) {
        auto* chip = new Chip({.label = filterLabel(filter),
                               .onTap = [this, filter] { setFilter(filter); },
                               .selected = filter == m_filter,
                               .showCheckmark = false});
        chip->setObjectName(QString("filter_") + filterLabel(filter));
        chips->add(chip);
    }
    m_chips->add(chips);

    // Assigned before the model is set: the model's callbacks index into `m_shown` when they are
    // called, and its count must match this list.
    m_shown = workoutReviewShown(m_review, m_filter, m_search);
    // A search text decides the wording even when a filter is set as well.
    m_none->setText(m_search.isEmpty() ? "Пока нет упражнений с такой динамикой"
                                       : "По этому запросу упражнений нет");
    m_none->setVisible(m_shown.isEmpty());
    // A row is known by its exercise's key and not by its index, because the index changes with
    // the filter and the search.
    m_cards->setModel(
        {.count = int(m_shown.size()),
         .row = [this](int index) { return movementCard(*m_shown[index], m_onChosen); },
         .key = [this](int index) { return m_shown[index]->history().exercise.key(); },
         .name =
             [this](int index) {
                 const ExerciseReview& review = *m_shown[index];
                 return workoutExerciseTitle(review.history().exercise) + ", " + review.label();
             }});
    // The list and the note `m_none` take turns: exactly one of them is shown.
    m_cards->setVisible(!m_shown.isEmpty());
}

// Without a navigator above `context` there is nowhere to push the page, and the answer is none,
// as when the page is left by its back button.
Task<std::optional<QString>> showWorkoutReview(const QWidget* context, WorkoutReview review) {
    Navigator* navigator = Navigator::of(context);
    if (!navigator)
        co_return std::nullopt;
    const auto page = navigator->push<QString>(
        [review](const TypedRoute<QString>& route) {
            // The builder holds its own copy of the review and gives the page another, so nothing
            // refers back to the caller's. A card closes the route with its key, the back button
            // without a value.
            return new WorkoutReviewScreen(
                review, [route](QString key) { route.close(std::move(key)); },
                [route] {
                    if (route.get())
                        route->close();
                });
        },
        [](WidgetBuilder content) {
            return std::make_unique<PageRoute>(std::move(content), "/workout/review");
        });
    co_return co_await page.result();
}

} // namespace veltram

/*
 * Sums the working sets per muscle group for a chosen period and shows them as text, tinted
 * figures and a ranked list. State lives in the screen's fields: the setters change them and call
 * rebuild(), which clears the body and makes its cards anew. A change of period or workouts first
 * calls recount(), which empties the sums and starts sum() on a worker; until it lands, rebuild()
 * shows progress in place of the cards. Menus, the date picker and the program callbacks are
 * coroutines that end in one of those setters. The free functions at the top rank, grade and word
 * the sums.
 */
#include "progress/muscle_map_screen.h"

#include "data/calendar_dates.h"
#include "engine/runtime/async.h"
#include "engine/runtime/errors.h"
#include "engine/ui/accessibility.h"
#include "engine/ui/alert_dialog.h"
#include "engine/ui/buttons.h"
#include "engine/ui/chip.h"
#include "engine/ui/dialog_route.h"
#include "engine/ui/dot.h"
#include "engine/ui/list_tile.h"
#include "engine/ui/menu_route.h"
#include "engine/ui/navigator.h"
#include "engine/ui/page_route.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/snack_bar.h"
#include "engine/ui/tappable.h"
#include "engine/ui/text.h"
#include "illustrations/muscle_anatomy.h"
#include "platform/clock.h"
#include "progress/day_range_picker.h"
#include "scopes/privacy.h"
#include "widgets/illustrated_icon/illustrated_icon.h"
#include "widgets/open_external.h"
#include "widgets/page_layout.h"
#include "widgets/personal_data_share.h"
#include "widgets/training_load_error.h"
#include "workouts/workout_format.h"
#include "workouts/workout_muscle_figures.h"

#include <QLocale>
#include <QPainter>
#include <QPointer>

namespace veltram {

using namespace engine;

namespace {

// The order here is the order of the menu in choosePeriod(). A period missing from this array
// can't be picked there.
constexpr std::array periods = {WorkoutMusclePeriod::week, WorkoutMusclePeriod::month,
                                WorkoutMusclePeriod::quarter, WorkoutMusclePeriod::all,
                                WorkoutMusclePeriod::custom};

// The length of a rolling period in days, today included. All time and custom dates have no fixed
// length and give none, so dates() must deal with both before it reads the value.
std::optional<int> daysOf(WorkoutMusclePeriod period) {
    switch (period) {
    case WorkoutMusclePeriod::week:
        return 7;
    case WorkoutMusclePeriod::month:
        return 30;
    case WorkoutMusclePeriod::quarter:
        return 90;
    case WorkoutMusclePeriod::all:
    case WorkoutMusclePeriod::custom:
        break;
    }
    return std::nullopt;
}

// QString::number ignores the locale, so a count has no digit grouping: 1200 reads "1200".
QString count(qint64 value) {
    return QString::number(value);
}

TextStyle noteStyle() {
    return textTheme().bodySmall.withColor(colorScheme().onSurfaceVariant);
}

/// The focus regions of a group, in their order.
QList<MuscleFocus> regionsOf(MuscleGroup group) {
    // The parameter hides the function of the same name, which is why the call below is qualified.
    // A group without focus regions gives an empty list, and programChoices() then leaves out its
    // chips.
    QList<MuscleFocus> regions;
    for (const MuscleFocus region : enumValues<MuscleFocus>())
        if (veltram::group(region) == group)
            regions.append(region);
    return regions;
}

// A region absent from the map counts as zero, so callers can test for a load above 0 without a
// lookup of their own.
double regionLoad(const MuscleSummary& summary, MuscleFocus region) {
    const auto found = summary.focus().find(region);
    return found == summary.focus().end() ? 0 : found->second;
}

/// The short bar before a group's row.
class LevelBar : public QWidget {
public:
    // The width of 6 goes with the corner radius of 3 in paintEvent(): half the width makes both
    // ends full half circles. Change them together.
    explicit LevelBar(QColor color) : m_color(std::move(color)) { setFixedSize(6, 30); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_color);
        painter.drawRoundedRect(QRectF(rect()), 3, 3);
    }

private:
    QColor m_color;
};

QString shortDate(QDate day) {
    return QLocale(QLocale::Russian).toString(day, "dd.MM.yyyy");
}

// Plain character pointers keep the table below constexpr, which a QString member would not allow.
// information() turns them into QString as UTF-8.
struct StudyLink {
    const char* label;
    const char* address;
};

constexpr std::array studies = {
    StudyLink{
        "Жим под разными углами · 2020",
        "https://pubmed.ncbi.nlm.nih.gov/?term=bench+press+inclination+muscle+activation+2020"},
    StudyLink{"Вертикальные и горизонтальные тяги · 2004",
              "https://pubmed.ncbi.nlm.nih.gov/?term=lat+pulldown+seated+row+emg+2004"},
    StudyLink{"Глубина приседа и мышцы ног · 2019",
              "https://pubmed.ncbi.nlm.nih.gov/?term=squat+depth+muscle+hypertrophy+2019"},
    StudyLink{"Схемы тела нарисованы для приложения по анатомическому атласу мышц",
              "https://ru.wikipedia.org/wiki/Список_мышц_тела_человека"},
};

} // namespace

QString label(WorkoutMusclePeriod period) {
    switch (period) {
    case WorkoutMusclePeriod::week:
        return "7 дней";
    case WorkoutMusclePeriod::month:
        return "30 дней";
    case WorkoutMusclePeriod::quarter:
        return "90 дней";
    case WorkoutMusclePeriod::all:
        return "Всё время";
    case WorkoutMusclePeriod::custom:
        return "Выбрать даты";
    }
    // Every enumerator returns above. A new one needs a case here and in daysOf(), and an entry in
    // the periods array, because reaching this line is undefined behaviour in a release build.
    Q_UNREACHABLE();
}

double muscleValue(const MuscleSummary& summary, MuscleGroup group) {
    return summary.sets(group);
}

// Every group is in the result, those without sets too, so the cards can take first() without a
// check for an empty list. That first entry holds the maximum, which is 0 when nothing was
// trained.
QList<MuscleGroup> muscleRanking(const MuscleSummary& summary) {
    QList<MuscleGroup> ranking;
    for (const MuscleGroup group : enumValues<MuscleGroup>())
        ranking.append(group);
    std::ranges::stable_sort(ranking, [&](MuscleGroup a, MuscleGroup b) {
        const double x = summary.sets(a);
        const double y = summary.sets(b);
        // Groups with the same sets fall back to their label, which keeps the order of the rows
        // steady from one rebuild to the next. With 6, 8 and 6 sets the 8 comes first and the two
        // sixes follow by name.
        if (x != y)
            return x > y;
        return label(a) < label(b);
    });
    return ranking;
}

// Grades a group against the best one. With a maximum of 10, 10 sets give 3, 5.5 give 2, 5 give 1
// and 0 gives 0: exactly half still belongs to the lower level.
int muscleLevel(double value, double maximum) {
    // This must come before the comparison with the maximum. When nothing was trained both numbers
    // are 0, and 0 >= 0 would paint every group as the leader.
    if (value <= 0 || maximum <= 0)
        return 0;
    if (value >= maximum)
        return 3;
    return value > maximum / 2 ? 2 : 1;
}

QColor muscleLevelColor(int level) {
    // The index is the level from muscleLevel(). Clamping maps a level below 0 to the first colour
    // and one above 3 to the last, so at() can't throw.
    static constexpr std::array<QRgb, 4> colors = {0xFFA95659, 0xFF6997BB, 0xFF52BCA6, 0xFFFFAD60};
    return QColor::fromRgba(colors.at(std::size_t(std::clamp(level, 0, 3))));
}

// The ranges move in steps of 0.5, the weight of one assisting set, and must agree with
// muscleLevel(), which picks each entry's colour from the low end of its range.
QList<MuscleLegendEntry> muscleLegend(double maximum) {
    // Rounding down keeps the middle limits on halves when the maximum itself is not whole. For
    // 7.5, whole is 7 and the ranges are 0.5 to 3.5, 4 to 7 and 7.5 alone. Level 2 starts above
    // 3.75, so 4 is its first step and 3.5 still has level 1.
    const double whole = std::floor(maximum);
    QList<std::pair<double, double>> ranges{
        {0, 0}, {0.5, whole / 2}, {whole / 2 + 0.5, maximum - 0.5}};
    // With a maximum of 0 the entry would repeat the zero one. The two middle ranges then end
    // below their start and drop out, so the legend is a single "0".
    if (maximum > 0)
        ranges.append({maximum, maximum});
    QList<MuscleLegendEntry> entries;
    for (const auto& [low, high] : ranges) {
        // Small maxima leave no room for some ranges. For 1 the third would run from 1 to 0.5 and
        // is skipped, which leaves "0", "0,5" and "1".
        if (high < low)
            continue;
        entries.append(
            {low == high ? workoutNumber(low) : workoutNumber(low) + "–" + workoutNumber(high),
             muscleLevel(low, maximum)});
    }
    return entries;
}

// The range only ever grows from the year up to today. Without workouts it is exactly that year; a
// workout 400 days ago moves the first day back to it, and one dated after today moves the last
// day forward. The sessions may come in any order, since each is compared.
WorkoutDayRange musclePickerBounds(QDate today, const QList<WorkoutSession>& sessions) {
    QDate first = today.addYears(-1);
    QDate last = today;
    for (const WorkoutSession& session : sessions) {
        const QDate day = civil(session.startedAt());
        first = std::min(first, day);
        last = std::max(last, day);
    }
    return {first, last};
}

// Blocks come in reading order: period, totals, the rule of counting, one block per group in
// ranking order, and last the exercises without a group if there are any. A group without sets
// still gets its block, but a region is listed only when it has a load.
std::vector<QString> muscleShareBlocks(const MuscleSummary& summary, const QString& period) {
    std::vector<QString> blocks{period,
                                "Тренировок — " + count(summary.workouts()) + "\nУпражнений — "
                                    + count(summary.exerciseCount()) + "\nРабочих подходов — "
                                    + count(summary.workingSets()),
                                "Каждый подход даёт основной группе 1, вспомогательной — 0,5"};
    for (const MuscleGroup group : muscleRanking(summary)) {
        QStringList lines{label(group) + " — " + workoutNumber(summary.sets(group)) + " подх · "
                          + count(summary.exercises(group)) + " упр"};
        for (const MuscleFocus region : regionsOf(group))
            if (const double load = regionLoad(summary, region); load > 0)
                lines.append("  " + label(region) + " · " + workoutNumber(load));
        blocks.push_back(lines.join('\n'));
    }
    if (summary.ungroupedExercises() > 0)
        blocks.push_back("Упражнений без группы — " + count(summary.ungroupedExercises()));
    return blocks;
}

// m_sessions is filled from m_options, not from the parameter, which has been moved from by then.
// This relies on m_options being declared before m_sessions in the class, as members are
// initialised in that order.
WorkoutMuscleScreen::WorkoutMuscleScreen(WorkoutMuscleOptions options)
    : m_options(std::move(options)), m_sessions(m_options.sessions),
      m_summary(MuscleSummary::Fields{}) {
    setObjectName("workoutMuscles");
    auto* back = new IconButton(Icons::arrowBack, "Назад", [this] {
        if (m_options.onBack)
            m_options.onBack();
    });
    back->setObjectName("pageBack");
    auto* share =
        new IconButton(Icons::share, "Поделиться нагрузкой", [this] { spawn(this->share()); });
    share->setObjectName("shareMuscles");
    // rebuild() uses m_shareButton and m_body without a check, and neither has a default value, so
    // both must be set before the first rebuild() at the end of the constructor.
    m_shareButton = share;
    auto* info = new IconButton(Icons::info, "Как читать карту", [this] { spawn(information()); });
    info->setObjectName("musclesInfo");
    add(new SensitiveAppBar({.leading = back, .title = "Карта мышц", .actions = {share, info}}));
    m_body = new Column({}, {.spacing = 12, .padding = insets(16, 12)});
    add(expanded(new PageLayout(m_body, 760, Qt::AlignTop | Qt::AlignLeft)));
    // recount() goes first so that the page opens with the progress card for the default period,
    // not with cards drawn from an empty summary.
    recount();
    rebuild();
}

// Both ends are included. For the week, 1 - 7 moves six days back from today, which makes seven
// days with today. The range follows the clock, so a rolling period read after midnight has moved
// on by a day.
std::optional<WorkoutDayRange> WorkoutMuscleScreen::dates() const {
    if (m_period == WorkoutMusclePeriod::all)
        return std::nullopt;
    // Never empty while the period is custom, because setPeriod() refuses that period without a
    // range.
    if (m_period == WorkoutMusclePeriod::custom)
        return m_custom;
    const QDate today = civil(platform::now());
    return WorkoutDayRange{today.addDays(1 - *daysOf(m_period)), today};
}

// Drops the old sums at once, so that no card shows them under a new period. It doesn't redraw by
// itself: setters call rebuild() after it, and sum() does so when the result lands.
void WorkoutMuscleScreen::recount() {
    m_counted = false;
    m_summary = MuscleSummary(MuscleSummary::Fields{});
    spawn(sum());
}

Task<> WorkoutMuscleScreen::sum() {
    // A ticket for this run, compared after the wait. Two quick changes of period start runs 2 and
    // 3; if run 2 lands last it finds 3 in m_counts and leaves without touching the newer result.
    const int counts = ++m_counts;
    // The bounds in local time are found here: the worker only sums.
    std::optional<std::pair<Instant, Instant>> bounds;
    // For all time there are no bounds, and the worker then sums the whole list.
    if (const std::optional<WorkoutDayRange> range = dates())
        bounds.emplace(localMidnight(range->first), localMidnight(range->last));
    // The worker gets its own copy of the list and the bounds and never reads the screen's fields,
    // so setSessions() may replace m_sessions while it runs. A QList copy shares its data, which
    // makes this cheap.
    const Task<MuscleSummary> counting = runInBackground([sessions = m_sessions, bounds] {
        // The figures' shapes are parsed once, the first time, here rather than in the build
        // that follows the sums.
        art::anatomySet();
        return bounds ? muscleSummary(sessions, bounds->first, bounds->second)
                      : muscleSummary(sessions);
    });
    MuscleSummary summary = co_await guarded(this, counting);
    if (counts != m_counts)
        co_return;
    // Both fields have to be set before rebuild(): it decides by m_counted whether to build the
    // cards, and they read m_summary.
    m_summary = std::move(summary);
    m_counted = true;
    rebuild();
}

// A custom period without a range changes nothing, and a range given with another period is
// ignored. The last custom range outlives a switch to another period, so the picker can open on it
// again.
void WorkoutMuscleScreen::setPeriod(WorkoutMusclePeriod period,
                                    std::optional<WorkoutDayRange> range) {
    if (period == WorkoutMusclePeriod::custom) {
        if (!range)
            return;
        m_custom = range;
    }
    m_period = period;
    m_selected.reset();
    m_detailsInList = false;
    // The order matters: recount() clears m_counted, and rebuild() then shows the progress card
    // under the new period label. The other way round the old sums would be drawn under that
    // label.
    recount();
    rebuild();
}

// Unlike tapRow() this doesn't toggle: a second tap on the same group keeps it selected. It also
// moves the details from the list to the space under the figures.
void WorkoutMuscleScreen::selectOnFigures(MuscleGroup group) {
    m_selected = group;
    m_detailsInList = false;
    rebuild();
}

void WorkoutMuscleScreen::tapRow(MuscleGroup group) {
    // Only a row that is already open closes. A group selected on the figures is highlighted in
    // the list with its details elsewhere, so the first tap on its row opens them there and the
    // second clears the selection.
    if (m_selected == group && m_detailsInList) {
        m_selected.reset();
        m_detailsInList = false;
    } else {
        m_selected = group;
        m_detailsInList = true;
    }
    rebuild();
}

void WorkoutMuscleScreen::setFemale(bool female) {
    m_female = female;
    rebuild();
}

void WorkoutMuscleScreen::setSessions(QList<WorkoutSession> sessions) {
    m_sessions = std::move(sessions);
    recount();
    rebuild();
}

QString WorkoutMuscleScreen::periodLabel() const {
    if (m_period == WorkoutMusclePeriod::custom && m_custom)
        return shortDate(m_custom->first) + " – " + shortDate(m_custom->last);
    return label(m_period);
}

void WorkoutMuscleScreen::rebuild() {
    // An empty or unfinished summary has nothing to share. Hiding the button also keeps share()
    // from reading m_summary while it is blank.
    m_shareButton->setVisible(m_counted && m_summary.workouts() > 0);
    m_body->clear();
    // Added before the check of m_counted, so the period can be changed again while a sum is still
    // running.
    m_body->add(periodRow());
    if (!m_counted) {
        auto* progress = new TrainingLoadProgress("Считаем нагрузку");
        progress->setObjectName("muscleCounting");
        m_body->add(progress);
        return;
    }
    m_body->add(summaryCard());
    m_body->add(figureCard());
    m_body->add(listCard());
}

QWidget* WorkoutMuscleScreen::periodRow() {
    auto* row = new Row({}, {.spacing = 12});
    row->add(new Text("Период", textTheme().titleMedium));
    auto* button = new Tappable();
    button->setContent(
        new Row({new IllustratedIcon(Glyph::calendar, 20, colorScheme().primary),
                 new Text(periodLabel(), textTheme().labelLarge), new Icon(Icons::dropDown, 20)},
                {.spacing = 8, .padding = insets(12, 8)}));
    button->setSurface({.radius = 10, .border = {colorScheme().outline}});
    button->setInk(Ink::of(colorScheme().primary));
    button->setObjectName("musclePeriod");
    button->setAccessibleName("Период: " + periodLabel());
    // rebuild() replaces this button, so the handler holds it weakly and opens no menu on one that
    // is gone.
    const QPointer<Tappable> anchor(button);
    connect(button, &QAbstractButton::clicked, this, [this, anchor] {
        if (anchor)
            spawn(choosePeriod(anchor));
    });
    row->add(button);
    row->add(spacer());
    return row;
}

QWidget* WorkoutMuscleScreen::summaryCard() {
    auto* column = new Column({}, {.spacing = 6});
    column->setObjectName("muscleSummary");
    if (m_summary.workouts() == 0) {
        column->add(new Text("За этот период нет завершённых тренировок с рабочими подходами"));
        return new SurfaceCard(column);
    }
    column->add(new Text("Тренировок · " + count(m_summary.workouts()) + "     Упражнений · "
                         + count(m_summary.exerciseCount())));
    column->add(new Text("Рабочих подходов · " + count(m_summary.workingSets())));
    const QList<MuscleGroup> ranking = muscleRanking(m_summary);
    const double maximum = m_summary.sets(ranking.first());
    // An exact comparison of doubles works here, since the maximum is itself one of the values
    // compared. Two groups with 10 sets each are both named, and the line below then says the
    // number holds for each of them.
    if (maximum > 0) {
        QStringList top;
        for (const MuscleGroup group : ranking)
            if (m_summary.sets(group) == maximum)
                top.append(label(group));
        column->add(new Text("Больше всего зачтённых подходов", noteStyle()));
        column->add(new Text(top.join(" · "), textTheme().titleMedium));
        column->add(new Text((top.size() == 1 ? "Подходов · " : "Подходов на каждую группу · ")
                             + workoutNumber(maximum)));
    }
    if (m_summary.ungroupedExercises() > 0)
        column->add(
            new Text("Упражнений без указанной группы · " + count(m_summary.ungroupedExercises())));
    return new SurfaceCard(column);
}

QWidget* WorkoutMuscleScreen::figureCard() {
    const QList<MuscleGroup> ranking = muscleRanking(m_summary);
    const double maximum = m_summary.sets(ranking.first());
    auto* column = new Column({}, {.spacing = 10});
    column->setObjectName("muscleFigureCard");
    auto* heading = new Row({}, {.spacing = 8});
    heading->add(expanded(new Text("Группы мышц", textTheme().titleMedium)));
    auto* figure = new Tappable();
    figure->setContent(new Row({new Text(m_female ? "♀" : "♂", textTheme().titleMedium),
                                new Text(m_female ? "Женская" : "Мужская", textTheme().labelLarge),
                                new Icon(Icons::dropDown, 18)},
                               {.spacing = 6, .padding = insets(10, 6)}));
    figure->setSurface({.radius = 10});
    figure->setInk(Ink::of(colorScheme().primary));
    figure->setToolTip("Выбрать фигуру");
    figure->setAccessibleName("Выбрать фигуру");
    figure->setObjectName("figureChoice");
    const QPointer<Tappable> anchor(figure);
    connect(figure, &QAbstractButton::clicked, this, [this, anchor] {
        if (anchor)
            spawn(chooseFigure(anchor));
    });
    heading->add(figure);
    column->add(heading);

    // The load comes from the same summary as the list and the legend. Figure and selection are
    // added on top, so a change of either needs only rebuild() and no new sums.
    MuscleFigureOptions options = muscleFigureLoad(m_summary);
    options.female = m_female;
    options.selected = m_selected;
    const QPointer<WorkoutMuscleScreen> self(this);
    // The call is queued because selectOnFigures() rebuilds the body, which holds the figures
    // whose tap is being handled. The pointer is checked twice: when the tap comes and when the
    // queued call runs.
    options.onSelect = [self](MuscleGroup group) {
        if (self)
            QMetaObject::invokeMethod(
                self,
                [self, group] {
                    if (self)
                        self->selectOnFigures(group);
                },
                Qt::QueuedConnection);
    };
    QWidget* figures = new WorkoutMuscleFigures(options);
    figures->setObjectName("muscleFigures");
    column->add(figures);

    column->add(new Text("Зачтённые подходы за период", textTheme().labelLarge));
    auto* legend = new Wrap({}, {.spacing = 14, .runSpacing = 6});
    legend->setObjectName("muscleLegend");
    for (const MuscleLegendEntry& entry : muscleLegend(maximum))
        legend->add(new Row({new Dot(muscleLevelColor(entry.level), 10), new Text(entry.label)},
                            {.spacing = 6}));
    column->add(legend);

    QString line = "Рабочий подход даёт основной группе 1, вспомогательной — 0,5. Коснитесь "
                   "мышцы для разбора";
    // A selected group without sets is still described, with zeros, so that a tap on an untrained
    // muscle gets an answer.
    if (m_selected)
        line = label(*m_selected) + " · подходов " + workoutNumber(m_summary.sets(*m_selected))
               + " · упражнений " + count(m_summary.exercises(*m_selected));
    auto* announced = new Text(line, noteStyle());
    announced->setObjectName("muscleSelection");
    announced->setAccessibleName(line);
    column->add(announced);
    // rebuild() also runs for changes that leave this line as it was, such as another figure, and
    // those must not be read out again. The exchange stores the new line and compares the old one
    // in a single step. The label is the context of the queued call, so Qt drops the call if the
    // label is destroyed first.
    if (std::exchange(m_announced, line) != line)
        QMetaObject::invokeMethod(
            announced, [announced] { announce(announced); }, Qt::QueuedConnection);

    // The details appear in one place only: here after a tap on the figures, or under the row in
    // listCard() when m_detailsInList is set.
    if (m_selected && !m_detailsInList) {
        if (m_summary.sets(*m_selected) > 0)
            column->add(breakdown(*m_selected));
        column->add(programChoices(*m_selected));
    }
    if (m_summary.sets(MuscleGroup::hipFlexors) > 0)
        column->add(new Text("Сгибатели бедра — глубокие мышцы. Их нагрузка указана в списке ниже",
                             noteStyle()));
    return new SurfaceCard(column);
}

QWidget* WorkoutMuscleScreen::listCard() {
    const QList<MuscleGroup> ranking = muscleRanking(m_summary);
    const double maximum = m_summary.sets(ranking.first());
    auto* column = new Column({}, {.spacing = 4});
    column->setObjectName("muscleList");
    column->add(new Text("По группам", textTheme().titleMedium));
    for (const MuscleGroup group : ranking) {
        const double value = m_summary.sets(group);
        const bool selected = m_selected == group;
        // The highlight follows the selection alone, while the open state also needs the details
        // to be in the list. A group chosen on the figures therefore has a coloured row that stays
        // closed.
        const bool open = selected && m_detailsInList;
        auto* row = new Row({}, {.spacing = 12, .padding = insets(8, 6)});
        row->add(new LevelBar(muscleLevelColor(muscleLevel(value, maximum))));
        row->add(expanded(
            new Column({new Text(label(group), textTheme().titleSmall),
                        new Text("Подходов · " + workoutNumber(value) + "     Упражнений · "
                                     + count(m_summary.exercises(group)),
                                 noteStyle())},
                       {.spacing = 2})));
        row->add(new Icon(open ? Icons::chevronUp : Icons::chevronDown, 20));
        auto* tile = new Tappable(
            [this, group] {
                // Queued for the same reason as the tap on the figures: tapRow() rebuilds the
                // list, and with it the tile that is still handling the tap.
                QMetaObject::invokeMethod(
                    this, [this, group] { tapRow(group); }, Qt::QueuedConnection);
            },
            row);
        tile->setSurface(
            {.color = selected ? colorScheme().secondaryContainer : QColor(), .radius = 10});
        tile->setInk(Ink::of(colorScheme().primary));
        tile->setSelected(selected);
        tile->setObjectName("group_" + enumName(group));
        tile->setAccessibleName(label(group) + ", подходов " + workoutNumber(value));
        column->add(tile);
        if (open) {
            auto* details = new Column({}, {.spacing = 8, .padding = insets(26, 4)});
            // A group without sets has no parts to show, but its programs are still offered.
            if (value > 0)
                details->add(breakdown(group));
            details->add(programChoices(group));
            column->add(details);
        }
    }
    return new SurfaceCard(column);
}

QWidget* WorkoutMuscleScreen::breakdown(MuscleGroup group) {
    auto* column = new Column({}, {.spacing = 2});
    column->setObjectName("muscleBreakdown");
    // Sets are shown with their weight, so 3 direct and 2 assisting ones read "3 × 1" and "2 ×
    // 0,5". A kind of work with no sets gets no line.
    if (const qint64 direct = m_summary.directSets(group); direct > 0)
        column->add(new Text("Основная работа · " + count(direct) + " × 1"));
    if (const qint64 assisting = m_summary.assistingSets(group); assisting > 0)
        column->add(new Text("Вспомогательная работа · " + count(assisting) + " × 0,5"));
    for (const MuscleFocus region : regionsOf(group))
        if (const double load = regionLoad(m_summary, region); load > 0)
            column->add(new Text(label(region) + " · " + workoutNumber(load)));
    return column;
}

QWidget* WorkoutMuscleScreen::programChoices(MuscleGroup group) {
    auto* column = new Column({}, {.spacing = 8});
    auto* program = new TonalButton(
        new IllustratedIcon(Glyph::program, 18, colorScheme().primary),
        "Программа с упором на эту группу", [this, group] {
            // The callback is copied out of m_options and captured by value, so the running task
            // has its own and doesn't reach back into the screen for it. If none was given, the
            // tap does nothing.
            const auto open = m_options.onOpenGroup;
            if (open)
                spawn(runCallback([open, group](QWidget* page) { return open(page, group); }));
        });
    program->setObjectName("groupProgram");
    column->add(program);
    const QList<MuscleFocus> regions = regionsOf(group);
    if (!regions.isEmpty()) {
        column->add(new Text("Программы по акцентам", textTheme().labelLarge));
        auto* chips = new Wrap({}, {.spacing = 8, .runSpacing = 8});
        for (const MuscleFocus region : regions) {
            auto* chip = new Chip({.label = label(region), .onTap = [this, region] {
                                       const auto open = m_options.onOpenRegion;
                                       if (open)
                                           spawn(runCallback([open, region](QWidget* page) {
                                               return open(page, region);
                                           }));
                                   }});
            chip->setObjectName("region_" + enumName(region));
            chips->add(chip);
        }
        column->add(chips);
    }
    return column;
}

// Each wait may outlast the page, so self is checked after both the menu and the picker. Closing
// either without a choice leaves the period as it was.
Task<> WorkoutMuscleScreen::choosePeriod(QWidget* anchor) {
    const QPointer<WorkoutMuscleScreen> self(this);
    const auto menu = showMenu<int>(anchor, [](const TypedRoute<int>& route) -> QWidget* {
        auto* entries = new Column({}, {.padding = {0, 8, 0, 8}});
        entries->setMinimumWidth(200);
        for (const WorkoutMusclePeriod period : periods) {
            // The menu's result is the enum's integer value, cast back after the wait. The same
            // number ends the tile's object name, so reordering the enum renames the tiles.
            auto* tile =
                new ListTile({.title = label(period), .onTap = route.closing(int(period))});
            tile->setObjectName("muscles_period_" + QString::number(int(period)));
            entries->add(tile);
        }
        return entries;
    });
    const std::optional<int> chosen = co_await menu.result();
    if (!chosen || !self)
        co_return;
    const auto period = WorkoutMusclePeriod(*chosen);
    if (period != WorkoutMusclePeriod::custom) {
        self->setPeriod(period);
        co_return;
    }
    const QDate today = civil(platform::now());
    const WorkoutDayRange bounds = musclePickerBounds(today, self->m_sessions);
    // The picker opens on the last custom range if there is one, otherwise on the days of the
    // period now shown. After all time it has no initial range.
    std::optional<WorkoutDayRange> initial = self->m_custom ? self->m_custom : self->dates();
    // Named before the wait: a temporary must not cross it.
    WorkoutRangeRequest request{
        .helpText = "Период тренировок", .initial = initial, .bounds = bounds};
    const std::optional<WorkoutDayRange> range =
        co_await askWorkoutDayRange(self, std::move(request));
    if (!range || !self)
        co_return;
    self->setPeriod(WorkoutMusclePeriod::custom, range);
}

Task<> WorkoutMuscleScreen::chooseFigure(QWidget* anchor) {
    const QPointer<WorkoutMuscleScreen> self(this);
    const auto menu = showMenu<int>(anchor, [](const TypedRoute<int>& route) -> QWidget* {
        auto* entries = new Column({}, {.padding = {0, 8, 0, 8}});
        entries->setMinimumWidth(200);
        auto* male = new ListTile({.title = "Мужская фигура", .onTap = route.closing(0)});
        male->setObjectName("maleFigure");
        auto* female = new ListTile({.title = "Женская фигура", .onTap = route.closing(1)});
        female->setObjectName("femaleFigure");
        entries->add(male);
        entries->add(female);
        return entries;
    });
    const std::optional<int> chosen = co_await menu.result();
    if (chosen && self)
        self->setFemale(*chosen == 1);
}

// Runs a program callback and takes over the workouts it returns. The function is taken by value,
// so it lives in the coroutine's frame until the wait is over.
Task<>
WorkoutMuscleScreen::runCallback(std::function<Task<QList<WorkoutSession>>(QWidget*)> callback) {
    const QPointer<WorkoutMuscleScreen> self(this);
    std::optional<QList<WorkoutSession>> sessions;
    try {
        sessions = co_await callback(this);
    } catch (const Error&) {
        // An empty value marks the failure, and the message is shown after the handler, once the
        // page is known to be alive. The workouts and sums on screen stay untouched. An exception
        // that is not an Error passes on to the caller.
        sessions.reset();
    }
    if (!self)
        co_return;
    if (!sessions) {
        showSnackBar(self, "Не удалось обновить карту мышц");
        co_return;
    }
    // Selection and period are kept, but the sums start over, so the progress card shows briefly
    // even if the workouts are the same.
    self->setSessions(std::move(*sessions));
}

// The text is built in full before the wait, from the sums on screen, so a later change of period
// doesn't alter what is being shared.
Task<> WorkoutMuscleScreen::share() {
    QString period;
    if (const std::optional<WorkoutDayRange> range = dates())
        period = workoutDate(localMidnight(range->first)) + " – "
                 + workoutDate(localMidnight(range->last));
    else
        period = label(WorkoutMusclePeriod::all);
    std::vector<QString> blocks = muscleShareBlocks(m_summary, period);
    QString title = "Нагрузка по группам мышц";
    co_await showPersonalDataShare(this, std::move(blocks), std::move(title));
}

Task<> WorkoutMuscleScreen::information() {
    const QPointer<WorkoutMuscleScreen> self(this);
    // The link handlers hold the page weakly, as it is the context for opening the address. A tap
    // after the page is gone does nothing.
    const auto dialog = showDialog<bool>(this, [self](const TypedRoute<bool>& route) {
        auto* column = new Column({}, {.spacing = 10});
        column->add(new Text(
            "Каждый выполненный рабочий подход даёт каждой основной группе 1 подход, а каждой "
            "вспомогательной — 0,5. Например, четыре подхода жима лёжа дают 4 на грудь, 2 на "
            "передние дельты и 2 на трицепсы."));
        column->add(new Text(
            "Цвет сравнивает зачтённые подходы с максимумом среди групп за выбранный период. "
            "Упражнение учитывается для участвующей группы один раз за тренировку. В общий итог "
            "тренировки каждый рабочий подход входит один раз. Разминка и незавершённые подходы "
            "пропускаются."));
        column->add(new Text("Передняя дельта показана спереди, задняя — сзади. Средняя дельта "
                             "видна с обеих сторон. Нажмите на плечо, чтобы увидеть разбивку."));
        column->add(new Text("Исследования упражнений", textTheme().titleSmall));
        for (const StudyLink& study : studies) {
            const QString address = QString::fromUtf8(study.address);
            auto* link =
                new TextButton(Icons::openInNew, QString::fromUtf8(study.label), [self, address] {
                    if (self)
                        spawn(openExternal(self, address));
                });
            column->add(link);
        }
        auto* close = new FilledButton("Закрыть", route.closing(true));
        close->setObjectName("dialogConfirm");
        return new AlertDialog(
            {.title = "Как читать карту", .content = new ScrollView(column), .actions = {close}});
    });
    co_await dialog.result();
}

// Without a navigator the task finishes at once and no page is shown. The context is used only for
// that lookup, before the wait, so it needn't outlive it.
Task<> showWorkoutMuscles(const QWidget* context, WorkoutMuscleOptions options) {
    Navigator* navigator = Navigator::of(context);
    if (!navigator)
        co_return;
    const auto page = navigator->push<bool>(
        [options](const TypedRoute<bool>& route) mutable {
            // The builder works on a copy and leaves the captured options whole, so it can run
            // more than once. The copy's onBack is replaced: the back button closes this route,
            // whatever the caller had set there.
            WorkoutMuscleOptions shown = options;
            shown.onBack = [route] {
                if (route.get())
                    route->close();
            };
            return new WorkoutMuscleScreen(std::move(shown));
        },
        [](WidgetBuilder content) {
            return std::make_unique<PageRoute>(std::move(content), "/workout/muscles");
        });
    co_await page.result();
}

} // namespace veltram

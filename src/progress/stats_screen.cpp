/*
 * Shows how one exercise changes over time, with its settings next to the chart. `ExerciseCharts`
 * holds the choices, such as the exercise, the measure and the period; each control writes to it
 * and calls `changed()`, which builds the widgets again from it. The first count and the recount
 * after an edited workout run in the background through `count()`, which takes over only the
 * latest result. `rebuild()` draws one of three states: counting, nothing to chart, or settings
 * with the chart, whose widget is carried over while its identity stays the same. A tapped point
 * opens its workout, and a saved edit returns through `replaceSession()`.
 */
#include "progress/stats_screen.h"

#include "data/calendar_dates.h"
#include "engine/runtime/async.h"
#include "engine/ui/bottom_sheet.h"
#include "engine/ui/buttons.h"
#include "engine/ui/chip.h"
#include "engine/ui/list_tile.h"
#include "engine/ui/navigator.h"
#include "engine/ui/page_route.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "engine/ui/text_scaler.h"
#include "engine/ui/window_width.h"
#include "platform/clock.h"
#include "progress/chart_widgets.h"
#include "progress/detail_screen.h"
#include "progress/strength_estimate.h"
#include "scopes/privacy.h"
#include "widgets/illustrated_icon/illustrated_icon.h"
#include "widgets/option_field.h"
#include "widgets/page_layout.h"
#include "widgets/personal_data_share.h"
#include "widgets/training_load_error.h"
#include "workouts/workout_format.h"
#include "workouts/workout_sides.h"

#include <QApplication>
#include <QLineEdit>
#include <QResizeEvent>

namespace veltram {

using namespace engine;

namespace {

// In the wide layout the settings have this fixed width and the chart takes what is left.
constexpr int settingsWidth = 375;
constexpr int wideGap = 20;
constexpr int stackedGap = 12;
constexpr int wideMaxWidth = 1080;
constexpr int maxWidth = 760;

TextStyle noteStyle() {
    return textTheme().bodySmall.withColor(colorScheme().onSurfaceVariant);
}

/// The settings and the chart side by side in a wide window, one under the other otherwise, at
/// most 760 wide then.
class StatsBody : public Box {
public:
    /// Without a chart the settings stand alone.
    StatsBody(QWidget* settings, QWidget* chart) : m_settings(settings), m_chart(chart) {
        adopt(settings);
        adopt(chart);
    }

    // `std::exchange` gives the former value, so the layout is done again only on a real change.
    void setWide(bool wide) {
        if (std::exchange(m_wide, wide) != wide)
            relayout();
    }

protected:
    int naturalWidth() const override { return m_wide ? wideMaxWidth : maxWidth; }

    // Returns the height that the children take at the width of the pass, whichever of the two
    // arrangements is used.
    int arrange(const LayoutPass& pass) const override {
        const bool chartShown = takesRoom(m_chart);
        if (m_wide && chartShown) {
            // At 1000 wide the chart gets 1000 - 375 - 20 = 605. `max` keeps a pass narrower than
            // the settings from giving a negative width.
            const int rest = std::max(0, pass.width() - settingsWidth - wideGap);
            const int left = heightOf(m_settings, settingsWidth);
            const int right = heightOf(m_chart, rest);
            pass.place(m_settings, {0, 0, settingsWidth, left});
            pass.place(m_chart, {settingsWidth + wideGap, 0, rest, right});
            return std::max(left, right);
        }
        // A wide body without a chart ends up here too. At 900 wide the column is 760, set in by
        // (900 - 760) / 2 = 70 on the left.
        const int width = std::min(pass.width(), maxWidth);
        const int left = (pass.width() - width) / 2;
        const int top = heightOf(m_settings, width);
        pass.place(m_settings, {left, 0, width, top});
        if (!chartShown)
            return top;
        const int below = heightOf(m_chart, width);
        pass.place(m_chart, {left, top + stackedGap, width, below});
        return top + stackedGap + below;
    }

private:
    QWidget* m_settings;
    QWidget* m_chart;
    bool m_wide = false;
};

/// The measure field, which can show the chosen measure in its short form.
class MetricField : public OptionField<WorkoutMetric> {
public:
    using OptionField::OptionField;

    // Shows `text` in place of the option's own label and passes the value's place among
    // `m_metrics`, or no place when the value is not found there.
    void showText(const QString& text) {
        const auto found = std::ranges::find(m_metrics, value());
        showChoice(text, found == m_metrics.end() ? std::optional<int>()
                                                  : int(found - m_metrics.begin()));
    }

    // Must hold the field's options in the same order, because `showText()` takes its index from
    // here. It is filled right after construction, before `showText()` is called.
    QList<WorkoutMetric> m_metrics;
};

/// Lower case, trimmed, "ё" as "е": how the sheet compares names with the search.
QString normalized(const QString& text) {
    return text.trimmed().toLower().replace(u'ё', u'е');
}

/// The exercise sheet: a search field over the histories, the chosen one checked.
class ExercisePickerSheet : public Column {
public:
    // The sheet works on its own copy of the histories and closes its route with a position in
    // that copy.
    ExercisePickerSheet(TypedRoute<int> route, QList<ExerciseHistory> histories,
                        std::optional<qsizetype> chosen)
        : Column({}, {.spacing = 8, .padding = {16, 4, 16, 12}}), m_route(std::move(route)),
          m_histories(std::move(histories)), m_chosen(chosen) {
        setObjectName("exerciseSheet");
        m_search = new TextField({.label = "Найти упражнение",
                                  .prefixIcon = Icons::search,
                                  .onChanged = [this](const QString&) { refresh(); }});
        m_search->setObjectName("exerciseSearch");
        add(m_search);
        m_list = new Column({}, {.spacing = 0});
        add(expanded(new ScrollView(m_list)));
        // The search is still empty, so this first filling lists every exercise.
        refresh();
    }

protected:
    void showEvent(QShowEvent* event) override {
        Column::showEvent(event);
        // Typing goes to the search at once.
        if (!std::exchange(m_shown, true))
            m_search->editor()->setFocus(Qt::PopupFocusReason);
    }

private:
    // Builds the rows again on each change of the search text. An empty search, or one of spaces
    // only, keeps all exercises.
    void refresh() {
        m_list->clear();
        const QString search = normalized(m_search->text());
        bool any = false;
        // `at` counts through the whole list, not through the rows shown: when the search leaves
        // only the fifth exercise, its row still closes the sheet with 4.
        for (qsizetype at = 0; at < m_histories.size(); ++at) {
            const WorkoutExercise& exercise = m_histories[at].exercise;
            if (!search.isEmpty() && !normalized(exercise.displayName()).contains(search))
                continue;
            any = true;
            // Comparing `at` with an empty `m_chosen` gives false, so without a choice no row is
            // checked.
            auto* row =
                new ListTile({.title = exercise.displayName(),
                              .subtitle = chartLoadKindLabel(exercise.kind()),
                              .trailing = at == m_chosen ? AnyIcon(Icons::check) : AnyIcon(),
                              .onTap = m_route.closing(int(at)),
                              .selected = at == m_chosen,
                              .radius = 12});
            row->setObjectName("exerciseRow");
            m_list->add(row);
        }
        if (!any) {
            auto* none = new Text("Упражнение не найдено", textTheme().bodyMedium,
                                  {.alignment = Qt::AlignHCenter});
            none->setObjectName("exerciseNone");
            m_list->add(padded(none, insets(0, 24)));
        }
    }

    TypedRoute<int> m_route;
    QList<ExerciseHistory> m_histories;
    std::optional<qsizetype> m_chosen;
    TextField* m_search;
    Column* m_list;
    bool m_shown = false;
};

/// Takes all the height the sheet allows, so that the list does not jump while it is filtered.
/// It has no layout: a layout's own height would stand in for the one it asks for.
class TallSheet : public QWidget {
public:
    explicit TallSheet(QWidget* content) : m_content(content) {
        content->setParent(this);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        // Layouts ask `heightForWidth()` only of a widget whose size policy says that its height
        // depends on its width.
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    bool hasHeightForWidth() const override { return true; }
    // About a million pixels, far more than a screen has, so the limit set by the sheet decides
    // the height.
    int heightForWidth(int) const override { return 1 << 20; }
    QSize sizeHint() const override { return {m_content->sizeHint().width(), 1 << 20}; }

protected:
    // With no layout to do it, the content is fitted to the sheet by hand at each change of size.
    void resizeEvent(QResizeEvent*) override { m_content->setGeometry(rect()); }

private:
    QWidget* m_content;
};

/// The focused control's key, so that the same control takes the keyboard after a rebuild.
QString focusedKey(const QWidget* within) {
    // Empty when the keyboard is elsewhere and also when the focused control has no object name.
    // Object names serve as the keys here, so a control must get the same name in each rebuild.
    const QWidget* focused = QApplication::focusWidget();
    if (!focused || !within->isAncestorOf(focused))
        return {};
    return focused->objectName();
}

// Waits for the detail page and drops the workout it closes with, which leaves a plain task for
// `spawn()`.
Task<> openDetail(const QWidget* context, WorkoutDetailOptions options) {
    co_await showWorkoutDetail(context, std::move(options));
}

} // namespace

// `m_charts` reads the key from `m_options`, so `m_options` has to be declared, and thereby
// initialised, before it. The charts start without workouts; until the first count is in,
// `rebuild()` shows progress.
WorkoutStatsScreen::WorkoutStatsScreen(Route& route, WorkoutStatsOptions options)
    : m_route(route), m_options(std::move(options)), m_charts({}, m_options.exerciseKey) {
    setObjectName("workoutStats");
    auto* back = new IconButton(Icons::arrowBack, "Назад", [this] { m_route.close(); });
    back->setObjectName("statsBack");
    m_share = new IconButton(Icons::share, "Поделиться графиком", [this] { share(); });
    m_share->setObjectName("statsShare");
    m_bar =
        new SensitiveAppBar({.leading = back, .title = "График упражнений", .actions = {m_share}});
    m_bar->setAccessibleName("График упражнений");
    add(m_bar);
    m_frame = new Column;
    add(expanded(m_frame));
    rebuild();
    spawn(count(std::nullopt));
    watchWindowWidth(this, [this](int width) {
        const qreal factor = textScaler().factor();
        // The limits grow with the text size: at a factor of 1.5 the page is narrow below 427.5
        // and wide from 1470, so larger letters get the roomier arrangement sooner.
        const Width kind = width < 285 * factor    ? Width::narrow
                           : width >= 980 * factor ? Width::wide
                                                   : Width::medium;
        m_bar->setTitle(kind == Width::narrow ? "График" : "График упражнений");
        // Resizing within one kind of width builds nothing again.
        if (std::exchange(m_width, kind) != kind)
            rebuild();
    });
}

// Asked afresh at each use, so the periods follow the date when the screen stays open past
// midnight.
QDate WorkoutStatsScreen::today() const {
    return civil(platform::now());
}

// Counts the charts away from the interface and then shows them. The first call builds them from
// the caller's workouts; a later one starts from the charts on screen and puts the edited workout
// in.
Task<> WorkoutStatsScreen::count(std::optional<WorkoutSession> edited) {
    // Each call takes a number. If call 3 starts while call 2 is still counting, call 2 finds
    // `m_counts` at 3 after its wait and leaves the screen alone.
    const int counts = ++m_counts;
    std::optional<ExerciseCharts> shown;
    // The background work gets a copy, so that the controls can go on changing `m_charts`
    // meanwhile.
    if (m_counted)
        shown = m_charts;
    // Everything is captured by value and no member is touched from the background. The lambda is
    // `mutable` so that the copied charts can be moved out of it.
    const Task<ExerciseCharts> counting =
        runInBackground([shown = std::move(shown), edited = std::move(edited),
                         workouts = m_options.workouts, key = m_options.exerciseKey]() mutable {
            ExerciseCharts charts = shown ? std::move(*shown) : ExerciseCharts(workouts, key);
            if (edited)
                charts.replaceSession(*edited);
            return charts;
        });
    ExerciseCharts charts = co_await guarded(this, counting);
    if (counts != m_counts)
        co_return;
    m_charts = std::move(charts);
    m_counted = true;
    // `rebuild()` keeps this chart as it is when the identity has not changed, so the new points
    // have to be handed to it here.
    if (m_chart && m_charts.chosen() && m_shown == m_charts.identity())
        m_chart->setPoints(m_charts.points(today()));
    rebuild();
}

// Builds the page again from `m_charts`. It may be called at any time: before the first count it
// shows progress, and without an exercise an empty card.
void WorkoutStatsScreen::rebuild() {
    if (!m_counted) {
        m_frame->clear();
        m_share->hide();
        auto* progress = new TrainingLoadProgress("Строим графики");
        progress->setObjectName("statsCounting");
        // Where the settings will stand.
        m_frame->add(
            expanded(new PageLayout(padded(new StatsBody(progress, nullptr), insets(16, 12)),
                                    wideMaxWidth + 32, Qt::AlignHCenter | Qt::AlignTop)));
        return;
    }
    // Read before the frame is cleared, because the focused control goes with the old settings.
    const QString focus = focusedKey(this);
    const bool chosen = m_charts.chosen() != nullptr;
    // The chart stays while what it shows is the same, with its selection and footer.
    const bool keepChart = chosen && m_chart && m_chartCard && m_shown == m_charts.identity();
    // Taken out of the old body first; left inside, the card would be cleared away with the frame.
    if (keepChart)
        m_chartCard->setParent(nullptr);
    m_frame->clear();
    // `chosen` is tested first, so points are asked for only when there is an exercise. A period
    // without points hides the button too.
    m_share->setVisible(chosen && !m_charts.points(today()).isEmpty());
    if (!chosen) {
        // Forgets the cleared chart: with `m_chart` null the next rebuild cannot take an old card
        // for one to keep.
        m_chart = nullptr;
        m_shown.reset();
        auto* column = new Column({}, {.spacing = 12, .align = Align::center});
        column->add(new IllustratedIcon(Glyph::chart, 36, colorScheme().primary));
        column->add(new Text("График появится после первой тренировки с выполненными рабочими "
                             "подходами",
                             textTheme().bodyLarge, {.alignment = Qt::AlignHCenter}));
        auto* card = new SurfaceCard(column);
        card->setObjectName("statsEmpty");
        auto* body = new StatsBody(card, nullptr);
        m_frame->add(expanded(new PageLayout(padded(body, insets(16, 12)), wideMaxWidth + 32,
                                             Qt::AlignHCenter | Qt::AlignTop)));
        return;
    }
    // The identity is stored together with the card made for it; the next rebuild compares against
    // it to decide whether the card may stay.
    if (!keepChart) {
        m_chartCard = chartCard();
        m_shown = m_charts.identity();
    }
    auto* body = new StatsBody(settings(), m_chartCard);
    // Qt hides a widget when its parent changes, so a card that was kept has to be shown again.
    m_chartCard->show();
    body->setWide(m_width == Width::wide);
    m_frame->add(expanded(new PageLayout(padded(body, insets(16, 12)), wideMaxWidth + 32,
                                         Qt::AlignHCenter | Qt::AlignTop)));
    if (!focus.isEmpty()) {
        // Looks for the new control of the same name. It may be gone, as the repetitions field is
        // after another measure was chosen, and then the focus is left alone.
        if (auto* again = findChild<QWidget*>(focus); again && again->isVisibleTo(this))
            again->setFocus(Qt::TabFocusReason);
    }
}

// Needs a chosen exercise, which `rebuild()` has checked. The column is made anew each time, since
// the measure decides which fields it has.
QWidget* WorkoutStatsScreen::settings() {
    const ExerciseHistory& history = *m_charts.chosen();
    const WorkoutExercise& exercise = history.exercise;
    const WorkoutMetric metric = m_charts.metric();
    const bool narrow = m_width == Width::narrow;
    auto* column = new Column({}, {.spacing = 12});
    column->setObjectName("statsSettings");
    if (m_options.partialHistory) {
        auto* note = new Text("График учитывает только прочитанные тренировки", noteStyle());
        note->setObjectName("statsPartial");
        column->add(note);
    }

    auto* card = new Column({}, {.spacing = 10});
    card->add(new Text("Упражнение", textTheme().labelLarge.withColor(colorScheme().primary)));
    auto* name = new Row({expanded(new Text(exercise.displayName(), textTheme().titleMedium)),
                          new Icon(Icons::chevronDown, 22)},
                         {.spacing = 8, .padding = insets(8, 8)});
    auto* pick = new Tappable([this] { spawn(pickExercise()); }, name);
    pick->setSurface({.radius = 12, .border = {colorScheme().outlineVariant}});
    pick->setInk(Ink::of(colorScheme().primary));
    pick->setAccessibleName(exercise.displayName());
    pick->setToolTip("Выбрать упражнение");
    pick->setObjectName("statsExercise");
    card->add(pick);
    card->add(new Text(chartLoadKindLabel(exercise.kind()), noteStyle()));
    card->add(new WorkoutSidesCard(exercise, m_charts.sessions(), platform::now(), std::nullopt));

    const QList<WorkoutMetric> metrics = m_charts.metrics();
    auto* field =
        new MetricField({.label = "Показатель",
                         .value = metric,
                         .options = std::vector<WorkoutMetric>(metrics.begin(), metrics.end()),
                         .optionLabel = [](const WorkoutMetric& each) { return label(each); },
                         .onChanged =
                             [this](const WorkoutMetric& chosen) {
                                 m_charts.setMetric(chosen);
                                 changed();
                             }});
    field->m_metrics = metrics;
    if (narrow)
        field->showText(shortLabel(metric));
    field->setObjectName("statsMetric");
    card->add(field);

    // The choice between plain and per-side sets applies to these two measures only, and the chips
    // appear only when the exercise has both kinds.
    const bool counted = metric == WorkoutMetric::weight || metric == WorkoutMetric::reps;
    if (counted && m_charts.bothKinds()) {
        auto* chips = new Wrap({}, {.spacing = 8});
        for (const bool perSide : {false, true}) {
            auto* chip = new Chip({.label = perSide ? "Сумма Л + П" : "Без разбивки",
                                   .onTap =
                                       [this, perSide] {
                                           // The index is read at the tap, not when the chip was
                                           // made. The exercise stays the same and only the kind
                                           // of sets changes.
                                           if (const auto at = m_charts.chosenIndex()) {
                                               m_charts.choose(*at, perSide);
                                               changed();
                                           }
                                       },
                                   .selected = m_charts.perSide() == perSide});
            chip->setObjectName(perSide ? "statsPerSide" : "statsPlain");
            chips->add(chip);
        }
        card->add(chips);
    }
    if (counted && m_charts.perSide())
        card->add(new Text("Повторы левой и правой сторон сложены", noteStyle()));
    // This field and the next mirror each other: the weight is charted for a chosen number of
    // repetitions, the repetitions for a chosen weight. So at most one of them is shown.
    if (metric == WorkoutMetric::weight) {
        const QList<qint64> choices = m_charts.repChoices();
        auto* reps = new OptionField<qint64>(
            {.label = narrow ? "Повторы" : "Повторений в подходе",
             .value = m_charts.reps(),
             .options = std::vector<qint64>(choices.begin(), choices.end()),
             .optionLabel = [](const qint64& each) { return QString::number(each); },
             .onChanged =
                 [this](const qint64& chosen) {
                     m_charts.setReps(chosen);
                     changed();
                 }});
        reps->setObjectName("statsReps");
        card->add(reps);
    }
    if (metric == WorkoutMetric::reps) {
        const QList<double> choices = m_charts.weightChoices();
        auto* kg = new OptionField<double>(
            {.label = chartLoadKindLabel(exercise.kind()),
             .value = m_charts.kg(),
             .options = std::vector<double>(choices.begin(), choices.end()),
             .optionLabel = [](const double& each) { return workoutNumber(each) + " кг"; },
             .onChanged =
                 [this](const double& chosen) {
                     m_charts.setKg(chosen);
                     changed();
                 }});
        kg->setObjectName("statsWeight");
        card->add(kg);
    }
    if (metric == WorkoutMetric::oneRepMax) {
        card->add(new Text("Примерный вес на одно повторение по лучшему подходу каждой тренировки",
                           noteStyle()));
        card->add(new Row({makeStrengthGuide()}));
    }
    column->add(new SurfaceCard(card));

    auto* periods = new Wrap({}, {.spacing = 8});
    periods->setObjectName("statsPeriods");
    // A span of 0 means no limit. The number also ends the object name, as in `statsPeriod30`.
    for (const auto& [span, text] :
         {std::pair{0, "Всё время"}, std::pair{30, "30 дней"}, std::pair{90, "90 дней"}}) {
        const int days = span;
        auto* chip = new Chip({.label = QString::fromUtf8(text),
                               .onTap =
                                   [this, days] {
                                       m_charts.setPeriod(days);
                                       changed();
                                   },
                               .selected = m_charts.period() == days});
        chip->setObjectName("statsPeriod" + QString::number(days));
        periods->add(chip);
    }
    column->add(periods);
    return column;
}

// Makes a new chart and stores it in `m_chart`; the caller keeps the returned card and its
// identity. Like `settings()`, it needs a chosen exercise.
QWidget* WorkoutStatsScreen::chartCard() {
    const ExerciseHistory& history = *m_charts.chosen();
    const WorkoutMetric metric = m_charts.metric();
    const bool estimate = metric == WorkoutMetric::oneRepMax;
    const LoadKind kind = history.exercise.kind();
    WorkoutChartOptions options{.points = m_charts.points(today()),
                                .unit = unit(metric),
                                .onOpen = [this](const WorkoutPoint& point) { openPoint(point); },
                                .estimate = estimate};
    // Only the estimate has a footer, given as a function that creates it. `kind` is captured by
    // value because `history` refers into `m_charts`, which a later count replaces.
    if (estimate)
        options.footer = [kind]() -> WorkoutChartFooter* {
            return new WorkingWeightEstimate(kind);
        };
    m_chart = new WorkoutChart(std::move(options));
    auto* card = new SurfaceCard(m_chart);
    card->setObjectName("statsChartCard");
    return card;
}

// No recount is needed for a setting: the charts are already counted, and the choice only selects
// what is drawn from them.
void WorkoutStatsScreen::changed() {
    rebuild();
}

// The old chart stays on screen until the background count with the edited workout is done.
void WorkoutStatsScreen::replaceSession(const WorkoutSession& session) {
    spawn(count(session));
}

void WorkoutStatsScreen::openPoint(const WorkoutPoint& point) {
    // The detail page reports its edit later, when this screen may be gone; the pointer is null
    // then and the report is ignored.
    const QPointer<WorkoutStatsScreen> self(this);
    // The history comes from the charts and not from `m_options.workouts`, since `count()` puts
    // edited workouts only into the charts. `onRepeat` stays empty, so the page gets no repeat
    // action from here.
    WorkoutDetailOptions options{.workout = point.performance.session,
                                 .history = m_charts.sessions(),
                                 .edit = m_options.edit,
                                 .onChanged =
                                     [self](const WorkoutSession& saved) {
                                         if (self)
                                             self->replaceSession(saved);
                                     },
                                 .partialHistory = m_options.partialHistory};
    spawn(openDetail(this, std::move(options)));
}

Task<> WorkoutStatsScreen::pickExercise() {
    if (QWidget* focused = window() ? window()->focusWidget() : nullptr)
        focused->clearFocus();
    // Copies for the sheet, so that a count finishing while it is open does not change the rows
    // under the user's hand.
    const QList<ExerciseHistory> histories = m_charts.histories();
    const std::optional<qsizetype> chosen = m_charts.chosenIndex();
    const auto sheet = showBottomSheet<int>(
        this,
        [histories, chosen](const TypedRoute<int>& route) {
            return new TallSheet(new ExercisePickerSheet(route, histories, chosen));
        },
        {.dragHandle = true, .maxWidth = 720, .maxHeightFactor = 0.85});
    const QPointer<WorkoutStatsScreen> self(this);
    const std::optional<int> picked = co_await sheet.result();
    // During the wait the screen may have closed, so `self` is tested before anything is read
    // through it. Leaving the sheet gives no index, and a given one is checked against the present
    // histories, which may have changed meanwhile.
    if (!self || !picked || *picked < 0 || *picked >= self->m_charts.histories().size())
        co_return;
    self->m_charts.choose(*picked);
    self->changed();
}

void WorkoutStatsScreen::share() {
    std::vector<QString> blocks = m_charts.shareBlocks(today());
    // With nothing to tell, the share page is not opened at all.
    if (blocks.empty())
        return;
    spawn(showPersonalDataShare(this, std::move(blocks), "График упражнения"));
}

// Returns at once when `context` has no navigator, otherwise after the page has closed.
Task<> showWorkoutStats(const QWidget* context, WorkoutStatsOptions options) {
    Navigator* navigator = Navigator::of(context);
    if (!navigator)
        co_return;
    // The `bool` only gives the route a type: the back button closes it without a value, and the
    // result is not read.
    const auto page = navigator->push<bool>(
        [options](const TypedRoute<bool>& route) {
            // The screen closes itself through this route from its back button, so the route must
            // live as long as the page.
            return new WorkoutStatsScreen(*route.get(), options);
        },
        [](WidgetBuilder content) {
            return std::make_unique<PageRoute>(std::move(content), "/workout/charts");
        });
    co_await page.result();
}

} // namespace veltram

#include "day/today_screen.h"

#include "analytics/usage_analytics.h"
#include "data/browser_records.h"
#include "data/calendar_dates.h"
#include "day/achievement_cards.h"
#include "day/day_agenda.h"
#include "day/day_picker.h"
#include "day/plan_day.h"
#include "engine/runtime/errors.h"
#include "engine/ui/buttons.h"
#include "engine/ui/card.h"
#include "engine/ui/lifecycle.h"
#include "engine/ui/progress_indicator.h"
#include "engine/ui/snack_bar.h"
#include "engine/ui/tappable.h"
#include "engine/ui/text.h"
#include "engine/ui/text_scaler.h"
#include "platform/clock.h"
#include "platform/service.h"
#include "scopes/privacy.h"
#include "scopes/usage_scope.h"
#include "widgets/illustrated_icon/illustrated_icon.h"
#include "widgets/page_layout.h"
#include "widgets/tool_opening.h"
#include "widgets/tool_page.h"
#include "workouts/workout_views.h"

#include <QKeyEvent>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace veltram {
namespace {

using namespace engine;
using namespace std::chrono_literals;

const QColor recorded(DayPicker::recordsColor);

QDate currentDay() {
    return civil(platform::service<platform::Clock>().now());
}

/// A row or column of the page that paints nothing itself: when a day chosen makes it taller or
/// shorter, Qt paints again only what moved in it, not the whole of it.
template <typename Widget>
Widget* unpainted(Widget* widget) {
    widget->setAttribute(Qt::WA_StaticContents);
    return widget;
}

/// What the strip shows of a day: whether it has plans, and records.
using StripMarks = std::pair<bool, bool>;

/// Gives the column what `fill` builds, in one step. The parts are built apart and shown at
/// once: Qt lays the window out again whenever a widget is shown in a visible one, so parts
/// added one by one would cost a layout each. Meanwhile the column keeps at least the height it
/// had: laid out while the new parts are on their way in, it would shrink the page for a moment,
/// and a page that changes its size is painted whole.
template <typename Fill>
void refill(Column& column, int spacing, Fill fill) {
    auto* parts = unpainted(new Column({}, {.spacing = spacing}));
    fill(*parts);
    const int least = column.minimumHeight();
    column.setMinimumHeight(std::max(least, column.height()));
    column.clear();
    column.add(parts);
    column.setMinimumHeight(least);
}

QList<StripMarks> stripMarks(const DayData& data) {
    QList<StripMarks> marks;
    for (const auto& [day, log] : data.days())
        marks.push_back({log.hasPlans(), log.hasData()});
    return marks;
}

QString sleepText(int minutes) {
    return QString::number(minutes / 60) + " ч " + two(minutes % 60) + " мин";
}

QString weightText(double kg) {
    return QString::number(std::round(kg * 10) / 10, 'f', 1).replace('.', ',') + " кг";
}

/// A summary tile: a glyph and a label, the value under them; a tap opens the tool behind it.
QWidget* summaryTile(const QString& key, Glyph glyph, const QString& label,
                     const std::optional<QString>& value, const QString& otherwise,
                     std::function<void()> onTap) {
    const bool marked = value.has_value();
    auto* title =
        new Row({new IllustratedIcon(glyph, 20, marked ? recorded : colorScheme().primary),
                 expanded(new Text(label, textTheme().labelLarge))},
                {.spacing = 8});
    auto* shown = new Text(marked ? *value : otherwise,
                           textTheme().titleMedium.withColor(marked ? colorScheme().onSurface
                                                                    : colorScheme().primary));
    shown->setObjectName("tileValue");
    auto* tile = new Tappable(
        std::move(onTap), new Column({title, shown}, {.spacing = 6, .padding = insets(14, 12)}));
    tile->setObjectName(key);
    tile->setSurface({.color = colorScheme().surfaceContainer, .radius = 16});
    tile->setAccessibleName(label + ", " + shown->text());
    return tile;
}

/// A row of the tools card.
QWidget* toolRow(const QString& key, Glyph glyph, const QString& title, const QString& subtitle,
                 std::function<void()> onTap) {
    auto* row =
        new Row({new IllustratedIcon(glyph, 22, colorScheme().primary),
                 expanded(new Column({new Text(title, textTheme().bodyLarge),
                                      new Text(subtitle, textTheme().bodyMedium.withColor(
                                                             colorScheme().onSurfaceVariant))})),
                 new Icon(Icons::chevronRight)},
                {.spacing = 14, .padding = {14, 10, 12, 10}});
    auto* tile = new Tappable(std::move(onTap), row);
    tile->setObjectName(key);
    tile->setSurface({.radius = 12});
    tile->setAccessibleName(title + ", " + subtitle);
    return tile;
}

} // namespace

TodayScreen::TodayScreen(Options options)
    : Column({}, {}), m_options(std::move(options)), m_today(currentDay()), m_date(m_today),
      m_month(m_options.month), m_midnight([this] {
          checkDate();
          tick();
      }) {
    setObjectName("todayScreen");
    // F5 reaches it from the controls inside; the page itself is no keyboard stop of its own.
    setFocusPolicy(Qt::NoFocus);
    if (!m_options.load) {
        m_options.load = [](QDate date) { return DayData::load(date); };
        if (!m_options.first)
            m_options.first = [](QDate date) { return DayData::loadGrid(date); };
        if (!m_options.complete)
            m_options.complete = [](DayData grid) { return DayData::withHistory(std::move(grid)); };
    }
    m_bar = unpainted(new Column);
    add(m_bar);
    m_body = unpainted(new Column({}, {.spacing = 16, .padding = insets(16, 12)}));
    add(expanded(new PageLayout(m_body, 1120, Qt::AlignHCenter)));
    connect(&Lifecycle::instance(), &Lifecycle::stateChanged, this, [this](LifecycleState state) {
        if (state == LifecycleState::resumed) {
            checkDate();
            tick();
        }
    });
    // Sync brought another device's records.
    importedRecords().addListener(this, [this] { spawn(refresh()); });
    spawn(refresh());
    tick();
}

TodayScreen::~TodayScreen() {
    importedRecords().removeListeners(this);
}

QDate TodayScreen::through() const {
    return m_date > m_today ? m_today : m_date;
}

bool TodayScreen::twoColumns() const {
    return width() - 32 >= 820 && 16 * textScaler().factor() <= 20;
}

Task<> TodayScreen::refresh() {
    const int generation = ++m_generation;
    const QString scope = activeRecordScope();
    m_loading = true;
    m_failed = false;
    if (m_data && m_data->start() != gridStart(m_date))
        m_data.reset();
    // Coming back to the day shown, only the bar of the load is new until the data lands.
    if (!m_data || !m_dayHeader || !builtForDay())
        rebuild();
    else {
        refill(*m_dayHeader, 12, [this](Column& header) { fillDayHeader(header); });
    }
    try {
        // The grid's days show first; what is counted over the whole history lands afterwards,
        // read by workers while the page is in use.
        bool gridShown = false;
        if (m_options.first && (!m_data || !m_data->complete())) {
            const Task<DayData> grid = m_options.first(m_date);
            DayData shown = co_await guarded(this, grid);
            if (generation != m_generation || activeRecordScope() != scope)
                co_return;
            m_data = std::move(shown);
            gridShown = true;
            // The page built for the day while nothing was read keeps its bar and its strip: the
            // strip's days take their dots in place, and the day's own parts are filled.
            if (builtForDay() && m_picker) {
                m_picker->showMarks(*m_data);
                refillDay();
            } else {
                rebuild();
            }
        }
        // What the grid's step read of the other journals a moment ago is not read again.
        const Task<DayData> loading =
            gridShown && m_options.complete ? m_options.complete(*m_data) : m_options.load(m_date);
        DayData data = co_await guarded(this, loading);
        if (generation != m_generation || activeRecordScope() != scope)
            co_return;
        const std::optional<QList<StripMarks>> marked =
            m_data ? std::optional(stripMarks(*m_data)) : std::nullopt;
        m_data = std::move(data);
        m_loading = false;
        // What the strip and the bar show is the same more often than not: the day's own parts
        // are filled anew alone then.
        if (marked && *marked == stripMarks(*m_data) && builtForDay()) {
            refillDay();
            co_return;
        }
    } catch (const Error&) {
        if (generation != m_generation)
            co_return;
        m_data.reset();
        m_loading = false;
        m_failed = true;
    }
    rebuild();
}

void TodayScreen::tick() {
    const Instant now = platform::service<platform::Clock>().now();
    const auto wait =
        std::chrono::duration_cast<std::chrono::milliseconds>(nextLocalMidnight(now) - now);
    m_midnight.start(wait + 1s);
}

void TodayScreen::checkDate() {
    const QDate day = currentDay();
    if (m_today == m_date)
        m_date = day;
    m_today = day;
    spawn(refresh());
}

void TodayScreen::select(QDate date) {
    const bool reload = !m_data || m_data->start() != gridStart(date);
    m_date = date;
    if (reload) {
        spawn(refresh());
        return;
    }
    // A day among those the strip shows: the strip marks it, and only the day's own parts, and
    // the bar when it gains or loses the way back to today, are built again.
    const bool samePage = m_shownToday == m_today && m_builtTwoColumns == twoColumns()
                          && m_daySummary && m_dayDetails && m_picker && m_picker->select(date);
    if (!samePage) {
        rebuild();
        return;
    }
    m_shownDate = m_date;
    if (!builtForWidth())
        rebuildBar();
    refillDay();
}

bool TodayScreen::builtForDay() const {
    return builtForWidth() && m_shownDate == m_date && m_shownToday == m_today
           && m_shownBusy == m_busy;
}

void TodayScreen::refillDay() {
    if (!m_dayDetails || (!m_daySummary && (!m_data || m_failed || !m_pickerColumn))) {
        rebuild();
        return;
    }
    m_shownBusy = m_busy;
    if (m_daySummary) {
        refill(*m_daySummary, 16, [this](Column& summary) { fillSummary(summary); });
    } else {
        // Built while nothing was read, the strip's column has no summary under it yet.
        m_daySummary = unpainted(new Column({}, {.spacing = 16}));
        fillSummary(*m_daySummary);
        m_pickerColumn->add(m_daySummary.data());
    }
    if (!m_data || !m_dayHeader || !m_dayTitle || !m_agenda || !m_links) {
        refill(*m_dayDetails, 12, [this](Column& details) { fillDay(details); });
        return;
    }
    // The day's column stays: its title, the agenda's rows and the tools take the day's texts.
    if (headerKey() == m_headerKey)
        m_dayTitle->setText(dayLabel(m_date));
    else
        refill(*m_dayHeader, 12, [this](Column& header) { fillDayHeader(header); });
    const DayLog& day = m_data->day(m_date);
    m_agenda->setDay({.day = &day,
                      .date = m_date,
                      .today = m_today,
                      .busy = m_busy,
                      .actions = agendaActions()});
    if (linksKey() != m_linksKey)
        refill(*m_links, 0, [this](Column& links) { links.add(this->links()); });
}

bool TodayScreen::builtForWidth() const {
    const bool narrowBar = m_date != m_today && width() < 380;
    return m_builtTwoColumns == twoColumns() && m_builtNarrowBar == narrowBar
           && m_builtBarForToday == (m_date == m_today);
}

void TodayScreen::toggle() {
    m_month = !m_month;
    rebuild();
}

Task<> TodayScreen::plan(std::optional<DayTask> task) {
    const QPointer<TodayScreen> self(this);
    const Task<bool> form = planDay(this, m_date, {.edit = std::move(task), .onRestored = [self] {
                                                       if (self)
                                                           self->checkDate();
                                                   }});
    const bool changed = co_await guarded(this, form);
    if (changed)
        checkDate();
}

Task<> TodayScreen::mark(DayTask task) {
    if (m_busy)
        co_return;
    m_busy = true;
    rebuild();
    try {
        const Task<bool> ticking = m_options.store.update(task.toggle(), task);
        const bool alarmsKept = co_await guarded(this, ticking);
        if (!alarmsKept)
            message("Отметка сохранена. Проверьте уведомления Android");
    } catch (const Error&) {
        message("Не удалось изменить запись. Проверьте календарь");
    }
    m_busy = false;
    spawn(refresh());
}

Task<> TodayScreen::setTasksAside() {
    if (m_busy)
        co_return;
    m_busy = true;
    rebuild();
    const Task<bool> setting = setDamagedCalendarAside(this, m_options.store);
    co_await guarded(this, setting);
    m_busy = false;
    spawn(refresh());
}

Task<> TodayScreen::start(WorkoutSession workout) {
    if (m_busy)
        co_return;
    m_busy = true;
    rebuild();
    if (UsageAnalytics* usage = UsageScope::maybeOf(this))
        usage->openScreen(UsageScreen::workout, true);
    try {
        const Task<> editing = platform::service<WorkoutViews>().record(this, std::move(workout),
                                                                        {.requireSameDraft = true});
        co_await guarded(this, editing);
    } catch (const Error&) {
        message("Не удалось открыть тренировку. Проверьте дневник");
    }
    m_busy = false;
    checkDate();
}

Task<> TodayScreen::open(QString route) {
    // What sums up the days so far reads up to today at most; the journals open on the day.
    const bool summing = route == "/recovery" || route == "/achievements" || route == "/report";
    const Task<bool> page = openTool(this, route, summing ? through() : m_date);
    const bool changed = co_await guarded(this, page);
    if (changed)
        checkDate();
}

Task<> TodayScreen::showWorkout(WorkoutSession workout) {
    if (!m_data)
        co_return;
    if (UsageAnalytics* usage = UsageScope::maybeOf(this))
        usage->openScreen(UsageScreen::workout, true);
    // Until the whole history has landed, the detail hears that it has only the grid's days.
    const Task<> page = platform::service<WorkoutViews>().showDetail(
        this, std::move(workout), m_data->sessions(), m_data->partial() || !m_data->complete());
    co_await guarded(this, page);
    checkDate();
}

void TodayScreen::message(const QString& text) {
    if (auto* messenger = SnackBarMessenger::of(this)) {
        messenger->hideCurrentSnackBar();
        spawn(messenger->showSnackBar({.message = text}));
    }
}

void TodayScreen::resizeEvent(QResizeEvent* event) {
    Column::resizeEvent(event);
    m_sized = true;
    if (!builtForWidth())
        rebuild();
}

void TodayScreen::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F5) {
        spawn(refresh());
        return;
    }
    Column::keyPressEvent(event);
}

void TodayScreen::rebuild() {
    // A page not laid out yet has the size of any new widget, not its own: built for it, it would
    // be built again for the width its first show gives it, in the same turn. The resize that
    // comes with that show builds it once.
    if (!m_sized)
        return;
    m_builtTwoColumns = twoColumns();
    m_shownDate = m_date;
    m_shownToday = m_today;
    m_shownBusy = m_busy;
    rebuildBar();
    m_body->clear();
    if (twoColumns()) {
        auto* columns = unpainted(new Row({expanded(pickerColumn(), 5), expanded(dayColumn(), 6)},
                                          {.spacing = 24, .align = Align::start}));
        m_body->add(columns);
    } else {
        m_body->add(pickerColumn());
        m_body->add(dayColumn());
    }
}

void TodayScreen::rebuildBar() {
    const bool viewingToday = m_date == m_today;
    const bool narrowBar = !viewingToday && width() < 380;
    m_builtNarrowBar = narrowBar;
    m_builtBarForToday = viewingToday;
    std::vector<QWidget*> actions;
    if (!viewingToday) {
        auto* back = new IconButton(new IllustratedIcon(Glyph::calendar, 22),
                                    "Вернуться к сегодняшнему дню", [this] { select(m_today); });
        back->setObjectName("backToToday");
        actions.push_back(back);
    }
    auto* report = new IconButton(new IllustratedIcon(Glyph::report, 22), "Отчёт в PDF",
                                  [this] { spawn(open("/report")); });
    report->setObjectName("todayReport");
    auto* offline = new IconButton(new IllustratedIcon(Glyph::bolt, 22), "Без интернета",
                                   [this] { spawn(open("/offline")); });
    offline->setObjectName("todayOffline");
    actions.push_back(report);
    actions.push_back(offline);
    // The place holds its height meanwhile: a bar gone for a moment would move the whole page up
    // and back, and the window would be painted whole.
    const int least = m_bar->minimumHeight();
    m_bar->setMinimumHeight(std::max(least, m_bar->height()));
    m_bar->clear();
    m_bar->add(new SensitiveAppBar({.leading = backButton(),
                                    .title = m_month ? "Календарь" : "Сегодня",
                                    .actions = actions,
                                    .actionsBelow = narrowBar}));
    m_bar->setMinimumHeight(least);
}

QWidget* TodayScreen::pickerColumn() {
    auto* column = unpainted(new Column({}, {.spacing = 16}));
    auto* picker = new DayPicker({.today = m_today,
                                  .selected = m_date,
                                  .data = m_data ? &*m_data : nullptr,
                                  .month = m_month,
                                  .onToggle = [this] { toggle(); },
                                  .onSelect = [this](QDate day) { select(day); }});
    auto* fold =
        new TextButton(new IllustratedIcon(m_month ? Glyph::checklist : Glyph::calendar, 18),
                       m_month ? "Свернуть до недели" : "Весь календарь", [this] { toggle(); });
    fold->setObjectName("calendarToggle");
    column->add(
        new Card(new Column({picker, new Row({fold}, {.justify = Align::center})}, {.spacing = 8}),
                 insets(12)));
    m_picker = picker;
    m_pickerColumn = column;
    m_daySummary = nullptr;
    if (m_failed || !m_data)
        return column;
    m_daySummary = unpainted(new Column({}, {.spacing = 16}));
    fillSummary(*m_daySummary);
    column->add(m_daySummary.data());
    return column;
}

void TodayScreen::fillSummary(Column& column) {
    const DayLog& day = m_data->day(m_date);
    if (m_date == m_today && m_data->draft()) {
        const WorkoutSession draft = *m_data->draft();
        auto* resume = new TonalButton(Icons::playArrow, "Продолжить · " + draft.title(),
                                       [this, draft] { spawn(start(draft)); });
        resume->setObjectName("continueWorkout");
        resume->setEnabled(!m_busy);
        column.add(new Row({resume}));
    }
    column.add(summary(day));
}

QWidget* TodayScreen::summary(const DayLog& day) {
    if (m_date > m_today) {
        auto* programs = new OutlinedButton("Моя программа", [this] { spawn(open("/programs")); });
        programs->setObjectName("futurePrograms");
        auto* card =
            new Card(new Column({new Text("Выберите день в программе и добавьте его в календарь. В "
                                          "назначенную дату занятие откроется в дневнике.",
                                          textTheme().bodyMedium),
                                 new Row({programs})},
                                {.spacing = 12}),
                     insets(16));
        card->setObjectName("futureHint");
        return card;
    }
    const auto opener = [this](QString route) { return [this, route] { spawn(open(route)); }; };
    std::optional<QString> sets;
    if (!day.sessions.isEmpty())
        sets = QString::number(day.sets()) + " подх.";
    std::optional<QString> intake;
    if (day.energy && day.energy->intakeKcal())
        intake = QString::number(qint64(std::round(*day.energy->intakeKcal()))) + " ккал";
    std::optional<QString> sleep;
    if (const std::optional<int> minutes = day.sleep())
        sleep = sleepText(*minutes);
    std::optional<QString> weight;
    if (const std::optional<double> kg = day.weight())
        weight = weightText(*kg);
    const std::vector<QWidget*> tiles = {
        summaryTile("tileWorkouts", Glyph::dumbbell, "Тренировки", sets, "В дневник",
                    opener("/workout")),
        summaryTile("tileFood", Glyph::nutrition, "Питание", intake, "Записать", opener("/energy")),
        summaryTile("tileSleep", Glyph::moon, "Сон", sleep, "Отметить", opener("/recovery")),
        summaryTile("tileWeight", Glyph::scale, "Вес", weight, "Замерить", opener("/measurements")),
    };
    auto* column = new Column({}, {.spacing = 10});
    // Two tiles a row where the column they stand in gives them room, at every width it gets.
    auto* grid =
        new ValueGrid([](int width) { return width >= 245 * textScaler().factor() ? 2 : 1; }, 10,
                      10, {.evenRows = true});
    grid->setObjectName("todayTiles");
    for (QWidget* tile : tiles)
        grid->add(tile);
    column->add(grid);
    if (day.energy && !day.energy->isComplete()) {
        auto* open = new Text("Дневник энергии ещё не закрыт",
                              textTheme().bodySmall.withColor(colorScheme().onSurfaceVariant));
        open->setObjectName("energyOpen");
        column->add(open);
    }
    auto* wellbeing = new TonalButton(
        new IllustratedIcon(Glyph::heart, 18),
        day.recovery ? "Самочувствие · " + QString::number(day.recovery->wellbeing()) + " из 5"
                     : "Как самочувствие?",
        opener("/recovery"));
    wellbeing->setObjectName("wellbeing");
    column->add(new Row({wellbeing}));
    return column;
}

QWidget* TodayScreen::dayColumn() {
    m_dayDetails = unpainted(new Column({}, {.spacing = 12}));
    fillDay(*m_dayDetails);
    return m_dayDetails.data();
}

void TodayScreen::fillDay(Column& column) {
    // The title and what is said of the load, which a reload of the same day changes alone.
    m_dayHeader = unpainted(new Column({}, {.spacing = 12}));
    fillDayHeader(*m_dayHeader);
    column.add(m_dayHeader.data());
    m_agenda = nullptr;
    m_links = nullptr;
    if (!m_data)
        return;
    const DayLog& day = m_data->day(m_date);
    m_agenda = new DayAgenda({.day = &day,
                              .date = m_date,
                              .today = m_today,
                              .busy = m_busy,
                              .actions = agendaActions()});
    column.add(m_agenda.data());
    m_links = unpainted(new Column);
    m_links->add(links());
    column.add(m_links.data());
}

DayAgendaActions TodayScreen::agendaActions() {
    return {
        .mark = [this](const DayTask& task) { spawn(mark(task)); },
        .plan = [this](std::optional<DayTask> task) { spawn(plan(std::move(task))); },
        .start = [this](const WorkoutSession& workout) { spawn(start(workout)); },
        .showWorkout = [this](const WorkoutSession& workout) { spawn(showWorkout(workout)); },
        .open = [this](const QString& route) { spawn(open(route)); },
    };
}

QString TodayScreen::headerKey() const {
    QString key = m_loading ? (m_data && !m_data->complete() ? "counting" : "loading") : "";
    if (m_failed)
        key += "|failed";
    else if (m_data && !m_data->missing().isEmpty())
        key += "|" + m_data->missing().join(", ");
    if (m_data && m_data->unreadableTasks())
        key += m_busy ? "|aside busy" : "|aside";
    return key;
}

QString TodayScreen::linksKey() const {
    if (!m_data)
        return {};
    QString key = QString::number(m_data->book().recordsOn(localMidnight(m_date)));
    const QList<GoalProgress> open = m_data->book().upcoming();
    if (!open.isEmpty() && m_date == m_today) {
        const GoalProgress& nearest = open.first();
        key += "|" + dayLabel(nearest.goal.due()) + "|" + nearest.goal.title() + "|"
               + nearest.label() + "|" + QString::number(nearest.fraction());
    }
    return key;
}

void TodayScreen::fillDayHeader(Column& column) {
    m_headerKey = headerKey();
    auto* add = new IconButton(new Icon(Icons::addCircle, 24, colorScheme().onPrimary),
                               "Добавить в календарь", [this] { spawn(plan(std::nullopt)); });
    add->setObjectName("addTask");
    add->setSurface({.color = colorScheme().primary, .radius = 20});
    auto* title = new Text(dayLabel(m_date), textTheme().titleLarge);
    title->setObjectName("selectedDay");
    title->markAsHeading();
    m_dayTitle = title;
    column.add(new Row({expanded(title), add}));
    if (m_loading) {
        auto* progress = new LinearProgressIndicator;
        // Once the grid's days show, the bar stands for what is still counted.
        progress->setObjectName(m_data && !m_data->complete() ? "todayCounting" : "todayLoading");
        column.add(progress);
    }
    if (m_failed || (m_data && !m_data->missing().isEmpty())) {
        auto* text = new Text(!m_data ? "Не удалось прочитать дневники"
                                      : "Не все данные доступны · " + m_data->missing().join(", "),
                              textTheme().bodyMedium);
        text->setObjectName("todayMissing");
        auto* retry = new TextButton("Повторить", [this] { spawn(refresh()); });
        retry->setObjectName("todayRetry");
        auto* failure = new Column({text, new Row({retry})}, {.spacing = 8});
        // Trying again never mends a damaged task list: the way out stands where it is said.
        if (m_data && m_data->unreadableTasks())
            failure->add(damagedCalendarOffer([this] { spawn(setTasksAside()); }, !m_busy));
        column.add(new Card(failure, insets(16)));
    }
}

QWidget* TodayScreen::links() {
    m_linksKey = linksKey();
    const auto opener = [this](QString route) { return [this, route] { spawn(open(route)); }; };
    const int records = m_data->book().recordsOn(localMidnight(m_date));
    auto* rows = new Column(
        {toolRow("linkRecovery", Glyph::heart, "Восстановление", "Сон, самочувствие и нагрузка",
                 opener("/recovery")),
         toolRow("linkAchievements", Glyph::trophy, "Достижения и цели",
                 records > 0 ? "Новых рекордов за день · " + QString::number(records)
                             : QString("Личные рекорды и прогресс"),
                 opener("/achievements")),
         toolRow("linkPrograms", Glyph::dumbbell, "Моя программа", "Запланировать занятие",
                 opener("/programs")),
         toolRow("linkLabs", Glyph::tubes, "Анализы", "Выбрать список и дату", opener("/analyses")),
         toolRow("linkReport", Glyph::report, "Отчёт в PDF", "Для себя, тренера или врача",
                 opener("/report")),
         toolRow("linkOffline", Glyph::bolt, "Без интернета", "Что доступно на устройстве",
                 opener("/offline"))},
        {.spacing = 2});
    auto* links = new Card(rows, insets(8));
    const QList<GoalProgress> open = m_data->book().upcoming();
    if (open.isEmpty() || m_date != m_today)
        return links;
    // Goals come by due date: the first is the nearest.
    const GoalProgress& nearest = open.first();
    auto* goal = new Tappable(
        opener("/achievements"),
        new Column({new Text("Ближайшая цель · " + dayLabel(nearest.goal.due()),
                             textTheme().labelLarge.withColor(colorScheme().onSurfaceVariant)),
                    new Text(nearest.goal.title(), textTheme().titleMedium),
                    goalProgressBar(nearest.fraction(), colorScheme().primary),
                    new Text(nearest.label(), textTheme().bodyMedium)},
                   {.spacing = 6, .padding = insets(16)}));
    goal->setSurface({.radius = 12});
    goal->setAccessibleName("Ближайшая цель · " + nearest.goal.title());
    goal->setObjectName("nearestGoal");
    return new Column({new Card(goal, insets(8)), links}, {.spacing = 16});
}

} // namespace veltram

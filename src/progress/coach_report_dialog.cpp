/*
 * Shows a workout report as text for sharing, under a header that switches the period and unfolds
 * a comparison with the period before. showWorkoutReport runs a loop: it builds an immutable
 * report from the shared ReportState, opens the dialog and waits for it to close. A new period is
 * not applied in place: the header writes it into the state, sets the reopen flag and closes the
 * dialog, and the loop builds the next report from that state. A close without the flag ends the
 * loop. Folding the comparison only rebuilds the header over the same report.
 */
#include "progress/coach_report_dialog.h"

#include "engine/ui/accessibility.h"
#include "engine/ui/alert_dialog.h"
#include "engine/ui/buttons.h"
#include "engine/ui/dialog_route.h"
#include "engine/ui/flex.h"
#include "engine/ui/frame_scheduler.h"
#include "engine/ui/list_tile.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/share_bar.h"
#include "engine/ui/tappable.h"
#include "engine/ui/text.h"
#include "platform/clock.h"
#include "progress/day_range_picker.h"
#include "widgets/illustrated_icon/illustrated_icon.h"
#include "widgets/personal_data_share.h"
#include "workouts/workout_format.h"

#include <QPointer>
#include <QTimer>

namespace veltram {

using namespace engine;

namespace {

// The tiles of the period dialog from top to bottom. A new enumerator is offered only once it
// stands here too, and label() needs a case for it.
constexpr std::array choices = {WorkoutReportChoice::rolling,      WorkoutReportChoice::currentWeek,
                                WorkoutReportChoice::previousWeek, WorkoutReportChoice::fortnight,
                                WorkoutReportChoice::cycle,        WorkoutReportChoice::custom};

/// What the dialog keeps while it is open, across the reopening that each new report brings.
struct ReportState {
    // Taken once on opening, so that a period picked later is counted from the same instant even
    // when the dialog stays open past midnight.
    Instant now;
    // Kept whole for as long as the dialog reopens: each new report is built from it, and it helps
    // to set the bounds of the date picker.
    QList<WorkoutSession> history;
    std::optional<WorkoutSession> draft;
    bool partialHistory = false;
    WorkoutReportChoice choice = WorkoutReportChoice::rolling;
    // The report is computed from this, while the choice above only names it on the button and
    // marks its tile. The two are written together, or the button would name other days than the
    // report covers.
    WorkoutPeriod period;
    // Kept here and not in the header, because each reopening makes a new header and the
    // comparison would fold again.
    bool unfolded = false;
    /// Set when the dialog closes for a new period.
    bool reopen = false;
};

/// A bar of `share` of the track's width, 5 px high on a track of the outline colour.
QWidget* shareBar(double share, const QColor& color) {
    auto* bar = new ShareBar(
        std::clamp(share, 0.0, 1.0),
        {.height = 5, .radius = 2.5, .track = colorScheme().outline, .fill = color, .cut = true});
    // The bar repeats a number that already stands as text in the row above it, so assistive
    // technology skips it.
    setAccessibilityHidden(bar);
    return bar;
}

TextStyle secondaryStyle() {
    return textTheme().bodyMedium.withColor(colorScheme().onSurfaceVariant);
}

// Puts a text row for each muscle above its bars: the prior value first, when there is one, then
// the current one. The bars share one scale, the largest value of either period, so lengths
// compare across muscles as well as across periods. With 12 now against 8 before, and another
// muscle at 6 now, the scale is 12 and the bars fill 1, 0.67 and 0.5 of the track.
QWidget* muscleBars(const WorkoutReport& report) {
    const QList<WorkoutMuscleBar> bars = workoutReportBars(report);
    double scale = 0;
    for (const WorkoutMuscleBar& bar : bars)
        scale = std::max({scale, bar.now, bar.prior.value_or(0)});
    auto* column = new Column({}, {.spacing = 6});
    column->setObjectName("reportMuscleBars");
    column->add(new Text("Подходы по мышцам", textTheme().titleSmall));
    if (report.comparable())
        column->add(new Text("Раньше → сейчас", secondaryStyle()));
    for (const WorkoutMuscleBar& bar : bars) {
        const QString name = bar.group ? label(*bar.group) : QString("Без группы");
        const QString value = bar.prior ? workoutNumber(*bar.prior) + " → " + workoutNumber(bar.now)
                                        : workoutNumber(bar.now);
        column->add(new Row({expanded(new Text(name)), new Text(value, textTheme().labelLarge)},
                            {.spacing = 8}));
        // The scale stays 0 when no value is above 0; the check then gives an empty bar instead of
        // a division by zero.
        if (bar.prior)
            column->add(shareBar(scale > 0 ? *bar.prior / scale : 0, colorScheme().secondary));
        column->add(shareBar(scale > 0 ? bar.now / scale : 0, colorScheme().primary));
    }
    column->add(
        new Text("Основной мышце — 1 подход, вспомогательной — 0,5", textTheme().bodySmall));
    return column;
}

QWidget* comparison(const WorkoutReport& report) {
    auto* column = new Column({}, {.spacing = 8});
    column->setObjectName("reportComparison");
    column->add(
        new Text(report.period().label(), textTheme().titleSmall.withColor(colorScheme().primary)));
    column->add(new Text("Для сравнения · " + report.period().previous().label(),
                         textTheme().bodyMedium.withColor(colorScheme().secondary)));
    const WorkoutTotals& now = report.totals();
    if (report.comparable()) {
        const WorkoutTotals& before = report.previousTotals();
        const auto row = [&](const QString& label, double prior, double current) {
            column->add(new Row({expanded(new Text(label)),
                                 new Text(workoutNumber(prior) + " → " + workoutNumber(current),
                                          textTheme().labelLarge)},
                                {.spacing = 8}));
        };
        row("Тренировки", double(report.previousSessions().size()),
            double(report.sessions().size()));
        row("Подходы", double(before.sets), double(now.sets));
        row("Повторы", double(before.reps), double(now.reps));
        row("Тоннаж, кг", before.tonnage, now.tonnage);
    } else {
        // The reasons are tried in order. Partial history comes first, since counts taken from
        // incomplete records would not explain anything. After that, sets in the chosen period
        // mean that the earlier period is the one without them.
        auto* line =
            new Text(report.partialHistory() ? "Часть записей недоступна. Сравнение отключено"
                     : now.sets > 0 ? "За предыдущий период нет рабочих подходов"
                                    : "За выбранный период нет рабочих подходов",
                     secondaryStyle());
        line->setObjectName("reportNotComparable");
        column->add(line);
    }
    // Independent of the branch above: sets in the chosen period are enough, so the bars also
    // appear when there is no comparison.
    if (now.sets > 0)
        column->add(muscleBars(report));
    column->add(new Text("Текст для отправки", textTheme().titleSmall));
    return column;
}

/// The choice dialog "Период отчёта", then for "Свои даты" the date range picker.
Task<std::optional<std::pair<WorkoutReportChoice, WorkoutPeriod>>>
pickPeriod(QPointer<QWidget> page, WorkoutReportChoice current, WorkoutPeriod period, Instant now,
           QList<WorkoutSession> history) {
    // The page is checked here and again after each wait, because the widget may be destroyed
    // while a dialog is open. An empty result means that nothing was chosen, and the caller then
    // leaves its choice and period as they are.
    if (!page)
        co_return std::nullopt;
    const auto dialog = showDialog<int>(page, [current](const TypedRoute<int>& route) {
        auto* list = new Column({}, {.spacing = 0});
        for (const WorkoutReportChoice choice : choices) {
            const bool chosen = choice == current;
            auto* tile = new ListTile(
                {.title = label(choice),
                 .trailing = chosen ? AnyIcon(new Icon(Icons::check, 20, colorScheme().primary))
                                    : AnyIcon(),
                 .onTap = route.closing(int(choice)),
                 .selected = chosen,
                 .radius = 12});
            tile->setMinimumHeight(40);
            // The name ends in the enumerator's number, from period_0 for rolling to period_5 for
            // custom, so reordering the enum renames the tiles.
            tile->setObjectName("period_" + QString::number(int(choice)));
            list->add(tile);
        }
        return new AlertDialog({.title = "Период отчёта", .content = new ScrollView(list)});
    });
    const std::optional<int> picked = co_await dialog.result();
    if (!picked || !page)
        co_return std::nullopt;
    // Reverses the int(choice) given to the tile's tap. The numbers come from the choices array,
    // so the cast yields a real enumerator.
    const auto choice = WorkoutReportChoice(*picked);
    // A fixed choice is complete at this point; only the user's own dates need the second dialog.
    if (choice != WorkoutReportChoice::custom)
        co_return std::pair{choice, workoutReportPeriod(choice, now)};
    // The choice dialog leaves first, so that the picker is not pushed over a route on its way out.
    co_await endOfFrame();
    if (!page)
        co_return std::nullopt;
    // Named before the wait: a temporary must not cross it.
    WorkoutRangeRequest request{.helpText = "Период отчёта",
                                .confirmLabel = "Выбрать",
                                .initial = WorkoutDayRange{period.firstDay(), period.lastDay()},
                                .bounds = workoutReportPickerRange(now, history)};
    const std::optional<WorkoutDayRange> range =
        co_await askWorkoutDayRange(page, std::move(request));
    // Cancelling the picker drops the choice of own dates as well, so the earlier choice and its
    // period stay together.
    if (!range || !page)
        co_return std::nullopt;
    co_return std::pair{choice, WorkoutPeriod(range->first, range->last)};
}

/// The period button and the comparison block above the text.
class ReportHeader : public Column {
public:
    // The state is shared with the loop in showWorkoutReport, which reads what the header wrote
    // once the dialog has closed. The report is only read, and a new period comes with a new
    // header.
    ReportHeader(std::shared_ptr<ReportState> state, std::shared_ptr<const WorkoutReport> report)
        : Column({}, {.spacing = 12}), m_state(std::move(state)), m_report(std::move(report)) {
        setObjectName("reportHeader");
        rebuild();
    }

private:
    void rebuild() {
        clear();
        const ColorScheme& colors = colorScheme();
        auto* period = new Tappable(
            [this] { spawn(changePeriod()); },
            new Row({new IllustratedIcon(Glyph::calendar, 20, colors.primary),
                     expanded(new Text(label(m_state->choice), textTheme().labelLarge)),
                     new Icon(Icons::dropDown, 20)},
                    {.spacing = 8, .padding = insets(12, 8)}));
        period->setSurface({.radius = 10, .border = {colors.outline}});
        period->setInk(Ink::of(colors.primary));
        period->setObjectName("reportPeriod");
        period->setAccessibleName("Период отчёта: " + label(m_state->choice));
        add(period);

        auto* toggle = new Tappable(
            [this] {
                m_state->unfolded = !m_state->unfolded;
                // Rebuilding clears the column, including the toggle whose tap handler is still
                // running, so it waits for the next turn of the event loop. With this as the
                // context object, the call is dropped if the header is destroyed first.
                QMetaObject::invokeMethod(
                    this, [this] { rebuild(); }, Qt::QueuedConnection);
            },
            new Row(
                {new IllustratedIcon(Glyph::chart, 20, colors.primary),
                 new Text("Сравнить нагрузку", textTheme().labelLarge.withColor(colors.primary)),
                 new Icon(m_state->unfolded ? Icons::chevronUp : Icons::chevronDown, 20,
                          colors.primary),
                 spacer()},
                {.spacing = 8, .padding = insets(8, 6)}));
        toggle->setInk(Ink::of(colors.primary));
        toggle->setSurface({.radius = 10});
        toggle->setObjectName("compareLoad");
        toggle->setAccessibleName("Сравнить нагрузку");
        add(toggle);
        if (m_state->unfolded)
            add(comparison(*m_report));
        auto* divider = new QWidget;
        divider->setFixedHeight(1);
        divider->setAutoFillBackground(true);
        QPalette palette = divider->palette();
        palette.setColor(QPalette::Window, colors.outlineVariant);
        divider->setPalette(palette);
        add(divider);
    }

    Task<> changePeriod() {
        const QPointer<ReportHeader> self(this);
        // A copy held by the coroutine itself: the header may be destroyed during the wait, and
        // its members must not be touched until self has been checked.
        const std::shared_ptr<ReportState> state = m_state;
        QPointer<QWidget> page(this);
        const auto chosen = co_await pickPeriod(std::move(page), state->choice, state->period,
                                                state->now, state->history);
        if (!chosen || !self)
            co_return;
        state->choice = chosen->first;
        state->period = chosen->second;
        // Has to be set before the report closes: showWorkoutReport reads it right after the route
        // has closed, and would end instead of opening the new report.
        state->reopen = true;
        // The period dialogs are still on their way out: the report closes after them.
        QTimer::singleShot(0, self, [self] {
            if (self)
                closing(self.data())();
        });
    }

    std::shared_ptr<ReportState> m_state;
    std::shared_ptr<const WorkoutReport> m_report;
};

} // namespace

QString label(WorkoutReportChoice choice) {
    switch (choice) {
    case WorkoutReportChoice::rolling:
        return "Последние 7 дней";
    case WorkoutReportChoice::currentWeek:
        return "Эта неделя";
    case WorkoutReportChoice::previousWeek:
        return "Прошлая неделя";
    case WorkoutReportChoice::fortnight:
        return "Последние 14 дней";
    case WorkoutReportChoice::cycle:
        return "Последние 28 дней";
    case WorkoutReportChoice::custom:
        return "Свои даты";
    }
    // Each enumerator returns above. Getting here with another value is undefined behaviour, so a
    // number cast to the enum must be one of its enumerators.
    Q_UNREACHABLE();
}

WorkoutPeriod workoutReportPeriod(WorkoutReportChoice choice, Instant now) {
    switch (choice) {
    case WorkoutReportChoice::currentWeek:
        return WorkoutPeriod::currentWeek(now);
    case WorkoutReportChoice::previousWeek:
        return WorkoutPeriod::previousWeek(now);
    case WorkoutReportChoice::fortnight:
        return WorkoutPeriod::lastDays(now, 14);
    case WorkoutReportChoice::cycle:
        return WorkoutPeriod::lastDays(now, 28);
    case WorkoutReportChoice::rolling:
    case WorkoutReportChoice::custom:
        // Own dates cannot be derived from the choice and get the same 7 days as rolling.
        // pickPeriod does not call this for them but takes the range from the picker.
        break;
    }
    return WorkoutPeriod::lastDays(now, 7);
}

Task<> showWorkoutReport(const QWidget* context, std::optional<WorkoutSession> draft,
                         QList<WorkoutSession> history, bool partialHistory) {
    const QPointer<const QWidget> page(context);
    const Instant now = platform::now();
    // The choice is not given and keeps its default, rolling, which agrees with the 7 days set
    // here.
    auto state = std::make_shared<ReportState>(ReportState{
        .now = now,
        .history = std::move(history),
        .draft = std::move(draft),
        .partialHistory = partialHistory,
        .period = WorkoutPeriod::lastDays(now, 7),
    });
    // Each pass shows one report. The page is tested before each, as it may have been destroyed
    // while the last dialog was open.
    while (page) {
        state->reopen = false;
        // The members are passed without being moved, because the next pass needs them again.
        auto report = std::make_shared<const WorkoutReport>(
            state->history, state->now, state->period, state->draft, state->partialHistory);
        const QString heading = report->heading();
        const QList<QString> records = report->records();
        const std::vector<QString> blocks(records.begin(), records.end());
        ShareDialogOptions options{.title = heading,
                                   .messages = personalDataMessages(heading, blocks),
                                   .wholeText = personalDataWholeText(heading, blocks)};
        Route& route = showDialog(page, [options, state, report](QWidget* parent) {
            // The captures are const inside this lambda, so the header goes into a copy of the
            // options, which can then be moved into the dialog.
            ShareDialogOptions shown = options;
            shown.header = new ReportHeader(state, report);
            auto* dialog = new PersonalDataShareDialog(std::move(shown), parent);
            dialog->setObjectName("workoutReport");
            return dialog;
        });
        co_await route.closed();
        if (!state->reopen)
            break;
    }
}

} // namespace veltram

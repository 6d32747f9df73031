/*
 * Shows the check-ins, sleep and workouts of a period and lets the user move the period, edit its
 * last day, set damaged files aside and share a summary. Every change of day, period or data goes
 * through `reload`, which drops the shown series, draws the loading page, waits for the new series
 * and draws again. `rebuild` makes the whole page from the members and never waits, so a handler
 * changes the members first and then starts a load. `m_generation` lets only the newest load reach
 * the page, and `m_scope`, fixed at construction, ties the page to one profile.
 */
#include "recovery/recovery_screen.h"

#include "data/browser_records.h"
#include "data/calendar_dates.h"
#include "engine/runtime/errors.h"
#include "engine/ui/buttons.h"
#include "engine/ui/card.h"
#include "engine/ui/chip.h"
#include "engine/ui/dialog_route.h"
#include "engine/ui/navigator.h"
#include "engine/ui/progress_indicator.h"
#include "engine/ui/snack_bar.h"
#include "engine/ui/text.h"
#include "platform/clock.h"
#include "recovery/recovery_cards.h"
#include "recovery/recovery_chart.h"
#include "recovery/recovery_checkin.h"
#include "recovery/recovery_journal.h"
#include "recovery/recovery_texts.h"
#include "scopes/privacy.h"
#include "widgets/breaking_row.h"
#include "widgets/calendar_day_picker.h"
#include "widgets/illustrated_icon/illustrated_icon.h"
#include "widgets/journal_undo.h"
#include "widgets/page_layout.h"
#include "widgets/personal_data_share.h"
#include "widgets/tool_page.h"

#include <QApplication>
#include <QPointer>
#include <QScopeGuard>
#include <QScrollBar>

#include <utility>

namespace veltram {
namespace {

using namespace engine;

// The default of `m_days`, 28, has to stay among these, or no chip would be selected at first.
constexpr int periods[] = {7, 28, 90};

} // namespace

// The button, the page and the body have to exist before the first `reload`, whose `rebuild` uses
// them at once.
RecoveryScreen::RecoveryScreen(QDate date, RecoveryJournal& journal, RecoveryEnergyDiary& energy,
                               WorkoutJournal& workouts)
    : m_journal(journal), m_energy(energy), m_workouts(workouts), m_date(std::min(date, today())),
      m_scope(activeRecordScope()) {
    setObjectName("recoveryScreen");
    m_refresh = new IconButton(Icons::refresh, "Обновить", [this] { spawn(reload()); });
    m_refresh->setObjectName("recovery-refresh");
    add(new SensitiveAppBar(
        {.leading = backButton(), .title = "Восстановление", .actions = {m_refresh}}));
    m_body = new Column({}, {.spacing = 16, .padding = insets(16, 12)});
    m_page = new PageLayout(m_body, 1040, Qt::AlignHCenter);
    add(expanded(m_page));
    // Personal sync brings check-ins, diary days and workouts of other devices.
    importedRecords().addListener(this, [this] { spawn(reload()); });
    // The load builds the page with its indicator before it waits.
    spawn(reload());
}

RecoveryScreen::~RecoveryScreen() {
    // The listener captures `this`, so it must not outlive the screen.
    importedRecords().removeListeners(this);
}

QDate RecoveryScreen::today() {
    return civil(platform::now());
}

// Loads may overlap, and the counter settles which one counts. If a tap on 7 days starts load 2
// and a tap on 90 starts load 3 before it ends, load 2 wakes with 2 against 3 and leaves without
// touching the page.
Task<> RecoveryScreen::reload() {
    const int generation = ++m_generation;
    m_series.reset();
    rebuild();
    // Checked after `rebuild`, which has by then put up the notice of the changed profile; from
    // here on the journals would be read for the other one.
    if (activeRecordScope() != m_scope)
        co_return;
    const RecoverySources sources{m_journal, m_energy, m_workouts};
    Task<std::shared_ptr<const RecoverySeries>> loading =
        RecoverySeries::load(m_date, m_days, platform::now(), sources);
    std::shared_ptr<const RecoverySeries> series = co_await guarded(this, std::move(loading));
    // Only the newest load is shown.
    if (generation != m_generation)
        co_return;
    // Kept in a local until the last generation check, so that an outdated load cannot replace the
    // names a newer one has found.
    QStringList damaged;
    if (series->recoveryUnavailable()) {
        try {
            damaged = co_await guarded(this, m_journal.damagedFiles());
        } catch (const Error&) {
            // Without the names the page loses only their list and the button to set them aside;
            // the notice that the check-ins could not be read still appears.
            damaged.clear();
        }
        // The search for damaged files was a second wait, and a newer load may have started during
        // it.
        if (generation != m_generation)
            co_return;
    }
    // Names and series change together with no wait between them, so the page never pairs the
    // files of one load with the data of another.
    m_damaged = damaged;
    m_series = std::move(series);
    rebuild();
}

// Draws one of three pages: the notice of a changed profile, the controls with a progress
// indicator, or the loaded period. A load calls it at its start and again with its result.
void RecoveryScreen::rebuild() {
    const bool sameProfile = activeRecordScope() == m_scope;
    const bool ready = sameProfile && m_series;
    // «Обновить» pressed from the keyboard is disabled for the load, and Qt hands its focus to
    // parts that the load builds anew: it comes back to the button once the page is built, unless
    // the user took it elsewhere meanwhile.
    if (!ready && m_refresh->hasFocus())
        m_refreshHadFocus = true;
    // Comes after the focus was noted, because disabling a focused widget takes its focus away.
    m_refresh->setEnabled(ready);
    // Declared before `show` and therefore run after it: the new parts are already in the page
    // when the focus is looked at.
    const auto focusBack = qScopeGuard([this, ready] {
        // While the load runs, `!ready` ends the test before `exchange`, so the flag survives
        // until the page that is ready.
        if (!ready || !std::exchange(m_refreshHadFocus, false))
            return;
        // No focus, focus on the window itself or on a part of the body means that the user chose
        // nothing else; focus on another widget is left alone.
        QWidget* focus = QApplication::focusWidget();
        if (!focus || focus == window() || m_body->isAncestorOf(focus))
            m_refresh->setFocus(Qt::OtherFocusReason);
    });
    m_body->clear();
    if (!sameProfile) {
        auto* changed = new Text("Профиль изменился. Откройте раздел заново.");
        changed->setObjectName("recovery-profile-changed");
        m_body->add(changed);
        return;
    }
    // The parts are put together out of sight, at the width they will have, and shown at once:
    // each part shown on its own would lay the whole page out again, and a new widget shown at its
    // own first size would break every text of it at that width before the page's.
    auto* parts = new Column({}, {.spacing = 16});
    parts->setParent(m_body);
    parts->resize(m_body->contentsRect().size());
    // A guard, since both the early return of the loading page and the normal end have to show the
    // parts.
    const auto show = qScopeGuard([this, parts] { m_body->add(parts); });
    parts->add(controls());
    if (!m_series) {
        auto* progress = new CircularProgressIndicator;
        progress->setObjectName("recovery-loading");
        parts->add(padded(centered(progress), insets(0, 24)));
        return;
    }
    // Part of the data may still be shown under this card. With check-ins and workouts unread, its
    // text names "отметки самочувствия, история тренировок".
    if (m_series->anyUnavailable()) {
        QStringList missing;
        if (m_series->recoveryUnavailable())
            missing.append("отметки самочувствия");
        if (m_series->workoutsUnavailable())
            missing.append("история тренировок");
        if (m_series->energyUnavailable())
            missing.append("сон из дневника энергии");
        auto* retry = new TonalButton(Icons::refresh, "Повторить", [this] { spawn(reload()); });
        retry->setObjectName("recovery-retry");
        auto* heading = new Text("Доступны не все данные", textTheme().titleMedium);
        heading->markAsHeading();
        auto* text = new Text("Не удалось прочитать — " + missing.join(", ")
                              + ". Исходные записи сохранены.");
        text->setObjectName("recovery-missing-text");
        auto* column = new Column({heading, text}, {.spacing = 8});
        if (!m_damaged.isEmpty()) {
            column->add(new Text("Повреждённые файлы отметок: " + m_damaged.join(", ")
                                     + ". Их можно отложить: файлы останутся в папке дневника под "
                                       "другими именами, а эти дни станут без отметки.",
                                 textTheme().bodySmall.withColor(colorScheme().onSurfaceVariant)));
        }
        auto* actions = new Wrap({retry}, {.spacing = 8, .runSpacing = 8});
        if (!m_damaged.isEmpty()) {
            auto* aside = new TextButton("Отложить повреждённые отметки",
                                         [this] { spawn(setDamagedAside()); });
            aside->setObjectName("recovery-set-aside");
            actions->add(aside);
        }
        column->add(actions);
        auto* card = new SurfaceCard(column);
        card->setObjectName("recovery-missing");
        parts->add(card);
    }
    parts->add(content());
    if (m_series->hasData()) {
        auto* button = new OutlinedButton(Icons::share, "Поделиться сводкой", [this] { share(); });
        button->setObjectName("recovery-share");
        parts->add(new Row({button}));
    }
}

// Built during a load too, so the user can pick another day or period without waiting; the newer
// load then replaces the running one.
QWidget* RecoveryScreen::controls() {
    auto* row = new Wrap({}, {.spacing = 8, .runSpacing = 8});
    auto* date = new OutlinedButton(new IllustratedIcon(Glyph::calendar, 18), recoveryDate(m_date),
                                    [this] { spawn(chooseDate()); });
    date->setObjectName("recovery-date");
    row->add(date);
    // Compared with the clock at each build: a page left open past midnight offers the way to the
    // new day once it is rebuilt.
    if (m_date != today()) {
        auto* back = new TextButton("Сегодня", [this] { go(today()); });
        back->setObjectName("recovery-today");
        row->add(back);
    }
    for (const int days : periods) {
        auto* chip = new Chip({.label = QString::number(days) + " дней",
                               .onTap = [this, days] { setDays(days); },
                               .selected = days == m_days,
                               .showCheckmark = false});
        chip->setObjectName("recovery-days-" + QString::number(days));
        row->add(chip);
    }
    return row;
}

QWidget* RecoveryScreen::content() {
    const std::shared_ptr<const RecoverySeries> series = m_series;
    auto* day = new RecoveryDayCard(series, m_date == today(), [this] { spawn(edit()); });
    if (!series->hasData()) {
        auto* column = new Column({day}, {.spacing = 16});
        // The hint is for a journal that is really empty. With a source unread, the lack of data
        // may come from the failure, so only the day card stands here.
        if (!series->anyUnavailable()) {
            auto* hint = new SurfaceCard(
                new Text("Отмечайте сон и самочувствие, а тренировки записывайте в дневнике. "
                         "Здесь появятся график по дням и сравнение результатов при одинаковом "
                         "весе."));
            hint->setObjectName("recovery-hint");
            column->add(hint);
        }
        return column;
    }
    // A day chosen in the chart becomes the last day of the period, so the whole period moves and
    // is loaded again.
    auto* left = new Column({day, new RecoveryChart(series, [this](QDate chosen) { go(chosen); })},
                            {.spacing = 16});
    auto* right = new Column({}, {.spacing = 16});
    if (!series->recoveryUnavailable())
        right->add(new RecoveryComparisons(series));
    if (!series->workoutsUnavailable())
        right->add(new RecoveryResults(series));
    return new BreakingRow({{left, 1}, {right, 1}},
                           {.breakAt = 790, .spacing = 16, .stackedSpacing = 16});
}

// Does not limit the date itself: a new caller must pass no day after today, as the picker and the
// "Сегодня" button do.
void RecoveryScreen::go(QDate date) {
    m_date = date;
    m_page->verticalScrollBar()->setValue(0);
    spawn(reload());
}

// The last day stays and the first one moves: for a period ending on 31 March, going from 28 days
// to 7 moves its start from 4 to 25 March.
void RecoveryScreen::setDays(int days) {
    m_days = days;
    spawn(reload());
}

Task<> RecoveryScreen::chooseDate() {
    const QDate last = today();
    // The first day must not be later than the shown one. For 2025 this gives 1 January 1900; for
    // a page opened on a day of 1850, 1 January 1850.
    const QDate first = std::min(QDate(1900, 1, 1), QDate(m_date.year(), 1, 1));
    const QDate selected = m_date;
    CalendarDayOptions options{.title = "Последний день периода",
                               .initial = selected,
                               .first = first,
                               .last = last,
                               .calendarKey = "recovery-date-picker",
                               .chooseKey = "recovery-date-choose"};
    const std::optional<QDate> chosen =
        co_await guarded(this, pickCalendarDay(this, std::move(options)));
    if (chosen)
        go(*chosen);
}

// The form's result has three cases: true for saved, false for deleted, none for closed without a
// change.
Task<> RecoveryScreen::edit() {
    if (!m_series)
        co_return;
    // A copy, because a load started while the form is open resets `m_series`. Its entry is also
    // what the undo restores.
    const RecoveryDay day = m_series->last();
    const JournalUndo undo;
    // The undo may run after the screen is gone, so it holds the journal directly and does not
    // reach it through `this`.
    RecoveryJournal* journal = &m_journal;
    Task<std::optional<bool>> opened = openRecoveryCheckin(this, day, m_journal, m_scope);
    const std::optional<bool> saved = co_await guarded(this, std::move(opened));
    // An empty optional equals neither true nor false, so a form closed without a change skips
    // both branches.
    if (saved == true) {
        showSnackBar(this, "Данные обновлены");
    } else if (saved == false && day.entry) {
        const RecoveryEntry deleted = *day.entry;
        // The entry comes back even when the screen has closed meanwhile.
        const QPointer<RecoveryScreen> self(this);
        spawn(undo.offer(this, "Отметка удалена", [journal, deleted, self, undo]() -> Task<> {
            // With no previous entry given, the journal demands a day without a check-in: one
            // added since the deletion makes this a StateError and is not overwritten.
            co_await journal->replace(std::nullopt, deleted);
            if (self && undo.current())
                co_await self->reload();
        }));
    }
    // Closed without a change: the button that opened the sheet keeps the focus.
    if (!saved)
        co_return;
    // Waited for, since the search below needs the card this load builds. A newer load or a
    // changed profile can leave no such button, hence the test for null.
    co_await guarded(this, reload());
    // The reload builds the day's card anew; its button takes the focus its former one had.
    if (auto* again = findChild<QWidget*>("recovery-checkin"))
        again->setFocus(Qt::OtherFocusReason);
}

Task<> RecoveryScreen::setDamagedAside() {
    // The journal works on the profile in force at the call, while these names come from the
    // folder of `m_scope`.
    if (activeRecordScope() != m_scope || m_damaged.isEmpty())
        co_return;
    QString message;
    try {
        // The names date from the last load. The journal tests each again and leaves alone those
        // that can be read by now, so the result may be empty without a failure.
        const QStringList moved = co_await guarded(this, m_journal.setDamagedAside(m_damaged));
        message = moved.isEmpty() ? "Отметки уже читаются, откладывать нечего"
                                  : "Отложено в папке дневника: " + moved.join(", ");
    } catch (const Error& failure) {
        message = "Не удалось отложить файлы: " + failure.message();
    }
    showSnackBar(this, message);
    // Follows a failure as well, so the page shows the folder as it now is.
    co_await reload();
}

void RecoveryScreen::share() {
    // The page is not redrawn at the moment the profile changes, so its button can still be
    // pressed afterwards; the check keeps the former profile's data from being shared.
    if (!m_series || activeRecordScope() != m_scope)
        return;
    std::vector<QString> blocks = recoveryShareBlocks(*m_series);
    if (blocks.empty())
        return;
    spawn(showPersonalDataShare(this, std::move(blocks), recoveryShareTitle(*m_series)));
}

} // namespace veltram

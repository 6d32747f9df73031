/*
 * Builds the page where the user turns sync on or off, follows its phase, settles conflicts and
 * restores backups. `SyncPage` binds to the sync object when first shown and from then on rebuilds
 * its whole widget tree whenever that object or its backend reports a change. What has to outlast
 * a rebuild, such as the choices made and the conflict on view, therefore lives in the page's
 * members. Actions run as coroutines that ask first and then check the state again, since it may
 * have moved on while the dialog was open.
 */
#include "sync/sync_page.h"

#include "engine/runtime/task.h"
#include "engine/ui/accessibility.h"
#include "engine/ui/buttons.h"
#include "engine/ui/card.h"
#include "engine/ui/icons.h"
#include "engine/ui/navigator.h"
#include "engine/ui/progress_indicator.h"
#include "engine/ui/single_child.h"
#include "engine/ui/snack_bar.h"
#include "engine/ui/tappable.h"
#include "engine/ui/text.h"
#include "engine/ui/text_scaler.h"
#include "scopes/personal_sync_scope.h"
#include "scopes/privacy.h"
#include "sync/personal_sync.h"
#include "widgets/confirm_action.h"
#include "widgets/illustrated_icon/illustrated_icon.h"
#include "widgets/page_layout.h"
#include "widgets/switch_tile.h"

#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>

#include <QShowEvent>
#include <array>

namespace veltram {
namespace {

using namespace engine;

// Picks the wording and the branch in `SyncPage::confirm`; `restore` is the one that needs a
// backup with it.
enum class SyncAction { enable, disable, restore };

/// The phase's symbol on a rounded box of its accent.
class Emblem : public QWidget {
public:
    Emblem(QWidget* symbol, QColor accent) : m_accent(accent) {
        symbol->setParent(this);
        // A 25 px symbol with 10 px on either side fills the 45 px box, so `phaseSymbol` must keep
        // making its symbols 25 px large.
        symbol->setGeometry(10, 10, 25, 25);
        // Decoration for assistive technology: the heading in `summary` already names the phase in
        // words.
        setAccessibilityHidden(symbol);
        setFixedSize(45, 45);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(m_accent, 0.12));
        painter.drawRoundedRect(QRectF(rect()), 13, 13);
    }

private:
    QColor m_accent;
};

QWidget* phaseSymbol(SyncPhase phase, QColor accent) {
    // Without a default, a compiler that warns about unhandled enumerators points here when a
    // phase is added.
    switch (phase) {
    case SyncPhase::off:
        return new IllustratedIcon(Glyph::devices, 25, accent);
    case SyncPhase::current:
        return new IllustratedIcon(Glyph::cloud, 25, accent);
    case SyncPhase::checking:
        return new Icon(Icons::sync, 25, accent);
    case SyncPhase::pending:
        return new Icon(Icons::cloudUpload, 25, accent);
    case SyncPhase::conflict:
        return new Icon(Icons::difference, 25, accent);
    case SyncPhase::failed:
        return new Icon(Icons::cloudOff, 25, accent);
    }
    Q_UNREACHABLE();
}

/// The round mark of a choice: a ring, with a dot while chosen.
class RadioMark : public QWidget {
public:
    RadioMark() { setFixedSize(20, 20); }

    void setChosen(bool chosen) {
        // Repaints only when the state really changes, so setting the same value again costs
        // nothing.
        if (std::exchange(m_chosen, chosen) != chosen)
            update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        // The colours are looked up at each paint rather than stored, so a repaint after a change
        // of scheme picks up the new ones.
        const ColorScheme& scheme = colorScheme();
        const QColor color = m_chosen ? scheme.primary : scheme.onSurfaceVariant;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(color, 2));
        painter.setBrush(Qt::NoBrush);
        // Inset by 2, the ring is 16 px across in the 20 px mark, and the 2 px pen reaches 1 px
        // beyond that without being cut off. The dot, inset by 6, is 8 px across.
        painter.drawEllipse(QRectF(rect()).adjusted(2, 2, -2, -2));
        if (m_chosen) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(color);
            painter.drawEllipse(QRectF(rect()).adjusted(6, 6, -6, -6));
        }
    }

private:
    bool m_chosen = false;
};

/// One version of a record to keep: its source beside a radio mark and what it holds.
class ChoiceCard : public Tappable {
public:
    ChoiceCard(const QString& title, const QString& description, Action onTap)
        : Tappable(std::move(onTap)), m_mark(new RadioMark) {
        // The card itself speaks for the mark: it has the name, the description and the radio
        // button role, and `setChosen` gives it the selected state.
        setAccessibilityHidden(m_mark);
        setContent(new Column(
            {new Row({m_mark, gap(10), expanded(new Text(title, textTheme().titleSmall))}),
             new Text(description, textTheme().bodyMedium)},
            {.spacing = 8, .padding = insets(14)}));
        setAccessibleName(title);
        setAccessibleDescription(description);
        setAccessibleRole(this, QAccessible::RadioButton);
        setChosen(false);
        setSurfaceFade(std::chrono::milliseconds(200));
    }

    // Surface, selected state and mark change together here, so what is seen and what assistive
    // technology reports agree. It does not touch the other card; the caller has to clear that
    // one.
    void setChosen(bool chosen) {
        const ColorScheme& scheme = colorScheme();
        setSurface({.color = chosen ? scheme.primaryContainer : scheme.surfaceContainerLow,
                    .radius = 12,
                    .border = {chosen ? scheme.primary : scheme.outline}});
        setSelected(chosen);
        m_mark->setChosen(chosen);
    }

private:
    RadioMark* m_mark;
};

QColor accentOf(SyncPhase phase) {
    const ColorScheme& scheme = colorScheme();
    switch (phase) {
    case SyncPhase::current:
        // A scheme may come without a tertiary colour, which shows as an invalid `QColor`; the
        // secondary one then stands in.
        return scheme.tertiary.isValid() ? scheme.tertiary : scheme.secondary;
    case SyncPhase::failed:
        return scheme.error;
    case SyncPhase::pending:
    case SyncPhase::checking:
        return scheme.secondary;
    // Reached for `off` and `conflict`.
    default:
        return scheme.primary;
    }
}

QString preciseDate(const QDateTime& at) {
    // The locale is fixed to Russian like the page's texts, whatever the system uses. Seconds are
    // shown so that two copies from the same minute can be told apart, and the time is printed in
    // the zone `at` carries.
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    return russian.toString(at.date(), QLocale::ShortFormat) + " · " + at.toString("HH:mm:ss");
}

Text* muted(const QString& text) {
    return new Text(text, textTheme().bodyMedium.withColor(colorScheme().onSurfaceVariant));
}

QString explanation(const PersonalSync& sync) {
    // A message from the sync object goes before the general text of the phase, so a specific
    // reason for a failure is what the user reads.
    if (sync.message())
        return *sync.message();
    switch (sync.phase()) {
    case SyncPhase::off:
        return "Запишите тренировку на телефоне и откройте её на компьютере. На каждом устройстве "
               "войдите в этот аккаунт и включите синхронизацию.";
    case SyncPhase::current:
        return "Без интернета можно продолжать вести дневники. Когда связь вернётся, приложение "
               "сверит записи.";
    case SyncPhase::pending:
        return "Новые записи сохранены здесь. Обмен продолжится, когда появится связь.";
    case SyncPhase::conflict:
        // Two or more conflicts get the plural wording; one, or a missing result, falls through to
        // the singular.
        if (sync.result() && sync.result()->conflicts.size() >= 2)
            return "У нескольких записей есть разные версии. Сравните их по очереди и выберите, "
                   "что сохранить на всех устройствах.";
        return "Одну запись изменили на разных устройствах. Выберите, что сохранить для всех "
               "устройств.";
    case SyncPhase::failed:
        return "Проверьте соединение и повторите попытку.";
    case SyncPhase::checking:
        // Gives an empty text, for which `summary` leaves the paragraph out; the progress bar
        // speaks for this phase.
        break;
    }
    return {};
}

class SyncPage : public SingleChild {
public:
    SyncPage() { setObjectName("syncPage"); }

protected:
    void showEvent(QShowEvent* event) override {
        SingleChild::showEvent(event);
        // A widget can be shown many times; binding again would add the listeners twice and
        // rebuild twice for one change.
        if (m_bound)
            return;
        m_bound = true;
        // Looked up on showing rather than in the constructor, as the scope is found from the
        // page's place among the widgets. A missing scope, or one of another type, leaves null,
        // and the page then shows the notice of a changed account.
        m_sync = dynamic_cast<PersonalSync*>(PersonalSyncScope::maybeOf(this));
        if (m_sync) {
            // The login the page was opened for, which `valid` compares with from then on. Without
            // one it stays empty, and `valid` fails because the backend has no login.
            m_login = m_sync->backend().login().value_or(QString());
            m_sync->addListener(this, [this] { rebuild(); });
            // The backend is watched as well, so that a change of account redraws the page even
            // when the sync object itself reports nothing.
            m_sync->backend().addListener(this, [this] { rebuild(); });
        }
        rebuild();
    }

private:
    // Whether the page still speaks for the account and sync object it was opened with. Opened for
    // "a" and then signed in as "b", it is false and `rebuild` shows the notice instead of another
    // account's records. The handlers and coroutines ask it again before they act. The order of
    // the terms matters: the pointer and the login are tested before they are dereferenced.
    bool valid() const {
        return m_sync && m_sync->accountId() && m_sync->backend().login()
               && *m_sync->backend().login() == m_login
               && PersonalSyncScope::maybeOf(this) == m_sync;
    }

    void rebuild() {
        // Made outside the check below, so the user can leave the page after the account has
        // changed too.
        auto* back = new IconButton(Icons::arrowBack, "Назад", [this] {
            if (Navigator* navigator = Navigator::of(this))
                navigator->maybePop();
        });
        back->setObjectName("toolBack");
        auto* page = new Column({new SensitiveAppBar({.leading = back, .title = "Синхронизация"})});
        QWidget* body = nullptr;
        // `content` and everything it calls dereference `m_sync`, so they may run only behind this
        // check.
        if (!valid()) {
            body = new Column({new Text("Аккаунт изменился. Вернитесь в профиль.")},
                              {.padding = insets(24)});
        } else {
            body = new PageLayout(content(), 660, Qt::AlignHCenter);
        }
        page->add(expanded(body));
        // The former tree is replaced as a whole. Members must not hold plain pointers into it,
        // which is why `m_stepper` is a `QPointer`.
        setChild(page);
    }

    QWidget* content() {
        PersonalSync& sync = *m_sync;
        auto* column = new Column({}, {.spacing = 16, .padding = insets(16)});
        column->add(summary());
        // `conflicts` relies on this condition: it dereferences the result and needs at least one
        // entry for its index.
        if (sync.phase() == SyncPhase::conflict && sync.result()
            && !sync.result()->conflicts.isEmpty())
            column->add(conflicts());
        // `backups` dereferences the result without a test of its own.
        if (sync.enabled() && sync.result() && !sync.result()->backups.isEmpty())
            column->add(backups());
        if (sync.enabled())
            column->add(athleteOption());
        // While sync is off, the list of what travels is open, as the user is deciding on it; once
        // on, it folds into a collapsible card.
        column->add(contents(!sync.enabled()));
        if (sync.enabled()) {
            auto* off = new TextButton("Отключить на устройстве",
                                       [this] { spawn(confirm(SyncAction::disable, {})); });
            off->setObjectName("syncOff");
            // `confirm` would drop the request in this phase anyway, so the button does not offer
            // it.
            off->setEnabled(sync.phase() != SyncPhase::checking);
            column->add(off);
        }
        return column;
    }

    QWidget* summary() {
        PersonalSync& sync = *m_sync;
        const SyncPhase phase = sync.phase();
        const QColor accent = accentOf(phase);
        auto* column = new Column({}, {.spacing = 0});
        column->add(new Row({new Emblem(phaseSymbol(phase, accent), accent), gap(12),
                             expanded(muted("Аккаунт · " + m_login))}));
        column->add(gap(12));
        // A narrow window gets a shorter title in the `off` phase. The limit grows with the text:
        // at a text factor of 1.5 it is 300 px. Before the page is visible the normal title is
        // used.
        const bool tiny = phase == SyncPhase::off && isVisible()
                          && window()->width() < 200 * textScaler().factor();
        const QString title = tiny ? "Все записи вместе" : syncPhaseTitle(phase);
        auto* heading = new Text(title, textTheme().titleLarge.withColor(colorScheme().onSurface));
        heading->setObjectName("syncHeading");
        heading->markAsHeading();
        liveHeader(m_heading, title);
        column->add(heading);
        if (sync.syncedAt() && sync.enabled()) {
            column->add(gap(4));
            column->add(muted("Последний обмен · " + syncDateLabel(*sync.syncedAt())));
        }
        const QString text = explanation(sync);
        if (!text.isEmpty()) {
            column->add(gap(12));
            auto* said = new Text(text, textTheme().bodyMedium);
            said->setObjectName("syncExplanation");
            column->add(said);
        }
        // A conflict has no main button, as the way on is the button in the conflict card. While
        // checking, the progress bar takes the button's place, so no second run can be started
        // from here.
        if (phase != SyncPhase::conflict) {
            column->add(gap(18));
            if (phase == SyncPhase::checking) {
                column->add(new LinearProgressIndicator);
            } else {
                QString label = "Включить";
                // The button reads "Включить" while sync is off, "Повторить" after a failure and
                // "Обновить сейчас" otherwise.
                if (sync.enabled())
                    label = phase == SyncPhase::failed ? "Повторить" : "Обновить сейчас";
                auto* main = new FilledButton(label, [this] {
                    if (!valid())
                        return;
                    // Asked at the click and not when the button was made. A plain exchange starts
                    // at once, but enabling asks first, because it joins this device's records
                    // with the account's.
                    if (m_sync->enabled())
                        spawn(m_sync->sync());
                    else
                        spawn(confirm(SyncAction::enable, {}));
                });
                main->setObjectName("syncNow");
                column->add(new Row({main}));
            }
        }
        return new Card(column, insets(18));
    }

    QWidget* conflicts() {
        const QList<SyncConflict>& list = m_sync->result()->conflicts;
        // Compares keys, labels and both texts. A rebuild with the same list, such as after
        // folding the contents card, keeps the user on the second of three conflicts with the
        // choices made so far; any difference starts over at the first, as old choices may not fit
        // the new versions.
        if (list != m_shownConflicts) {
            m_shownConflicts = list;
            m_choices.clear();
            m_index = 0;
        }
        // `std::clamp` needs an upper bound not below the lower one, so the list must not be
        // empty; `content` sees to that.
        m_index = std::clamp<qsizetype>(m_index, 0, list.size() - 1);
        const SyncConflict& conflict = list.at(m_index);
        auto* column = new Column({}, {.spacing = 12});
        if (list.size() >= 2)
            column->add(new Text("Запись " + QString::number(m_index + 1) + " из "
                                     + QString::number(list.size()),
                                 textTheme().labelLarge.withColor(colorScheme().primary)));
        auto* label = new Text(conflict.label, textTheme().titleMedium);
        label->setObjectName("syncConflictLabel");
        label->markAsHeading();
        liveHeader(m_conflictLabel, conflict.label);
        column->add(label);
        // Used only while the card is being built: a later insertion into `m_choices` may
        // invalidate the iterator, so the click handlers do not capture it.
        const auto chosen = m_choices.find(conflict.key);
        auto* options = new Column({}, {.spacing = 10});
        setAccessibleRole(options, QAccessible::Grouping);
        options->setAccessibleName("Какую версию сохранить");
        // Index 0 is the device's card and index 1 the cloud's, in the loop below and in the click
        // handlers alike.
        std::array<ChoiceCard*, 2> cards{};
        for (const bool local : {true, false}) {
            auto* card = new ChoiceCard(local ? "С устройства" : "Из облака",
                                        local ? conflict.local : conflict.cloud, {});
            card->setObjectName(local ? "syncLocal" : "syncCloud");
            // Before a choice is made neither card is marked, so no version is suggested as the
            // default.
            card->setChosen(chosen != m_choices.end() && *chosen == local);
            cards[local ? 0 : 1] = card;
            options->add(card);
        }
        column->add(options);
        const bool last = m_index == list.size() - 1;
        auto* apply = new FilledButton(last ? "Применить выбор" : "Дальше", [this, last] {
            if (!last) {
                move(m_index + 1);
                return;
            }
            // The sync object may have left the conflict phase since the card was built; the
            // choices would then answer a question no longer asked.
            if (!valid() || m_sync->phase() != SyncPhase::conflict)
                return;
            // By now each conflict in the list has its choice, because the button stays disabled
            // at a step until one is made and the index returns to 0 whenever the choices are
            // cleared.
            spawn(m_sync->resolve(m_choices));
        });
        apply->setObjectName("applySyncChoice");
        // On coming back to a conflict already decided, the button is enabled from the start.
        apply->setEnabled(chosen != m_choices.end());
        // A choice changes the two cards in place, so their colours ease from one to the other.
        for (const bool local : {true, false}) {
            // With `apply` as the context object the connection ends with that button. The key is
            // copied because `conflict` refers into the sync result, which may be replaced while
            // the card is still on screen.
            QObject::connect(cards[local ? 0 : 1], &QAbstractButton::clicked, apply,
                             [this, cards, apply, key = conflict.key, local] {
                                 m_choices.insert(key, local);
                                 cards[0]->setChosen(local);
                                 cards[1]->setChosen(!local);
                                 apply->setEnabled(true);
                             });
        }
        column->add(new Row({apply}));
        if (m_index > 0) {
            auto* previous = new TextButton("К предыдущей записи", [this] { move(m_index - 1); });
            previous->setObjectName("previousSyncChoice");
            column->add(new Row({previous}));
        }
        auto* stepper = new Card(column, insets(18));
        // Remembered so that `move` can scroll to the card made by its own rebuild.
        m_stepper = stepper;
        return stepper;
    }

    QWidget* backups() {
        // A copy can be restored only from the `current` phase, which `confirm` tests again. In
        // the other phases the dates are listed with their buttons disabled, and the hint says
        // why.
        const bool current = m_sync->phase() == SyncPhase::current;
        auto* column = new Column({}, {.spacing = 8});
        column->add(new Text("Резервные копии", textTheme().titleMedium));
        column->add(muted(current ? "Выберите дату, чтобы вернуть предыдущую версию записей."
                                  : "Чтобы восстановить копию, сначала завершите обмен."));
        for (const SyncBackup& backup : m_sync->result()->backups) {
            column->add(new Divider);
            // The handler holds its own copy of the backup, since a rebuild or a new result may
            // replace the list it came from.
            auto* button =
                new TextButton(new Icon(Icons::restore, 20), preciseDate(backup.updated) + "  ›",
                               [this, backup] { spawn(confirm(SyncAction::restore, backup)); });
            // The revision keeps the names apart, and `confirm` uses the same number to find the
            // copy again.
            button->setObjectName("restore-" + QString::number(backup.revision));
            button->setEnabled(current);
            column->add(new Row({button}));
        }
        return new Card(column, insets(18));
    }

    QWidget* athleteOption() {
        // Read from the sync object on each rebuild; the page keeps no state of its own for the
        // switch, and `toggleAthlete` asks before anything is changed.
        const bool on = m_sync->athleteEnabled();
        auto* tile = new SwitchTile(
            "Календарь, цели и самочувствие",
            on ? "Включены в обмен. Напоминания настраиваются отдельно на каждом устройстве."
               : "Остаются на этом устройстве. Можно подключить отдельно.",
            on, [this](bool wanted) { spawn(toggleAthlete(wanted)); });
        tile->setObjectName("athleteSync");
        tile->setEnabled(m_sync->phase() != SyncPhase::checking);
        return new Card(tile, insets(18));
    }

    QWidget* contents(bool open) {
        auto* column = new Column({}, {.spacing = 10});
        if (open) {
            column->add(new Text("Что переносится", textTheme().titleMedium));
        } else {
            // A collapsible card: its title row opens and closes the list.
            auto* heading = new Tappable(
                [this] {
                    // The flag is a member because the rebuild makes a new card, which reads it to
                    // decide whether to list the rows.
                    m_contentsOpen = !m_contentsOpen;
                    rebuild();
                },
                new Row({expanded(new Text("Что переносится", textTheme().titleMedium)),
                         new Icon(m_contentsOpen ? Icons::chevronUp : Icons::chevronDown, 22,
                                  colorScheme().onSurfaceVariant)},
                        {.padding = insets(4)}));
            heading->setSurface({.radius = 8});
            heading->setObjectName("syncContents");
            heading->setAccessibleName("Что переносится");
            // Says in words what the chevron shows only as a picture.
            heading->setAccessibleDescription(m_contentsOpen ? "Развёрнуто" : "Свёрнуто");
            setAccessibleRole(heading, QAccessible::Button);
            column->add(heading);
        }
        if (open || m_contentsOpen) {
            const std::vector<std::pair<Glyph, QString>> rows = {
                {Glyph::dumbbell, "Завершённые тренировки, программы и выбор цели тренировок"},
                {Glyph::tape, "Замеры, питание и расход энергии"},
                {Glyph::tubes, "Отметки анализов, дневники пептидов и препаратов"},
                {Glyph::bookmark, "Заметки, прогресс чтения и просмотра видео"}};
            for (const auto& [glyph, text] : rows)
                column->add(new Row({new IllustratedIcon(glyph, 21, colorScheme().primary), gap(12),
                                     expanded(new Text(text))}));
            column->add(new Divider);
            column->add(muted("Календарь, спортивные цели со сроками и самочувствие можно добавить "
                              "после включения обмена. Черновик тренировки и системные "
                              "напоминания остаются на устройстве. Доступ к библиотеке "
                              "подключается отдельно."));
        }
        return new Card(column, insets(18));
    }

    // Asks the user through the shared dialog and gives true for a yes. The texts are taken by
    // value and moved on, so the question does not depend on the caller's strings.
    Task<bool> ask(QString title, QString text, QString action, QString key) {
        return confirmAction(this, {.title = std::move(title),
                                    .text = std::move(text),
                                    .action = std::move(action),
                                    .confirmKey = std::move(key),
                                    .cancelKey = "dialogCancel"});
    }

    // Asks about the action and carries it out if the answer is yes and the state still allows it.
    // The parameters are taken by value because the coroutine runs on after the click handler that
    // started it has returned. For `restore` a backup must be given, as it is dereferenced without
    // a test; the other two pass none.
    Task<> confirm(SyncAction action, std::optional<SyncBackup> backup) {
        if (!valid())
            co_return;
        // The time of the last exchange as the user saw it when choosing, compared again before a
        // restore.
        const std::optional<QDateTime> noted = m_sync->syncedAt();
        // The wording for `enable`, which the branches below replace for the other two actions.
        QString title = "Включить обмен?";
        QString text = "Записи с этого устройства объединятся с данными аккаунта «" + m_login
                       + "» в облаке. В них могут быть замеры, отметки анализов и записи о "
                         "препаратах.\n\nГостевые записи останутся отдельно. Для обмена "
                         "календарём, спортивными целями и самочувствием есть отдельный "
                         "переключатель.";
        QString button = "Да, включить";
        if (action == SyncAction::disable) {
            title = "Отключить обмен?";
            text = "Новые записи на этом устройстве останутся здесь. Данные в облаке и на других "
                   "устройствах сохранятся.";
            button = "Отключить";
        } else if (action == SyncAction::restore) {
            title = "Вернуть копию?";
            text = "Копия за " + preciseDate(backup->updated)
                   + " заменит записи на этом устройстве и в облаке. На других устройствах данные "
                     "обновятся при следующем обмене.\n\nТекущая версия останется в резервных "
                     "копиях.";
            button = "Восстановить";
        }
        Task<bool> asking = ask(title, text, button, "confirmSync");
        const bool yes = co_await guarded(this, std::move(asking));
        // All that was known before the question may be out of date by the answer: the account may
        // have changed or an exchange may have begun. The request is then dropped without a
        // message.
        if (!yes || !valid() || m_sync->phase() == SyncPhase::checking)
            co_return;
        PersonalSync* sync = m_sync;
        if (action == SyncAction::enable) {
            // Sync may have been enabled in another way while the dialog was open; asking again
            // keeps it from being enabled twice. The `disable` branch does the same.
            if (!sync->enabled())
                co_await sync->enable();
            co_return;
        }
        if (action == SyncAction::disable) {
            if (sync->enabled())
                co_await sync->disable();
            co_return;
        }
        // The copy may have left the list meanwhile, so it is looked up by its revision in the
        // present result and not taken from the captured one.
        const bool listed =
            sync->result()
            && std::any_of(
                sync->result()->backups.begin(), sync->result()->backups.end(),
                [&](const SyncBackup& kept) { return kept.revision == backup->revision; });
        // If the page showed an exchange at 14:00 and another ended at 14:01 while the dialog was
        // open, the times differ and nothing is restored: the confirmed text spoke of records that
        // have since changed. The user is told, as the copy has to be chosen again.
        if (sync->phase() != SyncPhase::current || sync->syncedAt() != noted || !listed) {
            showSnackBar(this, "Данные изменились. Выберите копию ещё раз");
            co_return;
        }
        Task<> restoring = sync->restore(*backup);
        co_await guarded(this, std::move(restoring));
        // Reports success only if the same account is still shown, the phase is back to `current`
        // and no message came with it. Otherwise the rebuilt page tells the outcome through its
        // heading and explanation.
        if (valid() && m_sync->phase() == SyncPhase::current && !m_sync->message())
            showSnackBar(this, "Копия восстановлена");
    }

    Task<> toggleAthlete(bool wanted) {
        if (!valid())
            co_return;
        // `valid` compares the login text, which can be the same again after a change of account
        // and back; the generation is compared as well, so that an answer is not applied across
        // such a change.
        const int generation = m_sync->backend().accountGeneration();
        const QString title =
            wanted ? "Добавить три раздела?" : "Остановить обмен для трёх разделов?";
        const QString text =
            wanted ? "Календарь с текстом заметок, спортивные цели со сроками, оценки самочувствия "
                     "и длительность сна объединятся с данными аккаунта «"
                         + m_login
                         + "». Включите эту настройку и на втором устройстве. Уведомления "
                           "останутся только там, где вы их настроили."
                   : "Изменения календаря, спортивных целей и самочувствия останутся на этом "
                     "устройстве. Уже сохранённые копии в облаке сохранятся. Остальные разделы "
                     "продолжат обмен.";
        const QString action = wanted ? "Добавить" : "Отключить";
        Task<bool> asking = ask(title, text, action, "confirmAthleteSync");
        const bool yes = co_await guarded(this, std::move(asking));
        // Sync must still be on too: the switch is offered only then, but it may have been turned
        // off while the question was open.
        if (!yes || !valid() || m_sync->backend().accountGeneration() != generation
            || !m_sync->enabled() || m_sync->phase() == SyncPhase::checking)
            co_return;
        co_await m_sync->setAthleteEnabled(wanted);
    }

    /// Shows another conflict and, once it is laid out, scrolls the stepper into view.
    void move(qsizetype index) {
        // The buttons keep the index within the list: "Дальше" is replaced on the last conflict,
        // and the button back is missing on the first. If the list has changed, `conflicts` resets
        // or clamps it.
        m_index = index;
        rebuild();
        // The card made by the rebuild has no final geometry yet, so the scrolling waits for the
        // next turn of the event loop. With `this` as the context the call is dropped if the page
        // is destroyed first.
        QTimer::singleShot(0, this, [this] {
            // Null when the card is gone by then, such as after the conflicts were settled.
            if (!m_stepper)
                return;
            // The page does not know which scroll area holds it, so it climbs the parents to the
            // nearest one; without any, nothing is scrolled.
            for (QWidget* up = m_stepper->parentWidget(); up; up = up->parentWidget()) {
                if (auto* scroll = qobject_cast<QScrollArea*>(up)) {
                    scroll->ensureWidgetVisible(m_stepper, 0, 0);
                    return;
                }
            }
        });
    }

    /// A heading that assistive technology reads out when it changes, as a live header.
    void liveHeader(QString& shown, const QString& text) {
        // The first text is not announced, so opening the page stays quiet. The last text is kept
        // in `shown`, as the heading widget itself is made anew on each rebuild. Two conflicts in
        // a row with the same label give no announcement.
        if (!shown.isEmpty() && shown != text)
            announce(this, text);
        shown = text;
    }

    bool m_bound = false;
    // Owned elsewhere; it turns null when the object is destroyed, which `valid` treats like a
    // change of account.
    QPointer<PersonalSync> m_sync;
    QPointer<QWidget> m_stepper;
    QString m_heading;
    QString m_conflictLabel;
    QString m_login;
    // A copy of the list that `m_choices` and `m_index` belong to, not a view of the present
    // result.
    QList<SyncConflict> m_shownConflicts;
    // Keyed by record, true for the device's version, and handed to `resolve` in one piece after
    // the last step.
    SyncChoices m_choices;
    qsizetype m_index = 0;
    bool m_contentsOpen = false;
};

} // namespace

QWidget* buildSyncPage() {
    // Made without a parent, so the caller has to place it in a widget tree or delete it.
    return new SyncPage;
}

} // namespace veltram

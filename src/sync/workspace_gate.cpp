/*
 * Covers the application with a full-size page while the workspace is locked or waits for a choice
 * of journals, and uncovers it once neither holds. `refresh` derives the wanted page from the
 * workspace whenever the sync status, the workspace or the backend notifies, and keeps the present
 * page if nothing that matters to it changed. The pages act on the backend and the workspace but
 * do not close themselves: they go when `refresh` wants something else. Each page admits one
 * action at a time through a busy flag and redraws its column from its fields.
 */
#include "sync/workspace_gate.h"

#include "engine/runtime/async.h"
#include "engine/runtime/errors.h"
#include "engine/ui/buttons.h"
#include "engine/ui/focus_handover.h"
#include "engine/ui/progress_indicator.h"
#include "engine/ui/text.h"
#include "widgets/illustrated_icon/illustrated_icon.h"
#include "widgets/page_layout.h"

#include <QApplication>
#include <QResizeEvent>

namespace veltram {
namespace {

using namespace engine;

constexpr int columnWidth = 430;

Text* centred(const QString& text, const TextStyle& style) {
    return new Text(text, style, {.alignment = Qt::AlignHCenter});
}

/// A full page with a centred column; it rebuilds the column from its state whenever that changes.
class GatePage : public SingleChild {
public:
    explicit GatePage(SyncStatus& sync) : m_sync(sync) {}

protected:
    // Makes the column for the present state. The derived constructors start the first `rebuild`,
    // since a virtual call from the constructor of this class would not reach their override.
    virtual QWidget* build() = 0;

    void rebuild() {
        auto* page = new PageLayout(build(), columnWidth, Qt::AlignHCenter);
        // The content takes its name from the page, for example "chooseJournalsContent", so a page
        // has to set its object name before its first `rebuild`.
        page->setObjectName(objectName() + "Content");
        setChild(page);
    }

    /// Awaits the action the page is busy with; true when it failed. Its caller guards the await.
    static Task<bool> failedIn(Task<> action) {
        try {
            co_await action;
        } catch (const Error&) {
            // Only an `Error` becomes a result; an exception of another type goes on to whoever
            // awaits this.
            co_return true;
        }
        co_return false;
    }

    SyncStatus& m_sync;
    // Set while an action runs. Changing it has no visible effect until the next `rebuild`, which
    // reads it to disable the buttons and add the progress bar.
    bool m_busy = false;
};

/// Asks a signed-in account, on a device whose journals nobody has claimed yet, whether they are
/// its own or it starts with journals of its own.
class ChooseJournals : public GatePage {
public:
    explicit ChooseJournals(SyncStatus& sync) : GatePage(sync) {
        setObjectName("chooseJournals");
        rebuild();
    }

private:
    QWidget* build() override {
        const QString login = m_sync.backend().login().value_or(QString());
        auto* column = new Column({}, {.spacing = 16, .align = Align::stretch});
        column->add(centered(new IllustratedIcon(Glyph::personLock, 44, colorScheme().primary)));
        column->add(centred(m_claimView ? "Это ваши записи?" : "Личные дневники",
                            textTheme().headlineSmall.withColor(colorScheme().onSurface)));
        column->add(centred(
            m_claimView ? "Все записи, сделанные на устройстве без привязки к аккаунту, будут "
                          "закреплены за «"
                              + login + "». После выхода они будут доступны только этому аккаунту."
                        : "Вы вошли как «" + login
                              + "». Если вы впервые пользуетесь этим устройством или делите его с "
                                "кем-то, начните с отдельного дневника. Старые записи сохранятся.",
            textTheme().bodyLarge.withColor(colorScheme().onSurface)));
        column->add(centred("Выбор действует только на этом устройстве. Синхронизация включается "
                            "отдельно.",
                            textTheme().bodyMedium.withColor(colorScheme().onSurfaceVariant)));
        if (m_failed) {
            auto* failure =
                centred("Не удалось сохранить выбор. Повторите попытку или войдите заново.",
                        textTheme().bodyMedium.withColor(colorScheme().error));
            failure->setObjectName("choiceFailed");
            column->add(failure);
        }
        // Copied when the column is built, so the button sends the answer it is labelled with,
        // whatever `m_claimView` holds by the time of the press.
        const bool claim = m_claimView;
        auto* main = new FilledButton(m_claimView ? "Да, закрепить мои записи" : "Начать отдельно",
                                      [this, claim] { spawn(select(claim)); });
        main->setObjectName(m_claimView ? "claimLocalJournals" : "separateLocalJournals");
        auto* other =
            new OutlinedButton(m_claimView ? "Назад" : "Здесь уже есть мои записи", [this] {
                // Only the question changes here, and nothing is sent. A failure message from the
                // other view would be out of place, so it goes too.
                m_claimView = !m_claimView;
                m_failed = false;
                rebuild();
            });
        other->setObjectName("switchJournalsView");
        auto* signOut =
            new TextButton("Выйти из аккаунта", [this] { spawn(select(std::nullopt)); });
        signOut->setObjectName("choiceSignOut");
        for (QWidget* button : {static_cast<QWidget*>(main), static_cast<QWidget*>(other),
                                static_cast<QWidget*>(signOut)}) {
            button->setEnabled(!m_busy);
            column->add(button);
        }
        if (m_busy)
            column->add(new LinearProgressIndicator);
        return padded(column, QMargins(0, 32, 0, 32));
    }

    /// A claim, a separate start, or with none a sign-out.
    Task<> select(std::optional<bool> claim) {
        const std::optional<QString> accountId = m_sync.backend().accountId();
        // The account id is taken before the first suspension, which binds the choice to the
        // account signed in at the press. Without an account nothing runs, not even the sign-out.
        if (m_busy || !accountId)
            co_return;
        // Set before the first await, so that a second press during the action finds it and
        // returns.
        m_busy = true;
        m_failed = false;
        rebuild();
        Task<> action = claim ? m_sync.workspace().choose(m_sync.backend(), *accountId, *claim)
                              : m_sync.backend().logout();
        Task<bool> running = failedIn(std::move(action));
        // The gate may replace this page while the action runs, since the action can change the
        // very state `refresh` looks at. The lines after the await touch members, hence the guard
        // on `this`.
        m_failed = co_await guarded(this, std::move(running));
        m_busy = false;
        // After a success this merely redraws the same question with its buttons enabled; taking
        // the page away is left to `WorkspaceGate::refresh`.
        rebuild();
    }

    // False offers a separate start, true asks to confirm the claim. The page opens with the
    // separate start, so a claim takes two presses.
    bool m_claimView = false;
    bool m_failed = false;
};

/// Says that the workspace could not be read, and tries again.
class LockedJournals : public GatePage {
public:
    explicit LockedJournals(SyncStatus& sync) : GatePage(sync) {
        setObjectName("lockedJournals");
        // The sign-out button depends on the backend's token, which can change without a `retry`,
        // so the page also redraws when the backend notifies.
        m_sync.backend().addListener(this, [this] { rebuild(); });
        rebuild();
    }

private:
    QWidget* build() override {
        auto* column = new Column({}, {.spacing = 16, .align = Align::stretch});
        column->add(centered(new IllustratedIcon(Glyph::lock, 44, colorScheme().primary)));
        column->add(centred("Не удалось открыть личные записи",
                            textTheme().headlineSmall.withColor(colorScheme().onSurface)));
        column->add(centred("Приложение не смогло проверить, кому принадлежат дневники на этом "
                            "устройстве. Записи остались на месте. Попробуйте ещё раз.",
                            textTheme().bodyLarge.withColor(colorScheme().onSurface)));
        if (const auto& failure = m_sync.workspace().failure()) {
            auto* reason =
                centred(*failure, textTheme().bodyMedium.withColor(colorScheme().onSurfaceVariant));
            reason->setObjectName("lockedReason");
            column->add(reason);
        }
        if (m_tried) {
            auto* hint = centred("Если ошибка повторяется, перезапустите устройство. Сохраните "
                                 "данные приложения до обращения в поддержку.",
                                 textTheme().bodyMedium.withColor(colorScheme().onSurfaceVariant));
            hint->setObjectName("lockedHint");
            column->add(hint);
        }
        auto* again = new FilledButton("Попробовать снова", [this] { spawn(retry(false)); });
        again->setObjectName("retryJournals");
        again->setEnabled(!m_busy);
        column->add(again);
        if (m_sync.backend().token()) {
            auto* signOut = new TextButton("Выйти из аккаунта", [this] { spawn(retry(true)); });
            signOut->setObjectName("lockedSignOut");
            signOut->setEnabled(!m_busy);
            column->add(signOut);
        }
        if (m_busy)
            column->add(new LinearProgressIndicator);
        return padded(column, QMargins(0, 32, 0, 32));
    }

    // Tries to open the workspace again, after a sign-out if asked for one. If the sign-out fails,
    // the opening is not attempted, and the page comes back with its hint.
    Task<> retry(bool signOut) {
        if (m_busy)
            co_return;
        m_busy = true;
        rebuild();
        bool failed = false;
        if (signOut) {
            Task<bool> signingOut = failedIn(m_sync.backend().logout());
            failed = co_await guarded(this, std::move(signingOut));
        }
        if (!failed) {
            Task<bool> opening = failedIn(m_sync.workspace().retryOpening());
            failed = co_await guarded(this, std::move(opening));
        }
        m_busy = false;
        // Set after any completed attempt. If the workspace did open, the gate replaces the page,
        // so the hint matters only when it is still locked.
        m_tried = true;
        rebuild();
    }

    bool m_tried = false;
};

} // namespace

WorkspaceGate::WorkspaceGate(SyncStatus& sync, QWidget* parent)
    : SingleChild(parent), m_sync(sync) {
    setObjectName("workspaceGate");
    // `refresh` reads from more than one source: the locked and pending states come from the
    // workspace, the account generation from the backend.
    m_sync.addListener(this, [this] { refresh(); });
    m_sync.workspace().addListener(this, [this] { refresh(); });
    m_sync.backend().addListener(this, [this] { refresh(); });
}

// Refreshes after the swap, so that an application put in while a page is in front gets hidden.
void WorkspaceGate::setChild(QWidget* child) {
    SingleChild::setChild(child);
    refresh();
}

void WorkspaceGate::resizeEvent(QResizeEvent* event) {
    SingleChild::resizeEvent(event);
    // The page is a plain child widget and not the one `SingleChild` holds, so its size has to
    // follow the gate here.
    if (m_page)
        m_page->setGeometry(rect());
}

void WorkspaceGate::refresh() {
    const PersonalWorkspace& workspace = m_sync.workspace();
    // Locked is tested first: a workspace that is both locked and pending gets the page to try
    // again, not the choice.
    const Showing wanted = workspace.locked()    ? Showing::locked
                           : workspace.pending() ? Showing::choice
                                                 : Showing::application;
    const int generation = m_sync.backend().accountGeneration();
    // A new account generation counts as a change for the choice page only: going from 3 to 4
    // makes a new page that starts at the first question. While the application shows, `m_page` is
    // null, so this is false and the steps below run on every call.
    const bool same =
        wanted == m_showing && m_page && (wanted != Showing::choice || generation == m_generation);
    if (same) {
        // The page stays, but `setChild` may just have put a visible application beside it.
        if (child())
            child()->setVisible(false);
        return;
    }
    QWidget* focused = QApplication::focusWidget();
    // Noted only on the way from the application to a page. Between two pages the focus lies in
    // the old page, and the earlier note has to survive.
    if (!m_page && child() && child()->isAncestorOf(focused))
        m_returnFocus = focused;
    // Determined before anything is hidden, because hiding a widget can move the focus. When the
    // focus is in a widget outside the gate, it is left there.
    const bool ours = !focused || focused == window() || isAncestorOf(focused);
    if (m_page) {
        // Hidden at once but deleted later, since the notification that led here can come while
        // one of the page's own handlers is still running.
        m_page->hide();
        m_page->deleteLater();
    }
    m_showing = wanted;
    m_generation = generation;
    if (wanted == Showing::locked)
        m_page = new LockedJournals(m_sync);
    else if (wanted == Showing::choice)
        m_page = new ChooseJournals(m_sync);
    else
        m_page = nullptr;
    if (m_page) {
        // `setParent` leaves a widget hidden, so it must be shown afterwards; raising it puts it
        // above the application, which is its sibling.
        m_page->setParent(this);
        m_page->setGeometry(rect());
        m_page->show();
        m_page->raise();
    }
    if (child())
        child()->setVisible(!m_page);
    // A page that comes in front takes the keyboard to its first control; as it goes, the
    // control of the application that had it before gets it back.
    const QWidget* now = QApplication::focusWidget();
    // The focus is read anew, as hiding the page may have moved it. A visible control that has it
    // by now keeps it.
    const bool lost = !now || now == window() || !now->isVisible();
    if (m_page && ours && isVisible()) {
        const QWidgetList stops = focusStops(m_page);
        if (!stops.isEmpty())
            stops.first()->setFocus(Qt::OtherFocusReason);
    } else if (!m_page && ours && lost && m_returnFocus && m_returnFocus->isVisible())
        m_returnFocus->setFocus(Qt::OtherFocusReason);
    // Forgotten whether or not it was used, so that the next page notes the control in use at that
    // time.
    if (!m_page)
        m_returnFocus = nullptr;
}

} // namespace veltram

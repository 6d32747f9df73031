/*
 * Shows two dialogs about news notifications and waits for each to close. The offer takes its own
 * copy of the setup object, asks it for a reason and reports to it once the offer is in front of
 * the user. A choice waits for that report, opens the settings if wanted, refreshes the push
 * service and closes the route. The settings dialog refills its column on each notice from the
 * service. Both hold the service through a `QPointer`, so they notice when it has been destroyed.
 */
#include "news/notification_setup_dialog.h"

#include "engine/runtime/async.h"
#include "engine/ui/accessibility.h"
#include "engine/ui/alert_dialog.h"
#include "engine/ui/buttons.h"
#include "engine/ui/dialog_route.h"
#include "engine/ui/frame_scheduler.h"
#include "engine/ui/icons.h"
#include "engine/ui/lifecycle.h"
#include "engine/ui/progress_indicator.h"
#include "engine/ui/route.h"
#include "engine/ui/text.h"
#include "engine/ui/theme.h"
#include "widgets/switch_tile.h"

#include <QPointer>
#include <QVBoxLayout>

namespace veltram {
namespace {

using namespace engine;

/// The offer's content: why, what to do, and the two choices.
class NotificationSetupContent : public QWidget {
public:
    // The text is filled in at once without a reason, then again when `askReason` has its answer,
    // so the dialog never waits for it.
    NotificationSetupContent(NewsPushService& newsPush, const NotificationSetup& setup)
        : m_newsPush(&newsPush), m_setup(setup) {
        setObjectName("notificationSetup");
        m_text = new Text({}, textTheme().bodyMedium);
        m_text->setObjectName("notificationSetupText");
        m_error = new Text({}, textTheme().bodyMedium.withColor(colorScheme().error));
        m_error->setObjectName("notificationSetupError");
        m_error->setVisible(false);
        m_later = new TextButton("Не сейчас", [this] { spawn(choose(false)); });
        m_later->setObjectName("notificationSetupLater");
        m_open = new FilledButton("Открыть настройки", [this] { spawn(choose(true)); });
        m_open->setObjectName("notificationSetupOpen");
        auto* content = new Column({new Icon(Icons::notifications, 24), m_text, m_error},
                                   {.spacing = 12, .align = Align::stretch});
        m_dialog = new AlertDialog({
            .title = "Уведомлять о новых публикациях?",
            .content = content,
            .actions = {m_later, m_open},
        });
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins({});
        layout->addWidget(m_dialog);
        showText();
        // An offer built while the app is in the background is not counted by the check below.
        // Coming back to the foreground is then what gets it counted.
        connect(&Lifecycle::instance(), &Lifecycle::stateChanged, this,
                [this](LifecycleState state) {
                    if (state == LifecycleState::resumed)
                        checkShown();
                });
        // The widget has no parent yet and so belongs to no route. A check made here directly
        // would find none and count nothing.
        afterNextFrame(this, [this] { checkShown(); });
        spawn(askReason());
    }

private:
    Task<> askReason() {
        Task<std::optional<QString>> asking = m_setup.unavailableReason();
        m_reason = co_await guarded(this, std::move(asking));
        showText();
    }

    // The reason is joined to the next sentence by a space alone, so it has to bring its own full
    // stop.
    void showText() {
        m_text->setText(m_reason
                            ? *m_reason
                                  + " Публикации можно читать в разделе «Новости». В настройках "
                                    "телефона также можно разрешить напоминания календаря"
                            : "Разрешите уведомления в настройках телефона. Подписку на "
                              "публикации можно включить и отключить через колокольчик в "
                              "разделе «Новости»");
    }

    /// Counts the offer as shown once it has been in front of the user.
    void checkShown() {
        // A lifecycle state that is not known counts as the foreground. Otherwise the offer would
        // never be marked on a platform that reports none.
        const Route* route = Route::of(this);
        const auto state = Lifecycle::instance().state();
        if (m_shown || !route || !route->isCurrent()
            || (state && *state != LifecycleState::resumed))
            return;
        // Set before the task is made, so a second check during the marking starts no other one,
        // and a failure can still put it back to false.
        m_shown = true;
        m_marking = markShown();
    }

    Task<> markShown() {
        try {
            const Task<> marking = m_setup.markShown();
            co_await guarded(this, marking);
        } catch (const Error&) {
            // Lets the next return to the foreground try the marking again.
            m_shown = false;
        }
    }

    // Carries out either button. Once it succeeds `m_busy` stays true, so the buttons remain
    // disabled while the route closes; only a failure to open the settings gives them back.
    Task<> choose(bool openSettings) {
        if (m_busy)
            co_return;
        m_busy = true;
        m_error->setVisible(false);
        updateButtons();
        // The dialog does not close on a marking that is still under way. Its failure does not
        // matter here, as the user's choice holds either way.
        if (m_marking)
            co_await guarded(this, ignoringFailure(*m_marking));
        if (openSettings) {
            try {
                const Task<> opening = m_setup.openSettings();
                co_await guarded(this, opening);
            } catch (const Error&) {
                // The dialog stays open with its error, and both choices work again. The next
                // attempt hides the error first.
                m_busy = false;
                m_error->setText("Не удалось открыть настройки Android. Попробуйте ещё раз");
                m_error->setVisible(true);
                announce(m_error);
                updateButtons();
                co_return;
            }
            // Looked at only after the waits above, during which the service may have gone.
            if (m_newsPush) {
                const Task<> refreshing = m_newsPush->refresh();
                co_await guarded(this, refreshing);
            }
        }
        if (Route* route = Route::of(this))
            route->close();
    }

    void updateButtons() {
        m_later->setEnabled(!m_busy);
        m_open->setEnabled(!m_busy);
    }

    QPointer<NewsPushService> m_newsPush;
    NotificationSetup m_setup;
    AlertDialog* m_dialog;
    Text* m_text;
    Text* m_error;
    Button* m_later;
    Button* m_open;
    // Empty until the answer comes, and afterwards too when there is no reason to give.
    std::optional<QString> m_reason;
    // Kept so that `choose` can wait for it; empty when the offer has not been counted yet.
    std::optional<Task<>> m_marking;
    bool m_shown = false;
    bool m_busy = false;
};

} // namespace

// The builder copies `setup` but refers to the service, which therefore has to exist when the
// content is built.
Task<> showNotificationSetup(QWidget* context, NewsPushService& newsPush,
                             const NotificationSetup& setup) {
    Route& route = showDialog(
        context,
        [&newsPush, setup](QWidget*) { return new NotificationSetupContent(newsPush, setup); },
        {.dismissible = false});
    co_await route.closed();
}

NewsNotificationSettings::NewsNotificationSettings(NewsPushService& newsPush, QWidget* route)
    : m_newsPush(&newsPush), m_content(new Column({}, {.align = Align::stretch})) {
    setObjectName("newsNotificationSettings");
    auto* close = new TextButton("Закрыть", closing(route));
    close->setObjectName("closeNewsNotificationSettings");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(new AlertDialog({
        .title = "Уведомления о новостях",
        .content = m_content,
        .actions = {close},
    }));
    // The listener covers later changes and the direct call the present state, so the column is
    // filled from the start.
    newsPush.addListener(this, [this] { rebuild(); });
    rebuild();
}

// Starts from an empty column each time, so nothing of the earlier state remains. With the service
// gone the column stays empty and only the title and the close button are left.
void NewsNotificationSettings::rebuild() {
    m_content->clear();
    if (!m_newsPush)
        return;
    auto* toggle = new SwitchTile("Новые публикации Divarivu", m_newsPush->statusLabel(),
                                  m_newsPush->enabled(), {});
    toggle->setObjectName("newsPushSwitch");
    toggle->setEnabled(false);
    m_content->add(toggle);
    if (m_newsPush->busy())
        m_content->add(new LinearProgressIndicator);
    m_content->add(gap(12));
    m_content->add(new Text("Нажатие на уведомление откроет новость — напоминания калькулятора "
                            "настраиваются отдельно"));
}

// Unlike the offer, this content is handed the builder's widget, through which its close button
// finds the route to close.
Task<> showNewsNotificationSettings(const QWidget* context, NewsPushService& newsPush) {
    Route& route = showDialog(context, [&newsPush](QWidget* parent) {
        return new NewsNotificationSettings(newsPush, parent);
    });
    co_await route.closed();
}

} // namespace veltram

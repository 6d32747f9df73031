#include "widgets/reminder_settings_offer.h"

#include "engine/runtime/errors.h"
#include "engine/ui/alert_dialog.h"
#include "engine/ui/buttons.h"
#include "engine/ui/dialog_route.h"
#include "engine/ui/flex.h"
#include "engine/ui/text.h"
#include "engine/ui/text_scaler.h"
#include "widgets/illustrated_icon/illustrated_icon.h"

#include <QPointer>

namespace veltram {
namespace {

using namespace engine;

class ReminderPermission : public Column {
public:
    ReminderPermission(const TypedRoute<bool>& route, std::function<Task<>()> openSettings)
        : Column({}, {.spacing = 16}), m_route(route), m_openSettings(std::move(openSettings)) {
        setObjectName("reminderPermission");
        TextStyle title = textTheme().titleLarge;
        if (16 * textScaler().factor() > 24)
            title = title.withSize(18);
        add(new IllustratedIcon(Glyph::bell, 32, colorScheme().primary));
        add(new Text("Включить уведомления?", title));
        add(new Text("Разрешите уведомления для приложения «Велтрам». Если они уже включены, "
                     "проверьте категорию «Напоминания по схеме».",
                     textTheme().bodyMedium));
        m_failure = new Text("Не удалось открыть настройки. Попробуйте ещё раз или откройте "
                             "настройки уведомлений «Divarivu» на телефоне.",
                             textTheme().bodyMedium.withColor(colorScheme().error));
        m_failure->setObjectName("reminderPermissionFailure");
        m_failure->hide();
        add(m_failure);
        m_later = new TextButton("Позже", route.closing(false));
        m_open = new FilledButton("Открыть настройки", [this] { spawn(open()); });
        m_open->setObjectName("reminderPermissionOpen");
        add(new Row({m_later, m_open}, {.spacing = 8, .justify = Align::end}));
    }

private:
    Task<> open() {
        if (m_opening)
            co_return;
        const QPointer<ReminderPermission> self(this);
        setOpening(true);
        m_failure->hide();
        try {
            co_await m_openSettings();
            if (self && m_route->isCurrent())
                m_route.close(true);
            co_return;
        } catch (const Error&) {
        }
        if (!self)
            co_return;
        setOpening(false);
        m_failure->show();
    }

    void setOpening(bool opening) {
        m_opening = opening;
        m_later->setEnabled(!opening);
        m_open->setEnabled(!opening);
    }

    TypedRoute<bool> m_route;
    std::function<Task<>()> m_openSettings;
    Text* m_failure;
    TextButton* m_later;
    FilledButton* m_open;
    bool m_opening = false;
};

} // namespace

Task<bool> offerReminderSettings(const QWidget* context, std::function<Task<>()> openSettings) {
    const TypedRoute<bool> dialog =
        showDialog<bool>(context,
                         [openSettings = std::move(openSettings)](const TypedRoute<bool>& route) {
                             auto* card =
                                 new Card(new ReminderPermission(route, openSettings), insets(24));
                             card->setMaximumWidth(560);
                             return card;
                         },
                         {.insets = {16, 24, 16, 24}});
    co_return (co_await dialog.result()).value_or(false);
}

} // namespace veltram

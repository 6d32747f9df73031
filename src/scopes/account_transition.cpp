#include "scopes/account_transition.h"

#include "engine/ui/alert_dialog.h"
#include "engine/ui/ancestor.h"
#include "engine/ui/buttons.h"
#include "engine/ui/dialog_route.h"
#include "engine/ui/snack_bar.h"
#include "engine/ui/text.h"
#include "engine/ui/text_scaler.h"
#include "platform/clipboard.h"
#include "platform/service.h"

#include <QLabel>

namespace veltram {
namespace {

using namespace engine;

Task<> copyCode(QWidget* dialog, AppBackend& backend, QString code) {
    const int generation = backend.accountGeneration();
    QString outcome = "Код скопирован";
    try {
        co_await guarded(dialog, platform::service<platform::Clipboard>().setText(code));
    } catch (const Error&) {
        outcome = "Не удалось скопировать. Сохраните код вручную";
    }
    if (backend.accountGeneration() == generation)
        showSnackBar(dialog, outcome);
}

QWidget* selectableCode(const QString& code) {
    auto* label = new QLabel;
    label->setObjectName("recoveryCode");
    label->setTextFormat(Qt::PlainText);
    label->setText(code);
    label->setWordWrap(true);
    label->setFont(fontOf(textTheme().titleMedium));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return label;
}

QWidget* recoveryCodeDialog(QWidget* route, AppBackend& backend, const QString& code) {
    auto* copy = new TextButton(Icons::copy, "Скопировать",
                                [route, &backend, code] { spawn(copyCode(route, backend, code)); });
    copy->setObjectName("copyRecoveryCode");
    auto* saved = new FilledButton("Я сохранил код", closing(route));
    saved->setObjectName("recoveryCodeSaved");
    const bool cramped = route->width() < 240 * textScaler().factor();
    return new AlertDialog({
        .title = "Сохраните код восстановления",
        .content = new Column({new Text("Код поможет сменить забытый пароль. Он показан один раз."),
                               selectableCode(code), new Row({copy})},
                              {.spacing = 12}),
        .actions = {saved},
        .titleStyle = cramped ? textTheme().titleMedium : textTheme().headlineSmall,
    });
}

} // namespace

AccountTransition::OnSignedIn AccountTransition::maybeOf(const QWidget* context) {
    const auto* transition = findAncestor<AccountTransition>(context);
    return transition ? transition->m_onSignedIn : nullptr;
}

Task<> showRecoveryCode(Navigator& navigator, AppBackend& backend, QString code) {
    Route& route = showDialog(
        &navigator,
        [&backend, code](QWidget* parent) { return recoveryCodeDialog(parent, backend, code); },
        {.dismissible = false, .insets = insets(16, 20)});
    route.addPopGuard(&route, [] { return true; });
    backend.addListener(&route, [&route, &backend, generation = backend.accountGeneration(),
                                 accountId = backend.accountId()] {
        if (backend.accountGeneration() != generation || backend.accountId() != accountId)
            route.close();
    });
    co_await route.closed();
}

} // namespace veltram

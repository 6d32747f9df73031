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
#include "widgets/selectable_text.h"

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

/// A code is one long word of 64 digits: it breaks anywhere rather than running off the dialog.
QWidget* selectableCode(const QString& code) {
    auto* text =
        new SelectableText(code, textTheme().titleMedium.withColor(colorScheme().onSurface));
    text->setObjectName("recoveryCode");
    text->setFocusPolicy(Qt::StrongFocus);
    return text;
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

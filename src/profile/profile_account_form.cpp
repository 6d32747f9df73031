// The account form of the profile: sign-in, registration and recovery of access.

#include "backend/account_validation.h"
#include "engine/runtime/async.h"
#include "engine/runtime/text_checks.h"
#include "engine/ui/accessibility.h"
#include "engine/ui/buttons.h"
#include "engine/ui/chip.h"
#include "engine/ui/navigator.h"
#include "engine/ui/progress_indicator.h"
#include "engine/ui/snack_bar.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "platform/service.h"
#include "platform/url_opener.h"
#include "profile/profile_screen.h"
#include "scopes/account_transition.h"
#include "widgets/breaking_row.h"
#include "widgets/illustrated_icon/illustrated_icon.h"
#include "widgets/scrolling_form.h"

#include <QApplication>
#include <QLineEdit>

namespace veltram {
namespace {

using namespace engine;

// Width handed to the mode selector as its breaking point, below which the two chips stand one
// above the other.
constexpr int stackedSegmentsBelow = 232;
constexpr auto authorContact = "https://t.me/veltram";

// An empty result means the password is accepted. Signing in only refuses an empty password or one
// over 128 characters, and leaves the rest to the service. A password being set must have 6 to 48:
// "abcde" passes for login but is refused for registration and recovery.
QString passwordError(AuthAction action, const QString& password) {
    if (password.isEmpty())
        return "Введите пароль";
    const qsizetype length = characterCount(password);
    if (action == AuthAction::login)
        return length > 128 ? "Пароль слишком длинный" : QString();
    return length < 6 || length > 48 ? "Пароль — от 6 до 48 символов" : QString();
}

// Accepts exactly 64 hexadecimal digits in either case, ignoring spaces around them, so a code
// pasted with a trailing space passes while 63 digits do not. The trimming serves the check alone;
// the field keeps its text.
QString recoveryCodeError(const QString& code) {
    static const engine::WholeTextPattern hex64("[0-9a-fA-F]{64}");
    return hex64.matches(code.trimmed()) ? QString()
                                         : "Введите код от Divarivu или ранее сохранённый код";
}

/// Text that the input method should neither correct nor learn nor complete.
void withoutSuggestions(TextField* field, Qt::InputMethodHints more = {}) {
    // Setting the hints replaces the earlier ones, so a field's own hints must come in through
    // `more` together with the common ones.
    field->editor()->setInputMethodHints(Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase
                                         | Qt::ImhSensitiveData | more);
}

/// How the submit button of a mode looks, idle and busy.
struct SubmitLook {
    QString idle;
    QString busy;
    Icons icon;
};

// Read by buildForm for the first look and by updateForm for each later one. There is no default
// case: a new AuthAction needs its own, since running past the switch is undefined behaviour.
SubmitLook submitLook(AuthAction action) {
    switch (action) {
    case AuthAction::login:
        return {"Войти", "Проверяем…", Icons::logIn};
    case AuthAction::registration:
        return {"Создать аккаунт", "Создаём аккаунт…", Icons::personAdd};
    case AuthAction::recover:
        return {"Восстановить пароль", "Сохраняем пароль…", Icons::lockReset};
    }
    Q_UNREACHABLE();
}

Text* mutedText(const QString& text) {
    return new Text(text, textTheme().bodyMedium.withColor(colorScheme().onSurfaceVariant));
}

// A failure to open the link is dropped, so the form shows no message for it.
Task<> openAuthorContact() {
    co_await engine::ignoringFailure(
        platform::service<platform::UrlOpener>().open(QUrl(authorContact)));
}

} // namespace

// The selected chip is decided here from m_action, as the chips are built; updateForm only enables
// or disables them. Recovery has no chip, and buildForm leaves the selector out in that mode.
QWidget* ProfileScreen::modeSelector() {
    const auto segment = [this](const QString& label, AuthAction action, const QString& key) {
        auto* chip = new Chip({.label = label,
                               .onTap = [this, action] { changeAction(action); },
                               .selected = m_action == action,
                               .showCheckmark = false});
        chip->setObjectName(key);
        return chip;
    };
    auto* selector = new BreakingRow(
        {{segment("Вход", AuthAction::login, "accountModeLogin"), 1},
         {segment("Регистрация", AuthAction::registration, "accountModeRegister"), 1}},
        {.breakAt = stackedSegmentsBelow, .spacing = 8, .stackedSpacing = 8});
    selector->setObjectName("accountMode");
    return selector;
}

// Builds the form for the current mode and stores its fields in the members that updateForm,
// focusNext and submit read. Login has nickname and password, registration adds the phone between
// them, and recovery adds the code after the password. Members for parts that a mode lacks are
// cleared, and the other methods take null as absent. The handlers that depend on the mode capture
// the copy in `action`, so they keep to the mode their form was built for.
QWidget* ProfileScreen::buildForm() {
    const AuthAction action = m_action;
    auto* form = new Column({}, {.spacing = 14});
    form->setObjectName("accountForm");
    m_form = form;

    if (action == AuthAction::recover) {
        auto* title = new Text("Восстановить доступ", textTheme().titleLarge);
        title->markAsHeading();
        form->add(title);
        form->add(mutedText("Чтобы узнать никнейм или получить код, напишите Велтраму. Укажите "
                            "номер телефона из регистрации."));
        auto* contact =
            new TextButton(new IllustratedIcon(Glyph::send, 18), "Написать Велтраму в Telegram",
                           [] { spawn(openAuthorContact()); });
        contact->setObjectName("accountContact");
        form->add(new Row({contact}));
        // Keeps updateForm from reaching a selector of the previous form that may still exist.
        m_selector.clear();
    } else {
        m_selector = modeSelector();
        form->add(m_selector.data());
    }

    const auto onEdit = [this](const QString&) { clearError(); };
    // The only field that starts with a kept text; the phone, password and code start empty in a
    // newly built form. The submit handler reads m_loginField when it runs, by which time the
    // assignment is done.
    m_loginField = new TextField({
        .label = action == AuthAction::registration ? "Новый никнейм" : "Никнейм",
        .text = m_keptLogin,
        .helper = action == AuthAction::registration
                      ? "3–40 символов: латинские буквы, цифры и нижнее подчёркивание (_)"
                      : QString(),
        .validator = [](const QString& text) { return validateAccountLogin(text).value_or(""); },
        .onChanged = onEdit,
        .onSubmitted = [this] { focusNext(m_loginField); },
    });
    m_loginField->setObjectName("accountLogin");
    withoutSuggestions(m_loginField, Qt::ImhPreferLatin);
    form->add(m_loginField.data());

    // Cleared before the mode is checked, so that submit cannot read the number from an earlier
    // registration form and send it with a login or a recovery.
    m_phoneField.clear();
    if (action == AuthAction::registration) {
        m_phoneField = new TextField({
            .label = "Номер телефона",
            .placeholder = "+7 900 123-45-67",
            .helper = "Укажите код страны. Велтрам сможет восстановить по этому номеру ваш доступ.",
            .validator =
                [](const QString& text) { return validateAccountPhone(text).value_or(""); },
            .onChanged = onEdit,
            .onSubmitted = [this] { focusNext(m_phoneField); },
        });
        m_phoneField->setObjectName("accountPhone");
        withoutSuggestions(m_phoneField, Qt::ImhDialableCharactersOnly);
        form->add(m_phoneField.data());
    }

    // Made before the password field because it goes into that field as its suffix.
    m_passwordToggle =
        new IconButton(Icons::visibility, "Показать пароль", [this] { togglePasswordVisible(); });
    m_passwordToggle->setObjectName("accountPasswordVisible");
    m_passwordField = new TextField({
        .label = action == AuthAction::recover ? "Новый пароль" : "Пароль",
        .helper = action == AuthAction::login ? QString() : "От 6 до 48 символов",
        .suffix = m_passwordToggle.data(),
        .validator = [action](const QString& text) { return passwordError(action, text); },
        .onChanged = onEdit,
        .onSubmitted =
            [this, action] {
                // In recovery the code field still follows, so submitting the password moves the
                // focus there. In the other modes the password is the last field and sends the
                // form.
                if (action == AuthAction::recover)
                    focusNext(m_passwordField);
                else
                    spawn(submit());
            },
    });
    m_passwordField->setObjectName("accountPassword");
    withoutSuggestions(m_passwordField, Qt::ImhHiddenText);
    // The text starts hidden; from then on updateForm sets the echo mode from m_passwordVisible
    // whenever it runs.
    m_passwordField->editor()->setEchoMode(QLineEdit::Password);
    form->add(m_passwordField.data());

    m_recoveryField.clear();
    if (action == AuthAction::recover) {
        m_recoveryField = new TextField({
            .label = "Код восстановления",
            .validator = recoveryCodeError,
            .onChanged = onEdit,
            .onSubmitted = [this] { spawn(submit()); },
        });
        m_recoveryField->setObjectName("accountRecovery");
        withoutSuggestions(m_recoveryField, Qt::ImhHiddenText);
        // Stays hidden throughout, as the visibility button changes the password field alone.
        m_recoveryField->editor()->setEchoMode(QLineEdit::Password);
        form->add(m_recoveryField.data());
    }

    // Starts empty; updateForm fills it and hides it when there is nothing to say. Being marked as
    // live lets a screen reader speak a new error without the focus moving there.
    m_errorLine = new Text({}, textTheme().bodyMedium.withColor(colorScheme().error));
    m_errorLine->setObjectName("accountError");
    m_errorLine->markAsLive();
    form->add(m_errorLine.data());

    const SubmitLook look = submitLook(action);
    m_submit = new FilledButton(look.icon, look.idle, [this] { spawn(submit()); });
    m_submit->setObjectName("accountSubmit");
    form->add(m_submit.data());

    if (action == AuthAction::recover)
        form->add(mutedText(
            "Код от Divarivu действует 30 минут. Ранее сохранённый личный код тоже подойдёт."));
    m_modeButton.clear();
    if (action != AuthAction::registration) {
        // The one button serves both directions: from login to recovery and from recovery back to
        // login. Registration needs none, because its selector already leads back.
        const bool toRecovery = action == AuthAction::login;
        m_modeButton = new TextButton(
            toRecovery ? "Забыли никнейм или пароль?" : "Вернуться ко входу", [this, toRecovery] {
                changeAction(toRecovery ? AuthAction::recover : AuthAction::login);
            });
        m_modeButton->setObjectName("accountModeSwitch");
        form->add(new Row({m_modeButton.data()}));
    }
    return form;
}

// Brings the existing form in line with m_busy, m_passwordVisible, m_error and m_action without
// rebuilding it, so typed text and focus stay. Code that changes one of these must call it
// afterwards, as togglePasswordVisible and submit do. The null checks let it run in every mode.
void ProfileScreen::updateForm() {
    for (TextField* field : {m_loginField.data(), m_phoneField.data(), m_passwordField.data(),
                             m_recoveryField.data()}) {
        // Read-only instead of disabled: a disabled widget would lose the focus.
        if (field)
            field->editor()->setReadOnly(m_busy);
    }
    // One check covers both widgets, since buildForm always makes the button along with the field.
    if (m_passwordField) {
        m_passwordField->editor()->setEchoMode(m_passwordVisible ? QLineEdit::Normal
                                                                 : QLineEdit::Password);
        m_passwordToggle->setIcon(m_passwordVisible ? Icons::visibilityOff : Icons::visibility,
                                  m_passwordVisible ? "Скрыть пароль" : "Показать пароль");
    }
    if (m_selector) {
        for (auto* chip : m_selector->findChildren<Chip*>())
            chip->setEnabled(!m_busy);
    }
    if (m_modeButton)
        m_modeButton->setEnabled(!m_busy);

    // The client's reason asks for a new sign-in: it speaks to the sign-in form only, not to a
    // recovery or a registration, where it would stand as their own error.
    const std::optional<QString> reason =
        m_action == AuthAction::login ? m_backend.reason() : std::nullopt;
    // The form's own error goes before the client's reason. In login mode the reason shows again
    // once m_error is reset; in the other modes the line is then hidden.
    const std::optional<QString> message = m_error ? m_error : reason;
    if (m_errorLine) {
        m_errorLine->setText(message.value_or(QString()));
        m_errorLine->setAccessibleName(message.value_or(QString()));
        m_errorLine->setVisible(message.has_value());
    }
    if (m_submit) {
        const SubmitLook look = submitLook(m_action);
        m_submit->setEnabled(!m_busy);
        if (m_busy)
            m_submit->setIcon(new CircularProgressIndicator({}, 16));
        else
            m_submit->setIcon(look.icon);
        m_submit->setLabel(m_busy ? look.busy : look.idle);
    }
}

void ProfileScreen::togglePasswordVisible() {
    m_passwordVisible = !m_passwordVisible;
    updateForm();
}

// Moves to the next field that exists, in the order of the form. From the nickname that is the
// phone in registration; in login the phone is null and is skipped, so the password gets the
// focus. After the last field, or for a field not in the list, nothing happens.
void ProfileScreen::focusNext(TextField* field) {
    const std::vector<TextField*> order = {m_loginField.data(), m_phoneField.data(),
                                           m_passwordField.data(), m_recoveryField.data()};
    const auto found = std::ranges::find(order, field);
    for (auto next = found == order.end() ? found : found + 1; next != order.end(); ++next) {
        if (*next) {
            (*next)->editor()->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

// Validates the form, locks it, sends the request and then either finishes the sign-in or shows
// the refusal. Signing in can destroy this screen during a wait, so whatever is needed later is
// copied into locals first, and members are touched again only after `self` is checked. After a
// refusal the password field takes the focus only if no other widget holds it.
Task<> ProfileScreen::submit() {
    // The fields say what is wrong where they stand; the page stays where the user put it.
    if (m_busy || !m_form || !validateForm(m_form))
        co_return;
    // Both are looked up through this screen, so it has to happen before the first wait, while the
    // screen surely exists.
    const QPointer<Navigator> root = Navigator::rootOf(this);
    const AccountTransition::OnSignedIn onSignedIn = AccountTransition::maybeOf(this);
    // Only a focus inside this screen is cleared; a widget elsewhere in the window keeps its own.
    if (QWidget* focused = QApplication::focusWidget(); focused && isAncestorOf(focused))
        focused->clearFocus();
    // Set before the first wait, so a second click or Enter returns at the check above instead of
    // sending another request.
    m_busy = true;
    m_error.reset();
    updateForm();

    // The texts go as they stand; the client trims and normalises what it sends.
    const auto textOf = [](const QPointer<TextField>& field) {
        // A field that the mode lacks gives an empty text: a login sends an empty phone and
        // recovery code.
        return field ? field->text() : QString();
    };
    const AuthAction action = m_action;
    const QString login = textOf(m_loginField);
    // Moved into the request, so that no copy stays here while the sign-in is being finished.
    QString password = textOf(m_passwordField);
    const QString phone = textOf(m_phoneField);
    const QString recoveryCode = textOf(m_recoveryField);
    // Taken as a local because login() is asked after the wait, when reading m_backend through a
    // destroyed screen would be invalid. The backend itself must outlive the request.
    AppBackend& backend = m_backend;
    const QPointer self(this);
    // The window outlives the application that a new account replaces.
    const QPointer<QWidget> frame = window();
    std::optional<QString> failure;
    try {
        const std::optional<QString> code =
            co_await backend.authenticate(action, login, std::move(password), phone, recoveryCode);
        // A new account replaces the application, and with it this screen, before it ends.
        if (backend.login()) {
            // Said once, as it happens: the summary that follows does not say it again.
            if (frame)
                announce(frame.data(), "Вы вошли в аккаунт");
            // The handler, when there is one, takes over the rest, including the code, and runs
            // even if this screen is gone. Without it the code is shown from here, which needs the
            // screen, a code and the navigator all to be present.
            if (onSignedIn) {
                co_await onSignedIn(root.data(), code);
            } else if (self && code && root) {
                co_await showRecoveryCode(*root, backend, *code);
            }
        }
    } catch (const ApiException& exception) {
        // A refusal by the service is shown in its own words; other errors get the general text
        // below.
        failure = exception.error();
    } catch (const Error&) {
        failure = "Не удалось завершить запрос. Повторите попытку";
    }
    // With the screen gone there is no form left to unlock, and a failure is dropped.
    if (!self)
        co_return;
    if (failure)
        m_error = failure;
    // Unlocked before the refresh, after success and refusal alike, so that the form can be used
    // again.
    m_busy = false;
    refresh();
    // The keyboard went as the form was sent; a refusal, read out, gives it back to the form.
    if (const QWidget* focused = QApplication::focusWidget();
        failure && m_passwordField && (!focused || focused == window()))
        m_passwordField->editor()->setFocus(Qt::OtherFocusReason);
}

} // namespace veltram

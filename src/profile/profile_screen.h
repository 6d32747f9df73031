#pragma once

#include "analytics/usage_analytics.h"
#include "backend/app_backend.h"
#include "engine/ui/flex.h"

#include <functional>

#include <QPointer>

namespace veltram {

namespace engine {
class Button;
class IconButton;
class Text;
class TextField;
} // namespace engine

class BreakingRow;
class PersonalSyncPanel;
class CoachProfileCard;

/// The page of the profile section. Signed out, it holds the account form: sign-in,
/// registration with a phone number and recovery with a code. Signed in, it sums up the account
/// and signs out. Beside that it hosts the cards of other features.
class ProfileScreen : public engine::Column {
    Q_OBJECT

public:
    struct Options {
        AppBackend& backend;
        /// The cards that other features host on the page: the navigation settings, and the
        /// update card, without which the page offers no "Обновления".
        std::function<QWidget*()> navigationCard;
        std::function<QWidget*()> updateCard;
        /// Without it there is no statistics card.
        UsageAnalytics* usage = nullptr;
        bool startInRegistration = false;
    };

    explicit ProfileScreen(Options options);
    ~ProfileScreen() override;

    AuthAction action() const { return m_action; }
    bool busy() const { return m_busy; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    enum class Card { restoring, form, summary };

    QWidget* buildFirstColumn();
    QWidget* buildSecondColumn();
    void refresh();
    void updateHostedCards();
    void resetForm();
    /// Gives the keyboard to the summary's sign-out button once it is shown.
    void focusSummary();
    /// Gives the keyboard, where nothing has it, to the account card: the sign-out button of the
    /// summary, the login field of the form.
    void claimFocus();
    void changeAction(AuthAction action);
    void clearError();
    void showUpdates();

    // profile_account_form.cpp
    QWidget* buildForm();
    QWidget* modeSelector();
    void updateForm();
    void togglePasswordVisible();
    void focusNext(engine::TextField* field);
    Task<> submit();

    QWidget* buildSummary();
    Task<> logout();

    AppBackend& m_backend;
    std::function<QWidget*()> m_navigationCard;
    std::function<QWidget*()> m_buildUpdateCard;
    QPointer<UsageAnalytics> m_usage;

    AuthAction m_action;
    int m_session;
    /// Grows at every reset and change of mode: the form is built anew, without old messages.
    int m_formKey = 0;
    /// What the login field is built with: what it held before a change of mode.
    QString m_keptLogin;
    std::optional<QString> m_error;
    bool m_busy = false;
    bool m_passwordVisible = false;

    std::optional<Card> m_shownCard;
    /// Signing in replaced the form that had the keyboard: it goes to the summary once shown.
    bool m_focusSummary = false;
    /// Built where nothing had the keyboard, as the application is built anew for the account
    /// signed in or out: the account card takes it once shown.
    bool m_claimFocus = false;
    int m_shownFormKey = -1;
    engine::Column* m_accountSlot = nullptr;
    PersonalSyncPanel* m_syncPanel = nullptr;
    CoachProfileCard* m_coachCard = nullptr;
    QPointer<QWidget> m_updateCard;

    // The controls of the form on screen, while there is one.
    QPointer<QWidget> m_form;
    QPointer<engine::TextField> m_loginField;
    QPointer<engine::TextField> m_phoneField;
    QPointer<engine::TextField> m_passwordField;
    QPointer<engine::TextField> m_recoveryField;
    QPointer<engine::IconButton> m_passwordToggle;
    QPointer<engine::Text> m_errorLine;
    QPointer<engine::Button> m_submit;
    QPointer<QWidget> m_selector;
    QPointer<engine::Button> m_modeButton;
};

} // namespace veltram

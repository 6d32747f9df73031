#pragma once

#include "backend/app_backend.h"
#include "engine/ui/navigator.h"
#include "engine/ui/single_child.h"

namespace veltram {

/// Lets the sign-in form hand a finished sign-in to the app object, which outlives the form when
/// the new account's records replace the application.
class AccountTransition : public engine::SingleChild {
public:
    using OnSignedIn =
        std::function<Task<>(engine::Navigator* navigator, std::optional<QString> recoveryCode)>;

    AccountTransition(OnSignedIn onSignedIn, QWidget* parent)
        : SingleChild(parent), m_onSignedIn(std::move(onSignedIn)) {}

    /// Empty outside the application.
    static OnSignedIn maybeOf(const QWidget* context);

private:
    OnSignedIn m_onSignedIn;
};

/// Shows the one-time code until the user confirms having saved it, or its account is signed out.
Task<> showRecoveryCode(engine::Navigator& navigator, AppBackend& backend, QString code);

} // namespace veltram

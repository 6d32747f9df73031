#pragma once

#include "backend/app_backend.h"
#include "tests/support/await.h"
#include "tests/support/demo/demo_service.h"

namespace veltram::test {

/// Signs the demonstration's coach in on `client`.
inline void signInAsCoach(AppBackend& client) {
    await(client.authenticate(AuthAction::login, DemoService::coachLogin,
                              DemoService::coachPassword, {}, {}));
}

/// Signs the demonstration's athlete in on `client`.
inline void signInAsAthlete(AppBackend& client) {
    await(
        client.authenticate(AuthAction::login, DemoService::login, DemoService::password, {}, {}));
}

} // namespace veltram::test

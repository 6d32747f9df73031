#pragma once

// The coach's open invitation, and the athlete's form to join a coach with a code.

#include "coach/coach_api.h"
#include "widgets/page_layout.h"

#include <functional>

namespace veltram::engine {
class Button;
class Text;
class TextField;
} // namespace veltram::engine

namespace veltram {

/// The code of the coach's invitation with its expiry, to copy or to revoke. Sharing through the
/// system is not offered on the desktop: the coach sends the code in a message of their own.
class InvitationCard : public SurfaceCard {
    Q_OBJECT

public:
    InvitationCard(CoachInvitation invitation, std::function<void()> onCancel, bool busy);

    /// "Код действует до 9 мар., 09:05. Отправьте его в личном сообщении."
    static QString expiryLine(Instant expires);

    void setBusy(bool busy);

private:
    Task<> copy();

    CoachInvitation m_invitation;
    engine::Button* m_copy;
    engine::Button* m_cancel;
};

/// An athlete enters a coach's code, sees the coach's name, confirms and joins the room.
class CoachJoin : public SurfaceCard {
    Q_OBJECT

public:
    CoachJoin(CoachApi api, std::function<void(CoachRoom)> onJoined);

    bool busy() const { return m_busy; }
    /// The error under the field, empty without one.
    QString error() const { return m_error; }

    Task<> submit();

private:
    void showState();

    CoachApi m_api;
    std::function<void(CoachRoom)> m_onJoined;
    engine::TextField* m_code;
    engine::Text* m_errorText;
    engine::Button* m_check;
    QString m_error;
    bool m_busy = false;
};

} // namespace veltram

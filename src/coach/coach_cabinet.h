#pragma once

#include "coach/coach_api.h"
#include "engine/ui/flex.h"
#include "platform/timers.h"

#include <QPointer>

namespace veltram::engine {
class IconButton;
class ProgressIndicator;
class Text;
} // namespace veltram::engine

namespace veltram {

class CoachJoin;
class CoachRoster;
class CoachTabs;
class CoachWarning;

/// The coach cabinet of the account `api` is bound to: the athletes the user coaches with the
/// open invitation, and the user's coach. It reads the list when it opens, after every room, on
/// demand, every 40 s while it is the top page in the foreground and on each return to the
/// foreground; it closes itself and every page above it once `api` is no longer valid.
class CoachCabinet : public engine::Column {
    Q_OBJECT

public:
    static constexpr std::chrono::seconds pollPeriod{40};

    explicit CoachCabinet(CoachApi api);
    ~CoachCabinet() override;

    const std::optional<CoachList>& list() const { return m_list; }
    const std::optional<QString>& error() const { return m_error; }
    bool busy() const { return m_busy; }
    int selectedTab() const { return m_tab; }

    /// Reads the list; a quiet load shows no progress and leaves the controls enabled.
    Task<> load(bool quiet = false);
    /// A quiet load, when the cabinet is the top page, idle and in the foreground.
    void pollNow();

private:
    bool valid() const;
    bool onTop() const;
    void schedulePoll();
    void lifecycleChanged();
    void session();
    void closeAll();
    Task<> invite(std::optional<CoachInvitation> cancel);
    Task<> open(CoachLink entry);
    /// Ends the work in a room of the list, with the coach or with an athlete, so that a room that
    /// cannot be opened any more does not keep either of them for good.
    Task<> leave(CoachLink entry);
    Task<> enter(CoachRoom room);
    void selectTab(int index);
    void showState();
    QWidget* inviteButton();
    QWidget* coachCard(const CoachLink& coach);

    CoachApi m_api;
    std::optional<CoachList> m_list;
    std::optional<QString> m_error;
    bool m_busy = false;
    bool m_foreground = true;
    int m_tab = 0;
    int m_generation = 0;
    platform::SingleShotTimer m_poll;

    engine::IconButton* m_refresh = nullptr;
    engine::Text* m_signedOut = nullptr;
    engine::ProgressIndicator* m_progress = nullptr;
    CoachWarning* m_warning = nullptr;
    CoachTabs* m_tabs = nullptr;
    engine::Column* m_athletesTab = nullptr;
    engine::Column* m_invitationSlot = nullptr;
    QWidget* m_heading = nullptr;
    CoachRoster* m_roster = nullptr;
    QWidget* m_firstAthlete = nullptr;
    engine::Column* m_coachTab = nullptr;
    CoachJoin* m_join = nullptr;
    engine::Column* m_coachSlot = nullptr;
    std::vector<QPointer<QWidget>> m_inviteButtons;
    std::optional<CoachInvitation> m_shownInvitation;
    QString m_shownCoach;
};

} // namespace veltram

#pragma once

#include "coach/coach_api.h"
#include "coach/coach_receipt.h"
#include "engine/ui/flex.h"
#include "platform/timers.h"

#include <QPointer>

#include <map>

namespace veltram::engine {
class IconButton;
class ProgressIndicator;
class Text;
} // namespace veltram::engine

namespace veltram {

class CoachComposer;
class CoachRoomTab;
class CoachTabs;
class CoachWarning;
class SensitiveAppBar;

/// The page of one shared room: its plan, reports and discussion. It rereads the room every 40 s
/// and on each return to the foreground while it is the top page, and only when the cabinet's
/// list shows a newer revision. Every change of the room goes through `send`, which recognises by
/// its receipt a change that the service applied although the answer never arrived, and never
/// sends it a second time. When the room ends or is no longer the user's, the page closes itself
/// with a message for the cabinet.
class CoachRoomPage : public engine::Column {
    Q_OBJECT

public:
    static constexpr std::chrono::seconds pollPeriod{40};

    enum class Tab { plan, reports, discussion };

    /// `onClose` gets the message the page closes itself with; without it the page's route is
    /// just closed.
    CoachRoomPage(CoachApi api, CoachRoom room, std::function<void(QString message)> onClose = {});
    ~CoachRoomPage() override;

    const CoachRoom& room() const { return m_room; }
    bool busy() const { return m_busy; }
    const std::optional<QString>& error() const { return m_error; }
    Tab tab() const { return m_tab; }
    /// Still shown, not closing, and its account unchanged.
    bool valid() const;
    /// The receipt kept for an action whose outcome is still unknown.
    const CoachReceipt* receipt(const QString& action) const;

    /// Sends one change ("leave" or an action of `CoachApi::updateActions`), with a payload
    /// without the room's id and revision: true once the room shown contains the change; false
    /// when it was refused, failed, is still unknown or the page can no longer take it. Failures
    /// are shown here.
    Task<bool> send(QString action, Json payload);
    /// Reads the room again; a quiet refresh shows no progress and reads the room only when the
    /// list shows another revision.
    Task<> refresh(bool quiet = false);
    /// Sends the message field's text as a comment.
    Task<> post();
    /// Ends the work together, after a question.
    Task<> leave();
    /// A quiet refresh, when the page is the top page, idle and in the foreground.
    void pollNow();
    void selectTab(Tab tab);

private:
    bool onTop() const;
    void lifecycleChanged();
    void session();
    /// Closes the page with `message`, and whatever stands above it first.
    void close(const QString& message);
    /// A 401, 403 or 404: the room is gone for this user, and the page closes.
    bool denied(const std::exception_ptr& failure);
    void replaceRoom(CoachRoom room);
    void buildTab();
    void openMenu();
    void showState();

    CoachApi m_api;
    CoachRoom m_room;
    /// Grows with every room that replaces the shown one.
    int m_roomVersion = 0;
    std::function<void(QString)> m_onClose;
    platform::SingleShotTimer m_poll;
    Tab m_tab = Tab::plan;
    bool m_busy = false;
    bool m_foreground = true;
    bool m_closing = false;
    std::optional<QString> m_error;
    int m_generation = 0;
    std::map<QString, CoachReceipt> m_receipts;
    CoachComposer* m_composer;

    SensitiveAppBar* m_bar = nullptr;
    QWidget* m_layout = nullptr;
    engine::IconButton* m_refresh = nullptr;
    engine::IconButton* m_menu = nullptr;
    engine::Column* m_header = nullptr;
    CoachTabs* m_tabs = nullptr;
    engine::ProgressIndicator* m_progress = nullptr;
    CoachWarning* m_warning = nullptr;
    engine::Column* m_tabSlot = nullptr;
    QPointer<CoachRoomTab> m_tabContent;
    QString m_tabRoomId;
    QString m_shownHeader;
};

/// Pushes the page of `room` over the navigator of `context` and waits until it closes; the page
/// may close with a message for the cabinet to show.
Task<std::optional<QString>> showCoachRoom(QWidget* context, CoachApi api, CoachRoom room);

} // namespace veltram

#include "coach/coach_room_page.h"

#include "coach/coach_components.h"
#include "coach/coach_discussion.h"
#include "coach/coach_plan.h"
#include "coach/coach_reports.h"
#include "coach/coach_room_tabs.h"
#include "data/text.h"
#include "engine/ui/buttons.h"
#include "engine/ui/lifecycle.h"
#include "engine/ui/list_tile.h"
#include "engine/ui/menu_route.h"
#include "engine/ui/navigator.h"
#include "engine/ui/page_route.h"
#include "engine/ui/progress_indicator.h"
#include "engine/ui/route.h"
#include "engine/ui/text.h"
#include "scopes/privacy.h"
#include "widgets/page_layout.h"
#include "widgets/tool_page.h"

#include <QApplication>

namespace veltram {

using namespace engine;

namespace {

constexpr int maxContentWidth = 820;
constexpr auto leaveAction = "leave";
constexpr auto endedMessage = "Совместная работа завершена";
constexpr auto deniedMessage = "Этот кабинет больше недоступен";
constexpr auto movedOnMessage = "Данные обновились. Проверьте результат перед повторной отправкой";

QString headerLine(const CoachRoom& room) {
    const auto done = std::ranges::count_if(room.tasks, &CoachTask::done);
    return "План · " + QString::number(done) + " из " + QString::number(room.tasks.size())
           + "   /   Отчёты · " + QString::number(room.reports.size());
}

/// Pops what stands above `route` on its navigator and on every navigator around it.
void popAbove(Route* route) {
    for (Route* own = route; own && own->isActive();) {
        Navigator* navigator = own->navigator();
        while (navigator->topRoute() != own && navigator->canPop())
            navigator->pop();
        own = Route::of(navigator);
    }
}

} // namespace

CoachRoomPage::CoachRoomPage(CoachApi api, CoachRoom room, std::function<void(QString)> onClose)
    : m_api(std::move(api)), m_room(std::move(room)), m_onClose(std::move(onClose)), m_poll([this] {
          pollNow();
          m_poll.start(pollPeriod);
      }),
      m_composer(new CoachComposer) {
    setObjectName("coachRoom");
    m_composer->setParent(this);
    const QPointer self(this);
    m_refresh = new IconButton(Icons::refresh, "Обновить кабинет", [self] {
        if (self)
            spawn(self->refresh());
    });
    m_refresh->setObjectName("coachRoomRefresh");
    m_menu = new IconButton(Icons::moreHorizontal, "Настройки кабинета", [self] {
        if (self)
            self->openMenu();
    });
    m_menu->setObjectName("coachRoomMenu");
    opensMenu(m_menu);
    m_bar =
        new SensitiveAppBar({.leading = backButton(),
                             .title = m_room.role == CoachRole::coach ? "Спортсмен" : "Мой тренер",
                             .actions = {m_refresh, m_menu}});

    m_header = new Column;
    m_tabs = new CoachTabs({"План", "Отчёты", "Обсуждение"}, 0, [self](int index) {
        if (self)
            self->selectTab(Tab(index));
    });
    m_tabs->setObjectName("coachRoomTabs");
    m_progress = new LinearProgressIndicator;
    m_progress->setObjectName("coachRoomProgress");
    m_warning = new CoachWarning({}, [self] {
        if (self)
            spawn(self->refresh());
    });
    m_tabSlot = new Column;
    auto* body = new Column({m_header, m_tabs, m_progress, m_warning, m_tabSlot}, {.spacing = 16});
    m_layout = new PageLayout(body, maxContentWidth, Qt::AlignTop | Qt::AlignHCenter);
    add(m_bar);
    add(expanded(m_layout));

    m_api.backend().addListener(this, [this] { session(); });
    connect(&Lifecycle::instance(), &Lifecycle::stateChanged, this, [this] { lifecycleChanged(); });
    if (const auto state = Lifecycle::instance().state())
        m_foreground = *state == LifecycleState::resumed;
    m_poll.start(pollPeriod);
    buildTab();
    showState();
}

CoachRoomPage::~CoachRoomPage() {
    m_api.backend().removeListeners(this);
    m_poll.stop();
}

bool CoachRoomPage::valid() const {
    return !m_closing && m_api.valid();
}

const CoachReceipt* CoachRoomPage::receipt(const QString& action) const {
    const auto found = m_receipts.find(action);
    return found == m_receipts.end() ? nullptr : &found->second;
}

bool CoachRoomPage::onTop() const {
    const Route* route = Route::of(this);
    if (!route || !route->isCurrent())
        return false;
    // A dialog or menu on an outer navigator covers the page too.
    for (const Route* own = route; own && own->navigator();) {
        if (own->navigator()->topRoute() != own)
            return false;
        own = Route::of(own->navigator());
    }
    return true;
}

void CoachRoomPage::lifecycleChanged() {
    m_foreground = Lifecycle::instance().state() == LifecycleState::resumed;
    if (m_foreground)
        pollNow();
}

void CoachRoomPage::pollNow() {
    if (valid() && m_foreground && !m_busy && onTop())
        spawn(refresh(true));
}

void CoachRoomPage::session() {
    if (!m_api.valid()) {
        ++m_generation;
        showState();
    }
}

bool CoachRoomPage::denied(const std::exception_ptr& failure) {
    if (!coachRoomDenied(failure))
        return false;
    close(deniedMessage);
    return true;
}

void CoachRoomPage::close(const QString& message) {
    if (m_closing)
        return;
    m_closing = true;
    m_poll.stop();
    showState();
    Route* route = Route::of(this);
    if (!route || !route->isActive())
        return;
    popAbove(route);
    if (m_onClose)
        m_onClose(message);
    else
        route->close();
}

void CoachRoomPage::replaceRoom(CoachRoom room) {
    m_room = std::move(room);
    ++m_roomVersion;
    if (m_room.id != m_tabRoomId)
        buildTab();
    else if (m_tabContent)
        m_tabContent->setRoom(m_room);
}

Task<> CoachRoomPage::refresh(bool quiet) {
    if (!valid() || m_busy || !m_foreground || !onTop())
        co_return;
    const int generation = ++m_generation;
    if (!quiet) {
        m_busy = true;
        showState();
    }
    const CoachApi api = m_api;
    const QString id = m_room.id;
    const CoachRole role = m_room.role;
    std::exception_ptr failure;
    try {
        bool unchanged = false;
        if (quiet) {
            const CoachList list = co_await guarded(this, api.list());
            if (!valid() || generation != m_generation || !onTop())
                co_return;
            const auto entry = std::ranges::find(list.links, id, &CoachLink::id);
            if (entry == list.links.end()) {
                close(endedMessage);
                co_return;
            }
            unchanged = entry->revision == m_room.revision;
            if (unchanged)
                m_error.reset();
        }
        if (!unchanged) {
            CoachRoom room = co_await guarded(this, api.open(id, role));
            if (valid() && generation == m_generation && (!quiet || onTop())) {
                replaceRoom(std::move(room));
                m_error.reset();
            }
        }
    } catch (const Error&) {
        failure = std::current_exception();
    }
    if (!valid() || generation != m_generation)
        co_return;
    if (failure) {
        if (denied(failure))
            co_return;
        m_error = coachFailureText(failure);
    }
    if (!quiet)
        m_busy = false;
    showState();
}

Task<bool> CoachRoomPage::send(QString action, Json payload) {
    if (!valid() || m_busy)
        co_return false;
    if (!payload.is_object())
        payload = Json::object();
    std::optional<CoachReceipt> receipt;
    if (const auto kept = m_receipts.find(action); kept != m_receipts.end()) {
        if (kept->second.sameRequest(payload))
            receipt = kept->second;
        m_receipts.erase(kept);
    }
    if (!receipt)
        receipt.emplace(m_room, action, payload);
    // The change came with a later room although its own answer was lost.
    if (receipt->observed(m_room))
        co_return true;

    ++m_generation;
    m_busy = true;
    showState();
    const QPointer self(this);
    const CoachApi api = m_api;
    const CoachRoom shown = m_room;
    std::exception_ptr failure;
    try {
        if (action == QLatin1String(leaveAction)) {
            co_await api.leave(shown);
            if (self && valid())
                close(endedMessage);
            co_return true;
        }
        CoachRoom changed = co_await api.update(shown, action, payload);
        if (!self || !valid())
            co_return false;
        replaceRoom(std::move(changed));
        m_error.reset();
        m_busy = false;
        showState();
        co_return true;
    } catch (const Error&) {
        failure = std::current_exception();
    }
    if (!self || !valid() || denied(failure))
        co_return false;
    QString notice = coachFailureText(failure);
    if (coachOutcomeUnknown(failure)) {
        m_receipts.insert_or_assign(action, *receipt);
        std::optional<CoachRoom> reread;
        std::exception_ptr again;
        try {
            reread = co_await api.open(shown.id, shown.role);
        } catch (const Error&) {
            again = std::current_exception();
        }
        if (!self || !valid())
            co_return false;
        if (reread) {
            if (reread->revision != m_room.revision)
                notice = movedOnMessage;
            replaceRoom(std::move(*reread));
            m_error.reset();
            if (receipt->observed(m_room)) {
                m_receipts.erase(action);
                m_busy = false;
                showState();
                co_return true;
            }
        } else {
            if (denied(again))
                co_return false;
            m_error = coachFailureText(again);
        }
    }
    coachNotice(this, notice);
    m_busy = false;
    showState();
    co_return false;
}

Task<> CoachRoomPage::post() {
    const QString text = trim(m_composer->text());
    if (text.isEmpty())
        co_return;
    if (QWidget* focused = QApplication::focusWidget())
        focused->clearFocus();
    Json payload = {{"text", text}};
    const bool sent = co_await guarded(this, send("comment", std::move(payload)));
    if (sent && valid() && trim(m_composer->text()) == text)
        m_composer->setText({});
}

Task<> CoachRoomPage::leave() {
    if (!valid() || m_busy)
        co_return;
    const int remembered = m_roomVersion;
    const bool agreed = co_await guarded(this, confirmEndingWork(this, m_room.name));
    if (!agreed || !valid() || m_roomVersion != remembered)
        co_return;
    co_await send(leaveAction, Json::object());
}

void CoachRoomPage::openMenu() {
    if (!valid() || m_busy)
        return;
    const TypedRoute<int> menu = showMenu<int>(m_menu, [](const TypedRoute<int>& route) {
        auto* entries = new Column({}, {.padding = insets(0, 8)});
        auto* leave = new ListTile({.title = "Завершить работу", .onTap = route.closing(0)});
        leave->setObjectName("coachLeave");
        entries->add(leave);
        return entries;
    });
    spawn([](TypedRoute<int> chosen, QPointer<CoachRoomPage> page) -> Task<> {
        const std::optional<int> entry = co_await guarded(page, chosen.result());
        if (entry == 0)
            co_await page->leave();
    }(menu, QPointer(this)));
}

void CoachRoomPage::selectTab(Tab tab) {
    if (m_busy || !valid()) {
        m_tabs->setSelectedIndex(int(m_tab));
        return;
    }
    if (tab == m_tab)
        return;
    m_tab = tab;
    buildTab();
    showState();
}

void CoachRoomPage::buildTab() {
    m_tabSlot->clear();
    m_tabRoomId = m_room.id;
    const QPointer self(this);
    CoachRoomTab* content = nullptr;
    const CoachSend send = [self](QString action, Json payload) -> Task<bool> {
        if (!self)
            co_return false;
        co_return co_await self->send(std::move(action), std::move(payload));
    };
    switch (m_tab) {
    case Tab::plan:
        content = new CoachPlan(m_room, m_api, send, m_busy);
        break;
    case Tab::reports:
        content = new CoachReports(m_room, send, m_busy);
        break;
    case Tab::discussion:
        content = new CoachDiscussion(
            m_room, m_composer,
            [self] {
                if (self)
                    spawn(self->post());
            },
            m_busy);
        break;
    }
    m_tabContent = content;
    m_tabSlot->add(content);
}

void CoachRoomPage::showState() {
    const bool shown = valid();
    m_bar->setVisible(shown);
    m_layout->setVisible(shown);
    if (!shown)
        return;
    m_refresh->setEnabled(!m_busy);
    m_menu->setEnabled(!m_busy);
    const QString header = m_room.name + '\n' + headerLine(m_room);
    if (header != m_shownHeader) {
        m_shownHeader = header;
        m_header->clear();
        auto* line = new Text(headerLine(m_room), textTheme().bodyMedium);
        line->setObjectName("coachRoomCounts");
        auto* name = new Text(m_room.name, textTheme().headlineSmall);
        name->setObjectName("coachRoomName");
        m_header->add(new Row({new CoachAvatar(m_room.name, m_room.role == CoachRole::coach),
                               expanded(new Column({name, line}, {.spacing = 4}))},
                              {.spacing = 14}));
    }
    m_tabs->setSelectedIndex(int(m_tab));
    m_progress->setVisible(m_busy);
    m_warning->setVisible(m_error.has_value());
    if (m_error)
        m_warning->setMessage(*m_error);
    if (m_tabContent)
        m_tabContent->setBusy(m_busy);
}

Task<std::optional<QString>> showCoachRoom(QWidget* context, CoachApi api, CoachRoom room) {
    Navigator* navigator = Navigator::of(context);
    if (!navigator)
        co_return std::nullopt;
    const TypedRoute<QString> route = navigator->push<QString>(
        [api, room](const TypedRoute<QString>& handle) -> QWidget* {
            return new CoachRoomPage(
                api, room, [handle](QString message) { handle.close(std::move(message)); });
        },
        [](WidgetBuilder content) {
            return std::make_unique<PageRoute>(std::move(content), "/coach/room");
        });
    co_return co_await route.result();
}

} // namespace veltram

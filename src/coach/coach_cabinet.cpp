#include "coach/coach_cabinet.h"

#include "coach/coach_components.h"
#include "coach/coach_invitations.h"
#include "coach/coach_room_page.h"
#include "coach/coach_rules.h"
#include "engine/ui/buttons.h"
#include "engine/ui/focus_handover.h"
#include "engine/ui/frame_scheduler.h"
#include "engine/ui/lifecycle.h"
#include "engine/ui/navigator.h"
#include "engine/ui/progress_indicator.h"
#include "engine/ui/route.h"
#include "engine/ui/text.h"
#include "scopes/privacy.h"
#include "widgets/page_layout.h"

#include <QApplication>

#include <algorithm>

namespace veltram {

using namespace engine;

namespace {

constexpr int maxContentWidth = 820;

bool fails(const std::exception_ptr& failure, std::initializer_list<int> statuses) {
    try {
        std::rethrow_exception(failure);
    } catch (const ApiException& api) {
        return std::ranges::find(statuses, api.statusCode()) != statuses.end();
    } catch (const Error&) {
        return false;
    }
}

QList<CoachLink> athletesOf(const CoachList& list) {
    QList<CoachLink> athletes;
    for (const CoachLink& link : list.links) {
        if (link.role == CoachRole::coach)
            athletes.append(link);
    }
    return athletes;
}

std::optional<CoachLink> coachOf(const CoachList& list) {
    for (const CoachLink& link : list.links) {
        if (link.role == CoachRole::athlete)
            return link;
    }
    return std::nullopt;
}

QString coachKey(const std::optional<CoachLink>& coach) {
    if (!coach)
        return {};
    return coach->id + '\n' + coach->name + '\n' + QString::number(coach->tasks) + '\n'
           + QString::number(coach->done) + '\n' + QString::number(coach->late);
}

} // namespace

CoachCabinet::CoachCabinet(CoachApi api)
    : m_api(std::move(api)), m_poll([this] {
          pollNow();
          schedulePoll();
      }) {
    setObjectName("coachCabinet");
    const QPointer self(this);
    m_refresh = new IconButton(Icons::refresh, "Обновить список", [self] {
        if (self)
            spawn(self->load());
    });
    m_refresh->setObjectName("coachRefresh");
    auto* back = new IconButton(Icons::arrowBack, "Назад", [self] {
        if (Navigator* navigator = self ? Navigator::of(self) : nullptr)
            navigator->maybePop();
    });
    back->setObjectName("coachBack");

    m_signedOut = new Text("Войдите в свой аккаунт ещё раз");
    m_progress = new LinearProgressIndicator;
    m_warning = new CoachWarning({}, [self] {
        if (self)
            spawn(self->load());
    });
    m_tabs = new CoachTabs({"Мои спортсмены", "Мой тренер"}, 0, [self](int index) {
        if (self)
            self->selectTab(index);
    });
    m_tabs->setObjectName("coachTabs");

    m_invitationSlot = new Column;
    m_heading = new PageHeading("Спортсмены", {}, inviteButton());
    m_roster = new CoachRoster(
        {},
        [self](const CoachLink& entry) {
            if (self)
                spawn(self->open(entry));
        },
        [self](const CoachLink& entry) {
            if (self)
                spawn(self->leave(entry));
        });
    m_firstAthlete = new SurfaceCard(new Column(
        {new Row({new StatusBadge("Для тренера", Icons::personAdd)}),
         new Text("Добавьте первого спортсмена", textTheme().titleLarge),
         new Text("Отправьте личный код. После подтверждения вы сможете составить план занятий, "
                  "отслеживать выполнение и обсуждать отчёты за неделю."),
         new Row({inviteButton()}),
         new Text("Код действует сутки и подходит для одного человека. Доступ к дневникам "
                  "остаётся у спортсмена.",
                  textTheme().bodySmall)},
        {.spacing = 12}));
    m_firstAthlete->setObjectName("firstAthlete");
    m_athletesTab =
        new Column({m_invitationSlot, m_heading, m_roster, m_firstAthlete}, {.spacing = 16});

    m_join = new CoachJoin(m_api, [self](CoachRoom room) {
        if (self)
            spawn(self->enter(std::move(room)));
    });
    m_coachSlot = new Column;
    m_coachTab = new Column({m_join, m_coachSlot}, {.spacing = 16});

    auto* body = new Column({m_signedOut, m_progress, m_warning, m_tabs, m_athletesTab, m_coachTab},
                            {.spacing = 16});
    add(new SensitiveAppBar({.leading = back, .title = "Кабинет тренера", .actions = {m_refresh}}));
    add(expanded(new PageLayout(body, maxContentWidth, Qt::AlignTop | Qt::AlignHCenter)));

    m_api.backend().addListener(this, [this] { session(); });
    connect(&Lifecycle::instance(), &Lifecycle::stateChanged, this, [this] { lifecycleChanged(); });
    if (const auto state = Lifecycle::instance().state())
        m_foreground = *state == LifecycleState::resumed;
    schedulePoll();
    showState();
    spawn(load());
}

CoachCabinet::~CoachCabinet() {
    m_api.backend().removeListeners(this);
}

bool CoachCabinet::valid() const {
    return m_api.valid();
}

bool CoachCabinet::onTop() const {
    const Route* route = Route::of(this);
    return route && route->isCurrent();
}

void CoachCabinet::schedulePoll() {
    m_poll.start(pollPeriod);
}

void CoachCabinet::lifecycleChanged() {
    const auto state = Lifecycle::instance().state();
    m_foreground = state == LifecycleState::resumed;
    if (m_foreground)
        pollNow();
}

void CoachCabinet::pollNow() {
    if (valid() && m_foreground && !m_busy && onTop())
        spawn(load(true));
}

Task<> CoachCabinet::load(bool quiet) {
    if (!valid() || m_busy)
        co_return;
    const int generation = ++m_generation;
    if (!quiet) {
        m_busy = true;
        showState();
    }
    const CoachApi api = m_api;
    std::optional<CoachList> loaded;
    std::exception_ptr failure;
    try {
        loaded = co_await guarded(this, api.list());
    } catch (const Error&) {
        failure = std::current_exception();
    }
    if (!valid() || generation != m_generation)
        co_return;
    if (loaded) {
        const bool onlyAthlete = !loaded->links.isEmpty() && !loaded->invite
                                 && std::ranges::all_of(loaded->links, [](const CoachLink& link) {
                                        return link.role == CoachRole::athlete;
                                    });
        if (!m_list && onlyAthlete)
            m_tab = 1;
        m_list = std::move(loaded);
        m_error.reset();
    } else {
        if (fails(failure, {401, 403, 404}))
            m_list.reset();
        m_error = fails(failure, {404, 405})
                      ? QString("Сервер пока не поддерживает кабинет тренера. Попробуйте позже")
                      : coachFailureText(failure);
    }
    if (!quiet)
        m_busy = false;
    showState();
}

Task<> CoachCabinet::invite(std::optional<CoachInvitation> cancel) {
    if (!valid() || m_busy)
        co_return;
    if (cancel) {
        const bool agreed = co_await guarded(
            this, coachConfirm(this, "Отозвать", "По этому коду больше нельзя будет подключиться.",
                               "Отозвать приглашение?"));
        if (!agreed || !valid() || m_busy || !m_list || m_list->invite != cancel)
            co_return;
    }
    const QWidget* focused = QApplication::focusWidget();
    const bool fromButton = std::ranges::any_of(
        m_inviteButtons, [focused](const QPointer<QWidget>& button) { return button == focused; });
    ++m_generation;
    m_busy = true;
    showState();
    const CoachApi api = m_api;
    std::optional<CoachInvitation> created;
    std::exception_ptr failure;
    try {
        if (cancel)
            co_await guarded(this, api.cancel(*cancel));
        else
            created = co_await guarded(this, api.invite());
    } catch (const Error&) {
        failure = std::current_exception();
    }
    if (!valid())
        co_return;
    if (!failure) {
        if (m_list)
            m_list->invite = created;
        else
            m_list = CoachList{.invite = created};
        m_error.reset();
    } else {
        coachNotice(this, coachFailureText(failure));
        m_error = "Обновите список, чтобы проверить приглашение";
    }
    m_busy = false;
    showState();
    // The button gives way to the invitation it made: the keyboard goes on to the card with
    // the code, not to whatever Qt passed it to as the button went.
    if (fromButton && created) {
        const QWidgetList stops = focusStops(m_invitationSlot);
        if (!stops.isEmpty())
            stops.first()->setFocus(Qt::OtherFocusReason);
    }
}

Task<> CoachCabinet::open(CoachLink entry) {
    if (!valid() || m_busy)
        co_return;
    ++m_generation;
    m_busy = true;
    showState();
    const CoachApi api = m_api;
    std::exception_ptr failure;
    try {
        CoachRoom room = co_await guarded(this, api.open(entry.id, entry.role));
        if (!valid())
            co_return;
        m_busy = false;
        co_await guarded(this, enter(std::move(room)));
    } catch (const Error&) {
        failure = std::current_exception();
    }
    if (!failure || !valid())
        co_return;
    m_busy = false;
    showState();
    coachNotice(this, coachFailureText(failure));
    spawn(load(true));
}

Task<> CoachCabinet::leave(CoachLink entry) {
    if (!valid() || m_busy)
        co_return;
    const bool agreed = co_await guarded(this, confirmEndingWork(this, entry.name));
    if (!agreed || !valid() || m_busy || !m_list)
        co_return;
    // A quiet refresh meanwhile may have moved the room on, or taken it away.
    const auto current = std::ranges::find_if(m_list->links, [&](const CoachLink& link) {
        return link.id == entry.id && link.role == entry.role;
    });
    if (current == m_list->links.end())
        co_return;
    const CoachLink shown = *current;
    ++m_generation;
    m_busy = true;
    showState();
    const CoachApi api = m_api;
    std::exception_ptr failure;
    try {
        // The list's revision is the room's: nothing of the room needs reading.
        const CoachRoom room{
            .id = shown.id, .role = shown.role, .name = shown.name, .revision = shown.revision};
        co_await guarded(this, api.leave(room));
    } catch (const Error&) {
        failure = std::current_exception();
    }
    if (!valid())
        co_return;
    m_busy = false;
    if (failure)
        coachNotice(this, coachFailureText(failure));
    co_await load();
}

Task<> CoachCabinet::enter(CoachRoom room) {
    if (!valid())
        co_return;
    ++m_generation;
    m_busy = false;
    showState();
    const std::optional<QString> message =
        co_await guarded(this, showCoachRoom(this, m_api, std::move(room)));
    if (!valid())
        co_return;
    if (message)
        coachNotice(this, *message);
    co_await load();
}

void CoachCabinet::session() {
    if (valid())
        return;
    m_list.reset();
    ++m_generation;
    showState();
    afterNextFrame(this, [this] { closeAll(); });
}

/// Closes the pages above the cabinet, and then the cabinet unless it is the first page.
void CoachCabinet::closeAll() {
    Route* route = Route::of(this);
    Navigator* navigator = Navigator::of(this);
    if (!route || !route->isActive() || !navigator)
        return;
    while (navigator->topRoute() != route && navigator->canPop())
        navigator->pop();
    if (navigator->topRoute() == route && !route->isFirst())
        navigator->pop();
}

void CoachCabinet::selectTab(int index) {
    if (m_busy) {
        m_tabs->setSelectedIndex(m_tab);
        return;
    }
    m_tab = index;
    showState();
}

QWidget* CoachCabinet::inviteButton() {
    const QPointer self(this);
    auto* button = new FilledButton(Icons::personAdd, "Пригласить спортсмена", [self] {
        if (self)
            spawn(self->invite(std::nullopt));
    });
    button->setObjectName("createCoachInvite");
    m_inviteButtons.emplace_back(button);
    return button;
}

QWidget* CoachCabinet::coachCard(const CoachLink& coach) {
    const QPointer self(this);
    const CoachLink entry = coach;
    auto* open = new FilledButton(Icons::arrowForward, "Открыть кабинет", [self, entry] {
        if (self)
            spawn(self->open(entry));
    });
    open->setObjectName("openCoachRoom");
    open->setEnabled(!m_busy);
    auto* leave = new TextButton("Завершить работу", [self, entry] {
        if (self)
            spawn(self->leave(entry));
    });
    leave->setObjectName("leaveCoach");
    leave->setEnabled(!m_busy);
    auto* progress = new Text(coach.tasks < 1 ? QString("Тренер пока не добавил заданий")
                                              : "Выполнено " + QString::number(coach.done) + " из "
                                                    + QString::number(coach.tasks) + " заданий");
    progress->setObjectName("coachProgress");
    Text* late = nullptr;
    if (coach.late >= 1) {
        late = new Text("Просрочено · " + QString::number(coach.late),
                        textTheme().bodyMedium.withColor(colorScheme().primary));
        late->setObjectName("coachLate");
    }
    auto* card = new SurfaceCard(new Column(
        {new Row({new CoachAvatar(coach.name, false),
                  expanded(new Text(coach.name, textTheme().titleLarge))},
                 {.spacing = 12}),
         progress, late,
         new Text("Отправляйте тренеру только те показатели, которыми хотите поделиться. Перед "
                  "отправкой вы увидите весь отчёт."),
         new Row({open, leave}, {.spacing = 8})},
        {.spacing = 12}));
    card->setObjectName("coachCard");
    return card;
}

void CoachCabinet::showState() {
    const bool isValid = valid();
    m_refresh->setEnabled(!m_busy);
    m_signedOut->setVisible(!isValid);
    m_progress->setVisible(isValid && m_busy);
    m_warning->setVisible(isValid && m_error.has_value());
    if (m_error)
        m_warning->setMessage(*m_error);
    const bool known = isValid && m_list.has_value();
    m_tabs->setVisible(known);
    m_tabs->setSelectedIndex(m_tab);
    m_athletesTab->setVisible(known && m_tab == 0);
    m_coachTab->setVisible(known && m_tab == 1);
    for (const QPointer<QWidget>& button : m_inviteButtons) {
        if (button)
            button->setEnabled(!m_busy);
    }
    if (!known)
        return;

    const QList<CoachLink> athletes = athletesOf(*m_list);
    if (m_list->invite != m_shownInvitation) {
        m_invitationSlot->clear();
        m_shownInvitation = m_list->invite;
        if (m_list->invite) {
            const QPointer self(this);
            const CoachInvitation invitation = *m_list->invite;
            m_invitationSlot->add(new InvitationCard(
                invitation,
                [self, invitation] {
                    if (self)
                        spawn(self->invite(invitation));
                },
                m_busy));
        }
    }
    if (auto* card = m_invitationSlot->findChild<InvitationCard*>())
        card->setBusy(m_busy);
    m_invitationSlot->setVisible(m_list->invite.has_value());
    m_heading->setVisible(!m_list->invite && !athletes.isEmpty());
    m_roster->setLinks(athletes);
    m_roster->setVisible(!athletes.isEmpty());
    m_firstAthlete->setVisible(athletes.isEmpty() && !m_list->invite);

    const std::optional<CoachLink> coach = coachOf(*m_list);
    m_join->setVisible(!coach);
    const QString key = coachKey(coach) + (m_busy ? "\nbusy" : "");
    if (key != m_shownCoach) {
        m_shownCoach = key;
        m_coachSlot->clear();
        if (coach)
            m_coachSlot->add(coachCard(*coach));
    }
    m_coachSlot->setVisible(coach.has_value());
}

} // namespace veltram

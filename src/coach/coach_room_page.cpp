#include "coach/coach_room_page.h"

#include "coach/coach_components.h"
#include "engine/ui/navigator.h"
#include "engine/ui/page_route.h"
#include "engine/ui/text.h"
#include "widgets/page_layout.h"
#include "widgets/tool_page.h"

#include <QPointer>

namespace veltram {

using namespace engine;

namespace {

constexpr int maxContentWidth = 820;

QString countLine(const QString& label, qsizetype count) {
    return label + " · " + QString::number(count);
}

} // namespace

CoachRoomPage::CoachRoomPage(CoachApi api, CoachRoom room)
    : m_api(std::move(api)), m_room(std::move(room)) {
    setObjectName("coachRoom");
    const bool coach = m_room.role == CoachRole::coach;
    const auto done = std::ranges::count_if(m_room.tasks, &CoachTask::done);
    auto* summary = new SurfaceCard(new Column(
        {new Row({new CoachAvatar(m_room.name, coach),
                  expanded(new Column(
                      {new Text(m_room.name, textTheme().titleLarge),
                       new Text(coach ? "Ваш спортсмен" : "Ваш тренер", textTheme().bodySmall)},
                      {.spacing = 2}))},
                 {.spacing = 12}),
         new Text(m_room.tasks.isEmpty()
                      ? QString(coach ? "План пока пуст" : "Тренер пока не добавил заданий")
                      : "Выполнено " + QString::number(done) + " из "
                            + QString::number(m_room.tasks.size()) + " заданий"),
         new Text(countLine("Отчёты", m_room.reports.size())),
         new Text(countLine("Сообщения", m_room.comments.size()))},
        {.spacing = 10}));
    summary->setObjectName("coachRoomSummary");
    auto* body = new Column({summary}, {.spacing = 16});
    add(expanded(
        new SensitivePage("Кабинет · " + m_room.name,
                          new PageLayout(body, maxContentWidth, Qt::AlignTop | Qt::AlignHCenter))));
}

Task<std::optional<QString>> showCoachRoom(QWidget* context, CoachApi api, CoachRoom room) {
    Navigator* navigator = Navigator::of(context);
    if (!navigator)
        co_return std::nullopt;
    Route& route = navigator->push(std::make_unique<PageRoute>(
        [api, room](QWidget*) -> QWidget* { return new CoachRoomPage(api, room); }, "/coach/room"));
    co_await route.closed();
    co_return std::nullopt;
}

} // namespace veltram

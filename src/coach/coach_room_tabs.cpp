#include "coach/coach_room_tabs.h"

#include "coach/coach_components.h"
#include "engine/ui/text.h"
#include "widgets/page_layout.h"

namespace veltram {

using namespace engine;

namespace {

QString planSummary(const CoachRoom& room) {
    if (room.tasks.isEmpty())
        return room.role == CoachRole::coach ? "В плане пока нет заданий."
                                             : "Тренер пока не добавил заданий.";
    const auto done = std::ranges::count_if(room.tasks, &CoachTask::done);
    return "Выполнено " + QString::number(done) + " из " + QString::number(room.tasks.size())
           + " заданий.";
}

QString reportsSummary(const CoachRoom& room) {
    if (room.reports.isEmpty())
        return "Отчётов пока нет.";
    QDate last;
    for (const CoachReport& report : room.reports)
        last = std::max(last, report.end);
    return "Отчётов: " + QString::number(room.reports.size()) + ", последний по "
           + shortCoachDate(last) + ".";
}

QWidget* comingCard(const QString& title, const QString& coming, Text* summary) {
    auto* note = new Text(coming, textTheme().bodyMedium.withColor(colorScheme().onSurfaceVariant));
    return new SurfaceCard(
        new Column({new Text(title, textTheme().titleMedium), summary, note}, {.spacing = 8}));
}

} // namespace

CoachPlan::CoachPlan(const CoachRoom& room, CoachApi api, CoachSend send, bool)
    : m_api(std::move(api)), m_send(std::move(send)), m_summary(new Text(planSummary(room))) {
    setObjectName("coachPlan");
    m_summary->setObjectName("coachPlanSummary");
    add(comingCard("План",
                   room.role == CoachRole::coach
                       ? "Задания по дням с упражнениями и подходами появятся здесь в следующем "
                         "обновлении приложения."
                       : "Задания тренера по дням, их выполнение и запуск тренировки из задания "
                         "появятся здесь в следующем обновлении приложения.",
                   m_summary));
}

void CoachPlan::setRoom(const CoachRoom& room) {
    m_summary->setText(planSummary(room));
}

void CoachPlan::setBusy(bool) {}

CoachReports::CoachReports(const CoachRoom& room, CoachSend send, bool)
    : m_send(std::move(send)), m_summary(new Text(reportsSummary(room))) {
    setObjectName("coachReports");
    m_summary->setObjectName("coachReportsSummary");
    add(comingCard("Отчёты",
                   "Недельные отчёты спортсмена со сравнением за четыре недели появятся здесь в "
                   "следующем обновлении приложения.",
                   m_summary));
}

void CoachReports::setRoom(const CoachRoom& room) {
    m_summary->setText(reportsSummary(room));
}

void CoachReports::setBusy(bool) {}

} // namespace veltram

#pragma once

#include "coach/coach_journal_binding.h"
#include "coach/coach_report_source.h"
#include "coach/coach_room_tabs.h"

#include <QPointer>

#include <optional>

namespace veltram {

class CoachReportComposer;

/// The room's weekly reports: one week at a time with its summary and a four-week comparison of
/// one figure; the athlete prepares, sends, replaces and deletes them through the page's send.
class CoachReports : public CoachRoomTab {
    Q_OBJECT

public:
    static constexpr qsizetype reportLimit = 104;

    CoachReports(const CoachRoom& room, CoachSend send, bool busy);

    void setRoom(const CoachRoom& room) override;
    void setBusy(bool busy) override;

    /// The composer replaces the tab; only the athlete's.
    void compose();

private:
    void rebuild();
    QWidget* reportCard(const CoachReport& report);
    QWidget* dynamics(const QList<CoachReport>& reports, const CoachReport& selected);
    Task<> remove(CoachReport report);
    Task<> chooseWeek(QList<CoachReport> reports);
    Task<> chooseMetric(QList<ReportMetric> metrics, ReportMetric shown);
    void closeComposer(std::optional<QDate> sent);

    CoachRoom m_room;
    CoachSend m_send;
    bool m_busy;
    bool m_composing = false;
    std::optional<QString> m_week;
    std::optional<ReportMetric> m_metric;
    QPointer<CoachReportComposer> m_composer;
};

/// The summary of one report: training tiles, the week's last measurements and the mean intake.
QWidget* coachReportSummary(const CoachReport& report);

} // namespace veltram

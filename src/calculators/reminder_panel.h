#pragma once

// The card at the foot of the elimination screen: the start of the scheme, and its reminder
// schedules saved, switched off, listed and shared.

#include "calculators/reminder_service.h"
#include "widgets/page_layout.h"

#include <QDateTime>

#include <functional>
#include <memory>

namespace veltram {

namespace engine {
class Column;
}

struct ReminderPanelOptions {
    std::shared_ptr<ReminderService> service;
    /// The beginning of week 1 at the clock time of the first administration.
    QDateTime start;
    /// A new start chosen here; the owner stores it and hands it back with `setStart`.
    std::function<void(QDateTime)> onStartChanged;
    /// The plans of the current rows; an ArgumentError carries a sentence for the user.
    std::function<QList<ReminderPlan>()> buildPlans;
};

/// Keeps no start of its own: it shows the one it was last given. Saved schedules change only on
/// "Сохранить напоминания" and "Отключить напоминания".
class ReminderPanel : public SurfaceCard {
    Q_OBJECT

public:
    explicit ReminderPanel(ReminderPanelOptions options);

    void setStart(QDateTime start);

    /// "05.03.2025".
    static QString dateLabel(const QDateTime& at);
    /// "05.03.2025 07:05 · " and the body.
    static QString eventLabel(const ReminderOccurrence& event);

private:
    ReminderPanel(ReminderPanelOptions options, engine::Column* content);

    void build();
    Task<> load();
    Task<> save(bool cancel);
    Task<> setDamagedAside();
    Task<> pickDate();
    void shareSaved();
    void changeStart(QDateTime start);

    ReminderPanelOptions m_options;
    engine::Column* m_content;
    QString m_status;
    bool m_failed = false;
    /// The saved file cannot be read: it can be set aside.
    bool m_damaged = false;
};

} // namespace veltram

#pragma once

#include "backend/app_backend.h"
#include "workspace/personal_workspace.h"

#include <QDateTime>
#include <QLocale>

namespace veltram {

enum class SyncPhase { off, checking, pending, current, conflict, failed };

/// The heading of a phase, as the profile's card and the sync page show it.
inline QString syncPhaseTitle(SyncPhase phase) {
    switch (phase) {
    case SyncPhase::off:
        return QStringLiteral("Записи на всех устройствах");
    case SyncPhase::checking:
        return QStringLiteral("Сверяем записи…");
    case SyncPhase::pending:
        return QStringLiteral("Изменения ждут отправки");
    case SyncPhase::current:
        return QStringLiteral("Данные обновлены");
    case SyncPhase::conflict:
        return QStringLiteral("Выберите версию записи");
    case SyncPhase::failed:
        break;
    }
    return QStringLiteral("Не удалось обновить данные");
}

/// The time of an agreement as the sync screens show it: weekday, day and month, and the time.
inline QString syncDateLabel(const QDateTime& at) {
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    return russian.toString(at.date(), QStringLiteral("ddd, d MMMM")) + QStringLiteral(" · ")
           + at.time().toString(QStringLiteral("HH:mm"));
}

/// What screens see of personal sync. It notifies whenever any of it changes.
class SyncStatus : public engine::ChangeNotifier {
public:
    virtual SyncPhase phase() const = 0;
    /// Why the last run failed, in phase `failed`.
    virtual std::optional<QString> message() const = 0;
    /// Sync is switched on for this account on this device.
    virtual bool enabled() const = 0;
    /// The athlete sections take part.
    virtual bool athleteEnabled() const = 0;
    /// The account that the state belongs to.
    virtual std::optional<QString> accountId() const = 0;
    /// The account is known and confirmed.
    virtual bool available() const = 0;
    /// The moment of the last agreement with the cloud, in local time.
    virtual std::optional<QDateTime> syncedAt() const = 0;

    virtual AppBackend& backend() const = 0;
    virtual PersonalWorkspace& workspace() const = 0;
};

} // namespace veltram

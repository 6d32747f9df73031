#pragma once

#include "engine/runtime/task.h"
#include "widgets/page_layout.h"

namespace veltram {

/// The address of the application's download page, where each reader picks the build for their
/// own device.
QString appDownloadAddress();

/// A card of the profile that copies the download page's address and, where the system has a
/// share sheet, hands an invitation to it.
class AppInviteCard : public SurfaceCard {
    Q_OBJECT

public:
    AppInviteCard();

private:
    static QWidget* buildContent(AppInviteCard* card);
    Task<> copy();
    Task<> share(QWidget* button);
    /// Replaces the snack bar on screen instead of queueing behind it.
    void showStatus(const QString& text);
};

} // namespace veltram

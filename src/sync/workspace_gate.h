#pragma once

#include "engine/ui/single_child.h"
#include "workspace/sync_status.h"

namespace veltram {

/// Stands between the user and the application until the workspace is settled: while it is locked
/// it shows a page to try again, while a signed-in account has to choose whose journals these are
/// it shows the choice, and otherwise the application it guards.
class WorkspaceGate : public engine::SingleChild {
    Q_OBJECT

public:
    explicit WorkspaceGate(SyncStatus& sync, QWidget* parent = nullptr);

    /// The application it guards.
    void setChild(QWidget* child);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    enum class Showing { application, locked, choice };

    void refresh();

    SyncStatus& m_sync;
    Showing m_showing = Showing::application;
    /// The account generation of the choice page.
    int m_generation = -1;
    QPointer<QWidget> m_page;
    /// The control of the application that had the keyboard when a page came in front.
    QPointer<QWidget> m_returnFocus;
};

} // namespace veltram

#pragma once

#include "backend/app_backend.h"
#include "engine/ui/flex.h"
#include "programs/training_offline_pack.h"

namespace veltram {

namespace engine {
class Button;
class LinearProgressIndicator;
class Text;
} // namespace engine

/// The page "Без интернета": what works without a network, the state of the saved copy of the
/// program catalogue, its refresh and the programs that can be opened without a network.
class OfflineScreen : public engine::Column {
    Q_OBJECT

public:
    explicit OfflineScreen(AppBackend& backend = AppBackend::instance());

private:
    /// Reads the state of the copy; with `refresh`, downloads the catalogue first.
    Task<> run(bool refresh);
    void showState();

    AppBackend& m_backend;
    OfflinePack m_pack;
    bool m_busy = false;
    QString m_status = "Проверяем сохранённые планы…";
    std::optional<QString> m_error;

    engine::Text* m_statusLine;
    engine::Button* m_refresh;
    engine::LinearProgressIndicator* m_progress;
    engine::Text* m_errorLine;
};

} // namespace veltram

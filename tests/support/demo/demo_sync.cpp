// The demonstration's personal sync: the revisions of each account, kept in the state folder.

#include "tests/support/demo/demo_service.h"

namespace veltram::test {

void DemoService::personalSync(const ServiceCall& call, const Json& body) {
    const auto session = sessionOf(call);
    if (!session) {
        call.respond(401, "application/json", encodeJsonUtf8(Json{{"error", "Войдите в аккаунт"}}));
        return;
    }
    const qint64 before = m_sync.revision(m_accounts.at(*session).id);
    m_sync.serve(call, m_accounts.at(*session).id, body);
    if (m_sync.revision(m_accounts.at(*session).id) != before)
        saveSyncState();
}

void DemoService::loadSyncState() {
    readDemoState(m_options.stateFolder, syncStateFile, "записи синхронизации",
                  [this](const Json& state) { m_sync.restore(state); });
}

void DemoService::saveSyncState() const {
    writeDemoState(m_options.stateFolder, syncStateFile, "записи синхронизации", m_sync.state());
}

} // namespace veltram::test

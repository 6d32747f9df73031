// The demonstration's personal sync: the revisions of each account, kept in the state folder.

#include "tests/support/demo/demo_service.h"

#include "engine/runtime/errors.h"

#include <QFile>
#include <QSaveFile>

#include <cstdio>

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

/// Revisions that cannot be read are set aside like the accounts, and the service starts without.
void DemoService::loadSyncState() {
    if (m_options.stateFolder.isEmpty())
        return;
    const QString name = QDir(m_options.stateFolder).filePath(syncStateFile);
    QFile file(name);
    if (!file.exists())
        return;
    try {
        if (!file.open(QFile::ReadOnly))
            throw engine::FormatError("Файл не открывается");
        m_sync.restore(decodeJson(file.readAll()));
    } catch (const engine::Error& failure) {
        file.close();
        const QString aside = name + ".damaged";
        QFile::remove(aside);
        QFile::rename(name, aside);
        std::fprintf(stderr,
                     "Не удалось прочитать записи синхронизации демонстрации (%s): файл отложен "
                     "как %s.\n",
                     qPrintable(failure.message()), qPrintable(aside));
    }
}

void DemoService::saveSyncState() const {
    if (m_options.stateFolder.isEmpty())
        return;
    QDir().mkpath(m_options.stateFolder);
    QSaveFile file(QDir(m_options.stateFolder).filePath(syncStateFile));
    if (!file.open(QFile::WriteOnly)) {
        std::fprintf(stderr, "Не удалось сохранить записи синхронизации демонстрации: %s\n",
                     qPrintable(file.errorString()));
        return;
    }
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    file.write(encodeJsonUtf8(m_sync.state()));
    if (!file.commit())
        std::fprintf(stderr, "Не удалось сохранить записи синхронизации демонстрации: %s\n",
                     qPrintable(file.errorString()));
}

} // namespace veltram::test

#include "engine/embedding/engine.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QLibrary>

#ifdef Q_OS_LINUX
#include <link.h>
#endif

namespace veltram::engine {
namespace {

class Registrar final : public PluginRegistrar {
public:
    explicit Registrar(BinaryMessenger& messenger) : m_messenger(messenger) {}

    BinaryMessenger& messenger() override { return m_messenger; }

    void addPlugin(std::unique_ptr<Plugin> plugin) override {
        m_plugins.push_back(std::move(plugin));
    }

private:
    BinaryMessenger& m_messenger;
    std::vector<std::unique_ptr<Plugin>> m_plugins;
};

/// Linux maps a library that was cut short without complaint, and then kills the process.
bool isCutShort([[maybe_unused]] const QString& libraryPath) {
#ifdef Q_OS_LINUX
    QFile file(libraryPath);
    ElfW(Ehdr) header;
    // The table of sections ends the file.
    return file.open(QFile::ReadOnly)
           && file.read(reinterpret_cast<char*>(&header), sizeof header) == sizeof header
           && header.e_shoff + header.e_shnum * header.e_shentsize > quint64(file.size());
#else
    return false;
#endif
}

} // namespace

std::unique_ptr<Engine> Engine::start(const EngineProject& project) {
    if (isCutShort(project.libraryPath)) {
        qCritical("Не удалось запустить приложение: файл %s повреждён",
                  qUtf8Printable(project.libraryPath));
        return nullptr;
    }
    QLibrary library(project.libraryPath);
    // Its style, its queued calls and its workers stay with Qt after the engine has stopped.
    library.setLoadHints(QLibrary::PreventUnloadHint);
    auto* entry = reinterpret_cast<AppEntry*>(library.resolve(appEntryName));
    if (!entry) {
        qCritical("Не удалось запустить приложение: %s", qUtf8Printable(library.errorString()));
        return nullptr;
    }
    return std::unique_ptr<Engine>(new Engine(project, *entry));
}

Engine::Engine(const EngineProject& project, AppEntry& entry)
    : m_launch{project, *m_messengers.app, [this] { m_startFailed(); }}, m_app(entry(m_launch)) {}

Engine::~Engine() {
    m_app.reset();
    // What the screens saved on their way out is still queued; it must reach the plugins.
    QCoreApplication::sendPostedEvents(QCoreApplication::instance(), QEvent::MetaCall);
}

PluginRegistrar& Engine::registrarForPlugin(const QString& name) {
    auto& registrar = m_registrars[name];
    if (!registrar)
        registrar = std::make_unique<Registrar>(messenger());
    return *registrar;
}

void Engine::setNextFrameCallback(std::function<void()> callback) {
    m_app->setNextFrameCallback(std::move(callback));
}

void Engine::setStartFailureCallback(std::function<void()> callback) {
    m_startFailed = std::move(callback);
}

void Engine::reloadSystemFonts() {
    m_app->reloadSystemFonts();
}

} // namespace veltram::engine

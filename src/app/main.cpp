#include "app/main.h"

#include "app/app_theme.h"
#include "app/features.h"
#include "app/veltram_app.h"
#include "backend/service_origin.h"
#include "data/journal_documents_native.h"
#include "engine/view/run_app.h"
#include "platform/service.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace veltram {
namespace {

/// Dates, numbers and Qt's own texts are Russian whatever the language of the system.
void installRussianLocale() {
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    QLocale::setDefault(russian);
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(russian, "qtbase", "_",
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
}

} // namespace

Task<> main(QStringList arguments) {
    // What writes cut short by a crash or a kill left; taken first, so it counts no write of this
    // copy, and removed off the UI thread.
    spawn(removeInterruptedWrites(QDateTime::currentDateTimeUtc()));
    // Prepared by the application after its first frame.
    const auto workspace = std::make_shared<PersonalWorkspace>();

    std::optional<QString> startLink;
    if (arguments.size() == 1)
        startLink = arguments.front();
    installRussianLocale();
    auto tools = std::make_shared<ToolRegistry>();
    registerFeatures(*tools);
    platform::installService(std::move(tools));
    engine::installTheme(buildAppTheme());
    engine::runApp(
        new VeltramApp(startLink, PublicNewsCache::forServer(serviceOrigin()), workspace));
    co_return;
}

} // namespace veltram

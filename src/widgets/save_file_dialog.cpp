#include "widgets/save_file_dialog.h"

#include "engine/runtime/async.h"
#include "platform/files.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace veltram {
namespace {

QString folderFor(QStandardPaths::StandardLocation location) {
    const QString folder = QStandardPaths::writableLocation(location);
    return folder.isEmpty() ? QDir::homePath() : folder;
}

/// "JSON (*.json)" for "json".
QString filterOf(const QStringList& suffixes) {
    QStringList patterns;
    for (const QString& suffix : suffixes)
        patterns.append("*." + suffix);
    return suffixes.join(u' ').toUpper() + " (" + patterns.join(u' ') + u')';
}

/// The window a dialog belongs to. Without one, as when no window has been activated yet, the
/// dialog would be a window of its own, and closing it would end the program.
QWidget* dialogParent() {
    if (QWidget* active = QApplication::activeWindow())
        return active;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->windowType() == Qt::Window)
            return window;
    return nullptr;
}

} // namespace

Task<bool> DesktopSaveFile::save(QByteArray content, QString title, QString suggestedName) {
    const QString suffix = QFileInfo(suggestedName).suffix().toLower();
    const bool picture = suffix == "png" || suffix == "jpg";
    const QString folder =
        folderFor(picture ? QStandardPaths::PicturesLocation : QStandardPaths::DocumentsLocation);
    const QString path = QFileDialog::getSaveFileName(
        dialogParent(), title, QDir(folder).filePath(suggestedName), filterOf({suffix}));
    if (path.isEmpty())
        co_return false;
    const Task<> writing = engine::runInBackground(
        [path, content = std::move(content)] { platform::writeFileAtomically(path, content); });
    co_await writing;
    co_return true;
}

Task<std::optional<QString>> DesktopOpenFile::choose(QString title, QStringList suffixes) {
    const QString path = QFileDialog::getOpenFileName(
        dialogParent(), title, folderFor(QStandardPaths::DocumentsLocation), filterOf(suffixes));
    if (path.isEmpty())
        co_return std::nullopt;
    co_return path;
}

} // namespace veltram

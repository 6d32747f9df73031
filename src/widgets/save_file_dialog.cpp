#include "widgets/save_file_dialog.h"

#include "engine/runtime/async.h"
#include "platform/files.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

namespace veltram {

Task<bool> DesktopSaveFile::save(QByteArray content, QString title, QString suggestedName) {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    const QString path = QFileDialog::getSaveFileName(QApplication::activeWindow(), title,
                                                      QDir(folder).filePath(suggestedName),
                                                      QStringLiteral("PNG (*.png)"));
    if (path.isEmpty())
        co_return false;
    const Task<> writing = engine::runInBackground(
        [path, content = std::move(content)] { platform::writeFileAtomically(path, content); });
    co_await writing;
    co_return true;
}

} // namespace veltram

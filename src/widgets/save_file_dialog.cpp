#include "widgets/save_file_dialog.h"

#include "engine/runtime/async.h"
#include "platform/files.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QStandardPaths>

namespace veltram {
namespace {

/// A dialog given a folder that does not exist opens in the working folder instead, which is
/// wherever the program was started from.
QString folderFor(QStandardPaths::StandardLocation location) {
    const QString folder = QStandardPaths::writableLocation(location);
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QDir::homePath();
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

/// Qt's own dialog words sizes and dates by the system's locale, and Qt's Russian texts lack the
/// kind of a folder; the program's locale and words stand in.
class RussianFileColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files || !index.isValid())
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        switch (index.column()) {
        case sizeColumn:
            return files->isDir(source)
                       ? QVariant(QString())
                       : QVariant(QLocale().formattedDataSize(files->size(source), 2,
                                                              QLocale::DataSizeTraditionalFormat));
        case typeColumn:
            if (files->isDir(source))
                return QStringLiteral("Папка");
            break;
        case dateColumn:
            return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
        default:
            break;
        }
        return QIdentityProxyModel::data(index, role);
    }

    static constexpr int sizeColumn = 1;
    static constexpr int typeColumn = 2;
    static constexpr int dateColumn = 3;
};

/// The chosen path, or an empty text. A native dialog of the desktop follows the desktop's own
/// language and leaves the columns alone.
QString askForPath(QFileDialog::AcceptMode mode, const QString& title, const QString& start,
                   const QString& filter) {
    QFileDialog dialog(dialogParent(), title, start, filter);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile
                                                       : QFileDialog::ExistingFile);
    dialog.setProxyModel(new RussianFileColumns(&dialog));
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

} // namespace

Task<bool> DesktopSaveFile::save(QByteArray content, QString title, QString suggestedName) {
    const QString suffix = QFileInfo(suggestedName).suffix().toLower();
    const bool picture = suffix == "png" || suffix == "jpg";
    const QString folder =
        folderFor(picture ? QStandardPaths::PicturesLocation : QStandardPaths::DocumentsLocation);
    const QString path = askForPath(QFileDialog::AcceptSave, title,
                                    QDir(folder).filePath(suggestedName), filterOf({suffix}));
    if (path.isEmpty())
        co_return false;
    const Task<> writing = engine::runInBackground(
        [path, content = std::move(content)] { platform::writeFileAtomically(path, content); });
    co_await writing;
    co_return true;
}

Task<std::optional<QString>> DesktopOpenFile::choose(QString title, QStringList suffixes) {
    const QString path =
        askForPath(QFileDialog::AcceptOpen, title, folderFor(QStandardPaths::DocumentsLocation),
                   filterOf(suffixes));
    if (path.isEmpty())
        co_return std::nullopt;
    co_return path;
}

} // namespace veltram

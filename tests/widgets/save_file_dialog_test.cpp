#include "widgets/save_file_dialog.h"

#include "tests/support/await.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

namespace veltram::test {
namespace {

/// The user's home in a folder of the test's, the program started from another one and its
/// locale Russian, for as long as it lives.
class DialogSurroundings {
public:
    DialogSurroundings() : m_home(qgetenv("HOME")), m_folder(QDir::currentPath()) {
        qputenv("HOME", QFile::encodeName(home.path()));
        QDir::setCurrent(started.path());
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    }
    ~DialogSurroundings() {
        QLocale::setDefault(m_locale);
        QDir::setCurrent(m_folder);
        qputenv("HOME", m_home);
    }
    Q_DISABLE_COPY_MOVE(DialogSurroundings)

    QTemporaryDir home;
    QTemporaryDir started;

private:
    QByteArray m_home;
    QString m_folder;
    QLocale m_locale;
};

struct Seen {
    QString folder;
    /// Each entry's name with the size, kind and date the dialog shows for it.
    QMap<QString, QStringList> rows;
};

/// Runs `ask`, which opens a file dialog, reads what the dialog shows once it has listed `count`
/// entries, and cancels it.
Seen readDialog(const std::function<void()>& ask, int count) {
    Seen seen;
    QTimer reader;
    QObject::connect(&reader, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        auto* view = dialog ? dialog->findChild<QTreeView*>() : nullptr;
        if (!view || view->model()->rowCount(view->rootIndex()) < count)
            return;
        seen.folder = dialog->directory().absolutePath();
        const QAbstractItemModel* model = view->model();
        for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
            QStringList cells;
            for (int column = 1; column < 4; ++column)
                cells.append(model->index(row, column, view->rootIndex()).data().toString());
            seen.rows.insert(model->index(row, 0, view->rootIndex()).data().toString(), cells);
        }
        reader.stop();
        dialog->reject();
    });
    reader.start(20);
    ask();
    return seen;
}

TEST(DesktopFileDialogs, StartInTheUsersFolderAndShowItsEntriesInRussian) {
    const DialogSurroundings surroundings;
    const QDir home(surroundings.home.path());
    ASSERT_TRUE(home.mkdir("Проекты"));
    QFile file(home.filePath("замеры.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(1234567, 'x'));
    const QDateTime modified(QDate(2026, 12, 30), QTime(23, 15));
    ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
    file.close();

    // Without a documents folder the dialog opens at home, never where the program started.
    const Seen opened = readDialog(
        [] {
            const Task<std::optional<QString>> choosing =
                DesktopOpenFile().choose("Открыть", {"json"});
            EXPECT_EQ(await(choosing), std::nullopt);
        },
        2);
    EXPECT_EQ(opened.folder, home.absolutePath());
    EXPECT_EQ(opened.rows.value("Проекты").value(1), "Папка");
    EXPECT_EQ(opened.rows.value("Проекты").value(0), "");
    EXPECT_EQ(opened.rows.value("замеры.json").value(0), "1,18 МБ");
    EXPECT_EQ(opened.rows.value("замеры.json").value(2), "30.12.2026 23:15");

    // A picture starts in the pictures folder once there is one.
    ASSERT_TRUE(home.mkdir("Pictures"));
    QFile(home.filePath("Pictures/old.png")).open(QIODevice::WriteOnly);
    const Seen saved = readDialog(
        [] {
            const Task<bool> saving = DesktopSaveFile().save("png", "Сохранить", "card.png");
            EXPECT_FALSE(await(saving));
        },
        1);
    EXPECT_EQ(saved.folder, home.absoluteFilePath("Pictures"));
}

} // namespace
} // namespace veltram::test

/*
 * Checks saving and importing measurement backups end to end, with fake dialogs, a fake secure
 * store and a set clock in place of the real ones. A test sets a fake dialog's answer, awaits the
 * call and then reads what the dialog was asked. Imports go through the picker into a real
 * journal, so a refused file is judged by whether the stored document has changed.
 */
#include "body/measurement_backup_files.h"

#include "body/measurement_backup.h"
#include "body/measurement_journal.h"
#include "engine/runtime/async.h"
#include "platform/open_file.h"
#include "platform/save_file.h"
#include "platform/service.h"
#include "tests/body/body_samples.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_secure_store.h"
#include "tests/support/scoped_record_scope.h"
#include "tests/support/testing.h"

#include <QFile>
#include <QTemporaryDir>

namespace veltram::test {
namespace {

class FakeOpenFile : public platform::OpenFile {
public:
    Task<std::optional<QString>> choose(QString title, QStringList suffixes) override {
        asked.push_back({std::move(title), std::move(suffixes)});
        // The answer is read after this turn, so the caller really suspends and gets whatever
        // value stands by then.
        co_await engine::nextTurn();
        co_return answer;
    }

    std::vector<std::pair<QString, QStringList>> asked;
    std::optional<QString> answer;
};

class FakeSaveFile : public platform::SaveFile {
public:
    Task<bool> save(QByteArray content, QString title, QString name) override {
        saved.push_back({std::move(content), std::move(title), std::move(name)});
        co_await engine::nextTurn();
        co_return answer;
    }

    struct Saved {
        QByteArray content;
        QString title;
        QString name;
    };
    std::vector<Saved> saved;
    bool answer = true;
};

class MeasurementBackupFilesTest : public testing::Test {
protected:
    MeasurementBackupFilesTest() { clock->set(instant("2024-03-05T12:00:00")); }

    // Reuses one path and truncates it, so a second call replaces the first file's content.
    // Returning destroys the QFile, which flushes and closes it before the path is used.
    QString file(const QByteArray& content) const {
        const QString path = folder.filePath("копия.json");
        QFile out(path);
        if (!out.open(QFile::WriteOnly) || out.write(content) != content.size())
            throw std::runtime_error("The test file cannot be written");
        return path;
    }

    /// Picks the file and imports what it holds, as the measurements screen does.
    Task<std::optional<QList<BodyMeasurement>>> importPicked() {
        const std::optional<QList<BodyMeasurement>> picked = co_await files.pick();
        if (!picked)
            co_return std::nullopt;
        co_return co_await journal.importRecords(*picked);
    }

    // Members are built in this order and destroyed in reverse, so scope, store and clock outlive
    // the journal that works on them.
    ScopedRecordScope scope;
    ScopedFakeSecureStore secure;
    ScopedFakeClock clock;
    platform::ScopedService<platform::OpenFile, FakeOpenFile> openFile;
    platform::ScopedService<platform::SaveFile, FakeSaveFile> saveFile;
    QTemporaryDir folder;
    MeasurementJournal journal;
    const MeasurementBackupFiles files{};
};

TEST_F(MeasurementBackupFilesTest, SavesTheRecordsUnderTodaysName) {
    const auto records = await(journal.add(given({2024, 3, 5}, 80)));
    EXPECT_TRUE(await(files.save(records)));
    ASSERT_EQ(saveFile->saved.size(), 1);
    EXPECT_EQ(saveFile->saved[0].content, encodeMeasurementBackup(records));
    EXPECT_EQ(saveFile->saved[0].title, "Экспорт журнала замеров");
    EXPECT_EQ(saveFile->saved[0].name, "veltram-measurements-2024-03-05.json");

    saveFile->answer = false;
    EXPECT_FALSE(await(files.save(records)));
}

TEST_F(MeasurementBackupFilesTest, ABackupTooLargeFailsBeforeTheDialog) {
    QList<BodyMeasurement> records;
    // A record comes to about 199 bytes of JSON, 64 of them its identity, so 50,000 make some 9.9
    // million against a limit of 8,388,608.
    for (qint64 id = 1; id <= 50'000; ++id)
        records.append(measured(id, QDate(1990, 1, 1).addDays(id), 80,
                                {.syncId = QString::number(id).rightJustified(64, u'0')}));
    EXPECT_EQ(failureOf<FormatError>(files.save(records)), "Файл превышает 8 МБ");
    EXPECT_TRUE(saveFile->saved.empty());
}

TEST_F(MeasurementBackupFilesTest, ImportsTheChosenFileWholeOrNotAtAll) {
    await(journal.add(given({2024, 3, 1}, 81)));
    const QString stored = secure->records.begin()->second;
    const QByteArray good = encodeMeasurementBackup({measured(1, {2024, 3, 2}, 80)});
    // The only "]}" closes the list and the file, so the replacement puts a second record, with a
    // height of 300, behind the sound one.
    const QByteArray oneBad =
        QByteArray(good).replace("]}", R"(,{"id":2,"date":"2024-03-04T00:00:00.000Z",)"
                                       R"("values":{"weight":80.0,"height":300.0}}]})");
    // Trailing spaces leave the JSON valid, so only the size can be at fault.
    const QByteArray tooLarge = good + QByteArray(measurementBackupLimit, ' ');
    const struct {
        QByteArray content;
        const char* message;
    } refused[] = {
        {oneBad, "Выберите действительный файл замеров Divarivu"},
        {R"({"format":"other","version":1,"records":[]})",
         "Выберите действительный файл замеров Divarivu"},
        {tooLarge, "Файл превышает 8 МБ"},
    };
    for (const auto& test : refused) {
        openFile->answer = file(test.content);
        EXPECT_EQ(failureOf<FormatError>(importPicked()), QString::fromUtf8(test.message));
        EXPECT_EQ(secure->records.begin()->second, stored);
    }
    EXPECT_EQ(openFile->asked.back(),
              std::pair(QString("Импорт журнала замеров"), QStringList{"json"}));

    // A dialog closed without a choice gives no value at all, not an empty list.
    openFile->answer = std::nullopt;
    EXPECT_EQ(await(importPicked()), std::nullopt);
    EXPECT_EQ(secure->records.begin()->second, stored);

    openFile->answer = file(good);
    const auto merged = await(importPicked());
    ASSERT_TRUE(merged);
    // The stored record of 1 March and the imported one of 2 March.
    EXPECT_EQ(merged->size(), 2);
}

} // namespace
} // namespace veltram::test

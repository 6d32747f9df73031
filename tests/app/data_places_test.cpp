/*
 * Compares the table of data places in the README with what the journals put on disk, in both
 * directions. For the device, an account and a guest in turn, the test sets up an empty data
 * folder and a record scope, writes one record to each journal and lists the folders that appear.
 * Each folder has to be named in the table, and each journal named there has to have a folder. The
 * scope must be in force before the journals are written, because it decides the prefix of their
 * folder names.
 */
#include "day/day_task.h"
#include "day/goal_journal.h"
#include "gym/machine_book.h"
#include "medications/peptide_journal.h"
#include "platform/encrypted_store/encrypted_store.h"
#include "programs/training_offline_pack.h"
#include "recovery/recovery_journal.h"
#include "tests/medications/peptide_samples.h"
#include "tests/support/await.h"
#include "tests/support/scoped_record_scope.h"
#include "tests/support/temporary_app_paths.h"
#include "tests/workouts/workout_samples.h"
#include "workouts/workout_files.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace veltram::test {
namespace {

/// The places named in the first column of the README's table of where the data lives.
QStringList placesInTheReadme() {
    QFile readme(README_PATH);
    if (!readme.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(readme.readAll());
    // The section runs up to the next heading of the same level. The search for that starts one
    // character later, so it cannot find the section's own heading.
    const qsizetype start = text.indexOf("## Where the data lives");
    const qsizetype end = text.indexOf("\n## ", start + 1);
    QStringList places;
    // Takes rows whose first cell is nothing but a text in backquotes, so the heading row and the
    // dashes under it are passed over. MultilineOption lets the anchor match at each line instead
    // of only at the start of the section.
    static const QRegularExpression row(R"(^\| `([^`]+)` \|)", QRegularExpression::MultilineOption);
    for (auto match = row.globalMatch(text.mid(start, end - start)); match.hasNext();)
        places.append(match.next().captured(1));
    return places;
}

/// One record in every journal of the record scope in force.
void writeEveryJournal() {
    const WorkoutFiles workouts;
    (void)await(workouts.recordNames()); // as the journal does before its first record
    await(workouts.writeRecord(workout()));
    await(RecoveryJournal().replace(std::nullopt, RecoveryEntry(QDate(2026, 12, 30), 4, 420)));
    await(DayTaskStore().update(DayTask({.day = QDate(2026, 12, 30),
                                         .kind = TaskKind::lab,
                                         .title = "Анализы",
                                         .note = "Ферритин"})));
    await(GoalJournal().save(SportGoal({.id = "0123456789abcdef0123456789abcdef",
                                        .metric = SportMetric::attendance,
                                        .target = 12,
                                        .start = QDate(2026, 12, 1),
                                        .due = QDate(2026, 12, 28)})));
    await(PeptideJournal().savePlan(plan()));
    await(MachineBook().put("external:жим", machine()));
}

/// The folders of the application's data, with a profile's hash written as `<hash>`.
QStringList foldersOnDisk(const QString& hash) {
    QStringList folders;
    const QDir support(platform::service<platform::AppPaths>().applicationSupport);
    // Each name is a copy, as the replacement changes it. An empty hash is left out because
    // QString::replace() with an empty search text would insert the placeholder around each
    // character. The slash at the end matches the spelling in the table.
    for (QString name : support.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (!hash.isEmpty())
            name.replace(hash, "<hash>");
        folders.append(name + '/');
    }
    return folders;
}

TEST(DataPlaces, TheReadmeNamesTheFolderOfEveryJournalOfTheDeviceAndOfAnAccount) {
    const QStringList places = placesInTheReadme();
    ASSERT_FALSE(places.isEmpty()) << "no table in " << README_PATH;
    const QString hash(64, u'7');
    // The empty scope is the device itself, whose folders have no prefix. The guest scope becomes
    // veltram.profile.guest. with the dot at the end.
    for (const QString& scope : {QString(), hash, QString("guest")}) {
        // New paths for each scope keep the folders of the previous one out of the list. They are
        // declared first and so outlive the scope and the open store.
        const TemporaryAppPaths paths;
        const ScopedRecordScope scoped(scope);
        platform::EncryptedStore store(paths->applicationSupport + "/secure-store");
        await(store.write("veltram.sample", "1"));
        writeEveryJournal();
        const QString prefix =
            scope.isEmpty() ? QString()
                            : "veltram.profile." + QString(scope).replace(hash, "<hash>") + '.';
        QStringList journals;
        for (const QString& folder : foldersOnDisk(hash)) {
            // The encrypted store lies beside the journals and has no prefix in any of the three
            // scopes, so it is checked by its file and skipped before the prefix is demanded.
            if (folder == "secure-store/") {
                EXPECT_TRUE(places.contains("secure-store/records.db"));
                continue;
            }
            ASSERT_TRUE(folder.startsWith(prefix)) << folder << " in the scope «" << scope << "»";
            journals.append(folder.mid(prefix.size()));
            EXPECT_TRUE(places.contains(journals.last())) << folder;
        }
        if (!prefix.isEmpty()) {
            // The table names the folders of a scope by one row, the prefix followed by an
            // ellipsis and a slash, while the journals are listed without a prefix.
            EXPECT_TRUE(places.contains(prefix + u'…' + u'/')) << prefix;
        }
        // Every journal the table names holds a record now; only the public catalogue is
        // written by a download.
        for (const QString& place : places) {
            if (place.endsWith("-v1/") && place != "public-training-v1/") {
                EXPECT_TRUE(journals.contains(place)) << place << " in the scope «" << scope << "»";
            }
        }
        EXPECT_TRUE(QFile::exists(paths->applicationSupport + "/secure-store/records.db"));
    }
}

} // namespace
} // namespace veltram::test

#include "data/calendar_dates.h"
#include "data/json.h"
#include "tests/support/damaged_files.h"
#include "tests/support/time_zone.h"
#include "tests/workouts/workout_journal_fixture.h"
#include "workouts/workout_files.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThreadPool>

#include <filesystem>
#include <limits>

namespace veltram::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;
using testing::UnorderedElementsAre;
using testing::UnorderedElementsAreArray;

constexpr auto anotherVersion = "В дневнике уже есть другая версия";

TEST_F(WorkoutJournalTest, HistoryIsNewestFirstByStartThenByFinish) {
    EXPECT_EQ(historyText(), "");
    QList<WorkoutSession> newestFirst;
    for (int day = 20; day >= 11; --day) {
        const QString start = QString("2025-02-%1T10:00Z").arg(day);
        newestFirst << put(finishedWorkout(start).copyWith({.finishedAt = instant(start) + 50h}))
                    << put(finishedWorkout(start));
    }
    EXPECT_EQ(historyText(), textOf(newestFirst));
}

TEST_F(WorkoutJournalTest, HistoryReadInTwoStepsBeginsWithTheNewestAndEndsTheSame) {
    // Stored in no order, a record written with spaces and its members in another order, one
    // with its start in another form, and damaged files that name the newest starts or none:
    // the first step must still give the history's beginning.
    QList<WorkoutSession> stored;
    for (int day = 0; day < 30; ++day) {
        const QString start =
            QString("2025-03-%1T10:00Z").arg((day * 7) % 30 + 1, 2, 10, QChar('0'));
        stored << put(
            finishedWorkout(start).copyWith({.finishedAt = instant(start) + (day % 3 + 1) * 1h}));
    }
    const WorkoutSession spaced = finishedWorkout("2025-04-02T10:00Z");
    const Json written = spaced.toJson();
    Json reordered = Json::object();
    reordered["exercises"] = written["exercises"];
    for (const auto& [key, value] : written.items())
        reordered[key] = value;
    putFile(fileNameOf(spaced), QByteArray::fromStdString(reordered.dump(2)));
    const WorkoutSession shortForm = finishedWorkout("2025-04-03T10:00Z");
    putFile(fileNameOf(shortForm),
            textOf(shortForm).replace("2025-04-03T10:00:00.000Z", "2025-04-03T10:00Z").toUtf8());
    for (const char* damaged :
         {R"({"startedAt":"2025-05-02T10:00:00.000Z","finishedAt":"2025-05-02T11:00:00.000Z",)",
          R"({"startedAt":"2025-05-01T10:00:00.000Z"})", R"({"title":"x",)"})
        putFile(fileNameOf(workout()), damaged);

    const WorkoutHistory whole = await(journal->readHistory());
    ASSERT_EQ(whole.sessions.size(), 32);
    EXPECT_EQ(whole.unreadable, 3);
    EXPECT_EQ(textOf(whole.sessions.first(2)), textOf(QList{shortForm, spaced}));
    for (const int count : {0, 1, 3, 20, 40}) {
        const HistoryStart start = await(journal->readHistoryStart(count));
        EXPECT_EQ(textOf(start.newest),
                  textOf(whole.sessions.first(std::min<qsizetype>(count, whole.sessions.size()))))
            << count;
        const WorkoutHistory rest = await(WorkoutJournal::readHistoryRest(start));
        EXPECT_EQ(textOf(rest.sessions), textOf(whole.sessions)) << count;
        EXPECT_EQ(rest.unreadable, whole.unreadable) << count;
    }
}

TEST_F(WorkoutJournalTest, DaysReadGiveTheWorkoutsThatStartedOnThemByLocalTime) {
    const QDate first(2025, 3, 10);
    const QDate last(2025, 3, 12);
    for (const QByteArray zone : {"Europe/Moscow", "America/New_York"}) {
        const ScopedTimeZone local(zone);
        QDir(folder()).removeRecursively();
        const platform::ScopedService<WorkoutJournal> fresh;
        const auto at = [](Instant start) {
            return workout().copyWith({.startedAt = start, .finishedAt = start + 1h});
        };
        const Instant from = Instant::fromLocal(first, QTime(0, 0));
        const Instant to = Instant::fromLocal(last.addDays(1), QTime(0, 0));
        put(at(from - 1min));
        const WorkoutSession next = put(at(to));
        const QList<WorkoutSession> inRange = {
            put(at(to - 1min)), put(at(Instant::fromLocal(last, QTime(12, 0)))), put(at(from))};
        // A file that names a start on the days before the one its record has, and damaged files
        // that name a start on the days, another start and none.
        const WorkoutSession elsewhere = at(to + 24h);
        putFile(fileNameOf(elsewhere), R"({"startedAt":")" + from.toIso8601().toUtf8() + R"(",)"
                                           + textOf(elsewhere).toUtf8().mid(1));
        const QByteArray startOnTheDays = from.toIso8601().toUtf8();
        putFile(fileNameOf(workout()), R"({"startedAt":")" + startOnTheDays + R"(","finishedAt":")"
                                           + startOnTheDays + R"(",)");
        putFile(fileNameOf(workout()), R"({"startedAt":")" + to.toIso8601().toUtf8()
                                           + R"(","finishedAt":")" + to.toIso8601().toUtf8()
                                           + R"(",)");
        putFile(fileNameOf(workout()), R"({"title":"x",)");

        const WorkoutHistory days = await(fresh->readDays(first, last));
        EXPECT_EQ(textOf(days.sessions), textOf(inRange)) << zone.constData();
        EXPECT_EQ(days.unreadable, 2) << zone.constData();
        // What the whole history gives of those days, once it is known, and again from it.
        const WorkoutHistory whole = await(fresh->readHistory());
        EXPECT_EQ(whole.sessions.size(), 6) << zone.constData();
        EXPECT_EQ(whole.unreadable, 3) << zone.constData();
        const WorkoutHistory again = await(fresh->readDays(first, last));
        EXPECT_EQ(textOf(again.sessions), textOf(inRange)) << zone.constData();
        EXPECT_EQ(again.unreadable, 2) << zone.constData();
        EXPECT_EQ(textOf(await(fresh->readDays(last.addDays(1), last.addDays(1))).sessions),
                  textOf(QList{next}))
            << zone.constData();
    }
}

/// Whether two reads gave the very same decoded values, not only equal ones.
bool sameValues(const QList<WorkoutSession>& first, const QList<WorkoutSession>& second) {
    return std::ranges::equal(first, second, [](const auto& one, const auto& other) {
        return !one.identity().owner_before(other.identity())
               && !other.identity().owner_before(one.identity());
    });
}

TEST_F(WorkoutJournalTest, WhatWasDecodedIsKeptUntilItsFileChanges) {
    QList<WorkoutSession> stored;
    for (int day = 10; day < 20; ++day)
        stored << put(finishedWorkout(QString("2025-02-%1T10:00Z").arg(day)));
    const WorkoutHistory first = await(journal->readHistory());
    ASSERT_EQ(first.sessions.size(), 10);
    const WorkoutHistory again = await(journal->readHistory());
    EXPECT_TRUE(sameValues(first.sessions, again.sessions)) << "nothing was decoded again";
    const HistoryStart start = await(journal->readHistoryStart(3));
    EXPECT_TRUE(sameValues(start.newest, first.sessions.first(3)));
    EXPECT_TRUE(sameValues(await(WorkoutJournal::readHistoryRest(start)).sessions, first.sessions));

    // Another copy of the application writes as this one does: each change is seen at once.
    const WorkoutSession renamed = stored[4].copyWith({.title = "Утро"});
    const WorkoutSession sameLength = stored[5].copyWith({.readiness = WorkoutReadiness::usual});
    const WorkoutSession added = finishedWorkout("2025-02-25T10:00Z");
    const std::function<void()> changes[] = {
        [&] { put(renamed); },
        [&] { put(sameLength.copyWith({.readiness = WorkoutReadiness::fresh})); },
        [&] { platform::removeFile(folder() + '/' + fileNameOf(stored[6])); },
        [&] { put(added); },
        [&] { putFile(fileNameOf(stored[7]), "{"); },
    };
    put(sameLength);
    await(journal->readHistory());
    for (const auto& change : changes) {
        const WorkoutHistory before = await(journal->readHistory());
        change();
        const WorkoutHistory after = await(journal->readHistory());
        const WorkoutHistory fresh = await(WorkoutJournal().readHistory());
        EXPECT_EQ(textOf(after.sessions), textOf(fresh.sessions));
        EXPECT_EQ(after.unreadable, fresh.unreadable);
        EXPECT_NE(textOf(after.sessions), textOf(before.sessions));
    }
}

/// The folder's time as a file system gives it.
std::filesystem::file_time_type folderTimeOf(const QString& folder) {
    return std::filesystem::last_write_time(folder.toStdString());
}

void setFolderTime(const QString& folder, std::filesystem::file_time_type time) {
    std::filesystem::last_write_time(folder.toStdString(), time);
}

/// Rewrites a file where it is, which no copy of the application does: the folder keeps its time.
void rewriteInPlace(const QString& path, const QByteArray& content) {
    QFile file(path);
    ASSERT_TRUE(file.open(QFile::WriteOnly | QFile::Truncate));
    ASSERT_EQ(file.write(content), content.size());
}

/// A workout of the local day at 15:00 whose title puts the end of the file's first `head` bytes
/// `into` bytes into the text of its start.
WorkoutSession titledSoTheStartEndsPast(QDate day, qsizetype head, qsizetype into) {
    const Instant start = Instant::fromLocal(day, QTime(15, 0));
    WorkoutSession session = workout().copyWith({.startedAt = start, .finishedAt = start + 1h});
    for (int attempt = 0; attempt < 3; ++attempt) {
        const QByteArray text = textOf(session).toUtf8();
        const qsizetype value = text.indexOf(R"("startedAt":")") + 13;
        // Each letter takes two bytes.
        const qsizetype letters = session.title().size() + (head - into - value) / 2;
        session = session.copyWith({.title = QString(std::max<qsizetype>(letters, 1), u'ж')});
    }
    return session;
}

/// A workout of an hour from that hour of the local day.
WorkoutSession workoutOn(QDate day, int hour) {
    const Instant start = Instant::fromLocal(day, QTime(hour, 0));
    return workout().copyWith({.startedAt = start, .finishedAt = start + 1h});
}

/// What the reader gives of the days.
QString daysText(WorkoutJournal& reader, QDate first, QDate last) {
    const WorkoutHistory read = await(reader.readDays(first, last));
    return textOf(read.sessions) + "; unreadable " + QString::number(read.unreadable);
}

/// What a journal that has read nothing finds of the days in the whole history.
QString daysOfTheWholeHistory(QDate first, QDate last) {
    const WorkoutHistory whole = await(WorkoutJournal().readHistory());
    QList<WorkoutSession> onTheDays;
    for (const WorkoutSession& session : whole.sessions) {
        if (civil(session.startedAt()) >= first && civil(session.startedAt()) <= last)
            onTheDays.append(session);
    }
    return textOf(onTheDays) + "; unreadable " + QString::number(whole.unreadable);
}

TEST_F(WorkoutJournalTest, DaysReadAgainSeeEveryChangeAnotherCopyMakes) {
    const ScopedTimeZone local("Europe/Moscow");
    const QDate first(2025, 3, 10);
    const QDate last = first.addDays(2);
    const auto on = [](QDate day, int hour = 12) { return workoutOn(day, hour); };
    QList<WorkoutSession> stored;
    for (int day = -10; day < 10; ++day)
        stored << put(on(first.addDays(day)));
    // Starts that the first kilobyte of the file holds only in part, or not at all, on the days
    // and off them.
    for (const auto& [day, into] : {std::pair(1, 6), std::pair(2, -40), std::pair(20, 6)}) {
        const WorkoutSession titled = titledSoTheStartEndsPast(first.addDays(day), 1024, into);
        const qsizetype value = textOf(titled).toUtf8().indexOf(R"("startedAt":")") + 13;
        ASSERT_NEAR(value + into, 1024, 1);
        stored << put(titled);
    }
    // A history kept for a while: its folder last changed long ago.
    setFolderTime(folder(), std::filesystem::file_time_type::clock::now() - 1h);
    const auto days = [&](WorkoutJournal& reader) { return daysText(reader, first, last); };
    const auto decodedWhole = [&] { return daysOfTheWholeHistory(first, last); };
    EXPECT_EQ(days(*journal),
              textOf(QList{stored[21], stored[12], stored[20], stored[11], stored[10]})
                  + "; unreadable 0");

    WorkoutJournal other;
    const std::function<void()> changes[] = {
        [&] { await(other.restoreEntry(on(first.addDays(1), 8))); },
        [&] {
            await(other.updateCompleted(
                stored[3], stored[3].copyWith({.startedAt = on(first, 9).startedAt()})));
        },
        [&] { await(other.deleteEntry(stored[12])); },
        [&] {
            await(other.updateCompleted(
                stored[21], stored[21].copyWith({.startedAt = on(last.addDays(1)).startedAt()})));
        },
        [&] { putFile(fileNameOf(stored[15]), "{"); },
    };
    for (const auto& change : changes) {
        const QString before = days(*journal);
        change();
        const QString after = days(*journal);
        EXPECT_EQ(after, decodedWhole());
        EXPECT_NE(after, before);
    }
}

/// Lets the writes of the starts index that reads began end.
void finishIndexWrites() {
    for (int round = 0; round < 3; ++round) {
        QThreadPool::globalInstance()->waitForDone();
        drainEvents();
    }
}

/// The index of the starts beside the records, once the writes that reads began have ended.
std::optional<QByteArray> startsIndexIn(const QString& folder) {
    finishIndexWrites();
    return platform::readFile(folder + '/' + WorkoutFiles::ordersIndexFolder + '/'
                              + WorkoutFiles::ordersIndexName);
}

TEST_F(WorkoutJournalTest, DaysReadByAFreshJournalWithTheIndexSeeEveryChangeAnotherCopyMakes) {
    const ScopedTimeZone local("Europe/Moscow");
    const QDate first(2025, 3, 10);
    const QDate last = first.addDays(2);
    const auto on = [](QDate day, int hour = 12) { return workoutOn(day, hour); };
    QList<WorkoutSession> stored;
    for (int day = -10; day < 10; ++day)
        stored << put(on(first.addDays(day)));
    setFolderTime(folder(), std::filesystem::file_time_type::clock::now() - 1h);
    // Each read by a journal that has read nothing, as at a start of the application.
    const auto days = [&] {
        WorkoutJournal fresh;
        return daysText(fresh, first, last);
    };
    const auto decodedWhole = [&] { return daysOfTheWholeHistory(first, last); };
    const QString indexFolder = folder() + '/' + WorkoutFiles::ordersIndexFolder;
    const QString indexPath = indexFolder + '/' + WorkoutFiles::ordersIndexName;
    EXPECT_EQ(days(), textOf(QList{stored[12], stored[11], stored[10]}) + "; unreadable 0");
    const std::optional<QByteArray> learned = startsIndexIn(folder());
    ASSERT_TRUE(learned);
    // Only the user reads it.
    const QFile::Permissions strangers = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
                                         | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    EXPECT_FALSE(QFile::permissions(indexPath).testAnyFlags(strangers));
    // A read that learns nothing new leaves it as it is.
    const std::optional<platform::FileStamp> written = platform::fileStamp(indexPath);
    EXPECT_EQ(days(), decodedWhole());
    finishIndexWrites();
    EXPECT_EQ(platform::fileStamp(indexPath), written);

    WorkoutJournal other;
    const std::function<void()> changes[] = {
        [&] { await(other.restoreEntry(on(first.addDays(1), 8))); },
        [&] {
            await(other.updateCompleted(
                stored[3], stored[3].copyWith({.startedAt = on(first, 9).startedAt()})));
        },
        [&] { await(other.deleteEntry(stored[12])); },
        [&] {
            await(other.updateCompleted(
                stored[11], stored[11].copyWith({.startedAt = on(last.addDays(1)).startedAt()})));
        },
        // The other copy writes the index of its own.
        [&] {
            await(other.restoreEntry(on(last, 7)));
            await(other.readDays(first, last));
        },
        [&] { putFile(fileNameOf(stored[15]), "{"); },
        // Rewritten where it is, with a start on the days and the length it had.
        [&] {
            const WorkoutSession moved = stored[5].copyWith(
                {.startedAt = on(first, 15).startedAt(), .finishedAt = on(first, 15).finishedAt()});
            ASSERT_EQ(textOf(moved).size(), textOf(stored[5]).size());
            rewriteInPlace(folder() + '/' + fileNameOf(stored[5]), textOf(moved).toUtf8());
        },
    };
    for (const auto& change : changes) {
        const QString before = days();
        change();
        const QString after = days();
        EXPECT_EQ(after, decodedWhole());
        EXPECT_NE(after, before);
    }

    // An index that is damaged, cut short, of another form, out of date or no file at all.
    const QString expected = decodedWhole();
    const std::optional<QByteArray> current = startsIndexIn(folder());
    ASSERT_TRUE(current);
    for (const QByteArray& damaged :
         {QByteArray("{"), current->left(current->size() / 2), QByteArray("\xff\xfe"),
          QByteArray(R"({"recordStarts":2,"files":[]})"), QByteArray("[]"), *learned}) {
        finishIndexWrites();
        platform::writeFileAtomically(indexPath, damaged);
        // Written again, and the folder of the records keeps the time by which a journal knows
        // that its listing still holds.
        const auto time = folderTimeOf(folder());
        EXPECT_EQ(days(), expected);
        EXPECT_EQ(startsIndexIn(folder()), current);
        EXPECT_EQ(folderTimeOf(folder()), time);
        EXPECT_EQ(days(), expected);
    }
    // A folder where the index should be, and a file where its folder should be.
    for (const bool fileForItsFolder : {false, true}) {
        finishIndexWrites();
        QDir(indexFolder).removeRecursively();
        if (fileForItsFolder)
            platform::writeFileAtomically(indexFolder, "{");
        else
            platform::createPrivateFolder(indexPath);
        EXPECT_EQ(days(), expected);
        EXPECT_EQ(days(), expected);
        finishIndexWrites();
        if (fileForItsFolder)
            platform::removeFile(indexFolder);
    }

    // It is neither a record nor a damaged file of the journal.
    finishIndexWrites();
    QDir(indexFolder).removeRecursively();
    platform::createPrivateFolder(indexFolder);
    platform::writeFileAtomically(indexPath, "{");
    putFile(fileNameOf(stored[15]), textOf(stored[15]).toUtf8());
    EXPECT_THAT(await(journal->damagedFiles()), IsEmpty());
    const WorkoutHistory whole = await(journal->readHistory());
    EXPECT_EQ(whole.unreadable, 0);
    EXPECT_EQ(whole.sessions.size(), 21);
}

TEST_F(WorkoutJournalTest, AFreshJournalTakesTheFilesFromTheIndexWhileTheFolderKeepsItsTime) {
    const ScopedTimeZone local("Europe/Moscow");
    const QDate first(2025, 3, 10);
    const QDate last = first.addDays(2);
    QList<WorkoutSession> stored;
    for (int day = -5; day < 5; ++day)
        stored << put(workoutOn(first.addDays(day), 12));
    const auto settled = std::filesystem::file_time_type::clock::now() - 1h;
    setFolderTime(folder(), settled);
    const auto days = [&] {
        WorkoutJournal fresh;
        return daysText(fresh, first, last);
    };
    const QString read = days();
    ASSERT_EQ(read, daysOfTheWholeHistory(first, last));
    const std::optional<QByteArray> index = startsIndexIn(folder());
    ASSERT_TRUE(index);

    // Rewritten where it is, with a start on the days: only the file's stamp tells, and the
    // folder keeps its time. A journal that takes the files from the index reads no stamp.
    const Instant moved = workoutOn(first, 15).startedAt();
    const WorkoutSession rewritten =
        stored[0].copyWith({.startedAt = moved, .finishedAt = moved + 1h});
    ASSERT_EQ(textOf(rewritten).size(), textOf(stored[0]).size());
    rewriteInPlace(folder() + '/' + fileNameOf(stored[0]), textOf(rewritten).toUtf8());
    setFolderTime(folder(), settled);
    EXPECT_EQ(days(), read);

    // An index of the form that names no listing, or another folder time, has the folder listed.
    const QString indexPath =
        folder() + '/' + WorkoutFiles::ordersIndexFolder + '/' + WorkoutFiles::ordersIndexName;
    QJsonObject older = QJsonDocument::fromJson(*index).object();
    ASSERT_TRUE(older.contains("listing"));
    older.remove("listing");
    const auto replaceIndex = [&](const QJsonObject& json) {
        QFile file(indexPath);
        ASSERT_TRUE(file.open(QFile::WriteOnly | QFile::Truncate));
        file.write(QJsonDocument(json).toJson());
    };
    replaceIndex(older);
    EXPECT_EQ(days(), daysOfTheWholeHistory(first, last));
    EXPECT_NE(days(), read);

    // Another copy adds a workout on the days: the folder's time changes.
    finishIndexWrites();
    setFolderTime(folder(), settled);
    const QString beforeAdding = days();
    WorkoutJournal other;
    await(other.restoreEntry(workoutOn(last, 7)));
    const QString afterAdding = days();
    EXPECT_EQ(afterAdding, daysOfTheWholeHistory(first, last));
    EXPECT_NE(afterAdding, beforeAdding);
}

// A period of many files, shared out among the workers that read and decode them, with damaged
// ones among them, by journals that take the files from the index and by journals that list the
// folder: files added, removed or damaged behind the index, with any folder time but the index's,
// are seen as the whole history sees them.
TEST_F(WorkoutJournalTest, DaysOfManyFilesReadAsTheWholeHistoryWhateverChangedBehindTheIndex) {
    const ScopedTimeZone local("Europe/Moscow");
    const QDate first(2025, 3, 10);
    const QDate last = first.addDays(3);
    QList<WorkoutSession> stored;
    for (int day = -3; day < 7; ++day) {
        for (int hour = 6; hour < 12; ++hour)
            stored << put(workoutOn(first.addDays(day), hour));
    }
    putFile(fileNameOf(workout()), R"({"title":"x",)");
    const auto settled = std::filesystem::file_time_type::clock::now() - 1h;
    setFolderTime(folder(), settled);
    const auto days = [&] {
        WorkoutJournal fresh;
        return daysText(fresh, first, last);
    };
    // The first read writes the index, which every later fresh journal begins with.
    ASSERT_EQ(days(), daysOfTheWholeHistory(first, last));
    ASSERT_TRUE(startsIndexIn(folder()));
    ASSERT_EQ(days(), daysOfTheWholeHistory(first, last));

    // Each on the days: stored[18] is the first of them.
    const std::function<void()> behindTheIndex[] = {
        [&] { put(workoutOn(last, 20)); },
        [&] { platform::removeFile(folder() + '/' + fileNameOf(stored[24])); },
        [&] { putFile(fileNameOf(stored[20]), "{"); },
        [&] { putFile(fileNameOf(workout()), textOf(workoutOn(first, 21)).toUtf8().left(40)); },
        [&] { put(workoutOn(first, 0)); },
    };
    auto since = settled;
    for (const auto& change : behindTheIndex) {
        const QString before = days();
        finishIndexWrites();
        change();
        // Another time than the index names, long settled: what the index holds is not believed.
        for (const bool settledSince : {false, true}) {
            if (settledSince)
                setFolderTime(folder(), since += 1min);
            const QString after = days();
            EXPECT_EQ(after, daysOfTheWholeHistory(first, last)) << settledSince;
            EXPECT_NE(after, before) << settledSince;
            EXPECT_EQ(days(), after) << settledSince;
        }
    }
    const WorkoutHistory read = await(WorkoutJournal().readDays(first, last));
    EXPECT_EQ(read.sessions.size(), 4 * 6);
    EXPECT_EQ(read.unreadable, 3);
}

// The index as this version writes it, and in the forms that another version or another writer of
// JSON may leave: a fresh journal believes the listing it names exactly when every field of it
// reads, whatever the spacing, the order of the members or the escapes, and members it does not
// know are passed by.
TEST_F(WorkoutJournalTest, AFreshJournalBelievesTheIndexInEveryFormThatReadsAndNoOther) {
    const ScopedTimeZone local("Europe/Moscow");
    const QDate first(2025, 3, 10);
    const QDate last = first.addDays(2);
    QList<WorkoutSession> stored;
    for (int day = -5; day < 5; ++day)
        stored << put(workoutOn(first.addDays(day), 12));
    const auto settled = std::filesystem::file_time_type::clock::now() - 1h;
    setFolderTime(folder(), settled);
    const auto days = [&] {
        WorkoutJournal fresh;
        return daysText(fresh, first, last);
    };
    const QString fromIndex = days();
    const std::optional<QByteArray> written = startsIndexIn(folder());
    ASSERT_TRUE(written);
    // Rewritten in place with a start on the days: only a listing of the folder sees it.
    const Instant moved = workoutOn(first, 15).startedAt();
    const WorkoutSession rewritten =
        stored[0].copyWith({.startedAt = moved, .finishedAt = moved + 1h});
    ASSERT_EQ(textOf(rewritten).size(), textOf(stored[0]).size());
    rewriteInPlace(folder() + '/' + fileNameOf(stored[0]), textOf(rewritten).toUtf8());
    const QString listed = daysOfTheWholeHistory(first, last);
    ASSERT_NE(listed, fromIndex);

    const Json index = Json::parse(written->begin(), written->end());
    ASSERT_GE(index.at("files").size(), 10);
    ASSERT_TRUE(index.at("listing").at("others").empty());
    const auto changed = [&](const std::function<void(Json&)>& change) {
        Json json = index;
        change(json);
        return encodeJsonUtf8(json);
    };
    const QByteArray firstName = QByteArray::fromStdString(index["files"][0][0]);
    QByteArray escaped = *written;
    escaped.replace('"' + firstName, "\"\\u0073" + firstName.mid(1));
    // The entry of the rewritten file, whose start off the days the index keeps.
    const auto entry = [&](Json& json) -> Json& {
        for (Json& file : json["files"]) {
            if (file[0] == fileNameOf(stored[0]).toStdString())
                return file;
        }
        throw std::logic_error("no entry");
    };
    QByteArray overflowing = changed([&](Json& json) { entry(json)[1] = 12345678901234567u; });
    overflowing.replace("12345678901234567", "123456789012345678901");
    const std::pair<QByteArray, bool> forms[] = {
        {*written, true},
        // The numbers at the ends of their ranges.
        {changed([&](Json& json) {
             entry(json)[1] = std::numeric_limits<quint64>::max();
             entry(json)[5] = std::numeric_limits<qint64>::min();
             entry(json)[6] = -1;
         }),
         true},
        {QByteArray::fromStdString(index.dump(2)), true},
        {changed([](Json& json) {
             Json reordered = Json::object();
             reordered["listing"] = json["listing"];
             reordered["files"] = json["files"];
             reordered["recordStarts"] = json["recordStarts"];
             json = reordered;
         }),
         true},
        {changed([](Json& json) {
             json["note"] = Json::array({1.5, "x"});
             json["listing"]["note"] = nullptr;
         }),
         true},
        {escaped, true},
        // Out of the written order, and an entry twice.
        {changed([](Json& json) {
             std::ranges::reverse(json["files"]);
             json["files"].push_back(json["files"][0]);
         }),
         true},
        {changed([](Json& json) { json["recordStarts"] = 2; }), false},
        {changed([](Json& json) { json["recordStarts"] = 1.0; }), false},
        {changed([](Json& json) { json["files"][3][2] = 1e3; }), false},
        {changed([](Json& json) { json["files"][3][1] = -1; }), false},
        {changed([](Json& json) { json["files"][3][0] = "session-x.json"; }), false},
        // Names that are not a record's, however near, where the written order keeps them: a
        // digit short, a capital, another suffix or prefix, and among the others of the listing a
        // letter past the hexadecimal ones.
        {changed([](Json& json) {
             json["files"].back()[0] = "session-" + std::string(63, 'f') + ".json";
         }),
         false},
        {changed([](Json& json) {
             json["files"].back()[0] = "session-" + std::string(63, 'f') + "F.json";
         }),
         false},
        {changed([](Json& json) {
             json["files"].back()[0] = "session-" + std::string(64, 'f') + ".jsonx";
         }),
         false},
        {changed(
             [](Json& json) { json["files"][0][0] = "Session-" + std::string(64, '0') + ".json"; }),
         false},
        {changed([](Json& json) {
             json["listing"]["others"].push_back(
                 Json::array({"session-" + std::string(63, 'f') + "g.json", nullptr}));
         }),
         false},
        {changed([](Json& json) {
             json["listing"]["folderModified"] =
                 json["listing"]["folderModified"].get<qint64>() + 1;
         }),
         false},
        {changed([](Json& json) { json["listing"]["folderModified"] = 1.5; }), false},
        {changed([](Json& json) { json["listing"].erase("others"); }), false},
        // A name that the orders hold, also when the listing comes first, and a stamp of three
        // numbers.
        {changed([](Json& json) {
             json["listing"]["others"].push_back(Json::array({json["files"][0][0], nullptr}));
         }),
         false},
        {changed([](Json& json) {
             Json reordered = Json::object();
             reordered["listing"] = json["listing"];
             reordered["listing"]["others"].push_back(
                 Json::array({json["files"].back()[0], nullptr}));
             reordered["recordStarts"] = json["recordStarts"];
             reordered["files"] = json["files"];
             json = reordered;
         }),
         false},
        {changed([](Json& json) {
             json["listing"]["others"].push_back(Json::array(
                 {"session-" + std::string(64, '0') + ".json", Json::array({1, 2, 3})}));
         }),
         false},
        {written->left(written->size() - 1), false},
        {*written + "]", false},
        {overflowing, false},
    };
    for (const auto& [form, believed] : forms) {
        finishIndexWrites();
        platform::writeFileAtomically(folder() + '/' + WorkoutFiles::ordersIndexFolder + '/'
                                          + WorkoutFiles::ordersIndexName,
                                      form);
        setFolderTime(folder(), settled);
        EXPECT_EQ(days(), believed ? fromIndex : listed) << form.left(400).toStdString();
    }
}

// A fresh start knows the files' orders from the folder's index: its first rows read only the
// newest files (and what names no start), and the rest reads the others behind them.
TEST_F(WorkoutJournalTest, FirstRowsOfAFreshJournalWithTheIndexReadOnlyTheNewestFiles) {
    QList<WorkoutSession> stored;
    for (int day = 1; day <= 30; ++day)
        stored << put(finishedWorkout(QString("2025-03-%1T10:00Z").arg(day, 2, 10, QChar('0'))));
    // Damaged: the newest start that a file names, and a file that names none.
    putFile(fileNameOf(workout()),
            R"({"startedAt":"2025-05-02T10:00:00.000Z","finishedAt":"2025-05-02T11:00:00.000Z",)");
    putFile(fileNameOf(workout()), R"({"title":"x",)");
    setFolderTime(folder(), std::filesystem::file_time_type::clock::now() - 1h);
    // A day's screen of an earlier start learned every file's order.
    await(WorkoutJournal().readDays(QDate(2025, 3, 1), QDate(2025, 3, 1)));
    ASSERT_TRUE(startsIndexIn(folder()));
    const auto readInTwoSteps = [](int count) {
        WorkoutJournal fresh;
        const HistoryStart start = await(fresh.readHistoryStart(count));
        return std::pair(start, await(WorkoutJournal::readHistoryRest(start)));
    };
    const WorkoutHistory whole = await(WorkoutJournal().readHistory());
    ASSERT_EQ(whole.sessions.size(), 30);
    ASSERT_EQ(whole.unreadable, 2);
    // Of the 31 files whose orders the index holds, the damaged newest one and as many as shown
    // are read first.
    for (const auto& [count, unread] :
         {std::pair(0, 31), std::pair(1, 29), std::pair(3, 27), std::pair(40, 0)}) {
        const auto [start, rest] = readInTwoSteps(count);
        EXPECT_EQ(textOf(start.newest), textOf(whole.sessions.first(std::min(count, 30)))) << count;
        EXPECT_EQ(start.rest->unread.size(), unread) << count;
        EXPECT_EQ(textOf(rest.sessions), textOf(whole.sessions)) << count;
        EXPECT_EQ(rest.unreadable, whole.unreadable) << count;
    }

    // Another copy moves the oldest workout to the newest place: its file's stamp is no longer the
    // one the index holds it with, so it is read before the first rows.
    WorkoutJournal other;
    const WorkoutSession moved = stored[0].copyWith(
        {.startedAt = instant("2025-06-01T10:00Z"), .finishedAt = instant("2025-06-01T11:00Z")});
    await(other.updateCompleted(stored[0], moved));
    const auto [start, rest] = readInTwoSteps(1);
    EXPECT_EQ(textOf(start.newest), textOf(QList{moved}));
    EXPECT_EQ(textOf(rest.sessions), textOf(await(WorkoutJournal().readHistory()).sessions));
}

TEST_F(WorkoutJournalTest, UnchangedFolderIsReadNoMoreButAnotherCopysChangeIsSeenAtOnce) {
    QList<WorkoutSession> stored;
    for (int day = 10; day < 15; ++day)
        stored << put(finishedWorkout(QString("2025-02-%1T10:00Z").arg(day)));
    // A history kept for a while: its folder last changed long ago.
    setFolderTime(folder(), std::filesystem::file_time_type::clock::now() - 1h);
    const WorkoutHistory first = await(journal->readHistory());
    ASSERT_EQ(first.sessions.size(), 5);

    // Had the journal listed, stamped or read a file, it would see this one's new title.
    const WorkoutSession behindItsBack = stored[2].copyWith({.title = "Мимо папки"});
    rewriteInPlace(folder() + '/' + fileNameOf(stored[2]), textOf(behindItsBack).toUtf8());
    EXPECT_EQ(historyText(), textOf(first.sessions));
    const HistoryStart start = await(journal->readHistoryStart(2));
    EXPECT_EQ(textOf(await(WorkoutJournal::readHistoryRest(start)).sessions),
              textOf(first.sessions));

    // Another copy of the application, with a journal of its own, writes between two returns.
    WorkoutJournal other;
    const WorkoutSession added = finishedWorkout("2025-02-20T10:00Z");
    await(other.restoreEntry(added));
    await(other.deleteEntry(stored[0]));
    const WorkoutHistory after = await(journal->readHistory());
    EXPECT_EQ(textOf(after.sessions), textOf(await(WorkoutJournal().readHistory()).sessions));
    EXPECT_EQ(textOf(after.sessions.first()), textOf(added));
    EXPECT_EQ(after.sessions.size(), 5);
    EXPECT_TRUE(std::ranges::none_of(after.sessions, [&](const WorkoutSession& session) {
        return session.id() == stored[0].id();
    }));
}

TEST_F(WorkoutJournalTest, WholeHistoryOfAnUnchangedFolderIsGivenAgainUntilAnythingChanges) {
    QList<WorkoutSession> stored;
    for (int day = 10; day < 15; ++day)
        stored << put(finishedWorkout(QString("2025-02-%1T10:00Z").arg(day)));
    const WorkoutSession repaired = finishedWorkout("2025-02-16T10:00Z");
    const QString damaged = fileNameOf(repaired);
    putFile(damaged, "{");
    const auto settled = std::filesystem::file_time_type::clock::now() - 1h;
    setFolderTime(folder(), settled);
    const WorkoutHistory first = await(journal->readHistory());
    ASSERT_EQ(first.sessions.size(), 5);
    ASSERT_EQ(first.unreadable, 1);

    // A file that could not be read is read again, even where the folder's time stays.
    rewriteInPlace(folder() + '/' + damaged, textOf(repaired).toUtf8());
    const WorkoutHistory whole = await(journal->readHistory());
    EXPECT_EQ(whole.unreadable, 0);
    EXPECT_EQ(textOf(whole.sessions.first()), textOf(repaired));
    const WorkoutHistory again = await(journal->readHistory());
    EXPECT_EQ(again.sessions.constData(), whole.sessions.constData()) << "given as it was";
    EXPECT_EQ(textOf(again.sessions), textOf(whole.sessions));

    // Its own changes are seen whatever the folder's time says; a ranged read between them
    // changes nothing of what the history gives.
    const WorkoutSession edited =
        await(journal->updateCompleted(stored[1], stored[1].copyWith({.title = "Вечер"})));
    setFolderTime(folder(), settled);
    const QDate from(2025, 2, 9);
    const QDate to(2025, 2, 13);
    EXPECT_EQ(textOf(await(journal->readDays(from, to)).sessions),
              textOf(await(WorkoutJournal().readDays(from, to)).sessions));
    const WorkoutHistory afterEdit = await(journal->readHistory());
    EXPECT_EQ(textOf(afterEdit.sessions), textOf(await(WorkoutJournal().readHistory()).sessions));
    EXPECT_TRUE(std::ranges::any_of(afterEdit.sessions, [&](const WorkoutSession& session) {
        return textOf(session) == textOf(edited);
    }));
    await(journal->readHistory());
    await(journal->deleteEntry(stored[3]));
    setFolderTime(folder(), settled);
    const WorkoutHistory afterDelete = await(journal->readHistory());
    EXPECT_EQ(afterDelete.sessions.size(), 5);
    EXPECT_EQ(textOf(afterDelete.sessions), textOf(await(WorkoutJournal().readHistory()).sessions));
}

TEST_F(WorkoutJournalTest, WholeReadsAskedForTogetherDecodeTheHistoryOnce) {
    QList<WorkoutSession> stored;
    for (int day = 10; day < 15; ++day)
        stored << put(finishedWorkout(QString("2025-02-%1T10:00Z").arg(day)));
    Task<WorkoutHistory> first = journal->readHistory();
    Task<WorkoutHistory> second = journal->readHistory();
    const WorkoutHistory one = await(first);
    const WorkoutHistory other = await(second);
    ASSERT_EQ(one.sessions.size(), 5);
    EXPECT_EQ(other.sessions.constData(), one.sessions.constData()) << "decoded once";

    // One asked for once the journal has changed a file reads anew, whether or not a read that
    // began before is still on its way.
    Task<WorkoutHistory> early = journal->readHistory();
    await(journal->updateCompleted(stored[1], stored[1].copyWith({.title = "Вечер"})));
    const WorkoutHistory late = await(journal->readHistory());
    EXPECT_TRUE(std::ranges::any_of(
        late.sessions, [](const WorkoutSession& session) { return session.title() == "Вечер"; }));
    await(early);
}

TEST_F(WorkoutJournalTest, ChangeWithinTheSameStepOfTheFolderClockIsSeen) {
    const WorkoutSession kept = put(finishedWorkout("2025-02-10T10:00Z"));
    const WorkoutSession removed = put(finishedWorkout("2025-02-11T10:00Z"));
    // The folder changed just now, so its time cannot tell a change made in the same step.
    EXPECT_EQ(await(journal->readHistory()).sessions.size(), 2);
    const auto time = folderTimeOf(folder());
    WorkoutJournal other;
    await(other.deleteEntry(removed));
    const WorkoutSession added = finishedWorkout("2025-02-12T10:00Z");
    await(other.restoreEntry(added));
    setFolderTime(folder(), time);
    EXPECT_EQ(historyText(), textOf(QList{added, kept}));
}

TEST_F(WorkoutJournalTest, ItsOwnChangesAndAnotherScopeAreReadAnew) {
    const WorkoutSession record = saveAndFinish(workout());
    const WorkoutSession other = put(finishedWorkout());
    const WorkoutHistory first = await(journal->readHistory());
    const WorkoutSession edited =
        await(journal->updateCompleted(record, record.copyWith({.title = "Вечер"})));
    EXPECT_EQ(historyText(), textOf(QList{edited, other}));
    await(journal->deleteEntry(other));
    EXPECT_EQ(historyText(), textOf(edited));

    setActiveRecordScope("guest");
    const WorkoutSession guests = put(finishedWorkout());
    EXPECT_EQ(historyText(), textOf(guests));
    setActiveRecordScope("");
    EXPECT_EQ(historyText(), textOf(edited));
    EXPECT_FALSE(sameValues(await(journal->readHistory()).sessions, first.sessions.first(1)));
}

TEST_F(WorkoutJournalTest, HistoryIgnoresFilesWithOtherNames) {
    const QString digits(64, 'a');
    for (const QString& name :
         QStringList{"draft.json", "session-" + digits.toUpper() + ".json",
                     "session-" + digits.mid(1) + ".json", "session-" + digits.mid(1) + "g.json",
                     "session-" + digits + ".json.tmp", "session-" + digits + ".json\n"})
        putFile(name, "{");
    EXPECT_EQ(await(journal->readHistory()).unreadable, 0);
}

TEST_F(WorkoutJournalTest, DamagedFilesAreCountedAndCanBeRemoved) {
    const WorkoutSession good = put(finishedWorkout());
    QStringList damaged;
    for (const QByteArray& content :
         QByteArrayList{"", "{", "[]", "\xff", R"({"version":1})", textOf(good).toUtf8(),
                        textOf(good).replace("external", "x").toUtf8()}) {
        damaged.append(fileNameOf(workout()));
        putFile(damaged.last(), content);
    }
    for (const WorkoutSession& invalid :
         {workout(), finishedWorkout().copyWith({.finishedAt = Instant()}),
          finishedWorkout().copyWith({.exercises = QList{exercise("Жим", {warmup(doneSet())})}}),
          finishedWorkout().copyWith(
              {.exercises = QList{exercise("Жим", {doneSet(1e308, 1), doneSet(1e308, 1)})}})}) {
        EXPECT_EQ(failureOf<FormatError>([&] { journal->validateArchive(invalid); }),
                  "Повреждена запись тренировки");
        damaged.append(fileNameOf(put(invalid)));
    }

    const WorkoutHistory history = await(journal->readHistory());
    EXPECT_EQ(textOf(history.sessions), textOf(good));
    EXPECT_EQ(history.unreadable, damaged.size());
    EXPECT_THAT(await(journal->damagedFiles()), UnorderedElementsAreArray(damaged));

    // Neither a sound file that is named nor a damaged one that is not is touched.
    await(journal->removeDamaged(damaged.mid(1) << fileNameOf(good)));
    EXPECT_THAT(await(journal->damagedFiles()), ElementsAre(damaged.first()));
    EXPECT_EQ(historyText(), textOf(good));
    EXPECT_EQ(std::ssize(files()), damaged.size() + 1);
}

TEST_F(WorkoutJournalTest, FileDeletedDuringTheReadIsCountedOnce) {
    const WorkoutSession kept = put(finishedWorkout());
    const WorkoutSession deleted = put(finishedWorkout());
    QThreadPool::globalInstance()->waitForDone();

    // The listing ends on its worker; the reads cannot start until the event loop runs.
    const Task<WorkoutHistory> reading = journal->readHistory();
    QThreadPool::globalInstance()->waitForDone();
    platform::removeFile(folder() + '/' + fileNameOf(deleted));

    // The history lacks a workout that was listed, so it is not complete.
    const WorkoutHistory history = await(reading);
    EXPECT_EQ(textOf(history.sessions), textOf(kept));
    EXPECT_EQ(history.unreadable, 1);

    // Nothing is left to set aside, and the next read is complete again.
    EXPECT_THAT(await(journal->damagedFiles()), IsEmpty());
    EXPECT_EQ(await(journal->readHistory()).unreadable, 0);
}

TEST_F(WorkoutJournalTest, DamagedRecordDoesNotBlockFinishingItsDraft) {
    const WorkoutSession draft = workout();
    await(journal->saveDraft(draft));
    putFile(fileNameOf(draft), "{");

    const WorkoutSession record = saveAndFinish(draft);

    EXPECT_EQ(historyText(), textOf(record));
    EXPECT_THAT(files(), Contains(Pair(testing::_, "{")));
}

TEST_F(WorkoutJournalTest, DamagedDraftIsKeptUntilTheUserRemovesIt) {
    const WorkoutSession record = put(finishedWorkout());
    putFile("draft.json", "{");
    EXPECT_THROW(await(journal->draft()), FormatError);
    EXPECT_THROW(await(journal->saveDraft(workout())), FormatError);
    EXPECT_THROW(await(journal->restoreEntry(finishedWorkout())), FormatError);
    EXPECT_EQ(historyText(), textOf(record));

    await(journal->removeDamaged(await(journal->damagedFiles())));

    EXPECT_EQ(draftChanges(), 1);
    EXPECT_EQ(draftText(), "(none)");
    EXPECT_THAT(files(), Contains(Pair(testing::_, "{")));
}

TEST_F(WorkoutJournalTest, EveryKindOfDamageIsKeptAsItIsUntilTheUserSetsItAside) {
    const WorkoutSession good = put(finishedWorkout());
    for (const auto& [damage, name] : damageCases) {
        SCOPED_TRACE(name);
        const WorkoutSession lost = finishedWorkout();
        const QString record = folder() + '/' + fileNameOf(lost);
        const QString draft = folder() + "/draft.json";
        putDamage(record, damage, textOf(lost).toUtf8(), R"({"version":1})");
        putDamage(draft, damage, textOf(workout()).toUtf8(), "[]");
        const QString recordBefore = standing(record);
        const QString draftBefore = standing(draft);

        EXPECT_THROW(await(journal->draft()), Error);
        const WorkoutHistory history = await(journal->readHistory());
        EXPECT_EQ(textOf(history.sessions), textOf(good));
        EXPECT_EQ(history.unreadable, 1);
        EXPECT_THAT(await(journal->damagedFiles()),
                    UnorderedElementsAre("draft.json", fileNameOf(lost)));
        EXPECT_THROW(await(journal->saveDraft(workout())), Error);
        // Refused as another version, or as a place that cannot be looked at.
        EXPECT_THROW(await(journal->restoreEntry(lost)), Error);
        EXPECT_EQ(standing(record), recordBefore);
        EXPECT_EQ(standing(draft), draftBefore);
        EXPECT_THAT(temporaryFiles(folder()), IsEmpty());

        const QStringList aside = await(journal->removeDamaged({"draft.json", fileNameOf(lost)}));
        ASSERT_EQ(aside.size(), 2);
        EXPECT_TRUE(aside[0].startsWith("draft.json.") && aside[0].endsWith(".damaged"));
        EXPECT_EQ(standing(folder() + '/' + aside[0]), draftBefore);
        EXPECT_EQ(standing(folder() + '/' + aside[1]), recordBefore);
        EXPECT_EQ(draftText(), "(none)");
        EXPECT_EQ(await(journal->readHistory()).unreadable, 0);
        EXPECT_THAT(await(journal->damagedFiles()), IsEmpty());
    }
}

TEST_F(WorkoutJournalTest, AnyDamageWhereADraftsRecordShouldBeIsSetAsideByItsFinish) {
    for (const auto& [damage, name] : damageCases) {
        SCOPED_TRACE(name);
        const WorkoutSession draft = workout();
        await(journal->saveDraft(draft));
        const QString record = folder() + '/' + fileNameOf(draft);
        putDamage(record, damage, textOf(finishedWorkout()).toUtf8(), "{}");
        const QString before = standing(record);

        const WorkoutSession finished = saveAndFinish(draft);

        EXPECT_TRUE(historyText().contains(textOf(finished)));
        const QStringList aside = QDir(folder()).entryList({fileNameOf(draft) + ".*.damaged"},
                                                           QDir::AllEntries | QDir::System);
        ASSERT_EQ(aside.size(), 1);
        EXPECT_EQ(standing(folder() + '/' + aside[0]), before);
    }
}

TEST_F(WorkoutJournalTest, EditKeepsTheDurationTheSourceAndThePlanGaps) {
    const WorkoutSession stored =
        put(WorkoutSession::start(
                {.source = WorkoutSource{.programId = "p"}, .exercises = workout().exercises()})
                .copyWith({.finishedAt = clock->now() + 45min,
                           .readiness = WorkoutReadiness::tired,
                           .unfinishedPlan = QList{WorkoutPlanGap("Тяга", 2)}}));
    const WorkoutSession edited({
        .id = stored.id(),
        .title = "Спина",
        .startedAt = stored.startedAt() - 1h,
        .exercises = {exercise("Тяга", {doneSet(), plannedSet()}, {doneSet()})},
        .paired = true,
    });

    const WorkoutSession record = await(journal->updateCompleted(stored, edited));

    EXPECT_EQ(textOf(record), textOf(stored.copyWith({
                                  .title = "Спина",
                                  .startedAt = edited.startedAt(),
                                  .finishedAt = edited.startedAt() + 45min,
                                  .clearReadiness = true,
                                  .exercises = QList{exercise("Тяга", {doneSet()}, {doneSet()})},
                                  .paired = true,
                              })));
    EXPECT_EQ(historyText(), textOf(record));
    EXPECT_EQ(draftChanges(), 0);
}

TEST_F(WorkoutJournalTest, RefusedEditChangesNothing) {
    const WorkoutSession stored = put(finishedWorkout());
    const WorkoutSession missing = finishedWorkout();
    const WorkoutSession open = workout();
    const auto refusal = [this](const WorkoutSession& read, const WorkoutSession& edited) {
        return failureOf<Error>(journal->updateCompleted(read, edited));
    };

    EXPECT_EQ(refusal(stored, missing), "Неизвестная завершённая тренировка");
    EXPECT_EQ(refusal(open, open), "Неизвестная завершённая тренировка");
    EXPECT_EQ(refusal(missing, missing), "Запись тренировки не найдена");
    EXPECT_EQ(refusal(stored.copyWith({.title = "x"}), stored),
              "Тренировка уже изменилась. Откройте её заново");
    EXPECT_EQ(refusal(stored, stored.copyWith({.exercises = QList<WorkoutExercise>()})),
              "Отметьте хотя бы один выполненный рабочий подход");
    EXPECT_EQ(historyText(), textOf(stored));
}

TEST_F(WorkoutJournalTest, DeletesOnlyWhatTheCallerSaw) {
    const WorkoutSession record = put(finishedWorkout());
    const WorkoutSession draft = workout();
    EXPECT_EQ(failureOf<StateError>(journal->deleteEntry(draft)), "Запись уже изменилась");
    await(journal->saveDraft(draft));

    for (const WorkoutSession& entry : {draft, record}) {
        EXPECT_EQ(failureOf<StateError>(journal->deleteEntry(entry.copyWith({.title = "x"}))),
                  "Запись уже изменилась");
        await(journal->deleteEntry(entry));
    }
    EXPECT_THAT(files(), IsEmpty());
    EXPECT_EQ(failureOf<FormatError>(journal->deleteEntry(record)), "Запись тренировки не найдена");
}

TEST_F(WorkoutJournalTest, RestoresUnlessAnotherVersionIsThere) {
    const WorkoutSession draft = workout();
    const WorkoutSession record = saveAndFinish(draft);
    EXPECT_EQ(failureOf<StateError>(journal->restoreEntry(record)), anotherVersion);
    EXPECT_EQ(failureOf<StateError>(journal->restoreEntry(draft)), anotherVersion);

    await(journal->deleteEntry(record));
    await(journal->saveDraft(draft));
    EXPECT_EQ(failureOf<StateError>(journal->restoreEntry(record)), anotherVersion);
    EXPECT_EQ(failureOf<StateError>(journal->restoreEntry(workout())), anotherVersion);

    const WorkoutSession other = finishedWorkout();
    await(journal->restoreEntry(other));
    EXPECT_EQ(historyText(), textOf(other));
    EXPECT_EQ(draftText(), textOf(draft));
}

TEST_F(WorkoutJournalTest, DoesNotRestoreAnInvalidWorkout) {
    EXPECT_THROW(await(journal->restoreEntry(workout({exercise(" ")}))), FormatError);
    EXPECT_THROW(await(journal->restoreEntry(workout().copyWith({.finishedAt = Instant()}))),
                 FormatError);
    EXPECT_THAT(files(), IsEmpty());
}

TEST_F(WorkoutJournalTest, OperationsStayInTheScopeTheyWereRequestedIn) {
    const WorkoutSession owners = workout();
    const WorkoutSession guests = workout();
    const WorkoutSession older = put(finishedWorkout());

    // When the scope changes, the read and the first change are under way and the next is queued.
    const auto reading = journal->readHistory();
    const auto saving = journal->saveDraft(owners);
    const auto finishing = journal->finish(owners);
    setActiveRecordScope("guest");
    await(journal->saveDraft(guests));

    EXPECT_TRUE(folder().endsWith("/veltram.profile.guest.workouts-v1"));
    EXPECT_THAT(files(), ElementsAre(Pair("draft.json", textOf(guests))));
    EXPECT_EQ(historyText(), "");
    EXPECT_EQ(textOf(await(reading).sessions.last()), textOf(older));

    setActiveRecordScope("");
    EXPECT_EQ(draftText(), "(none)");
    EXPECT_EQ(historyText(), textOf(QList{finishing.result(), older}));
}

TEST_F(WorkoutJournalTest, AnotherCopysLockHoldsUpChangesButNotTheHistory) {
    const WorkoutSession record = put(finishedWorkout());
    std::optional<platform::FileLock> lock(std::in_place, folder() + "/journal.lock");

    const Task<> deleting = journal->deleteEntry(record);
    for (int look = 0; look < 20; ++look)
        EXPECT_EQ(historyText(), textOf(record));
    EXPECT_FALSE(deleting.isDone());

    lock.reset();
    await(deleting);
    EXPECT_EQ(historyText(), "");
}

TEST_F(WorkoutJournalTest, FreshJournalsShareNeitherTheirChainNorTheirNotifier) {
    platform::createPrivateFolder(folder());
    std::optional<platform::FileLock> lock(std::in_place, folder() + "/journal.lock");
    const Task<> held = journal->saveDraft(workout());

    // The guest's folder is free, but this journal's next operation waits for its turn.
    setActiveRecordScope("guest");
    const Task<> queued = journal->saveDraft(workout());
    WorkoutJournal other;
    const WorkoutSession guests = workout();
    await(other.saveDraft(guests));

    EXPECT_THAT(files(), ElementsAre(Pair("draft.json", textOf(guests))));
    EXPECT_EQ(other.draftChanged().value(), 1);
    EXPECT_EQ(draftChanges(), 0);
    EXPECT_FALSE(held.isDone());
    EXPECT_FALSE(queued.isDone());

    lock.reset();
    await(held);
    EXPECT_EQ(failureOf<StateError>(queued), "Сначала завершите или отмените начатую тренировку");
    EXPECT_EQ(draftChanges(), 1);
    EXPECT_EQ(other.draftChanged().value(), 1);
}

} // namespace
} // namespace veltram::test

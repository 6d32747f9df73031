#include "recovery/recovery_journal.h"

#include "data/browser_records.h"
#include "data/json_members.h"
#include "platform/files.h"
#include "tests/support/damaged_files.h"
#include "tests/support/scoped_record_scope.h"
#include "tests/support/temporary_app_paths.h"
#include "tests/support/testing.h"

namespace veltram::test {
namespace {

constexpr auto outOfRange = "Проверьте самочувствие и длительность сна";
constexpr auto unreadable = "Не удалось прочитать отметку";

RecoveryEntry entry(QDate date, int wellbeing = 4, std::optional<int> sleep = {}) {
    return RecoveryEntry(date, wellbeing, sleep);
}

const QDate march7(2025, 3, 7);

TEST(RecoveryEntryTest, WritesItsKeysInOrderAndSleepOnlyWhenItHasOne) {
    EXPECT_EQ(encodeJson(entry(march7, 4, 450).toJson()),
              R"({"version":1,"date":"2025-03-07","wellbeing":4,"sleepMinutes":450})");
    EXPECT_EQ(encodeJson(entry(march7, 4).toJson()),
              R"({"version":1,"date":"2025-03-07","wellbeing":4})");
    EXPECT_EQ(encodeJson(entry(march7, 1, 0).toJson()),
              R"({"version":1,"date":"2025-03-07","wellbeing":1,"sleepMinutes":0})");
    for (const RecoveryEntry& each :
         {entry(march7, 5, 1440), entry(march7, 2), entry(march7, 3, 0)})
        EXPECT_EQ(RecoveryEntry::fromJson(decodeJson(encodeJson(each.toJson()))), each);
}

TEST(RecoveryEntryTest, ScoreAndSleepHaveTheirRanges) {
    struct Case {
        int wellbeing;
        std::optional<int> sleep;
        bool valid;
    };
    const Case cases[] = {{1, {}, true},  {5, 1440, true}, {3, 0, true},    {0, {}, false},
                          {6, {}, false}, {4, -1, false},  {4, 1441, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wellbeing);
        const QString failure =
            failureOf<FormatError>([&] { return RecoveryEntry(march7, c.wellbeing, c.sleep); });
        EXPECT_EQ(failure, c.valid ? "(no failure)" : outOfRange);
    }
    // Two entries are equal field by field, an absent sleep only to an absent one.
    EXPECT_NE(entry(march7, 4, 0), entry(march7, 4));
    EXPECT_NE(entry(march7, 4), entry(march7.addDays(1), 4));
}

TEST(RecoveryEntryTest, ReadsOnlyTheExactForm) {
    struct Case {
        const char* json;
        const char* failure;
    };
    const Case cases[] = {
        {R"({"version":1,"date":"2025-03-07","wellbeing":4,"sleepMinutes":null})", nullptr},
        {R"({"version":2,"date":"2025-03-07","wellbeing":4})", unreadable},
        {R"({"date":"2025-03-07","wellbeing":4})", unreadable},
        {R"({"version":1,"date":"2025-3-7","wellbeing":4})", unreadable},
        {R"({"version":1,"date":"2025-02-30","wellbeing":4})", unreadable},
        {R"({"version":1,"date":"2025-03-07T00:00:00Z","wellbeing":4})", unreadable},
        {R"({"version":1,"date":7,"wellbeing":4})", unreadable},
        {R"({"version":1,"date":"2025-03-07","wellbeing":"4"})", "type"},
        {R"({"version":1,"date":"2025-03-07","wellbeing":4.0})", "type"},
        {R"({"version":1,"date":"2025-03-07","wellbeing":4,"sleepMinutes":"450"})", "type"},
        {R"({"version":1,"date":"2025-03-07","wellbeing":9})", outOfRange},
        {R"({"version":1,"date":"2025-03-07","wellbeing":4,"sleepMinutes":1441})", outOfRange},
        {R"({"version":1,"date":"2025-03-07","wellbeing":18446744073709551615})", outOfRange},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const Json json = decodeJson(QString::fromUtf8(c.json));
        if (!c.failure) {
            EXPECT_EQ(RecoveryEntry::fromJson(json), entry(march7, 4));
        } else if (QString(c.failure) == "type") {
            EXPECT_THROW(RecoveryEntry::fromJson(json), JsonTypeError);
        } else {
            EXPECT_EQ(failureOf<FormatError>([&] { return RecoveryEntry::fromJson(json); }),
                      c.failure);
        }
    }
}

class RecoveryJournalTest : public testing::Test {
protected:
    QString folder() const {
        return paths->applicationSupport + '/' + browserRecordKey(RecoveryJournal::folderName);
    }

    void putFile(const QString& name, const QByteArray& content) const {
        platform::createPrivateFolder(folder());
        platform::writeFileAtomically(folder() + '/' + name, content);
    }

    std::optional<QString> fileText(const QString& name) const {
        const auto bytes = platform::readFile(folder() + '/' + name);
        return bytes ? std::optional(QString::fromUtf8(*bytes)) : std::nullopt;
    }

    QList<RecoveryEntry> days(QDate from, QDate to) { return await(journal->readDays(from, to)); }

    TemporaryAppPaths paths;
    ScopedRecordScope scope;
    platform::ScopedService<RecoveryJournal> journal;
};

TEST_F(RecoveryJournalTest, ReadsTheDaysOfARangeInDateOrder) {
    for (const int day : {9, 4, 7})
        await(journal->replace(std::nullopt, entry(QDate(2025, 3, day), day % 5 + 1)));
    EXPECT_EQ(days(QDate(2025, 3, 1), QDate(2025, 3, 31)),
              (QList{entry(QDate(2025, 3, 4), 5), entry(march7, 3), entry(QDate(2025, 3, 9), 5)}));
    EXPECT_EQ(days(march7, march7), QList{entry(march7, 3)});
    EXPECT_EQ(days(QDate(2025, 3, 5), QDate(2025, 3, 6)), QList<RecoveryEntry>());
    // A range that ends before it begins reads nothing, not even a damaged document.
    putFile("2025-03-08.json", "не JSON");
    EXPECT_EQ(days(QDate(2025, 3, 9), QDate(2025, 3, 1)), QList<RecoveryEntry>());
    EXPECT_THROW(await(journal->readDays(march7, QDate(2025, 3, 9))), FormatError);
    // Of two damaged days, the earlier one is told, however the reads of the range end.
    putFile("2025-03-08.json", R"({"version":1,"date":"2025-03-07","wellbeing":4})");
    putFile("2025-03-10.json", R"({"version":1,"date":"2025-03-10","wellbeing":7})");
    EXPECT_EQ(failureOf<FormatError>([&] { return journal->readDays(march7, QDate(2025, 3, 10)); }),
              unreadable);
    putFile("2025-03-08.json", R"({"version":1,"date":"2025-03-08","wellbeing":4})");
    EXPECT_EQ(failureOf<FormatError>([&] { return journal->readDays(march7, QDate(2025, 3, 10)); }),
              outOfRange);
}

TEST_F(RecoveryJournalTest, AMonthsLongRangeComesInDateOrderAndTellsItsFirstDamagedDay) {
    // Long enough to be read in several stretches side by side, with days left out between.
    const QDate first(2025, 1, 1);
    const QDate last = first.addDays(299);
    QList<RecoveryEntry> expected;
    for (int offset = 0; offset < 300; ++offset) {
        if (offset % 7 == 3)
            continue;
        const RecoveryEntry each = entry(first.addDays(offset), offset % 5 + 1, offset);
        putFile(recoveryKey(each.date()) + ".json", encodeJson(each.toJson()).toUtf8());
        expected.append(each);
    }
    const auto between = [&](int from, int to) {
        QList<RecoveryEntry> within;
        for (const RecoveryEntry& each : std::as_const(expected)) {
            if (each.date() >= first.addDays(from) && each.date() <= first.addDays(to))
                within.append(each);
        }
        return within;
    };
    EXPECT_EQ(days(first, last), expected);
    EXPECT_EQ(days(first.addDays(99), first.addDays(240)), between(99, 240));

    // Of a damaged day near the start and one near the end, the earlier one is told.
    const auto damage = [&](int offset, const char* wellbeing, int dated) {
        putFile(recoveryKey(first.addDays(offset)) + ".json",
                QByteArray(R"({"version":1,"date":")") + recoveryKey(first.addDays(dated)).toUtf8()
                    + R"(","wellbeing":)" + wellbeing + "}");
    };
    damage(280, "9", 280);
    damage(20, "4", 21);
    EXPECT_EQ(failureOf<FormatError>([&] { return journal->readDays(first, last); }), unreadable);
    damage(20, "4", 20);
    EXPECT_EQ(failureOf<FormatError>([&] { return journal->readDays(first, last); }), outOfRange);
    EXPECT_EQ(days(first.addDays(21), first.addDays(279)), between(21, 279));
}

TEST_F(RecoveryJournalTest, StoresTheCompactTextAndRemovesTheFileOfADeletedDay) {
    await(journal->replace(std::nullopt, entry(march7, 4, 0)));
    EXPECT_EQ(fileText("2025-03-07.json"),
              R"({"version":1,"date":"2025-03-07","wellbeing":4,"sleepMinutes":0})");
    await(journal->replace(entry(march7, 4, 0), entry(march7, 2)));
    EXPECT_EQ(fileText("2025-03-07.json"), R"({"version":1,"date":"2025-03-07","wellbeing":2})");
    await(journal->replace(entry(march7, 2), std::nullopt));
    EXPECT_EQ(fileText("2025-03-07.json"), std::nullopt);
    EXPECT_EQ(platform::listFiles(folder()), QStringList{"journal.lock"});
}

TEST_F(RecoveryJournalTest, RefusesAChangeWhosePremiseIsGoneAndWritesNothing) {
    await(journal->replace(std::nullopt, entry(march7, 4, 450)));
    const auto stored = fileText("2025-03-07.json");
    struct Case {
        const char* name;
        std::optional<RecoveryEntry> previous;
        std::optional<RecoveryEntry> next;
    };
    const Case cases[] = {
        {"a new check-in of a day that has one", std::nullopt, entry(march7, 5)},
        {"another score than stored", entry(march7, 3, 450), entry(march7, 5)},
        {"no sleep where one is stored", entry(march7, 4), entry(march7, 5)},
        {"a replacement of another day", entry(march7, 4, 450), entry(march7.addDays(1), 4, 450)},
        {"deleting what is not stored", entry(march7, 4, 0), std::nullopt},
        {"deleting a day without a check-in", entry(march7.addDays(2), 4), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(failureOf<StateError>([&] { return journal->replace(c.previous, c.next); }),
                  "Обновите отметку");
        EXPECT_EQ(fileText("2025-03-07.json"), stored);
        EXPECT_EQ(fileText("2025-03-08.json"), std::nullopt);
    }
    EXPECT_THROW(await(journal->replace(std::nullopt, std::nullopt)), ArgumentError);
}

TEST_F(RecoveryJournalTest, AFailedOperationIsFollowedAtOnceByTheNext) {
    await(journal->replace(std::nullopt, entry(march7, 4)));
    const Task<> refused = journal->replace(std::nullopt, entry(march7, 1));
    const Task<> next = journal->replace(entry(march7, 4), entry(march7, 5));
    const Task<QList<RecoveryEntry>> read = journal->readDays(march7, march7);
    EXPECT_EQ(failureOf<StateError>([&] { return refused; }), "Обновите отметку");
    await(next);
    EXPECT_EQ(await(read), QList{entry(march7, 5)});
}

TEST_F(RecoveryJournalTest, ADocumentOfAnotherDayOrShapeFailsTheReadsThatMeetIt) {
    struct Case {
        QByteArray content;
        QString failure;
    };
    const Case cases[] = {
        {R"({"version":1,"date":"2025-03-08","wellbeing":4})", unreadable},
        {R"({"version":1,"date":"2025-03-07","wellbeing":"4"})", unreadable},
        {R"({"version":1,"date":"2025-03-07","wellbeing":4,"sleepMinutes":7.5})", unreadable},
        {R"([1,2])", unreadable},
        {R"({"version":1,"date":"2025-03-07","wellbeing":7})", outOfRange},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content.toStdString());
        putFile("2025-03-07.json", c.content);
        EXPECT_EQ(failureOf<FormatError>([&] { return journal->readDays(march7, march7); }),
                  c.failure);
        EXPECT_EQ(failureOf<FormatError>([&] { return journal->readAll(); }), c.failure);
        // A change of that day is refused rather than written over what could not be read.
        EXPECT_EQ(failureOf<FormatError>(
                      [&] { return journal->replace(std::nullopt, entry(march7, 3)); }),
                  c.failure);
        EXPECT_EQ(fileText("2025-03-07.json"), QString::fromUtf8(c.content));
    }
}

TEST_F(RecoveryJournalTest, EveryKindOfDamageIsRefusedAndKept) {
    const QByteArray good = R"({"version":1,"date":"2025-03-07","wellbeing":4})";
    for (const auto& [damage, name] : damageCases) {
        SCOPED_TRACE(name);
        QDir(folder()).removeRecursively();
        platform::createPrivateFolder(folder());
        const QString path = folder() + "/2025-03-07.json";
        putDamage(path, damage, good, R"({"version":1})");
        const QString before = standing(path);
        EXPECT_THROW(await(journal->readDays(march7.addDays(-3), march7)), Error);
        EXPECT_THROW(await(journal->replace(std::nullopt, entry(march7, 3))), Error);
        EXPECT_EQ(standing(path), before);
        // The days around it are still there to be read.
        EXPECT_EQ(days(march7.addDays(1), march7.addDays(3)), QList<RecoveryEntry>());
    }
}

TEST_F(RecoveryJournalTest, DamagedDaysAreSetAsideOnlyAtTheUsersWish) {
    await(journal->replace(std::nullopt, entry(march7, 4)));
    putFile("2025-03-08.json", "{");
    putFile("2025-03-09.json", R"({"version":1,"date":"2025-03-10","wellbeing":4})");
    putFile("notes.json", "{");
    platform::createPrivateFolder(folder() + "/2025-03-10.json");
    const QStringList damaged = await(journal->damagedFiles());
    EXPECT_EQ(damaged, (QStringList{"2025-03-08.json", "2025-03-09.json", "2025-03-10.json"}));
    EXPECT_THROW(await(journal->readDays(march7, march7.addDays(3))), Error);

    // A day mended meanwhile stays where it is.
    putFile("2025-03-09.json", R"({"version":1,"date":"2025-03-09","wellbeing":2})");
    const QStringList moved = await(journal->setDamagedAside(damaged));
    ASSERT_EQ(moved.size(), 2);
    for (const QString& name : moved)
        EXPECT_TRUE(name.endsWith(".damaged")) << name;
    EXPECT_EQ(days(march7, march7.addDays(3)),
              (QList{entry(march7, 4), entry(march7.addDays(2), 2)}));
    EXPECT_EQ(fileText(moved.front()), "{");
    EXPECT_EQ(await(journal->damagedFiles()), QStringList());
    EXPECT_EQ(fileText("notes.json"), "{");
}

TEST_F(RecoveryJournalTest, ReadsTheWholeFolderAndLeavesStrayFilesOutAndNamed) {
    await(journal->replace(std::nullopt, entry(march7, 4, 420)));
    await(journal->replace(std::nullopt, entry(QDate(2024, 12, 31), 2)));
    putFile("2025-03-07.json.tmp", "half written");
    putFile("notes.json", R"({"version":1})");
    putFile("2025-3-9.json", R"({"version":1,"date":"2025-03-09","wellbeing":4})");
    putFile("readme.txt", "whatever");

    const RecoveryFolder all = await(journal->readAll());
    QList<RecoveryEntry> sorted = all.entries;
    std::ranges::sort(sorted, {}, &RecoveryEntry::date);
    EXPECT_EQ(sorted, (QList{entry(QDate(2024, 12, 31), 2), entry(march7, 4, 420)}));
    QStringList stray = all.strayFiles;
    stray.sort();
    EXPECT_EQ(stray, (QStringList{"2025-3-9.json", "notes.json"}));
    EXPECT_EQ(fileText("notes.json"), R"({"version":1})");
}

TEST_F(RecoveryJournalTest, EachProfileHasItsOwnFolderFixedWhenTheOperationIsAsked) {
    await(journal->replace(std::nullopt, entry(march7, 4)));
    {
        const ScopedRecordScope other("0123456789abcdef");
        EXPECT_EQ(days(march7, march7), QList<RecoveryEntry>());
        await(journal->replace(std::nullopt, entry(march7, 1)));
        EXPECT_EQ(days(march7, march7), QList{entry(march7, 1)});
    }
    EXPECT_EQ(days(march7, march7), QList{entry(march7, 4)});

    // Asked under one profile, a change goes to that profile's folder, whenever it runs.
    const Task<QList<RecoveryEntry>> before = journal->readDays(march7, march7);
    const Task<> change = journal->replace(entry(march7, 4), entry(march7, 5));
    const ScopedRecordScope switched("fedcba9876543210");
    EXPECT_FALSE(change.isDone());
    EXPECT_EQ(await(before), QList{entry(march7, 4)});
    await(change);
    EXPECT_EQ(days(march7, march7), QList<RecoveryEntry>());
    setActiveRecordScope({});
    EXPECT_EQ(days(march7, march7), QList{entry(march7, 5)});
}

TEST_F(RecoveryJournalTest, ChangesCountAsPersonalWritesAndReadsDoNot) {
    const int before = personalWrites().value();
    days(march7, march7);
    EXPECT_EQ(personalWrites().value(), before);
    await(journal->replace(std::nullopt, entry(march7, 4)));
    EXPECT_EQ(personalWrites().value(), before + 1);
    await(journal->replace(entry(march7, 4), std::nullopt));
    EXPECT_EQ(personalWrites().value(), before + 2);
}

TEST_F(RecoveryJournalTest, TwoJournalsOfOneProcessTakeTheFolderInTurn) {
    RecoveryJournal other;
    // Both ask from the same premise; whichever comes second finds the day taken.
    const Task<> first = journal->replace(std::nullopt, entry(march7, 4));
    const Task<> second = other.replace(std::nullopt, entry(march7, 2));
    await(first);
    EXPECT_EQ(failureOf<StateError>([&] { return second; }), "Обновите отметку");
    EXPECT_EQ(days(march7, march7), QList{entry(march7, 4)});
}

} // namespace
} // namespace veltram::test

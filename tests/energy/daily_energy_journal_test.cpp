#include "energy/daily_energy_journal.h"

#include "data/browser_records.h"
#include "tests/support/fake_secure_store.h"
#include "tests/support/scoped_record_scope.h"
#include "tests/support/testing.h"

namespace veltram::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

constexpr auto scoped = "veltram.profile.scope-a.";
constexpr auto unavailable = "Не удалось открыть защищённое хранилище дневника. Попробуйте ещё раз";
constexpr auto unreadable =
    "Не удалось прочитать сохранённые данные дневника. Запись оставлена без изменений";
constexpr auto changed = "Запись за день уже изменилась";

const QDate may1(2024, 5, 1);
const QDate may2(2024, 5, 2);

EnergyDay withIntake(QDate date, double kcal) {
    return EnergyDay(EnergyDay::Fields{.date = date, .intakeKcal = kcal});
}

QString dayText(QDate date, double kcal) {
    return DailyEnergyJournal::encodeRecord(withIntake(date, kcal).toJson());
}

const EnergyProfile profile({.sex = NutritionSex::female, .ageYears = 40, .heightCm = 165.5});
const QString profileText =
    R"({"version":1,"data":{"sex":"female","ageYears":40,"heightCm":165.5,"weightKg":null}})";

class DailyEnergyJournalTest : public testing::Test {
protected:
    std::optional<QString> stored(const QString& key) const {
        const auto found = store->records.find(scoped + key);
        return found == store->records.end() ? std::nullopt : std::optional(found->second);
    }

    void put(const QString& key, const QString& text) { store->records[scoped + key] = text; }

    static QString key(QDate date) { return DailyEnergyJournal::dayKey(date); }

    ScopedRecordScope scope{"scope-a"};
    ScopedFakeSecureStore store;
    DailyEnergyJournal journal;
};

TEST(DailyEnergyJournalKeys, NameTheDayByItsIsoDate) {
    EXPECT_EQ(DailyEnergyJournal::dayKey(QDate(2024, 3, 7)), "veltram.energy.v1.day.2024-03-07");
    EXPECT_EQ(DailyEnergyJournal::dateOfKey("veltram.energy.v1.day.2024-03-07"), QDate(2024, 3, 7));
    for (const char* key : {"veltram.energy.v1.day.2024-02-30", "veltram.energy.v1.day.2024-3-07",
                            "veltram.energy.v1.profile", "veltram.energy.v1.day.2024-03-07x",
                            "x.veltram.energy.v1.day.2024-03-07"})
        EXPECT_EQ(DailyEnergyJournal::dateOfKey(key), std::nullopt) << key;
}

TEST_F(DailyEnergyJournalTest, StoresADayInItsEnvelope) {
    const EnergyDay day = withIntake(may1, 2000);
    await(journal.replaceDay(EnergyDay(may1), day));
    EXPECT_THAT(store->records,
                ElementsAre(Pair("veltram.profile.scope-a.veltram.energy.v1.day.2024-05-01",
                                 R"({"version":1,"data":{"date":"2024-05-01","intakeKcal":2000.0,)"
                                 R"("weightKg":null,"routine":"desk","activities":[],)"
                                 R"("walkingSteps":null,"includeManualStrengthWithJournal":false,)"
                                 R"("workoutOverrides":{},"isComplete":false}})")));
    EXPECT_EQ(await(journal.readDay(may1)), day);
    EXPECT_EQ(await(journal.readDay(may2)), std::nullopt);
}

TEST_F(DailyEnergyJournalTest, ReadsTheStoredDaysOfARangeInOrder) {
    const QDate first(2024, 4, 29);
    for (const int offset : {5, 0, 2})
        put(key(first.addDays(offset)), dayText(first.addDays(offset), 1000 + offset));
    put(key(first.addDays(7)), dayText(first.addDays(7), 7));

    const QList<EnergyDay> days = await(journal.readDays(first, first.addDays(6)));
    QList<QDate> dates;
    for (const EnergyDay& day : days)
        dates.append(day.date());
    EXPECT_THAT(dates, ElementsAre(first, first.addDays(2), first.addDays(5)));
    EXPECT_EQ(days[1].intakeKcal(), 1002);

    EXPECT_THAT(await(journal.readDays(first.addDays(6), first)), IsEmpty());
    EXPECT_EQ(await(journal.readDays(first, first)).size(), 1);

    put(key(first.addDays(3)), "{");
    EXPECT_EQ(failureOf<EnergyJournalException>(journal.readDays(first, first.addDays(6))),
              unreadable);
    EXPECT_EQ(stored(key(first.addDays(3))), "{");
    EXPECT_EQ(await(journal.readDays(first.addDays(4), first.addDays(6))).size(), 1);
}

TEST_F(DailyEnergyJournalTest, ADayUnderAnotherDatesKeyIsUnreadable) {
    put(key(may2), dayText(may1, 1500));
    EXPECT_EQ(failureOf<EnergyJournalException>(journal.readDay(may2)), unreadable);
    EXPECT_EQ(await(journal.readDay(may1)), std::nullopt);
    EXPECT_EQ(
        failureOf<EnergyJournalException>(journal.replaceDay(EnergyDay(may2), withIntake(may2, 1))),
        unreadable);
    EXPECT_EQ(stored(key(may2)), dayText(may1, 1500));
}

TEST_F(DailyEnergyJournalTest, ReadsOnlyTheFirstVersionOfTheEnvelope) {
    const QString data = R"({"date":"2024-05-01","intakeKcal":2000})";
    const QString texts[] = {
        R"({"version":2,"data":)" + data + "}",
        R"({"version":1.0,"data":)" + data + "}",
        R"({"version":"1","data":)" + data + "}",
        R"({"data":)" + data + "}",
        R"({"version":1})",
        R"({"version":1,"data":[]})",
        R"({"version":1,"data":{"date":"2024-05-01","walkingSteps":1000.0}})",
        R"([1,{}])",
        "",
        "2000",
    };
    for (const QString& text : texts) {
        put(key(may1), text);
        EXPECT_EQ(failureOf<EnergyJournalException>(journal.readDay(may1)), unreadable) << text;
        EXPECT_EQ(failureOf<EnergyJournalException>(
                      journal.replaceDay(withIntake(may1, 2000), EnergyDay(may1))),
                  unreadable)
            << text;
        EXPECT_EQ(stored(key(may1)), text);
    }
}

TEST_F(DailyEnergyJournalTest, AReplaceComparesContentNotFormatting) {
    // Another writer: other spacing, the keys in another order, an integer for a real number.
    const QString foreign =
        R"({ "data": {"intakeKcal": 2000, "date": "2024-05-01"}, "version": 1 })";
    put(key(may1), foreign);
    const EnergyDay read = await(journal.readDay(may1)).value();
    EXPECT_EQ(read, withIntake(may1, 2000));
    await(journal.replaceDay(read, withIntake(may1, 2100)));
    EXPECT_EQ(stored(key(may1)), dayText(may1, 2100));
}

TEST_F(DailyEnergyJournalTest, AStaleReplaceIsRefused) {
    const EnergyDay empty(may1);
    await(journal.replaceDay(empty, withIntake(may1, 1800)));
    const int writes = personalWrites().value();

    EXPECT_THROW(await(journal.replaceDay(empty, withIntake(may1, 2500))), EnergyDayChanged);
    EXPECT_EQ(failureOf<EnergyJournalException>(
                  journal.replaceDay(withIntake(may1, 1700), withIntake(may1, 2500))),
              changed);
    EXPECT_EQ(stored(key(may1)), dayText(may1, 1800));
    EXPECT_EQ(personalWrites().value(), writes);

    // The day the caller holds no longer counts once it has been stored over.
    await(journal.replaceDay(withIntake(may1, 1800), withIntake(may1, 2500)));
    EXPECT_EQ(stored(key(may1)), dayText(may1, 2500));
    EXPECT_EQ(personalWrites().value(), writes + 1);
}

TEST_F(DailyEnergyJournalTest, TwoReplacesFromTheSameVersionAtOnceOnlyTheFirstStores) {
    const Task<> first = journal.replaceDay(EnergyDay(may1), withIntake(may1, 1000));
    const Task<> second = DailyEnergyJournal().replaceDay(EnergyDay(may1), withIntake(may1, 2000));
    await(first);
    EXPECT_THROW(await(second), EnergyDayChanged);
    EXPECT_EQ(stored(key(may1)), dayText(may1, 1000));
}

TEST_F(DailyEnergyJournalTest, ADayWithoutEntriesIsRemovedNeverWritten) {
    const EnergyDay day = withIntake(may1, 1200);
    await(journal.replaceDay(EnergyDay(may1), day));
    await(journal.replaceDay(
        day, day.copyWith({.includeManualStrengthWithJournal = true, .clearIntakeKcal = true})));
    EXPECT_THAT(store->records, IsEmpty());

    const int writes = personalWrites().value();
    await(journal.replaceDay(EnergyDay(may1), EnergyDay(may1)));
    EXPECT_THAT(store->records, IsEmpty());
    EXPECT_EQ(personalWrites().value(), writes) << "nothing to remove";

    // A record without entries from another writer counts as none, and goes.
    put(key(may1), DailyEnergyJournal::encodeRecord(EnergyDay(may1).toJson()));
    await(journal.replaceDay(EnergyDay(may1), EnergyDay(may1)));
    EXPECT_THAT(store->records, IsEmpty());
    put(key(may1), DailyEnergyJournal::encodeRecord(EnergyDay(may1).toJson()));
    await(journal.replaceDay(EnergyDay(may1), day));
    EXPECT_EQ(stored(key(may1)), dayText(may1, 1200));
}

TEST_F(DailyEnergyJournalTest, WhatCannotBeStoredFailsBeforeTheStoreIsAsked) {
    store->failReads = true;
    store->failWrites = true;
    EXPECT_THROW(await(journal.replaceDay(EnergyDay(may1), EnergyDay(may2))), EnergyDayChanged);

    const EnergyDay heavy(EnergyDay::Fields{.date = may1, .weightKg = 400});
    EXPECT_EQ(failureOf<ArgumentError>(journal.replaceDay(EnergyDay(may1), heavy)),
              "Укажите вес от 30 до 350 кг");
    // The version the caller started from is checked first.
    const EnergyDay hungry(EnergyDay::Fields{.date = may1, .intakeKcal = -1});
    EXPECT_EQ(failureOf<ArgumentError>(journal.replaceDay(hungry, heavy)),
              "Проверьте количество съеденных калорий");
    EXPECT_EQ(failureOf<ArgumentError>(
                  journal.saveProfile(EnergyProfile({.ageYears = 17, .heightCm = 180}))),
              "Проверьте возраст и рост");
    EXPECT_EQ(failureOf<ArgumentError>(journal.readDay(QDate())),
              "Некорректная дата в дневнике энергии");
}

TEST_F(DailyEnergyJournalTest, AFailingWriteLeavesTheChainRunning) {
    store->failWrites = true;
    const Task<> failing = journal.replaceDay(EnergyDay(may1), withIntake(may1, 1000));
    const Task<std::optional<EnergyDay>> reading = journal.readDay(may1);
    EXPECT_EQ(failureOf<EnergyJournalException>(failing), unavailable);
    EXPECT_EQ(await(reading), std::nullopt);

    store->failWrites = false;
    await(journal.replaceDay(EnergyDay(may1), withIntake(may1, 1000)));
    EXPECT_EQ(stored(key(may1)), dayText(may1, 1000));

    store->failReads = true;
    EXPECT_EQ(failureOf<EnergyJournalException>(journal.readDays(may1, may2)), unavailable);
    EXPECT_EQ(failureOf<EnergyJournalException>(journal.readProfile()), unavailable);
    store->failReads = false;
    EXPECT_EQ(await(journal.readDays(may1, may2)).size(), 1);
}

TEST_F(DailyEnergyJournalTest, AnOperationStaysWithTheScopeOfItsCall) {
    const Completer<> gate = store->hold();
    const Task<> replacing = journal.replaceDay(EnergyDay(may1), withIntake(may1, 1000));
    const Task<> saving = journal.saveProfile(profile);
    store->stopHolding();
    setActiveRecordScope("scope-b");
    const Task<std::optional<EnergyDay>> other = journal.readDay(may1);
    gate.complete();

    await(replacing);
    await(saving);
    EXPECT_EQ(await(other), std::nullopt);
    EXPECT_EQ(stored(key(may1)), dayText(may1, 1000));
    EXPECT_EQ(stored(DailyEnergyJournal::profileKey), profileText);
    EXPECT_EQ(store->records.size(), 2u);
    EXPECT_EQ(await(journal.readProfile()), std::nullopt);
}

TEST_F(DailyEnergyJournalTest, WaitsForTheJournalLockOfItsScope) {
    const Completer<> sync;
    const Task<> holding =
        withBrowserRecordLock("daily-energy-journal", [&]() -> Task<> { co_await sync.task(); });
    setActiveRecordScope("scope-b");
    await(journal.replaceDay(EnergyDay(may1), withIntake(may1, 1)));
    setActiveRecordScope("scope-a");

    const Task<> replacing = journal.replaceDay(EnergyDay(may1), withIntake(may1, 2));
    drainEvents();
    EXPECT_FALSE(replacing.isDone());
    EXPECT_EQ(stored(key(may1)), std::nullopt);

    sync.complete();
    await(holding);
    await(replacing);
    EXPECT_EQ(stored(key(may1)), dayText(may1, 2));
}

TEST_F(DailyEnergyJournalTest, TheProfileIsSavedUnlessTheStoredOneIsDamaged) {
    EXPECT_EQ(await(journal.readProfile()), std::nullopt);
    await(journal.saveProfile(profile));
    EXPECT_EQ(stored(DailyEnergyJournal::profileKey), profileText);
    EXPECT_EQ(await(journal.readProfile()), profile);

    const EnergyProfile heavier(
        {.sex = NutritionSex::female, .ageYears = 41, .heightCm = 165.5, .weightKg = 70});
    await(journal.saveProfile(heavier));
    EXPECT_EQ(await(journal.readProfile()), heavier);

    for (const char* damaged :
         {R"({"version":1,"data":{"sex":"female","ageYears":12,"heightCm":165.5}})",
          R"({"version":2,"data":{"sex":"female","ageYears":40,"heightCm":165.5}})", "null"}) {
        put(DailyEnergyJournal::profileKey, damaged);
        EXPECT_EQ(failureOf<EnergyJournalException>(journal.readProfile()), unreadable);
        EXPECT_EQ(failureOf<EnergyJournalException>(journal.saveProfile(profile)), unreadable);
        EXPECT_EQ(stored(DailyEnergyJournal::profileKey), damaged);
    }
}

TEST_F(DailyEnergyJournalTest, EveryDamagedRecordIsSaidKeptAndSetAsideAtTheUsersWish) {
    const struct {
        const char* name;
        QString text;
        bool sealed;
    } cases[] = {
        {"truncated", dayText(may1, 900).chopped(5), false},
        {"not JSON", "не JSON {", false},
        {"wrong shape", R"({"version":1,"data":[]})", false},
        {"another day", dayText(may2, 900), false},
        {"sealed", "bytes no key opens", true},
    };
    for (const auto& [name, text, sealed] : cases) {
        store->records.clear();
        store->damaged.clear();
        put(key(may2), dayText(may2, 500));
        put(key(may1), text);
        if (sealed)
            store->damaged.append(scoped + key(may1));

        try {
            await(journal.readDay(may1));
            ADD_FAILURE() << name;
        } catch (const EnergyJournalException& failure) {
            EXPECT_EQ(failure.message(), unreadable) << name;
            EXPECT_TRUE(failure.damaged()) << name;
        }
        EXPECT_EQ(stored(key(may1)), text) << name;

        const QStringList aside = await(journal.setAsideDamaged());
        ASSERT_EQ(aside.size(), 1) << name;
        EXPECT_TRUE(aside.first().startsWith("veltram.energy.v1.aside.day.2024-05-01.")) << name;
        EXPECT_EQ(stored(aside.first()), text) << name;
        EXPECT_EQ(store->damaged.contains(scoped + aside.first()), sealed) << name;
        EXPECT_EQ(await(journal.readDay(may1)), std::nullopt) << name;
        EXPECT_EQ(await(journal.readDay(may2)), withIntake(may2, 500)) << name;
        EXPECT_THAT(await(journal.setAsideDamaged()), IsEmpty()) << name;
        // What was set aside stays out of the journal and of sync.
        EXPECT_EQ(await(journal.syncRecords())->size(), 1u) << name;
    }

    // A store that cannot be reached is no damage: trying again may help.
    store->failReads = true;
    try {
        await(journal.readDay(may1));
        ADD_FAILURE();
    } catch (const EnergyJournalException& failure) {
        EXPECT_EQ(failure.message(), unavailable);
        EXPECT_FALSE(failure.damaged());
    }
}

TEST_F(DailyEnergyJournalTest, SyncRecordsAreTheCanonicalTextsOfTheScope) {
    EXPECT_THAT(*await(journal.syncRecords()), IsEmpty());
    put(DailyEnergyJournal::profileKey, profileText);
    put(key(may2), R"({"version":1,"data":{"date":"2024-05-02","intakeKcal":900}})");
    put(key(may1), DailyEnergyJournal::encodeRecord(EnergyDay(may1).toJson()));
    put("veltram.energy.v1.other", "x");
    store->records["veltram.profile.scope-b." + key(may1)] = dayText(may1, 5);
    store->records[key(may1)] = dayText(may1, 6);

    EXPECT_THAT(*await(journal.syncRecords()),
                ElementsAre(Pair(key(may2), dayText(may2, 900)),
                            Pair(QString(DailyEnergyJournal::profileKey), profileText)));

    for (const QString& damagedKey : {key(may1), QString("veltram.energy.v1.day.2024-02-30")}) {
        put(damagedKey, R"({"version":1,"data":{"date":"2024-02-30"}})");
        EXPECT_EQ(failureOf<EnergyJournalException>(journal.syncRecords()), unreadable);
        store->records.erase(scoped + damagedKey);
    }
    store->damaged.append(scoped + key(may2));
    EXPECT_EQ(failureOf<EnergyJournalException>(journal.syncRecords()), unreadable);
}

TEST_F(DailyEnergyJournalTest, ApplyingSyncedRecordsEstablishesTheOtherSide) {
    await(journal.replaceDay(EnergyDay(may1), withIntake(may1, 1000)));
    await(journal.replaceDay(EnergyDay(may2), withIntake(may2, 2000)));
    const EnergyRecords before = *await(journal.syncRecords());
    const QDate may3(2024, 5, 3);
    const EnergyRecords after{
        {key(may2), R"({"version":1,"data":{"date":"2024-05-02","intakeKcal":2222}})"},
        {key(may3), dayText(may3, 3000)},
        {QString(DailyEnergyJournal::profileKey), profileText},
        {key(QDate(2024, 5, 4)),
         DailyEnergyJournal::encodeRecord(EnergyDay(QDate(2024, 5, 4)).toJson())},
    };

    const int writes = personalWrites().value();
    await(importingRecords([&] { return journal.applySynced(before, after); }));
    EXPECT_EQ(personalWrites().value(), writes);
    EXPECT_THAT(store->records,
                ElementsAre(Pair(scoped + key(may2), dayText(may2, 2222)),
                            Pair(scoped + key(may3), dayText(may3, 3000)),
                            Pair(scoped + QString(DailyEnergyJournal::profileKey), profileText)));
    EXPECT_EQ(await(journal.readDay(may2)), withIntake(may2, 2222));

    // What the other side was given no longer is the journal.
    EXPECT_THROW(await(journal.applySynced(before, {})), EnergyDayChanged);
    EXPECT_EQ(store->records.size(), 3u);
    await(journal.applySynced(*await(journal.syncRecords()), {}));
    EXPECT_THAT(store->records, IsEmpty());
}

TEST_F(DailyEnergyJournalTest, SyncedRecordsAreCheckedBeforeAnythingIsWritten) {
    await(journal.replaceDay(EnergyDay(may1), withIntake(may1, 1000)));
    const EnergyRecords before = *await(journal.syncRecords());
    const struct {
        QString key;
        QString text;
        const char* failure;
    } cases[] = {
        {key(may2), dayText(may1, 1), "Некорректная дата в дневнике энергии"},
        {"veltram.energy.v1.day.2024-02-30", dayText(may1, 1),
         "Некорректная дата в дневнике энергии"},
        {"veltram.energy.v1.days", dayText(may1, 1), "Неизвестная запись дневника энергии"},
        {key(may2), R"({"version":2,"data":{"date":"2024-05-02"}})",
         "Некорректные данные в дневнике энергии"},
        {key(may2), R"({"version":1,"data":{"date":"2024-05-02","intakeKcal":-5}})",
         "Проверьте количество съеденных калорий"},
        {QString(DailyEnergyJournal::profileKey), R"({"version":1,"data":{}})",
         "Некорректные данные в дневнике энергии"},
    };
    for (const auto& entry : cases) {
        const EnergyRecords after{{key(may1), dayText(may1, 1111)}, {entry.key, entry.text}};
        EXPECT_EQ(failureOf<FormatError>(journal.applySynced(before, after)), entry.failure)
            << entry.key;
        EXPECT_THAT(store->records, ElementsAre(Pair(scoped + key(may1), dayText(may1, 1000))));
    }
}

} // namespace
} // namespace veltram::test

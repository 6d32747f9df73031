#pragma once

// Years of an athlete's journals, one entry a day back from yesterday or today, written in the
// program's own formats: finished workouts, planned tasks, check-ins, body measurements and a
// week of the energy diary.

#include "bench/workout_journal_sample.h"
#include "body/measurement_journal.h"
#include "data/browser_records.h"
#include "data/calendar_dates.h"
#include "data/journal_documents_native.h"
#include "day/day_task.h"
#include "energy/daily_energy_journal.h"
#include "platform/app_paths.h"
#include "platform/clock.h"
#include "platform/service.h"
#include "recovery/recovery_journal.h"
#include "tests/support/await.h"
#include "tests/support/fake_secure_store.h"

namespace veltram {

inline QDate sampleToday() {
    return civil(platform::now());
}

/// How long writing one journal of the sample may take: thousands of documents, each written
/// through to the disk, on a machine that may be busy.
constexpr std::chrono::minutes sampleWriting(5);

/// Writes the calendar's task file with the tasks' JSON, as the calendar stores it.
inline void writeTaskFile(Json list) {
    Json file = Json::object();
    file["version"] = 1;
    file["tasks"] = std::move(list);
    const JournalDocuments documents(browserRecordKey("athlete-calendar-v1"), true);
    const auto write = [documents, text = encodeJson(file)]() -> Task<> {
        co_await documents.write("tasks.json", text);
    };
    test::await(documents.exclusive(write), sampleWriting);
}

/// A planned task a day back from today: a finished workout's plan every other day, ticked off
/// before today, and a note on the days between.
inline void writeDailyTasks(int count) {
    Json list = Json::array();
    const QDate today = sampleToday();
    for (int number = 0; number < count; ++number) {
        const QDate day = today.addDays(-number);
        if (number % 2 == 0) {
            list.push_back(DayTask({.day = day,
                                    .kind = TaskKind::workout,
                                    .title = "Тренировка",
                                    .minute = 18 * 60,
                                    .done = number > 0,
                                    .workout = WorkoutSession::start(
                                        {.exercises = generateWorkout(number).exercises()})})
                               .toJson());
        } else {
            list.push_back(
                DayTask({.day = day, .kind = TaskKind::note, .title = "Растяжка", .minute = 8 * 60})
                    .toJson());
        }
    }
    writeTaskFile(std::move(list));
}

/// A check-in a day back from today, each in its own document.
inline void writeDailyCheckins(int count) {
    const JournalDocuments documents(browserRecordKey(RecoveryJournal::folderName), true);
    const QDate today = sampleToday();
    const auto write = [documents, count, today]() -> Task<> {
        for (int number = 0; number < count; ++number) {
            const RecoveryEntry entry(today.addDays(-number), 1 + number % 5,
                                      400 + (number * 7) % 120);
            co_await documents.write(recoveryKey(entry.date()) + ".json",
                                     encodeJson(entry.toJson()));
        }
    };
    test::await(documents.exclusive(write), sampleWriting);
}

/// A weight a day back from today, newest first.
inline void writeDailyMeasurements(int count) {
    QList<BodyMeasurement> records;
    const QDate today = sampleToday();
    for (int number = 0; number < count; ++number) {
        records.append(BodyMeasurement({
            .id = number + 1,
            .date = today.addDays(-number),
            .createdMicros = 1'420'000'000'000'000 + qint64(count - number) * 86'400'000'000,
            .values = {{BodyMetric::weight, 80 + double(number % 97) / 10},
                       {BodyMetric::height, 181.5}},
            .sex = RfmSex::male,
        }));
    }
    sortNewestFirst(records);
    measurement_journal::fillIdentities(records);
    test::await(MeasurementJournal().importRecords(records), sampleWriting);
}

/// The last week of the diary, with its nights' sleep and the day's intake.
inline void writeDiaryWeek() {
    DailyEnergyJournal journal;
    for (int back = 0; back < 7; ++back) {
        const QDate date = sampleToday().addDays(-back);
        const EnergyDay day(EnergyDay::Fields{
            .date = date,
            .intakeKcal = 2200 + back * 10.0,
            .activities = {EnergyActivity({.kind = EnergyActivityKind::sleep, .minutes = 450})},
            .isComplete = back > 0,
        });
        test::await(journal.replaceDay(EnergyDay(date), day));
    }
}

/// Every journal of one size, written afresh over whatever the last size left: `count` workouts
/// back from yesterday, and as many tasks, check-ins and measurements back from today, or `days`
/// of them where given. The encrypted stores of the measurements and the diary start empty with
/// each.
struct AthleteHistory {
    explicit AthleteHistory(int count, std::optional<int> days = std::nullopt) {
        generateJournal(platform::service<platform::AppPaths>().applicationSupport + "/workouts-v1",
                        count, sampleToday().addDays(-1));
        QDir(platform::service<platform::AppPaths>().applicationSupport + '/'
             + browserRecordKey(RecoveryJournal::folderName))
            .removeRecursively();
        writeDailyTasks(days.value_or(count));
        writeDailyCheckins(days.value_or(count));
        writeDailyMeasurements(days.value_or(count));
        writeDiaryWeek();
    }

    test::ScopedFakeSecureStore store;
};

} // namespace veltram

#include "backend/api_exception.h"
#include "coach/coach_records.h"
#include "coach/coach_rules.h"
#include "tests/support/testing.h"
#include "tests/support/time_zone.h"

namespace veltram::test {
namespace {

using testing::SizeIs;

Json link() {
    return decodeJson(QByteArray(R"({"id":"r1","role":"coach","name":"Анна","revision":4,)"
                                 R"("updated":1767000000,"tasks":5,"done":2,"late":1,)"
                                 R"("lastActor":"athlete","lastReport":"2026-12-20"})"));
}

Json task() {
    return decodeJson(QByteArray(
        R"({"id":"t1","title":"Ноги","description":"Присед","date":"2026-12-21",)"
        R"("exercises":[{"name":"Присед","kind":"external","primaryMuscle":"quadriceps",)"
        R"("restSeconds":90,"sets":[{"kg":80.0,"reps":5,"warmup":false,"done":false}]}],)"
        R"("done":true})"));
}

Json room() {
    Json json = {{"id", "r1"},
                 {"role", "athlete"},
                 {"name", "Тренер"},
                 {"revision", 3},
                 {"updated", 1767000000},
                 {"tasks", Json::array({task()})},
                 {"comments", Json::array()},
                 {"reports", Json::array()}};
    return json;
}

bool reads(const std::function<void()>& read) {
    try {
        read();
        return true;
    } catch (const Error&) {
        return false;
    }
}

TEST(CoachRecords, AListEntryReadsWithItsDefaults) {
    const CoachLink full = CoachLink::fromJson(link());
    EXPECT_EQ(full.role, CoachRole::coach);
    EXPECT_EQ(full.revision, 4);
    EXPECT_EQ(full.late, 1);
    EXPECT_EQ(full.lastReport, QDate(2026, 12, 20));
    EXPECT_EQ(full.updated, Instant(std::chrono::seconds(1767000000)));

    Json bare = link();
    bare.erase("late");
    bare.erase("lastReport");
    const CoachLink defaults = CoachLink::fromJson(bare);
    EXPECT_EQ(defaults.late, 0);
    EXPECT_EQ(defaults.lastReport, std::nullopt);
    bare["late"] = nullptr;
    bare["lastReport"] = nullptr;
    EXPECT_EQ(CoachLink::fromJson(bare).late, 0);
}

TEST(CoachRecords, AListEntryIsRefusedForAnyBadMember) {
    const std::vector<std::pair<const char*, Json>> bad = {
        {"revision", 4.0},
        {"revision", "4"},
        {"tasks", 5.5},
        {"done", nullptr},
        {"updated", 1767000000.0},
        {"updated", "1767000000"},
        {"role", "trainer"},
        {"lastActor", "nobody"},
        {"lastActor", nullptr},
        {"late", 1.0},
        {"lastReport", "2026-2-20"},
        {"id", 7},
        {"updated", 8'640'000'000'001LL},
    };
    for (const auto& [key, value] : bad) {
        Json json = link();
        json[key] = value;
        EXPECT_FALSE(reads([&] { CoachLink::fromJson(json); })) << key << " " << value.dump();
    }
    Json withoutActor = link();
    withoutActor.erase("lastActor");
    EXPECT_FALSE(reads([&] { CoachLink::fromJson(withoutActor); }));
}

TEST(CoachRecords, OnlyCanonicalDaysThatExistAreRead) {
    const std::vector<std::pair<QString, bool>> days = {
        {"2026-03-09", true},        {"2024-02-29", true},
        {"2026-02-30", false},       {"2026-3-09", false},
        {"2026-03-9", false},        {"20260309", false},
        {"2026-03-09T00:00", false}, {"2026-03-09T10:00:00Z", false},
        {" 2026-03-09", false},      {"0999-01-01", true},
        {"999-01-01", false},        {"", false},
    };
    for (const auto& [text, valid] : days) {
        Json json = task();
        json["date"] = text;
        EXPECT_EQ(reads([&] { CoachTask::fromJson(json); }), valid) << text;
    }
    Json json = task();
    json["date"] = "2026-03-29";
    ScopedTimeZone berlin("Europe/Berlin");
    EXPECT_EQ(CoachTask::fromJson(json).date, QDate(2026, 3, 29));
}

TEST(CoachRecords, AWrongValueSaysWhatCouldNotBeRead) {
    struct Case {
        const char* key;
        Json value;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"lastReport", "2026-02-30", "Не удалось прочитать дату в данных кабинета"},
        {"lastReport", "2026-2-20", "Не удалось прочитать дату в данных кабинета"},
        {"role", "trainer", "Не удалось прочитать роль участника кабинета"},
        {"lastActor", "nobody", "Не удалось прочитать роль участника кабинета"},
        {"updated", 8'640'000'000'001LL, "Не удалось прочитать время в данных кабинета"},
    };
    for (const Case& test : cases) {
        Json json = link();
        json[test.key] = test.value;
        SCOPED_TRACE(std::string(test.key) + " " + test.value.dump());
        try {
            CoachLink::fromJson(json);
            ADD_FAILURE() << "read";
        } catch (const FormatError& error) {
            EXPECT_EQ(error.message(), test.message);
        }
    }
    try {
        CoachFood::fromJson({{"meanKcal", 1e300}, {"loggedDays", 5}});
        ADD_FAILURE() << "read";
    } catch (const FormatError& error) {
        EXPECT_EQ(error.message(), "Не удалось прочитать среднюю калорийность отчёта");
    }
}

TEST(CoachRecords, CoachDateWritesFourDigitYearsAndSignedOnesOutside) {
    EXPECT_EQ(coachDate(QDate(2026, 3, 9)), "2026-03-09");
    EXPECT_EQ(coachDate(QDate(42, 1, 2)), "0042-01-02");
    EXPECT_EQ(coachDate(QDate(12345, 6, 7)), "+012345-06-07");
    EXPECT_EQ(coachDate(QDate(-5, 6, 7)), "-000005-06-07");
    ScopedTimeZone berlin("Europe/Berlin");
    // 23:30 UTC on 31 December is already the next day in Berlin.
    EXPECT_EQ(coachDate(Instant::fromIso8601("2026-12-31T23:30:00Z").value()), "2027-01-01");
}

TEST(CoachRecords, ATaskWritesItsContentInAFixedForm) {
    const CoachTask read = CoachTask::fromJson(task());
    EXPECT_TRUE(read.done);
    EXPECT_EQ(encodeJson(read.toJson()),
              R"({"id":"t1","title":"Ноги","description":"Присед","date":"2026-12-21",)"
              R"("exercises":[{"name":"Присед","kind":"external","primaryMuscle":"quadriceps",)"
              R"("restSeconds":90,"sets":[{"kg":80.0,"reps":5,"warmup":false,"done":false}]}]})");

    CoachTask fresh = read;
    fresh.id.clear();
    fresh.title = "  Ноги \n";
    fresh.description = "\tПрисед ";
    const Json written = fresh.toJson();
    EXPECT_FALSE(written.contains("id"));
    EXPECT_EQ(written["title"], "Ноги");
    EXPECT_EQ(written["description"], "Присед");
    EXPECT_EQ(written.begin().key(), "title");
}

TEST(CoachRecords, ADoneSetIsWrittenUndoneWithoutItsExtras) {
    Json json = task();
    json["exercises"][0]["sets"][0] = {
        {"kg", 100}, {"reps", 3}, {"done", true}, {"warmup", true}, {"bodyWeightKg", 80.5},
        {"rir", 2}};
    json["exercises"][0]["machine"] = {{"id", "m1"}, {"gym", "Зал"}, {"name", "Рама"}};
    const Json written = CoachTask::fromJson(json).toJson();
    EXPECT_EQ(encodeJson(written["exercises"][0]["sets"][0]),
              R"({"kg":100.0,"reps":3,"warmup":true,"done":false})");
    EXPECT_FALSE(written["exercises"][0].contains("machine"));
}

TEST(CoachRecords, ARoomReadsWholeOrNotAtAll) {
    const CoachRoom read = CoachRoom::fromJson(room());
    EXPECT_EQ(read.role, CoachRole::athlete);
    ASSERT_THAT(read.tasks, SizeIs(1));
    EXPECT_EQ(read.tasks[0].exercises[0].sets()[0].kg(), 80.0);

    const std::vector<std::function<void(Json&)>> damage = {
        [](Json& json) { json.erase("updated"); },
        [](Json& json) { json["updated"] = 1.5; },
        [](Json& json) { json["revision"] = 3.0; },
        [](Json& json) { json["tasks"][0]["date"] = "2026-12-32"; },
        [](Json& json) { json["tasks"].push_back("t2"); },
        [](Json& json) {
            json["comments"] =
                Json::array({{{"id", "c"}, {"role", "x"}, {"text", "a"}, {"created", 0}}});
        },
        [](Json& json) {
            json["reports"] = Json::array({{{"start", "2026-12-01"}}});
        },
        [](Json& json) { json["tasks"][0]["exercises"][0]["sets"][0]["reps"] = 5.0; },
    };
    for (std::size_t index = 0; index < damage.size(); ++index) {
        Json json = room();
        damage[index](json);
        EXPECT_FALSE(reads([&] { CoachRoom::fromJson(json); })) << index;
    }
}

TEST(CoachRecords, ACommentAtZeroIsTheStartOf1970) {
    const CoachComment comment = CoachComment::fromJson(
        {{"id", "c1"}, {"role", "coach"}, {"text", "Привет"}, {"created", 0}});
    EXPECT_EQ(comment.created, Instant());
    EXPECT_EQ(comment.role, CoachRole::coach);
}

TEST(CoachRecords, ReportsWriteOnlyTheirPartsAndRoundTheMeanHalfAway) {
    const CoachReport report =
        CoachReport::fromJson({{"start", "2026-12-14"},
                               {"end", "2026-12-20"},
                               {"training",
                                {{"sessions", 3},
                                 {"sets", 40},
                                 {"reps", 300},
                                 {"kg", 12000},
                                 {"missingBodyWeight", false}}},
                               {"body", {{"weightKg", 80}, {"waistCm", nullptr}}},
                               {"food", nullptr}});
    EXPECT_EQ(encodeJson(report.toJson()),
              R"({"start":"2026-12-14","end":"2026-12-20","training":{"sessions":3,"sets":40,)"
              R"("reps":300,"kg":12000.0,"missingBodyWeight":false},"body":{"weightKg":80.0}})");
    const std::vector<std::pair<double, qint64>> means = {
        {2000.5, 2001}, {-2000.5, -2001}, {1999.4, 1999}, {1999.6, 2000}};
    for (const auto& [mean, rounded] : means)
        EXPECT_EQ(CoachFood::fromJson({{"meanKcal", mean}, {"loggedDays", 5}}).meanKcal, rounded)
            << mean;
    EXPECT_FALSE(reads([] { CoachFood::fromJson({{"meanKcal", 2000}, {"loggedDays", 5.0}}); }));
}

TEST(CoachRules, FailuresAreWordedByStatus) {
    const auto text = [](const std::exception_ptr& failure) { return coachFailureText(failure); };
    const auto api = [](int status) {
        return std::make_exception_ptr(ApiException("Код не найден", status));
    };
    EXPECT_EQ(text(api(401)), "Войдите в свой аккаунт ещё раз");
    EXPECT_EQ(text(api(429)), "Слишком много запросов. Повторите через минуту");
    EXPECT_EQ(text(api(413)), "Слишком много данных. Сократите запись и повторите");
    EXPECT_EQ(text(api(409)), "Код не найден");
    EXPECT_EQ(text(api(0)), "Код не найден");
    EXPECT_EQ(text(api(502)), "Кабинет временно недоступен. Попробуйте позже");
    EXPECT_EQ(text(std::make_exception_ptr(FormatError(QString()))),
              "Не удалось прочитать данные кабинета. Повторите попытку");
}

TEST(CoachRules, ACodeIsTenLatinCapitalsAndDigits) {
    EXPECT_EQ(normalizedCoachCode(" ab12-cd34 \t ef "), "AB12CD34EF");
    const std::vector<std::pair<QString, bool>> codes = {
        {"ab12-cd34-ef", true}, {"AB12 CD34 EF", true}, {"AB12CD34E", false},
        {"AB12CD34EFG", false}, {"AB12CD34EЖ", false},  {"AB12CD34E_", false},
    };
    for (const auto& [typed, valid] : codes)
        EXPECT_EQ(isCoachCode(normalizedCoachCode(typed)), valid) << typed;
}

TEST(CoachRules, TheRosterFiltersSearchesAndCounts) {
    const QDate today(2026, 12, 29);
    const auto entry = [](QString id, QString name, qint64 late, std::optional<QDate> report,
                          qint64 updated) {
        CoachLink link;
        link.id = std::move(id);
        link.name = std::move(name);
        link.late = late;
        link.lastReport = report;
        link.updated = Instant(std::chrono::seconds(updated));
        return link;
    };
    const QList<CoachLink> athletes = {entry("a", "Анна", 0, QDate(2026, 12, 23), 10),
                                       entry("b", "Борис", 2, QDate(2026, 12, 22), 30),
                                       entry("c", "Вера", 0, std::nullopt, 20)};
    EXPECT_FALSE(needsCoachReport(athletes[0], today)) << "ended six days ago";
    EXPECT_TRUE(needsCoachReport(athletes[1], today)) << "ended seven days ago";
    EXPECT_TRUE(needsCoachReport(athletes[2], today));

    const auto ids = [](const QList<CoachLink>& links) {
        QStringList shown;
        for (const CoachLink& link : links)
            shown << link.id;
        return shown.join(',');
    };
    EXPECT_EQ(ids(coachRosterEntries(athletes, {}, CoachRosterFilter::all, today)), "b,c,a");
    EXPECT_EQ(ids(coachRosterEntries(athletes, "  АН ", CoachRosterFilter::all, today)), "a");
    EXPECT_EQ(ids(coachRosterEntries(athletes, {}, CoachRosterFilter::late, today)), "b");
    EXPECT_EQ(ids(coachRosterEntries(athletes, {}, CoachRosterFilter::report, today)), "b,c");
    EXPECT_EQ(ids(coachRosterEntries(athletes, "вера", CoachRosterFilter::late, today)), "");
    EXPECT_EQ(coachRosterCount(athletes, CoachRosterFilter::all, today), 3);
    EXPECT_EQ(coachRosterCount(athletes, CoachRosterFilter::late, today), 1);
    EXPECT_EQ(coachRosterCount(athletes, CoachRosterFilter::report, today), 2);
}

} // namespace
} // namespace veltram::test

#include "day/day_task.h"

#include "data/browser_records.h"
#include "data/journal_documents_native.h"
#include "platform/app_paths.h"
#include "tests/support/await.h"
#include "tests/support/damaged_files.h"
#include "tests/support/scoped_record_scope.h"
#include "tests/support/temporary_app_paths.h"
#include "tests/support/testing.h"

namespace veltram::test {
namespace {

class DayTaskStoreTest : public testing::Test {
protected:
    static DayTask labTask(const QString& title) {
        return DayTask({.day = QDate(2026, 12, 30),
                        .kind = TaskKind::lab,
                        .title = title,
                        .note = "Ферритин\nСРБ"});
    }

    static Task<> writeFile(QString text) {
        const JournalDocuments documents(browserRecordKey("athlete-calendar-v1"), true);
        const auto write = [documents, text]() -> Task<> {
            co_await documents.write("tasks.json", text);
        };
        co_await documents.exclusive(write);
    }

    TemporaryAppPaths paths;
    ScopedRecordScope scope;
};

TEST_F(DayTaskStoreTest, WritesAllKeysInTheirOrder) {
    const DayTask task = labTask("Анализы · ГЗТ у мужчин");
    EXPECT_EQ(encodeJson(task.toJson()),
              R"({"id":")" + task.id()
                  + R"(","day":"2026-12-30","type":"lab","title":"Анализы · ГЗТ у мужчин",)"
                    R"("note":"Ферритин\nСРБ","minute":null,"notify":false,"done":false,)"
                    R"("workout":null})");
}

TEST_F(DayTaskStoreTest, RefusesAnInvalidTask) {
    struct Case {
        DayTask::Fields fields;
    };
    const Case cases[] = {
        {{.day = QDate(2026, 1, 1), .title = "  "}},
        {{.day = QDate(2026, 1, 1), .title = QString(181, u'а')}},
        {{.day = QDate(2026, 1, 1), .title = "Дело", .note = QString(8001, u'а')}},
        {{.id = "ABC", .day = QDate(2026, 1, 1), .title = "Дело"}},
        {{.day = QDate(2026, 1, 1), .title = "Дело", .minute = 1440}},
        {{.day = QDate(2026, 1, 1), .title = "Дело", .notify = true}},
        {{.day = QDate(), .title = "Дело"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(failureOf<FormatError>([&] { return DayTask(c.fields); }),
                  "Проверьте запись календаря");
}

TEST_F(DayTaskStoreTest, AppendsAndKeepsTheStoredTasksAsTheyAre) {
    const QString stored =
        R"({"version":1,"tasks":[{"id":"00000000000000000000000000000001","day":"2026-01-02",)"
        R"("type":"workout","title":"Ноги","note":"","minute":600,"notify":true,"done":false,)"
        R"("workout":{"kept":"as written"}}]})";
    await(writeFile(stored));
    const DayTask task = labTask("Анализы");
    await(DayTaskStore::add(task));

    const Json file = decodeJson(*await(DayTaskStore::readFile()));
    ASSERT_EQ(file["tasks"].size(), 2u);
    EXPECT_EQ(file["tasks"][0], decodeJson(stored)["tasks"][0]);
    EXPECT_EQ(file["tasks"][1], task.toJson());
}

TEST_F(DayTaskStoreTest, NeverOverwritesAFileThatIsNoTaskList) {
    for (const QString text : {R"({"version":2,"tasks":[]})", R"([])", R"({"version":1})"}) {
        await(writeFile(text));
        EXPECT_EQ(failureOf<FormatError>([&] { return DayTaskStore::add(labTask("Дело")); }),
                  "Проверьте запись календаря");
        EXPECT_EQ(await(DayTaskStore::readFile()), text);
    }
}

TEST_F(DayTaskStoreTest, EveryKindOfDamageIsRefusedWithItsSentenceAndKept) {
    const QString folder =
        paths->applicationSupport + '/' + browserRecordKey("athlete-calendar-v1");
    const QString file = folder + "/tasks.json";
    const QByteArray good = R"({"version":1,"tasks":[]})";
    for (const auto& [damage, name] : damageCases) {
        SCOPED_TRACE(name);
        QDir(folder).removeRecursively();
        platform::createPrivateFolder(folder);
        putDamage(file, damage, good, R"({"version":1,"tasks":{}})");
        const QString before = standing(file);
        const bool unreadable = damage == Damage::unreadable || damage == Damage::folder;

        const Task<> adding = DayTaskStore::add(labTask("Дело"));
        try {
            await(adding);
            ADD_FAILURE() << "added";
        } catch (const UnreadableTasks& refused) {
            EXPECT_EQ(refused.damaged(), !unreadable);
            EXPECT_EQ(refused.message(), unreadable ? "Не удалось прочитать запись календаря"
                                                    : "Проверьте запись календаря");
            EXPECT_EQ(refused.refusal(),
                      unreadable ? "Не удалось сохранить: запись календаря не читается. Она "
                                   "оставлена без изменений"
                                 : "Не удалось сохранить: запись календаря повреждена. Она "
                                   "оставлена без изменений");
        }
        EXPECT_EQ(standing(file), before);
        EXPECT_THAT(temporaryFiles(folder), testing::IsEmpty());
    }
}

TEST_F(DayTaskStoreTest, EachAccountHasItsOwnCalendar) {
    await(DayTaskStore::add(labTask("Моё")));
    const ScopedRecordScope other("a1b2");
    EXPECT_EQ(await(DayTaskStore::readFile()), std::nullopt);
}

} // namespace
} // namespace veltram::test

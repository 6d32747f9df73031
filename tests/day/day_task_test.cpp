/*
 * Exercises a calendar task's validation and JSON form, the store that keeps tasks in one text per
 * account, the alarms replanned after a change, and the pairing of planned workouts with finished
 * ones. Store tests either go through `update` and `read` or plant raw text with `writeFile`, then
 * compare `readFile` with what stood before, since a refusal must leave the text untouched. A
 * change passes both the new task and the one the caller last saw, and the store refuses it when
 * the latter no longer matches. Stores are built anew for most calls, so state carried from one
 * step to the next is in the file and the current record scope, not in a store object.
 */
#include "day/day_task.h"

#include "data/browser_records.h"
#include "data/journal_documents_native.h"
#include "engine/channels/messenger_pair.h"
#include "platform/app_paths.h"
#include "platform/channels/phone_notifications_channel.h"
#include "tests/support/await.h"
#include "tests/support/damaged_files.h"
#include "tests/support/scoped_record_scope.h"
#include "tests/support/temporary_app_paths.h"
#include "tests/support/testing.h"
#include "tests/support/time_zone.h"

namespace veltram::test {
namespace {

using namespace std::chrono_literals;

// Local noon of the day most tasks here stand on, far enough from midnight that adding an hour to
// finish a workout stays on the same day.
const Instant noon = Instant::fromLocal(QDate(2026, 12, 30), QTime(12, 0));

// A started but unfinished session, the only state in which a task accepts a workout: a finished
// one is refused by the constructor.
WorkoutSession plan(const QString& title = "Ноги", Instant at = noon) {
    return WorkoutSession::start({.title = title, .now = at});
}

// The temporary paths come before the record scope, so they are set up first and torn down last.
// GoogleTest builds a new fixture for each test, so no test sees a list left by another.
class DayTaskStoreTest : public testing::Test {
protected:
    // No id is given, so the constructor picks one: two calls with the same title make two
    // different tasks. Tests that need the same task twice must keep the object. The line break in
    // the note makes the encoder escape something.
    static DayTask labTask(const QString& title) {
        return DayTask({.day = QDate(2026, 12, 30),
                        .kind = TaskKind::lab,
                        .title = title,
                        .note = "Ферритин\nСРБ"});
    }

    // Puts text in place of the list without the store's checks, which is how the tests get lists
    // that the store itself would not write. The text is taken by value because a coroutine keeps
    // its own copy of a value parameter, so a temporary argument may end before the write does.
    static Task<> writeFile(QString text) {
        const JournalDocuments documents(browserRecordKey("athlete-calendar-v1"), true);
        // The captures live in the lambda object, not in the coroutine it starts. `write` must
        // therefore outlive the call, and it does, being a local of this coroutine that is held
        // until `exclusive` has been awaited.
        const auto write = [documents, text]() -> Task<> {
            co_await documents.write("tasks.json", text);
        };
        co_await documents.exclusive(write);
    }

    TemporaryAppPaths paths;
    ScopedRecordScope scope;
};

// Compares the text itself, not parsed JSON, so a changed key order fails too. An absent minute or
// workout is written as null and not left out, because reading demands the key.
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
    // One broken rule per row: a blank title, a title of 181 characters where 180 is the limit, a
    // note of 8001, a malformed id, minute 1440 where a day ends at 1439, a reminder without a
    // time, a day that is no date, a negative minute, a workout on a task of another kind, and a
    // workout already finished.
    const Case cases[] = {
        {{.day = QDate(2026, 1, 1), .title = "  "}},
        {{.day = QDate(2026, 1, 1), .title = QString(181, u'а')}},
        {{.day = QDate(2026, 1, 1), .title = "Дело", .note = QString(8001, u'а')}},
        {{.id = "ABC", .day = QDate(2026, 1, 1), .title = "Дело"}},
        {{.day = QDate(2026, 1, 1), .title = "Дело", .minute = 1440}},
        {{.day = QDate(2026, 1, 1), .title = "Дело", .notify = true}},
        {{.day = QDate(), .title = "Дело"}},
        {{.day = QDate(2026, 1, 1), .title = "Дело", .minute = -1}},
        {{.day = QDate(2026, 1, 1), .kind = TaskKind::food, .title = "Дело", .workout = plan()}},
        {{.day = QDate(2026, 1, 1),
          .kind = TaskKind::workout,
          .title = "Дело",
          .workout = plan().copyWith({.finishedAt = noon + 1h})}},
    };
    // The constructor itself refuses, so no invalid task can reach the store. The message is the
    // same whichever rule is broken.
    for (const Case& c : cases)
        EXPECT_EQ(failureOf<FormatError>([&] { return DayTask(c.fields); }),
                  "Проверьте запись календаря");
}

// A later version, a bare array and an object without tasks must all stop an addition. If one were
// taken for an empty list, the update would replace the user's text with a list of one task.
TEST_F(DayTaskStoreTest, NeverOverwritesAFileThatIsNoTaskList) {
    for (const QString text : {R"({"version":2,"tasks":[]})", R"([])", R"({"version":1})"}) {
        await(writeFile(text));
        EXPECT_EQ(failureOf<FormatError>([&] { return DayTaskStore().update(labTask("Дело")); }),
                  "Проверьте запись календаря");
        EXPECT_EQ(await(DayTaskStore::readFile()), text);
    }
}

// Reading goes by keys, not by the exact text: unknown members and another order are accepted as
// long as the version is 1 and the tasks are an array.
TEST_F(DayTaskStoreTest, ReadsAnyObjectOfTheFirstVersionWithATaskList) {
    const DayTask kept = labTask("Ферритин");
    const QString task = encodeJson(kept.toJson());
    for (const QString& text : {R"({"version":1,"tasks":[)" + task + R"(],"saved":"2026-12-30"})",
                                R"({"tasks":[)" + task + R"(],"version":1})",
                                R"({"note":null,"version":1,"tasks":[)" + task + "]}"}) {
        SCOPED_TRACE(text.toStdString());
        await(writeFile(text));
        const QList<DayTask> read = await(DayTaskStore().read());
        ASSERT_EQ(read.size(), 1);
        EXPECT_EQ(read.first().toJson(), kept.toJson());
        // A change writes the list in the journal's own form.
        const DayTask added = labTask("СРБ");
        EXPECT_TRUE(await(DayTaskStore().update(added)));
        // The members the store does not know, such as `saved`, are gone after the first change,
        // and the added task follows the kept one.
        EXPECT_EQ(await(DayTaskStore::readFile()),
                  R"({"version":1,"tasks":[)" + task + "," + encodeJson(added.toJson()) + "]}");
    }
}

TEST_F(DayTaskStoreTest, EveryKindOfDamageIsRefusedWithItsSentenceAndKept) {
    const QString folder =
        paths->applicationSupport + '/' + browserRecordKey("athlete-calendar-v1");
    // The path is put together by hand so that the damage can be done to the file directly, past
    // the journal's own writing.
    const QString file = folder + "/tasks.json";
    const QByteArray good = R"({"version":1,"tasks":[]})";
    for (const auto& [damage, name] : damageCases) {
        SCOPED_TRACE(name);
        // The previous round leaves its set-aside copy in this folder. Starting from an empty one
        // keeps the checks on temporary files and on the name set aside to the current damage.
        QDir(folder).removeRecursively();
        platform::createPrivateFolder(folder);
        putDamage(file, damage, good, R"({"version":1,"tasks":{}})");
        const QString before = standing(file);
        // Splits the cases in two: damage that leaves no text to read, and text that reads but is
        // no task list. The flag decides the expected `damaged()`, the message and the refusal
        // below.
        const bool unreadable = leavesNoText(damage);

        // The task is made outside the try block because a coroutine's failure comes out when it
        // is awaited.
        const Task<bool> adding = DayTaskStore().update(labTask("Дело"));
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
        // Neither the file nor its folder may show a trace of the refused addition: the content
        // stands as it was and no half-written temporary file remains.
        EXPECT_EQ(standing(file), before);
        EXPECT_THAT(temporaryFiles(folder), testing::IsEmpty());

        // Setting aside is the way out of the refusal. The damaged content moves unchanged to the
        // returned name in the same folder, the list then reads as empty, and a second call finds
        // nothing to move and returns no name.
        const std::optional<QString> aside = await(DayTaskStore().setAsideDamaged());
        ASSERT_TRUE(aside);
        EXPECT_EQ(standing(folder + '/' + *aside), before);
        EXPECT_TRUE(await(DayTaskStore().read()).isEmpty());
        EXPECT_EQ(await(DayTaskStore().setAsideDamaged()), std::nullopt);
    }
}

// The record scope in force decides which list a store uses. Under the other scope there is no
// file at all, which `readFile` reports as nullopt and not as an empty text.
TEST_F(DayTaskStoreTest, EachAccountHasItsOwnCalendar) {
    await(DayTaskStore().update(labTask("Моё")));
    const ScopedRecordScope other("a1b2");
    EXPECT_EQ(await(DayTaskStore::readFile()), std::nullopt);
}

// Fails if a store answers from a list remembered earlier. The text is changed behind the store's
// back, back again, to a refused version, and under another account, and the next read must follow
// each time.
TEST_F(DayTaskStoreTest, EveryReadSeesTheFileAsItIsNowWhoeverWroteIt) {
    const DayTask first = labTask("Анализы");
    const DayTask second = labTask("Приём");
    const auto listOf = [](const DayTask& task) {
        Json file = Json::object();
        file["version"] = 1;
        file["tasks"] = Json::array({task.toJson()});
        return encodeJson(file);
    };
    // Builds a new store per call, so a list remembered across store objects would show up as well
    // as one kept inside a single object.
    const auto titles = [] {
        QStringList read;
        for (const DayTask& task : await(DayTaskStore().read()))
            read.append(task.title());
        return read;
    };
    // Texts of one length, one after another, and the first again.
    await(writeFile(listOf(first)));
    EXPECT_EQ(titles(), QStringList({"Анализы"}));
    // Swaps one five-letter title for another, so the id, the day and the length of this text stay
    // the same and only the letters tell the two apart.
    await(writeFile(listOf(second).replace("Приём", "Пульс")));
    EXPECT_EQ(titles(), QStringList({"Пульс"}));
    await(writeFile(listOf(first)));
    EXPECT_EQ(titles(), QStringList({"Анализы"}));
    await(writeFile(listOf(first).replace("\"version\":1", "\"version\":2")));
    EXPECT_THROW(await(DayTaskStore().read()), UnreadableTasks);
    // The version 2 text would go on refusing both reads and updates. Once it is moved away, the
    // list is empty and the update below can start a new one.
    await(DayTaskStore().setAsideDamaged());
    EXPECT_TRUE(titles().isEmpty());
    await(DayTaskStore().update(second));
    EXPECT_EQ(titles(), QStringList({"Приём"}));
    {
        // The inner block writes the same task, with the same id, into another account's list and
        // ticks it there. After the block the first scope is back, and its copy must still be
        // open.
        const ScopedRecordScope other("a1b2");
        EXPECT_TRUE(titles().isEmpty());
        await(writeFile(listOf(second)));
        EXPECT_EQ(titles(), QStringList({"Приём"}));
        await(DayTaskStore().update(second.toggle(), second));
        EXPECT_TRUE(await(DayTaskStore().read()).at(0).done());
    }
    EXPECT_FALSE(await(DayTaskStore().read()).at(0).done());
}

TEST_F(DayTaskStoreTest, YearsOfTasksReadAsWrittenAndAnyDamageAmongThemIsRefused) {
    // Texts with what separates values, brackets and escapes, so that only a reading that knows
    // where a string ends finds where a task does.
    QList<DayTask> tasks;
    for (int number = 0; number < 800; ++number) {
        // Quotes, brackets and backslashes that the encoder has to escape. A scan that counts
        // brackets or looks for quotes without tracking strings and escapes would lose its place
        // here.
        const QString tricky = QString(R"(", "x": [1, {"y": "\"}], \\)") + QString::number(number);
        // Days run one after another from 1 January 2020. The note ends in a backslash, so its
        // JSON ends in an escaped backslash followed by the closing quote, which a careless scan
        // takes for an escaped quote.
        tasks.append(DayTask({.day = QDate(2020, 1, 1).addDays(number),
                              .kind = number % 3 == 0 ? TaskKind::workout : TaskKind::note,
                              .title = "Задача " + tricky,
                              .note = QString(number % 7 * 20, u'ж') + tricky + "\\",
                              .minute = number % 2 == 0 ? std::optional(480) : std::nullopt,
                              .workout = number % 3 == 0 ? std::optional(plan()) : std::nullopt}));
    }
    const auto listOf = [](const QList<DayTask>& list) {
        Json items = Json::array();
        for (const DayTask& task : list)
            items.push_back(task.toJson());
        Json file = Json::object();
        file["version"] = 1;
        file["tasks"] = std::move(items);
        return encodeJson(file);
    };
    const auto textOf = [](const QList<DayTask>& list) {
        QStringList texts;
        for (const DayTask& task : list)
            texts.append(encodeJson(task.toJson()));
        return texts;
    };
    const QString written = listOf(tasks);
    // Keeps the test honest about size: if the tasks were made smaller, it stops here and does not
    // go on with a short list.
    ASSERT_GT(written.toUtf8().size(), 200 * 1024);
    // The second text is the same JSON with spaces around the opening bracket. Only the layout
    // changes, since quotes inside the strings are escaped and so do not match the replaced
    // pattern.
    for (const QString& text : {written, QString(written).replace(R"(":[{")", R"(": [ {")")}) {
        await(writeFile(text));
        EXPECT_EQ(textOf(await(DayTaskStore().read())), textOf(tasks));
    }

    QList<DayTask> repeated = tasks;
    repeated.append(tasks.first());
    const QString firstTask = encodeJson(tasks.first().toJson());
    const QString invalid = QString(firstTask).replace("2020-01-01", "2020-02-30");
    // First a repeated id, then a day of 30 February near the start and at the end, then breaks in
    // the syntax. `size() - 2` is the place just before the closing `]}`. `"title":"` is 9
    // characters long, so `+ 9` puts the extra quote right after the opening one and ends the
    // title at once.
    const QString damaged[] = {
        listOf(repeated),
        QString(written).replace(firstTask, invalid),
        QString(written).replace(encodeJson(tasks.last().toJson()), invalid),
        // Two tasks without the comma between them, a comma after the last one, and a title that
        // ends before its text.
        QString(written).remove(written.indexOf(R"(,{"id")", written.size() / 2), 1),
        QString(written).insert(written.size() - 2, ","),
        QString(written).insert(written.indexOf(R"("title":")", written.size() / 2) + 9, '"'),
    };
    for (const QString& text : damaged) {
        await(writeFile(text));
        try {
            await(DayTaskStore().read());
            ADD_FAILURE() << "read";
        } catch (const UnreadableTasks& refused) {
            // The text can still be read, so it must count as damaged and not as unreadable.
            EXPECT_TRUE(refused.damaged());
        }
    }
}

TEST_F(DayTaskStoreTest, TheTasksOfSomeDaysOfYearsAreReadWithoutTheRest) {
    // Texts with what separates values, brackets and escapes, so that only a reading that knows
    // where a string ends finds where a task does and the day it begins with.
    QList<DayTask> tasks;
    for (int number = 0; number < 800; ++number) {
        // The titles and notes carry a `day` member with a date inside the range asked for below,
        // so a plain search for that date would pick tasks of other days.
        const QString tricky = QString(R"(", "day": "2020-03-01", [{"\"}] \\)");
        // Two tasks share a day, so 800 tasks cover 400 days.
        tasks.append(DayTask({.day = QDate(2020, 1, 1).addDays(number / 2),
                              .kind = number % 3 == 0 ? TaskKind::workout : TaskKind::note,
                              .title = "Задача " + tricky,
                              .note = QString(number % 7 * 20, u'ж') + tricky,
                              .workout = number % 3 == 0 ? std::optional(plan()) : std::nullopt}));
    }
    const auto listOf = [](const QList<DayTask>& list) {
        Json items = Json::array();
        for (const DayTask& task : list)
            items.push_back(task.toJson());
        Json file = Json::object();
        file["version"] = 1;
        file["tasks"] = std::move(items);
        return encodeJson(file);
    };
    const auto textOf = [](const QList<DayTask>& list) {
        QStringList texts;
        for (const DayTask& task : list)
            texts.append(encodeJson(task.toJson()));
        return texts;
    };
    const QDate first(2020, 3, 1);
    const QDate last(2020, 3, 3);
    QList<DayTask> days;
    for (const DayTask& task : tasks)
        if (task.day() >= first && task.day() <= last)
            days.append(task);
    // Three days of two tasks, both ends included. 1 March is 60 days after 1 January in the leap
    // year 2020, so these are tasks 120 to 125.
    ASSERT_EQ(days.size(), 6);
    const QString written = listOf(tasks);
    ASSERT_GT(written.toUtf8().size(), 200 * 1024);
    // As the store writes it, and spaced as another writer may have, which is read whole.
    for (const QString& text : {written, QString(written).replace(R"(":[{")", R"(": [ {")")}) {
        await(writeFile(text));
        EXPECT_EQ(textOf(await(DayTaskStore().readDays(first, last))), textOf(days));
    }

    // A damaged task of another day is left for the whole list's read to refuse; one of the
    // days asked for is refused.
    const QString before = encodeJson(tasks.first().toJson());
    const QString within = encodeJson(days.first().toJson());
    // Task 120 is divisible by 3 and so is a workout. Without this check the replacement below
    // could find nothing to change and the damage would never be made.
    ASSERT_TRUE(within.contains(R"("type":"workout")"));
    const std::tuple<QString, QString, bool> damages[] = {
        {before, QString(before).replace("2020-01-01", "2020-02-30"), false},
        {within, QString(within).replace(R"("type":"workout")", R"("type":"run")"), true},
    };
    // The third value tells whether `readDays` must refuse as well. Reading the whole list refuses
    // in both cases, because it checks the tasks of all days.
    for (const auto& [task, damaged, refused] : damages) {
        SCOPED_TRACE(damaged.left(60).toStdString());
        await(writeFile(QString(written).replace(task, damaged)));
        EXPECT_THROW(await(DayTaskStore().read()), UnreadableTasks);
        if (refused)
            EXPECT_THROW(await(DayTaskStore().readDays(first, last)), UnreadableTasks);
        else
            EXPECT_EQ(textOf(await(DayTaskStore().readDays(first, last))), textOf(days));
    }
}

// Years of tasks whose texts and members look like the beginning of a task: the days' tasks are
// found wherever they stand, and a break of the list's form anywhere is refused.
TEST_F(DayTaskStoreTest, TheTasksOfAnyDaysOfALargeListAreFoundAndABreakAnywhereIsRefused) {
    QList<DayTask> tasks;
    for (int number = 0; number < 2400; ++number) {
        // Inside a string this looks like the end of one task and the start of the next. In the
        // file its quotes are escaped, which is the only thing that sets it apart from a real
        // boundary.
        const QString tricky = QString(R"(},{"id":"x", [{"\"}] \)");
        tasks.append(DayTask({.day = QDate(2020, 1, 1).addDays(number / 2),
                              .kind = number % 3 == 0 ? TaskKind::workout : TaskKind::note,
                              .title = "Задача " + tricky,
                              .note = QString(number % 5 * 20, u'ж') + tricky,
                              .workout = number % 3 == 0 ? std::optional(plan()) : std::nullopt}));
    }
    Json items = Json::array();
    for (const DayTask& task : tasks)
        items.push_back(task.toJson());
    Json file = Json::object();
    file["version"] = 1;
    file["tasks"] = std::move(items);
    const QString written = encodeJson(file);
    ASSERT_GT(written.toUtf8().size(), 512 * 1024);
    const auto textOf = [](const QList<DayTask>& list) {
        QStringList texts;
        for (const DayTask& task : list)
            texts.append(encodeJson(task.toJson()));
        return texts;
    };
    // The expected answer comes from a plain filter over the tasks in memory, independent of how
    // the store finds them in the text.
    const auto daysOf = [&](QDate first, QDate last) {
        QList<DayTask> days;
        for (const DayTask& task : tasks)
            if (task.day() >= first && task.day() <= last)
                days.append(task);
        return days;
    };
    // The first days, days in the middle and the last days of the list.
    const std::pair<QDate, QDate> ranges[] = {
        {QDate(2020, 1, 1), QDate(2020, 1, 3)},
        {QDate(2021, 8, 1), QDate(2021, 8, 3)},
        {tasks.last().day().addDays(-2), tasks.last().day()},
    };
    // As written; with every task holding objects that begin as a task does, deeper in the
    // list; and with one such task in the middle.
    const QString nested = R"("workout":null,"seen":[{"id":"a"},{"id":"b"}]})";
    const QString middle = encodeJson(tasks[1201].toJson());
    // 1201 leaves a remainder of 1 when divided by 3, so this task has no workout and ends in
    // null. The forms below replace exactly that ending.
    ASSERT_TRUE(middle.endsWith(R"("workout":null})"));
    // The replacement reaches the tasks without a workout, two in three. The member `seen` is
    // unknown to a task and is dropped in reading, so the expected texts are those of the original
    // tasks in all three forms.
    const QString forms[] = {
        written,
        QString(written).replace(R"("workout":null})", nested),
        QString(written).replace(middle, QString(middle).replace(R"("workout":null})", nested)),
    };
    for (const QString& text : forms) {
        await(writeFile(text));
        EXPECT_EQ(textOf(await(DayTaskStore().read())), textOf(tasks));
        for (const auto& [first, last] : ranges) {
            SCOPED_TRACE(first.toString(Qt::ISODate).toStdString());
            const QList<DayTask> days = daysOf(first, last);
            // An empty range would let a read that finds nothing pass.
            ASSERT_FALSE(days.isEmpty());
            EXPECT_EQ(textOf(await(DayTaskStore().readDays(first, last))), textOf(days));
        }
    }

    // A bracket left open, one closed twice and a string that never ends, in each quarter of the
    // list: the list is no longer of the written form, and read whole, it is refused.
    std::vector<QString> damaged;
    for (const int quarter : {1, 2, 3}) {
        // Finds the comma between two tasks near the quarter mark. The lookalikes in titles and
        // notes do not match, since their quotes are escaped. The character before the comma is
        // the closing brace of the task before it, which is what the first damage removes.
        const qsizetype at = written.indexOf(R"(,{"id")", written.size() * quarter / 4 - 300);
        ASSERT_GT(at, 0);
        damaged.push_back(QString(written).remove(at - 1, 1));
        damaged.push_back(QString(written).insert(at, "]"));
        damaged.push_back(QString(written).insert(written.indexOf(R"("title":")", at) + 9, '"'));
    }
    for (const QString& text : damaged) {
        await(writeFile(text));
        // Unlike an impossible date in another day's task, which `readDays` passes over, a break
        // in the brackets or strings makes the limits of the tasks uncertain. So all three ranges
        // refuse, even when the break lies far from the days asked for.
        EXPECT_THROW(await(DayTaskStore().read()), UnreadableTasks);
        for (const auto& [first, last] : ranges)
            EXPECT_THROW(await(DayTaskStore().readDays(first, last)), UnreadableTasks);
    }
}

TEST_F(DayTaskStoreTest, AcceptsTheLongestTitleUntrimmed) {
    // 2 + 176 + 2 makes 180, the longest title allowed, with the spaces counted. A title of spaces
    // alone is refused, but spaces around text are kept as typed.
    const QString title = "  " + QString(176, u'а') + "  ";
    const DayTask task({.day = QDate(2026, 1, 1), .title = title});
    await(DayTaskStore().update(task));
    EXPECT_EQ(await(DayTaskStore().read()).at(0).title(), title);
}

TEST_F(DayTaskStoreTest, ReadsBackWhatItWrites) {
    // A year below 1000 tests that the date's text form reads back to the same day, and the
    // remaining fields use the members `labTask` leaves empty.
    const DayTask task({.day = QDate(999, 1, 1),
                        .kind = TaskKind::workout,
                        .title = "Ноги",
                        .minute = 600,
                        .notify = true,
                        .workout = plan()});
    const DayTask read = DayTask::fromJson(decodeJson(encodeJson(task.toJson())));
    EXPECT_EQ(read.toJson(), task.toJson());
    EXPECT_EQ(read.day(), QDate(999, 1, 1));
    EXPECT_EQ(read.workout()->id(), task.workout()->id());
    // The reminder belongs to the device, so it is written to the local list but left out of what
    // goes to sync.
    EXPECT_FALSE(read.syncJson().contains("notify"));
}

TEST_F(DayTaskStoreTest, ReadingRefusesEveryMalformedKey) {
    const Json good = labTask("Дело").toJson();
    struct Case {
        const char* key;
        Json value;
    };
    // Mixes wrong types with right types of wrong value. Nothing is converted on the way: 0 is not
    // false, "600" is not a minute, and a date needs two-digit months and days with hyphens.
    const Case cases[] = {
        {"day", "2024-02-30"},
        {"day", "2024-2-5"},
        {"day", "2024.02.05"},
        {"day", 20240205},
        {"id", 7},
        {"type", "sleep"},
        {"title", nullptr},
        {"minute", "600"},
        {"minute", 12.5},
        {"minute", 1440},
        {"notify", "false"},
        {"done", 0},
        {"workout", "Ноги"},
        {"workout", Json::array()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value.dump());
        // Starts from a fresh copy of the good task, so the failure can come only from the key
        // under test.
        Json json = good;
        json[c.key] = c.value;
        EXPECT_THROW(DayTask::fromJson(json), FormatError);
    }
    // All nine keys are required. `minute` and `workout` may be null but may not be missing.
    for (const char* key :
         {"id", "day", "type", "title", "note", "minute", "notify", "done", "workout"}) {
        Json json = good;
        json.erase(key);
        EXPECT_THROW(DayTask::fromJson(json), FormatError) << key;
    }
}

TEST_F(DayTaskStoreTest, AMalformedKeySaysWhatIsWrong) {
    const Json good = labTask("Дело").toJson();
    const QString invalid = "Проверьте запись календаря";
    // No value means the key is removed, while a JSON null is stored as null. A `title` or `day`
    // that is not a string names the field, and the other rows give the general sentence.
    const std::vector<std::tuple<const char*, std::optional<Json>, QString>> cases = {
        {"day", Json("2024-02-30"), invalid},
        {"day", Json("2024-2-5"), invalid},
        {"type", Json("sleep"), invalid},
        {"minute", Json("600"), invalid},
        {"minute", std::nullopt, invalid},
        {"workout", std::nullopt, invalid},
        {"title", Json(nullptr),
         "Данные повреждены: поле «title» отсутствует или имеет неверный тип"},
        {"day", Json(20240205), "Данные повреждены: поле «day» отсутствует или имеет неверный тип"},
    };
    for (const auto& [key, value, message] : cases) {
        SCOPED_TRACE(std::string(key) + " = " + (value ? value->dump() : "(none)"));
        Json json = good;
        if (value)
            json[key] = *value;
        else
            json.erase(key);
        EXPECT_EQ(failureOf<FormatError>([&] { DayTask::fromJson(json); }), message);
    }
}

TEST_F(DayTaskStoreTest, TogglingKeepsEverythingButTheMark) {
    const DayTask task = labTask("Дело");
    const DayTask toggled = task.toggle();
    EXPECT_TRUE(toggled.done());
    // Compares the whole JSON with one key changed, so a toggle that lost the note or gave the
    // task a new id would fail.
    Json expected = task.toJson();
    expected["done"] = true;
    EXPECT_EQ(toggled.toJson(), expected);
}

TEST_F(DayTaskStoreTest, AddsChangesAndRemovesAsTheCallerSawIt) {
    const DayTask first = labTask("Первое");
    const DayTask second = labTask("Второе");
    EXPECT_TRUE(await(DayTaskStore().update(first)));
    EXPECT_TRUE(await(DayTaskStore().update(second)));
    const DayTask changed = first.toggle();
    EXPECT_TRUE(await(DayTaskStore().update(changed, first)));
    QList<DayTask> tasks = await(DayTaskStore().read());
    ASSERT_EQ(tasks.size(), 2);
    EXPECT_EQ(tasks[0].id(), second.id());
    EXPECT_EQ(tasks[1].toJson(), changed.toJson()); // an edited task moves to the end

    // No new task means removal, and the second argument must be the task as it is stored now: the
    // first one has been ticked, so `changed` is passed and not `first`.
    EXPECT_TRUE(await(DayTaskStore().update(std::nullopt, second)));
    EXPECT_TRUE(await(DayTaskStore().update(std::nullopt, changed)));
    // Removing the last task leaves an empty list in place, not a missing file.
    EXPECT_EQ(decodeJson(*await(DayTaskStore::readFile())),
              decodeJson(QString(R"({"version":1,"tasks":[]})")));
}

TEST_F(DayTaskStoreTest, RefusesAChangeOfAnotherVersion) {
    const DayTask stored(
        {.day = QDate(2026, 1, 1), .title = "Дело", .minute = 540, .notify = true});
    await(DayTaskStore().update(stored));
    const QString file = *await(DayTaskStore::readFile());
    // Differs from the stored task only in the reminder. The comparison covers the whole task, so
    // even this counts as another version.
    DayTask::Fields without = stored.fields();
    without.notify = false;
    DayTask::Fields otherId = stored.fields();
    // With its id cleared, the constructor gives the task a new one. A change may not turn one
    // task into another.
    otherId.id.reset();
    struct Case {
        const char* name;
        std::optional<DayTask> after;
        std::optional<DayTask> before;
    };
    const Case cases[] = {
        {"adding a stored id", stored, std::nullopt},
        {"changing a task that is gone", labTask("Нет"), labTask("Нет")},
        {"a before that differs in notify", stored.toggle(), DayTask(without)},
        {"an after with another id", DayTask(otherId), stored},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(failureOf<StateError>([&] { return DayTaskStore().update(c.after, c.before); }),
                  "Запись уже изменилась");
        EXPECT_EQ(await(DayTaskStore::readFile()), file);
    }
}

// Stands in for the device's alarms: it notes how many tasks each call was given and can be told
// to fail.
class RecordingAlarms : public DayAlarms {
public:
    Task<> replace(QList<DayTask> tasks) override {
        // Noted before the failure is thrown, so a failed attempt can still be seen in `replaced`.
        replaced.push_back(tasks.size());
        if (fail)
            throw PlatformError("io", "нет");
        co_return;
    }

    // One entry per call, holding the length of the list passed.
    QList<qsizetype> replaced;
    bool fail = false;
};

TEST_F(DayTaskStoreTest, ReplansAlarmsOnlyForTimedRemindersAndKeepsTheFileWhenThatFails) {
    const auto alarms = std::make_shared<RecordingAlarms>();
    const DayTaskStore store(alarms);
    // A task without a time and a reminder changes no alarm, so the device is not called at all.
    await(store.update(labTask("Без времени")));
    EXPECT_THAT(alarms->replaced, testing::IsEmpty());

    alarms->fail = true;
    const DayTask timed({.day = QDate(2026, 1, 1), .title = "Дело", .minute = 540, .notify = true});
    // False means the task was saved but its alarm could not be set. The list is written before
    // the alarms are replanned, and a failure there does not undo it.
    EXPECT_FALSE(await(store.update(timed)));
    // The alarms receive the whole list, including the task without a time, and not just the one
    // that changed.
    EXPECT_EQ(alarms->replaced, QList<qsizetype>{2});
    EXPECT_EQ(await(store.read()).size(), 2);
}

TEST_F(DayTaskStoreTest, ImportKeepsAnAlarmOnlyWhereTheTimeStayed) {
    const auto alarms = std::make_shared<RecordingAlarms>();
    const DayTaskStore store(alarms);
    const auto at = [](QDate day, std::optional<int> minute, bool notify) {
        return DayTask::Fields{
            .id = {}, .day = day, .title = "Дело", .minute = minute, .notify = notify};
    };
    const DayTask stays(at(QDate(2026, 1, 1), 540, true));
    const DayTask later(at(QDate(2026, 1, 2), 540, true));
    const DayTask moved(at(QDate(2026, 1, 3), 540, true));
    for (const DayTask& task : {stays, later, moved})
        await(store.update(task));
    // Keeps the id and title but drops the reminder, which is how a task looks after a trip
    // through sync.
    const auto with = [](const DayTask& task, QDate day, std::optional<int> minute) {
        DayTask::Fields fields = task.fields();
        fields.day = day;
        fields.minute = minute;
        fields.notify = false;
        return DayTask(fields);
    };
    const DayTask fresh(at(QDate(2026, 1, 5), 600, true));
    // Sync saw the tasks without their alarms.
    QList<DayTask> expected;
    for (const DayTask& task : {stays, later, moved})
        expected.push_back(with(task, task.day(), task.minute()));
    // The first task keeps day and minute 540, the second moves to 570, the third to the next day,
    // and the fourth is unknown here. Only the first may keep its reminder, since the others would
    // ring at a time not chosen on this device.
    await(
        store.applyImported(expected, {with(stays, stays.day(), 540), with(later, later.day(), 570),
                                       with(moved, QDate(2026, 1, 4), 540), fresh}));

    const QList<DayTask> tasks = await(store.read());
    ASSERT_EQ(tasks.size(), 4);
    EXPECT_TRUE(tasks[0].notify());
    EXPECT_FALSE(tasks[1].notify());
    EXPECT_FALSE(tasks[2].notify());
    EXPECT_FALSE(tasks[3].notify()); // new to the device
    // 1, 2 and 3 come from the three additions, each passing the list as it had grown. The import
    // adds a single call with all four.
    EXPECT_EQ(alarms->replaced, QList<qsizetype>({1, 2, 3, 4}));
}

TEST_F(DayTaskStoreTest, ImportRefusesAStaleExpectationOrARepeatedTaskAndWritesNothing) {
    const DayTask stored = labTask("Дело");
    await(DayTaskStore().update(stored));
    const QString file = *await(DayTaskStore::readFile());
    // Expecting an empty list while a task is stored means the caller has not seen that task, and
    // writing would lose it.
    EXPECT_EQ(
        failureOf<StateError>([&] { return DayTaskStore().applyImported({}, {labTask("Новое")}); }),
        "Обновите календарь");
    // The id matches but the mark does not, so the expectation is just as stale.
    EXPECT_EQ(
        failureOf<StateError>([&] { return DayTaskStore().applyImported({stored.toggle()}, {}); }),
        "Обновите календарь");
    const DayTask repeated = labTask("Новое");
    // The expectation is right this time, so the refusal comes from the repeated id alone.
    EXPECT_EQ(failureOf<FormatError>([&] {
                  return DayTaskStore().applyImported({stored}, {repeated, repeated});
              }),
              "Повтор записи календаря");
    EXPECT_EQ(await(DayTaskStore::readFile()), file);
}

TEST_F(DayTaskStoreTest, AFailedOperationDoesNotHoldUpTheNextOne) {
    const DayTask stored = labTask("Дело");
    // Fails because the task to be changed is not stored yet. Both operations are created before
    // either is awaited, so a failure that kept its hold on the list would leave the second
    // waiting.
    const Task<bool> refused = DayTaskStore().update(stored, stored);
    const Task<bool> added = DayTaskStore().update(stored);
    EXPECT_THROW(await(refused), StateError);
    EXPECT_TRUE(await(added));
}

TEST_F(DayTaskStoreTest, DesktopAlarmsRefuseAndTheirSettingsHaveNoHost) {
    // Declared before the service that is built on its app end, so that it is destroyed after it.
    engine::MessengerPair ends;
    const platform::ScopedService<platform::PhoneNotifications, platform::ChannelPhoneNotifications>
        phone(std::make_shared<platform::ChannelPhoneNotifications>(*ends.app));
    DayAlarms alarms;
    // With nobody answering on the host end, asking for permission gives false and replacing
    // passes quietly. Opening the settings throws, so the caller can tell that nothing opened.
    EXPECT_FALSE(await(alarms.allow()));
    await(alarms.replace({labTask("Дело")}));
    EXPECT_THROW(await(alarms.settings()), MissingPluginError);

    bool asked = false;
    // Once the host end answers, the same call succeeds, and the flag shows which method reached
    // it.
    engine::MethodChannel(*ends.host, "veltram/reminders")
        .setMethodCallHandler([&asked](const engine::MethodCall& call) -> engine::Value {
            asked = call.method == "daySettings";
            return {};
        });
    await(alarms.settings());
    EXPECT_TRUE(asked);
}

class LinkedWorkoutsTest : public testing::Test {
protected:
    // The copy keeps the workout's id, which is what ties it to the planned task. It lasts one
    // hour.
    static WorkoutSession done(const WorkoutSession& workout, Instant start) {
        return workout.copyWith({.startedAt = start, .finishedAt = start + 1h});
    }
    static DayTask planned(const WorkoutSession& workout, QDate day, bool isDone = false) {
        return DayTask({.day = day,
                        .kind = TaskKind::workout,
                        .title = workout.title(),
                        .done = isDone,
                        .workout = workout});
    }
    // Called twice with the same day, it gives two separate workouts that share only their program
    // day.
    static WorkoutSession fromProgram(const QString& dayId) {
        return WorkoutSession::start({.title = "День",
                                      .source = WorkoutSource{.programId = "p1", .dayId = dayId},
                                      .now = noon});
    }

    const QDate day = QDate(2026, 12, 30);
};

// A ticked task still links to its workout when the ids agree. The result is keyed by the task's
// id.
TEST_F(LinkedWorkoutsTest, PairsByTheWorkoutIdEvenWhenTheTaskIsDone) {
    const WorkoutSession workout = plan();
    const DayTask task = planned(workout, day, true);
    const auto links = linkedWorkouts({task}, {done(workout, noon)});
    ASSERT_TRUE(links.contains(task.id()));
    EXPECT_EQ(links.constFind(task.id())->id(), workout.id());
}

// Two tasks hold the same workout, so there is no telling which one was done, and neither is
// linked.
TEST_F(LinkedWorkoutsTest, ATaskSharedKeyLinksNothing) {
    const WorkoutSession workout = plan();
    const auto links =
        linkedWorkouts({planned(workout, day), planned(workout, day)}, {done(workout, noon)});
    EXPECT_TRUE(links.isEmpty());
}

// Here no ids agree, so only the program day can pair them. The open task takes the workout of
// `d1`, while the ticked one gets nothing although a workout of `d2` exists.
TEST_F(LinkedWorkoutsTest, PairsByTheProgramDayOnlyOpenTasksNotPairedById) {
    const WorkoutSession planA = fromProgram("d1");
    const WorkoutSession planB = fromProgram("d2");
    const DayTask open = planned(planA, day);
    const DayTask ticked = planned(planB, day, true);
    // Other workouts of the same program days, as when the day was started anew.
    const WorkoutSession didA = done(fromProgram("d1"), noon);
    const WorkoutSession didB = done(fromProgram("d2"), noon);
    const auto links = linkedWorkouts({open, ticked}, {didA, didB});
    ASSERT_EQ(links.size(), 1);
    ASSERT_TRUE(links.contains(open.id()));
    EXPECT_EQ(links.constFind(open.id())->id(), didA.id());
}

TEST(DayTaskTimeTest, FollowsTheWallClockOnTheNightsTheClockChanges) {
    const ScopedTimeZone berlin("Europe/Berlin");
    const QDate spring(2026, 3, 29);  // 02:00 becomes 03:00
    const QDate autumn(2026, 10, 25); // 03:00 becomes 02:00
    // The minute is a reading of the clock, not time passed since midnight: 600 is 10:00 on both
    // nights, though in spring only nine hours have gone by. Minute 150 is 02:30, which does not
    // exist in spring and becomes 03:30. No minute means midnight.
    const std::tuple<QDate, std::optional<int>, QString> cases[] = {
        {spring, 600, "2026-03-29T10:00:00+02:00"},
        {spring, 1439, "2026-03-29T23:59:00+02:00"},
        {spring, 90, "2026-03-29T01:30:00+01:00"},
        {spring, 150, "2026-03-29T03:30:00+02:00"}, // skipped: forward by the gap
        {spring, std::nullopt, "2026-03-29T00:00:00+01:00"},
        {autumn, 600, "2026-10-25T10:00:00+01:00"},
        {autumn, 1439, "2026-10-25T23:59:00+01:00"},
        {autumn, 60, "2026-10-25T01:00:00+02:00"},
        {QDate(2026, 7, 1), 600, "2026-07-01T10:00:00+02:00"},
    };
    for (const auto& [day, minute, shown] : cases) {
        const DayTask task({.day = day, .title = "Дело", .minute = minute});
        // Qt leaves the offset out of the ISO text of a local time. Converting to the same offset
        // makes it appear, so the test sees which side of the change the time is on.
        EXPECT_EQ(task.localTime()
                      .toOffsetFromUtc(task.localTime().offsetFromUtc())
                      .toString(Qt::ISODate),
                  shown);
    }
}

TEST_F(LinkedWorkoutsTest, AWorkoutCountsOnItsLocalDay) {
    const ScopedTimeZone berlin("Europe/Berlin");
    const WorkoutSession workout = plan();
    // Starts at 23:50 and ends at 00:50 the next day. It links on the day it started and not on
    // the day it ended.
    const Instant lateEvening = Instant::fromLocal(day, QTime(23, 50));
    EXPECT_EQ(linkedWorkouts({planned(workout, day)}, {done(workout, lateEvening)}).size(), 1);
    EXPECT_TRUE(
        linkedWorkouts({planned(workout, day.addDays(1))}, {done(workout, lateEvening)}).isEmpty());
    // The ids and the day agree, but a workout that is still running does not count as done.
    EXPECT_TRUE(linkedWorkouts({planned(workout, day)}, {workout}).isEmpty()); // not finished
}

} // namespace
} // namespace veltram::test

// The machine book in a real temporary folder, and the rules of the machine picker's form.

#include "gym/machine_book.h"

#include "data/browser_records.h"
#include "engine/runtime/text_checks.h"
#include "gym/machine_form.h"
#include "tests/support/await.h"
#include "tests/support/damaged_files.h"
#include "tests/support/scoped_record_scope.h"
#include "tests/support/temporary_app_paths.h"
#include "tests/workouts/workout_samples.h"

#include <QDir>

namespace veltram::test {
namespace {

using namespace std::chrono_literals;

// In several tests the seat serves as a marker: values such as "old", "new" or "stored" tell which
// copy of a machine was kept.
MachineStamp stamp(QString id, QString gym, QString name, QString seat = {}) {
    return MachineStamp({.id = id, .gym = gym, .name = name, .seat = seat});
}

/// A finished workout `hoursAgo` with the exercises.
WorkoutSession finished(QList<WorkoutExercise> exercises, int hoursAgo) {
    // The workout ends one hour after its start, so hoursAgo of 2 means finished an hour ago. The
    // end time is what sets it apart from an open workout.
    const Instant start = platform::now() - std::chrono::hours(hoursAgo);
    return WorkoutSession::start({.now = start, .exercises = exercises})
        .copyWith({.finishedAt = start + 1h});
}

// The default name gives the key held in legPress, so a machine made this way lands in that list.
WorkoutExercise on(const MachineStamp& machine, QString name = "Жим ногами") {
    return exercise(name, {doneSet()}).copyWith({.machine = machine});
}

/// "key: id gym name, …" for each exercise of the book.
QStringList shown(const MachineLists& book) {
    // Keys and machines are listed in the book's own order, without sorting, so a comparison
    // checks the order too.
    QStringList lines;
    for (const auto& [key, machines] : book.entries()) {
        QStringList parts;
        for (const MachineStamp& machine : machines)
            parts.append(machine.id() + " " + machine.gym() + " " + machine.seat());
        lines.append(key + ": " + parts.join(", "));
    }
    return lines;
}

// Members are built in the order they are declared: the temporary folder, the record scope and the
// clock are in place before the book is made, and outlast it on the way out.
class MachineBookTest : public testing::Test {
protected:
    // Builds the path from the folder and file names the book itself publishes. It is worked out
    // anew on each call because it depends on the active record scope.
    QString filePath() const {
        return JournalDocuments(browserRecordKey(MachineBook::folderName), true)
            .pathOf(MachineBook::fileName);
    }
    // Writes the file past the book, which lets a test plant content that put would not produce.
    // The folder is made first, as no put may have created it yet.
    void store(const QByteArray& text) const {
        QDir().mkpath(QFileInfo(filePath()).path());
        platform::writeFileAtomically(filePath(), text);
    }
    // Needs the file to exist, since the result of the read is dereferenced without a check.
    QString stored() const { return QString::fromUtf8(*platform::readFile(filePath())); }

    TemporaryAppPaths paths;
    ScopedRecordScope scope;
    ScopedFakeClock clock;
    MachineBook book;
};

constexpr auto legPress = "external:жим ногами";

TEST_F(MachineBookTest, TheFileKeepsItsExactTextThroughAReadAndAWrite) {
    // Members in an order no sorting gives, Cyrillic unescaped, a quote and a control escaped.
    const QByteArray text =
        R"({"external:тяга":[{"id":"b2","gym":"Зал \"Север\"","name":"Блок\tверхний",)"
        R"("seat":"3","stop":"","note":""}],"external:жим ногами":[{"id":"a1","gym":"Дом",)"
        R"("name":"Платформа","seat":"","stop":"5","note":"стопы выше"},{"id":"a0",)"
        R"("gym":"Дом","name":"Гакк","seat":"","stop":"","note":""}]})";
    store(text);
    // The first key sorts after the second, so reading into a sorted map would already change this
    // text.
    const MachineLists read = await(book.read());
    EXPECT_EQ(encodeJson(read.toJson()), QString::fromUtf8(text));
    // A put that changes one exercise writes the others back byte for byte, in their place.
    await(book.put("external:тяга", stamp("b2", "Зал \"Север\"", "Блок\tверхний", "3")));
    // The stamp put back equals the stored b2 in each field and is the only one of its list, so
    // the whole file can be compared with the original.
    EXPECT_EQ(stored(), QString::fromUtf8(text));
}

TEST_F(MachineBookTest, AMissingOrNullSettingReadsAsEmptyAndIsWrittenOut) {
    store(R"({"external:жим":[{"id":"a","gym":"Дом","name":"Смит","note":null}]})");
    // The put concerns another exercise, yet the whole book is rewritten: the null note and the
    // absent seat and stop of the first machine come out as empty strings.
    await(book.put("external:тяга", stamp("t", "Дом", "Блок")));
    EXPECT_EQ(stored(), R"({"external:жим":[{"id":"a","gym":"Дом","name":"Смит","seat":"",)"
                        R"("stop":"","note":""}],"external:тяга":[{"id":"t","gym":"Дом",)"
                        R"("name":"Блок","seat":"","stop":"","note":""}]})");
}

TEST_F(MachineBookTest, TheFirstPutMakesTheFileAndLaterOnesMoveAMachineToTheFront) {
    // A missing file is an empty book, not a failure. That differs from a damaged one, which makes
    // load throw.
    EXPECT_TRUE(await(book.load({})).isEmpty());
    // Ties the constant to the key the program derives, so the puts below use the key of a real
    // exercise.
    EXPECT_EQ(exercise("Жим ногами").baseKey(), legPress);
    await(book.put(legPress, stamp("a", "Дом", "Платформа")));
    EXPECT_EQ(stored(), R"({"external:жим ногами":[{"id":"a","gym":"Дом","name":"Платформа",)"
                        R"("seat":"","stop":"","note":""}]})");
    // The list is now b, a. Putting a again further down gives a, b with the new seat, not a, b,
    // a.
    await(book.put(legPress, stamp("b", "Дом", "Гакк")));
    await(book.put("external:тяга", stamp("c", "Север", "Блок")));
    // Corrected: to the front with its new fields, the list as long as before.
    await(book.put(legPress, stamp("a", "Дом", "Платформа", "4")));
    EXPECT_EQ(shown(await(book.read())),
              (QStringList{"external:жим ногами: a Дом 4, b Дом ", "external:тяга: c Север "}));
}

TEST_F(MachineBookTest, LoadAddsTheMachinesOfFinishedWorkoutsAfterTheStoredOnes) {
    await(book.put(legPress, stamp("kept", "Дом", "Платформа", "stored")));
    // The sessions run from the oldest to the latest. The machine "older" is used 72 and 24 hours
    // ago with different seats, so the seat in the result shows which session it was taken from.
    const QList<WorkoutSession> sessions = {
        finished({on(stamp("older", "Дом", "Гакк", "old"))}, 72),
        // The newer copy of a machine only workouts know wins; a stored one keeps its fields.
        finished({on(stamp("older", "Дом", "Гакк", "new")),
                  on(stamp("kept", "Дом", "Платформа", "workout"))},
                 24),
        finished({on(stamp("newest", "Север", "Жим"), "Тяга")}, 2),
        // The open workout counts for nothing.
        workout({on(stamp("open", "Дом", "Другой"))}),
    };
    EXPECT_EQ(shown(await(book.load(sessions))),
              (QStringList{"external:жим ногами: kept Дом stored, older Дом new",
                           "external:тяга: newest Север "}));
    // Nothing of it was written.
    EXPECT_EQ(shown(await(book.read())), QStringList{"external:жим ногами: kept Дом stored"});
}

TEST_F(MachineBookTest, NamesDifferingInCaseYoAndSpacesShareOneList) {
    // The spellings differ by a double and a trailing space, by plain lower case and by capitals.
    const WorkoutExercise first = exercise("Жим  ногами ");
    const WorkoutExercise second = exercise("жим ногами").copyWith({.machine = machine()});
    const WorkoutExercise third = exercise("ЖИМ НОГАМИ");
    // The second exercise has a machine and the first has none, so equal base keys also show that
    // the machine is no part of them.
    EXPECT_EQ(first.baseKey(), second.baseKey());
    EXPECT_EQ(exercise("Разгибания с ёлкой").baseKey(), exercise("разгибания с елкой").baseKey());
    await(book.put(first.baseKey(), stamp("a", "Дом", "Платформа")));
    // The machine was put under the first spelling and is looked up through the third.
    EXPECT_EQ(exerciseMachines(await(book.load({})), third).size(), 1);
    // The key of a machine's own history adds the machine.
    EXPECT_EQ(second.key(), second.baseKey() + "|machine=m1");
}

TEST_F(MachineBookTest, ADamagedFileFailsEveryOperationAndStaysAsItIs) {
    const QByteArray good = R"({"external:жим":[{"id":"a","gym":"Дом","name":"Смит"}]})";
    // An empty failure means that the wording is left open: the operation must fail, but its
    // message is not compared.
    struct Case {
        const char* name;
        QByteArray text;
        QString failure;
    };
    const Case cases[] = {
        {"blank name", R"({"k":[{"id":"a","gym":"Дом","name":"  "}]})", "Нет названия тренажёра"},
        {"no gym", R"({"k":[{"id":"a","name":"Смит"}]})", "Нет названия тренажёра"},
        {"id of another type", R"({"k":[{"id":7,"gym":"Дом","name":"Смит"}]})",
         "Нет названия тренажёра"},
        {"a seat of another type", R"({"k":[{"id":"a","gym":"Дом","name":"Смит","seat":3}]})", ""},
        {"a member that is no array", R"({"k":{"id":"a"}})", ""},
        {"an array of no objects", R"({"k":["a"]})", ""},
        {"an array", R"([])", ""},
        {"no JSON", "{", ""},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        store(test.text);
        const QString loaded = failureOf<Error>([&] { return book.load({}); });
        EXPECT_NE(loaded, "(no failure)");
        if (!test.failure.isEmpty()) {
            EXPECT_EQ(loaded, test.failure);
        }
        // A put has to read the book before it writes. If it took an unreadable file for an empty
        // book, it would replace the user's machines with the single new one.
        EXPECT_NE(failureOf<Error>([&] { return book.put("k", stamp("b", "Дом", "Блок")); }),
                  "(no failure)");
        EXPECT_EQ(stored(), QString::fromUtf8(test.text));
    }
    for (const DamageCase& damage : damageCases) {
        SCOPED_TRACE(damage.name);
        // Starts from an empty folder, so neither the previous case's damage nor the file it set
        // aside is left over.
        QDir(QFileInfo(filePath()).path()).removeRecursively();
        QDir().mkpath(QFileInfo(filePath()).path());
        putDamage(filePath(), damage.damage, good, "[1]");
        // Taken before the calls that must fail, and compared both after them and with the file
        // once it has been set aside.
        const QString before = standing(filePath());
        EXPECT_THROW(await(book.load({})), Error);
        EXPECT_THROW(await(book.put("k", stamp("b", "Дом", "Блок"))), Error);
        EXPECT_EQ(standing(filePath()), before);

        // The result is a bare file name, joined to the book's folder below, and is empty when
        // there was nothing to set aside.
        const std::optional<QString> aside = await(book.setAsideDamaged());
        ASSERT_TRUE(aside);
        EXPECT_TRUE(aside->startsWith("machines.json.") && aside->endsWith(".damaged"));
        // The file is moved under its new name with its content unchanged, so it can still be
        // recovered by hand.
        EXPECT_EQ(standing(QFileInfo(filePath()).path() + '/' + *aside), before);
        EXPECT_TRUE(await(book.load({})).isEmpty());
        // The path is free after the first call and load writes nothing, so a second call finds no
        // file.
        EXPECT_EQ(await(book.setAsideDamaged()), std::nullopt);
    }
    // Every damage of its content is set aside too.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The folder is not cleared between these cases. Setting a file aside leaves its path
        // empty, which load then reads as an empty book.
        store(test.text);
        EXPECT_TRUE(await(book.setAsideDamaged()));
        EXPECT_TRUE(await(book.load({})).isEmpty());
    }
}

TEST_F(MachineBookTest, EachProfileHasABookOfItsOwn) {
    await(book.put(legPress, stamp("a", "Дом", "Платформа")));
    setActiveRecordScope(QString(64, 'a'));
    // Uses a book made after the switch of profile, as the fixture's own was built under the first
    // one.
    EXPECT_TRUE(await(MachineBook().load({})).isEmpty());
    EXPECT_TRUE(filePath().contains(QString(64, 'a')));
}

TEST(MachineForm, TheListAndTheGymsFollowTheBookAndTheExercise) {
    MachineLists book;
    // The gym "Дом" occurs under both exercises, which shows further down that a gym is named
    // once.
    book.listOf("external:жим") = {stamp("a", "Дом", "Смит"), stamp("b", "Север", "Рама")};
    book.listOf("external:тяга") = {stamp("c", "Юг", "Блок"), stamp("d", "Дом", "Гребля")};
    // This machine is in neither list of the book, as when a workout still refers to one the book
    // does not hold.
    const WorkoutExercise bound =
        exercise("Жим").copyWith({.machine = stamp("gone", "Старый", "Смит")});
    const QList<MachineStamp> listed = exerciseMachines(book, bound);
    // Two machines come from the book and the bound one is added last; without it the form could
    // not show the current choice.
    ASSERT_EQ(listed.size(), 3);
    EXPECT_EQ(listed.last().id(), "gone");
    // The order is the bound machine's gym, then the last gym passed in, then the gyms of this
    // exercise's list, then those of the others. "Юг" is both the last gym and in the other list,
    // and appears once.
    EXPECT_EQ(knownGyms(book, bound, QString("Юг")), (QStringList{"Старый", "Юг", "Дом", "Север"}));
    EXPECT_EQ(knownGyms(book, exercise("Жим"), std::nullopt), (QStringList{"Дом", "Север", "Юг"}));
    const WorkoutSession open =
        workout({bound, exercise("Тяга"), exercise("Присед").copyWith({.machine = machine()}),
                 exercise("Пресс")});
    // The last exercise that has a machine decides. "Пресс" stands after it without one and is
    // passed over, and the earlier "Старый" does not count.
    EXPECT_EQ(lastGymOf(open), "Зал");
    EXPECT_EQ(lastGymOf(workout({exercise("Пресс")})), std::nullopt);
}

TEST(MachineForm, ANewMachineIsCheckedAgainstTheExercisesOwnMachinesOnly) {
    const QList<MachineStamp> machines = {stamp("a", "Спорт на Невском", "Жим ногами № 2")};
    // submittedMachine returns either a refusal text or the finished machine. The lambda turns the
    // second case into an empty string, so "" means accepted.
    const auto refusal = [&](MachineFormFields fields) {
        const auto result = submittedMachine(fields, machines);
        const auto* text = std::get_if<QString>(&result);
        return text ? *text : QString();
    };
    EXPECT_EQ(refusal({.gym = "  ", .name = "Рама"}), "Укажите зал и название тренажёра");
    EXPECT_EQ(refusal({.gym = "Дом", .name = ""}), "Укажите зал и название тренажёра");
    const QString duplicate =
        "В этом зале уже есть такой тренажёр. Выберите его или уточните название";
    // Gym and name are compared regardless of case and extra spaces, so this spelling equals the
    // stored machine.
    EXPECT_EQ(refusal({.gym = "спорт  на невском ", .name = "ЖИМ НОГАМИ № 2"}), duplicate);
    // The machine itself, corrected with the same texts, is no duplicate.
    EXPECT_EQ(refusal({.gym = "Спорт на Невском", .name = "Жим ногами № 2", .editing = "a"}), "");
    const auto saved = submittedMachine(
        {.gym = " Дом ", .name = " Рама ", .seat = " 3 ", .stop = "", .note = " хват "}, machines);
    // std::get throws if the variant holds a refusal, so the test also fails when the form is not
    // accepted.
    const auto& made = std::get<MachineStamp>(saved);
    // A new machine gets a generated id of 32 hexadecimal digits. The test cannot know it
    // beforehand and builds the expected text from it.
    EXPECT_TRUE(engine::WholeTextPattern("[0-9a-f]{32}").matches(made.id()));
    EXPECT_EQ(textOf(made),
              R"({"id":")" + made.id()
                  + R"(","gym":"Дом","name":"Рама","seat":"3","stop":"","note":"хват"})");
    const auto corrected = submittedMachine(
        {.gym = "Спорт на Невском", .name = "Жим ногами № 2", .seat = "5", .editing = "a"},
        machines);
    // With editing set the given id is kept. A new one would cut the machine off from its history,
    // whose key contains the id.
    EXPECT_EQ(std::get<MachineStamp>(corrected).id(), "a");
}

TEST(MachineForm, TheFormStartsFromTheMachineOrTheFirstGymAndTheExercise) {
    const WorkoutExercise press = exercise("Жим ногами");
    const MachineFormFields fresh = machineForm(std::nullopt, {"Дом", "Юг"}, press);
    EXPECT_EQ(fresh.gym, "Дом");
    EXPECT_EQ(fresh.name, "Жим ногами");
    EXPECT_FALSE(fresh.editing);
    // With no gym known the field starts empty, and the form would be refused until it is filled
    // in.
    EXPECT_EQ(machineForm(std::nullopt, {}, press).gym, "");
    const MachineFormFields existing = machineForm(
        MachineStamp({.id = "a", .gym = "Север", .name = "Рама", .stop = "4"}), {"Дом"}, press);
    // For an existing machine neither the list of gyms nor the name of the exercise is used as a
    // default.
    EXPECT_EQ(existing.gym, "Север");
    EXPECT_EQ(existing.stop, "4");
    EXPECT_EQ(existing.editing, "a");
}

TEST(MachineForm, TheLastSetIsTheOneOnThatMachine) {
    const MachineStamp smith = stamp("a", "Дом", "Смит");
    const WorkoutExercise onSmith =
        exercise("Жим", {doneSet(60, 8), doneSet(70, 6), plannedSet(80, 5)})
            .copyWith({.machine = smith});
    // The map goes by the full key, which includes the machine.
    const std::map<QString, WorkoutExercise> previous = {{onSmith.key(), onSmith}};
    // The exercise passed in has no machine, so the key is formed from it and the machine asked
    // about. Of the three sets the planned 80 × 5 is skipped, and the last done one, 70 × 6, is
    // shown.
    EXPECT_EQ(lastMachineSet(previous, exercise("Жим"), smith),
              "Последний подход · 70 кг × 6 повт");
    // Another machine gives another key, so sets done on the first are not offered for it.
    EXPECT_EQ(lastMachineSet(previous, exercise("Жим"), stamp("b", "Дом", "Рама")), std::nullopt);
}

} // namespace
} // namespace veltram::test

/*
 * Pins the JSON form of a workout down to the order of its members, and how reading treats input
 * that is incomplete, odd or wrong. Two texts serve as reference, one with the fewest members and
 * one with nearly every optional one, and fullWith derives variants of the full text by changing a
 * single value. Reading has three outcomes for such a variant: a doubtful optional value is
 * dropped, a few values are normalised, and a broken required one throws. The exception type
 * depends on the kind of fault, so the tests check the type and, for format errors, the message
 * too.
 */
#include "data/json_members.h"
#include "tests/workouts/workout_samples.h"

#include <limits>

namespace veltram::test {
namespace {

// finishedAt and source are written as null when absent, while the other optional members are left
// out altogether.
const QString minimalText =
    R"({"version":1,"id":"a","title":"","startedAt":"2025-03-01T07:05:00.000Z",)"
    R"("finishedAt":null,"source":null,"exercises":[]})";

// Compared as text, so member order, the three or six digits of a second's fraction and the form
// 80.0 all matter. The space in front of the exercise name in unfinishedPlan is deliberate data
// and must survive.
const QString fullText =
    R"({"version":1,"paired":true,"partnerTurn":true,"id":"a","title":"Ноги",)"
    R"("startedAt":"2025-03-01T07:05:00.000Z","finishedAt":"2025-03-01T08:05:00.120034Z",)"
    R"("source":{"programId":"p","dayId":"d","programTitle":"П","dayTitle":"Д","text":"т"},)"
    R"("readiness":"fresh","unfinishedPlan":[{"exerciseName":" Тяга","pendingSets":3}],)"
    R"("exercises":[{"name":"Выпады","kind":"dumbbellPair",)"
    R"("machine":{"id":"m","gym":"Зал","name":"Смит","seat":"4","stop":"2","note":"н"},)"
    R"("block":{"id":"b","kind":"drop"},"deferred":true,)"
    R"("partnerSets":[{"kg":0.0,"reps":0,"done":false,"warmup":true}],)"
    R"("primaryMuscle":"hipFlexors","restSeconds":300,"sets":[{"kg":22.5,"reps":11,)"
    R"("leftReps":6,"rightReps":5,"done":true,"warmup":false,"bodyWeightKg":80.0,"rir":0}]}]})";

WorkoutSession read(const QString& text) {
    return WorkoutSession::fromJson(decodeJson(text));
}

/// The full workout with the value at a JSON pointer replaced, or removed by an empty text.
Json fullWith(const char* pointer, const QByteArray& value) {
    Json json = decodeJson(fullText);
    // Erasing goes by key, so a pointer used with an empty value must end in an object member and
    // not in an array index. Erasing a key that is not there, such as /unknown, leaves the full
    // workout unchanged.
    const Json::json_pointer path(pointer);
    if (value.isEmpty())
        json.at(path.parent_pointer()).erase(path.back());
    else
        json[path] = decodeJson(value);
    return json;
}

TEST(WorkoutJson, WritesEveryMemberInItsPlace) {
    // No reps are given, so the 11 in the expected text comes from the two sides, 6 + 5.
    const WorkoutExercise lunges({
        .name = "Выпады",
        .kind = LoadKind::dumbbellPair,
        .sets = {WorkoutSet({.kg = 22.5,
                             .leftReps = 6,
                             .rightReps = 5,
                             .done = true,
                             .bodyWeightKg = 80,
                             .rir = 0})},
        .partnerSets = {WorkoutSet({.warmup = true})},
        .primaryMuscle = MuscleGroup::hipFlexors,
        .restSeconds = 300,
        .machine = MachineStamp(
            {.id = "m", .gym = "Зал", .name = "Смит", .seat = "4", .stop = "2", .note = "н"}),
        .block = TrainingBlock{"b", BlockKind::drop},
        .deferred = true,
    });
    // The start is given as 10:05 at +03:00 and must be written in UTC as 07:05, with milliseconds
    // even though they are zero. The end keeps its microseconds.
    const WorkoutSession full({
        .id = "a",
        .title = "Ноги",
        .startedAt = instant("2025-03-01T10:05+03:00"),
        .finishedAt = instant("2025-03-01T08:05:00.120034Z"),
        .source = WorkoutSource{"p", "d", "П", "Д", "т"},
        .readiness = WorkoutReadiness::fresh,
        .unfinishedPlan = QList{WorkoutPlanGap(" Тяга", 3)},
        .exercises = {lunges},
        .paired = true,
        .partnerTurn = true,
    });
    EXPECT_EQ(textOf(full), fullText);
}

TEST(WorkoutJson, LeavesOptionalMembersOut) {
    EXPECT_EQ(textOf(WorkoutSession({.id = "a", .startedAt = instant("2025-03-01T07:05Z")})),
              minimalText);
    EXPECT_EQ(textOf(exercise("Жим", {plannedSet(80, 5)})),
              R"({"name":"Жим","kind":"external","sets":)"
              R"([{"kg":80.0,"reps":5,"done":false,"warmup":false}]})");
}

TEST(WorkoutJson, TextSurvivesReadingAndWriting) {
    using Doubles = std::numeric_limits<double>;
    constexpr qint64 most = std::numeric_limits<qint64>::max();
    // An empty unfinishedPlan is not the same as none: it is written as an empty array and must
    // come back as one, which is why the third text sits beside the minimal one.
    QStringList texts = {
        minimalText, fullText,
        textOf(read(minimalText).copyWith({.unfinishedPlan = QList<WorkoutPlanGap>()}))};
    EXPECT_TRUE(texts.last().contains(R"("unfinishedPlan":[],)"));

    // Values where number formatting tends to lose something: the sign of -0.0, the last digits of
    // 0.1 + 0.2, very small and very large exponents, and both ends of the double range. The
    // largest qint64 as the repetition count would lose digits if it passed through a double.
    for (const double kg :
         {0.0, -0.0, -5.0, 0.1 + 0.2, 1e-7, 1e20, 1e21, Doubles::max(), Doubles::denorm_min()})
        texts.append(textOf(workout({exercise("Жим", {doneSet(kg, most)})})));
    // The two sides add up to one more than qint64 can hold, so the written total cannot be their
    // plain sum. Whatever is written has to read back to the same text.
    texts.append(
        textOf(workout({exercise("Жим", {WorkoutSet({.leftReps = most, .rightReps = 1})})})));
    // A byte order mark, escaped characters, control characters, a line separator and a character
    // outside the basic plane, then a title that is a single null character, which would be cut
    // off by code that treats the text as null-terminated.
    for (const QString& title :
         {QString("\ufeff \"\\/\n\t\x01\x7f \u2028 🏋 "), QString(QChar(0))})
        texts.append(textOf(WorkoutSession::start({.title = title})));
    // One moment lies before 1970, where the count of microseconds is negative, and the other on
    // the last day with a four-digit year.
    for (const QString start : {"1969-12-31T23:59:59.999999Z", "9999-12-31T23:59Z"})
        texts.append(textOf(WorkoutSession::start({.now = instant(start)})));

    for (const QString& text : texts)
        EXPECT_EQ(textOf(read(text)), text);
}

TEST(WorkoutJson, WorkoutsReadOneAfterAnotherShareTheTextsTheyRepeat) {
    // Each read parses its own copy; what the two have in common must come back as one.
    const WorkoutSession first = read(fullText);
    const WorkoutSession second = read(QString(fullText).replace(R"("id":"a")", R"("id":"b")"));
    ASSERT_EQ(second.id(), "b");
    // Comparing constData compares addresses, not characters. Two QStrings parsed separately have
    // different buffers even when equal, so this holds just when the reader hands out one shared
    // string.
    EXPECT_EQ(first.title().constData(), second.title().constData());
    EXPECT_EQ(first.source()->text.constData(), second.source()->text.constData());
    EXPECT_EQ(first.exercises()[0].name().constData(), second.exercises()[0].name().constData());
    // What only looks alike stays apart.
    const WorkoutSession other = read(QString(fullText).replace(R"("text":"т")", R"("text":"т2")"));
    EXPECT_EQ(other.source()->text, "т2");
    EXPECT_EQ(first.source()->text, "т");
}

TEST(WorkoutJson, ReadsDoubtfulOptionalMembersAsAbsent) {
    // Each value must give the same text as a workout from which the member was removed. Rest of 0
    // or 301 seconds is out of range while the 300 of the full text is kept, and 90.0 is refused
    // for not being an integer. 4294967386 is 2^32 + 90, which would pass as 90 if it were cut to
    // 32 bits before the range check. The partner's set is an unfinished warm-up, so even a valid
    // rir of 2 is dropped there.
    const std::pair<const char*, QList<QByteArray>> cases[] = {
        {"/unknown", {"1"}},
        {"/partnerTurn", {"1", "false"}},
        {"/readiness", {R"("sleepy")", "2", "null"}},
        {"/unfinishedPlan", {"null"}},
        {"/exercises/0/restSeconds", {"0", "301", "90.5", "90.0", R"("90")", "4294967386"}},
        {"/exercises/0/primaryMuscle", {R"("neck")", "0"}},
        {"/exercises/0/deferred", {R"("true")"}},
        {"/exercises/0/machine", {"null"}},
        {"/exercises/0/block", {"null"}},
        {"/exercises/0/partnerSets", {"null", "[]"}},
        {"/exercises/0/sets/0/rir", {"6", "-1", R"("2")", "2.0"}},
        {"/exercises/0/partnerSets/0/rir", {"2"}},
        {"/exercises/0/sets/0/bodyWeightKg", {"null"}},
    };
    for (const auto& [pointer, values] : cases) {
        for (const QByteArray& value : values) {
            EXPECT_EQ(textOf(WorkoutSession::fromJson(fullWith(pointer, value))),
                      encodeJson(fullWith(pointer, "")))
                << pointer << ' ' << value.constData();
        }
    }
}

TEST(WorkoutJson, ReadingNormalises) {
    // The text "true" is not the boolean, so the workout reads as unpaired, and partnerTurn goes
    // with it although its own value is valid.
    const auto unpaired = WorkoutSession::fromJson(fullWith("/paired", R"("true")"));
    EXPECT_FALSE(unpaired.paired());
    EXPECT_FALSE(unpaired.toJson().contains("partnerTurn"));

    // The stored 5 contradicts the one side given, and the side wins: reps become 8. The whole
    // number 20 comes back as 20.0.
    const Json oneSided =
        decodeJson(QByteArray(R"({"kg":20,"reps":5,"leftReps":8,"done":true,"warmup":false})"));
    EXPECT_EQ(textOf(WorkoutSet::fromJson(oneSided)),
              R"({"kg":20.0,"reps":8,"leftReps":8,"done":true,"warmup":false})");

    // A machine without a seat reads as one with an empty seat, so the member is written again
    // instead of staying out.
    EXPECT_EQ(WorkoutSession::fromJson(fullWith("/exercises/0/machine/seat", "")).toJson(),
              fullWith("/exercises/0/machine/seat", R"("")"));
}

TEST(WorkoutJson, SetsKeepEachValueGivenWhateverElseIsGiven) {
    // Repetitions given per side replace the total, even when they are zero: 9 with sides 0 and 0
    // becomes 0. A rir is kept for a done working set from 0 to 5 and dropped for 6, for a warm-up
    // and for a set not done. Negative numbers and a body weight of 0.0 are kept as given.
    const std::pair<WorkoutSet::Fields, QString> cases[] = {
        {{.kg = -2.5, .reps = -3}, R"({"kg":-2.5,"reps":-3,"done":false,"warmup":false})"},
        {{.reps = 3, .rightReps = 4},
         R"({"kg":0.0,"reps":4,"rightReps":4,"done":false,"warmup":false})"},
        {{.reps = 9, .leftReps = 0, .rightReps = 0},
         R"({"kg":0.0,"reps":0,"leftReps":0,"rightReps":0,"done":false,"warmup":false})"},
        {{.reps = 2, .warmup = true, .bodyWeightKg = 0.0},
         R"({"kg":0.0,"reps":2,"done":false,"warmup":true,"bodyWeightKg":0.0})"},
        {{.reps = 1, .done = true, .rir = 0},
         R"({"kg":0.0,"reps":1,"done":true,"warmup":false,"rir":0})"},
        {{.reps = 1, .done = true, .rir = 5},
         R"({"kg":0.0,"reps":1,"done":true,"warmup":false,"rir":5})"},
        {{.reps = 1, .done = true, .rir = 6}, R"({"kg":0.0,"reps":1,"done":true,"warmup":false})"},
        {{.reps = 1, .done = true, .warmup = true, .rir = 1},
         R"({"kg":0.0,"reps":1,"done":true,"warmup":true})"},
        {{.reps = 1, .rir = 1}, R"({"kg":0.0,"reps":1,"done":false,"warmup":false})"},
    };
    for (const auto& [fields, text] : cases) {
        const WorkoutSet set(fields);
        EXPECT_EQ(textOf(set), text);
        // Going through fields() or an empty copyWith must not derive anything a second time or
        // lose a value.
        EXPECT_EQ(textOf(WorkoutSet(set.fields())), text);
        EXPECT_EQ(textOf(set.copyWith({})), text);
    }
}

TEST(WorkoutJson, ExercisesKeepPartnerSetsMachineAndBlockEachAlone) {
    const WorkoutExercise full = read(fullText).exercises().front();
    // Machine and block need their own clear flags, since leaving a field out of copyWith keeps
    // the current value. Partner sets are cleared by passing an empty list.
    const WorkoutExercise none = full.copyWith(
        {.clearMachine = true, .clearBlock = true, .partnerSets = QList<WorkoutSet>()});
    EXPECT_FALSE(none.machine() || none.block());
    EXPECT_TRUE(none.partnerSets().isEmpty());
    // The full exercise's text without the other two.
    const auto only = [&](const char* member) {
        Json json = full.toJson();
        for (const char* other : {"machine", "block", "partnerSets"})
            if (std::string_view(other) != member)
                json.erase(other);
        return encodeJson(json);
    };
    // Starting from none each time shows that adding one of the three neither needs nor brings
    // back the others.
    EXPECT_EQ(textOf(none.copyWith({.machine = full.machine()})), only("machine"));
    EXPECT_EQ(textOf(none.copyWith({.block = full.block()})), only("block"));
    EXPECT_EQ(textOf(none.copyWith({.partnerSets = full.partnerSets()})), only("partnerSets"));
    EXPECT_EQ(textOf(WorkoutExercise(full.fields())), textOf(full));
}

TEST(WorkoutJson, RequiredMembersMustBeThereWithTheirType) {
    // Absence is an error for these. The machine's seat, by contrast, may be left out, as
    // ReadingNormalises shows.
    for (const char* pointer :
         {"/id", "/title", "/startedAt", "/exercises", "/source/programId", "/source/dayId",
          "/source/programTitle", "/source/dayTitle", "/source/text", "/exercises/0/name",
          "/exercises/0/kind", "/exercises/0/sets", "/exercises/0/block/id",
          "/exercises/0/block/kind", "/exercises/0/machine/gym", "/exercises/0/sets/0/kg",
          "/exercises/0/sets/0/reps", "/exercises/0/sets/0/done", "/exercises/0/sets/0/warmup"})
        EXPECT_THROW(WorkoutSession::fromJson(fullWith(pointer, "")), JsonTypeError) << pointer;
    // A wrong type is refused even where null or absence is allowed: finishedAt may be null but
    // not 1.5. A fractional repetition count throws as well and is not rounded.
    for (const char* pointer :
         {"/finishedAt", "/source", "/unfinishedPlan", "/unfinishedPlan/0", "/exercises/0",
          "/exercises/0/partnerSets", "/exercises/0/block", "/exercises/0/machine",
          "/exercises/0/machine/note", "/exercises/0/sets/0/reps", "/exercises/0/sets/0/leftReps"})
        EXPECT_THROW(WorkoutSession::fromJson(fullWith(pointer, "1.5")), JsonTypeError) << pointer;
    // The type is right here but the name is unknown, which gives a different exception. An
    // unknown primaryMuscle or readiness is merely dropped, because the workout can be read
    // without it.
    for (const char* pointer : {"/exercises/0/kind", "/exercises/0/block/kind"})
        EXPECT_THROW(WorkoutSession::fromJson(fullWith(pointer, R"("x")")), ArgumentError)
            << pointer;
}

TEST(WorkoutJson, NamesWhatIsWrong) {
    const QString badGap = "Некорректная запись неотмеченных подходов";
    // Names made of blanks count as empty, including one that is just a tab. A plan gap needs at
    // least one pending set written as an integer, so both 0 and 1.0 fail. A gap without a name
    // gives the same message as a blank one, not the type error that other required members give.
    const std::tuple<const char*, QByteArray, QString> cases[] = {
        {"/version", "2", "Неизвестный формат тренировки"},
        {"/version", "", "Неизвестный формат тренировки"},
        {"/version", R"("1")", "Неизвестный формат тренировки"},
        {"/startedAt", R"("вчера")", "Данные повреждены: поле «startedAt» содержит неверную дату"},
        {"/exercises/0/machine/id", R"("")", "Нет названия тренажёра"},
        {"/exercises/0/machine/gym", R"("  ")", "Нет названия тренажёра"},
        {"/exercises/0/machine/name", R"("\t")", "Нет названия тренажёра"},
        {"/unfinishedPlan/0/pendingSets", "0", badGap},
        {"/unfinishedPlan/0/pendingSets", "1.0", badGap},
        {"/unfinishedPlan/0/exerciseName", R"(" ")", badGap},
        {"/unfinishedPlan/0/exerciseName", "", badGap},
    };
    for (const auto& [pointer, value, message] : cases) {
        const Json json = fullWith(pointer, value);
        EXPECT_EQ(failureOf<FormatError>([&] { WorkoutSession::fromJson(json); }), message)
            << pointer;
    }
}

TEST(WorkoutJson, StoredNamesMatchTheirMembers) {
    // A list of values that stops short would end on another member, and names shifted against the
    // enum would give the wrong label below.
    EXPECT_EQ(enumValues<MuscleGroup>().back(), MuscleGroup::adductors);
    EXPECT_EQ(enumValues<MuscleFocus>().back(), MuscleFocus::gluteMedius);
    EXPECT_EQ(label(enumFromName<MuscleGroup>(u"lowerBack").value()), "Разгибатели спины");
    const MuscleFocus focus = enumFromName<MuscleFocus>(u"frontDelts").value();
    EXPECT_EQ(label(focus), "Передняя дельта");
    EXPECT_EQ(group(focus), MuscleGroup::shoulders);
}

} // namespace
} // namespace veltram::test

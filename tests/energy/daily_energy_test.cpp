/*
 * Checks the energy diary's value types without a screen or a store: days, workout corrections,
 * profiles and the sum made from them. Objects are built unchecked, and the rules apply when one
 * is validated, written, read or summed, so tests can hold a broken day and see which message it
 * gives. Failures are mostly compared by full text, and cases with two faults fix the order in
 * which the rules speak. Reading reports a FormatError, while the other operations report an
 * ArgumentError with the same texts. The sums at the end are worked out from a resting value and a
 * weight given by the caller.
 */
#include "energy/daily_energy.h"

#include "tests/support/testing.h"

#include <cmath>
#include <limits>

namespace veltram::test {
namespace {

using Kind = EnergyActivityKind;
using Intensity = EnergyIntensity;

// NaN compares false with any number, so a check that only asks whether a value is below or above
// a limit would let it pass. Infinity gets past a check that has a lower limit only.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

// Also the date in the JSON texts below, so days built in code can be compared with days that were
// read.
const QDate may1(2024, 5, 1);

// The expected messages are written out here instead of taken from the code under test, so a
// changed text or a different rule answering first shows up as a failure.
constexpr auto tooLong =
    "За день получилось больше 24 часов. Проверьте длительность занятий, тренировки и шаги";
constexpr auto badMinutes = "Укажите длительность от 1 до 1 440 минут";
constexpr auto badWeight = "Укажите вес от 30 до 350 кг";
constexpr auto badIntake = "Проверьте количество съеденных калорий";
constexpr auto noWorkout = "Не указана тренировка";
constexpr auto negativeSteps = "Количество шагов не может быть отрицательным";
constexpr auto badData = "Некорректные данные в дневнике энергии";
constexpr auto badDate = "Некорректная дата в дневнике энергии";
constexpr auto badPerson = "Проверьте возраст и рост";

// Moderate is also what reading assumes when the intensity is left out. Minutes are not checked
// here, so 0 and 1441 can be built on purpose.
EnergyActivity activity(Kind kind, qint64 minutes, Intensity intensity = Intensity::moderate) {
    return EnergyActivity({.kind = kind, .minutes = minutes, .intensity = intensity});
}

// Replaces an invalid date, so tests of the date rule have to build their EnergyDay directly.
EnergyDay day(EnergyDay::Fields fields) {
    if (!fields.date.isValid())
        fields.date = may1;
    return EnergyDay(std::move(fields));
}

// Without arguments it equals what an empty JSON object is read as.
WorkoutEnergyOverride correction(WorkoutEnergyOverride::Fields fields = {}) {
    return WorkoutEnergyOverride(fields);
}

// The exact text a full day is written as: members in fixed order, real numbers with a decimal
// part even when whole (80.0), and corrections sorted by id. b2 has no minutes and so no
// manualDuration member.
const QString fullText =
    R"({"date":"2024-05-01","intakeKcal":2100.5,"weightKg":80.0,"routine":"onFeet",)"
    R"("activities":[{"kind":"sleep","minutes":480,"intensity":"moderate"},)"
    R"({"kind":"running","minutes":30,"intensity":"vigorous"}],"walkingSteps":6000,)"
    R"("includeManualStrengthWithJournal":true,"workoutOverrides":{)"
    R"("a1":{"minutes":45,"manualDuration":true,"intensity":"light","excluded":false},)"
    R"("b2":{"minutes":null,"intensity":"moderate","excluded":true}},"isComplete":true})";

// A blank day still writes its members, with null for values that were not given.
const QString emptyText =
    R"({"date":"2024-05-01","intakeKcal":null,"weightKg":null,"routine":"desk","activities":[],)"
    R"("walkingSteps":null,"includeManualStrengthWithJournal":false,"workoutOverrides":{},)"
    R"("isComplete":false})";

Json parse(const char* text) {
    return decodeJson(QString::fromUtf8(text));
}

EnergyDay read(const QString& text) {
    return EnergyDay::fromJson(decodeJson(text));
}

/// The full day with the value at a JSON pointer replaced, or removed by an empty text.
Json fullWith(const char* pointer, const QByteArray& value) {
    // Starts from the valid text each time, so a case differs from a good day only at its pointer.
    Json json = decodeJson(fullText);
    const Json::json_pointer path(pointer);
    // Empty means the member is missing, which is not the same as null. A pointer to a member that
    // does not exist adds it, and so the case with a blank id gets its extra correction.
    if (value.isEmpty())
        json.at(path.parent_pointer()).erase(path.back());
    else
        json[path] = decodeJson(value);
    return json;
}

TEST(EnergyDayJson, WritesEveryMemberInItsPlace) {
    // b2 is given first and claims a typed duration without minutes. The text must still list a1
    // first and leave that claim out.
    const EnergyDay full = day({
        .intakeKcal = 2100.5,
        .weightKg = 80,
        .routine = EnergyRoutine::onFeet,
        .activities = {activity(Kind::sleep, 480),
                       activity(Kind::running, 30, Intensity::vigorous)},
        .walkingSteps = 6000,
        .workoutOverrides = {{"b2", correction({.manualDuration = true, .excluded = true})},
                             {"a1", correction({.minutes = 45,
                                                .manualDuration = true,
                                                .intensity = Intensity::light})}},
        .includeManualStrengthWithJournal = true,
        .isComplete = true,
    });
    EXPECT_EQ(encodeJson(full.toJson()), fullText);
    EXPECT_EQ(encodeJson(EnergyDay(may1).toJson()), emptyText);
}

TEST(EnergyDayJson, ReadingAndWritingKeepsTheText) {
    // A session id is whatever text came with the day, a leading byte order mark included.
    const QString oddId = QString(emptyText).replace(
        R"("workoutOverrides":{})",
        QString::fromUtf8("\"workoutOverrides\":{\"\xEF\xBB\xBF\xD0\xB8\xD0\xB4\":"
                          "{\"minutes\":null,\"intensity\":\"moderate\",\"excluded\":false}}"));
    // replace() does nothing when its pattern is not found, and the test would then pass without
    // an odd id.
    ASSERT_NE(oddId, emptyText);
    // The mark must survive decoding; an id that lost it would no longer match its workout.
    EXPECT_EQ(read(oddId).workoutOverrides().begin()->first, QChar(0xFEFF) + QString("ид"));
    // Texts are compared as well as objects, because a second round could hide a change in the
    // first if only the days were compared.
    for (const QString& text : {fullText, emptyText, oddId}) {
        const EnergyDay first = read(text);
        EXPECT_EQ(encodeJson(first.toJson()), text);
        EXPECT_EQ(encodeJson(read(encodeJson(first.toJson())).toJson()), text);
        EXPECT_EQ(read(text), first);
    }
}

TEST(EnergyDayJson, ReadsWhatIsLeftOutAsTheDefaults) {
    const EnergyDay minimal = read(R"({"date":"2024-05-01"})");
    EXPECT_EQ(minimal, EnergyDay(may1));
    // For these members null means the same as leaving them out. The date has no default and is
    // refused when missing.
    EXPECT_EQ(read(R"({"date":"2024-05-01","routine":null,"activities":null,)"
                   R"("workoutOverrides":null,"isComplete":null})"),
              EnergyDay(may1));

    const EnergyDay activities =
        read(R"({"date":"2024-05-01","activities":[{"kind":"walking","minutes":20}],)"
             R"("workoutOverrides":{"w":{}}})");
    EXPECT_EQ(activities.activities(), QList{activity(Kind::walking, 20)});
    EXPECT_EQ(activities.workoutOverrides().at("w"), correction());
    EXPECT_EQ(activities.workoutOverrides().at("w").intensity(), Intensity::moderate);

    // An integer stands for a real number.
    EXPECT_EQ(read(R"({"date":"2024-05-01","intakeKcal":2000})").intakeKcal(), 2000.0);
}

// Minutes are null, so there is no duration that could have been typed. The flag is dropped on
// reading and does not return on writing.
TEST(EnergyDayJson, ATypedDurationWithoutMinutesIsNone) {
    const EnergyDay read1 = read(
        R"({"date":"2024-05-01","workoutOverrides":{"w":{"minutes":null,"manualDuration":true}}})");
    const WorkoutEnergyOverride& stated = read1.workoutOverrides().at("w");
    EXPECT_FALSE(stated.manualDuration());
    EXPECT_EQ(encodeJson(stated.toJson()),
              R"({"minutes":null,"intensity":"moderate","excluded":false})");
}

TEST(EnergyDayJson, RefusesWhatIsNotADay) {
    // Each case changes one place of the full day. A wrong type gives the general message, a value
    // of the right type outside its range gives the message of its rule. So 480.0 fails as minutes
    // because it is not an integer, and 0 fails by its range. In the last case 480 + 1000 minutes
    // already exceed 1440.
    const struct {
        const char* pointer;
        QByteArray value;
        QString failure;
    } cases[] = {
        {"/date", "\"2024-02-30\"", badDate},
        {"/date", "\"2024-2-3\"", badDate},
        {"/date", "\"2024-05-01T00:00:00Z\"", badDate},
        {"/date", "\"20240501\"", badDate},
        {"/date", "20240501", badData},
        {"/date", "", badData},
        {"/intakeKcal", "\"2000\"", badData},
        {"/intakeKcal", "-1", badIntake},
        {"/weightKg", "29.9", badWeight},
        {"/routine", "1", badData},
        {"/activities", "{}", badData},
        {"/activities/0", "\"sleep\"", badData},
        {"/activities/0/minutes", "480.0", badData},
        {"/activities/0/minutes", "0", badMinutes},
        {"/activities/0/minutes", "1441", badMinutes},
        {"/activities/0/minutes", "", badData},
        {"/activities/0/kind", "", badData},
        {"/activities/0/intensity", "2", badData},
        {"/walkingSteps", "1000.0", badData},
        {"/walkingSteps", "-1", negativeSteps},
        {"/walkingSteps", "144001", tooLong},
        {"/includeManualStrengthWithJournal", "1", badData},
        {"/workoutOverrides", "[]", badData},
        {"/workoutOverrides/a1", "45", badData},
        {"/workoutOverrides/a1/minutes", "0", badMinutes},
        {"/workoutOverrides/a1/minutes", "45.5", badData},
        {"/workoutOverrides/a1/excluded", "\"no\"", badData},
        {"/workoutOverrides/ ", "{}", noWorkout},
        {"/isComplete", "\"true\"", badData},
        {"/activities/1/minutes", "1000", tooLong},
    };
    for (const auto& entry : cases) {
        const Json json = fullWith(entry.pointer, entry.value);
        // The exception type matters as much as the text: a broken rule found while reading is
        // still a FormatError.
        EXPECT_EQ(failureOf<FormatError>([&] { EnergyDay::fromJson(json); }), entry.failure)
            << entry.pointer << " " << entry.value.toStdString();
    }
}

// A string that names no member has its own message, unlike a number in the same place, which
// fails as malformed.
TEST(EnergyDayJson, ANameOfNoMemberIsAFormatError) {
    for (const char* pointer : {"/routine", "/activities/0/kind", "/activities/0/intensity",
                                "/workoutOverrides/a1/intensity"}) {
        const Json json = fullWith(pointer, "\"strong\"");
        // Only part of the message is compared, so the rest may name the value or the member.
        EXPECT_THAT(failureOf<FormatError>([&] { EnergyDay::fromJson(json); }).toStdString(),
                    testing::HasSubstr("неизвестное значение"))
            << pointer;
    }
}

TEST(EnergyDayJson, ReadsInTheOrderOfItsRules) {
    // Each text holds two faults, and the expected message tells which is found first. This order
    // decides what a user is told about a broken record.
    const struct {
        const char* text;
        QString failure;
    } cases[] = {
        // The date comes first, then the shape of the lists.
        {R"({"date":"2024-13-01","activities":{}})", badDate},
        {R"({"date":"2024-05-01","intakeKcal":-1,"workoutOverrides":[]})", badData},
        {R"({"date":"2024-05-01","weightKg":"80","activities":[{"minutes":0}]})", badData},
        // An activity's minutes are checked before its kind.
        {R"({"date":"2024-05-01","activities":[{"kind":"strong","minutes":0}]})", badMinutes},
        {R"({"date":"2024-05-01","activities":[{"kind":"sleep","minutes":0}],"walkingSteps":"1"})",
         badMinutes},
        // A workout override is checked as it is read, the steps only with the whole day.
        {R"({"date":"2024-05-01","walkingSteps":-5,"workoutOverrides":{"w":{"minutes":0}}})",
         badMinutes},
        {R"({"date":"2024-05-01","workoutOverrides":{"w":{"minutes":0}},"isComplete":1})",
         badMinutes},
        // What the rules of a whole day say comes after every member was read.
        {R"({"date":"2024-05-01","weightKg":20,"isComplete":1})", badData},
        {R"({"date":"2024-05-01","weightKg":20,"intakeKcal":-1})", badWeight},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(failureOf<FormatError>([&] { read(entry.text); }), entry.failure) << entry.text;
}

// These are valid JSON, so decoding succeeds and it is the day's own reading that has to refuse
// them.
TEST(EnergyDayJson, ANonObjectIsMalformed) {
    for (const char* text : {"[]", "\"2024-05-01\"", "null", "1"})
        EXPECT_EQ(failureOf<FormatError>([&] { read(text); }), badData) << text;
}

TEST(EnergyDayRules, AreCheckedInTheirOrder) {
    // Zero minutes, used together with a blank id or negative steps to show which rule comes
    // first.
    const auto override0 = correction({.minutes = 0});
    // The order shown is weight, intake, workout id, workout minutes, negative steps, activity
    // minutes and then the total. A single activity of 1441 minutes is reported as a bad duration
    // and not as too long a day. 1000 minutes with 50,000 steps are 1000 + 500 = 1500 and break
    // the total.
    const struct {
        EnergyDay::Fields fields;
        const char* failure;
    } cases[] = {
        {{.weightKg = 29.9}, badWeight},
        {{.weightKg = 350.1}, badWeight},
        {{.weightKg = nan}, badWeight},
        {{.weightKg = 29.9, .activities = {activity(Kind::sleep, 0)}}, badWeight},
        {{.intakeKcal = -0.1}, badIntake},
        {{.intakeKcal = infinity}, badIntake},
        {{.intakeKcal = nan, .walkingSteps = -1}, badIntake},
        {{.intakeKcal = -1, .workoutOverrides = {{" ", correction()}}}, badIntake},
        {{.workoutOverrides = {{" \t", correction()}}}, noWorkout},
        {{.workoutOverrides = {{"", override0}}}, noWorkout},
        {{.walkingSteps = -1, .workoutOverrides = {{"w", override0}}}, badMinutes},
        {{.workoutOverrides = {{"w", correction({.minutes = 1441})}}}, badMinutes},
        {{.activities = {activity(Kind::sleep, 0)}, .walkingSteps = -1}, negativeSteps},
        {{.activities = {activity(Kind::sleep, 1441)}}, badMinutes},
        {{.activities = {activity(Kind::sleep, 1440), activity(Kind::rest, 1)}}, tooLong},
        {{.activities = {activity(Kind::rest, 1000)}, .walkingSteps = 50'000}, tooLong},
        {{.activities = {activity(Kind::rest, 1441), activity(Kind::rest, 0)}}, badMinutes},
    };
    for (const auto& entry : cases) {
        const EnergyDay broken = day(entry.fields);
        EXPECT_EQ(failureOf<ArgumentError>([&] { broken.validate(); }), entry.failure)
            << entry.failure;
        // Writing checks the same rules, so a broken day cannot become a record.
        EXPECT_EQ(failureOf<ArgumentError>([&] { broken.toJson(); }), entry.failure);
    }

    // The limits themselves are allowed. 1440 minutes of walking with 144,000 steps pass because a
    // recorded walk takes the place of the steps; counted together they would be 2880 minutes.
    for (const EnergyDay::Fields& fields : std::initializer_list<EnergyDay::Fields>{
             {.intakeKcal = 0},
             {.weightKg = 30},
             {.weightKg = 350},
             {.activities = {activity(Kind::sleep, 1440)}},
             {.activities = {activity(Kind::walking, 1440)}, .walkingSteps = 144'000},
             {.workoutOverrides = {{"w", correction({.minutes = 1440})}}},
         })
        EXPECT_NO_THROW(day(fields).validate());
}

TEST(EnergyDayRules, AnInvalidDateIsRefused) {
    EXPECT_EQ(failureOf<ArgumentError>([] { EnergyDay(QDate()).toJson(); }), badDate);
    // Qt accepts this date, but a five-digit year does not fit the yyyy-MM-dd form the record
    // uses.
    EXPECT_EQ(failureOf<ArgumentError>([] { EnergyDay(QDate(10000, 1, 1)).validate(); }), badDate);
    EXPECT_NO_THROW(EnergyDay(QDate(9999, 12, 31)).validate());
}

TEST(EnergyDayRules, StepsGiveMinutesOfWalking) {
    // 100 steps make a minute, rounded to the nearest with halves going up, and a single step
    // already counts as one minute: 149 gives 1.49 and so 1, 150 gives 1.5 and so 2, 250 gives 2.5
    // and so 3.
    const struct {
        qint64 steps;
        qint64 minutes;
    } cases[] = {{0, 0},   {1, 1},   {49, 1},    {50, 1},         {149, 1},
                 {150, 2}, {250, 3}, {6000, 60}, {143'949, 1439}, {144'000, 1440}};
    for (const auto& entry : cases)
        EXPECT_EQ(walkingStepsMinutes(day({.walkingSteps = entry.steps})), entry.minutes)
            << entry.steps;
    EXPECT_EQ(walkingStepsMinutes(EnergyDay(may1)), 0);

    // 1440.01 minutes would round to 1440, so the limit must be tested on the steps and not on the
    // rounded minutes.
    EXPECT_EQ(failureOf<ArgumentError>([] { walkingStepsMinutes(day({.walkingSteps = 144'001})); }),
              tooLong);
    // A walking entry stands for the steps, which then add nothing, and the upper limit on steps
    // does not apply either.
    const QList walking{activity(Kind::walking, 30)};
    EXPECT_EQ(walkingStepsMinutes(day({.activities = walking, .walkingSteps = 9000})), 0);
    EXPECT_EQ(walkingStepsMinutes(day({.activities = walking, .walkingSteps = 500'000})), 0);
    // Negative steps are refused before the walking entry is considered.
    EXPECT_EQ(failureOf<ArgumentError>(
                  [&] { walkingStepsMinutes(day({.activities = walking, .walkingSteps = -1})); }),
              negativeSteps);
}

TEST(EnergyDayRules, RecordedMinutesCanGoPastADayWithoutTheLimit) {
    const EnergyDay busy =
        day({.activities = {activity(Kind::rest, 1000)}, .walkingSteps = 50'000});
    EXPECT_EQ(failureOf<ArgumentError>([&] { recordedEnergyMinutes(busy); }), tooLong);
    // The last argument turns off the limit of the whole day: 1000 + 500 from the steps = 1500,
    // and 1600 with a workout of 100 minutes.
    EXPECT_EQ(recordedEnergyMinutes(busy, {}, false), 1500);
    EXPECT_EQ(recordedEnergyMinutes(busy, {activity(Kind::strength, 100)}, false), 1600);
    // Without that limit, the duration of each workout is still checked.
    EXPECT_EQ(failureOf<ArgumentError>(
                  [&] { recordedEnergyMinutes(busy, {activity(Kind::strength, 0)}, false); }),
              badMinutes);
}

TEST(EnergyDayRules, EntriesAreWhatTheUserRecorded) {
    EXPECT_FALSE(EnergyDay(may1).hasEntries());
    // This switch only says how entries are counted, so it does not make a day worth keeping by
    // itself.
    EXPECT_FALSE(day({.includeManualStrengthWithJournal = true}).hasEntries());
    // Zero steps and zero intake count because a value was given, whatever its size. A routine
    // counts when it is not the default, desk.
    for (const EnergyDay::Fields& fields : std::initializer_list<EnergyDay::Fields>{
             {.isComplete = true},
             {.walkingSteps = 0},
             {.routine = EnergyRoutine::quiet},
             {.routine = EnergyRoutine::onFeet},
             {.intakeKcal = 0},
             {.weightKg = 70},
             {.activities = {activity(Kind::sleep, 1)}},
             {.workoutOverrides = {{"w", correction()}}},
         })
        EXPECT_TRUE(day(fields).hasEntries());
}

TEST(EnergyDayCopy, TellsWhatIsNotGivenFromWhatIsCleared) {
    const EnergyDay full = read(fullText);
    // An empty change leaves the day as it is: a member that is not mentioned is kept, not reset.
    EXPECT_EQ(full.copyWith({}), full);

    // Removing a value needs its own flag, because leaving the value out already means keeping it.
    const EnergyDay cleared =
        full.copyWith({.clearIntakeKcal = true, .clearWalkingSteps = true, .clearWeightKg = true});
    EXPECT_EQ(cleared.intakeKcal(), std::nullopt);
    EXPECT_EQ(cleared.walkingSteps(), std::nullopt);
    EXPECT_EQ(cleared.weightKg(), std::nullopt);
    EXPECT_EQ(cleared.activities(), full.activities());
    EXPECT_EQ(cleared.date(), may1);

    // The empty list and the empty map are given values and replace what was there, and 0 steps
    // are stored as 0 and not as none.
    const EnergyDay changed = full.copyWith({
        .activities = QList<EnergyActivity>{},
        .includeManualStrengthWithJournal = false,
        .intakeKcal = 1500,
        .isComplete = false,
        .routine = EnergyRoutine::desk,
        .walkingSteps = 0,
        .weightKg = 81.5,
        .workoutOverrides = WorkoutEnergyOverrides{},
    });
    // False flags and the desk routine are the defaults, so just the three numbers are left to
    // tell this day from a blank one.
    EXPECT_EQ(changed, day({.intakeKcal = 1500, .weightKg = 81.5, .walkingSteps = 0}));
    // Not validated, so a copy can hold what the form will refuse.
    EXPECT_EQ(full.copyWith({.weightKg = 10}).weightKg(), 10);
}

TEST(EnergyDayCopy, GivenMinutesOfAWorkoutAreTyped) {
    // Has no minutes of its own, so its duration would come from the workout journal.
    const WorkoutEnergyOverride journal = correction({.intensity = Intensity::vigorous});
    // Giving minutes marks them as typed without the caller setting the flag.
    const WorkoutEnergyOverride typed = journal.copyWith({.minutes = 50});
    EXPECT_EQ(
        typed,
        correction({.minutes = 50, .manualDuration = true, .intensity = Intensity::vigorous}));
    EXPECT_EQ(typed.copyWith({.excluded = true}), correction({.minutes = 50,
                                                              .manualDuration = true,
                                                              .intensity = Intensity::vigorous,
                                                              .excluded = true}));
    // The flag goes together with the minutes, so no typed duration without a value is left
    // behind.
    const WorkoutEnergyOverride cleared = typed.copyWith({.clearMinutes = true});
    EXPECT_EQ(cleared.minutes(), std::nullopt);
    EXPECT_FALSE(cleared.manualDuration());
    // Changing only the intensity must not turn minutes that were not typed into typed ones.
    EXPECT_EQ(correction({.minutes = 20}).copyWith({.intensity = Intensity::light}),
              correction({.minutes = 20, .intensity = Intensity::light}));
}

// Height is written as a real number, 165.0, and a missing weight as null.
const QString profileText = R"({"sex":"female","ageYears":40,"heightCm":165.0,"weightKg":null})";

TEST(EnergyProfileJson, ReadsChecksAndWrites) {
    const EnergyProfile profile = EnergyProfile::fromJson(decodeJson(profileText));
    EXPECT_EQ(profile,
              EnergyProfile({.sex = NutritionSex::female, .ageYears = 40, .heightCm = 165}));
    EXPECT_EQ(encodeJson(profile.toJson()), profileText);
    EXPECT_EQ(encodeJson(EnergyProfile::fromJson(profile.toJson()).toJson()), profileText);
    // Male is the default for a profile built in code, hence the equality. In JSON the sex is
    // required, as a case below shows.
    EXPECT_EQ(EnergyProfile::fromJson(parse(R"({"sex":"male","ageYears":30,"heightCm":180})")),
              EnergyProfile({.ageYears = 30, .heightCm = 180}));

    // The cases sit just outside the limits: age 18 to 100, height 120 to 230, weight from 30.
    // With both age and weight wrong, the age is reported. An age of 30.0 is refused as a type,
    // since years are integers.
    const struct {
        const char* text;
        QString failure;
    } cases[] = {
        {R"({"sex":"male","ageYears":17,"heightCm":180})", badPerson},
        {R"({"sex":"male","ageYears":101,"heightCm":180})", badPerson},
        {R"({"sex":"male","ageYears":30,"heightCm":119.9})", badPerson},
        {R"({"sex":"male","ageYears":30,"heightCm":230.1})", badPerson},
        {R"({"sex":"male","ageYears":17,"heightCm":180,"weightKg":20})", badPerson},
        {R"({"sex":"male","ageYears":30,"heightCm":180,"weightKg":29.9})", badWeight},
        {R"({"sex":"male","ageYears":30.0,"heightCm":180})", badData},
        {R"({"sex":"male","heightCm":180})", badData},
        {R"({"sex":"male","ageYears":30,"heightCm":"180"})", badData},
        {R"({"ageYears":30,"heightCm":180})", badData},
        {R"([])", badData},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(failureOf<FormatError>([&] { EnergyProfile::fromJson(parse(entry.text)); }),
                  entry.failure)
            << entry.text;
    EXPECT_THAT(failureOf<FormatError>([] {
                    EnergyProfile::fromJson(parse(R"({"sex":"x","ageYears":30,"heightCm":180})"));
                }).toStdString(),
                testing::HasSubstr("неизвестное значение"));
}

TEST(EnergyProfileRules, CheckAgeAndHeightBeforeTheWeight) {
    // A height that is NaN must fail the range check and not slip through it.
    EXPECT_EQ(
        failureOf<ArgumentError>([] { EnergyProfile({.ageYears = 30, .heightCm = nan}).toJson(); }),
        badPerson);
    // Age and height sit exactly on their lower limits and pass, so the weight above 350 is what
    // gets reported.
    EXPECT_EQ(failureOf<ArgumentError>([] {
                  EnergyProfile({.ageYears = 18, .heightCm = 120, .weightKg = 350.5}).validate();
              }),
              badWeight);
    EXPECT_NO_THROW(EnergyProfile({.ageYears = 100, .heightCm = 230, .weightKg = 30}).validate());
    // The weight of the day is the caller's choice; the profile's own plays no part.
    const EnergyProfile woman(
        {.sex = NutritionSex::female, .ageYears = 40, .heightCm = 165, .weightKg = 90});
    // The expected number is 10 × 65 + 6.25 × 165 − 5 × 40 − 161 = 1320.25, from the 65 kg passed
    // in; the profile's 90 kg would give 250 more.
    EXPECT_DOUBLE_EQ(woman.restingKcal(65), 1320.25);
}

TEST(DailyEnergySum, StartsFromRestingEnergy) {
    // With nothing recorded the routine covers the whole 1440 minutes.
    const EnergySummary empty = summarizeEnergy(EnergyDay(may1), {}, 1800, 80);
    EXPECT_EQ(empty.unrecordedMinutes, 1440);
    EXPECT_EQ(empty.recordedMinutes, 0);
    // Desk adds 0.3 kcal per kilogram and hour to the resting energy: 1800 + 0.3 × 80 × 24 = 2376.
    EXPECT_NEAR(empty.totalKcal, 2376, 1e-9);
    // Without an intake there is no balance, which is not the same as a balance of 0.
    EXPECT_EQ(empty.balanceKcal, std::nullopt);
    EXPECT_EQ(empty.exerciseKcal, 0);
    EXPECT_EQ(empty.restingKcal, 1800);

    // The quiet routine adds nothing, which makes it useful below for looking at one activity
    // alone.
    EXPECT_EQ(summarizeEnergy(day({.routine = EnergyRoutine::quiet}), {}, 1800, 80).totalKcal,
              1800);
    EXPECT_NEAR(summarizeEnergy(day({.routine = EnergyRoutine::onFeet}), {}, 1800, 80).totalKcal,
                1800 + 0.8 * 80 * 24, 1e-9);
}

TEST(DailyEnergySum, AddsStepsAndActivitiesBeyondOneMet) {
    const EnergyDay busy = day({
        .intakeKcal = 2500,
        .activities = {activity(Kind::sleep, 480), activity(Kind::strength, 60),
                       activity(Kind::running, 30, Intensity::vigorous)},
        .walkingSteps = 6000,
    });
    const EnergySummary summary = summarizeEnergy(busy, {}, 1800, 80);
    // 480 + 60 + 30 minutes of activities and 60 from 6000 steps make 630, which leaves 810 to the
    // routine.
    EXPECT_EQ(summary.recordedMinutes, 630);
    EXPECT_EQ(summary.unrecordedMinutes, 810);
    // 1800 at rest, 0.3 × 80 × 13.5 h = 324 for the desk hours, 600 for training, and 160 for the
    // steps and the sleep together make 2884.
    EXPECT_NEAR(summary.totalKcal, 2884, 1e-9);
    // Strength gives 2.5 × 80 × 1 h = 200 and the run the other 400. Steps are no training and
    // stay out of this figure.
    EXPECT_NEAR(summary.exerciseKcal, 600, 1e-9);
    // Intake less total: 2500 − 2884 = −384, so a negative balance means more was spent than
    // eaten.
    EXPECT_NEAR(summary.balanceKcal.value(), -384, 1e-9);

    // Stairs at light, moderate and vigorous intensity: 4.5, 6.8 and 9.3 MET for an hour.
    for (const auto& [intensity, value] : std::initializer_list<std::pair<Intensity, double>>{
             {Intensity::light, 4.5}, {Intensity::moderate, 6.8}, {Intensity::vigorous, 9.3}}) {
        const EnergySummary stairs =
            summarizeEnergy(day({.routine = EnergyRoutine::quiet,
                                 .activities = {activity(Kind::stairs, 60, intensity)}}),
                            {}, 1000, 50);
        // Resting energy already contains one MET, so only the part above it is added: at moderate
        // intensity 1000 + 5.8 × 50 = 1290.
        EXPECT_NEAR(stairs.totalKcal, 1000 + (value - 1) * 50, 1e-9);
        EXPECT_EQ(stairs.exerciseKcal, 0) << "stairs are no training";
    }
}

TEST(DailyEnergySum, AJournalStrengthWorkoutStandsForTheManualOne) {
    const QList journal{activity(Kind::strength, 45)};
    const EnergyDay manual = day({.activities = {activity(Kind::strength, 60)}});
    const EnergySummary once = summarizeEnergy(manual, journal, 1800, 80);
    // The journal's 45 minutes replace the manual 60, so the same training entered in both places
    // is not counted twice.
    EXPECT_EQ(once.recordedMinutes, 45);
    // 2.5 × 80 × 45 / 60 = 150 kcal, from the journal's duration alone.
    EXPECT_NEAR(once.exerciseKcal, 2.5 * 80 * 45 / 60, 1e-9);
    EXPECT_EQ(recordedEnergyMinutes(manual, journal), 45);

    // The switch says they were two separate sessions: 60 + 45 = 105 minutes and 350 kcal.
    const EnergyDay both = manual.copyWith({.includeManualStrengthWithJournal = true});
    const EnergySummary twice = summarizeEnergy(both, journal, 1800, 80);
    EXPECT_EQ(twice.recordedMinutes, 105);
    EXPECT_NEAR(twice.exerciseKcal, 2.5 * 80 * 105 / 60, 1e-9);

    // A journal workout of another kind leaves the manual strength session in.
    EXPECT_EQ(recordedEnergyMinutes(manual, {activity(Kind::running, 20)}), 80);
}

TEST(DailyEnergySum, RefusesWhatItCannotSum) {
    // The day's own weight is out of range although the weight passed in is fine, so the day must
    // be checked too.
    const EnergyDay heavy = day({.weightKg = 400});
    // Some cases carry several faults to show the order: the day first, then the weight passed in,
    // then the resting value. With a resting value of 0 and a weight of 351 the weight is
    // reported. The resting value must be above 0 and finite.
    const struct {
        EnergyDay day;
        QList<EnergyActivity> workouts;
        double resting;
        double weight;
        const char* failure;
    } cases[] = {
        {day({.intakeKcal = -1}), {}, 0, 351, badIntake},
        {heavy, {}, 1800, 80, badWeight},
        {EnergyDay(may1), {}, 0, 351, badWeight},
        {EnergyDay(may1), {}, 1800, 29.9, badWeight},
        {EnergyDay(may1), {}, 1800, nan, badWeight},
        {EnergyDay(may1), {}, 0, 80, "Проверьте расход энергии в покое"},
        {EnergyDay(may1), {}, -1, 80, "Проверьте расход энергии в покое"},
        {EnergyDay(may1), {}, nan, 80, "Проверьте расход энергии в покое"},
        {EnergyDay(may1), {}, infinity, 80, "Проверьте расход энергии в покое"},
        {EnergyDay(may1), {activity(Kind::strength, 0)}, 1800, 80, badMinutes},
        {day({.activities = {activity(Kind::sleep, 1000)}}),
         {activity(Kind::strength, 441)},
         1800,
         80,
         tooLong},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(failureOf<ArgumentError>([&] {
                      summarizeEnergy(entry.day, entry.workouts, entry.resting, entry.weight);
                  }),
                  entry.failure);
    // 1000 + 440 fills the day exactly, which is allowed and leaves nothing to the routine. One
    // minute more is refused above.
    EXPECT_EQ(summarizeEnergy(day({.activities = {activity(Kind::sleep, 1000)}}),
                              {activity(Kind::strength, 440)}, 1800, 80)
                  .unrecordedMinutes,
              0);
}

TEST(EnergyCatalogue, KeepsItsMembersInOrder) {
    // These names are what the JSON holds, so renaming a member would make stored days fail as
    // unknown values.
    EXPECT_EQ(enumName(Kind::standingWork), "standingWork");
    EXPECT_EQ(enumValues<Kind>().size(), 12u);
    EXPECT_EQ(label(Kind::intimate), "Интимная активность");
    EXPECT_EQ(label(EnergyRoutine::onFeet), "Лёгкая работа на ногах");
    EXPECT_EQ(label(Intensity::vigorous), "Высокая");
    EXPECT_EQ(activity(Kind::swimming, 10, Intensity::light).met(), 4.8);
    // Counted over the whole list, so a new kind that is treated as training by mistake changes
    // the result.
    int exercises = 0;
    for (const Kind kind : enumValues<Kind>())
        exercises += countsAsExercise(kind) ? 1 : 0;
    EXPECT_EQ(exercises, 4);
    EXPECT_TRUE(countsAsExercise(Kind::cycling));
}

} // namespace
} // namespace veltram::test

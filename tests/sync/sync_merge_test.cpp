/*
 * Checks the three-way merge of sync records and the wording of the conflicts it reports. A merge
 * takes a base of fingerprints, the device's records and the cloud's, then answers through next()
 * for the merged records, conflicts() for what the user must decide and ids() for the tokens that
 * tie a later choice to the pair it was made on. Conflict texts come from the same previews and
 * labels that the second half tests directly. These depend on a process-wide registry of journals,
 * settings and reader states, filled before the first test runs. A test that empties the registry
 * has to refill it, or the tests after it lose their previews.
 */
#include "sync/sync_merge.h"

#include "body/measurement_sync_journal.h"
#include "day/day_task.h"
#include "day/goal_sync_journal.h"
#include "day/task_sync_journal.h"
#include "energy/energy_sync_journal.h"
#include "energy/nutrition_sync_setting.h"
#include "engine/runtime/errors.h"
#include "medications/plan_sync_journal.h"
#include "programs/program_sync_settings.h"
#include "recovery/recovery_sync_journal.h"
#include "references/lab_sync_setting.h"
#include "sync/sync_preview.h"
#include "tests/support/reader_sync_states.h"
#include "tests/support/testing.h"
#include "tests/support/time_zone.h"
#include "workouts/workout_sync_journal.h"

namespace veltram::test {
namespace {

/// The journals and settings as the features add them: each describes its own records.
class AddedJournals : public testing::Environment {
public:
    // GoogleTest calls this once before the first test, not before each one, so the tests share
    // these registered objects. Record families are recognised through them: with the registry
    // empty, a preview comes back without a title or fields.
    void SetUp() override {
        addSyncJournal(std::make_shared<EnergySyncJournal>());
        addSyncJournal(std::make_shared<WorkoutSyncJournal>());
        addSyncJournal(std::make_shared<MeasurementSyncJournal>());
        addSyncJournal(std::make_shared<PlanSyncJournal>());
        addSyncJournal(std::make_shared<GoalSyncJournal>());
        addSyncJournal(std::make_shared<TaskSyncJournal>());
        addSyncJournal(std::make_shared<RecoverySyncJournal>());
        addSyncSetting(std::make_shared<ProgramSyncSettings>());
        addSyncSetting(std::make_shared<NutritionSyncSetting>());
        addSyncSetting(std::make_shared<LabSyncSetting>());
        addReaderSyncStates();
    }
    // Runs once after the last test and drops the registry's shared pointers while the program is
    // still running normally, not during static destruction.
    void TearDown() override { clearSyncJournals(); }
};

// Registration happens while this namespace-scope variable is initialised, so the environment is
// in place before the tests start. GoogleTest takes ownership of the object, so it must not be
// deleted here. The pointer is never read, hence the attribute.
[[maybe_unused]] testing::Environment* const addedJournals =
    testing::AddGlobalTestEnvironment(new AddedJournals);

// Three versions of one day's record, with wellbeing 4, 2 and 1. Their texts must stay different:
// the tests use the first mostly as the agreed state and the other two as competing edits.
const QString day14 = R"({"version":1,"date":"2024-03-14","wellbeing":4})";
const QString day14Slept = R"({"version":1,"date":"2024-03-14","wellbeing":2,"sleepMinutes":420})";
const QString day14Tired = R"({"version":1,"date":"2024-03-14","wellbeing":1})";
// Names the same date as the three records above, so key and content agree.
const QString key14 = "recovery:2024-03-14";

std::optional<QString> none() {
    return std::nullopt;
}

// A missing text gives an empty map, not an entry with an empty text. Absence of the key is how
// the merge learns that a side has deleted the record or never had it.
SyncRecordMap mapOf(const QString& key, const std::optional<QString>& text) {
    SyncRecordMap map;
    if (text)
        map.insert(key, *text);
    return map;
}

// Each row sets one key's state in the base, on the device and in the cloud. A side has changed
// when it no longer matches the base. If one side changed, its state wins, deletion included; if
// both changed to the same state, that state stands; if they changed differently, the key
// conflicts.
TEST(SyncMergeTest, DecidesEachKeyByWhatChangedSinceTheLedger) {
    struct Case {
        const char* name;
        // Full text of the last agreed version, from which the loop takes the fingerprint. None
        // means the key is not in the base, so a record found on a side counts as added.
        std::optional<QString> base;
        std::optional<QString> device;
        std::optional<QString> cloud;
        /// The merged text, or none when the record is gone or conflicts.
        std::optional<QString> merged;
        // Tells apart the two reasons for an empty merged text: a record that is properly gone and
        // one that awaits a decision.
        bool conflict;
    };
    // For example, in "cloud deleted" the device still matches the base and the cloud has nothing,
    // so the deletion wins quietly. In "edited here, deleted there" the device no longer matches
    // either, so the same missing cloud record becomes a conflict.
    const Case cases[] = {
        {"same text on both sides", day14Tired, day14, day14, day14, false},
        {"same text without a base", none(), day14, day14, day14, false},
        {"device edited", day14, day14Slept, day14, day14Slept, false},
        {"cloud edited", day14, day14, day14Slept, day14Slept, false},
        {"device deleted", day14, none(), day14, none(), false},
        {"cloud deleted", day14, day14, none(), none(), false},
        {"deleted on both sides", day14, none(), none(), none(), false},
        {"added on the device", none(), day14, none(), day14, false},
        {"added in the cloud", none(), none(), day14, day14, false},
        {"edited on both sides", day14, day14Slept, day14Tired, none(), true},
        {"edited here, deleted there", day14, day14Slept, none(), none(), true},
        {"deleted here, edited there", day14, none(), day14Tired, none(), true},
        {"added on both sides", none(), day14Slept, day14Tired, none(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The base holds a fingerprint and not the old text, so a merge can tell that a side
        // changed but not what it changed from.
        SyncBase base;
        if (c.base)
            base.insert(key14, syncFingerprint(*c.base));
        const SyncMerge merge(base, mapOf(key14, c.device), mapOf(key14, c.cloud));
        // The comparison is with an optional, so for a removed or conflicting key the lookup must
        // report absence; an empty text would not match.
        EXPECT_EQ(merge.next().value(key14), c.merged);
        // Asserted, not just expected, because the checks below read the first conflict and must
        // not run on an empty list.
        ASSERT_EQ(merge.conflicts().size(), c.conflict ? 1 : 0);
        EXPECT_EQ(merge.ids().contains(key14), c.conflict);
        if (c.conflict) {
            EXPECT_EQ(merge.conflicts().first().key, key14);
            EXPECT_EQ(merge.conflicts().first().label, "Самочувствие");
            // The id is derived from the key and both sides' current states, with a missing side
            // as a valid input. A change on either side therefore leads to a different id.
            EXPECT_EQ(merge.ids().value(key14), SyncMerge::conflictId(key14, c.device, c.cloud));
            if (!c.device) {
                EXPECT_EQ(merge.conflicts().first().local, "Удалено");
            }
            if (!c.cloud) {
                EXPECT_EQ(merge.conflicts().first().cloud, "Удалено");
            }
        }
    }
}

TEST(SyncMergeTest, ListsTheDevicesKeysFirstAndKeepsBothSidesAdditions) {
    // "b" stands before "a" on purpose: the expected order b, a, c shows that the map keeps
    // insertion order and that the merge does not sort. The shared "a" has equal text on both
    // sides and appears once, at the device's position.
    const SyncRecordMap device{{"bookmark:b", "1"}, {"bookmark:a", "1"}};
    const SyncRecordMap cloud{{"bookmark:c", "1"}, {"bookmark:a", "1"}};
    const SyncMerge merge({}, device, cloud);
    QStringList keys;
    for (const auto& [key, text] : merge.next())
        keys.append(key);
    EXPECT_EQ(keys, QStringList({"bookmark:b", "bookmark:a", "bookmark:c"}));
    EXPECT_TRUE(merge.conflicts().isEmpty());
}

// For these families a disagreement is settled without asking. With an empty base, 0.5 on the
// device and 0.25 in the cloud would be a conflict for a recovery record; here the device's 0.5 is
// taken, even though neither side is known to be newer.
TEST(SyncMergeTest, ReadingPlacesVideoPositionsAndSpotsTakeTheDevicesVersion) {
    const QString digest(64, u'a');
    for (const QString& key : {QString("place:a1"), "video:" + digest, QString("spot:n1")}) {
        SCOPED_TRACE(key);
        const SyncMerge both({}, {{key, "0.5"}}, {{key, "0.25"}});
        EXPECT_EQ(both.next().value(key), "0.5");
        EXPECT_TRUE(both.conflicts().isEmpty());
        // Deleted here and changed there, it stays deleted.
        const SyncMerge deleted({{key, syncFingerprint("0.1")}}, {}, {{key, "0.25"}});
        // The base has the fingerprint of 0.1, so the cloud's 0.25 counts as an edit and the
        // device's missing key as a deletion. The deletion wins, where the general rule would
        // report a conflict.
        EXPECT_FALSE(deleted.next().contains(key));
        EXPECT_TRUE(deleted.conflicts().isEmpty());
    }
}

TEST(SyncMergeTest, BothChangedHistoriesJoinTheirItems) {
    // The fingerprint of ["z"] matches neither side, so both count as changed and the lists are
    // joined. "z" is absent from the result because neither side still holds it.
    const SyncBase base{{"history", syncFingerprint(R"(["z"])")}};
    const SyncMerge merge(base, {{"history", R"(["a","b"])"}}, {{"history", R"(["c","a"])"}});
    // The device's items come first in their own order, then the cloud's that are not there yet:
    // a, b, then c, with the cloud's second "a" dropped.
    EXPECT_EQ(merge.next().value("history"), R"(["a","b","c"])");
    EXPECT_TRUE(merge.conflicts().isEmpty());

    QStringList mine;
    QStringList theirs;
    // Forty distinct items on each side make eighty, enough to pass the length limit of the joined
    // history.
    for (int index = 0; index < 40; ++index) {
        mine.append(QString(R"("d%1")").arg(index));
        theirs.append(QString(R"("c%1")").arg(index));
    }
    const SyncMerge longer({}, {{"history", '[' + mine.join(',') + ']'}},
                           {{"history", '[' + theirs.join(',') + ']'}});
    // The joined list stops at 50 items: the device's 40 stay and the cloud's first 10 fill the
    // rest. When the limit cuts, it is the end of the cloud's list that is lost.
    const QString expected = '[' + (mine + theirs.first(10)).join(',') + ']';
    EXPECT_EQ(longer.next().value("history"), expected);

    // Deleted on one side, it is a conflict like any other record.
    const SyncMerge deleted(base, {}, {{"history", R"(["c"])"}});
    ASSERT_EQ(deleted.conflicts().size(), 1);
    EXPECT_EQ(deleted.conflicts().first().local, "Удалено");
    EXPECT_EQ(deleted.conflicts().first().cloud, "Записей · 1");

    // Joining needs a JSON array on both sides. An object makes the constructor throw, so no
    // partly merged result can be used.
    EXPECT_THROW(SyncMerge({}, {{"history", "{}"}}, {{"history", "[]"}}), FormatError);
}

// A choice of true keeps the device's state and false takes the cloud's. It counts only if the id
// from the earlier merge equals the id computed for the present pair, so the caller has to pass
// both the earlier ids and the choices.
TEST(SyncMergeTest, AChoiceSettlesOnlyThePairTheUserSaw) {
    const SyncBase base{{key14, syncFingerprint(day14)}};
    const SyncRecordMap device{{key14, day14Slept}};
    const SyncRecordMap cloud{{key14, day14Tired}};
    // This run has no choices; it supplies the ids that the later merges are checked against.
    const SyncMerge first(base, device, cloud);
    ASSERT_EQ(first.conflicts().size(), 1);

    const SyncMerge keepMine(base, device, cloud, first.ids(), SyncChoices{{key14, true}});
    EXPECT_TRUE(keepMine.conflicts().isEmpty());
    EXPECT_EQ(keepMine.next().value(key14), day14Slept);
    // The id outlives the settled conflict, so a further merge given these ids can still recognise
    // the choice.
    EXPECT_EQ(keepMine.ids(), first.ids());

    const SyncMerge takeTheirs(base, device, cloud, first.ids(), SyncChoices{{key14, false}});
    EXPECT_EQ(takeTheirs.next().value(key14), day14Tired);

    // The cloud changed again since: the choice is ignored and the key reported with a new id.
    const SyncRecordMap newer{{key14, R"({"version":1,"date":"2024-03-14","wellbeing":5})"}};
    // Wellbeing is now 5 in the cloud instead of 1. The user agreed to override the 1, so applying
    // that choice here would discard an edit they never saw.
    const SyncMerge reopened(base, device, newer, first.ids(), SyncChoices{{key14, true}});
    ASSERT_EQ(reopened.conflicts().size(), 1);
    EXPECT_NE(reopened.ids().value(key14), first.ids().value(key14));

    // Without the previous ids a choice settles nothing.
    EXPECT_EQ(SyncMerge(base, device, cloud, {}, SyncChoices{{key14, true}}).conflicts().size(), 1);

    // Keeping the device's deletion removes the record.
    const SyncMerge gone(base, {}, cloud);
    // The device map is empty, so "keep mine" means keeping the absence. The id covers this case
    // too, as it is computed from a missing device text and the cloud's text.
    const SyncMerge removed(base, {}, cloud, gone.ids(), SyncChoices{{key14, true}});
    EXPECT_TRUE(removed.conflicts().isEmpty());
    EXPECT_FALSE(removed.next().contains(key14));
}

TEST(SyncMergeTest, ASettledKeyKeepsItsIdWhileOthersStillConflict) {
    const QString other = "recovery:2024-03-15";
    const QString day15 = R"({"version":1,"date":"2024-03-15","wellbeing":4})";
    const QString day15Edited = R"({"version":1,"date":"2024-03-15","wellbeing":3})";
    const SyncRecordMap device{{key14, day14Slept}, {other, day15}};
    const SyncRecordMap cloud{{key14, day14Tired}, {other, day15Edited}};
    // With an empty base, both keys count as added on both sides with different texts, which gives
    // two independent conflicts.
    const SyncMerge first({}, device, cloud);
    ASSERT_EQ(first.conflicts().size(), 2);
    // Settles one of the two. If the settled key lost its id here, the next merge could not match
    // the choice and would ask about it again.
    const SyncMerge partly({}, device, cloud, first.ids(), SyncChoices{{key14, true}});
    ASSERT_EQ(partly.conflicts().size(), 1);
    EXPECT_EQ(partly.conflicts().first().key, other);
    EXPECT_EQ(partly.ids().keys().size(), 2);
    EXPECT_EQ(partly.ids().value(key14), first.ids().value(key14));
}

// One measurement may sit under different keys on the two sides. When the texts are equal and the
// match is unambiguous, the cloud's key replaces the device's; otherwise both keys stay as
// separate records.
TEST(SyncMergeTest, AnOlderMeasurementKeyGivesWayToTheCloudsKey) {
    const QString a = "measure:" + QString(64, u'a');
    const QString b = "measure:" + QString(64, u'b');
    const QString c = "measure:" + QString(64, u'c');
    // The creation time is a JSON number here and a string in the next text. The string form does
    // not qualify for the key replacement.
    const QString record =
        R"({"date":"2024-03-14","createdMicros":1710400000000000,"values":{"weight":80}})";
    const QString textual =
        R"({"date":"2024-03-14","createdMicros":"1710400000000000","values":{}})";

    // Treated as unrelated additions, a and b would both survive and the measurement would be
    // there twice. The size check rules out any such leftover.
    const SyncMerge alias({}, {{a, record}}, {{b, record}});
    EXPECT_FALSE(alias.next().contains(a));
    EXPECT_EQ(alias.next().value(b), record);
    EXPECT_EQ(alias.next().size(), 1);

    // There is no expected value in the rows because they share one: no key may be reported as
    // renamed.
    struct Case {
        const char* name;
        SyncBase base;
        SyncRecordMap device;
        SyncRecordMap cloud;
    };
    // Runs whole merges for two of the refused cases. With a and c both holding the text of b,
    // nothing tells which device key b stands for, so none is replaced.
    for (const auto& [device, cloud] :
         {std::pair(SyncRecordMap{{a, textual}}, SyncRecordMap{{b, textual}}),
          std::pair(SyncRecordMap{{a, record}, {c, record}}, SyncRecordMap{{b, record}})}) {
        const SyncMerge merge({}, device, cloud);
        EXPECT_TRUE(merge.next().contains(a));
        EXPECT_TRUE(merge.next().contains(b));
    }
    // The first two rows repeat the pairs above at the journal's level. The last two add the base:
    // once either key is recorded there, it has been synced under that name and is no longer a
    // candidate for renaming.
    const Case kept[] = {
        {"creation time as text", {}, {{a, textual}}, {{b, textual}}},
        {"same text under two device keys", {}, {{a, record}, {c, record}}, {{b, record}}},
        {"the device key in the base",
         {{a, syncFingerprint(record)}},
         {{a, record}},
         {{b, record}}},
        {"the cloud key in the base", {{b, "0"}}, {{a, record}}, {{b, record}}},
    };
    for (const Case& c : kept) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(MeasurementSyncJournal().renamedOnCloud(c.base, c.device, c.cloud).isEmpty());
    }
}

// A label is worked out from the key alone, without the record's text, so shortened keys such as
// "measure:x" are enough. The energy day also takes its date from the key, turning 2024-03-14 into
// 14.03.2024.
TEST(SyncPreviewTest, LabelsEveryFamily) {
    const struct {
        const char* key;
        const char* label;
    } cases[] = {
        {"sport:0123456789abcdef0123456789abcdef", "Спортивная цель"},
        {"task:t1", "Календарь"},
        {"recovery:2024-03-14", "Самочувствие"},
        {"workout:x", "Тренировка"},
        {"measure:x", "Замер тела"},
        {"plan:7", "Схема и записи приёма"},
        {"note:1", "Запись в статье"},
        {"veltram.training.plan.v1.abc", "День программы"},
        {"veltram.energy.v1.profile", "Профиль питания"},
        {"veltram.energy.v1.day.2024-03-14", "Дневник энергии · 14.03.2024"},
        {"video:abc", "Место в видео"},
        {"place:a", "Место чтения"},
        {"veltram.athlete.goal.v1", "Цель тренировок"},
        {"veltram.training.pinned.v1", "Закреплённая программа"},
        {"veltram.nutrition.useDiary.v1", "Расчёт КБЖУ"},
        {"history", "История чтения"},
        {"bookmark:a", "Личная запись"},
        {"veltram.lab_check.v1.nobody.nothing", "Отметка об анализе"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(syncLabel(c.key), c.label) << c.key;
}

// The formatters return display text even for values of the wrong type instead of throwing: a dash
// for a number, an empty string for a date.
TEST(SyncPreviewTest, FormatsValuesAsTheRecordsShowThem) {
    using namespace sync_format;
    EXPECT_EQ(number(Json(80.0)), "80");
    EXPECT_EQ(number(Json(72.5)), "72,5");
    EXPECT_EQ(number(Json(2500)), "2500");
    EXPECT_EQ(number(Json("80")), "—");
    // The input is a fraction: 0.4567 times 100 gives 45.67, written with a decimal comma. A whole
    // 1 therefore means 100%, not 1%.
    EXPECT_EQ(percent(Json(0.4567)), "45,67%");
    EXPECT_EQ(percent(Json(0.5)), "50%");
    EXPECT_EQ(percent(Json(1)), "100%");
    // Missing and empty parts are both skipped, so no separator is left doubled.
    EXPECT_EQ(join({QString("a"), std::nullopt, QString(), QString("b")}), "a · b");
    EXPECT_EQ(date(Json("2024-03-14"), true), "14.03.2024");
    // The flag selects the date alone or the date with time. Seconds appear only when they are not
    // zero, and fractions are dropped: 07:05:00 becomes 07:05, while 07:05:09.250 becomes
    // 07:05:09.
    EXPECT_EQ(date(Json("2024-03-14T07:05:00"), false), "14.03.2024 07:05");
    EXPECT_EQ(date(Json("2024-03-14T07:05:09.250"), false), "14.03.2024 07:05:09");
    EXPECT_EQ(date(Json("soon")), "");
    EXPECT_EQ(date(Json(true)), "");
    // The value fits a 64-bit integer but lies beyond what can be shown as a date, so it gives an
    // empty text like the other unreadable inputs.
    EXPECT_EQ(date(Json(qint64(9'000'000'000'000'000'000))), "");
    // Unlike number(), which shortens 80.0 to "80", this keeps the JSON form with its fraction.
    EXPECT_EQ(asText(Json(80.0)), "80.0");
    EXPECT_EQ(asText(Json()), "null");
}

TEST(SyncPreviewTest, DescribesOnlyTheFieldsThatDiffer) {
    const QString key = "workout:" + QString(64, u'a');
    // Builds eight sets of which only the first takes the given repetitions; the others stay at 5.
    // Two workouts made with different arguments thus differ in exactly one preview line.
    const auto workout = [](int reps) {
        QStringList sets;
        for (int index = 0; index < 8; ++index)
            sets.append(QString(R"({"kg":10,"reps":%1,"done":true})").arg(index == 0 ? reps : 5));
        return QString(R"({"title":"Ноги","exercises":[{"name":"Присед","sets":[%1]}]})")
            .arg(sets.join(','));
    };
    // One set differs: the title, then that set's line.
    const SyncConflict one = syncConflict(key, workout(5), workout(6));
    EXPECT_EQ(one.label, "Тренировка");
    EXPECT_EQ(one.local, "Ноги\nУпражнение 1 · подход 1 · Присед · 10 кг · повторы 5 · выполнен");
    EXPECT_EQ(one.cloud, "Ноги\nУпражнение 1 · подход 1 · Присед · 10 кг · повторы 6 · выполнен");

    // Eight differing fields: six lines and the count of the rest.
    const QString many = R"({"title":"Ноги","exercises":[{"name":"Жим","sets":[)"
                         + QStringList(8, R"({"kg":20,"reps":1,"done":true})").join(',') + "]}]}";
    const SyncConflict eight = syncConflict(key, workout(5), many);
    // One title line, six differences and one closing line. The exercise count and the set count
    // are equal on both sides and drop out, so just the eight set lines differ, and 8 - 6 leaves
    // the 2 named at the end.
    EXPECT_EQ(eight.local.split('\n').size(), 1 + 6 + 1);
    EXPECT_TRUE(eight.local.endsWith("Ещё отличий · 2")) << eight.local;

    // Nothing shown differs.
    const SyncConflict hidden =
        syncConflict(key, R"({"title":"Ноги","id":"1"})", R"({"title":"Ноги","id":"2"})");
    // The ids differ but no preview field shows them. Without this fixed sentence the user would
    // see two identical texts and no reason for the conflict.
    EXPECT_EQ(hidden.local, "Ноги\nРазличаются служебные сведения записи");
    EXPECT_EQ(syncConflict(key, R"({"id":"1"})", R"({"id":"2"})").local,
              "Различаются служебные сведения записи");
    EXPECT_EQ(syncConflict("recovery:x", std::nullopt, day14).local, "Удалено");
}

TEST(SyncPreviewTest, AFurtherFamilyReadsAsAWorkoutOnlyWhereAJournalWordsThem) {
    const QString workout =
        R"({"title":"Ноги","exercises":[{"name":"Присед","sets":[{"kg":10,"reps":5,"done":true}]}]})";
    // The label falls back to the general one, yet the text is still laid out as a workout. As the
    // cloud side is missing there is nothing to compare with, so the device side lists its fields
    // in full, equal counts included.
    const SyncConflict further = syncConflict("shelf:x", workout, std::nullopt);
    EXPECT_EQ(further.label, "Личная запись");
    EXPECT_EQ(further.local,
              "Ноги\nУпражнений · 1\nПодходов · 1\nУпражнение 1 · подход 1 · Присед · 10 кг · "
              "повторы 5 · выполнен");

    // These copies hold shared ownership, so the registered objects survive the clearing and can
    // go back in unchanged and in the same order.
    const QList<std::shared_ptr<SyncJournal>> journals = syncJournals();
    const QList<std::shared_ptr<SyncSetting>> settings = syncSettings();
    const QList<std::shared_ptr<SyncReaderState>> states = syncReaderStates();
    // The preview below must run between clearing and refilling. The registry is restored before
    // the result is checked, since later tests rely on it.
    clearSyncJournals();
    const SyncPreview bare = syncPreview("shelf:x", workout);
    for (const auto& journal : journals)
        addSyncJournal(journal);
    for (const auto& setting : settings)
        addSyncSetting(setting);
    for (const auto& state : states)
        addSyncReaderState(state);
    EXPECT_EQ(bare.title, "");
    EXPECT_TRUE(bare.fields.isEmpty());
}

TEST(SyncPreviewTest, ShowsLoadsOfBodyweightAndDumbbellSets) {
    const QString key = "workout:" + QString(64, u'a');
    const auto firstSet = [&](const QString& text) {
        const SyncPreview preview = syncPreview(key, text);
        // A missing set line yields an empty string, so the test fails with a readable mismatch
        // instead of reading past the end of the list.
        const auto field = std::ranges::find(preview.fields, QString("Упражнение 1 · подход 1"),
                                             &std::pair<QString, QString>::first);
        return field == preview.fields.end() ? QString() : field->second;
    };
    // For a bodyweight exercise kg is the added load, so body weight comes first and the 10 is
    // shown as "+10 кг".
    EXPECT_EQ(
        firstSet(
            R"({"exercises":[{"name":"Подтягивания","kind":"bodyweight","sets":[{"kg":10,"bodyWeightKg":80,"reps":5}]}]})"),
        "Подтягивания · Свой вес · 80 кг · +10 кг · повторы 5");
    // For a pair of dumbbells kg is the weight of one, hence "2 гантели по 12,5 кг". With
    // repetitions recorded for the left side only, the right one shows a dash instead of
    // vanishing.
    EXPECT_EQ(
        firstSet(
            R"({"exercises":[{"name":"Жим","kind":"dumbbellPair","sets":[{"kg":12.5,"leftReps":8,"done":false,"warmup":true,"rir":2}]}]})"),
        "Жим · 2 гантели по 12,5 кг · слева 8 · справа — · не выполнен · разминка · в запасе 2");
}

TEST(SyncPreviewTest, PreviewsEachFamily) {
    const SyncPreview measure = syncPreview(
        "measure:x",
        R"({"date":"2024-03-14","values":{"weight":80.5,"waist":90},"bodyFat":18,"bodyFatMethod":"rfm","sex":"male"})");
    EXPECT_EQ(measure.title, "14.03.2024");
    // The comparison covers order as well as content. Body fat is stored as a percentage already,
    // so 18 is shown as "18%" without the multiplication that percent() does.
    const QList<std::pair<QString, QString>> fields = {{"Вес", "80,5 кг"},
                                                       {"Талия", "90 см"},
                                                       {"Доля жира", "18%"},
                                                       {"Метод", "По замерам"},
                                                       {"Пол", "Мужской"}};
    EXPECT_EQ(measure.fields, fields);

    const SyncPreview recovery = syncPreview(key14, day14Slept);
    EXPECT_EQ(recovery.title, "14.03.2024");
    EXPECT_EQ(recovery.fields,
              (QList<std::pair<QString, QString>>{{"Самочувствие", "2 из 5"}, {"Сон", "420 мин"}}));

    // The text comes from the task's own encoder, so this also checks that the preview reads what
    // a task writes. The time is stored as minutes from midnight: 485 = 8 * 60 + 5, shown as
    // 08:05.
    const DayTask lab({.id = "0123456789abcdef0123456789abcdef",
                       .day = QDate(2024, 3, 14),
                       .kind = TaskKind::lab,
                       .title = "Сдать кровь",
                       .note = "натощак",
                       .minute = 485});
    const SyncPreview task = syncPreview("task:" + lab.id(), encodeJson(lab.syncJson()));
    EXPECT_EQ(task.title, "Анализы · Сдать кровь");
    EXPECT_EQ(task.fields.at(1), (std::pair<QString, QString>{"Время", "08:05"}));

    const SyncPreview plan = syncPreview(
        "plan:7",
        R"({"name":"БПК","kind":"peptide","dose":250,"unit":"mcg","intervalDays":2,"scheduleEnabled":true})");
    EXPECT_EQ(plan.title, "БПК");
    EXPECT_EQ(plan.fields.first(), (std::pair<QString, QString>{"Дневник", "Пептиды"}));
    EXPECT_EQ(plan.fields.at(1), (std::pair<QString, QString>{"Доза", "250 мкг"}));

    const SyncPreview energy = syncPreview(
        "veltram.energy.v1.day.2024-03-14",
        R"({"version":1,"data":{"date":"2024-03-14","intakeKcal":2500,"isComplete":true,"activities":[{"kind":"walking","minutes":30,"intensity":"moderate"}]}})");
    // The day's fields sit inside "data", below the version, and the preview has to unwrap them.
    // Activities follow the totals and are numbered from 1.
    EXPECT_EQ(energy.fields.first(), (std::pair<QString, QString>{"Питание", "2500 ккал"}));
    EXPECT_EQ(energy.fields.last().first, "Занятие 1");

    const QString goalKey = "sport:0123456789abcdef0123456789abcdef";
    const SyncPreview reps = syncPreview(
        goalKey,
        R"({"version":1,"id":"0123456789abcdef0123456789abcdef","metric":"reps","target":15,"minimum":12.5,"start":"2026-03-01","due":"2026-05-31","name":"Тяга","kind":"external","machine":{"id":"m1","gym":"Север","name":"Блок"}})");
    // The title joins the metric, the exercise, the gym and the machine. The volume goal below has
    // none of the last three, so its title is the metric alone.
    EXPECT_EQ(reps.title, "Повторы · Тяга · Север · Блок");
    EXPECT_EQ(reps.fields, (QList<std::pair<QString, QString>>{{"Цель", "15 повт"},
                                                               {"Условие", "12,5"},
                                                               {"Начало", "01.03.2026"},
                                                               {"Срок", "31.05.2026"}}));
    const SyncPreview volume = syncPreview(
        goalKey,
        R"({"version":1,"id":"0123456789abcdef0123456789abcdef","metric":"volume","target":2500.5,"minimum":0,"start":"2026-03-01","due":"2026-03-01"})");
    EXPECT_EQ(volume.title, "Тоннаж");
    EXPECT_EQ(volume.fields.first(), (std::pair<QString, QString>{"Цель", "2500,5 кг"}));
    // A minimum of zero is a real value and keeps its line; it is not treated as missing.
    EXPECT_EQ(volume.fields.at(1), (std::pair<QString, QString>{"Условие", "0"}));

    // Bare numbers get their unit from the key's family: a reading place is a fraction, so 0.25 is
    // 25%, while a video position is in seconds.
    EXPECT_EQ(syncPreview("place:a", "0.25").title, "25%");
    EXPECT_EQ(syncPreview("video:a", "90").title, "90 с");
    EXPECT_EQ(syncPreview("veltram.nutrition.useDiary.v1", "1").title, "С учётом дневника");
    EXPECT_EQ(syncPreview("veltram.athlete.goal.v1", "strength").title, "Развитие силы");
    // An id that matches no known program gets a general title instead of an error, unlike the
    // malformed values in the next test.
    EXPECT_EQ(syncPreview("veltram.training.pinned.v1", "unknown-id").title,
              "Программа из каталога");
    EXPECT_EQ(syncPreview("note:1", R"({"key":"1","id":"a","at":0.5,"block":0})").title,
              "Отметка места");
}

// Both sides differ from the base and from each other, so the merge must describe a conflict,
// which means previewing the device's text. The error leaves the constructor, so the caller gets
// no merge at all rather than one with a blank description.
TEST(SyncPreviewTest, ARecordNoPreviewCanReadFailsTheMerge) {
    const QString key = "workout:" + QString(64, u'a');
    const SyncBase base{{key, syncFingerprint("{}")}};
    // Each text is valid JSON with one value the preview cannot use: an unknown readiness word, an
    // object in place of the exercise list, and a number in place of the set list.
    const char* unreadable[] = {
        R"({"readiness":"sleepy"})",
        R"({"exercises":{}})",
        R"({"exercises":[{"sets":3}]})",
    };
    for (const char* text : unreadable) {
        SCOPED_TRACE(text);
        EXPECT_THROW(SyncMerge(base, {{key, text}}, {{key, R"({"title":"x"})"}}), FormatError);
    }
    // Called without a merge, the preview itself rejects values outside its family's format, such
    // as a word where a reading place needs a number or a dose unit it does not know.
    EXPECT_THROW(syncPreview("veltram.lab_check.v1.a.b", "maybe"), FormatError);
    EXPECT_THROW(syncPreview("place:a", "half"), FormatError);
    EXPECT_THROW(syncPreview("sport:0123456789abcdef0123456789abcdef", R"({"version":1,"id":"x"})"),
                 FormatError);
    EXPECT_THROW(syncPreview("plan:1", R"({"unit":"litre","dose":1})"), FormatError);
}

} // namespace
} // namespace veltram::test

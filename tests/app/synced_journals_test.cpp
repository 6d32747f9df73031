#include "sync/sync_journal.h"
#include "tests/support/application_tools.h"
#include "tests/support/testing.h"

namespace veltram::test {
namespace {

// What travels is what the features add: a journal whose registration is lost, renamed or moved
// changes this list, and so the record map every device writes.
TEST(SyncedJournals, EveryJournalThatTravelsJoinsFromItsFeatureInItsPlace) {
    clearSyncJournals();
    {
        const ScopedApplicationTools tools;
        struct Expected {
            const char* family;
            bool athlete;
        };
        const Expected expected[] = {{"veltram.energy.v1", false},
                                     {"workout", false},
                                     {"measure", false},
                                     {"plan", false},
                                     {"sport", true},
                                     {"task", true},
                                     {"recovery", true}};
        const QList<std::shared_ptr<SyncJournal>> journals = syncJournals();
        ASSERT_EQ(journals.size(), std::ssize(expected));
        for (qsizetype index = 0; index < journals.size(); ++index) {
            EXPECT_EQ(journals.at(index)->family(), expected[index].family);
            EXPECT_EQ(journals.at(index)->athlete(), expected[index].athlete)
                << expected[index].family;
        }

        // Each record key belongs to exactly one journal; a setting of the profile to none.
        const QString digest(64, u'0');
        const std::pair<QString, const char*> keys[] = {
            {"veltram.energy.v1.profile", "veltram.energy.v1"},
            {"veltram.energy.v1.day.2026-03-14", "veltram.energy.v1"},
            {"workout:" + digest, "workout"},
            {"measure:" + digest, "measure"},
            {"plan:9007199254740991", "plan"},
            {"sport:0123456789abcdef0123456789abcdef", "sport"},
            {"task:a1", "task"},
            {"recovery:2026-03-14", "recovery"},
            {"plan:9007199254740992", nullptr},
            {"workout:" + QString(64, u'A'), nullptr},
            {"veltram.energy.v1.aside.profile", nullptr},
            {"veltram.athlete.goal.v1", nullptr},
            {"athlete:v1", nullptr}};
        for (const auto& [key, family] : keys) {
            QStringList owners;
            for (const auto& journal : journals) {
                if (journal->owns(key))
                    owners.append(journal->family());
            }
            EXPECT_EQ(owners, family ? QStringList{family} : QStringList()) << key;
        }

        // The settings of the encrypted store that travel, each named by exactly one setting;
        // program progress and the pin are written under the lock their store takes.
        const QList<std::shared_ptr<SyncSetting>> settings = syncSettings();
        EXPECT_EQ(settings.size(), 3);
        const QString settingNames[] = {"veltram.athlete.goal.v1", "veltram.training.pinned.v1",
                                        "veltram.training.plan.v1." + digest,
                                        "veltram.nutrition.useDiary.v1",
                                        "veltram.lab_check.v1.s1.c1"};
        for (const QString& name : settingNames) {
            EXPECT_EQ(std::ranges::count_if(
                          settings, [&](const auto& setting) { return setting->names(name); }),
                      1)
                << name;
        }
        // The reading state kept under the reader's hash, each record family by one state.
        const QList<std::shared_ptr<SyncReaderState>> states = syncReaderStates();
        EXPECT_EQ(states.size(), 4);
        const QString hash(64, u'9');
        const QString storageKeys[] = {
            "veltram.reading.v1." + hash, "veltram.video.v2." + hash + '.' + digest,
            "veltram.news.marks.v1." + hash, "veltram.news.spot.v1." + hash + ".n1"};
        for (const QString& key : storageKeys) {
            EXPECT_EQ(std::ranges::count_if(
                          states, [&](const auto& state) { return state->stores(hash, key); }),
                      1)
                << key;
        }
        for (const char* key : {"history", "bookmark:a", "place:a", "note:1", "video:a", "cue:a:1",
                                "read:a", "favorite:a", "spot:a"}) {
            EXPECT_EQ(
                std::ranges::count_if(states, [&](const auto& state) { return state->packs(key); }),
                1)
                << key;
        }
        EXPECT_FALSE(syncReaderStateFor("shelf:a"));
        for (const QString& name :
             {QString("veltram.training.pinned.v1"), QString("veltram.training.days.v1.p1")}) {
            EXPECT_EQ(syncSettingFor("veltram.athlete.goal.v1")->lock(name), "training-progress")
                << name;
        }
    }
    clearSyncJournals();
}

} // namespace
} // namespace veltram::test

#include "navigation/navigation_options.h"

#include "platform/encrypted_store/encrypted_store.h"
#include "tests/support/fake_secure_store.h"
#include "tests/support/scoped_record_scope.h"
#include "tests/support/testing.h"

#include <QTemporaryDir>

namespace veltram::test {
namespace {

using enum AppSection;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;
using Sections = NavigationOptions::Sections;

constexpr auto ownerKey = "veltram.navigation.v1";

class NavigationOptionsTest : public testing::Test {
protected:
    ScopedFakeSecureStore store;
    ScopedRecordScope scope;
};

TEST_F(NavigationOptionsTest, RefusesNoSectionsAndRepeatedOnes) {
    for (const Sections& sections : {Sections{}, Sections{news, shops, news}}) {
        EXPECT_EQ(failureOf<FormatError>([&] { return NavigationOptions(sections); }),
                  "Проверьте разделы");
    }
}

TEST_F(NavigationOptionsTest, NoRecordIsTheDefault) {
    const NavigationOptions options = await(NavigationOptions::load());

    EXPECT_THAT(options.sections(),
                ElementsAre(news, library, calculators, useful, shops, profile));
    EXPECT_TRUE(options.standard());
    EXPECT_THAT(options.other(), IsEmpty());
}

TEST_F(NavigationOptionsTest, LoadsTheStoredOrder) {
    store->records[ownerKey] = R"(["profile","news"])";

    const NavigationOptions options = await(NavigationOptions::load());

    EXPECT_THAT(options.sections(), ElementsAre(profile, news));
    EXPECT_FALSE(options.standard());
    EXPECT_THAT(options.other(), ElementsAre(library, calculators, useful, shops));
}

TEST_F(NavigationOptionsTest, BadContentLoadsAsTheDefaultAndStaysStored) {
    for (const QString text :
         {"", "[\"news\"", "[]", R"(["news","news"])", R"({"first":"news"})", R"("news")",
          R"(["news","gym"])", R"(["News"])", R"(["news",1])", R"([["news"]])",
          R"(["shops","news","library","calculators","useful","profile","news"])"}) {
        store->records[ownerKey] = text;

        EXPECT_TRUE(await(NavigationOptions::load()).standard()) << text;
        EXPECT_THAT(store->records, ElementsAre(Pair(ownerKey, text)));
    }
}

TEST_F(NavigationOptionsTest, OnlyTheDefaultOrderIsStoredAsNoRecord) {
    await(NavigationOptions({library, news, calculators, useful, shops, profile}).save());
    EXPECT_EQ(store->records[ownerKey],
              R"(["library","news","calculators","useful","shops","profile"])");

    await(NavigationOptions({news, library, calculators, useful, shops}).save());
    EXPECT_EQ(store->records[ownerKey], R"(["news","library","calculators","useful","shops"])");

    await(NavigationOptions({news, library, calculators, useful, shops, profile}).save());
    EXPECT_THAT(store->records, IsEmpty());
}

TEST_F(NavigationOptionsTest, EverySaveIsAnnouncedOnceStoredAndIsNoPersonalWrite) {
    const int writes = personalWrites().value();
    std::vector<size_t> recordsSeen;
    const QObject screen;
    NavigationOptions::revision().addListener(
        &screen, [&] { recordsSeen.push_back(store->records.size()); });

    await(NavigationOptions({shops}).save());
    await(NavigationOptions().save());

    EXPECT_THAT(recordsSeen, ElementsAre(1, 0));
    EXPECT_EQ(personalWrites().value(), writes);
}

TEST_F(NavigationOptionsTest, FailuresOfTheStoreReachTheCallerAndAnnounceNothing) {
    const int revision = NavigationOptions::revision().value();
    store->failReads = store->failWrites = store->failRemovals = true;

    EXPECT_THROW(await(NavigationOptions::load()), PlatformError);
    EXPECT_THROW(await(NavigationOptions({shops}).save()), PlatformError);
    EXPECT_THROW(await(NavigationOptions().save()), PlatformError);
    EXPECT_EQ(NavigationOptions::revision().value(), revision);
}

TEST_F(NavigationOptionsTest, ASaveGoesToTheScopeItWasMadeIn) {
    setActiveRecordScope("guest");
    const Task<> saving = NavigationOptions({shops}).save();
    setActiveRecordScope("");
    await(saving);

    EXPECT_THAT(store->records,
                ElementsAre(Pair("veltram.profile.guest.veltram.navigation.v1", R"(["shops"])")));
    EXPECT_TRUE(await(NavigationOptions::load()).standard());
}

TEST(NavigationOptionsOnDiskTest, EachScopesChoiceSurvivesARestart) {
    const QTemporaryDir folder;
    const auto startApplication = [&] {
        return platform::ScopedService<platform::SecureStore>(
            std::make_shared<platform::EncryptedStore>(folder.path()));
    };
    const std::map<QString, Sections> choices{
        {"", {profile, news}}, {"guest", {shops}}, {QString(64, 'a'), {useful, library, news}}};
    {
        const auto firstRun = startApplication();
        for (const auto& [scope, sections] : choices) {
            const ScopedRecordScope active(scope);
            await(NavigationOptions(sections).save());
        }
    }

    const auto secondRun = startApplication();
    for (const auto& [scope, sections] : choices) {
        const ScopedRecordScope active(scope);
        EXPECT_EQ(await(NavigationOptions::load()).sections(), sections) << scope;
    }
}

} // namespace
} // namespace veltram::test

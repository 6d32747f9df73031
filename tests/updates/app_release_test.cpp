#include "updates/app_release.h"

#include "backend/api_exception.h"
#include "tests/support/await.h"
#include "tests/support/test_service.h"
#include "tests/support/testing.h"
#include "tests/updates/release_fixture.h"

namespace veltram::test {
namespace {

using testing::ElementsAre;

struct MemberCase {
    const char* key;
    const char* value; // JSON text; null removes the key
    bool accepted;
};

class ReleaseMember : public testing::TestWithParam<MemberCase> {};

TEST_P(ReleaseMember, FollowsItsRule) {
    const MemberCase& c = GetParam();
    Json json = validRelease();
    if (c.value)
        json[c.key] = Json::parse(c.value);
    else
        json.erase(c.key);
    if (c.accepted) {
        EXPECT_NO_THROW(AppRelease::fromJson(json)) << c.key << ' ' << (c.value ? c.value : "");
    } else {
        try {
            AppRelease::fromJson(json);
            ADD_FAILURE() << c.key << ' ' << (c.value ? c.value : "") << " was accepted";
        } catch (const FormatError& failure) {
            EXPECT_EQ(failure.message(), "Некорректные данные обновления");
        }
    }
}

std::string longText(std::size_t length) {
    return '"' + std::string(length, 'a') + '"';
}
const std::string notes2000 = longText(2000);
const std::string notes2001 = longText(2001);
const std::string upperDigest = '"' + std::string(64, 'A') + '"';
const std::string shortDigest = '"' + std::string(63, 'a') + '"';
const std::string digestWithBreak = '"' + std::string(64, 'a') + "\\n\"";

INSTANTIATE_TEST_SUITE_P(
    Table, ReleaseMember,
    testing::Values(
        MemberCase{"buildNumber", "0", false}, MemberCase{"buildNumber", "1", true},
        MemberCase{"buildNumber", "2000000000", true},
        MemberCase{"buildNumber", "2000000001", false}, MemberCase{"buildNumber", "39.0", false},
        MemberCase{"buildNumber", "4e1", false}, MemberCase{"buildNumber", "-5", false},
        MemberCase{"buildNumber", "18446744073709551615", false},
        MemberCase{"buildNumber", "\"40\"", false}, MemberCase{"buildNumber", nullptr, false},
        MemberCase{"size", "83886080", true}, MemberCase{"size", "83886081", false},
        MemberCase{"size", "0", false}, MemberCase{"notes", notes2000.c_str(), true},
        MemberCase{"notes", notes2001.c_str(), false}, MemberCase{"notes", "\"\"", true},
        MemberCase{"notes", nullptr, false},
        MemberCase{"id", "\"0F8E2C1A-9B3D-4E5F-8A7B-6C5D4E3F2A1B\"", false},
        MemberCase{"id", "\"0f8e2c1a9b3d4e5f8a7b6c5d4e3f2a1b\"", false},
        MemberCase{"sha256", digestWithBreak.c_str(), false},
        MemberCase{"sha256", upperDigest.c_str(), false},
        MemberCase{"sha256", shortDigest.c_str(), false}, MemberCase{"version", "\"1.2\"", false},
        MemberCase{"version", "\"1.2.12345\"", false}, MemberCase{"version", "\"1234.0.9\"", true},
        MemberCase{"version", "\"1.2.3\\n\"", false}, MemberCase{"platform", "\"android\"", false},
        MemberCase{"format", nullptr, true}, MemberCase{"format", "42", true}));

TEST(AppRelease, ReadsEveryMember) {
    const AppRelease release = AppRelease::fromJson(validRelease(41));
    EXPECT_EQ(release.id(), "0f8e2c1a-9b3d-4e5f-8a7b-6c5d4e3f2a1b");
    EXPECT_EQ(release.platform(), "windows");
    EXPECT_EQ(release.version(), "1.2.0");
    EXPECT_EQ(release.buildNumber(), 41);
    EXPECT_EQ(release.size(), 1048576);
    EXPECT_EQ(release.notes(), "Новый экран");
    EXPECT_TRUE(release.isMsi());
    Json zip = validRelease();
    zip.erase("format");
    EXPECT_FALSE(AppRelease::fromJson(zip).isMsi());
    zip["format"] = "zip";
    EXPECT_FALSE(AppRelease::fromJson(zip).isMsi());
    EXPECT_THROW(AppRelease::fromJson(Json::array()), FormatError);
}

struct NotesCase {
    const char* notes;
    std::vector<QString> items;
};

class ReleaseNotes : public testing::TestWithParam<NotesCase> {};

TEST_P(ReleaseNotes, CutsIntoItems) {
    Json json = validRelease();
    json["notes"] = GetParam().notes;
    const QStringList items = AppRelease::fromJson(json).noteItems();
    EXPECT_EQ(std::vector<QString>(items.begin(), items.end()), GetParam().items);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReleaseNotes,
    testing::Values(NotesCase{"", {}},
                    NotesCase{"Быстрее запуск. Новый календарь; • тёмная тема",
                              {"Быстрее запуск.", "Новый календарь", "тёмная тема"}},
                    NotesCase{"1) Первый пункт\n2) Второй пункт", {"Первый пункт", "Второй пункт"}},
                    NotesCase{"Версия 1.2.0 лучше. и быстрее. 3 новых экрана",
                              {"Версия 1.2.0 лучше. и быстрее. 3 новых экрана"}},
                    NotesCase{"\r\n- Один;;— Два\n\n12. Три", {"Один", "Два", "Три"}},
                    NotesCase{"Fixed it! Now faster? Yes", {"Fixed it!", "Now faster?", "Yes"}}));

TEST(AppRelease, BuildsTheDownloadAddressOnTheOrigin) {
    const AppRelease release = AppRelease::fromJson(validRelease());
    EXPECT_EQ(release.downloadUri(QUrl("https://api.example.org:8443")).toString(),
              "https://api.example.org:8443/v1/updates/windows/"
              "0f8e2c1a-9b3d-4e5f-8a7b-6c5d4e3f2a1b/file");
    for (const char* origin :
         {"http://api.example.org", "https://user@api.example.org", "https://api.example.org?a=1",
          "https://api.example.org#x", "https://"}) {
        try {
            release.downloadUri(QUrl(origin));
            ADD_FAILURE() << origin;
        } catch (const FormatError& failure) {
            EXPECT_EQ(failure.message(), "Некорректный адрес сервера");
        }
    }
}

TEST(InstalledVersion, ReadsTheBuildNumberOfTheVersion) {
    const InstalledVersion version = buildVersion();
    EXPECT_EQ(version.version, "1.1.6");
    EXPECT_EQ(version.buildNumber, 39);
    EXPECT_EQ(installedVersion("2.0.1+1200").buildNumber, 1200);
    EXPECT_THROW(installedVersion("2.0.1"), FormatError);
    EXPECT_THROW(installedVersion("2.0.1+3a"), FormatError);
    EXPECT_THROW(installedVersion("2.0.1+"), FormatError);
}

class FetchUpdate : public testing::Test {
protected:
    QString outcome() {
        try {
            return encodeJson(await(fetchUpdate(QUrl(service.origin() + "/v1/updates/windows"))));
        } catch (const ApiException& failure) {
            return failure.error();
        }
    }

    TestService service;
};

TEST_F(FetchUpdate, AsksWithoutSessionAndGivesTheAnswer) {
    service.answer("/v1/updates/windows", Json::parse(R"({"release":null,"extra":1})"));
    EXPECT_EQ(outcome(), R"({"release":null,"extra":1})");
    ASSERT_EQ(service.calls.size(), 1u);
    EXPECT_EQ(service.calls[0].method, "GET");
    EXPECT_EQ(service.calls[0].header("accept"), "application/json");
    EXPECT_EQ(service.calls[0].header("authorization"), "");
}

TEST_F(FetchUpdate, RefusesAnswersWithoutTheRelease) {
    const QByteArray path = "/v1/updates/windows";
    service.answer(path, Json::parse(R"({"latest":null})"));
    EXPECT_EQ(outcome(), "Сервер не вернул сведения о версии. Попробуйте позже");
    service.answer(path, Json::parse(R"({"release":null})"), 201);
    EXPECT_EQ(outcome(), "Сервер не вернул сведения о версии. Попробуйте позже");
    service.handle(path, [](const ServiceCall& call) {
        call.respond(200, "application/json",
                     R"({"release":")" + QByteArray(16'385 - 14, 'x') + R"("})");
    });
    EXPECT_EQ(outcome(), "Ответ сервера слишком большой");
    service.handle(path, [](const ServiceCall& call) {
        call.respond(302, "", "", {"Location: https://elsewhere.example/"});
    });
    EXPECT_EQ(outcome(), "Сервер изменил адрес запроса. Попробуйте позже");
}

} // namespace
} // namespace veltram::test

#include "engine/channels/messenger_pair.h"
#include "platform/channels/secure_store_channel.h"
#include "platform/channels/share_channel.h"
#include "platform/channels/url_opener_channel.h"
#include "tests/support/fake_secure_store.h"
#include "tests/support/fake_share.h"
#include "tests/support/fake_url_opener.h"
#include "tests/support/testing.h"

namespace veltram::platform {
namespace {

using test::await;
using test::failureOf;
using testing::ElementsAre;
using testing::Pair;

TEST(SecureStoreChannel, CarriesRecordsAndFailures) {
    test::FakeSecureStore served;
    const engine::MessengerPair ends;
    serveSecureStore(*ends.host, served);
    ChannelSecureStore store(*ends.app);

    served.records = {{"a.empty", ""}, {"a.old", "1"}, {"a.рост", "?"}, {"b", "2"}};
    served.damaged = {"a.рост"};
    await(store.write("a.вес", "80,5"));
    await(store.remove("a.old"));
    EXPECT_EQ(await(store.read("a.empty")), "");
    EXPECT_EQ(await(store.read("a.old")), std::nullopt);
    const SecureStore::Listing listing = await(store.list("a."));
    EXPECT_THAT(listing.records, ElementsAre(Pair("a.empty", ""), Pair("a.вес", "80,5")));
    EXPECT_THAT(listing.damaged, ElementsAre("a.рост"));
    await(store.rename("a.рост", "c.рост"));
    EXPECT_EQ(served.records.at("c.рост"), "?");
    EXPECT_THAT(served.damaged, ElementsAre("c.рост"));

    served.failWrites = true;
    EXPECT_EQ(failureOf<PlatformError>(store.write("b", "3")), "Хранилище недоступно");
}

TEST(SecureStoreChannel, ListsEveryTextAsItIsAndRefusesAMalformedListing) {
    test::FakeSecureStore served;
    const engine::MessengerPair ends;
    serveSecureStore(*ends.host, served);
    ChannelSecureStore store(*ends.app);
    // A leading byte order mark, a character beyond the first plane, a NUL and a long value.
    const QString mark = QString(QChar(0xFEFF)) + "метка";
    const QString beyond = QString::fromUtf8("\xF0\x9F\x8F\x8B");
    const QString nul = QString("a") + QChar(0) + "b";
    const QString longText(70'000, QChar(u'ж'));
    served.records = {{"k." + beyond, mark},
                      {"k.nul", nul},
                      {"k.long", longText},
                      {"k.", ""},
                      {"k." + mark, "?"}};
    served.damaged = {"k." + mark};
    const SecureStore::Listing listing = await(store.list("k."));
    EXPECT_THAT(listing.records, ElementsAre(Pair("k.", ""), Pair("k.long", longText),
                                             Pair("k.nul", nul), Pair("k." + beyond, mark)));
    EXPECT_THAT(listing.damaged, ElementsAre("k." + mark));

    // What the other end sends is checked: cut short, longer than said, or not UTF-8.
    for (const QByteArray& answer :
         {QByteArray::fromHex("01000000"), QByteArray::fromHex("000000000000000000"),
          QByteArray::fromHex("01000000"
                              "01000000"
                              "ff"
                              "00000000"
                              "00000000")}) {
        const engine::MessengerPair raw;
        engine::MethodChannel(*raw.host, "veltram/secure_storage")
            .setMethodCallHandler(
                [answer](const engine::MethodCall&) -> engine::Value { return answer; });
        ChannelSecureStore broken(*raw.app);
        EXPECT_THROW(await(broken.list("k.")), FormatError) << answer.toHex().constData();
    }
}

TEST(ShareChannel, CarriesTheWholeRequestAndEveryOutcome) {
    test::FakeShare served;
    const engine::MessengerPair ends;
    serveShare(*ends.host, served);
    ChannelShare facility(*ends.app);

    const ShareRequest full{"Текст", "Тема", {{"a.png", {"\x89\0P", 3}}}, QRect(-5, 6, 70, 80)};
    const ShareRequest plain{.text = "Текст"};
    EXPECT_EQ(await(facility.share(full)), ShareResult::success);
    served.result = ShareResult::dismissed;
    EXPECT_EQ(await(facility.share(plain)), ShareResult::dismissed);
    EXPECT_THAT(served.requests, ElementsAre(full, plain));

    served.fails = true;
    EXPECT_THROW(await(facility.share(plain)), PlatformError);
}

TEST(UrlOpenerChannel, KeepsTheAddressAndTellsARefusalFromAFailure) {
    test::FakeUrlOpener served;
    const engine::MessengerPair ends;
    serveUrlOpener(*ends.host, served);
    ChannelUrlOpener opener(*ends.app);

    const QUrl url("https://example.org/жим%2Fлёжа?q=a%26b%2520#1");
    EXPECT_TRUE(await(opener.open(url)));
    EXPECT_THAT(served.requests, ElementsAre(url));
    served.opens = false;
    EXPECT_FALSE(await(opener.open(url)));
    served.fails = true;
    EXPECT_THROW(await(opener.open(url)), PlatformError);
}

} // namespace
} // namespace veltram::platform

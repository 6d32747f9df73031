/*
 * Checks which addresses are handed to the browser and what the user sees when one is not.
 * `open()` runs a request to its end and returns the snack bar's text, while a fake opener records
 * the requests and can be told to refuse or fail. Tests that expect several messages in a row
 * clear the bar in between.
 */
#include "widgets/open_external.h"

#include "engine/ui/snack_bar.h"
#include "tests/support/fake_url_opener.h"
#include "tests/support/window_fixture.h"

namespace veltram::test {
namespace {

class OpenExternalTest : public WindowFixture {
protected:
    void SetUp() override { openPage(keyed("home")); }

    QString open(const QString& address) {
        const Task<> opened = openExternal(visible("home"), address);
        await(opened);
        settle();
        return snackBar();
    }

    // Without this, the message left by one address could pass for the message of the next.
    void dismiss() {
        engine::SnackBarMessenger::of(visible("home"))->clearSnackBars();
        settle();
    }

    ScopedFakeUrlOpener opener;
};

TEST_F(OpenExternalTest, SecureAddressesGoToTheBrowser) {
    for (const char* address : {"https://example.org/shop?a=1", "HTTPS://Example.org/"}) {
        EXPECT_EQ(open(address), "") << address;
        // `back()` on an empty list is undefined, so the test stops here if nothing was requested.
        ASSERT_FALSE(opener->requests.empty());
        // `QUrl` lowers the case of the host, so both spellings give the same name.
        EXPECT_EQ(opener->requests.back().host(), "example.org");
    }
}

TEST_F(OpenExternalTest, AnyOtherAddressOpensNothing) {
    // Covers plain http, a missing host, a user name with password, other schemes, no address and
    // an unclosed IPv6 bracket.
    for (const char* address :
         {"http://example.org", "https://", "https://user:pw@example.org", "mailto:a@example.org",
          "tel:+7000", "veltram://news", "", "https://[::1"}) {
        EXPECT_EQ(open(address), "Не удалось открыть ссылку") << address;
        dismiss();
    }
    EXPECT_TRUE(opener->requests.empty());
}

TEST_F(OpenExternalTest, ABrowserThatDoesNotOpenIsReported) {
    opener->opens = false;
    EXPECT_EQ(open("https://example.org"), "Не удалось открыть ссылку");
    dismiss();
    opener->opens = true;
    // `opens` is true again, so this second message can come only from `fails`.
    opener->fails = true;
    EXPECT_EQ(open("https://example.org"), "Не удалось открыть ссылку");
}

TEST_F(OpenExternalTest, AClosedViewShowsNothing) {
    // The browser has to refuse here: a successful opening shows no message anyway, and the test
    // would then pass without proving anything about the deleted view.
    opener->opens = false;
    auto* view = new QWidget(visible("home"));
    const Task<> opened = openExternal(view, "https://example.org");
    delete view;
    await(opened);
    settle();
    EXPECT_EQ(snackBar(), "");
}

} // namespace
} // namespace veltram::test

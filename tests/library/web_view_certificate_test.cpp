// The embedded browser checking the certificates of a loopback HTTPS server whose certificate no
// system trusts: only the one certificate named for the service's origin passes, and only there.

#include "tests/library/web_view_support.h"
#include "tests/support/await.h"
#include "tests/support/testing.h"
#include "tests/support/widgets.h"

#include <QFile>
#include <QLibrary>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QWidget>

// The browser engine frees one of its own objects with the wrong size.
extern "C" Q_DECL_EXPORT const char* __asan_default_options() {
    return "new_delete_type_mismatch=0";
}

namespace veltram::test {
namespace {

using namespace std::chrono_literals;

using Trust = bool (*)(const char*, const char*);

class WebViewCertificateTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // The page's second host reaches the same server, with the same certificate.
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS",
                "\"--host-resolver-rules=MAP outside.test 127.0.0.1\"");
    }

    void SetUp() override {
        service.handle("/page", [](const ServiceCall& call) {
            call.respond(200, "text/html; charset=utf-8",
                         "<!DOCTYPE html><html><head><title>service page</title></head>"
                         "<body></body></html>");
        });
        service.handle("/video.webm", serveTestVideo);
        await(pages.load());
        trust = reinterpret_cast<Trust>(
            QLibrary(WEB_VIEW_MODULE).resolve("veltramTrustServiceCertificate"));
        ASSERT_NE(trust, nullptr);
        page = pages.create();
        page->setCallbacks({
            .navigation = [](const QUrl&) { return true; },
            .handler = {},
            .loaded =
                [this](const QUrl& url, bool ok) {
                    loads.push_back({url, ok});
                },
            .title = {},
        });
        window.resize(480, 320);
        page->widget()->setParent(&window);
        page->widget()->resize(480, 320);
        window.show();
    }

    QString port() const { return QString::number(QUrl(service.origin()).port()); }

    /// Whether the main frame at `url` loads.
    bool opens(const QString& url) {
        loads.clear();
        page->load(QUrl(url));
        EXPECT_TRUE(waitUntil([&] { return !loads.empty(); }, 1min)) << url.toStdString();
        return !loads.empty() && loads.back().second;
    }

    /// Whether a video from `url` in a given document plays, as the player's own page plays it.
    bool plays(const QString& url) {
        loads.clear();
        page->setHtml("<!DOCTYPE html><html><body><video id='v' muted autoplay src='" + url
                      + "'></video></body></html>");
        EXPECT_TRUE(waitUntil([&] { return !loads.empty(); }, 1min));
        std::optional<QString> state;
        const auto ask = [&] {
            state.reset();
            page->runScript(
                "(function(){var v=document.getElementById('v');"
                "return v.error ? 'error' : v.currentTime > 0 ? 'playing' : 'wait';})()",
                [&](const QVariant& value) { state = value.toString(); });
            return waitUntil([&] { return state.has_value(); }, 10s) && *state != "wait";
        };
        const bool settled = waitUntil(ask, 30s);
        return settled && state == "playing";
    }

    TestService service;
    ModuleWebPages pages{true};
    Trust trust = nullptr;
    std::unique_ptr<platform::WebPage> page;
    std::vector<std::pair<QUrl, bool>> loads;
    QWidget window;
};

TEST_F(WebViewCertificateTest, OnlyTheNamedCertificatePassesAndOnlyAtTheServiceOrigin) {
    const QString origin = "https://127.0.0.1:" + port();
    const QByteArray pem = TEST_SERVICE_CERTIFICATE;

    // Nothing named, as in a release build.
    EXPECT_FALSE(opens(origin + "/page"));
    EXPECT_FALSE(plays(origin + "/video.webm"));

    // Another certificate named for the origin.
    QTemporaryDir folder;
    const QString other = folder.filePath("other.pem");
    {
        QFile file(other);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const QList<QSslCertificate> system = QSslConfiguration::systemCaCertificates();
        ASSERT_FALSE(system.isEmpty());
        file.write(system.front().toPem());
    }
    ASSERT_TRUE(trust(origin.toUtf8(), other.toUtf8()));
    EXPECT_FALSE(opens(origin + "/page"));
    EXPECT_FALSE(plays(origin + "/video.webm"));

    // The server's certificate, named for another port, an http origin or a file without one.
    ASSERT_TRUE(trust("https://127.0.0.1:1", pem));
    EXPECT_FALSE(opens(origin + "/page"));
    EXPECT_FALSE(trust(("http://127.0.0.1:" + port()).toUtf8(), pem));
    EXPECT_FALSE(trust(origin.toUtf8(), other.toUtf8() + ".missing"));
    EXPECT_FALSE(opens(origin + "/page"));

    // The server's certificate for its origin: another host serving it is still refused.
    ASSERT_TRUE(trust(origin.toUtf8(), pem));
    EXPECT_FALSE(opens("https://outside.test:" + port() + "/page"));
    EXPECT_FALSE(plays("https://outside.test:" + port() + "/video.webm"));
    EXPECT_TRUE(plays(origin + "/video.webm"));
    EXPECT_TRUE(opens(origin + "/page"));
    saveScreenshot("web_view_trusted_service_page", window);
}

} // namespace
} // namespace veltram::test

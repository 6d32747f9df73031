/*
 * Exercises the HTML page that plays an article's video: its content policy, its labelled
 * controls, its script and the escaping of the address. parse() reads the generated page as XML
 * into a Page, from which the tests pick elements by id. This also requires the page to be
 * well-formed and gives attribute values back unescaped. The arguments of articlePlayerDocument()
 * decide whether the video starts by itself, whether time is reported and which handler hears that
 * it was watched.
 */
#include "library/article_player_document.h"
#include "tests/support/testing.h"

#include <QXmlStreamReader>

#include <map>

namespace veltram::test {
namespace {

// The port has to reappear in the policy, and the ampersand has to be escaped in the source
// attribute.
const QUrl media("https://media.example.org:8443/files/videos/a.mp4?exp=1&sig=ab");
const QString handler = "watch" + QString(32, u'0');

/// The page read back: the attributes of each element by its id, the scripts and the meta policy.
struct Page {
    // Tests use at(), which throws when an id is missing and so fails the test instead of yielding
    // empty attributes.
    std::map<QString, QXmlStreamAttributes> byId;
    QString policy;
    QString source;
    QStringList scripts;
    QString language;
};

Page parse(const QString& html) {
    Page page;
    QXmlStreamReader reader(html);
    QString element;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            element = reader.name().toString();
            const QXmlStreamAttributes attributes = reader.attributes();
            if (attributes.hasAttribute("id"))
                page.byId[attributes.value("id").toString()] = attributes;
            if (element == u"meta" && attributes.value("http-equiv") == u"Content-Security-Policy")
                page.policy = attributes.value("content").toString();
            if (element == u"source")
                page.source = attributes.value("src").toString();
            if (element == u"html")
                page.language = attributes.value("lang").toString();
            // readElementText() moves the reader on to the closing tag, so this comes last, after
            // the attributes of the element have been used.
            if (element == u"script")
                page.scripts.append(reader.readElementText());
        }
    }
    // The loop also ends on a syntax error. Without this check a page cut short would look like
    // one that lacks elements.
    EXPECT_FALSE(reader.hasError()) << reader.errorString();
    return page;
}

TEST(ArticlePlayerDocument, LocksThePageToTheVideosOrigin) {
    const Page page = parse(articlePlayerDocument(media, true, true, handler));
    EXPECT_EQ(page.language, "ru");
    // The policy names the scheme, host and port of the video, without its path or signature. A
    // default port is not written, as the second address below shows.
    EXPECT_EQ(page.policy,
              "default-src 'none'; media-src https://media.example.org:8443; style-src "
              "'unsafe-inline'; script-src 'unsafe-inline'; base-uri 'none'; form-action 'none'");
    EXPECT_EQ(page.source, media.toString(QUrl::FullyEncoded));
    EXPECT_TRUE(page.byId.at("movie").hasAttribute("autoplay"));
    EXPECT_EQ(page.byId.at("movie").value("preload"), u"metadata");
    EXPECT_EQ(page.byId.at("hud").value("aria-label"), u"Управление видео");
    EXPECT_EQ(page.byId.at("toggle").value("title"), u"Воспроизвести");
    EXPECT_EQ(page.byId.at("sound").value("aria-label"), u"Выключить звук");
    EXPECT_EQ(page.byId.at("expand").value("title"), u"Во весь экран");
    EXPECT_EQ(page.byId.at("seek").value("step"), u"0.1");
    EXPECT_TRUE(page.byId.at("seek").hasAttribute("disabled"));
    EXPECT_EQ(page.byId.at("rate").value("aria-label"), u"Скорость воспроизведения");
    ASSERT_EQ(page.scripts.size(), 1);
    EXPECT_TRUE(page.scripts[0].contains("window.articleSeek="));
    // The handler name goes straight into a quoted string of the script, which is why its form is
    // checked strictly in the next test.
    EXPECT_TRUE(page.scripts[0].contains("call('" + handler + "',watchComplete)"));
    EXPECT_EQ(
        parse(articlePlayerDocument(QUrl("https://media.example.org/v.mp4"), false, false, {}))
            .policy,
        "default-src 'none'; media-src https://media.example.org; style-src 'unsafe-inline'; "
        "script-src 'unsafe-inline'; base-uri 'none'; form-action 'none'");
}

TEST(ArticlePlayerDocument, AddsTimeAndWatchReportsOnlyWhenAskedAndNamedRight) {
    const auto script = [](bool reportTime, std::optional<QString> name) {
        return parse(articlePlayerDocument(media, false, reportTime, name)).scripts.value(0);
    };
    // A valid handler name is not enough: watch reports also need time reports to be switched on.
    EXPECT_FALSE(script(false, handler).contains("articleSeek"));
    EXPECT_FALSE(script(false, handler).contains("watched"));
    // This shows that a script is there at all, since value(0) gives an empty string for a page
    // without one.
    EXPECT_TRUE(script(false, handler).contains("window.articleFullscreenChanged="));
    // The whole name must be "watch" and 32 lower-case hex digits. Capitals, 31 or 33 digits, or a
    // valid name with code behind it leave the watch report out, and the page is still built.
    for (const QString& wrong :
         {"watch" + QString(32, u'A'), "watch" + QString(31, u'0'), "watch" + QString(33, u'0'),
          handler + "');alert(1);//", QString()})
        EXPECT_FALSE(script(true, wrong).contains("watched")) << wrong;
    EXPECT_FALSE(script(true, std::nullopt).contains("watched"));
    EXPECT_FALSE(parse(articlePlayerDocument(media, false, true, {}))
                     .byId.at("movie")
                     .hasAttribute("autoplay"));
}

TEST(ArticlePlayerDocument, EscapesWhatItPutsIntoThePage) {
    // The address tries to close the attribute and open a script of its own. Quotes and angle
    // brackets are percent-encoded, and the ampersand becomes an entity, so the parsed source
    // equals the original address again.
    const QUrl tricky(R"(https://media.example.org/a.mp4?x="><script>alert(1)</script>&y='z')");
    const QString html = articlePlayerDocument(tricky, false, true, {});
    const Page page = parse(html);
    EXPECT_EQ(page.scripts.size(), 1);
    EXPECT_EQ(QUrl(page.source), tricky);
    // Counted in the raw text, so the result does not rest on how the XML reader splits the page.
    EXPECT_EQ(html.count("<script"), 1);
    EXPECT_TRUE(html.contains("a.mp4?x=%22%3E%3Cscript%3Ealert(1)%3C/script%3E&amp;y="));
}

} // namespace
} // namespace veltram::test

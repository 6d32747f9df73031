/*
 * Checks which texts NewsLink takes and which it refuses. Each accepted ending is tried behind the
 * app's own scheme and behind the service origin, and both must give the same origin link; the
 * refusals include many texts one step away from a valid link.
 */
#include "routes/news_link.h"

#include "backend/service_origin.h"
#include "tests/support/testing.h"

namespace veltram::test {
namespace {

const QString uuid = "0f8fad5b-d9cb-469f-a165-70867728950e";

TEST(NewsLink, ReadsBothFormsAndWritesTheOriginForm) {
    using enum NewsDestination;
    const struct {
        QString rest;
        NewsDestination destination;
        std::optional<QString> id;
    } cases[] = {
        {"workout", workout},
        {"energy", energy},
        {"measurements", measurements},
        {"nutrition", nutrition},
        {"labs", labs},
        {"library", library},
        {"programs", programs},
        {"news", news},
        {"news?id=" + uuid, news, uuid},
        {"library?id=" + uuid.toUpper(), library, uuid},
    };
    for (const auto& [rest, destination, id] : cases) {
        // Both prefixes lead to one written form. An upper-case id is accepted and comes out in
        // lower case, in id() as well as in url().
        for (const QString& prefix : {QString("veltram://go/"), serviceOrigin() + "/go/"}) {
            SCOPED_TRACE(prefix + rest);
            const auto link = NewsLink::parse(prefix + rest);
            ASSERT_TRUE(link);
            EXPECT_EQ(link->destination(), destination);
            EXPECT_EQ(link->id(), id);
            EXPECT_EQ(link->url(), serviceOrigin() + "/go/" + rest.toLower());
            // Building a link from the name and id must equal the parsed one.
            EXPECT_EQ(NewsLink::create(nameOf(destination), id), link);
        }
    }
}

TEST(NewsLink, RefusesEveryOtherText) {
    EXPECT_FALSE(NewsLink::parse(std::nullopt));
    const QString go = "veltram://go/";
    // Near misses show how strict the match is. "News" fails although an upper-case id passes, and
    // "labs" takes no id. An origin followed by more host text is not the origin. Replacing the
    // dashes with zeros keeps all 36 characters, so length and hex digits alone are not enough.
    for (const QString& text : QStringList{
             "",
             go,
             "VELTRAM://GO/news",
             " " + go + "news",
             serviceOrigin() + ".example.org/go/news",
             "https://example.org/go/news",
             go + "News",
             go + "news/",
             go + "shops",
             go + "news?from=mail",
             go + "news?id=",
             go + "labs?id=" + uuid,
             go + "news?id=" + uuid + "?id=" + uuid,
             go + "news?id=" + uuid + "\n",
             go + "news?id=" + uuid.chopped(1),
             go + "news?id=" + uuid.chopped(1) + "g",
             go + "news?id=" + QString(uuid).replace('-', '0'),
             go + "news" + QChar(0),
             go + "news?id=" + uuid + QString(128, '0'),
         })
        EXPECT_FALSE(NewsLink::parse(text)) << text;
}

} // namespace
} // namespace veltram::test

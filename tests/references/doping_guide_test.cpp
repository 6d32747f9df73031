/*
 * Pins the shape of the guide's topics: their order, the totals of sections, paragraphs, check
 * points and links, and the form of each link. The later tests reach into topics by position, so
 * the id list in the first test is what gives those indices their meaning. Moving a topic, or a
 * link within it, can mean changing them too.
 */
#include "references/doping_guide.h"

#include "tests/support/testing.h"

#include <QUrl>

namespace veltram::test {
namespace {

TEST(DopingGuide, HoldsItsTopicsWithTheirCounts) {
    const auto& topics = dopingGuideTopics();
    ASSERT_EQ(topics.size(), 7u);
    QStringList ids;
    std::size_t sections = 0;
    std::size_t paragraphs = 0;
    std::size_t checkPoints = 0;
    std::size_t links = 0;
    for (const DopingGuideTopic& topic : topics) {
        ids.push_back(topic.id);
        sections += topic.sections.size();
        links += topic.links.size();
        for (const DopingGuideSection& section : topic.sections) {
            paragraphs += section.paragraphs.size();
            checkPoints += section.checkPoints.size();
            // A section needs at least one paragraph or check point; a title alone is not enough.
            EXPECT_FALSE(section.paragraphs.empty() && section.checkPoints.empty());
        }
        for (const DopingGuideLink& link : topic.links) {
            const QUrl url(link.link);
            EXPECT_EQ(url.scheme(), "https") << link.label.toStdString();
            EXPECT_FALSE(url.host().isEmpty());
            EXPECT_TRUE(link.label.contains(" · ")) << link.label.toStdString();
        }
    }
    EXPECT_EQ(ids, QStringList({"rules", "medications", "tue", "testing", "results", "supplements",
                                "laboratory"}));
    // These are totals over the seven topics, so moving a section between topics leaves them
    // unchanged, while adding one does not.
    EXPECT_EQ(sections, 16u);
    EXPECT_EQ(paragraphs, 14u);
    EXPECT_EQ(checkPoints, 27u);
    EXPECT_EQ(links, 24u);
}

TEST(DopingGuide, TestingSectionsAreParagraphsOrCheckPoints) {
    // Index 3 is "testing" in the id list above.
    const DopingGuideTopic& testing = dopingGuideTopics()[3];
    ASSERT_EQ(testing.sections.size(), 3u);
    EXPECT_EQ(testing.sections[0].title, "Когда могут проверить");
    EXPECT_EQ(testing.sections[0].paragraphs.size(), 2u);
    EXPECT_TRUE(testing.sections[0].checkPoints.empty());
    EXPECT_EQ(testing.sections[1].title, "Получили уведомление");
    EXPECT_TRUE(testing.sections[1].paragraphs.empty());
    EXPECT_EQ(testing.sections[1].checkPoints.size(), 3u);
}

// The services repeat the first link of topic 0 and the first and third links of topic 1, so an
// address edited in one place only fails here.
TEST(DopingGuide, OfficialServicesAreTopicLinks) {
    const auto& topics = dopingGuideTopics();
    const auto& services = dopingOfficialServices();
    ASSERT_EQ(services.size(), 3u);
    EXPECT_EQ(services[0].label, "ВАДА · Запрещённый список");
    EXPECT_EQ(services[0].link, topics[0].links[0].link);
    EXPECT_EQ(services[1].label, topics[1].links[0].label);
    EXPECT_EQ(services[1].link, topics[1].links[0].link);
    EXPECT_EQ(services[2].label, "Global DRO · Лекарства в странах сервиса");
    EXPECT_EQ(services[2].link, topics[1].links[2].link);
    // The testing and the laboratory topics lead to one page of the agency.
    EXPECT_EQ(topics[3].links[1].label, "ITA · Тестирование и права спортсмена");
    EXPECT_EQ(topics[6].links[2].label, "ITA · Что происходит с пробой");
    EXPECT_EQ(topics[3].links[1].link, topics[6].links[2].link);
}

} // namespace
} // namespace veltram::test

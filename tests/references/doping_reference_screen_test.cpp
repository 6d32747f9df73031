/*
 * Drives the doping reference screen as a user would: typing, tapping widgets by object name and
 * reading the visible texts. The screen starts on the guide tab, so the catalogue tests tap the
 * catalogue's tab first; until then its widget is not found. Topics, substances and rules open as
 * routes on the navigator, and their pages are reached through topRoute(). Link taps end in a fake
 * opener that records the requested address.
 */
#include "references/doping_reference_screen.h"

#include "engine/ui/text.h"
#include "tests/support/fake_url_opener.h"
#include "tests/support/screens_test.h"

namespace veltram::test {
namespace {

using namespace engine;

class DopingReferenceTest : public FormFixture {
protected:
    void SetUp() override {
        openPage([](QWidget*) { return new DopingReferenceScreen; }, {1280, 900});
    }

    /// Clicks the visible text that reads so.
    void tapText(const QString& text) const {
        for (Text* candidate : window->findChildren<Text*>()) {
            // Hidden widgets are children of the window too, so visibility is checked as well as
            // the wording; the first match is clicked.
            if (candidate->isVisible() && candidate->text() == text) {
                if (auto* page = scrollAreaAbove(candidate))
                    page->ensureWidgetVisible(candidate);
                // Scrolling moves the target, so the layout has to settle before the click.
                settle();
                click(candidate);
                settle();
                return;
            }
        }
        ADD_FAILURE() << "no text " << text.toStdString();
    }

    QStringList substancesShown() const {
        QStringList names;
        // Needs the catalogue tab to be open, as the widget found is dereferenced. The prefix
        // "dopingSubstance:" is 16 characters long, so mid(16) leaves the Latin name, such as
        // "Epiandrosterone".
        for (const QWidget* card : visible("dopingCatalog")->findChildren<QWidget*>())
            if (card->isVisible() && card->objectName().startsWith("dopingSubstance:"))
                names.push_back(card->objectName().mid(16));
        return names;
    }

    QStringList topRouteTexts() const { return textsUnder(navigator().topRoute()); }

    ScopedFakeUrlOpener opener;
};

TEST_F(DopingReferenceTest, OpensOnTheMemoWithItsTopicsInGroupOrder) {
    const QStringList texts = textsUnder(visible("dopingGuide"));
    // Each search starts at the previous hit, so the texts must appear in this order and not
    // merely be present. After a miss `at` is -1, which Qt counts from the end of the list, so
    // later texts tend to fail as well and the first failure is the one to read.
    qsizetype at = 0;
    for (const char* text :
         {"Памятка спортсмена", "Лекарства, сдача проб и результаты", "До старта",
          "Проверка лекарств", "Разрешение на лечение (ТИ)", "Риски БАДов и спортпита",
          "Правила и запреты", "Тестирование и результаты", "Как проходит допинг-контроль",
          "Результат пробы и ваши права", "Лаборатория и биопаспорт", "Официальные сервисы",
          "ВАДА · Запрещённый список", "РУСАДА · Проверить лекарство",
          "Global DRO · Лекарства в странах сервиса"}) {
        at = texts.indexOf(text, at);
        EXPECT_GE(at, 0) << text;
    }
    EXPECT_EQ(visible("dopingCatalog"), nullptr);
    saveScreenshot("doping_guide", *window);
}

TEST_F(DopingReferenceTest, TopicCardsStandTwoPerRowOnlyWhenThereIsRoom) {
    // Cards with equal tops share a row, and a smaller top means a row higher up.
    const auto row = [this](const QString& key) { return rectIn(*window, visible(key)).top(); };
    EXPECT_EQ(row("guideTopic:medications"), row("guideTopic:tue"));
    EXPECT_LT(row("guideTopic:tue"), row("guideTopic:supplements"));
    EXPECT_EQ(row("guideTopic:supplements"), row("guideTopic:rules"));
    EXPECT_EQ(row("guideTopic:testing"), row("guideTopic:results"));
    EXPECT_LT(row("guideTopic:results"), row("guideTopic:laboratory"));
    EXPECT_EQ(visible("guideTopic:medications")->height(), visible("guideTopic:tue")->height());

    // At 600 the pair that shared a row is stacked, medications above tue.
    resize(600, 900);
    settle();
    EXPECT_LT(row("guideTopic:medications"), row("guideTopic:tue"));
}

TEST_F(DopingReferenceTest, ATopicPageShowsItsSectionsAndSources) {
    tap("guideTopic:testing");
    EXPECT_EQ(navigator().topRoute()->name(), "/antidoping/guide");
    QWidget* page = navigator().topRoute();
    const QStringList texts = textsUnder(page);
    EXPECT_TRUE(texts.contains("Как проходит допинг-контроль"));
    // Section keys are numbered from 0 within the topic. The counts are those the guide test
    // expects of the same topic: 2 paragraphs in the first section, 3 check points in the second.
    QWidget* when = findVisible(*page, "guideSection:0");
    ASSERT_TRUE(when);
    EXPECT_EQ(when->findChildren<QWidget*>("guideParagraph").size(), 2);
    EXPECT_TRUE(when->findChildren<QWidget*>("guideCheckPoint").isEmpty());
    QWidget* notified = findVisible(*page, "guideSection:1");
    EXPECT_TRUE(notified->findChildren<QWidget*>("guideParagraph").isEmpty());
    EXPECT_EQ(notified->findChildren<QWidget*>("guideCheckPoint").size(), 3);
    int sources = 0;
    for (const QWidget* child : page->findChildren<QWidget*>())
        sources += child->isVisible() && child->objectName().startsWith("guideLink:") ? 1 : 0;
    EXPECT_EQ(sources, 3);
    saveScreenshot("doping_guide_topic", *window);

    // A link's key is its full label after "guideLink:", so rewording the label changes the key.
    tap("guideLink:ITA · Тестирование и права спортсмена");
    ASSERT_EQ(opener->requests.size(), 1u);
    EXPECT_EQ(opener->requests[0].scheme(), "https");
}

TEST_F(DopingReferenceTest, SearchesTheCatalogueAndKeepsItAcrossTabs) {
    tapText("Каталог ААС");
    ASSERT_TRUE(visible("dopingCatalog"));
    EXPECT_EQ(substancesShown().size(), 68);
    EXPECT_TRUE(
        textsUnder(visible("dopingCatalog"))
            .contains("68 веществ · Раздел S1.1 ВАДА 2026\n49 наблюдений из 44 публикаций"));
    EXPECT_FALSE(visible("dopingSearchClear"));
    saveScreenshot("doping_catalog", *window);

    type("dopingSearch", "ДГТ");
    EXPECT_EQ(substancesShown(), QStringList({"Androstanolone"}));
    EXPECT_TRUE(textsUnder(visible("dopingCatalog")).contains("Найдено веществ: 1"));

    // A part of a study id matches nothing, which brings up the empty-result message.
    type("dopingSearch", "И3");
    EXPECT_TRUE(substancesShown().isEmpty());
    EXPECT_TRUE(textsUnder(visible("dopingCatalog"))
                    .contains("Ничего не найдено. Проверьте название или попробуйте синоним"));

    // Blanks list everything without a count of hits, yet the field is not empty, so the clear
    // button stays.
    type("dopingSearch", "   ");
    EXPECT_EQ(substancesShown().size(), 68);
    EXPECT_FALSE(visible("dopingFound"));
    EXPECT_TRUE(visible("dopingSearchClear"));
    EXPECT_TRUE(visible("dopingHowToRead"));

    // The 13 hits must still be there after leaving the catalogue and coming back, which means the
    // query outlives the tab switch.
    type("dopingSearch", "тестостерон");
    EXPECT_TRUE(textsUnder(visible("dopingCatalog")).contains("Найдено веществ: 13"));
    tapText("Памятка");
    EXPECT_FALSE(visible("dopingCatalog"));
    tapText("Каталог ААС");
    EXPECT_EQ(substancesShown().size(), 13);

    tap("dopingSearchClear");
    EXPECT_EQ(substancesShown().size(), 68);
    EXPECT_FALSE(visible("dopingSearchClear"));
}

TEST_F(DopingReferenceTest, ASubstanceFoundByItsStudyShowsThatStudyFirst) {
    tapText("Каталог ААС");
    // Latin "i33" stands for И33. The study that brought the substance up is placed above И27,
    // which otherwise comes first.
    type("dopingSearch", "i33");
    EXPECT_EQ(substancesShown(), QStringList({"Epiandrosterone"}));
    tap("dopingSubstance:Epiandrosterone");
    ASSERT_EQ(navigator().topRoute()->name(), "/antidoping/substance");
    QWidget* page = navigator().topRoute();
    EXPECT_LT(rectIn(*window, findVisible(*page, "dopingStudy:И33")).top(),
              rectIn(*window, findVisible(*page, "dopingStudy:И27")).top());
    const QStringList texts = textsUnder(findVisible(*page, "dopingStudy:И33"));
    EXPECT_TRUE(texts.contains("Одна публикация для И31, И32, И33"));
    EXPECT_TRUE(texts.contains("Пипер и соавт., 2017"));
    saveScreenshot("doping_substance", *window);

    navigator().pop();
    settle();
    // With the query emptied, the page opens with its studies in the usual order. The page pointer
    // is fetched again below because the earlier route was popped.
    type("dopingSearch", "");
    tap("dopingSubstance:Epiandrosterone");
    page = navigator().topRoute();
    EXPECT_LT(rectIn(*window, findVisible(*page, "dopingStudy:И27")).top(),
              rectIn(*window, findVisible(*page, "dopingStudy:И33")).top());
}

TEST_F(DopingReferenceTest, AStudyOfItsOwnPublicationNamesNoOther) {
    tapText("Каталог ААС");
    tap("dopingSubstance:Testosterone");
    const QStringList texts = textsUnder(findVisible(*navigator().topRoute(), "dopingStudy:И01"));
    // The texts are joined because contains() on a string list compares whole entries, while here
    // the phrase must not occur even as part of one.
    EXPECT_FALSE(texts.join('\n').contains("Одна публикация"));
    EXPECT_TRUE(texts.contains("Наблюдение И01"));
    EXPECT_TRUE(textsUnder(navigator().topRoute())
                    .contains("В крови деканоат из смеси — на 18-е сутки, ундеканоат — на 60-е "
                              "в последней пробе"));
}

TEST_F(DopingReferenceTest, OpensSourcesAndTellsWhenTheBrowserCannot) {
    tapText("Каталог ААС");
    tap("dopingSubstance:Testosterone");
    tap("dopingStudySource:И01");
    ASSERT_EQ(opener->requests.size(), 1u);
    EXPECT_EQ(opener->requests[0].host(), "pubmed.ncbi.nlm.nih.gov");
    EXPECT_TRUE(snackBar().isEmpty());

    // From here the opener reports failure, which the screen answers with a snack bar; the
    // successful tap above left it empty.
    opener->opens = false;
    tap("dopingRulesButton");
    EXPECT_EQ(navigator().topRoute()->name(), "/antidoping/rules");
    EXPECT_TRUE(textsUnder(navigator().topRoute()).contains("Правила и источники"));
    tap("dopingRuleSource:0");
    EXPECT_EQ(snackBar(), "Не удалось открыть ссылку");
    saveScreenshot("doping_rules", *window);
}

TEST_F(DopingReferenceTest, ANarrowWindowTakesTheSmallerTitle) {
    // Yields 0 when the title is not visible, so a missing title shows up as a wrong size.
    const auto titleSize = [this] {
        for (const Text* text : window->findChildren<Text*>())
            if (text->isVisible() && text->text() == "Допинг-контроль")
                return text->textStyle().size;
        return 0.0;
    };
    EXPECT_EQ(titleSize(), textTheme().titleLarge.size);
    // The widths 399 and 400 are the two sides of the limit: the larger title is back at exactly
    // 400.
    resize(399, 900);
    settle();
    EXPECT_EQ(titleSize(), textTheme().titleMedium.size);
    resize(400, 900);
    settle();
    EXPECT_EQ(titleSize(), textTheme().titleLarge.size);
}

TEST_F(DopingReferenceTest, LargeTextGivesTheTabsMoreRoom) {
    EXPECT_EQ(visible("dopingTabs")->height(), 52);
    {
        // A scale of 1.5 still keeps the height of 52, while 1.6 gives 88. The block ends the
        // first scale before the second begins.
        const ScopedTextScale larger(1.5);
        settle();
        EXPECT_EQ(visible("dopingTabs")->height(), 52);
    }
    const ScopedTextScale large(1.6);
    settle();
    EXPECT_EQ(visible("dopingTabs")->height(), 88);
}

} // namespace
} // namespace veltram::test

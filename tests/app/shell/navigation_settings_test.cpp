#include "engine/ui/tappable.h"
#include "navigation/navigation_settings.h"
#include "tests/app/shell/shell_fixture.h"
#include "tests/support/scoped_record_scope.h"
#include "widgets/page_layout.h"

namespace veltram::test {
namespace {

using namespace engine;

constexpr auto recordName = "veltram.navigation.v1";

class NavigationSettingsTest : public ShellFixture {
protected:
    /// Opens the settings from the profile of a narrow window.
    void openSettings() {
        openShell({}, {420, 720});
        if (QWidget* profile = visible("direct-profile"))
            click(profile);
        else
            choose(AppSection::profile);
        click(visible("navigationSettingsButton"));
        ASSERT_TRUE(visible("navigationSettings"));
    }

    /// The sections of the bar list, in order.
    QStringList barList() const {
        std::vector<std::pair<int, QString>> found;
        for (const QWidget* widget : window->findChildren<QWidget*>()) {
            if (widget->objectName().startsWith("up-") && widget->isVisible())
                found.emplace_back(widget->mapTo(window.get(), QPoint()).y(),
                                   widget->objectName().mid(3));
        }
        std::ranges::sort(found);
        QStringList names;
        for (const auto& entry : found)
            names << entry.second;
        return names;
    }

    bool enabled(const QString& key) const { return visible(key)->isEnabled(); }
};

TEST_F(NavigationSettingsTest, TheDefaultListAndItsLimits) {
    store->records[recordName] = "not json";
    openSettings();
    saveScreenshot("navigation_settings", *window);
    EXPECT_EQ(barList(),
              QStringList({"news", "library", "calculators", "useful", "shops", "profile"}));
    EXPECT_FALSE(visible("toggle-news")->toolTip().isEmpty());
    EXPECT_EQ(visible("toggle-news")->toolTip(), "Перенести «Новости» в «Ещё»");
    EXPECT_FALSE(enabled("up-news"));
    EXPECT_FALSE(enabled("down-profile"));
    EXPECT_TRUE(enabled("down-news"));
    EXPECT_FALSE(findText(*window, "В меню «Ещё»"));
}

TEST_F(NavigationSettingsTest, TheSaveButtonStandsUnderTheCentredListAtEveryWidth) {
    openSettings();
    const auto placed = [this](const QWidget* widget) {
        return QRect(widget->mapTo(window.get(), QPoint()), widget->size());
    };
    for (const int width : {1280, 360, 700, 1000}) {
        resize(width, 720);
        settle();
        const QWidget* card = visible("up-news");
        while (card && !qobject_cast<const SurfaceCard*>(card))
            card = card->parentWidget();
        ASSERT_TRUE(card) << width;
        const QRect list = placed(card);
        const QRect button = placed(visible("navigation-save"));
        EXPECT_EQ(button.left(), list.left()) << width;
        EXPECT_EQ(button.right(), list.right()) << width;
    }
}

TEST_F(NavigationSettingsTest, TheLastSectionStaysAndARemovedOneComesBackAtTheEnd) {
    store->records[recordName] = R"(["profile","news"])";
    openSettings();
    EXPECT_EQ(barList(), QStringList({"profile", "news"}));
    click(visible("toggle-news"));
    EXPECT_EQ(barList(), QStringList({"profile"}));
    EXPECT_FALSE(enabled("toggle-profile"));
    EXPECT_EQ(visible("toggle-news")->toolTip(), "Добавить «Новости» в нижнее меню");
    click(visible("toggle-library"));
    click(visible("toggle-news"));
    EXPECT_EQ(barList(), QStringList({"profile", "library", "news"}));
}

TEST_F(NavigationSettingsTest, TheKeyboardReordersAndTheBarFollowsTheSave) {
    openSettings();
    visible("down-news")->setFocus();
    press(Qt::Key_Return);
    press(Qt::Key_Return);
    EXPECT_EQ(barList(),
              QStringList({"library", "calculators", "news", "useful", "shops", "profile"}));
    EXPECT_EQ(focused(), "down-news") << "the keyboard stays with the moved section";
    visible("toggle-shops")->setFocus();
    press(Qt::Key_Space);
    EXPECT_EQ(focused(), "toggle-shops");
    saveScreenshot("navigation_settings_edited", *window);

    visible("navigation-save")->setFocus();
    press(Qt::Key_Return);
    settle();
    EXPECT_FALSE(visible("navigationSettings"));
    EXPECT_EQ(snackBar(), "Меню сохранено");
    EXPECT_EQ(store->records[recordName], R"(["library","calculators","news","useful","profile"])");
    QStringList entries;
    for (const char* key : {"direct-library", "direct-calculators", "direct-news", "direct-useful",
                            "direct-profile", "direct-more"}) {
        ASSERT_TRUE(visible(key)) << key;
        entries << key;
    }
    for (int index = 1; index < entries.size(); ++index)
        EXPECT_LT(visible(entries[index - 1])->x(), visible(entries[index])->x());
    EXPECT_TRUE(dynamic_cast<Tappable*>(visible("direct-profile"))->isSelected());
}

TEST_F(NavigationSettingsTest, ResettingAndSavingDeletesTheRecord) {
    store->records[recordName] = R"(["profile","news"])";
    openShell({}, {420, 720});
    click(visible("direct-profile"));
    click(visible("direct-more"));
    click(visible("more-settings"));
    ASSERT_TRUE(visible("navigationSettings"));
    click(visible("navigation-reset"));
    click(visible("navigation-save"));
    settle();
    EXPECT_FALSE(store->records.contains(recordName));
    EXPECT_EQ(snackBar(), "Меню сохранено");
    EXPECT_TRUE(visible("standardNavigation"));
}

TEST_F(NavigationSettingsTest, ASaveAfterAChangeOfScopeIsRefused) {
    openSettings();
    click(visible("toggle-news"));
    const ScopedRecordScope other("guest");
    click(visible("navigation-save"));
    settle();
    EXPECT_TRUE(visible("navigationSettings"));
    EXPECT_TRUE(findText(*window, "Профиль изменился. Откройте настройки заново"));
    EXPECT_TRUE(store->records.empty());
}

TEST_F(NavigationSettingsTest, FailuresAreShownAndTheWorkIsKept) {
    store->failReads = true;
    openSettings();
    EXPECT_TRUE(findText(*window, "Не удалось прочитать настройки меню"));
    EXPECT_FALSE(visible("navigation-save"));
    store->failReads = false;
    click(visible("navigation-retry"));
    settle();
    EXPECT_EQ(barList().size(), 6);

    click(visible("toggle-news"));
    store->failWrites = true;
    click(visible("navigation-save"));
    settle();
    EXPECT_TRUE(findText(*window, "Не удалось сохранить меню. Попробуйте ещё раз"));
    EXPECT_EQ(barList().size(), 5);
    EXPECT_TRUE(enabled("navigation-save"));
}

TEST_F(NavigationSettingsTest, ANarrowScreenPutsTheButtonsUnderTheBarRows) {
    openSettings();
    resize(280);
    click(visible("toggle-news"));
    saveScreenshot("navigation_settings_narrow", *window);
    const auto top = [&](const QWidget* widget) { return rectIn(*window, widget); };
    const QWidget& page = *visible("navigationSettings");
    EXPECT_GE(top(visible("up-library")).top(),
              top(findText(page, titleOf(AppSection::library))).bottom());
    // The rows of "Ещё" keep one line.
    EXPECT_LT(top(visible("toggle-news")).top(), top(findText(page, "Новости")).bottom());
}

} // namespace
} // namespace veltram::test

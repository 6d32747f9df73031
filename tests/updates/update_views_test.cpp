#include "updates/update_card.h"
#include "updates/update_details.h"

#include "engine/ui/text.h"
#include "tests/support/window_fixture.h"
#include "tests/updates/release_fixture.h"

namespace veltram::test {
namespace {

using namespace engine;

Json answerWith(const Json& release) {
    Json answer = Json::object();
    answer["release"] = release;
    return answer;
}

class UpdateViews : public WindowFixture {
protected:
    void openCard() {
        openPage([this](QWidget*) { return new UpdateCard(updates); }, {700, 700});
    }

    /// Starts a check and answers it with `answer`.
    void checkWith(const Json& answer) {
        spawn(updates.check(true));
        drainEvents();
        ASSERT_FALSE(fetches.empty());
        auto fetch = fetches.front();
        fetches.erase(fetches.begin());
        fetch.complete(answer);
        settle();
    }

    QString textOf(const QString& key) const {
        const auto* text = qobject_cast<const Text*>(visible(key));
        return text ? text->text() : "-";
    }

    std::vector<Completer<Json>> fetches;
    std::vector<QUrl> launched;
    std::vector<Completer<>> waits;
    AppUpdates updates{AppUpdates::Operations{
        .server = QUrl("https://updates.example.org"),
        .packageVersion =
            [] {
                return InstalledVersion{"1.1.6", 39};
            },
        .fetch =
            [this](QUrl) {
                fetches.emplace_back();
                return fetches.back().task();
            },
        .launch = [this](QUrl address) -> Task<bool> {
            launched.push_back(address);
            co_return true;
        },
        .delay =
            [this](std::chrono::milliseconds) {
                waits.emplace_back();
                return waits.back().task();
            },
    }};
};

TEST_F(UpdateViews, TheCardFollowsTheChecks) {
    openCard();
    EXPECT_EQ(textOf("updateStatus"), "Приложение проверяет обновления автоматически");
    EXPECT_FALSE(visible("updateDownload"));
    spawn(updates.check(true));
    settle();
    EXPECT_EQ(textOf("updateStatus"), "Проверяем обновления");
    EXPECT_FALSE(visible("updateCheck")->isEnabled());
    auto fetch = fetches.front();
    fetches.clear();
    fetch.complete(answerWith(validRelease(40)));
    settle();
    EXPECT_EQ(textOf("updateInstalled"), "Установлена версия 1.1.6 · сборка 39");
    EXPECT_EQ(textOf("updateStatus"), "Доступна новая версия 1.2.0");
    EXPECT_TRUE(visible("updateDownload"));
    saveScreenshot("update_card_release", *window);

    checkWith(answerWith(validRelease(39)));
    EXPECT_EQ(textOf("updateStatus"), "Новых версий пока нет");
    EXPECT_FALSE(visible("updateDownload"));
}

TEST_F(UpdateViews, TheDetailsOpenTheDownloadAndClose) {
    openCard();
    Json release = validRelease(40);
    release["size"] = 83886080;
    checkWith(answerWith(release));
    click(visible("updateDownload"));
    settle();
    ASSERT_TRUE(visible("updateDetails"));
    EXPECT_TRUE(findText(*window, "Доступна новая версия 1.2.0"));
    EXPECT_EQ(textOf("updateSize"), "Размер: 80,0 МБ");
    saveScreenshot("update_details", *window);

    spawn(showUpdateDetails(window->findChild<UpdateCard*>(), updates));
    settle();
    EXPECT_EQ(window->findChildren<QWidget*>("updateDetails").size(), 1) << "opened once only";

    click(visible("updateDownloadNow"));
    settle();
    ASSERT_EQ(launched.size(), 1U);
    EXPECT_FALSE(visible("updateDetails"));
    spawn(showUpdateDetails(window->findChild<UpdateCard*>(), updates));
    settle();
    EXPECT_TRUE(visible("updateDetails")) << "it may be opened again once closed";
    press(Qt::Key_Escape);
    EXPECT_FALSE(visible("updateDetails"));
}

TEST_F(UpdateViews, DetailsCloseThemselvesWhenTheOfferGoes) {
    openCard();
    checkWith(answerWith(validRelease(40)));
    click(visible("updateDownload"));
    settle();
    ASSERT_TRUE(visible("updateDetails"));
    spawn(updates.check(true));
    drainEvents();
    auto fetch = fetches.front();
    fetches.clear();
    fetch.complete(answerWith(validRelease(39)));
    settle();
    EXPECT_FALSE(updates.release().has_value());
    EXPECT_FALSE(visible("updateDetails"));
    // The controller may be asked for the details again, and has none to give.
    spawn(showUpdateDetails(window->findChild<UpdateCard*>(), updates));
    settle();
    EXPECT_FALSE(visible("updateDetails"));
}

TEST(ReleaseNotesText, ShortensLongItemsByCharacters) {
    const QString item = QString(156, 'a') + "👍🏽" + QString(10, 'b');
    EXPECT_EQ(ReleaseNotes::shortened(QString(160, 'x')), QString(160, 'x'));
    EXPECT_EQ(ReleaseNotes::shortened(QString(161, 'x')), QString(157, 'x') + "…");
    EXPECT_EQ(ReleaseNotes::shortened(item), QString(156, 'a') + "👍🏽" + "…")
        << "a cluster is never split";
}

TEST(ReleaseNotesText, SizeInMebibytes) {
    const std::pair<qint64, QString> cases[] = {
        {83886080, "80,0"}, {1048576, "1,0"}, {0, "0,0"}, {1101005, "1,1"}, {104857, "0,1"},
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(releaseSizeText(bytes), text) << bytes;
}

class ReleaseNotesView : public WindowFixture {};

TEST_F(ReleaseNotesView, ExpandsOnlyWhenThereIsMoreToShow) {
    const std::tuple<QStringList, int, bool> cases[] = {
        {{"a", "b", "c", "d"}, 4, false},
        {{"a", "b", "c", "d", "e"}, 4, true},
        {{QString(161, 'x')}, 1, true},
        {{}, 0, false},
    };
    for (const auto& [items, shown, expandable] : cases) {
        openPage([items = items](QWidget*) { return new ReleaseNotes(items); });
        EXPECT_EQ(int(window->findChildren<Text*>("releaseNote").size()), shown);
        EXPECT_EQ(visible("releaseNotesToggle") != nullptr, expandable);
    }
    openPage([](QWidget*) { return new ReleaseNotes({"a", "b", "c", "d", "e"}); });
    click(visible("releaseNotesToggle"));
    settle();
    int shownNotes = 0;
    for (auto* note : window->findChildren<Text*>("releaseNote"))
        shownNotes += note->isVisible() ? 1 : 0;
    EXPECT_EQ(shownNotes, 5);
    EXPECT_TRUE(findText(*window, "Свернуть"));
}

} // namespace
} // namespace veltram::test
